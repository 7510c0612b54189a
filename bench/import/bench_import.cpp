// The import of exchange files against the engines' own loaders: files of N customers with two
// contacts and one truck each ("Cust.txt", "Contact.txt", "Truck.txt") are imported into an
// empty database, alternating (bench::Alternation) with two references on empty databases of
// their own: `sqlite3 .import` / `psql \copy` filling the same real tables (keys, indexes,
// triggers, case-blind columns) with the rows the import wrote (on SQLite also with the insert
// triggers dropped and the row versions set by one UPDATE a table, the import's own work), and
// the same loader filling tables of text columns from the exchange files themselves; and, as the
// writes' own cost, the same rows through the driver alone and through the engine's client
// library alone (the SQLite C API, libpq's COPY FROM STDIN). Prints each pair's ratios, their
// median and spread, the resident memory, and the import's memory when the reading of "Cust.txt"
// passes its 50,000th and 200,000th line.
//
//   bench_import [customers] [--ours]
//
// --ours: our import alone, once, with its time per file (for a profiler or the server's
// statement statistics).
//
// PostgreSQL is measured when the environment names a server (XW_PG_HOST ..., as scripts/test
// and scripts/pg-server start print it).
#include "EachBackend.h"
#include "EngineLoader.h"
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

const char* const kTables[] = {"tblCustomer", "tblRates", "tblContacts", "tblTruck"};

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
        session.question = [](const platform::Box&) { return platform::Answer::No; };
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

int measure(int customers, bool oursAlone)
{
    const bench::NoBoxes noBoxes;
    const bool sqlite = bench::onSqlite();
    const int n = customers;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    writeFiles(dir.path(), n);
    const qint64 lines = qint64(n) * 4;

    qint64 at50 = 0, at200 = 0;
    QStringList perFile;
    bool exported = false;
    bench::Alternation pairs(QString("%1: import of %2 customers, %3 lines").arg(sqlite ? "SQLite" : "PostgreSQL").arg(n).arg(lines));
    const std::function<double()> ours = [&] {
        TestDatabase tdb;
        double seconds = 0;
        {
            QSqlDatabase conn = tdb.open();
            ImportSession session(conn);
            session.folder = dir.path();
            session.FileAmountMode = 2;
            session.DuplicateChoice = 3;
            session.records = [&](const QString& text) {
                const qint64 line = text.section(' ', 0, 0).toLongLong();
                if (line >= 50000 && !at50)
                    at50 = bench::statusKb("VmRSS:");
                if (line >= 200000 && !at200)
                    at200 = bench::statusKb("VmRSS:");
            };
            perFile.clear();
            seconds = bench::seconds([&] {
                for (const ExchangeFileShape& file : kFiles) {
                    const double one = bench::seconds([&] {
                        clsArrayList mapping = basAutoMappings::exchangeFile(file.name)->map();
                        CommaFileImport(session, mapping).ImportFile(file.name, false);
                    });
                    perFile << QString("%1 %2 s").arg(file.name).arg(one, 0, 'f', 1);
                }
            });
            const qint64 written = db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {tblCustomer}")).toLongLong()
                                   + db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {tblContacts}")).toLongLong()
                                   + db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {tblTruck}")).toLongLong();
            if (written != lines)
                qFatal("the import wrote %lld rows, not %lld", written, lines);
            if (!exported) // the rows it wrote, for the loader to write them again
                for (const char* name : kTables)
                    bench::exportRows(tdb, *db::findTable(name), dir.filePath(QString("%1.csv").arg(name)));
            exported = true;
        }
        db::closeConnection(); // the session's handle gone first, so the database can be dropped
        return seconds;
    };
    pairs.ours("import", ours);
    if (oursAlone) {
        exported = true;
        const double seconds = ours();
        std::printf("%s: our import of %d customers alone: %.2f s (%s)\n", sqlite ? "SQLite" : "PostgreSQL", n, seconds,
                    qPrintable(perFile.join(", ")));
        return 0;
    }
    QList<bench::CsvFile> real, text;
    for (const char* name : kTables)
        real.append({dir.filePath(QString("%1.csv").arg(name)), name});
    for (const ExchangeFileShape& file : kFiles)
        text.append({dir.filePath(file.name), QString("stage_%1").arg(QString(file.name).section('.', 0, 0).toLower()), file.fields});
    bench::realTablesReferences(pairs, real, [n](const TestDatabase& tdb) {
        if (bench::shellCount(tdb, "tblTruck") != n)
            qFatal("the loader wrote %lld trucks", bench::shellCount(tdb, "tblTruck"));
    }, 0.6);
    pairs.reference(bench::loaderName() + " into text tables", [&] { return bench::loadOnEmptyDatabase(text); });
    QList<std::pair<const db::Table*, QString>> parts;
    for (const char* name : kTables)
        parts.append({db::findTable(name), dir.filePath(QString("%1.csv").arg(name))});
    bench::writesAlone(pairs, parts, [n](const TestDatabase& tdb) {
        if (bench::shellCount(tdb, "tblTruck") != n)
            qFatal("the client library wrote %lld trucks", bench::shellCount(tdb, "tblTruck"));
    });
    pairs.run();
    std::printf("  import: %s (last run); resident %lld MB at line 50,000 of \"Cust.txt\", %lld MB at line 200,000\n",
                qPrintable(perFile.join(", ")), at50 / 1024, at200 / 1024);
    std::fflush(stdout);

    const int small = std::min(customers, 50000);
    const double plain = customersWithQuestion(small, false), asked = customersWithQuestion(small, true);
    std::printf("  \"Cust.txt\" of %d customers: %.1f s; with the duplicate question at its last line: %.1f s\n", small, plain, asked);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int customers = argc > 1 ? std::atoi(argv[1]) : 200000;
    const bool oursAlone = argc > 2 && QByteArray(argv[2]) == "--ours";
    if (qEnvironmentVariableIsEmpty("XW_TEST_BACKEND")) {
        QCoreApplication app(argc, argv);
        QStringList args{QString::number(customers)};
        if (oursAlone)
            args << "--ours";
        return bench::runOnEachBackend({args});
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestDatabase::setUpEnvironment();
    return measure(customers, oursAlone);
}
