// Files that are missing, not databases, truncated or damaged: every case
// ends in an MdbError naming the file, and the calling program lives on.
#include "Jet4Writer.h"
#include "MdbFile.h"
#include "MdbTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QElapsedTimer>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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
constexpr int columnCountAt = 45; // table definition: number of columns, after that of variable ones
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

// Everything a reading gives, table by table, one line per row.
using Content = QList<QPair<QString, QStringList>>;

Content readContent(const QString& file)
{
    Content content;
    const MdbFile f(file);
    for (const QString& t : f.tableNames()) {
        QStringList rows;
        MdbRowReader r = f.readRows(t);
        while (r.next()) {
            QStringList values;
            for (const QVariant& v : r.values())
                values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            rows << values.join(QLatin1Char('|'));
        }
        content.append({t, rows});
    }
    return content;
}

// Tables and their row counts.
QList<QPair<QString, qsizetype>> shape(const Content& c)
{
    QList<QPair<QString, qsizetype>> s;
    for (const auto& [table, rows] : c)
        s.append({table, rows.size()});
    return s;
}

// Where in the fixture a bit lies, as far as a change there can or cannot
// be seen in the file's structure.
enum class Place {
    Elsewhere,   // header, page headers, table definitions' fixed part, unused space
    DeletedFlag, // the deleted flag of a row's slot
    RowCount,    // the row count of a data page
    RowBounds,   // where a row starts
    PageMap,     // the page that holds the tables' page maps, a pointer to one
    Catalog,     // the list of tables: its definition and rows
    RowValues,   // the bytes of a row or of a long value
    Columns,     // column descriptions and names
};

Place placeOf(const QByteArray& b, qsizetype at, int bit)
{
    const qsizetype page = at / pageSize;
    const int off = int(at % pageSize);
    const qsizetype base = page * pageSize;
    const int type = quint8(b[base]);
    if (page == 0)
        return Place::Elsewhere;
    if (page == 1)
        return Place::PageMap;
    if (page == 2 || (type == 1 && get32(b, base + 4) == 2))
        return Place::Catalog;
    if (type == 2 && off >= usedMapAt && off < usedMapAt + 4)
        return Place::PageMap; // the pointer to it
    if (type == 2)
        return off < 63 ? Place::Elsewhere : Place::Columns;
    if (type != 1)
        return Place::Elsewhere;
    if (off < rowCountAt)
        return Place::Elsewhere;
    if (off < rowTableAt)
        return Place::RowCount;
    const int rows = quint8(b[base + rowCountAt]) | (quint8(b[base + rowCountAt + 1]) << 8);
    if (off < rowTableAt + 2 * rows) {
        const bool high = (off - rowTableAt) % 2 == 1;
        if (high && bit == 7)
            return Place::DeletedFlag;
        return high && bit >= 5 ? Place::Elsewhere : Place::RowBounds;
    }
    const int lowest = quint8(b[base + rowTableAt + 2 * rows - 2])
                       | ((quint8(b[base + rowTableAt + 2 * rows - 1]) & 0x1F) << 8);
    return off < lowest ? Place::Elsewhere : Place::RowValues;
}

const char* placeName(Place p)
{
    switch (p) {
    case Place::Elsewhere: return "structure";
    case Place::DeletedFlag: return "a row's deleted flag";
    case Place::RowCount: return "a page's row count";
    case Place::RowBounds: return "a row's start";
    case Place::PageMap: return "a page map";
    case Place::Catalog: return "the list of tables";
    case Place::RowValues: return "a row's values";
    case Place::Columns: return "a column description";
    }
    return "";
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
        // The copy that helperOnlyBesideTheProgram runs reads the parent's file only.
        if (qEnvironmentVariableIsSet("XW_MDB_CHILD_FILE"))
            return;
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

    // A named pipe would block the open until something writes to it.
    void namedPipe()
    {
        const QString file = path(QStringLiteral("pipe.mdb"));
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
        std::atomic<bool> done{false};
        std::thread rescue([&] {
            // Should the reader hang in the open, a writer sets it free.
            for (int i = 0; i < 300 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!done)
                ::close(::open(QFile::encodeName(file).constData(), O_WRONLY));
        });
        QElapsedTimer timer;
        timer.start();
        expectError([&] { MdbFile f(file); }, MdbError::NotADatabase, file, QStringLiteral("not a regular file"));
        done = true;
        rescue.join();
        QVERIFY2(timer.elapsed() < 2000, "the open waited for a writer");
    }

    // A file in a folder the user may not enter exists, but cannot be read.
    void folderNotEnterable()
    {
        QTemporaryDir top;
        QVERIFY(QDir(top.path()).mkdir(QStringLiteral("locked")));
        const QString locked = top.filePath(QStringLiteral("locked"));
        QVERIFY(QFile::copy(m_good, locked + QStringLiteral("/good.mdb")));
        const QString file = locked + QStringLiteral("/good.mdb");
        QVERIFY(::chmod(QFile::encodeName(top.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0) == 0);
        if (::geteuid() != 0) {
            expectError([&] { MdbFile f(file); }, MdbError::ReadFailed, file, QStringLiteral("ermission denied"));
        } else {
            // The super-user enters every folder: look as an ordinary user.
            const pid_t child = ::fork();
            if (child == 0) {
                int code = 10;
                if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
                    try {
                        MdbFile f(file);
                        code = 11;
                    } catch (const MdbError& e) {
                        code = e.kind() == MdbError::ReadFailed && e.text().contains(QStringLiteral("ermission denied"))
                                   ? 0 : 20 + e.kind();
                    }
                }
                ::_exit(code);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        ::chmod(QFile::encodeName(locked).constData(), 0700);
    }

    void bytesAfterTheLastPage_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("one byte") << QByteArray(1, 'x');
        QTest::newRow("a few zeros") << QByteArray(7, 0);
        QTest::newRow("all but a page") << QByteArray(pageSize - 1, 'x');
    }

    // Bytes after the last whole page are no page: the file reads whole, as
    // mdbtools reads it.
    void bytesAfterTheLastPage()
    {
        QFETCH(QByteArray, tail);
        const QString file = writeCopy(QStringLiteral("tail.mdb"), m_bytes + tail);
        QCOMPARE(readAll(file), m_goodRows);
        QCOMPARE(MdbTools::exportTable(file, QStringLiteral("Alpha")).size(), 301);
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
        QTest::newRow("a listed page zeroed") << 10 << "its page map lists page %1, but that is an empty page";
        QTest::newRow("a listed page of another table")
            << 11 << "its page map lists page %1, but that is a data page of the table defined on page 2";
        QTest::newRow("a listed page of another type") << 12 << "its page map lists page %1, but that is a table definition";
        QTest::newRow("a catalog page zeroed") << 13 << "list of tables: its page map lists page %2, but that is an empty page";
        QTest::newRow("a memo on a page of another kind")
            << 14 << "a long value points to page %3, but that is a data page of the table defined on page 3";
        QTest::newRow("a memo chain pointing to itself") << 15 << "a long value's chain of pages runs in a circle";
        QTest::newRow("a memo chain pointing back at its end") << 16 << "a long value's chain of pages runs in a circle";
        QTest::newRow("a column fewer in a definition") << 17 << "table \"Alpha\": its column names cannot be read";
        QTest::newRow("no variable-length columns counted")
            << 18 << "table \"Alpha\": its definition counts no variable-length columns";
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
        // Row 50 holds a memo stored as a chain of two pages; its 12-byte
        // header follows the row's Name, "name 50" in compressed form.
        const qsizetype memo = b.indexOf(QByteArray("\xFF\xFEname 50", 9)) + 9;
        QVERIFY(memo > 9);
        QCOMPARE(get32(b, memo) & 0xFF000000u, 0u); // a chain
        const quint32 firstPiece = get32(b, memo + 4);
        const qsizetype lval = qsizetype(firstPiece >> 8) * pageSize;
        QCOMPARE(b.mid(lval + 4, 4), QByteArray("LVAL"));
        const qsizetype piece = lval + (quint8(b[lval + rowTableAt]) | (quint8(b[lval + rowTableAt + 1]) << 8));
        const qsizetype secondLval = qsizetype(get32(b, piece) >> 8) * pageSize;
        QVERIFY(secondLval > 0);
        const qsizetype secondPiece =
            secondLval + (quint8(b[secondLval + rowTableAt]) | (quint8(b[secondLval + rowTableAt + 1]) << 8));
        phrase.replace(QStringLiteral("%1"), QString::number(alpha[1]))
            .replace(QStringLiteral("%2"), QString::number(catalog.last()))
            .replace(QStringLiteral("%3"), QString::number(firstPiece >> 8));
        switch (damage) {
        case 0: b[2 * pageSize] = 0x55; break;
        case 1: put16(b, qsizetype(catalog.last()) * pageSize + rowTableAt + 2, 5000); break;
        case 2: b[alphaDefinition * pageSize] = 0x01; break;
        case 3: put32(b, alphaDefinition * pageSize + usedMapAt, 0); break;
        case 4: put16(b, second + rowTableAt + 2 * 3, 10); break;
        case 5: put16(b, second + rowCountAt, 3000); break;
        case 6: put32(b, memo + 4, quint32(m_bytes.size() / pageSize + 5) << 8); break;
        case 7: put32(b, piece, 0); break; // the first piece says there is no next one
        case 10: b.replace(second, pageSize, QByteArray(pageSize, 0)); break;
        case 11: put32(b, second + 4, 2); break;
        case 12: b[second] = 2; break;
        case 13: b.replace(qsizetype(catalog.last()) * pageSize, pageSize, QByteArray(pageSize, 0)); break;
        case 14: put32(b, lval + 4, alphaDefinition); break;
        case 15: put32(b, piece, firstPiece); break;
        case 16: put32(b, secondPiece, firstPiece); break;
        case 17: b[alphaDefinition * pageSize + columnCountAt] = 4; break;
        case 18: b[alphaDefinition * pageSize + columnCountAt - 2] = 0; break;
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
        if (damage >= 4 && damage != 13 && damage < 17) // in a table's rows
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
        QVERIFY(MdbTools::helpers().isEmpty());
    }

    // One flipped bit per copy, where the structure is: a copy reads with an
    // error, or reads as the original did, or the bit sits where the format
    // cannot tell damage from data. Rows or tables may go unseen only
    // through a row's deleted flag or start, a page's row count, a page map
    // or the list of tables; values may change only through those or
    // through the values and column descriptions themselves.
    void damageNeverPassesForTheOriginal()
    {
        const Content original = readContent(m_good);
        QRandomGenerator rng(1306);
        const QString file = path(QStringLiteral("one bit.mdb"));
        int failed = 0;
        int same = 0;
        const int copies = 400;
        QMap<Place, int> changedAt;
        QStringList passed; // damage that read as a whole file
        for (int i = 0; i < copies; ++i) {
            QByteArray b = m_bytes;
            const int page = rng.bounded(int(b.size() / pageSize));
            const int offset = rng.bounded(4) ? rng.bounded(64) : pageSize - 1 - rng.bounded(256);
            const qsizetype at = qsizetype(page) * pageSize + offset;
            const int bit = rng.bounded(8);
            b[at] = char(b[at] ^ (1 << bit));
            writeCopy(QStringLiteral("one bit.mdb"), b);
            Content got;
            try {
                got = readContent(file);
            } catch (const MdbError& e) {
                ++failed;
                QVERIFY2(e.text().contains(file), qPrintable(e.text()));
                continue;
            }
            if (got == original) {
                ++same;
                continue;
            }
            const Place place = placeOf(m_bytes, at, bit);
            ++changedAt[place];
            const QString where = QStringLiteral("bit %1 of byte %2 of page %3 (%4)")
                                      .arg(bit)
                                      .arg(offset)
                                      .arg(page)
                                      .arg(QLatin1String(placeName(place)));
            if (shape(got) != shape(original)) {
                if (place != Place::DeletedFlag && place != Place::RowCount && place != Place::RowBounds
                    && place != Place::PageMap && place != Place::Catalog)
                    passed << where + QStringLiteral(": rows lost or gained without an error");
            } else if (place == Place::Elsewhere) {
                passed << where + QStringLiteral(": values changed without an error");
            }
        }
        QStringList seen;
        for (auto it = changedAt.cbegin(); it != changedAt.cend(); ++it)
            seen << QStringLiteral("%1 through %2").arg(it.value()).arg(QLatin1String(placeName(it.key())));
        qInfo("%d of %d copies reported damaged, %d read as the original; changed unseen: %s", failed, copies,
              same, qPrintable(seen.join(QStringLiteral(", "))));
        QVERIFY2(passed.isEmpty(), qPrintable(passed.join(QStringLiteral("; "))));
        QVERIFY(MdbTools::helpers().isEmpty());
    }

    // The reading program is looked for beside the running program and nowhere else: a copy
    // of this test program in another folder reads only with xwmdbread copied beside it.
    void helperOnlyBesideTheProgram_data()
    {
        QTest::addColumn<bool>("helperBeside");
        QTest::newRow("none beside") << false;
        QTest::newRow("copied beside") << true;
    }
    void helperOnlyBesideTheProgram()
    {
        QFETCH(bool, helperBeside);
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString copy = elsewhere.filePath(QFileInfo(self).fileName());
        QVERIFY(QFile::copy(self, copy));
        if (helperBeside)
            QVERIFY(QFile::copy(QFileInfo(self).dir().filePath(QStringLiteral("xwmdbread")),
                                elsewhere.filePath(QStringLiteral("xwmdbread"))));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XW_MDB_CHILD_FILE"), m_good);
        env.insert(QStringLiteral("XW_MDB_CHILD_EXPECT"), helperBeside ? QStringLiteral("rows") : QStringLiteral("none"));
        child.setProcessEnvironment(env);
        child.start(copy, {QStringLiteral("readFromElsewhere")});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError())));
    }
    // The copied program's side of helperOnlyBesideTheProgram.
    void readFromElsewhere()
    {
        const QString file = qEnvironmentVariable("XW_MDB_CHILD_FILE");
        if (file.isEmpty())
            QSKIP("run by helperOnlyBesideTheProgram only");
        if (qEnvironmentVariable("XW_MDB_CHILD_EXPECT") == QLatin1String("rows"))
            QCOMPARE(readAll(file), 330);
        else
            expectError([&] { readAll(file); }, MdbError::ReadFailed, file,
                        QStringLiteral("the reading program xwmdbread is not installed beside this program"));
    }

    // The helper dies half way through a table (as it would on a crash in
    // libmdb): the caller gets an error, not a crash, and reads on afterwards.
    void helperDies()
    {
        const MdbFile f(m_big);
        MdbRowReader r = f.readRows(QStringLiteral("Big"));
        QVERIFY(r.next());
        const QList<pid_t> running = MdbTools::helpers();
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
        ::kill(MdbTools::helpers().value(0), SIGSTOP);
        expectError(
            [&] {
                while (r.next()) {
                }
            },
            MdbError::Damaged, m_big, QStringLiteral("no progress"));
        qunsetenv("XWMDB_TIMEOUT_MS");
        QVERIFY(MdbTools::helpers().isEmpty());
        QCOMPARE(readAll(m_good), m_goodRows);
    }
};

QTEST_GUILESS_MAIN(tst_MdbDamaged)
#include "tst_MdbDamaged.moc"
