/*
 * Builds the Table descriptions of the sibling programs' tables, one function per table, each
 * taking its names from the matching namespace in SiblingTables.h. All but quoteTable go through
 * keyedBy, which puts the writer-given integer key first and gives it a unique index. Each
 * function then adds one or two non-unique indexes. quoteTable instead sets Table::key on an
 * AutoKey column and lays out its columns itself. A description only says what should exist:
 * installSchema, given one, adds what is missing and drops nothing, so a column removed or renamed
 * here stays in databases already installed.
 */
#include "SiblingTables.h"

namespace db {

namespace {

// Short aliases keep the long column lists readable; Key and Int are both Integer, Key marking the
// writer-given key.
constexpr ColumnType Key = ColumnType::Integer;
constexpr ColumnType Int = ColumnType::Integer;
constexpr ColumnType Num = ColumnType::Real;
constexpr ColumnType Txt = ColumnType::Text;
constexpr ColumnType Date = ColumnType::DateTime;

// The writers give the key, so it is a plain column kept unique, not one the database fills.
Table keyedBy(const QString& name, const QString& key, std::vector<Column> others)
{
    Table t;
    t.name = name;
    // The key goes in first, so it leads every keyed table's column list, ahead of the caller's
    // columns in their given order.
    t.columns.push_back(Column(key, Key, 0, true));
    for (Column& c : others)
        t.columns.push_back(std::move(c));
    // Unique index on the key alone: because the database does not fill the key, this index is
    // what refuses a second row with the same key.
    t.indexes.push_back({{key}, true});
    return t;
}

} // namespace

Table ratesTable()
{
    using namespace tblrates;
    // Besides the key, there is a CustNo of length 9 and eight Real columns.
    Table t = keyedBy(table, RateId,
                      {{CustNo, Txt, 9}, {RHRATE, Num}, {OTHRATE, Num}, {TRAVELRATE, Num}, {ZONECOST, Num},
                       {MILEAGECOST, Num}, {TRANSPORTCOST, Num}, {ENVRATE, Num}, {SHOPSERVICERATE, Num}});
    // Joined to the customers for their file; a customer's rates are replaced by its number.
    t.indexes.push_back({{CustNo}, false});
    return t;
}

Table applicationsTable()
{
    using namespace tblapplications;
    Table t = keyedBy(table, ApplicationID, {{ApplicationName, Txt, 50}});
    t.indexes.push_back({{ApplicationName}, false});
    return t;
}

Table departmentsTable()
{
    using namespace tbldepartments;
    Table t = keyedBy(table, DepartmentID, {{DepartmentName, Txt, 50}});
    t.indexes.push_back({{DepartmentName}, false});
    return t;
}

Table deptHoursTable()
{
    using namespace tbldepthours;
    Table t = keyedBy(table, DeptHourID,
                      {{CustNo, Txt, 9}, {Dept, Txt, 25}, {Shifts, Num}, {Hours, Num}, {Days, Num}});
    // One index on customer then department serves lookups by CustNo alone as well as by both.
    t.indexes.push_back({{CustNo, Dept}, false});
    return t;
}

Table techniciansTable()
{
    using namespace tbltechnicians;
    Table t = keyedBy(table, TechnicianID, {{TechnicianName, Txt, 30}, {CustNo, Txt, 9}});
    // CustNo leads the index although it is the later column, so a customer's technicians are
    // found through it by CustNo alone.
    t.indexes.push_back({{CustNo, TechnicianName}, false});
    return t;
}

Table attachmentTable()
{
    using namespace tblattachment;
    Table t = keyedBy(table, AttachmentID,
                      {{AttachDesc, Txt, 20}, {AttachBrandId, Txt, 2}, {AttachSerialNo, Txt, 18},
                       {AttachmentType, Txt, 4}, {SerialNumber, Txt, 18}, {CustSerialNo, Txt, 9}});
    // AttachSerialNo and SerialNumber get separate indexes; the second also carries AttachDesc, so
    // it serves SerialNumber alone or with the description.
    t.indexes.push_back({{AttachSerialNo}, false});
    t.indexes.push_back({{SerialNumber, AttachDesc}, false});
    return t;
}

Table warrantyTable()
{
    using namespace tblwarranty;
    Table t = keyedBy(table, WarrantyID, {{WarrantyCode, Txt, 10}, {Warranty, Txt, 50}});
    // The import probes the description alone, the conversion code and description.
    t.indexes.push_back({{Warranty, WarrantyCode}, false});
    return t;
}

Table worec1Table()
{
    using namespace worec1;
    // The widest keyed table: wokey has no length given, and unid is an Integer, unlike the Txt
    // UNID of labor and parts.
    Table t = keyedBy(table, WOId,
                      {{WONbr, Txt, 11}, {Status, Txt, 6}, {JobType, Txt, 2}, {JobCode, Txt, 20}, {Desc, Txt, 25},
                       {CurMeter, Num}, {Comments, Txt, 80}, {WODate, Date}, {WODateO, Date}, {CustNo, Txt, 9},
                       {CustUNo, Txt, 9}, {SerialNo, Txt, 18}, {tech, Txt, 10}, {mchnge, Txt, 1}, {wokey, Txt},
                       {unid, Int}, {AcqCost, Num}});
    // Work orders are found by number (with the customer on import) for their lines and duplicates.
    t.indexes.push_back({{WONbr, CustNo}, false});
    return t;
}

Table summaryTable()
{
    using namespace summary;
    Table t = keyedBy(table, SummaryID,
                      {{WOId, Int}, {WONbr, Txt, 11}, {truckmodel, Txt, 20}, {Serial, Txt, 18}, {Labor, Num},
                       {Travel, Num}, {Transport, Num}, {Environment, Num}, {Misc, Num}, {PM, Num}, {Abuse, Num},
                       {Parts, Num}, {SHOPSERVICE, Num}, {Tax, Num}, {Total, Num}, {CUSTU, Txt, 9}, {wokey, Txt}});
    // One index is by WOId; the other is by WONbr and also holds SummaryID, so the rows of one
    // number can be read from it in key order.
    t.indexes.push_back({{WOId}, false});
    t.indexes.push_back({{WONbr, SummaryID}, false});
    return t;
}

Table laborTable()
{
    using namespace labor;
    Table t = keyedBy(table, LaborId,
                      {{WOId, Int}, {RHRate, Num}, {Reghours, Num}, {RHExt, Num}, {OTHRate, Num}, {OTHours, Num},
                       {OTHExt, Num}, {TravelRate, Num}, {TravelHours, Num}, {TravelExt, Num}, {ZoneCost, Num},
                       {ZoneExt, Num}, {MileageCost, Num}, {Miles, Num}, {MileageExt, Num}, {TransportCost, Num},
                       {TransportExt, Num}, {EnvRate, Num}, {EnvExt, Num}, {shoprate, Num}, {shopext, Num},
                       {UNID, Txt, 10}, {CustNo, Txt, 9}, {dclosed, Num}, {wokey, Txt}});
    t.indexes.push_back({{WOId}, false});
    return t;
}

Table partsTable()
{
    using namespace parts;
    // Here dclosed is Date, while laborTable describes its dclosed as Num.
    Table t = keyedBy(table, WOPartId,
                      {{WOId, Int}, {PartNbr, Txt, 20}, {Component, Txt, 2}, {PartInfo, Txt, 20}, {Qty, Num},
                       {Price, Num}, {ExtCost, Num}, {UNID, Txt, 10}, {CustNo, Txt, 9}, {dclosed, Date},
                       {WONbr, Txt, 11}, {Total, Num}, {wokey, Txt}});
    t.indexes.push_back({{WOId}, false});
    return t;
}

Table jobCodeTable()
{
    using namespace jobcode;
    Table t = keyedBy(table, JobCodeId, {{JobCode, Txt, 20}, {Description, Txt, 50}});
    // The import probes the description alone, the conversion code and description.
    t.indexes.push_back({{Description, JobCode}, false});
    return t;
}

Table quoteTable()
{
    using namespace quote;
    // Built by hand rather than through keyedBy: the key is an AutoKey that the database fills,
    // named in t.key.
    Table t;
    t.name = table;
    t.key = QUOTEID;
    // "QUOTE.txt" carries the row by place, so this order is part of the exchange format.
    t.columns = {
        {QUOTEID, ColumnType::AutoKey},
        {QUOTENUM, Txt, 15},
        {CustNo, Txt, 9},
        {MODEL, Txt, 20},
        {TERM, Num},
        {MINHR, Num},
        {MAXHR, Num},
        {BEGIN_HOURS, Num},
        {QTY, Num},
        {HD_Y, Txt, 1},
        {LBRATE, Num},
        {INF, Num},
        {CO_MI, Num},
        {FREQ, Num},
        {ATT_Y, Txt, 1},
        {ATTACH, Txt, 50},
        {TIR_Y, Txt, 1},
        {DTIRSET, Num},
        {DTIRCOST, Num},
        {STIRSET, Num},
        {STIRCOST, Num},
        {LOANCOST, Num},
        {BATTCOST, Num},
        {BUDGET_Y, Txt, 1},
        {PRINT_Y, Txt, 1},
        {QT_DATE, Date},
    };
    // The index serves lookups by QUOTENUM alone or with CustNo; it is not unique, so the same
    // pair may appear more than once.
    t.indexes = {{{QUOTENUM, CustNo}, false}};
    return t;
}

} // namespace db
