/*
 * Writes a set of small demo update databases into one folder for tests, each one a Jet4Writer
 * file. Reference tables take their columns from the schema table of the same name through
 * jetColumns, and a few tables use fixed column lists instead. Price rows come from priceRow,
 * which is deterministic, so part numbers written elsewhere, such as kits, fluids and VKT
 * contents, point at rows that PriceOEM.mdb really holds. Each file gets its tables, then its
 * rows, then finish(), and it is closed before the next file is started.
 */
#include "UpdateFiles.h"

#include "db/PMKitsTable.h"
#include "db/Schema.h"

#include <QDir>
#include <stdexcept>

namespace updatefiles {

using T = Jet4Writer::Type;

// Maps each schema column to a Jet column in order; any Real named in currencyColumns becomes
// Currency, and the rest become Double. Every column gets maxChars 255, which only Text uses.
QList<Jet4Writer::Column> jetColumns(const db::Table& table, const QStringList& currencyColumns, const QStringList& numericColumns)
{
    QList<Jet4Writer::Column> out;
    for (const db::Column& c : table.columns) {
        // Text is the fallback for any ColumnType the switch does not list.
        T type = T::Text;
        switch (c.type) {
        case db::ColumnType::AutoKey:
        case db::ColumnType::Integer:
        // All three become Long, so a value outside Long's range throws when the row is added, not
        // when the table is declared.
        case db::ColumnType::BigInt: type = T::Long; break;
        case db::ColumnType::SmallInt: type = T::Integer; break;
        case db::ColumnType::Real: type = currencyColumns.contains(c.name, Qt::CaseInsensitive) ? T::Currency : T::Double; break;
        case db::ColumnType::Text: type = T::Text; break;
        case db::ColumnType::Memo: type = T::Memo; break;
        case db::ColumnType::DateTime: type = T::DateTime; break;
        case db::ColumnType::Blob: type = T::Ole; break;
        }
        // The numeric list is checked after the switch, so it overrides whatever type the schema
        // gives. Precision 10 and scale 2 accept "158.00" but would reject "1.005".
        if (numericColumns.contains(c.name, Qt::CaseInsensitive))
            out.append({c.name, T::Numeric, 255, 10, 2});
        else
            out.append({c.name, type, 255});
    }
    return out;
}

// Throws before anything is written for that table if the name has no schema table, so a misspelt
// name fails the whole file.
QList<Jet4Writer::Column> jetColumns(const QString& table, const QStringList& currencyColumns, const QStringList& numericColumns)
{
    const db::Table* t = db::findTable(table);
    if (!t)
        throw std::runtime_error("no reference table " + table.toStdString());
    return jetColumns(*t, currencyColumns, numericColumns);
}

// MFR, MODEL and ZARN's MODELS are written with these fixed lists instead of schema columns; the
// widths bound each text value.
QList<Jet4Writer::Column> mfrColumns()
{
    return {{"MFR Code", T::Text, 10}, {"MFR NAME", T::Text, 50}, {"XwMfrCode", T::Text, 10}};
}

QList<Jet4Writer::Column> modelColumns()
{
    return {{"BRAND", T::Text, 10}, {"CODE", T::Text, 10}, {"MODEL", T::Text, 50}};
}

QList<Jet4Writer::Column> zarnModelsColumns()
{
    return {{"MODEL", T::Text, 50}};
}

namespace {

// The maker's fluids, one for each fluid column of the kits, in their order: each is a price row
// of the maker's own (a number divisible by five), so that a PM job of a kit can be priced.
struct Fluid
{
    int priceRow;
    const char* description;
    double quantity; // per service in the demo's kits
};
// The order matters: pmKitRow appends one part number and quantity per fluid in this order, and
// priceRow gives these rows the fluid descriptions. Each row number is divisible by five, so its
// maker is "TVN".
const Fluid kFluids[] = {{100, "Engine oil 10W-30, quart", 5},     {105, "Chain lubricant, can", 1},
                         {110, "Hydraulic oil AW32, gallon", 9},   {115, "Antifreeze 50/50, gallon", 3},
                         {120, "Gear lube 80W-90, quart", 2},       {125, "Mast grease, tube", 1},
                         {130, "Wheel bearing grease, tube", 1}};

QString partNumber(int i)
{
    // Pads 1000000 + i to seven digits; for i of 0 or more the number already has seven, e.g. 110
    // gives "1000110".
    return QStringLiteral("%1").arg(1000000 + i, 7, 10, QLatin1Char('0'));
}

} // namespace

// Builds price row i as maker, part number, price and description, and expects i >= 0 because i %
// 5 and i % 8 index the arrays. i = 10 gives "TVN", "1000010", 11270, "Seal kit, tilt cylinder
// 10".
QVariantList priceRow(int i)
{
    static const char* const makers[] = {"TVN", "QPL", "BRK", "OSL", "KRV"};
    static const char* const things[] = {"Filter, hydraulic", "Brake shoe set", "Seal kit, tilt cylinder",
                                         "Chain anchor", "Contactor tip kit", "Bearing, mast roller",
                                         "Hose assembly", "Switch, seat"};
    // The suffix i % 400 keeps descriptions varied; rows 400 apart repeat the same suffix.
    QString description = QStringLiteral("%1 %2").arg(QString::fromLatin1(things[i % 8])).arg(i % 400);
    // A fluid's row takes the fluid's description, so row 110 reads "Hydraulic oil AW32, gallon",
    // as the Fluids table and PMJobTemplate expect.
    for (const Fluid& f : kFluids)
        if (f.priceRow == i)
            description = QString::fromLatin1(f.description);
    // The price is a qlonglong, so a Currency column stores it exactly as 1/10000 units. i = 0
    // gives 9900 (0.99), and i % 90000 = 89999 gives 12339763 (1233.9763).
    return {QString::fromLatin1(makers[i % 5]), partNumber(i),
            qlonglong(i % 90000) * 137 + 9900, // currency in 1/10000: 0.99 to about 1233
            description};
}

namespace {

// One update database being written: tables by name, rows as lists.
class File
{
public:
    // Creates or replaces folder/name at once; the folder must already exist.
    File(const QString& folder, const QString& name) : m_w(QDir(folder).filePath(name)) {}
    // Adds the table and then every row in list order; each row's values are matched to columns by
    // position.
    void table(const QString& name, const QList<Jet4Writer::Column>& columns, const QList<QVariantList>& rows)
    {
        const int t = m_w.addTable(name, columns);
        for (const QVariantList& r : rows)
            m_w.addRow(t, r);
    }
    // Columns come from the schema table of the same name, so that table must exist in
    // db::findTable.
    void reference(const QString& name, const QList<QVariantList>& rows, const QStringList& currency = {},
                   const QStringList& numeric = {})
    {
        table(name, jetColumns(name, currency, numeric), rows);
    }
    // Gives direct access so rows can be streamed one at a time instead of being held in a list.
    Jet4Writer& writer() { return m_w; }
    // Must run before the File is destroyed; without it the file is left incomplete.
    void finish() { m_w.finish(); }

private:
    Jet4Writer m_w;
};

// The three service kits are maker's part numbers with a price row (priceRow of a number divisible
// by five is a "TVN" one); the fluids are those of the Fluids table.
QVariantList pmKitRow(const QString& series, int fuel, int ignition, const QString& engine, int firstKit)
{
    // Column 1 of a price row is its part number.
    const auto kit = [](int i) { return priceRow(i).at(1); };
    // The three kits are firstKit, firstKit + 5 and firstKit + 10; if firstKit is divisible by
    // five, all three are "TVN" rows, e.g. 30 gives "1000030", "1000035", "1000040".
    QVariantList r = {series, fuel, ignition, QString(), QStringLiteral("All"), QStringLiteral("PS"), engine,
                      kit(firstKit), kit(firstKit + 5), kit(firstKit + 10)};
    // A part number and a quantity per level and fluid.
    for (int level = 0; level < 3; ++level)
        for (const Fluid& f : kFluids)
            r << partNumber(f.priceRow) << f.quantity;
    return r;
}

} // namespace

// Each block scopes one File, so its writer is finished and destroyed before the next file is
// opened.
void writeDemoFiles(const QString& folder, int priceRows, const QDateTime& priceDate)
{
    // mkpath creates any missing parent folders and succeeds when the folder already exists.
    QDir().mkpath(folder);
    {
        File f(folder, "XwPlus.mdb");
        f.reference("ChainsData", {{"TVN", "TV-LC-0410", "CX-410", 10.0, 120.0, 240.0, "BL634", 18.5},
                                   {"TVN", "TV-LC-0520", "CX-520", 12.0, 144.0, 288.0, "BL646", 22.75},
                                   {"BRK", "BK-88231", "CX-410", 8.0, 96.0, 192.0, "BL634", 19.1}});
        // Uses the same part numbers as the fluid price rows, so a fluid found here can be priced.
        QList<QVariantList> fluids;
        for (const Fluid& f : kFluids)
            fluids.append({partNumber(f.priceRow), QString::fromLatin1(f.description)});
        f.reference("Fluids", fluids);
        f.reference("Forkdata", {{"1.5 x 4", "40 x 100", 42.0, "TVF-4215", "II", "Std", "Shaft", "II", 4000.0, "STD",
                                  "", "", "0", "", 310.0, 395.0},
                                 {"1.5 x 4", "40 x 100", 48.0, "TVF-4815", "II", "Std", "Shaft", "II", 4000.0, "STD",
                                  "", "", "0", "", 335.0, 420.0},
                                 {"1.75 x 5", "45 x 125", 48.0, "TVF-4817", "III", "Full", "Hook", "III", 6000.0,
                                  "STD", "", "", "0", "", 455.0, 560.0}});
        f.reference("TorvanModels", {{"TV20E", "TV", "TVN"}, {"TV25E", "TV", "TVN"}, {"TV40G", "TV", "TVN"},
                                     {"TV50D", "TV", "TVN"}});
        f.reference("jobarea", {{"A", "A - Brakes"}, {"B", "B - Hydraulics"}, {"E", "E - Electrical"}, {"M", "M - Mast"}});
        f.reference("JobCodeReference", {{"0100", "Reline brakes"}, {"0200", "Reseal cylinder"}, {"0300", "Replace contactor tips"}});
        // QVariant() stores NULL in the notes column.
        f.reference("Jobs", {{"TVA1", "A", "Reline service brakes", "Inspect drums", "0100"},
                             {"TVA1", "B", "Reseal tilt cylinders", QVariant(), "0200"},
                             {"TVA1", "E", "Replace contactor tips", QVariant(), "0300"},
                             {"TVB2", "A", "Reline service brakes", QVariant(), "0100"},
                             {"TVB2", "B", "Reseal tilt cylinders", "Drain the mast hydraulics first", "0200"},
                             {"TVB2", "M", "Replace mast rollers", "Mast must be blocked", "0400"},
                             {"BKC1", "M", "Replace mast rollers", "Mast must be blocked", "0400"}});
        f.table("MFR", mfrColumns(),
                {{"TVN", "TORVAN", "TV"}, {"BRK", "BRECKMAN", "BK"}, {"OSL", "OSLAND", "OS"}, {"KRV", "KARVIK", "KV"}});
        f.table("MODEL", modelColumns(),
                {{"TV", "A1", "TV20-25 Electric"}, {"TV", "B2", "TV40-50 Internal combustion"},
                 {"BK", "C1", "BK 3000 Series"}, {"OS", "D4", "OS Reach"}, {"KV", "E1", "KV Counterbalance"}});
        f.reference("PartsType", {{"P", "Parts"}, {"F", "Fluids"}});
        f.reference("PMCAP", {{"TV20E", "S20E", "Hydraulic oil", 5.5, "gal"}, {"TV40G", "S40G", "Engine oil", 5.0, "qt"},
                              {"TV40G", "S40G", "Hydraulic oil", 9.0, "gal"}});
        // The generic template's parts and fluid have the maker's prices too.
        f.reference("PMJobTemplate", {{"B", "TVN", "1000080", "Filter, hydraulic", "P", 1.0},
                                      {"P", "TVN", "1000080", "Filter, hydraulic", "P", 1.0},
                                      {"C", "TVN", "1000070", "Hose assembly", "P", 2.0},
                                      {"C", "TVN", partNumber(110), "Hydraulic oil AW32, gallon", "F", 5.0}});
        // Kits for the gas and the diesel trucks of series S40G and the electric ones of S20E
        // (electric and diesel trucks are matched with standard ignition).
        f.reference("PMKits", {pmKitRow("S40G", 0, 1, "G4.3", 30), pmKitRow("S40G", 1, 1, "S6S", 60),
                               pmKitRow("S20E", 4, 1, "", 45)});
        // B, P and C are the codes PMJobTemplate uses in its first column.
        f.reference("PMTypes", {{"B", "Basic"}, {"P", "Basic+"}, {"C", "Comprehensive"}});
        // Every job of the electric (A1) and the internal-combustion (B2) range has parts.
        f.reference("XwFOU", {{"TVA1A01", "Remove wheels and drums"}, {"TVA1A01", "Replace shoes and hardware"},
                              {"TVA1B02", "Reseal both tilt cylinders"}, {"TVB2A01", "Remove wheels and drums"},
                              {"TVB2A01", "Replace shoes, springs and adjusters"}, {"TVB2B02", "Reseal both tilt cylinders"},
                              {"TVB2M04", "Replace main and side rollers"}});
        f.reference("XwTHR", {{"TVA1A01", "1000009", "Wheel cylinder", "If leaking", 2.0, 2.0, 48.5},
                              {"TVB2A01", "1000009", "Wheel cylinder", "If leaking", 2.0, 2.0, 48.5},
                              {"TVB2B02", "1000006", "Hose assembly", "If cracked", 1.0, 1.0, 36.8}});
        f.reference("XwTWO", {{"TVA1A01", "1000001", "Brake shoe set", QVariant(), 1.0, 1.0, 129.0},
                              {"TVA1A01", "1000017", "Hardware kit", QVariant(), 1.0, 1.0, 22.4},
                              {"TVA1B02", "1000002", "Seal kit, tilt cylinder", QVariant(), 2.0, 2.0, 64.0},
                              {"TVA1E03", "1000004", "Contactor tip kit", QVariant(), 1.0, 1.0, 88.0},
                              {"TVB2A01", "1000001", "Brake shoe set", QVariant(), 2.0, 2.0, 129.0},
                              {"TVB2A01", "1000017", "Hardware kit", QVariant(), 2.0, 2.0, 22.4},
                              {"TVB2B02", "1000002", "Seal kit, tilt cylinder", QVariant(), 2.0, 2.0, 64.0},
                              {"TVB2M04", "1000005", "Bearing, mast roller", QVariant(), 6.0, 6.0, 41.25}});
        f.reference("REMAN", {{"R1000001", "Reman brake shoe set", "New P/N 1000001", 69.0, 15.0},
                              {"R1000033", "Reman drive motor", "New P/N 1000033", 1450.0, 400.0}});
        f.reference("TireBrands", {{"Roadmark"}, {"Stellwerk"}, {"Pneumax"}});
        f.reference("TireCode", {{"SM", "Smooth"}, {"TR", "Traction"}, {"NM", "Non-marking"}});
        // The maker's tire prices are decimals of two places.
        f.reference("TireData", {{"Press-on", "18x7x12.125", "12.125", "T18712S", "SM", "98.00", "158.00"},
                                 {"Press-on", "18x7x12.125", "12.125", "T18712T", "TR NM", "112.00", "140.00"},
                                 {"Pneumatic", "6.50-10", "10/10", "T65010", "TR", "140.00", QVariant()},
                                 {"Pneumatic", "5.00-8", "8/8", "T5008", "TR", "0.01", "0.01"}},
                    {}, {"DN", "CL"});
        // The series S40G and S20E match the series of the PMKits rows.
        f.reference("ZCODE", {{"TVN", "TV40G", "S40G"}, {"TVN", "TV20E", "S20E"}, {"BRK", "BK3000", "S40G"}});
        f.finish();
    }
    {
        // Kit texts are kept as they read (the step that finds no fitting step shows them so). Kit
        // numbers are numbers, as the lookup reads them, each with a "TVN" price row.
        File f(folder, "VKT.mdb");
        f.reference("vktbrand", {{"TVN", "TORVAN"}, {"BRK", "BRECKMAN"}});
        // Kit numbers are price-row part numbers such as "1000010"; VKTcontents below keys on the
        // same digits as integers.
        f.reference("vktchart", {{"TVN", "TV40G", 1, "S40G", "Brake", priceRow(10).at(1), "Both axles"},
                                 {"TVN", "TV40G", 2, "S40G", "Seal", priceRow(15).at(1), "Tilt cylinders"},
                                 {"TVN", "TV20E", 1, "S20E", "Brake", priceRow(20).at(1), QVariant()},
                                 {"BRK", "BK3000", 2, "S40G", "Seal", priceRow(25).at(1), QVariant()}});
        f.reference("VKTcontents", {{1000010, "1000001", "Brake shoe set", 1.0}, {1000010, "1000017", "Hardware kit", 1.0},
                                    {1000015, "1000002", "Seal kit, tilt cylinder", 2.0},
                                    {1000015, "1000006", "Hose assembly", 1.0},
                                    {1000020, "1000001", "Brake shoe set", 1.0},
                                    {1000020, "1000009", "Wheel cylinder", 2.0},
                                    {1000025, "1000002", "Seal kit, tilt cylinder", 2.0}});
        f.reference("VKTkey", {{"TORVAN VKT"}});
        f.reference("VKTtypes", {{1, "Brake kit"}, {2, "Seal kit"}});
        f.finish();
    }
    {
        File f(folder, "PriceOEM.mdb");
        // Streams priceRows rows straight to the writer without building a list; "Price" is made
        // Currency so priceRow's integer prices are stored exactly.
        const int t = f.writer().addTable("PriceOEM", jetColumns("PriceOEM", {"Price"}));
        for (int i = 0; i < priceRows; ++i)
            f.writer().addRow(t, priceRow(i));
        // priceDate is stored by its date and time as they read, whatever its time zone.
        f.reference("TempData", {{"U.S.", priceDate}});
        f.finish();
    }
    {
        File f(folder, "ZARN.mdb");
        f.reference("ATTACH", {{"SS", "Side shifter", 1250.0}, {"FP", "Fork positioner", 3400.0}});
        f.reference("COST", {{"TV40G", "IC", 28500.0}, {"TV20E", "EL", 24800.0}});
        f.reference("FAMILY", {{"IC", "Internal combustion"}, {"EL", "Electric"}});
        // TV60G and TV70D have no COST row, unlike TV40G.
        f.table("MODELS", zarnModelsColumns(), {{"TV40G"}, {"TV60G"}, {"TV70D"}});
        f.finish();
    }
    {
        File f(folder, "PMKits.mdb");
        f.reference("make_codes", {{"TVN", "TORVAN"}, {"BRK", "BRECKMAN"}});
        // The three kits match the S40G gas row of XwPlus.mdb's PMKits, both starting at price row
        // 30.
        f.reference("PM_Kits", {{1, "TVN", "TV40G", "S40G", "G4.3", 0, 1, "PS", "All", QVariant(), priceRow(30).at(1),
                                 priceRow(35).at(1), priceRow(40).at(1)}});
        f.finish();
    }
}

} // namespace updatefiles
