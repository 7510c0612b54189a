// The chain, fork, tire and fluid capacity lookups' lists and grids on 50,000 rows per reference
// table, through the lookups' stores (the statements the windows run), each step 100 times in
// alternating pairs with the same statements run by the engine's own shell on the same database.
//
//   bench_lists [rows per table] [unindexed]   SQLite; with the XW_PG_* variables of
//                                              scripts/pg-server and XW_TEST_BACKEND=pg,
//                                              PostgreSQL (bench/lookups/run). "unindexed" drops
//                                              the tables' indexes first: the figures before them.
#include "LookupBench.h"
#include "Settle.h"

#include "ChainStore.h"
#include "DistinctValues.h"
#include "FluidCapacityStore.h"
#include "ForkStore.h"
#include "TireStore.h"
#include "db/ChainsDataTable.h"
#include "db/ForkdataTable.h"
#include "db/PMCapTable.h"
#include "db/Sql.h"
#include "db/TireCodeTable.h"
#include "db/TireDataTable.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <stdexcept>

namespace {

using namespace lookupbench;

// Distinct values of each list at 50,000 rows, about as the maker's tables spread them.
constexpr int kChainMakers = 40, kBulkChains = 2000, kAnsi = 60;
// Each fork size index (i % 200) takes every length in turn as i / 200 advances. At 6,000 rows or
// more every size has all 30 lengths, and a size-and-length pair recurs every 6,000 rows, eight or
// nine times at 50,000.
constexpr int kForkSizes = 200, kForkLengths = 30;
// Type, size and rim come from i % 20, (i / 20) % 100 and (i / 2000) % 10, so a type-size-rim
// triple repeats every 20,000 rows: two or three rows of each at 50,000.
constexpr int kTireTypes = 20, kTireSizes = 100, kRims = 10;
constexpr int kModelRows = 10; // capacity rows per truck model

// Zero-padded to two digits: i = 123 gives 123 % 40 = 3, "OEM03". Lift chain numbers below are
// unique per row, so the search by maker and lift chain finds one row.
QString chainMaker(int i) { return QString("OEM%1").arg(i % kChainMakers, 2, 10, QChar('0')); }
QString liftChain(int i) { return QString("LC-%1").arg(i, 6, 10, QChar('0')); }
QString bulkChain(int i) { return QString("CX-%1").arg(i % kBulkChains, 4, 10, QChar('0')); }
// Sixty values, BL400 to BL459, so an ANSI search at 50,000 rows matches about 833 rows.
QString ansi(int i) { return QString("BL%1").arg(400 + i % kAnsi); }
// Inch and metric sizes share one index, so each inch size has exactly one metric twin: i = 245
// gives index 45, "3x9" here and "27x105" from metric(), with length 36 + 2 * 1 = 38.
QString inches(int i) { return QString("%1x%2").arg(1 + (i % kForkSizes) / 20).arg(4 + i % 20); }
QString metric(int i) { return QString("%1x%2").arg(25 + (i % kForkSizes) / 20).arg(100 + i % 20); }
int forkLength(int i) { return 36 + 2 * ((i / kForkSizes) % kForkLengths); }
QString tireType(int i) { return QString("Type %1").arg(i % kTireTypes, 2, 10, QChar('0')); }
// i = 245 gives type 245 % 20 = 5, "Type 05", size 15 + 245 / 20 % 100 = 27, "27x5", and rim 245 /
// 2000 = 0, "R0".
QString tireSize(int i) { return QString("%1x%2").arg(15 + (i / kTireTypes) % kTireSizes).arg(5); }
QString rim(int i) { return QString("R%1").arg((i / (kTireTypes * kTireSizes)) % kRims); }
// Three code words of the code table and one that is none.
QString tireDescription(int i) { return QString("C%1 C%2 C%3 XX").arg(i % 1000).arg(1000 + i % 300).arg(7 * i % 50000); }
// Ten consecutive rows share a model: rows 120 to 129 are all "M00012".
QString truckModel(int i) { return QString("M%1").arg(i / kModelRows, 5, 10, QChar('0')); }

// Writes n rows into each of the five tables in one transaction, buffering 10,000 rows at a time.
// A table's last flush empties the shared buffer before the next table's rows go in, so each batch
// carries only the columns it is flushed with.
void fill(const QSqlDatabase& conn, int n)
{
    namespace ch = db::chainsdata;
    namespace f = db::forkdata;
    namespace t = db::tiredata;
    namespace c = db::pmcap;
    db::Transaction tx(conn);
    QList<QVariantList> rows;
    auto flush = [&](const QString& table, const QStringList& columns) {
        db::insertRows(conn, table, columns, rows);
        rows.clear();
    };
    const QStringList chains{ch::OEM, ch::Lift_chain_P_N, ch::Bulk_chain_P_N, ch::Cut_Length_Ft, ch::Applied_Length_In,
                             ch::Applied_Length_Links, ch::ANSI_standard, ch::Price_Per_Foot};
    const QStringList forks{f::Size_Inches, f::Size_Metric, f::Length, f::Part_No, f::Cat, f::Type, f::Capacity, f::DlrNet, f::Con_List};
    const QStringList tires{t::Type, t::Size, t::Rim_Ply, t::PN, t::Desc, t::DN, t::CL};
    const QStringList capacities{c::Model, c::Series, c::Fluid, c::Qty, c::Measure};
    for (int i = 0; i < n; ++i) {
        // Only the key columns vary; lengths and price per foot are the same on every row.
        rows.append({chainMaker(i), liftChain(i), bulkChain(i), 10.0, 120.0, 240.0, ansi(i), 3.5});
        if (rows.size() == 10000)
            flush(ch::table, chains);
    }
    flush(ch::table, chains);
    for (int i = 0; i < n; ++i) {
        // The part number is the row number zero-padded, so the grid for a size and length lists
        // each matching row once, in row order.
        rows.append({inches(i), metric(i), forkLength(i), QString("F%1").arg(i, 6, 10, QChar('0')), "II", "Std", 4000.0, 200.0, 250.0});
        if (rows.size() == 10000)
            flush(f::table, forks);
    }
    flush(f::table, forks);
    for (int i = 0; i < n; ++i) {
        rows.append({tireType(i), tireSize(i), rim(i), QString("T%1").arg(i, 6, 10, QChar('0')), tireDescription(i), 80.0, 100.0});
        if (rows.size() == 10000)
            flush(t::table, tires);
    }
    flush(t::table, tires);
    for (int i = 0; i < n; ++i) {
        // Code rows C0 up to C(n-1), one per code, which the descriptions' words are looked up
        // against.
        rows.append({QString("C%1").arg(i), QString("Code %1").arg(i)});
        if (rows.size() == 10000)
            flush(db::tirecode::table, {db::tirecode::Code, db::tirecode::Desc});
    }
    flush(db::tirecode::table, {db::tirecode::Code, db::tirecode::Desc});
    for (int i = 0; i < n; ++i) {
        // Fluid is i % 10, so a model's ten rows each have a different fluid and the DISTINCT
        // capacity read returns all ten.
        rows.append({truckModel(i), QString("S%1").arg(i % 3), QString("Fluid %1").arg(i % kModelRows), double(1 + i % 9), "qt"});
        if (rows.size() == 10000)
            flush(c::table, capacities);
    }
    flush(c::table, capacities);
    // Every table's rows reach the database in this one commit.
    tx.commit();
}

// A keyEquals test with its values written in.
QString equals(const QSqlDatabase& conn, const QString& column, const QString& value)
{
    // keyEquals appends its bind values to params and returns the test with placeholders;
    // withValues writes them back into the text for the shell's run.
    QVariantList params;
    return withValues(db::keyEquals(conn, column, value, params), params);
}

// Runs the read and stops the whole bench on an empty result, so a lookup that matched nothing
// cannot pass as a quick one; the count it returns goes unused here.
template <class Read>
int rowsOf(const Read& read)
{
    const db::RecordSet rs = read();
    if (rs.isEmpty())
        throw std::runtime_error("a lookup list came back empty");
    return rs.rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    return onDatabase(argc, argv, [](const QSqlDatabase& conn, const char* backend, fakes::ScopedFakes&) {
        const QStringList args = QCoreApplication::arguments();
        // A first argument that is not a number gives toInt's 0 rows.
        const int n = args.size() > 1 ? args[1].toInt() : 50000;
        QElapsedTimer timer;
        // The time printed below covers filling, any index drops and the settle, not the inserts
        // alone.
        timer.start();
        fill(conn, n);
        if (args.size() > 2 && args[2] == QLatin1String("unindexed")) {
            // Each table's own index list from the schema is dropped by name; IF EXISTS lets the
            // run go on where an index is already gone.
            for (const QString& name : {db::chainsdata::table, db::forkdata::table, db::tiredata::table, db::tirecode::table, db::pmcap::table}) {
                const db::Table* t = db::findTable(name);
                for (const db::Index& ix : t->indexes)
                    db::exec(conn, "DROP INDEX IF EXISTS " + db::quoteName(conn, db::indexName(*t, ix)));
            }
        }
        // The database is settled once, after writing and before any step is timed.
        bench::settle(conn);
        std::printf("%s: %d rows in each of ChainsData, Forkdata, TireData, TireCode and PMCAP written in %.1f s\n", backend, n,
                    timer.nsecsElapsed() / 1e9);
        // A fixed seed picks the same rows on every run of the program, so both backends' figures
        // are for the same searches.
        QRandomGenerator rnd(5);
        // sql rewrites the braced names into the backend's quoting; value writes one value in as a
        // literal through a lone placeholder.
        auto sql = [&](const char* text) { return db::sqlText(conn, text); };
        auto value = [](const QVariant& v) { return withValues("?", {v}); };
        namespace ch = db::chainsdata;

        Figures chainLists, chainListsApart, chainListsBeside, chainParts, chainByMaker, chainByBulk, chainByAnsi;
        // The body appends the statements of its own pass to run, joined by ";\n", so the shell
        // repeats exactly what was just timed, on the same row i.
        alternate(conn, QString("%1: chain lookup").arg(backend), kRuns, [&](int, QStringList& run) {
            // i is a real row, so every value searched for below exists and each search returns at
            // least that row.
            const int i = int(rnd.bounded(n));
            timer.restart();
            // One call reads all three lists; the time covers the call and the three emptiness
            // checks.
            const ChainStore::Lists lists = ChainStore::lists(conn);
            rowsOf([&] { return lists.makers; });
            rowsOf([&] { return lists.bulkPartNumbers; });
            rowsOf([&] { return lists.ansiStandards; });
            chainLists.ms.push_back(elapsedMs(timer));
            timer.restart();
            rowsOf([&] { return ChainStore::makerPartNumbers(conn, chainMaker(i)); });
            chainParts.ms.push_back(elapsedMs(timer));
            timer.restart();
            rowsOf([&] { return ChainStore::byMakerPart(conn, chainMaker(i), liftChain(i)); });
            chainByMaker.ms.push_back(elapsedMs(timer));
            timer.restart();
            // A bulk part number is shared by every 2,000th row, about 25 rows at 50,000.
            rowsOf([&] { return ChainStore::byBulkPartNumber(conn, bulkChain(i)); });
            chainByBulk.ms.push_back(elapsedMs(timer));
            timer.restart();
            rowsOf([&] { return ChainStore::byAnsiStandard(conn, ansi(i)); });
            chainByAnsi.ms.push_back(elapsedMs(timer));
            // The shell's batch: the three lists' statement, then the maker's lift chains and the
            // maker-and-part, bulk and ANSI searches, in the timed order.
            run << (QStringList{ChainStore::listsStatement(conn),
                               sql("SELECT {Lift chain P/N} FROM {ChainsData} WHERE ") + equals(conn, ch::OEM, chainMaker(i)),
                               sql("SELECT * FROM {ChainsData} WHERE ") + equals(conn, ch::OEM, chainMaker(i)) + " AND "
                                   + equals(conn, ch::Lift_chain_P_N, liftChain(i)),
                               sql("SELECT * FROM {ChainsData} WHERE ") + equals(conn, ch::Bulk_chain_P_N, bulkChain(i)),
                               sql("SELECT * FROM {ChainsData} WHERE ") + equals(conn, ch::ANSI_standard, ansi(i))})
                       .join(";\n");
        });

        // The same lists read one statement each, turn about with the three together.
        for (int run = 0; run < kRuns; ++run) {
            // Apart and together run in the same pass, one right after the other, so both meet the
            // same cache state; the shell runs neither.
            timer.restart();
            rowsOf([&] { return ChainStore::makers(conn); });
            rowsOf([&] { return ChainStore::bulkPartNumbers(conn); });
            rowsOf([&] { return ChainStore::ansiStandards(conn); });
            chainListsApart.ms.push_back(elapsedMs(timer));
            timer.restart();
            // All three lists are read here; only the bulk list is checked for rows.
            rowsOf([&] { return ChainStore::lists(conn).bulkPartNumbers; });
            chainListsBeside.ms.push_back(elapsedMs(timer));
        }

        Figures forkSizes, metricSizes, forkLengths, metricLengths, forkGrid;
        alternate(conn, QString("%1: fork lookup").arg(backend), kRuns, [&](int, QStringList& run) {
            const int i = int(rnd.bounded(n));
            timer.restart();
            // false asks for inch sizes, true for metric; the shell's metric statement orders by
            // the inch size first.
            rowsOf([&] { return ForkStore::sizes(conn, false); });
            forkSizes.ms.push_back(elapsedMs(timer));
            timer.restart();
            rowsOf([&] { return ForkStore::sizes(conn, true); });
            metricSizes.ms.push_back(elapsedMs(timer));
            timer.restart();
            rowsOf([&] { return ForkStore::lengths(conn, false, inches(i)); });
            forkLengths.ms.push_back(elapsedMs(timer));
            timer.restart();
            rowsOf([&] { return ForkStore::lengths(conn, true, metric(i)); });
            metricLengths.ms.push_back(elapsedMs(timer));
            timer.restart();
            // The grid takes row i's own inch size and length, and the Con_List column, which the
            // shell's statement also selects.
            rowsOf([&] { return ForkStore::forks(conn, false, inches(i), forkLength(i), db::forkdata::Con_List); });
            forkGrid.ms.push_back(elapsedMs(timer));
            run << QStringList{sql("SELECT DISTINCT {Size Inches} FROM {Forkdata} ORDER BY {Size Inches}"),
                               sql("SELECT DISTINCT {Size Metric}, {Size Inches} FROM {Forkdata} ORDER BY {Size Inches}, {Size Metric}"),
                               sql("SELECT DISTINCT {Length} FROM {Forkdata} WHERE {Size Inches} = ") + value(inches(i)) + sql(" ORDER BY {Length}"),
                               sql("SELECT DISTINCT {Length} FROM {Forkdata} WHERE {Size Metric} = ") + value(metric(i)) + sql(" ORDER BY {Length}"),
                               sql("SELECT {Part No}, {Cat}, {Taper}, {Type}, {Class}, {Capacity}, {Tip No}, {OD}, {ID}, {Inset/Offset}, "
                                   "{Shaft Ht}, {Con/List} FROM {Forkdata} WHERE {Size Inches} = ")
                                   + value(inches(i)) + sql(" AND {Length} = ") + QString::number(forkLength(i)) + sql(" ORDER BY {Part No}")}
                       .join(";\n");
        });

        Figures tireTypes, tireSizes, tireRims, tireGrid, tireCodes, wholeCodeList;
        alternate(conn, QString("%1: tire lookup").arg(backend), kRuns, [&](int, QStringList& run) {
            const int i = int(rnd.bounded(n));
            timer.restart();
            rowsOf([&] { return TireStore::types(conn); });
            tireTypes.ms.push_back(elapsedMs(timer));
            timer.restart();
            rowsOf([&] { return TireStore::sizes(conn, tireType(i)); });
            tireSizes.ms.push_back(elapsedMs(timer));
            timer.restart();
            rowsOf([&] { return TireStore::rims(conn, tireType(i), tireSize(i)); });
            tireRims.ms.push_back(elapsedMs(timer));
            timer.restart();
            // The grid is timed alone; its emptiness check comes after the timer is read.
            const db::RecordSet grid = TireStore::tires(conn, tireType(i), tireSize(i), rim(i), db::tiredata::CL);
            tireGrid.ms.push_back(elapsedMs(timer));
            if (grid.isEmpty())
                throw std::runtime_error("a lookup list came back empty");
            // The codes the grid's descriptions use, as the window reads them.
            timer.restart();
            // Word extraction is timed together with the code read; words repeat across the grid's
            // rows and are passed on as gathered.
            QStringList words;
            for (int r = 0; r < grid.rowCount(); ++r)
                words << TireStore::codeWords(grid.value(r, db::tiredata::Desc).toString());
            rowsOf([&] { return TireStore::codes(conn, words); });
            tireCodes.ms.push_back(elapsedMs(timer));
            // The shell reads the same codes with one equality test per word, joined by OR.
            QStringList codeTests;
            for (const QString& w : words)
                codeTests << equals(conn, db::tirecode::Code, w);
            // The type list's statements come from DistinctValues for the Type column.
            run << (DistinctValues::statements(conn, db::tiredata::table, db::tiredata::Type)
                    + QStringList{sql("SELECT DISTINCT {Size} FROM {TireData} WHERE {Type} = ") + value(tireType(i)) + sql(" ORDER BY {Size}"),
                               sql("SELECT DISTINCT {Rim/Ply} FROM {TireData} WHERE {Type} = ") + value(tireType(i))
                                   + sql(" AND {Size} = ") + value(tireSize(i)) + sql(" ORDER BY {Rim/Ply}"),
                               sql("SELECT {PN}, {Desc}, {CL} FROM {TireData} WHERE {Type} = ") + value(tireType(i)) + sql(" AND {Size} = ")
                                   + value(tireSize(i)) + sql(" AND {Rim/Ply} = ") + value(rim(i)) + sql(" ORDER BY {PN}"),
                               sql("SELECT {Code}, {Desc} FROM {TireCode} WHERE ") + codeTests.join(" OR ")})
                       .join(";\n");
        });

        // What the tire window read before, once per window: the whole code list.
        for (int run = 0; run < kRuns; ++run) {
            timer.restart();
            // Reads all n code rows, to set against reading only the grid's codes.
            rowsOf([&] { return db::select(conn, sql("SELECT {Code}, {Desc} FROM {TireCode}")); });
            wholeCodeList.ms.push_back(elapsedMs(timer));
        }

        Figures models, capacities;
        alternate(conn, QString("%1: fluid capacity lookup").arg(backend), kRuns, [&](int, QStringList& run) {
            const int i = int(rnd.bounded(n));
            timer.restart();
            rowsOf([&] { return FluidCapacityStore::models(conn); });
            models.ms.push_back(elapsedMs(timer));
            timer.restart();
            // The model of row i has ten rows.
            rowsOf([&] { return FluidCapacityStore::capacities(conn, truckModel(i)); });
            capacities.ms.push_back(elapsedMs(timer));
            // The model list's statements are built with Compare::Many.
            run << (DistinctValues::statements(conn, db::pmcap::table, db::pmcap::Model, DistinctValues::Compare::Many)
                    + QStringList{sql("SELECT DISTINCT {Series}, {Fluid}, {Qty}, {Measure} FROM {PMCAP} WHERE ")
                                   + equals(conn, db::pmcap::Model, truckModel(i)) + sql(" ORDER BY {Series}, {Fluid}, {Qty}, {Measure}")})
                       .join(";\n");
        });

        // Printing waits until every lookup has run, so no output falls between timed steps.
        print(backend, "chain lists (three):", chainLists, 50);
        print(backend, "(the three lists apart):", chainListsApart, 50);
        print(backend, "(together, turn about with apart):", chainListsBeside, 50);
        print(backend, "chain maker's parts:", chainParts, 50);
        print(backend, "chain search by maker:", chainByMaker, 50);
        print(backend, "chain search by bulk P/N:", chainByBulk, 50);
        print(backend, "chain search by ANSI:", chainByAnsi, 50);
        print(backend, "fork sizes (inch):", forkSizes, 50);
        print(backend, "fork sizes (metric):", metricSizes, 50);
        print(backend, "fork lengths (inch):", forkLengths, 50);
        print(backend, "fork lengths (metric):", metricLengths, 50);
        print(backend, "fork grid:", forkGrid, 50);
        print(backend, "tire types:", tireTypes, 50);
        print(backend, "tire sizes:", tireSizes, 50);
        print(backend, "tire rims:", tireRims, 50);
        print(backend, "tire grid:", tireGrid, 50);
        print(backend, "tire description codes:", tireCodes, 50);
        print(backend, "(before: the whole code list):", wholeCodeList, 50);
        print(backend, "fluid models:", models, 50);
        print(backend, "fluid capacities:", capacities, 50);
    });
}
