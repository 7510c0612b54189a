// The import of exchange files against the engines' own loaders: files of N customers with two
// contacts and one truck each ("Cust.txt", "Contact.txt", "Truck.txt") are imported into an
// empty database of each backend, and in the same run the same files are loaded by
// `sqlite3 .import` and `psql \copy` into tables of as many text columns. Prints both rates (lines
// per second), their ratio and the resident memory when the reading of "Cust.txt" passes its
// 50,000th and 200,000th line; and, as bounds of that ratio, the time the engine takes to insert
// the same rows into the same tables, empty again, from tables of its own, and the time it takes
// when the rows come through the driver as the import sends them (db::BulkInsert), with nothing
// read, tested or encoded.
//
//   bench_import [customers]
//
// PostgreSQL is measured when the environment names a server (XW_PG_HOST ..., as scripts/test
// and scripts/pg-server start print it).
#include "EachBackend.h"
#include "Memory.h"
#include "TestDatabase.h"

#include "CommaFileImport.h"
#include "basAutoMappings.h"
#include "db/BulkInsert.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/Windows1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct ExchangeFileShape
{
    const char* name;
    int fields;
};
const ExchangeFileShape kFiles[] = {{"Cust.txt", 45}, {"Contact.txt", 8}, {"Truck.txt", 70}};

QString customerLine(int i)
{
    QStringList f;
    f << QString("C%1").arg(i, 7, 10, QChar('0')) << QString("Customer %1").arg(i) << QString("%1 Main Street").arg(i) << "Springfield"
      << "IL" << "62701" << "217-555-0100" << "217-555-0101" << "Warehouse";
    for (int r = 0; r < 8; ++r)
        f << QString::number(40 + r) + ".50";
    f << "Suite 1" << "Sangamon" << "1 Dock Road" << "" << "Springfield" << "Sangamon" << "IL" << "62702" << "J. Smith" << "" << "3/5/2004"
      << "1.15" << "0.05" << "0.10" << "3/5/04" << "12" << "A" << "2" << "" << "10" << "5" << "40" << "1.5" << "0.65" << "D123" << "IMP"
      << "U1" << "Regular customer";
    return f.join(',');
}

QString contactLine(int i, int n)
{
    return QStringList{QString("C%1").arg(i, 7, 10, QChar('0')), n ? "Jones" : "Smith", n ? "Ann" : "Bob", "Mr", "217-555-0102", "Buyer",
                       "217-555-0103", "217-555-0104"}
        .join(',');
}

QString truckLine(int i)
{
    QStringList f;
    f << QString("SN%1").arg(i, 8, 10, QChar('0')) << QString("C%1").arg(i, 7, 10, QChar('0')) << "FL-2500" << "3/5/04" << "1200.5" << "2004"
      << "5000" << "LPG" << "TV" << "U12" << "8" << "25000.00" << "Purchase" << "General" << "Shipping" << "W1" << "Standard" << "2000"
      << "3/5/04" << "1/1/00" << "1100.5" << "1200.5" << "S25" << "PM25" << "4" << "48" << "K25" << "E1" << "HEI" << "LPG" << "PS" << "T1"
      << "1" << "2" << "H" << "188" << "M1" << "MS1" << "3" << "Goodyear" << "7.00-12" << "1" << "True" << "Goodyear" << "6.00-9" << "1"
      << "False" << "L1" << "R1" << "F1" << "T1" << "S1" << "2" << "True" << "C1" << "C2" << "1500.5" << "250.5" << "500.5" << "1000.5" << "PK1"
      << "False" << "3/5/2004" << "1000.5" << "1" << "2" << "3" << "4" << "5" << "6";
    return f.join(',');
}

void writeFile(const QString& path, const std::function<void(QByteArray&)>& fill)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray out;
    fill(out);
    f.write(out);
}

void writeFiles(const QString& folder, int customers)
{
    writeFile(folder + "/Cust.txt", [&](QByteArray& out) {
        for (int i = 0; i < customers; ++i)
            out += platform::windows1252::encode(customerLine(i)) + "\r\n";
    });
    writeFile(folder + "/Contact.txt", [&](QByteArray& out) {
        for (int i = 0; i < customers; ++i)
            for (int n = 0; n < 2; ++n)
                out += platform::windows1252::encode(contactLine(i, n)) + "\r\n";
    });
    writeFile(folder + "/Truck.txt", [&](QByteArray& out) {
        for (int i = 0; i < customers; ++i)
            out += platform::windows1252::encode(truckLine(i)) + "\r\n";
    });
}

// Seconds the engine's own loader takes for the three files, into staging tables of text columns.
double nativeLoad(const TestDatabase& tdb, const QSqlDatabase& conn, const QString& folder)
{
    const bool sqlite = TestDatabase::backend() == db::Backend::SQLite;
    QStringList script;
    for (const ExchangeFileShape& file : kFiles) {
        const QString table = QString("stage_%1").arg(QString(file.name).section('.', 0, 0).toLower());
        QStringList columns;
        for (int c = 0; c < file.fields; ++c)
            columns << QString("f%1 text").arg(c);
        db::exec(conn, QString("CREATE TABLE %1 (%2)").arg(table, columns.join(", ")));
        script << (sqlite ? QString(".import --csv %1/%2 %3").arg(folder, file.name, table)
                          : QString("\\copy %1 FROM '%2/%3' WITH (FORMAT csv)").arg(table, folder, file.name));
    }
    QProcess p;
    QStringList args;
    QString program;
    if (sqlite) {
        program = "sqlite3";
        args << tdb.database();
        for (const QString& s : script)
            args << s;
    } else {
        program = "psql";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        args << "-q" << "-v" << "ON_ERROR_STOP=1" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p" << qEnvironmentVariable("XW_PG_PORT", "5432")
             << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d" << tdb.database();
        for (const QString& s : script)
            args << "-c" << s;
    }
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(1800000) || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e9;
}

const char* const kTables[] = {"tblCustomer", "tblRates", "tblContacts", "tblTruck"};

QStringList quoted(const QSqlDatabase& conn, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << db::quoteName(conn, n);
    return out;
}

// The rows the import wrote, versions included, kept in temporary tables of the engine.
void copyRows(const QSqlDatabase& conn)
{
    for (const char* name : kTables) {
        const db::Table& t = *db::findTable(name);
        const QStringList columns = quoted(conn, t.columnNames());
        db::exec(conn, QString("CREATE TEMP TABLE copy_%1 AS SELECT %2 FROM %3").arg(name, columns.join(", "), db::quoteName(conn, t.name)));
        db::exec(conn, QString("CREATE INDEX copy_%1_key ON copy_%1 (%2)").arg(name, columns.front()));
    }
}

// The four tables made anew, empty, with their indexes and triggers, as the import found them.
void emptyTables(const QSqlDatabase& conn)
{
    for (const char* name : kTables)
        db::exec(conn, "DROP TABLE " + db::quoteName(conn, name));
    for (const char* name : kTables)
        for (const QString& statement : db::createStatements(*db::findTable(name), db::backendOf(conn)))
            db::exec(conn, statement);
    if (db::backendOf(conn) == db::Backend::SQLite)
        db::exec(conn, "VACUUM"); // the pages of the dropped tables, which new rows would take from a free list
}

// Seconds the engine takes to insert the rows the import wrote into the same tables, empty again,
// from tables of its own: what any import through SQL costs at least, triggers and indexes
// included.
double engineInsert(const QSqlDatabase& conn)
{
    emptyTables(conn);
    QElapsedTimer e;
    e.start();
    db::Transaction tx(conn);
    for (const char* name : kTables) {
        const db::Table& t = *db::findTable(name);
        const QString list = quoted(conn, t.columnNames()).join(", "); // as the import's rows bring their versions
        db::exec(conn, QString("INSERT INTO %1 (%2) SELECT %2 FROM copy_%3").arg(db::quoteName(conn, t.name), list, name));
    }
    tx.commit();
    return e.nsecsElapsed() / 1e9;
}

// Seconds the engine takes to insert the same rows into the tables, empty again, when they come
// through the driver in statements of 500 rows as the import sends them (db::BulkInsert), commit
// included: what any import through the driver costs at least. Reading the rows and making the
// statements' texts are not timed: other threads could do them.
double driverInsert(const QSqlDatabase& conn)
{
    emptyTables(conn);
    double seconds = 0;
    QElapsedTimer e;
    db::Transaction tx(conn);
    for (const char* name : kTables) {
        const db::Table& t = *db::findTable(name);
        QStringList columns = t.columnNames();
        columns.removeAll(QString::fromLatin1(db::kConcurTs)); // the import's rows get theirs from the database
        const QStringList names = quoted(conn, columns);
        // Read in runs of many pages, so that reading and writing take turns seldom.
        const QString run = QString("SELECT %1 FROM copy_%2 WHERE %3 > ? ORDER BY %3 LIMIT 20000").arg(names.join(", "), name, names.front());
        const db::BulkInsert bulk(conn, t.name, columns);
        qint64 last = -1;
        for (;;) {
            QList<QVariantList> rows;
            QSqlQuery q = db::exec(conn, run, {last});
            while (q.next()) {
                QVariantList row;
                for (int c = 0; c < columns.size(); ++c)
                    row << q.value(c);
                last = row.front().toLongLong();
                rows << std::move(row);
            }
            q.finish(); // an open statement slows the driver's next one
            if (rows.isEmpty())
                break;
            for (qsizetype at = 0; at < rows.size(); at += 500) {
                const QList<db::BulkInsert::Statement> statements = bulk.encode(rows.mid(at, 500));
                e.start();
                for (const db::BulkInsert::Statement& statement : statements)
                    bulk.write(statement);
                seconds += e.nsecsElapsed() / 1e9;
            }
        }
    }
    e.start();
    tx.commit();
    return seconds + e.nsecsElapsed() / 1e9;
}

// Answers every box No at once, as a clerk who overwrites.
class AnswerNo : public platform::MessageBoxes
{
public:
    platform::Answer show(const QString&, platform::Buttons, platform::Icon, const QString&, int) override { return platform::Answer::No; }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
};

// Seconds for "Cust.txt" of n customers into an empty database, the duplicate question coming at
// its last line (a line that repeats the first) when asked is true: what a question found late
// in a file costs.
double customersWithQuestion(int n, bool asked)
{
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    writeFile(dir.path() + "/Cust.txt", [&](QByteArray& out) {
        for (int i = 0; i < n; ++i)
            out += platform::windows1252::encode(customerLine(i)) + "\r\n";
        out += platform::windows1252::encode(customerLine(asked ? 0 : n)) + "\r\n";
    });
    TestDatabase tdb;
    double seconds = 0;
    {
        ImportSession session(tdb.open());
        session.folder = dir.path();
        session.FileAmountMode = 2;
        AnswerNo no;
        platform::setMessageBoxes(&no);
        QElapsedTimer t;
        t.start();
        clsArrayList mapping = basAutoMappings::exchangeFile("Cust.txt")->map();
        CommaFileImport(session, mapping).ImportFile("Cust.txt", false);
        seconds = t.nsecsElapsed() / 1e9;
        platform::setMessageBoxes(nullptr);
    }
    db::closeConnection(); // the session's handle gone first, so the database can be dropped
    return seconds;
}

int measure(int customers)
{
    const bool sqlite = TestDatabase::backend() == db::Backend::SQLite;
    {
        const int n = customers;
        QTemporaryDir dir;
        platform::setDataFolder(dir.path());
        writeFiles(dir.path(), n);
        const qint64 lines = qint64(n) * 4;

        TestDatabase tdb;
        QSqlDatabase conn = tdb.open();
        ImportSession session(conn);
        session.folder = dir.path();
        session.FileAmountMode = 2;
        session.DuplicateChoice = 3;
        qint64 at50 = 0, at200 = 0;
        session.records = [&](const QString& text) {
            const qint64 line = text.section(' ', 0, 0).toLongLong();
            if (line >= 50000 && !at50)
                at50 = bench::statusKb("VmRSS:");
            if (line >= 200000 && !at200)
                at200 = bench::statusKb("VmRSS:");
        };
        bench::resetPeak();
        QElapsedTimer t;
        t.start();
        QStringList perFile;
        for (const ExchangeFileShape& file : kFiles) {
            QElapsedTimer one;
            one.start();
            clsArrayList mapping = basAutoMappings::exchangeFile(file.name)->map();
            CommaFileImport(session, mapping).ImportFile(file.name, false);
            perFile << QString("%1 %2 s").arg(file.name).arg(one.nsecsElapsed() / 1e9, 0, 'f', 1);
        }
        const double ours = t.nsecsElapsed() / 1e9;
        const qint64 rss = bench::statusKb("VmRSS:"), peak = bench::statusKb("VmHWM:");
        const qint64 written = db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {tblCustomer}")).toLongLong()
                               + db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {tblContacts}")).toLongLong()
                               + db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {tblTruck}")).toLongLong();
        if (written != lines)
            qFatal("the import wrote %lld rows, not %lld", written, lines);
        copyRows(conn);
        const double handedOver = driverInsert(conn);
        const double floor = engineInsert(conn);
        const double native = nativeLoad(tdb, conn, dir.path());
        conn = QSqlDatabase();
        db::closeConnection();
        std::printf("%-10s %7d customers, %7lld lines: import %8.0f lines/s (%.1f s), %-15s %8.0f lines/s (%.1f s), ratio %.2f (target %.1f); "
                    "resident %lld MB at 50,000 lines, %lld MB at 200,000, %lld MB after, peak %lld MB\n",
                    sqlite ? "SQLite" : "PostgreSQL", n, lines, lines / ours, ours, sqlite ? "sqlite3 .import" : "psql \\copy", lines / native, native,
                    (lines / ours) / (lines / native), sqlite ? 0.4 : 0.3, at50 / 1024, at200 / 1024, rss / 1024, peak / 1024);
        std::printf("           (%s); the engine inserting the same rows from tables of its own: %.1f s, a ratio of at most %.2f;\n"
                    "           the engine taking the same rows through the driver as the import sends them, nothing read, tested or encoded: %.1f s, a ratio of at most %.2f\n",
                    qPrintable(perFile.join(", ")), floor, native / floor, handedOver, native / handedOver);
        std::fflush(stdout);
    }
    const int n = std::min(customers, 50000);
    const double plain = customersWithQuestion(n, false), asked = customersWithQuestion(n, true);
    std::printf("           \"Cust.txt\" of %d customers: %.1f s; with the duplicate question at its last line: %.1f s\n", n, plain, asked);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int customers = argc > 1 ? std::atoi(argv[1]) : 200000;
    if (qEnvironmentVariableIsEmpty("XW_TEST_BACKEND")) {
        QCoreApplication app(argc, argv);
        return bench::runOnEachBackend({{QString::number(customers)}});
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestDatabase::setUpEnvironment();
    return measure(customers);
}
