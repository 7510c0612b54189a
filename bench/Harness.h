#pragma once
// The one way a benchmark here compares the project's run with its reference: on a shared machine
// a lone timed run says nothing, so the two alternate in one process, at least five pairs, and
// what is printed is each pair's ratio, their median and spread, and the resident memory.
//
//   bench::Alternation a("import, 200,000 customers", bench::Ratio::Speed);
//   a.ours("import", [&] { ...untimed set-up...; return bench::seconds([&] { import(); }); });
//   a.reference("psql \\copy into the real tables", [&] { ...; return seconds; }, 0.6);
//   a.reference("psql \\copy into text tables", [&] { ...; return seconds; });
//   const QList<bench::Summary> s = a.run();
//
// Each run returns the seconds it measured, so that what it needs first (an empty database, a
// file) is not timed. The number of pairs is XW_BENCH_PAIRS (never fewer than five).
#include "Memory.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace bench {

// How a pair's ratio is read.
enum class Ratio {
    Speed, // the reference's time over ours: our speed as a share of the reference's (more is better)
    Time,  // our time over the reference's: how many times the reference's time we take (less is better)
};

struct Summary
{
    QString reference;
    QList<double> ratios; // one per pair, in the order run
    double median = 0;
    double low = 0, high = 0;
    double oursMedianSeconds = 0, referenceMedianSeconds = 0;
    std::optional<double> target;
    // Whether the median meets the target (true without one).
    bool met(Ratio how) const
    {
        return !target || (how == Ratio::Speed ? median >= *target : median <= *target);
    }
};

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A duration as printed: seconds, milliseconds or microseconds, whichever reads best.
inline QString duration(double seconds)
{
    if (seconds >= 1)
        return QString::number(seconds, 'f', 2) + QStringLiteral(" s");
    if (seconds >= 1e-3)
        return QString::number(seconds * 1e3, 'f', 2) + QStringLiteral(" ms");
    return QString::number(seconds * 1e6, 'f', 1) + QStringLiteral(" us");
}

// Seconds the work takes.
inline double seconds(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

// The pairs to run: XW_BENCH_PAIRS, at least five.
inline int pairs()
{
    return qEnvironmentVariableIsSet("XW_BENCH_PAIRS") ? std::max(5, qEnvironmentVariableIntValue("XW_BENCH_PAIRS")) : 7;
}

// A run measured in another process tells its resident memory here (kB); the harness prints it
// beside this process's own.
inline qint64& reportedResidentKb()
{
    static qint64 kb = -1;
    return kb;
}
inline void reportResident(qint64 kb)
{
    reportedResidentKb() = std::max(reportedResidentKb(), kb);
}

class Alternation
{
public:
    explicit Alternation(QString title, Ratio how = Ratio::Speed)
        : m_title(std::move(title))
        , m_how(how)
    {
    }

    Alternation& ours(QString label, std::function<double()> run)
    {
        m_ours = {std::move(label), std::move(run), {}};
        return *this;
    }

    // A reference; the target, where given, is what the median ratio should reach (Speed) or stay
    // under (Time).
    Alternation& reference(QString label, std::function<double()> run, std::optional<double> target = {})
    {
        m_references.append({std::move(label), std::move(run), target});
        return *this;
    }

    // Runs the pairs (ours, then each reference in turn), printing as it goes, then the summary.
    QList<Summary> run(int pairCount = pairs())
    {
        pairCount = std::max(5, pairCount);
        std::printf("%s: %d pairs, ratio = %s\n", qPrintable(m_title), pairCount,
                    m_how == Ratio::Speed ? "reference's time / ours (our speed as a share of the reference's)"
                                          : "our time / reference's (times the reference's time)");
        QList<double> ourTimes;
        QList<QList<double>> refTimes(m_references.size());
        QList<qint64> resident, peak;
        for (int p = 0; p < pairCount; ++p) {
            resetPeak();
            reportedResidentKb() = -1;
            const double mine = m_ours.run();
            peak << statusKb("VmHWM:");
            resident << statusKb("VmRSS:");
            ourTimes << mine;
            QString line = QString("  pair %1: %2 %3").arg(p + 1).arg(m_ours.label, duration(mine));
            for (qsizetype r = 0; r < m_references.size(); ++r) {
                const double theirs = m_references[r].run();
                refTimes[r] << theirs;
                line += QString(" | %1 %2, ratio %3").arg(m_references[r].label, duration(theirs)).arg(ratio(mine, theirs), 0, 'f', 2);
            }
            line += QString("; resident %1 MB, peak %2 MB").arg(resident.last() / 1024).arg(peak.last() / 1024);
            if (reportedResidentKb() >= 0)
                line += QString(", its process %1 MB").arg(reportedResidentKb() / 1024);
            std::printf("%s\n", qPrintable(line));
            std::fflush(stdout);
        }
        QList<Summary> out;
        for (qsizetype r = 0; r < m_references.size(); ++r) {
            Summary s;
            s.reference = m_references[r].label;
            for (int p = 0; p < pairCount; ++p)
                s.ratios << ratio(ourTimes[p], refTimes[r][p]);
            s.median = median(s.ratios);
            s.low = *std::min_element(s.ratios.begin(), s.ratios.end());
            s.high = *std::max_element(s.ratios.begin(), s.ratios.end());
            s.oursMedianSeconds = median(ourTimes);
            s.referenceMedianSeconds = median(refTimes[r]);
            s.target = m_references[r].target;
            QString line = QString("  against %1: median ratio %2, spread %3-%4 (%5% of the median); medians %6 and %7")
                               .arg(s.reference)
                               .arg(s.median, 0, 'f', 2)
                               .arg(s.low, 0, 'f', 2)
                               .arg(s.high, 0, 'f', 2)
                               .arg(s.median > 0 ? 100 * (s.high - s.low) / s.median : 0, 0, 'f', 0)
                               .arg(duration(s.oursMedianSeconds), duration(s.referenceMedianSeconds));
            if (s.target)
                line += QString("; target %1%2: %3").arg(m_how == Ratio::Speed ? ">= " : "<= ").arg(*s.target, 0, 'f', 2).arg(s.met(m_how) ? "met" : "NOT met");
            std::printf("%s\n", qPrintable(line));
            out << s;
        }
        std::printf("  resident memory after our runs %lld-%lld MB, peak %lld MB\n",
                    *std::min_element(resident.begin(), resident.end()) / 1024, *std::max_element(resident.begin(), resident.end()) / 1024,
                    *std::max_element(peak.begin(), peak.end()) / 1024);
        std::fflush(stdout);
        return out;
    }

private:
    struct Side
    {
        QString label;
        std::function<double()> run;
        std::optional<double> target;
    };

    double ratio(double mine, double theirs) const
    {
        if (m_how == Ratio::Speed)
            return mine > 0 ? theirs / mine : 0;
        return theirs > 0 ? mine / theirs : 0;
    }

    QString m_title;
    Ratio m_how;
    Side m_ours;
    QList<Side> m_references;
};

} // namespace bench
