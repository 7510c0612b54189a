// Files that are missing, not databases, truncated or damaged: every case
// ends in an MdbError naming the file, and the calling program lives on.
#include "Jet4Writer.h"
#include "MdbFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <unistd.h>

using mdb::MdbError;
using mdb::MdbFile;
using mdb::MdbRowReader;
using T = Jet4Writer::Type;

Q_DECLARE_METATYPE(MdbError::Kind)

namespace {

constexpr int pageSize = 4096;
// Places in a Jet 4 page.
constexpr int rowCountAt = 12;  // data page: number of rows
constexpr int rowTableAt = 14;  // data page: 2-byte start of each row
constexpr int usedMapAt = 55;   // table definition: where its page map is
constexpr quint32 alphaDefinition = 3; // the fixture's first table

quint32 get32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

void put16(QByteArray& b, qsizetype at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Data pages of the table whose definition is on tdefPage, in file order.
QList<int> dataPagesOf(const QByteArray& file, quint32 tdefPage)
{
    QList<int> pages;
    for (int p = 1; p < file.size() / pageSize; ++p)
        if (file[p * pageSize] == 1 && get32(file, qsizetype(p) * pageSize + 4) == tdefPage)
            pages << p;
    return pages;
}

// Reads every row of every table; returns the rows read.
qint64 readAll(const QString& file)
{
    qint64 rows = 0;
    const MdbFile f(file);
    for (const QString& t : f.tableNames()) {
        MdbRowReader r = f.readRows(t);
        while (r.next())
            ++rows;
    }
    return rows;
}

// The helpers this process has running.
QList<pid_t> helpers()
{
    QList<pid_t> pids;
    const QString self = QString::number(getpid());
    for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(d));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString s = QString::fromLatin1(stat.readAll());
        const QStringList after = s.mid(s.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (s.contains(QStringLiteral("(xwmdbread)")) && after.value(1) == self)
            pids << d.toInt();
    }
    return pids;
}

} // namespace

class tst_MdbDamaged : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_good;
    QString m_big; // long enough that its stream outlasts every buffer on the way
    QByteArray m_bytes;
    qint64 m_goodRows = 0;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString writeCopy(const QString& name, const QByteArray& bytes) const
    {
        const QString p = path(name);
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(p));
        return p;
    }

    // Runs the reading; it must fail with the kind given, naming the file.
    static void expectError(const std::function<void()>& reading, MdbError::Kind kind,
                            const QString& file, const QString& phrase = QString())
    {
        try {
            reading();
        } catch (const MdbError& e) {
            QVERIFY2(e.kind() == kind, qPrintable(QStringLiteral("kind %1: %2").arg(e.kind()).arg(e.text())));
            QVERIFY2(e.text().contains(file), qPrintable(e.text()));
            QCOMPARE(e.fileName(), file);
            QVERIFY2(phrase.isEmpty() || e.text().contains(phrase), qPrintable(e.text()));
            QCOMPARE(QString::fromUtf8(e.what()), e.text());
            return;
        }
        QFAIL("no error");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_good = path(QStringLiteral("good.mdb"));
        Jet4Writer w(m_good);
        const int a = w.addTable(QStringLiteral("Alpha"),
                                 {{QStringLiteral("Id"), T::Long}, {QStringLiteral("Name"), T::Text, 40},
                                  {QStringLiteral("Amount"), T::Currency}, {QStringLiteral("When"), T::DateTime},
                                  {QStringLiteral("Notes"), T::Memo}});
        const int b = w.addTable(QStringLiteral("Beta Table"),
                                 {{QStringLiteral("Code"), T::Text, 10}, {QStringLiteral("Blob"), T::Ole}});
        w.addTable(QStringLiteral("Empty"), {{QStringLiteral("X"), T::Long}});
        for (int i = 0; i < 300; ++i)
            w.addRow(a, {i, QStringLiteral("name %1").arg(i), qlonglong(i) * 12345,
                         QDateTime(QDate(1890, 1, 1).addDays(i * 300), QTime(i % 24, 0)),
                         i % 50 == 0 ? QString(6000 + i, QLatin1Char('m')) : QStringLiteral("n%1").arg(i)});
        for (int i = 0; i < 30; ++i)
            w.addRow(b, {QStringLiteral("C%1").arg(i), QByteArray(i * 7, char(i))});
        w.finish();
        QFile f(m_good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_bytes = f.readAll();
        m_goodRows = readAll(m_good);
        QCOMPARE(m_goodRows, 330);

        m_big = path(QStringLiteral("big.mdb"));
        Jet4Writer big(m_big);
        const int t = big.addTable(QStringLiteral("Big"), {{QStringLiteral("Id"), T::Long},
                                                           {QStringLiteral("Text"), T::Text, 100}});
        for (int i = 0; i < 40000; ++i)
            big.addRow(t, {i, QStringLiteral("row %1 of a table long enough to fill the pipe").arg(i)});
        big.finish();
    }

    void missingFile()
    {
        const QString file = path(QStringLiteral("no such file.mdb"));
        expectError([&] { MdbFile f(file); }, MdbError::FileNotFound, file);
    }

    void folder()
    {
        expectError([&] { MdbFile f(m_dir.path()); }, MdbError::NotADatabase, m_dir.path(),
                    QStringLiteral("folder"));
    }

    void notADatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray random(65536, 0);
        QRandomGenerator rng(42);
        for (char& c : random)
            c = char(rng.bounded(256));
        QByteArray wrongPageType = m_bytes;
        wrongPageType[0] = 1;
        QByteArray futureVersion = m_bytes;
        futureVersion[0x14] = 9;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("ID;Name\r\n1;MFR\r\n");
        QTest::newRow("zeros") << QByteArray(3 * pageSize, 0);
        QTest::newRow("random bytes") << random;
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n", 8).append(QByteArray(20000, 'x'));
        QTest::newRow("first page not a header") << wrongPageType;
        QTest::newRow("unknown version") << futureVersion;
    }

    void notADatabase()
    {
        QFETCH(QByteArray, bytes);
        const QString file = writeCopy(QStringLiteral("not.mdb"), bytes);
        expectError([&] { MdbFile f(file); }, MdbError::NotADatabase, file);
    }

    void missingTableAndColumn()
    {
        const MdbFile f(m_good);
        expectError([&] { f.readRows(QStringLiteral("MFR")); }, MdbError::NoSuchTable, m_good,
                    QStringLiteral("\"MFR\""));
        expectError([&] { f.table(QStringLiteral("MSysObjects")); }, MdbError::NoSuchTable, m_good);
        MdbRowReader r = f.readRows(QStringLiteral("alpha"));
        expectError([&] { r.columnIndex(QStringLiteral("Brand")); }, MdbError::NoSuchColumn, m_good,
                    QStringLiteral("\"Brand\""));
    }

    void truncated_data()
    {
        QTest::addColumn<int>("size");
        const int size = int(m_bytes.size());
        QTest::newRow("last byte") << size - 1;
        QTest::newRow("last 100 bytes") << size - 100;
        QTest::newRow("last page") << size - pageSize;
        QTest::newRow("last two pages") << size - 2 * pageSize;
        QTest::newRow("half, on a page boundary") << size / 2 / pageSize * pageSize;
        QTest::newRow("half plus a bit") << size / 2 + 17;
        QTest::newRow("three pages") << 3 * pageSize;
        QTest::newRow("one page") << pageSize;
        QTest::newRow("100 bytes") << 100;
    }

    // Every cut loses data, and must be reported: libmdb alone reads a page
    // past the end as zeros, or ends the table early without a word.
    void truncated()
    {
        QFETCH(int, size);
        const QString file = writeCopy(QStringLiteral("cut.mdb"), m_bytes.left(size));
        expectError([&] { readAll(file); }, MdbError::Damaged, file, QStringLiteral("truncated"));
    }

    void damaged_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("catalog definition") << 0 << "list of tables";
        QTest::newRow("catalog row") << 1 << "list of tables: row 1";
        QTest::newRow("a table's definition") << 2 << "table \"Alpha\": its definition";
        QTest::newRow("a table's page map") << 3 << "table \"Alpha\"";
        QTest::newRow("a row outside its page") << 4 << "lies outside its page";
        QTest::newRow("a page claiming too many rows") << 5 << "claims";
        QTest::newRow("a memo pointing past the end") << 6 << "long value points to a missing page";
        QTest::newRow("a memo chain cut short") << 7 << "long value ends early";
        QTest::newRow("a value outside its row") << 8 << "outside its row";
        QTest::newRow("a row that cannot be taken apart") << 9 << "cannot be taken apart";
    }

    // Damage in one place: the error says what and where; the rest of the
    // file stays readable where it can.
    void damaged()
    {
        QFETCH(int, damage);
        QFETCH(QString, phrase);
        QByteArray b = m_bytes;
        const QList<int> alpha = dataPagesOf(b, alphaDefinition);
        const QList<int> catalog = dataPagesOf(b, 2);
        QVERIFY(alpha.size() > 3);
        QVERIFY(!catalog.isEmpty());
        const qsizetype second = qsizetype(alpha[1]) * pageSize;
        switch (damage) {
        case 0: b[2 * pageSize] = 0x55; break;
        case 1: put16(b, qsizetype(catalog.last()) * pageSize + rowTableAt + 2, 5000); break;
        case 2: b[alphaDefinition * pageSize] = 0x01; break;
        case 3: put32(b, alphaDefinition * pageSize + usedMapAt, 0); break;
        case 4: put16(b, second + rowTableAt + 2 * 3, 10); break;
        case 5: put16(b, second + rowCountAt, 3000); break;
        case 6:
        case 7: {
            // Row 50 holds a memo stored as a chain of pages; its 12-byte
            // header follows the row's Name, "name 50" in compressed form.
            const qsizetype header = b.indexOf(QByteArray("\xFF\xFEname 50", 9)) + 9;
            QVERIFY(header > 9);
            QCOMPARE(get32(b, header) & 0xFF000000u, 0u); // a chain
            const quint32 pgRow = get32(b, header + 4);
            if (damage == 6) {
                put32(b, header + 4, quint32(m_bytes.size() / pageSize + 5) << 8);
            } else {
                // The first piece says there is no next piece.
                const qsizetype lval = qsizetype(pgRow >> 8) * pageSize;
                QCOMPARE(b.mid(lval + 4, 4), QByteArray("LVAL"));
                const int start = quint8(b[lval + rowTableAt]) | (quint8(b[lval + rowTableAt + 1]) << 8);
                put32(b, lval + start, 0);
            }
            break;
        }
        case 8: {
            // Row 0 of the second page: its trailer ends in the null mask (1
            // byte), the count of variable values, then their starts from
            // the last back. Name made to start after Notes: a negative size.
            const qsizetype end = second + pageSize;
            const int notes = quint8(b[end - 7]) | (quint8(b[end - 6]) << 8);
            put16(b, end - 5, notes + 4);
            break;
        }
        case 9: {
            // Row 1 of the second page claims 65535 columns.
            const int start = quint8(b[second + rowTableAt + 2]) | (quint8(b[second + rowTableAt + 3]) << 8);
            put16(b, second + start, 0xFFFF);
            break;
        }
        }
        const QString file = writeCopy(QStringLiteral("damaged.mdb"), b);
        qint64 rowsBefore = -1;
        expectError(
            [&] {
                const MdbFile f(file);
                QCOMPARE(f.tableNames().size(), 3);
                // The other tables read in full.
                MdbRowReader beta = f.readRows(QStringLiteral("Beta Table"));
                int n = 0;
                while (beta.next())
                    ++n;
                QCOMPARE(n, 30);
                MdbRowReader r = f.readRows(QStringLiteral("Alpha"));
                rowsBefore = 0;
                while (r.next())
                    ++rowsBefore;
            },
            MdbError::Damaged, file, phrase);
        if (damage >= 4)
            QVERIFY2(rowsBefore > 0, "the rows before the damage were not handed out");
    }

    // Random bit flips: whatever they hit, reading ends normally or in an
    // MdbError that names the file.
    void bitFlips()
    {
        QRandomGenerator rng(20240611);
        const QString file = path(QStringLiteral("flipped.mdb"));
        int failed = 0;
        const int copies = 150;
        for (int i = 0; i < copies; ++i) {
            QByteArray b = m_bytes;
            // Flips land where pages keep their structure: page headers,
            // definitions and row tables at the start, rows at the end.
            const int flips = 1 + rng.bounded(6);
            for (int k = 0; k < flips; ++k) {
                const int page = rng.bounded(int(b.size() / pageSize));
                const int offset = rng.bounded(2) ? rng.bounded(256) : pageSize - 1 - rng.bounded(512);
                const int at = page * pageSize + offset;
                b[at] = char(b[at] ^ (1 << rng.bounded(8)));
            }
            writeCopy(QStringLiteral("flipped.mdb"), b);
            try {
                readAll(file);
            } catch (const MdbError& e) {
                ++failed;
                QVERIFY2(e.kind() == MdbError::Damaged || e.kind() == MdbError::NotADatabase
                             || e.kind() == MdbError::NoSuchTable,
                         qPrintable(e.text()));
                QVERIFY2(e.text().contains(file), qPrintable(e.text()));
            }
        }
        qInfo("%d of %d damaged copies were reported as damaged", failed, copies);
        QVERIFY(failed > 0);
        QVERIFY(helpers().isEmpty());
    }

    // The helper dies half way through a table (as it would on a crash in
    // libmdb): the caller gets an error, not a crash, and reads on afterwards.
    void helperDies()
    {
        const MdbFile f(m_big);
        MdbRowReader r = f.readRows(QStringLiteral("Big"));
        QVERIFY(r.next());
        const QList<pid_t> running = helpers();
        QCOMPARE(running.size(), 1);
        ::kill(running.first(), SIGSEGV);
        expectError(
            [&] {
                while (r.next()) {
                }
            },
            MdbError::Damaged, m_big, QStringLiteral("reading it failed: the reading program"));
        QVERIFY(!r.next());
        QCOMPARE(readAll(m_good), m_goodRows);
    }

    // A helper that stops answering is given up after the silence timeout.
    void helperStalls()
    {
        qputenv("XWMDB_TIMEOUT_MS", "300");
        const MdbFile f(m_big);
        MdbRowReader r = f.readRows(QStringLiteral("Big"));
        QVERIFY(r.next());
        ::kill(helpers().value(0), SIGSTOP);
        expectError(
            [&] {
                while (r.next()) {
                }
            },
            MdbError::Damaged, m_big, QStringLiteral("no progress"));
        qunsetenv("XWMDB_TIMEOUT_MS");
        QVERIFY(helpers().isEmpty());
        QCOMPARE(readAll(m_good), m_goodRows);
    }
};

QTEST_GUILESS_MAIN(tst_MdbDamaged)
#include "tst_MdbDamaged.moc"
