// The kit lookup and the kit search by part numbers on 50,000 kits with 300,000 contents rows,
// scrambled as the maker sends them, through the windows' own code, each operation 100 times in
// alternating pairs with the same statements run by the engine's own shell (sqlite3 or psql) on the
// same database.
//
//   bench_kits [kits] [contents rows per kit]   SQLite; with the XW_PG_* variables of
//                                               scripts/pg-server and XW_TEST_BACKEND=pg,
//                                               PostgreSQL (bench/lookups/run)
#include "LookupBench.h"
#include "Settle.h"

#include "DistinctValues.h"
#include "Encoder.h"
#include "KitTables.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/Sql.h"
#include "db/VktBrandTable.h"
#include "db/VktChartTable.h"
#include "db/VktContentsTable.h"
#include "db/VktKeyTable.h"
#include "db/VktTypesTable.h"
#include "frmNbrSearch.h"
#include "frmVKT.h"
#include "platform/Sheet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>
#include <stdexcept>

namespace {

using namespace lookupbench;

// Each brand's short code becomes the chart's MFR and its name the brand table's Brand Name, both
// scrambled before they are stored.
const char* const kBrands[][2] = {{"TVN", "Torvan"},   {"BRK", "Breckman"}, {"OSL", "Osland"},  {"KRV", "Karvik"},
                                  {"CRN", "Cranfield"}, {"HYS", "Hyston"},  {"JLG", "Jalgor"},  {"NIS", "Nisso"},
                                  {"TCM", "Tecomo"},    {"YAL", "Yalden"},  {"CLK", "Clarke"},  {"MIT", "Mitra"}};
constexpr int kBrandCount = int(sizeof(kBrands) / sizeof(kBrands[0]));
constexpr int kModels = 150; // model ranges per brand
constexpr int kTypes = 10;   // kit types of a model range, about 3 kits each
// Part indexes run from 0 to 19,999; partNumber makes them seven digits, 1000000 to 1019999.
constexpr int kPartPool = 20000;

// One encoder at rate 17 scrambles every stored code, name and part number. scr sets its input and
// then reads its output, so calls must go one after another.
Encoder& scrambler()
{
    static Encoder e = [] {
        Encoder x;
        x.setRate(17);
        x.setEncode(true);
        return x;
    }();
    return e;
}

QString scr(const QString& text)
{
    scrambler().setInpString(text);
    return scrambler().OutString();
}

// Kits are spread over brands first, then model ranges, then types. Kit 1000: brand 1000 % 12 = 4,
// model range (1000 / 12) % 150 = 83, so "FG083-4", type (1000 / 1800) % 10 + 1 = 1, kit number
// 10000 + 3000 = 13000, stored in the chart as "0013000". The brand index in the model name keeps
// each brand's ranges apart.
int brandOf(int kit) { return kit % kBrandCount; }
QString modelOf(int kit) { return QString("FG%1-%2").arg((kit / kBrandCount) % kModels, 3, 10, QChar('0')).arg(brandOf(kit)); }
QString typeName(int code) { return QString("Kit type %1").arg(code, 2, 10, QChar('0')); }
int typeOf(int kit) { return (kit / (kBrandCount * kModels)) % kTypes + 1; }
qint64 kitNumber(int kit) { return 10000 + qint64(kit) * 3; }
// Stored in the chart with leading zeros up to 7 digits, as the add pads it.
QString chartKitNo(int kit) { return QString("%1").arg(kitNumber(kit), 7, 10, QChar('0')); }
QString partNumber(int p) { return QString::number(1000000 + p); }

// The parts of a kit, distinct, the same at every call.
QList<int> partsOf(int kit, int perKit)
{
    QList<int> parts;
    // Positions come from a fixed formula, and repeats are skipped until perKit are found: kit 0
    // with 6 parts gets 0, 3332, 6666, 10002, 13340 and 16680.
    for (int j = 0; parts.size() < perKit; ++j) {
        const int p = int((qint64(kit) * 7919 + qint64(j) * 3331 + j * j) % kPartPool);
        if (!parts.contains(p))
            parts << p;
    }
    return parts;
}

void fill(const QSqlDatabase& conn, int kits, int perKit)
{
    namespace b = db::vktbrand;
    namespace c = db::vktchart;
    namespace t = db::vkttypes;
    namespace k = db::vktcontents;
    // All of it is written in one transaction: the key row, the 12 brands and the 10 types, then
    // the chart and the contents in batches of 20,000 rows.
    db::Transaction tx(conn);
    db::insertRows(conn, db::vktkey::table, {db::vktkey::Key}, {{scr(Encoder::kitCheckText())}});
    QList<QVariantList> rows;
    for (const auto& brand : kBrands)
        rows.append({scr(brand[0]), scr(brand[1])});
    db::insertRows(conn, b::table, {b::Code, b::Brand_Name}, rows);
    rows.clear();
    for (int code = 1; code <= kTypes; ++code)
        rows.append({code, scr(typeName(code))});
    db::insertRows(conn, t::table, {t::VktCode, t::VktType}, rows);
    rows.clear();
    // Every call the loops make names the table's columns, so it inserts whatever is pending and
    // empties the buffer for the next table.
    auto flush = [&](const QString& table, const QStringList& columns) {
        if (rows.size() >= 20000 || !columns.isEmpty()) {
            db::insertRows(conn, table, columns, rows);
            rows.clear();
        }
    };
    const QStringList chart{c::MFR, c::Model, c::VktCode, c::Series, c::Type, c::Kit_No, c::Comments};
    for (int i = 0; i < kits; ++i) {
        // Only code and model are scrambled; series, type, comments and the kit number, padded to
        // seven digits here, are stored as they are, while contents rows hold the kit number
        // unpadded.
        rows.append({scr(kBrands[brandOf(i)][0]), scr(modelOf(i)), typeOf(i), QString("S%1").arg(i % 40), "Standard",
                     chartKitNo(i), QString("Kit %1 of the chart").arg(i)});
        if (rows.size() == 20000)
            flush(c::table, chart);
    }
    flush(c::table, chart);
    const QStringList contents{k::Kit_Number, k::Part_No, k::Description, k::Qty};
    // All of a kit's rows go in before the size check, so a batch may pass 20,000 by up to perKit
    // - 1 rows.
    for (int i = 0; i < kits; ++i) {
        for (int p : partsOf(i, perKit))
            rows.append({kitNumber(i), scr(partNumber(p)), QString("Part %1").arg(p), double(1 + p % 4)});
        if (rows.size() >= 20000)
            flush(k::table, contents);
    }
    flush(k::table, contents);
    tx.commit();
}

// The statements the kit windows run, with their values written in, for the shell.
struct Statements
{
    // Held by reference, so the Statements must not outlive the connection they were built with.
    const QSqlDatabase& conn;

    // Statements are joined by ";\n", the separator on which alternate splits a run, so the shell
    // times each one.
    QString opening() const
    {
        return db::sqlText(conn, "SELECT {Key} FROM {VKTkey};\n")
               + DistinctValues::statements(conn, db::vktchart::table, db::vktchart::MFR, DistinctValues::Compare::AsStored).join(";\n")
               + db::sqlText(conn, ";\nSELECT {Code}, {Brand Name} FROM {VKTbrand}");
    }
    QString models(int brand) const
    {
        // The brand's code is looked up by its scrambled name, then its model ranges by that code;
        // the values fill the marks of KitTables::exactly in order.
        return withValues(db::sqlText(conn, "SELECT {Code} FROM {VKTbrand} WHERE " + KitTables::exactly(conn, "Brand Name")),
                          {scr(kBrands[brand][1])})
               + ";\n"
               + withValues("SELECT DISTINCT " + KitTables::asStored(conn, "Model")
                                + db::sqlText(conn, " FROM {VKTchart} WHERE " + KitTables::exactly(conn, "MFR")),
                            {scr(kBrands[brand][0])});
    }
    QString types(int kit) const
    {
        // The second statement lists every type code from 1 to kTypes, not the codes the first
        // returns, so it does not depend on the first's rows.
        const QString codes = withValues(
            db::sqlText(conn, "SELECT DISTINCT {VktCode} FROM {VKTchart} WHERE " + KitTables::exactly(conn, "MFR")
                                  + " AND " + KitTables::exactly(conn, "Model")),
            {scr(kBrands[brandOf(kit)][0]), scr(modelOf(kit))});
        QStringList all;
        for (int code = 1; code <= kTypes; ++code)
            all << QString::number(code);
        return codes + ";\n" + db::sqlText(conn, "SELECT {VktType} FROM {VKTtypes} WHERE {VktCode} IN (" + all.join(", ") + ")");
    }
    QString kitGrid(int kit) const
    {
        // Three values fill the grid's marks in order: scrambled code, scrambled model, then the
        // type code, written unquoted as a number.
        return withValues(db::sqlText(conn, "SELECT {VktCode} FROM {VKTtypes} WHERE " + KitTables::exactly(conn, "VktType")),
                          {scr(typeName(typeOf(kit)))})
               + ";\n"
               + withValues(db::sqlText(conn, "SELECT {Series}, {Type}, {Kit No}, {Comments} FROM {VKTchart} WHERE "
                                                  + KitTables::exactly(conn, "MFR") + " AND " + KitTables::exactly(conn, "Model")
                                                  + " AND {VktCode} = ? ORDER BY {Series}, {Kit No}"),
                            {scr(kBrands[brandOf(kit)][0]), scr(modelOf(kit)), typeOf(kit)});
    }
    QString contents(qint64 kit) const
    {
        // The kit number goes in as plain digits, unpadded, as the contents rows store it.
        return db::sqlText(conn, "SELECT DISTINCT {Part No}, {Description}, {Qty} FROM {VKTcontents} WHERE {Kit Number} = ")
               + QString::number(kit) + db::sqlText(conn, " ORDER BY {Part No}");
    }
    QString kitsHolding(const QString& part) const
    {
        return withValues(db::sqlText(conn, "SELECT DISTINCT {Kit Number} FROM {VKTcontents} WHERE "
                                                + KitTables::exactly(conn, "Part No") + " ORDER BY {Kit Number}"),
                          {scr(part)});
    }
    QString kitRows(const QString& kit) const
    {
        // The kit comes unscrambled and without leading zeros, and LTRIM strips the chart's
        // padding to match it: "0013000" compares as "13000".
        return withValues(
            db::sqlText(conn, "SELECT b.{Brand Name}, c.{Model}, c.{Series}, t.{VktType}, c.{Type}, c.{Kit No}, c.{Comments} "
                              "FROM {VKTchart} c JOIN {VKTtypes} t ON c.{VktCode} = t.{VktCode} JOIN {VKTbrand} b ON "
                                  + KitTables::sameText(conn, "c." + db::quoteName(conn, "MFR"), "b." + db::quoteName(conn, "Code"))
                                  + " WHERE LTRIM(c.{Kit No}, '0') = ? ORDER BY c.{Series}"),
            {kit});
    }
};

} // namespace

int main(int argc, char** argv)
{
    return onDatabase(argc, argv, [](const QSqlDatabase& conn, const char* backend, fakes::ScopedFakes&) {
        // Read from the application, as onDatabase has already taken argc and argv: kits default
        // to 50,000 and rows per kit to 6. The part search needs at least 3.
        const QStringList args = QCoreApplication::arguments();
        const int kits = args.size() > 1 ? args[1].toInt() : 50000;
        const int perKit = args.size() > 2 ? args[2].toInt() : 6;
        QElapsedTimer timer;
        timer.start();
        fill(conn, kits, perKit);
        bench::settle(conn);
        std::printf("%s: %d kits with %d contents rows written in %.1f s\n", backend, kits, kits * perKit,
                    timer.nsecsElapsed() / 1e9);
        const Statements sql{conn};
        // A fixed seed picks the same kits in the same order on every run and backend.
        QRandomGenerator rnd(11);
        Xwdeclr::AccountNumber = "1001";

        // Opening: the kit step, the brands that have kits. One opening first, not counted, as
        // the program has shown its frame and start window before.
        XwWindows::show(XwWindows::Window::frmVKT);
        XwWindows::unload(XwWindows::Window::frmVKT);
        // Posted deletions are delivered at once, so a window that unload leaves for deletion is
        // gone before the next opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Figures open;
        alternate(conn, QString("%1: kit lookup opening").arg(backend), kRuns, [&](int, QStringList& openSql) {
            timer.restart();
            auto* w = qobject_cast<frmVKT*>(XwWindows::show(XwWindows::Window::frmVKT));
            // Only the showing is timed; the checks and the unloading after it are not.
            open.ms.push_back(elapsedMs(timer));
            // A step of 17 is the scrambler's rate, the one that fill wrote its key row with.
            if (!w || w->cboBrand->count() != kBrandCount || Xwdeclr::VktKeyStep != 17)
                throw std::runtime_error("the kit lookup did not open with its brands");
            w->cboBrand->hidePopup();
            XwWindows::unload(XwWindows::Window::frmVKT);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            // One opening's statements per run, replayed by the shell in the same pair.
            openSql << sql.opening();
        });

        // Brand, model range, kit type, kit grid and contents of random kits on one window.
        auto* w = qobject_cast<frmVKT*>(XwWindows::show(XwWindows::Window::frmVKT));
        // One window serves every run of this part, each run picking its brand, model range and
        // type afresh.
        w->cboBrand->hidePopup();
        Figures models, types, grid, contents, keys;
        alternate(conn, QString("%1: kit lookup, brand to contents").arg(backend), kRuns, [&](int, QStringList& runSql) {
            const int kit = int(rnd.bounded(kits));
            w->cboBrand->setEditText(kBrands[brandOf(kit)][1]);
            timer.restart();
            w->LoadModelsCombo();
            models.ms.push_back(elapsedMs(timer));
            // Every range of the brand is expected: with 50,000 kits, min(150, ceil(50000 / 12) =
            // 4167) = 150; with 600 kits, 50.
            if (w->cboModels->count() != std::min(kModels, (kits + kBrandCount - 1) / kBrandCount))
                throw std::runtime_error("the model ranges of a brand were not listed");
            QStringList statements{sql.models(brandOf(kit))};

            // A keystroke in the model box: the type-ahead over the brand's model ranges.
            w->cboModels->setEditText(QString());
            w->cboModels->lineEdit()->setFocus();
            w->cboModels->hidePopup();
            timer.restart();
            QTest::keyClick(w->cboModels->lineEdit(), Qt::Key_F);
            keys.ms.push_back(elapsedMs(timer));

            w->cboModels->hidePopup();
            w->cboModels->setEditText(modelOf(kit));
            timer.restart();
            w->LoadVKTtypeCombo();
            types.ms.push_back(elapsedMs(timer));
            if (w->cboVKT->findText(typeName(typeOf(kit))) < 0)
                throw std::runtime_error("the kit types of a model range were not listed");
            statements << sql.types(kit);

            w->cboVKT->setEditText(typeName(typeOf(kit)));
            timer.restart();
            w->LoadKitGrid();
            grid.ms.push_back(elapsedMs(timer));
            // Grid rows count from 1, and column 3 holds the chart's padded kit number.
            int row = 1;
            while (row <= w->kitSheet().rowCount() && w->kitSheet().text(row, 3) != chartKitNo(kit))
                ++row;
            if (row > w->kitSheet().rowCount())
                throw std::runtime_error("a kit was not in its grid");
            statements << sql.kitGrid(kit);

            w->grdKits_Click(row, 3);
            timer.restart();
            w->cmdView_Click();
            contents.ms.push_back(elapsedMs(timer));
            // A kit's parts are distinct, so its contents show exactly perKit rows.
            if (w->contentsSheet().rowCount() != perKit)
                throw std::runtime_error("a kit's contents were not shown");
            statements << sql.contents(kitNumber(kit));
            runSql << statements.join(";\n");
            w->cmdExit_Click();
        });
        XwWindows::unload(XwWindows::Window::frmVKT);

        // Three part numbers of a kit searched for.
        auto* search = qobject_cast<frmNbrSearch*>(XwWindows::show(XwWindows::Window::frmNbrSearch));
        Figures three;
        alternate(conn, QString("%1: kit search by three part numbers").arg(backend), kRuns, [&](int, QStringList& threeSql) {
            const int kit = int(rnd.bounded(kits));
            // The first three parts of a random kit are entered, with one statement for each.
            const QList<int> parts = partsOf(kit, perKit);
            QStringList statements;
            for (int i = 0; i < 3; ++i) {
                search->txtPN[i]->setText(partNumber(parts[i]));
                statements << sql.kitsHolding(partNumber(parts[i]));
            }
            timer.restart();
            search->cmdSearch_Click();
            three.ms.push_back(elapsedMs(timer));
            QStringList found;
            // Column 6 holds the kit numbers found, each kept once.
            for (int r = 1; r <= search->kitSheet().rowCount(); ++r)
                if (!found.contains(search->kitSheet().text(r, 6)))
                    found << search->kitSheet().text(r, 6);
            if (!found.contains(chartKitNo(kit)))
                throw std::runtime_error("a kit was not found by three of its part numbers");
            for (const QString& k : found)
                statements << sql.kitRows(QString::number(k.toLongLong()));
            threeSql << statements.join(";\n");
        });
        XwWindows::unload(XwWindows::Window::frmNbrSearch);

        // Each step is held to 50 ms at its 95th percentile.
        print(backend, "kit lookup opening:", open, 50);
        print(backend, "model range list:", models, 50);
        print(backend, "model box keystroke:", keys, 50);
        print(backend, "kit type list:", types, 50);
        print(backend, "kit grid:", grid, 50);
        print(backend, "kit contents:", contents, 50);
        print(backend, "three-number part search:", three, 50);
    });
}
