// The export of customers, their contacts and trucks ("Cust.txt", "Contact.txt", "Truck.txt")
// alternating (bench::Alternation) with the engine's own bulk copy of the same rows (sqlite3 in
// CSV mode, psql's \copy ... TO),
// at 50,000 and at 200,000 customers (or the sizes given), with the resident memory of each run.
//   bench_export [customers...]; bench/export/run does it on SQLite and PostgreSQL.
#include "Harness.h"
#include "Memory.h"
#include "Settle.h"
#include "TestDatabase.h"

#include "ExportRun.h"
#include "basAutoMappings.h"

#include "db/Sql.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Resident memory in MiB from the kB figure for VmRSS, e.g. 204,800 kB gives 200 MiB.
double residentMiB()
{
    return bench::statusKb("VmRSS:") / 1024.0;
}

// Customers from..to-1, each with two contacts and one truck, written a few thousand at a time.
void fill(const QSqlDatabase& conn, int from, int to)
{
    // Every date column gets the same fixed day, so exports do not change with the run date.
    const QVariant day = QDateTime(QDate(2004, 3, 5), QTime(0, 0));
    // Each slice of up to 5,000 customers is one transaction. IDs follow from the index (customer
    // and truck i + 1, contacts 2i + 1 and 2i + 2), so a call starting where the previous one
    // ended adds rows without clashing keys.
    for (int start = from; start < to; start += 5000) {
        const int end = std::min(to, start + 5000);
        QList<QVariantList> customers, contacts, trucks;
        for (int i = start; i < end; ++i) {
            const QString no = QString("C%1").arg(i, 7, 10, QChar('0'));
            customers.append({i + 1, no, QString("Lone Star Freight %1").arg(i), QString("%1 Main St.").arg(100 + i % 9000),
                              "Dallas", "TX", "75001", "(214) 555-0100", day, 1.25, "Ask for the shop foreman."});
            contacts.append({2 * i + 1, no, "Smith", "Pat", "Mr", "(214) 555-0101", "Buyer"});
            contacts.append({2 * i + 2, no, "Jones", "Lee", "Ms", "(214) 555-0102", "Shop foreman"});
            trucks.append({i + 1, QString("SN%1").arg(i, 8, 10, QChar('0')), no, "FG25", day, 1234.5, 2003, 1, 0,
                           "Warehouse", day, 250.0});
        }
        db::Transaction tx(conn);
        db::insertRows(conn, "tblCustomer",
                       {"CustomerID", "CustomerNo", "CustomerName", "CusAddr1", "CusCity", "CusState", "CusZipCode",
                        "CusPhone1", "CusStartDate", "CusMarkUp", "CusComments"},
                       customers);
        db::insertRows(conn, "tblContacts",
                       {"ContactID", "CustNo", "ContactLast", "ContactFirst", "ContactTitle", "ContactPhone",
                        "ContactPosition"},
                       contacts);
        db::insertRows(conn, "tblTruck",
                       {"TruckID", "SerialNumber", "CustNo", "ModelNo", "DateAcquired", "HourMeter", "ModelYear",
                        "DriveTireMarking", "SideShift", "Application", "PMStartingDate", "UsageHours"},
                       trucks);
        tx.commit();
    }
    // Settled once after all slices, not after each slice.
    bench::settle(conn);
}

// The same rows through the engine's own shell into CSV files; seconds, or -1.
double nativeSeconds(const QSqlDatabase& conn, const QStringList& queries, const QString& folder)
{
    const bool pg = db::backendOf(conn) == db::Backend::PostgreSQL;
    QElapsedTimer timer;
    timer.start();
    // All queries are timed together, one shell process per query, each writing native0.csv,
    // native1.csv and so on into the folder.
    for (int i = 0; i < queries.size(); ++i) {
        const QString out = QDir(folder).filePath(QString("native%1.csv").arg(i));
        QProcess p;
        QStringList args;
        if (pg) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
            p.setProcessEnvironment(env);
            // psql's \copy writes the file on the client side; sqlite3 in -csv mode writes to
            // standard output, which is sent to the file.
            args << "-X" << "-q" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p"
                 << qEnvironmentVariable("XW_PG_PORT", "5432") << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d"
                 << db::scalar(conn, "SELECT current_database()").toString() << "-c"
                 << "\\copy (" + queries[i] + ") TO '" + out + "' CSV";
            p.start("psql", args);
        } else {
            args << "-readonly" << "-csv" << db::select(conn, "PRAGMA database_list").text("file") << queries[i];
            p.setStandardOutputFile(out);
            p.start("sqlite3", args);
        }
        // Each shell gets ten minutes; a timeout or nonzero exit prints its error output, and the
        // whole reference counts as -1.
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            std::printf("native copy failed: %s\n", p.readAllStandardError().constData());
            return -1;
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed US English locale keeps number and date formatting the same whatever the machine's
    // settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString(argv[i]).toInt();
    // Without arguments, 50,000 and then 200,000 customers.
    if (sizes.isEmpty())
        sizes = {50000, 200000};
    QString why;
    if (!TestDatabase::available(&why)) {
        std::printf("skipped: %s\n", qPrintable(why));
        return 0;
    }
    TestDatabase::setUpEnvironment();
    const char* backend = TestDatabase::backend() == db::Backend::PostgreSQL ? "PostgreSQL" : "SQLite";
    try {
        TestDatabase tdb;
        QSqlDatabase conn = tdb.open();
        QTemporaryDir dir;
        // The data folder sits inside the temporary folder and goes with it at exit.
        platform::setDataFolder(dir.filePath("data"));
        int have = 0;
        for (int customers : sizes) {
            // Sizes build on one another: only customers from the previous size up to this one are
            // added, so 50,000 then 200,000 writes 150,000 more the second time. A size below the
            // previous one adds nothing.
            fill(conn, have, customers);
            have = customers;
            // Four lines per customer: its own, one truck and two contacts, so 50,000 customers
            // give 200,000 lines.
            const qint64 lines = 4LL * customers;
            QStringList queries;
            for (const char* name : {"Cust.txt", "Truck.txt", "Contact.txt"}) {
                // The reference queries come from the same mappings the export uses, so both sides
                // select the same rows.
                clsArrayList list = basAutoMappings::exchangeFile(name)->map();
                queries << basAutoMappings::sourceQuery(conn, list);
            }
            double peak = 0;
            bench::Alternation pairs(QString("%1: export of %2 customers (%3 lines)").arg(backend).arg(customers).arg(lines));
            pairs.ours("export", [&] {
                ExportRun::View view;
                // Memory is sampled at each progress report; peak keeps the highest value across
                // every alternated export run.
                view.record = [&](qint64, qint64) { peak = std::max(peak, residentMiB()); };
                ExportRun run(conn, dir.path(), view);
                // Only run() is timed; building ExportRun falls outside the measured span.
                return bench::seconds([&] { run.run({true, true, false, false, false}, {"Contact.txt"}, ExportRun::Mode::Replace); });
            });
            pairs.reference(db::backendOf(conn) == db::Backend::PostgreSQL ? "psql \\copy TO" : "sqlite3 -csv",
                            [&] { return nativeSeconds(conn, queries, dir.path()); });
            pairs.run();
            std::printf("  resident at most %.0f MiB during the exports\n", peak);
            std::fflush(stdout);
        }
        // The handle is emptied before closeConnection.
        conn = QSqlDatabase();
        db::closeConnection();
    } catch (const std::exception& e) {
        std::printf("%s: failed: %s\n", backend, e.what());
        return 1;
    }
    return 0;
}
