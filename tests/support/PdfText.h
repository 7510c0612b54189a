#pragma once
// Reading printed PDFs back in tests: the poppler tools (pdftotext, pdfinfo, pdfimages, pdftoppm)
// run as programs, and the words of a page with their boxes.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pdftext {

// What a tool printed on standard output; empty when it failed or is missing.
inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Word
{
    int page = 0; // from 1
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the top left corner of the paper
};

// Every word of a PDF with its box, read back by pdftotext -bbox.
inline QList<Word> words(const QString& pdf)
{
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression element(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Word> out;
    int page = 0;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == "<page ") {
            ++page;
            continue;
        }
        out.append({page, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()});
    }
    return out;
}

// The first word with that text, or nullptr.
inline const Word* find(const QList<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

} // namespace pdftext
