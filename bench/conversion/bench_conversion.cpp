// The conversion of an older work-order, truck and customer database against the database
// engine's own bulk loader: a source of N rows (customers, trucks, work orders with their summary,
// labour and part lines) is written with the test writer and converted into an empty database,
// alternating (bench::Alternation) with `sqlite3 .import` / `psql \copy` loading the rows the
// conversion wrote into the same real tables (keys, indexes, triggers, case-blind columns; on
// SQLite also with the insert triggers dropped and the row versions set by one UPDATE a table, the
// conversion's own work) and into tables of text columns, each on an empty database of its own;
// beside them the same rows written alone through the driver (db::BulkInsert) and through the
// engine's own client library (the SQLite C API, libpq's COPY). Prints each pair's ratios, their
// median and spread and the resident memory, at 100,000 and at N rows (300,000 unless given).
//
//   bench_conversion [rows]
//   bench_conversion --sources FOLDER [rows]   (writes the source databases only)
//
// PostgreSQL is measured when the environment names a server (XW_PG_HOST ..., as scripts/test
// and scripts/pg-server start print it).
#include "EachBackend.h"
#include "EngineLoader.h"
#include "Memory.h"
#include "Jet4Writer.h"
#include "TestDatabase.h"

#include "ConversionRun.h"
#include "Converters.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The tables of the source, each with its share of the rows and its row maker.
struct Part
{
    const char* file;
    const char* table;
    const char* key; // the key the conversion gives each row
    double share;
};
constexpr Part kParts[] = {
    {"WZ_CUSTOMER.MDB", "tblCustomer", "CustomerID", 0.10}, {"WZ_TRUCK.MDB", "tblTruck", "TruckID", 0.20},
    {"WO.MDB", "WOREC1", "WOId", 0.20},                     {"WO.MDB", "summary", "SummaryID", 0.20},
    {"WO.MDB", "Labor", "LaborId", 0.15},                   {"WO.MDB", "Parts", "WOPartId", 0.15},
};

const Part& partOf(const QString& table)
{
    for (const Part& p : kParts)
        if (table == p.table)
            return p;
    qFatal("no part %s", qPrintable(table));
}

Jet4Writer::Type jetType(db::ColumnType t)
{
    switch (t) {
    case db::ColumnType::AutoKey:
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt: return Jet4Writer::Type::Long;
    case db::ColumnType::SmallInt: return Jet4Writer::Type::Integer;
    case db::ColumnType::Real: return Jet4Writer::Type::Double;
    case db::ColumnType::Memo: return Jet4Writer::Type::Memo;
    case db::ColumnType::DateTime: return Jet4Writer::Type::DateTime;
    case db::ColumnType::Blob: return Jet4Writer::Type::Ole;
    case db::ColumnType::Text: break;
    }
    return Jet4Writer::Type::Text;
}

// One source row: a few filled columns of each kind, the others Null.
QVariantList sourceRow(const db::Table& t, const QString& table, int i, int workOrders)
{
    QVariantList row;
    int filled = 0;
    for (const db::Column& c : t.columns) {
        const QString n = c.name.toLower();
        QVariant v;
        if (n == "customerno" || n == "custno")
            v = QString("C%1").arg(i, 7, 10, QChar(QLatin1Char('0')));
        else if (n == "serialnumber" || n == "serialno" || n == "serial")
            v = QString("SN%1").arg(i, 8, 10, QChar('0'));
        else if (n == "wonbr")
            v = QString("W%1").arg(table == "WOREC1" ? i : i % workOrders, 8, 10, QChar('0'));
        else if (n == "woid")
            v = table == "WOREC1" ? i : (i % workOrders);
        else if (n == QString(partOf(table).key).toLower())
            v = i;
        else if (filled < 12) {
            ++filled;
            switch (c.type) {
            case db::ColumnType::Text:
            case db::ColumnType::Memo: v = QString("%1 %2").arg(c.name).arg(i % 997); break;
            case db::ColumnType::Real: v = (i % 1000) / 4.0; break;
            case db::ColumnType::DateTime: v = QDateTime(QDate(1998, 1, 1).addDays(i % 5000), QTime(0, 0)); break;
            case db::ColumnType::Blob: break;
            default: v = i % 30000; break;
            }
        }
        row << v;
    }
    return row;
}

// A table's rows: its share of the total among the tables this schema has.
int rowsOf(int total, const Part& p)
{
    double present = 0;
    for (const Part& q : kParts)
        if (db::findTable(q.table))
            present += q.share;
    return int(total * p.share / present + 0.5);
}

qint64 countRows(const QSqlDatabase& conn, const QString& table)
{
    return db::scalar(conn, "SELECT count(*) FROM " + db::quoteName(conn, table)).toLongLong();
}

// Writes the source databases into the folder; returns the number of rows written.
qint64 writeSources(const QDir& dir, int total)
{
    const int workOrders = rowsOf(total, kParts[2]);
    qint64 all = 0;
    std::map<QString, std::unique_ptr<Jet4Writer>> files;
    for (const Part& p : kParts) {
        if (!db::findTable(p.table))
            continue;
        auto& w = files[p.file];
        if (!w)
            w = std::make_unique<Jet4Writer>(dir.filePath(p.file));
        const db::Table& t = *db::findTable(p.table);
        QList<Jet4Writer::Column> cols;
        for (const db::Column& c : t.columns)
            cols.append({c.name, jetType(c.type), 255});
        const int h = w->addTable(t.name, cols);
        for (int i = 0; i < rowsOf(total, p); ++i)
            w->addRow(h, sourceRow(t, p.table, i, workOrders));
        all += rowsOf(total, p);
    }
    for (auto& [name, w] : files)
        w->finish();
    return all;
}

int measure(int total)
{
    const bench::NoBoxes noBoxes;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    const qint64 all = writeSources(QDir(dir.path()), total);
    QStringList paths(conversion::frames().size());
    QList<QList<bool>> ticked;
    for (const conversion::Frame& f : conversion::frames())
        ticked << QList<bool>(f.boxes.size(), false);
    paths[0] = dir.filePath("WZ_CUSTOMER.MDB");
    paths[1] = dir.filePath("WZ_TRUCK.MDB");
    paths[3] = dir.filePath("WO.MDB");
    ticked[0][2] = ticked[1][1] = true;
    ticked[3][1] = db::findTable("WOREC1") != nullptr;
    QList<const db::Table*> tables;
    for (const Part& p : kParts)
        if (const db::Table* table = db::findTable(p.table))
            tables << table;
        else
            std::printf("(%s is not in this schema: left out)\n", p.table);
    const auto csvOf = [&](const db::Table* t) { return dir.filePath(t->name + ".csv"); };

    const bool sqlite = bench::onSqlite();
    bool exported = false;
    bench::Alternation pairs(QString("%1: conversion of %2 rows").arg(sqlite ? "SQLite" : "PostgreSQL").arg(all));
    pairs.ours("conversion", [&] {
        TestDatabase tdb;
        double seconds = 0;
        {
            QSqlDatabase conn = tdb.open();
            ConversionRun run(conn);
            bool done = false;
            seconds = bench::seconds([&] { done = run.run(paths, ticked); });
            if (!done)
                qFatal("the conversion failed");
            for (const Part& p : kParts)
                if (db::findTable(p.table) && countRows(conn, p.table) != rowsOf(total, p))
                    qFatal("the conversion wrote %lld rows of %s, not %d", countRows(conn, p.table), p.table, rowsOf(total, p));
            if (!exported)
                for (const db::Table* t : tables)
                    bench::exportRows(tdb, *t, csvOf(t));
            exported = true;
        }
        db::closeConnection();
        return seconds;
    });
    QList<bench::CsvFile> real, text;
    for (const db::Table* t : tables) {
        real.append({csvOf(t), t->name});
        text.append({csvOf(t), "stage_" + t->name.toLower(), int(bench::csvColumns(*t).size())});
    }
    bench::realTablesReferences(pairs, real, [total](const TestDatabase& tdb) {
        for (const Part& p : kParts)
            if (db::findTable(p.table) && bench::shellCount(tdb, p.table) != rowsOf(total, p))
                qFatal("the loader wrote %lld rows of %s", bench::shellCount(tdb, p.table), p.table);
    }, 0.6);
    pairs.reference(bench::loaderName() + " into text tables", [&] { return bench::loadOnEmptyDatabase(text); });
    QList<std::pair<const db::Table*, QString>> parts;
    for (const db::Table* t : tables)
        parts.append({t, csvOf(t)});
    bench::writesAlone(pairs, parts, [&](const TestDatabase& tdb) {
        if (bench::shellCount(tdb, tables.front()->name) != rowsOf(total, partOf(tables.front()->name)))
            qFatal("the client library wrote %lld rows of %s", bench::shellCount(tdb, tables.front()->name), qPrintable(tables.front()->name));
    });
    pairs.run();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && QByteArray(argv[1]) == "--sources") {
        // Only the source databases, for trying the conversion window by hand.
        QCoreApplication app(argc, argv);
        const qint64 n = writeSources(QDir(QString::fromLocal8Bit(argv[2])), argc > 3 ? std::atoi(argv[3]) : 1000);
        std::printf("%lld rows written\n", n);
        return 0;
    }
    const int rows = argc > 1 ? std::atoi(argv[1]) : 300000;
    if (qEnvironmentVariableIsEmpty("XW_TEST_BACKEND")) {
        // A process of its own for each size too: each size's memory is its own.
        QCoreApplication app(argc, argv);
        return bench::runOnEachBackend({{"100000"}, {QString::number(rows)}});
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    TestDatabase::setUpEnvironment();
    return measure(rows);
}
