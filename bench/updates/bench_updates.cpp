// The periodic updates' replacement of a price table against the database engine's own bulk
// loader: a 300,000-row table of the shape of PriceOEM, its price a decimal (Numeric) column as
// the maker's tire and price tables have them, is written to an update database, loaded
// into each backend by the table step, and the same rows are loaded by `sqlite3 .import` and
// `psql \copy` from a CSV file. Prints both rates and their ratio.
//
//   bench_updates [rows]
//
// PostgreSQL is measured when the environment names a server (XW_PG_HOST ..., as scripts/test
// and scripts/pg-server start print it).
#include "EachBackend.h"
#include "TestDatabase.h"
#include "UpdateFiles.h"

#include "MdbFile.h"
#include "TableSteps.h"
#include "db/Sql.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

namespace {

QString csvField(const QVariant& v)
{
    QString s = v.toString();
    s.replace('"', "\"\"");
    return '"' + s + '"';
}

// A price row with its price as the decimal of two places a Numeric(10,2) column holds.
QVariantList numericPriceRow(int i)
{
    QVariantList r = updatefiles::priceRow(i);
    const qlonglong cents = r[2].toLongLong() / 100;
    r[2] = QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
    return r;
}

void writeCsv(const QString& path, int rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray out;
    for (int i = 0; i < rows; ++i) {
        const QVariantList r = numericPriceRow(i);
        out += (csvField(r[0]) + ',' + csvField(r[1]) + ',' + r[2].toString() + ',' + csvField(r[3]) + '\n')
                   .toUtf8();
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    f.write(out);
}

int rowCount(const QSqlDatabase& conn)
{
    return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {PriceOEM}")).toInt();
}

// Seconds the engine's own loader takes for the CSV file.
double nativeLoad(const TestDatabase& tdb, const QString& csv)
{
    QProcess p;
    QStringList args;
    QString program;
    if (TestDatabase::backend() == db::Backend::SQLite) {
        program = "sqlite3";
        args << tdb.database() << ".import --csv " + csv + " PriceOEM";
    } else {
        program = "psql";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        args << "-q" << "-v" << "ON_ERROR_STOP=1" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p"
             << qEnvironmentVariable("XW_PG_PORT", "5432") << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d"
             << tdb.database() << "-c" << "\\copy priceoem (mfr, partno, price, description) FROM '" + csv + "' WITH (FORMAT csv)";
    }
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e9;
}

int measure(int rows)
{
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    const QString mdbPath = dir.filePath("PriceOEM.mdb");
    {
        Jet4Writer w(mdbPath);
        const int t = w.addTable("PriceOEM", updatefiles::jetColumns("PriceOEM", {}, {"Price"}));
        for (int i = 0; i < rows; ++i)
            w.addRow(t, numericPriceRow(i));
        w.finish();
    }
    const QString csv = dir.filePath("PriceOEM.csv");
    writeCsv(csv, rows);

    TestDatabase tdb;
    QSqlDatabase conn = tdb.open();
    const mdb::MdbFile src(mdbPath);
    QElapsedTimer t;
    t.start();
    TableSteps::ReplaceTable(src, conn, "PriceOEM", "PriceOEM");
    const double ours = t.nsecsElapsed() / 1e9;
    if (rowCount(conn) != rows)
        qFatal("the table step wrote %d rows, not %d", rowCount(conn), rows);
    // The decimals arrive as the numbers they name, not as something else.
    const double total = db::scalar(conn, db::sqlText(conn, "SELECT sum({Price}) FROM {PriceOEM}")).toDouble();
    double expected = 0;
    for (int i = 0; i < rows; ++i)
        expected += numericPriceRow(i)[2].toString().toDouble();
    if (std::abs(total - expected) > 0.005 * rows * 1e-6 + 0.01)
        qFatal("the table step's prices add up to %.2f, not %.2f", total, expected);

    db::exec(conn, db::sqlText(conn, "DELETE FROM {PriceOEM}"));
    const double native = nativeLoad(tdb, csv);
    if (rowCount(conn) != rows)
        qFatal("the native loader wrote %d rows, not %d", rowCount(conn), rows);
    conn = QSqlDatabase();
    db::closeConnection();

    const bool sqlite = TestDatabase::backend() == db::Backend::SQLite;
    const double ratio = (rows / ours) / (rows / native);
    std::printf("%-10s %d rows: table step %8.0f rows/s (%.2f s), %-14s %8.0f rows/s (%.2f s), ratio %.2f (target %.1f)\n",
                sqlite ? "SQLite" : "PostgreSQL", rows, rows / ours, ours, sqlite ? "sqlite3 .import" : "psql \\copy",
                rows / native, native, ratio, sqlite ? 0.4 : 0.3);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rows = argc > 1 ? std::atoi(argv[1]) : 300000;
    if (qEnvironmentVariableIsEmpty("XW_TEST_BACKEND")) {
        QCoreApplication app(argc, argv);
        return bench::runOnEachBackend({{QString::number(rows)}});
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestDatabase::setUpEnvironment();
    return measure(rows);
}
