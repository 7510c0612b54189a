// The periodic updates' replacement of a price table against the database engine's own bulk
// loader: a 300,000-row table of the shape of PriceOEM, its price a decimal (Numeric) column as
// the maker's tire and price tables have them, is written to an update database and loaded into
// a database by the table step, alternating (bench::Alternation) with `sqlite3 .import` /
// `psql \copy` loading the same rows into the real table (its index included) and into a table
// of text columns, each on an empty database of its own. The step replaces the rows of the
// previous update (loaded untimed before it), as every update but the first does: emptying the
// table is part of its time.
//
//   bench_updates [rows]
//
// PostgreSQL is measured when the environment names a server (XW_PG_HOST ..., as scripts/test
// and scripts/pg-server start print it).
#include "EachBackend.h"
#include "EngineLoader.h"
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

int measure(int rows)
{
    const bench::NoBoxes noBoxes;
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

    double expected = 0;
    for (int i = 0; i < rows; ++i)
        expected += numericPriceRow(i)[2].toString().toDouble();
    const QString real = dir.filePath("PriceOEM-real.csv");
    bool exported = false;
    const mdb::MdbFile src(mdbPath);
    const bool sqlite = bench::onSqlite();
    bench::Alternation pairs(QString("%1: table step replacing the %2 rows of PriceOEM with %2 rows").arg(sqlite ? "SQLite" : "PostgreSQL").arg(rows));
    pairs.ours("table step", [&] {
        TestDatabase tdb;
        double seconds = 0;
        {
            QSqlDatabase conn = tdb.open();
            TableSteps::ReplaceTable(src, conn, "PriceOEM", "PriceOEM");
            seconds = bench::seconds([&] { TableSteps::ReplaceTable(src, conn, "PriceOEM", "PriceOEM"); });
            if (rowCount(conn) != rows)
                qFatal("the table step wrote %d rows, not %d", rowCount(conn), rows);
            // The decimals arrive as the numbers they name, not as something else.
            const double total = db::scalar(conn, db::sqlText(conn, "SELECT sum({Price}) FROM {PriceOEM}")).toDouble();
            if (std::abs(total - expected) > 0.005 * rows * 1e-6 + 0.01)
                qFatal("the table step's prices add up to %.2f, not %.2f", total, expected);
            if (!exported)
                bench::exportRows(tdb, *db::findTable("PriceOEM"), real);
            exported = true;
        }
        db::closeConnection();
        return seconds;
    });
    pairs.reference(bench::loaderName() + " into the real table", [&] {
        return bench::loadOnEmptyDatabase({{real, "PriceOEM"}}, [&](const TestDatabase& tdb) {
            if (bench::shellCount(tdb, "PriceOEM") != rows)
                qFatal("the loader wrote %lld rows", bench::shellCount(tdb, "PriceOEM"));
        });
    }, 0.6);
    pairs.reference(bench::loaderName() + " into a text table", [&] { return bench::loadOnEmptyDatabase({{csv, "stage_price", 4}}); });
    pairs.run();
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
