#pragma once
// Reading an .xlsx workbook back in tests: its parts through unzip, the cells of a worksheet.
#include "PdfText.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace xlsxread {

// A part of the workbook ("xl/worksheets/sheet1.xml"); empty when unzip is missing or fails.
inline QString part(const QString& path, const QString& name)
{
    return pdftext::run("unzip", {"-p", path, name});
}

// The cells of a worksheet part: reference -> (value, formula, type, style).
struct Cell {
    QString value;
    QString formula;
    QString type;
    int style = 0;
};
inline QHash<QString, Cell> cells(const QString& xml)
{
    QHash<QString, Cell> out;
    QXmlStreamReader r(xml);
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("c")) {
            ref = r.attributes().value("r").toString();
            out[ref].style = r.attributes().value("s").toInt();
            out[ref].type = r.attributes().value("t").toString();
        } else if (r.name() == QLatin1String("f")) {
            out[ref].formula = r.readElementText();
        } else if (r.name() == QLatin1String("v")) {
            out[ref].value = r.readElementText();
        }
    }
    return out;
}

// The shared strings of the workbook, in their order.
inline QStringList sharedStrings(const QString& path)
{
    QStringList strings;
    QXmlStreamReader r(part(path, "xl/sharedStrings.xml"));
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("t"))
            strings << r.readElementText();
    return strings;
}

} // namespace xlsxread
