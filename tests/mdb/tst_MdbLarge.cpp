// A table of 300,000 rows over thousands of pages: every row comes back, in
// order, through the reader and mdb-export, and the reader holds only a few
// rows at a time.
#include "Jet4Writer.h"
#include "MdbFile.h"
#include "MdbTools.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using mdb::MdbCurrency;
using mdb::MdbFile;
using mdb::MdbRowReader;
using T = Jet4Writer::Type;

namespace {

// Sized so the data crosses thousands of pages; each helper below maps a row index to one value,
// so both checks recompute the expected row instead of keeping 300,000 rows in memory.
constexpr int rowCount = 300000;
// Row i is stamped i minutes after this time, so the last row, 299,999, lands a little over 208
// days later.
const QDateTime base(QDate(1995, 1, 1), QTime(8, 0), Qt::UTC);

QString part(int i)
{
    // Zero-padded to six digits with a revision from 0 to 6, e.g. i = 42 gives "P-000042 / Rev
    // #0".
    return QStringLiteral("P-%1 / Rev #%2").arg(i, 6, 10, QLatin1Char('0')).arg(i % 7);
}

QString description(int i)
{
    static const QString words = QStringLiteral(
        "Lift chain assembly with anchor bolts and sheaves, for masts of every height, rev ");
    // Only the trailing number varies, 0 to 999, after 82 fixed characters, so the texts repeat
    // every thousand rows.
    return words + QString::number(i % 1000);
}

qint64 units(int i)
{
    // Raw currency units of four decimal places, computed in 64 bits: row 0 gives -500,000,000
    // units (-50000.0000), row 135,099 is the first positive one (1,399 units), and row 299,999
    // gives 610,296,299.
    return qint64(i) * 3701 - 500000000;
}

// Resident memory of this process, from /proc.
qint64 residentKb()
{
    // Where the status file cannot be opened, or has no VmRSS line, the result is 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line reads like "VmRSS:    123456 kB": dropping the six-character label, trimming, and
    // taking the first word leaves the number in KB.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

// Under AddressSanitizer freed memory waits in a quarantine that counts as
// resident; a small one keeps the memory bound below meaningful there too.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=8";
}

// initTestCase writes the file once, and both checks then read that same file.
class tst_MdbLarge : public QObject
{
    Q_OBJECT

private:
    // The temporary directory lives as long as the test object, and the file inside goes with it.
    QTemporaryDir m_dir;
    QString m_file;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("large.mdb"));
        Jet4Writer w(m_file);
        const int t = w.addTable(QStringLiteral("PriceOEM"),
                                 {{QStringLiteral("Id"), T::Long}, {QStringLiteral("Part"), T::Text, 30},
                                  {QStringLiteral("Price"), T::Currency}, {QStringLiteral("Updated"), T::DateTime},
                                  {QStringLiteral("Factor"), T::Double}, {QStringLiteral("Active"), T::Boolean},
                                  {QStringLiteral("Description"), T::Text, 100}});
        for (int i = 0; i < rowCount; ++i)
            w.addRow(t, {i, part(i), units(i), base.addSecs(qint64(i) * 60), i / 7.0, i % 3 == 0,
                         description(i)});
        w.finish();
        // 4000 pages of 4096 bytes is 16,384,000 bytes.
        QVERIFY(QFileInfo(m_file).size() > 4000 * 4096); // thousands of pages
    }

    void readerStreamsEveryRow()
    {
        const MdbFile f(m_file);
        // A lower-case name: the table lookup ignores letter case.
        QCOMPARE(f.table(QStringLiteral("priceoem")).rowCount(), rowCount);
        MdbRowReader r = f.readRows(QStringLiteral("PriceOEM"));
        // Taken after readRows, so whatever that call allocated is in the baseline and only growth
        // while streaming counts.
        const qint64 before = residentKb();
        qint64 peak = before;
        qint64 helperPeak = 0;
        const QList<pid_t> helper = MdbTools::helpers();
        // Exactly one helper process must be running for this reader; its pid is sampled below.
        QCOMPARE(helper.size(), 1);
        int i = 0;
        while (r.next()) {
            if (r.value(0).toInt() != i || r.value(1).toString() != part(i)
                || r.value(2).value<MdbCurrency>().units() != units(i)
                || r.value(3).toDateTime() != base.addSecs(qint64(i) * 60) || r.value(4).toDouble() != i / 7.0
                || r.value(5).toBool() != (i % 3 == 0) || r.value(6).toString() != description(i))
                QFAIL(qPrintable(QStringLiteral("row %1 differs").arg(i)));
            // 30 samples over the run, at rows 0, 10,000, … 290,000, for both this process and the
            // helper.
            if (i % 10000 == 0) {
                peak = std::max(peak, residentKb());
                helperPeak = std::max(helperPeak, MdbTools::peakResidentKb(helper.first()));
            }
            ++i;
        }
        QCOMPARE(i, rowCount);
        // The reader's own count must agree with the rows the loop saw.
        QCOMPARE(r.rowsRead(), rowCount);
        // The table is over 70 MB as it travels; holding it in either
        // process would show.
        QVERIFY2(peak - before < 30 * 1024,
                 qPrintable(QStringLiteral("resident memory grew by %1 KB").arg(peak - before)));
        // A zero peak would mean the helper was never measured, and the bound below would then
        // prove nothing.
        QVERIFY(helperPeak > 0);
        QVERIFY2(helperPeak < 48 * 1024, qPrintable(QStringLiteral("the helper used %1 KB").arg(helperPeak)));
    }

    void mdbExportAgrees()
    {
        QCOMPARE(MdbTools::count(m_file, QStringLiteral("PriceOEM")), rowCount);
        const QList<QStringList> rows = MdbTools::exportTable(m_file, QStringLiteral("PriceOEM"));
        // The first exported line is the header, hence one extra row and the i + 1 below.
        QCOMPARE(rows.size(), rowCount + 1);
        for (int i = 0; i < rowCount; ++i) {
            // Each value as mdb-export prints it: currency with four decimals, the date as
            // yyyy-MM-dd HH:mm:ss, the double with 16 significant digits, the flag as 1 or 0.
            const QStringList want{QString::number(i),
                                   part(i),
                                   MdbCurrency::fromUnits(units(i)).toString(),
                                   base.addSecs(qint64(i) * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                   QString::asprintf("%.16g", i / 7.0),
                                   i % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0"),
                                   description(i)};
            if (rows[i + 1] != want)
                QFAIL(qPrintable(QStringLiteral("row %1: %2").arg(i).arg(rows[i + 1].join(QLatin1Char('|')))));
        }
    }
};

QTEST_GUILESS_MAIN(tst_MdbLarge)
#include "tst_MdbLarge.moc"
