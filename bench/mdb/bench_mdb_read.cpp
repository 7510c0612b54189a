// Writes a 300,000-row desktop database to a temporary folder and reads it back
// through the reader, alternating (bench::Alternation) with mdb-export on the
// same table; prints the pairs, rows per second, and peak memory: of this
// process, of the helper that runs libmdb, and of mdb-export. Peaks of other processes come from their
// /proc status while they run: getrusage(RUSAGE_CHILDREN) after posix_spawn
// counts the caller's memory at the time of the exec.
//
//   bench_mdb_read [rows]
#include "Harness.h"
#include "Jet4Writer.h"
#include "Memory.h"
#include "MdbFile.h"
#include "MdbTools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, which gives an empty table.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 300000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.mdb"));

    using T = Jet4Writer::Type;
    QElapsedTimer timer;
    timer.start();
    {
        // The block ends the writer's life after finish, before the file is measured and read.
        Jet4Writer w(file);
        const int t = w.addTable(QStringLiteral("PriceOEM"),
                                 {{QStringLiteral("PartNo"), T::Text, 20},
                                  {QStringLiteral("Description"), T::Text, 80},
                                  {QStringLiteral("MakeCode"), T::Text, 4},
                                  {QStringLiteral("Qty"), T::Long},
                                  {QStringLiteral("ListPrice"), T::Currency},
                                  {QStringLiteral("DealerPrice"), T::Currency},
                                  {QStringLiteral("Weight"), T::Double},
                                  {QStringLiteral("Updated"), T::DateTime},
                                  {QStringLiteral("Remark"), T::Memo}});
        const QDateTime base(QDate(2019, 1, 1), QTime(7, 30));
        // Row 1,234 gets PartNo "257-0001234" (1,234 % 977 = 257). Only every tenth row has a
        // Remark; the others store a null.
        for (int i = 0; i < rows; ++i)
            w.addRow(t, {QStringLiteral("%1-%2").arg(i % 977, 3, 10, QLatin1Char('0')).arg(i, 7, 10, QLatin1Char('0')),
                         QStringLiteral("Lift chain, %1 links, pitch %2 mm").arg(40 + i % 60).arg(12 + i % 9),
                         QStringLiteral("M%1").arg(i % 97), i % 500, qlonglong(i) * 137 + 99,
                         qlonglong(i) * 101 + 5, (i % 1000) / 8.0, base.addSecs(qint64(i) * 97),
                         i % 10 == 0 ? QVariant(QStringLiteral("superseded by %1").arg(i + 1)) : QVariant()});
        w.finish();
    }
    const double writeSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("fixture: %d rows, %.1f MB, values built and written in %.2f s\n", rows,
                QFileInfo(file).size() / 1048576.0, writeSeconds);

    // These values outlive each run. The reader's run resets its counts, while the peaks keep the
    // largest value across all runs.
    qint64 read = 0;
    qint64 textChars = 0;
    double total = 0;
    qint64 helperPeak = -1, exportPeak = -1;
    bool failed = false;
    bench::Alternation pairs(QString("reading %1 rows").arg(rows));
    pairs.ours("the reader", [&] {
        read = textChars = 0;
        total = 0;
        return bench::seconds([&] {
            try {
                const mdb::MdbFile f(file);
                mdb::MdbRowReader r = f.readRows(QStringLiteral("PriceOEM"));
                // The reader's helper is the first pid MdbTools lists, or -1 when there is none.
                const pid_t helper = MdbTools::helpers().value(0, -1);
                while (r.next()) {
                    // The helper's peak is sampled once every 1,000 rows, starting with the first
                    // row.
                    if (read % 1000 == 0)
                        helperPeak = std::max(helperPeak, MdbTools::peakResidentKb(helper));
                    ++read;
                    // The character count and the sum of columns 4 and 6 make every run convert
                    // these values. They are printed as a checksum.
                    textChars += r.value(0).toString().size() + r.value(1).toString().size();
                    total += r.value(4).value<mdb::MdbCurrency>().toDouble() + r.value(6).toDouble();
                    (void)r.value(7).toDateTime();
                }
            } catch (const mdb::MdbError& e) {
                std::fprintf(stderr, "%s\n", qPrintable(e.text()));
                failed = true;
            }
        });
    });
    pairs.reference("mdb-export", [&] {
        return bench::seconds([&] {
            QProcess exporter;
            exporter.setStandardOutputFile(QProcess::nullDevice());
            exporter.start(QStringLiteral("mdb-export"), {file, QStringLiteral("PriceOEM")});
            // waitForFinished returns every 20 ms while mdb-export runs, and each return samples
            // its peak resident memory.
            while (exporter.state() != QProcess::NotRunning && !exporter.waitForFinished(20))
                exportPeak = std::max(exportPeak, MdbTools::peakResidentKb(pid_t(exporter.processId())));
            if (exporter.exitStatus() != QProcess::NormalExit || exporter.exitCode() != 0)
                failed = true;
        });
    });
    // Only the first result's median of the reader is used. read still holds the count of the last
    // run.
    const double readSeconds = pairs.run().front().oursMedianSeconds;
    std::printf("read: %lld rows, median %.2f s = %.0f rows/s (checksum %lld chars, %.2f)\n", static_cast<long long>(read), readSeconds,
                read / readSeconds, static_cast<long long>(textChars), total);
    std::printf("peak RSS of the xwmdbread helper: %.1f MB; of mdb-export: %.1f MB\n", helperPeak / 1024.0, exportPeak / 1024.0);
    if (failed)
        return 1;
    // The exit status is 0 only when nothing failed and the last run read every written row.
    return read == rows ? 0 : 1;
}
