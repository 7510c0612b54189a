/*
 * Turns the table descriptions into SQL for SQLite and PostgreSQL. schema() builds the list of
 * every table once and findTable searches it without regard to case. createStatements gives a
 * table's CREATE TABLE, its indexes other than trigram ones, and its row-version triggers;
 * createIndexStatements makes each index, the trigram ones included. Text maps to citext or TEXT
 * COLLATE NOCASE, so compares ignore case on both engines. A trigram index becomes a GIN index on
 * PostgreSQL and an FTS5 table kept by triggers on SQLite.
 */
#include "Schema.h"
#include "DlrDataTable.h"
#include "AppointmentsTable.h"
#include "CustJobIndexTable.h"
#include "CustomJobTable.h"
#include "QuoteIndexTable.h"
#include "QuotesTable.h"
#include "ServJobsTable.h"
#include "ServLaborTable.h"
#include "DealerLineItemsTable.h"
#include "StatusCodesTable.h"
#include "TempDataTable.h"
#include "UsersTable.h"
#include "LaunchTicketsTable.h"
#include "CustomerTable.h"
#include "ContactsTable.h"
#include "TruckTable.h"
#include "SeriesCodeTable.h"
#include "ControlTable.h"
#include "ChainsDataTable.h"
#include "FluidsTable.h"
#include "ForkdataTable.h"
#include "TorvanModelsTable.h"
#include "JobAreaTable.h"
#include "JobCodeReferenceTable.h"
#include "JobsTable.h"
#include "BrandTable.h"
#include "ModelRangeTable.h"
#include "ModelTable.h"
#include "PartsTypeTable.h"
#include "PMCapTable.h"
#include "PMJobTemplateTable.h"
#include "PMKitsTable.h"
#include "PMTypesTable.h"
#include "XwFouTable.h"
#include "XwThrTable.h"
#include "XwTwoTable.h"
#include "RemanTable.h"
#include "TireBrandsTable.h"
#include "TireCodeTable.h"
#include "TireDataTable.h"
#include "ZcodeTable.h"
#include "VktBrandTable.h"
#include "VktChartTable.h"
#include "VktContentsTable.h"
#include "VktKeyTable.h"
#include "VktTypesTable.h"
#include "PriceOEMTable.h"
#include "ZarnAttachTable.h"
#include "ZarnCostTable.h"
#include "ZarnFamilyTable.h"
#include "MakeCodesTable.h"
#include "PMKitsKeldaTable.h"
#include "CustPMdataTable.h"
#include "ForkInspectionTable.h"
#include "CustPMsummaryTable.h"
#include "PMJobIndexTable.h"
#include "PMJobDefinitionTable.h"
#include "DealerPMPartsTable.h"
#include "PMagreementTable.h"
#include "XwPlusReportsTable.h"
#include "SiblingTables.h"

#include <QRegularExpression>

namespace db {

const Column* Table::column(const QString& n) const
{
    return findByName(columns, n, &Column::name);
}

QStringList Table::columnNames() const
{
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    // concur_ts is not among the described columns, so it is appended last, in the same place
    // createStatements puts it.
    if (concurTs)
        names << QString::fromLatin1(kConcurTs);
    return names;
}

const std::vector<Table>& schema()
{
    // A function-local static: the list is built on the first call only, and the installer creates
    // and checks tables in this order.
    static const std::vector<Table> tables = {
        usersTable(),
        launchTicketsTable(),
        dlrDataTable(),
        tempDataTable(),
        quoteIndexTable(),
        appointmentsTable(),
        // Customers and their fleets.
        customerTable(),
        contactsTable(),
        truckTable(),
        seriesCodeTable(),
        controlTable(),
        // Reference data loaded by the periodic updates.
        chainsDataTable(),
        fluidsTable(),
        forkdataTable(),
        torvanModelsTable(),
        jobAreaTable(),
        jobCodeReferenceTable(),
        jobsTable(),
        brandTable(),
        modelRangeTable(),
        modelTable(),
        partsTypeTable(),
        pmCapTable(),
        pmJobTemplateTable(),
        pmKitsTable(),
        pmTypesTable(),
        xwFouTable(),
        xwThrTable(),
        xwTwoTable(),
        remanTable(),
        tireBrandsTable(),
        tireCodeTable(),
        tireDataTable(),
        zcodeTable(),
        vktBrandTable(),
        vktChartTable(),
        vktContentsTable(),
        vktKeyTable(),
        vktTypesTable(),
        priceOEMTable(),
        zarnAttachTable(),
        zarnCostTable(),
        zarnFamilyTable(),
        makeCodesTable(),
        pmKitsKeldaTable(),
        // Fork inspections of the customers' trucks.
        forkInspectionTable(),
        // Planned maintenance.
        custPMdataTable(),
        custPMsummaryTable(),
        pmJobIndexTable(),
        pmJobDefinitionTable(),
        dealerPMPartsTable(),
        pmAgreementTable(),
        // Service proposals and the custom-job library.
        quotesTable(),
        statusCodesTable(),
        custJobIndexTable(),
        customJobTable(),
        servJobsTable(),
        servLaborTable(),
        dealerLineItemsTable(),
        // The report catalogue.
        xwPlusReportsTable(),
        // The sibling programs' tables, moved by the exchange files and the conversion.
        ratesTable(), applicationsTable(), departmentsTable(), deptHoursTable(), techniciansTable(),
        attachmentTable(), warrantyTable(), worec1Table(), summaryTable(), laborTable(), partsTable(),
        jobCodeTable(), quoteTable(),
    };
    return tables;
}

const Table* findTable(const QString& name)
{
    return findByName(schema(), name, &Table::name);
}

static QString literal(const QVariant& v)
{
    // Defaults are constants of the schema, never user input.
    switch (v.typeId()) {
    // Single quotes are doubled so the text stays one literal: O'Neil becomes 'O''Neil'.
    case QMetaType::QString: {
        QString s = v.toString();
        s.replace('\'', QLatin1String("''"));
        return '\'' + s + '\'';
    }
    default:
        // Numbers are written as their text, so a default of 0 gives DEFAULT 0.
        return v.toString();
    }
}

QString columnDefinition(const Column& c, Backend b)
{
    const bool pg = b == Backend::PostgreSQL;
    QString type;
    switch (c.type) {
    // The key returns early: its definition carries PRIMARY KEY itself, and notNull and
    // defaultValue are ignored.
    case ColumnType::AutoKey:
        return quoteName(b, c.name)
               + (pg ? " integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : " INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Integer: type = pg ? "integer" : "INTEGER"; break;
    // SQLite has one INTEGER type, so SmallInt and BigInt both map to it there.
    case ColumnType::SmallInt: type = pg ? "smallint" : "INTEGER"; break;
    case ColumnType::BigInt: type = pg ? "bigint" : "INTEGER"; break;
    case ColumnType::Real: type = pg ? "double precision" : "REAL"; break;
    case ColumnType::Text:
    // size is not written into the type, so the database enforces no length.
    case ColumnType::Memo: type = pg ? "citext" : "TEXT COLLATE NOCASE"; break;
    case ColumnType::DateTime: type = pg ? "timestamp" : "TIMESTAMP"; break;
    case ColumnType::Blob: type = pg ? "bytea" : "BLOB"; break;
    }
    QString def = quoteName(b, c.name) + ' ' + type;
    if (c.notNull)
        def += " NOT NULL";
    if (!c.defaultValue.isNull())
        def += " DEFAULT " + literal(c.defaultValue);
    return def;
}

QString indexName(const Table& t, const Index& ix)
{
    QStringList parts;
    for (const QString& c : ix.columns) {
        // An expression is named by its words: "ltrim({Kit No}, '0')" gives ltrim_Kit_No_0.
        if (c.contains('{'))
            parts << c.split(QRegularExpression("[^A-Za-z0-9]+"), Qt::SkipEmptyParts).join('_');
        else
            parts << c;
    }
    // For example, a unique index on REMAN's PN is named ux_REMAN_PN, and a trigram index on it
    // ix_REMAN_PN_trgm. Any character other than a letter, digit or underscore, such as a blank in
    // "Kit No", becomes an underscore.
    QString n = (ix.unique ? "ux_" : "ix_") + t.name + '_' + parts.join('_') + (ix.trigram ? "_trgm" : "") + (ix.folded ? "_lower" : "");
    for (QChar& ch : n)
        if (!ch.isLetterOrNumber() && ch != '_')
            ch = '_';
    return n;
}

QStringList triggerNames(const Table& t, Backend b)
{
    if (!t.concurTs)
        return {};
    // The insert trigger comes first and the update trigger second. createTriggerStatements and
    // the installer's steps pick them by index 0 and 1.
    return {t.name + "_concur_insert", t.name + "_concur_update"};
}

namespace {

// SQLite: an FTS5 table of the column's text under the rows' rowids, the content read from the
// table itself, kept in step by triggers and filled from the rows already there.
QStringList sqliteTrigramStatements(const Table& t, const Index& ix)
{
    const Backend b = Backend::SQLite;
    // The FTS table takes the index's name, so a check for the index finds it as a table.
    const QString fts = quoteName(b, indexName(t, ix));
    const QString table = quoteName(b, t.name);
    const QString column = quoteName(b, ix.columns.value(0));
    const QString trigger = indexName(t, ix);
    // Passing the table's own name as a column with the value 'delete' is FTS5's command for
    // removing an entry from an external-content index. It needs the old text to find the tokens
    // to drop.
    const QString removeOld = QString("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', OLD.rowid, OLD.%2);").arg(fts, column);
    const QString addNew = QString("INSERT INTO %1 (rowid, %2) VALUES (NEW.rowid, NEW.%2);").arg(fts, column);
    auto on = [&](const char* suffix, const QString& event, const QString& body) {
        return QString("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN %4 END")
            .arg(quoteName(b, trigger + suffix), event, table, body);
    };
    // content= makes FTS5 keep only the index and read the text from the table. The 'rebuild'
    // command indexes the rows already present, and the update trigger fires only when this column
    // changes.
    return {QString("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, content=%3, content_rowid='rowid', "
                    "tokenize='trigram')")
                .arg(fts, column, "'" + t.name + "'"),
            on("_insert", "INSERT", addNew), on("_delete", "DELETE", removeOld),
            on("_update", "UPDATE OF " + column, removeOld + ' ' + addNew),
            QString("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(fts)};
}

} // namespace

QStringList createIndexStatements(const Table& t, const Index& ix, Backend b)
{
    // Checks run in a fixed order: SQLite trigram first, then folded, then trigram elsewhere, then
    // a plain index. A folded index on SQLite yields no statements, which the installer treats as
    // not made on this engine.
    if (ix.trigram && b == Backend::SQLite)
        return sqliteTrigramStatements(t, ix);
    if (ix.folded) {
        if (b != Backend::PostgreSQL)
            return {};
        const QString c = quoteName(b, ix.columns.value(0));
        // The lower-case text leads and the column as stored follows, so one index serves ordering
        // by the folded text with the stored value as the tiebreak.
        return {QString("CREATE INDEX IF NOT EXISTS %1 ON %2 ((lower(CAST(%3 AS text))), %3)")
                    .arg(quoteName(b, indexName(t, ix)), quoteName(b, t.name), c)};
    }
    if (ix.trigram) {
        // Over the column's text, as a case-blind ILIKE on it reads it.
        return {"CREATE EXTENSION IF NOT EXISTS pg_trgm",
                QString("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin ((CAST(%3 AS text)) gin_trgm_ops)")
                    .arg(quoteName(b, indexName(t, ix)), quoteName(b, t.name), quoteName(b, ix.columns.value(0)))};
    }
    // Each entry becomes an expression in parentheses, a text column cast or collated to compare
    // as stored (when exact is set), or a plain quoted name. A name that is missing from the
    // description is quoted as it is.
    QStringList ic;
    for (const QString& c : ix.columns) {
        const Column* col = t.column(c);
        if (c.contains('{'))
            ic << '(' + sqlText(b, c) + ')';
        else if (ix.exact && col && (col->type == ColumnType::Text || col->type == ColumnType::Memo))
            ic << (b == Backend::PostgreSQL ? "(CAST(" + quoteName(b, c) + " AS text))" : quoteName(b, c) + " COLLATE BINARY");
        else
            ic << quoteName(b, c);
    }
    // For example, this gives CREATE UNIQUE INDEX IF NOT EXISTS ux_T_A ON T (A), with the names
    // quoted for the backend.
    return {QString("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                .arg(ix.unique ? "UNIQUE " : "", quoteName(b, indexName(t, ix)), quoteName(b, t.name), ic.join(", "))};
}

QStringList createTriggerStatements(const Table& t, Backend b)
{
    QStringList out;
    if (!t.concurTs)
        return out;
    const QString tn = quoteName(b, t.name);
    const QStringList names = triggerNames(t, b);
    const QString c = quoteName(b, kConcurTs);
    const char* events[] = {"INSERT", "UPDATE"};
    // PostgreSQL triggers run BEFORE and set NEW's version through set_concur_ts, which the
    // installer defines over a sequence. Each trigger is dropped first because this CREATE TRIGGER
    // has no IF NOT EXISTS, so running it twice would fail.
    if (b == Backend::PostgreSQL) {
        // A new row that brings its version keeps it, as on SQLite: a bulk insert's rows then
        // skip a call of the function each. Every update gets a new version.
        const QString when[] = {QString("WHEN (coalesce(length(NEW.%1), 0) = 0) ").arg(c), QString()};
        for (int i = 0; i < 2; ++i) {
            out << "DROP TRIGGER IF EXISTS " + quoteName(b, names[i]) + " ON " + tn;
            out << QString("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4EXECUTE FUNCTION set_concur_ts()")
                       .arg(quoteName(b, names[i]), QString::fromLatin1(events[i]), tn, when[i]);
        }
    } else {
        // Each trigger leaves alone a write that brings its own version: a bulk insert's rows
        // are written once, and the insert trigger's update does not fire the update trigger.
        // An empty version, as a loader of text files writes, is none.
        const QString when[] = {QString("WHEN coalesce(length(NEW.%1), 0) = 0 ").arg(c), QString("WHEN NEW.%1 IS OLD.%1 ").arg(c)};
        // SQLite triggers run AFTER the write and set eight random bytes on the row by rowid. The
        // arguments are numbered so that %5, the condition, sits before BEGIN while %4, the
        // column, is used in the body.
        for (int i = 0; i < 2; ++i)
            out << QString("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 %5BEGIN "
                           "UPDATE %3 SET %4 = randomblob(8) WHERE rowid = NEW.rowid; END")
                       .arg(quoteName(b, names[i]), QString::fromLatin1(events[i]), tn, c, when[i]);
    }
    return out;
}

QStringList createStatements(const Table& t, Backend b)
{
    const bool pg = b == Backend::PostgreSQL;
    QStringList cols;
    for (const Column& c : t.columns)
        cols << columnDefinition(c, b);
    // The version column goes last, after the described columns, matching columnNames().
    if (t.concurTs)
        cols << quoteName(b, kConcurTs) + (pg ? " bytea" : " BLOB");

    QStringList out;
    out << "CREATE TABLE IF NOT EXISTS " + quoteName(b, t.name) + " (" + cols.join(", ") + ")";
    // Trigram indexes are left to the installer, which checks the server for pg_trgm before making
    // one.
    for (const Index& ix : t.indexes)
        if (!ix.trigram)
            out << createIndexStatements(t, ix, b);
    // Triggers come after the table, which they reference.
    out << createTriggerStatements(t, b);
    return out;
}

} // namespace db
