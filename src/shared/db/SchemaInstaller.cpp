#include "SchemaInstaller.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"

#include <QSqlRecord>
#include <QSet>

namespace db {

namespace {

// The installer's own record of the layout version: one row.
const Table& versionTable()
{
    static const Table t = [] {
        Table v;
        v.name = QStringLiteral("SchemaVersion");
        v.columns = {{QStringLiteral("Version"), ColumnType::Integer, 0, true}};
        return v;
    }();
    return t;
}

QSet<QString> lowerSet(const QStringList& l)
{
    QSet<QString> s;
    for (const QString& x : l)
        s.insert(x.toLower());
    return s;
}

QSet<QString> existingColumns(const QSqlDatabase& db, const Table& t)
{
    QSqlQuery q = exec(db, "SELECT * FROM " + quoteName(db, t.name) + " WHERE 1 = 0");
    const QSqlRecord r = q.record();
    QStringList names;
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return lowerSet(names);
}

bool triggerPresent(const QSqlDatabase& db, const QString& name, Backend b)
{
    if (b == Backend::PostgreSQL)
        return scalar(db, "SELECT count(*) FROM pg_trigger WHERE tgname = ?", {name.toLower()}).toInt() > 0;
    return scalar(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = ? COLLATE NOCASE", {name})
               .toInt()
           > 0;
}

bool indexPresent(const QSqlDatabase& db, const QString& name, Backend b)
{
    if (b == Backend::PostgreSQL)
        return scalar(db, "SELECT count(*) FROM pg_indexes WHERE indexname = ?", {name.toLower()}).toInt() > 0;
    // A trigram index is a table of its own.
    return scalar(db, "SELECT count(*) FROM sqlite_master WHERE type IN ('index', 'table') AND name = ? COLLATE NOCASE",
                  {name})
               .toInt()
           > 0;
}

// Makes an index that is missing; a trigram index only where the server offers the extension (a
// PostgreSQL without its contrib package goes without, and its searches read the whole table).
void addIndex(const QSqlDatabase& db, const Table& t, const Index& ix, Backend b, QStringList* done = nullptr)
{
    if (indexPresent(db, indexName(t, ix), b))
        return;
    if (ix.trigram && b == Backend::PostgreSQL
        && scalar(db, "SELECT count(*) FROM pg_available_extensions WHERE name = 'pg_trgm'").toInt() == 0)
        return;
    const QStringList statements = createIndexStatements(t, ix, b);
    if (statements.isEmpty())
        return; // not made on this engine
    for (const QString& s : statements)
        exec(db, s);
    if (done)
        *done << "index " + indexName(t, ix);
}

int latestVersion(const std::vector<UpgradeStep>& steps)
{
    return steps.empty() ? 1 : std::max(1, steps.back().version);
}

} // namespace

namespace {
// The one trigger of each table that PostgreSQL had for inserts and updates alike; the table's
// own two are made in its place.
void dropPostgresSharedTriggers(const QSqlDatabase& db, Backend b)
{
    if (b != Backend::PostgreSQL)
        return;
    const QSet<QString> present = lowerSet(db.tables());
    for (const Table& t : schema())
        if (t.concurTs && present.contains(t.name.toLower()))
            exec(db, "DROP TRIGGER IF EXISTS " + quoteName(b, t.name + "_concur_ts") + " ON " + quoteName(b, t.name));
}

// Drops one of the two row-version triggers (0 insert, 1 update) of every SQLite table; the
// installation that follows makes them again in their present form.
std::function<void(const QSqlDatabase&, Backend)> remakeSqliteTriggers(int which)
{
    return [which](const QSqlDatabase& db, Backend b) {
        if (b != Backend::SQLite)
            return;
        for (const Table& t : schema())
            if (t.concurTs)
                exec(db, "DROP TRIGGER IF EXISTS " + quoteName(b, triggerNames(t, b).at(which)));
    };
}
} // namespace

namespace {

// SQLite changes no column in place: the table is made anew with its columns as the description
// now has them, in the order the database holds them, and takes over the rows (row versions
// included, as no trigger runs on the copy), the indexes and triggers and the key counter.
void rebuildSqliteTable(const QSqlDatabase& db, const Table& t)
{
    const Backend b = Backend::SQLite;
    const QString name = quoteName(b, t.name);
    QStringList definitions, names;
    QSqlQuery info = exec(db, "PRAGMA table_info(" + name + ")");
    while (info.next()) {
        const QString column = info.value(1).toString();
        names << quoteName(b, column);
        if (const Column* known = t.column(column)) {
            definitions << columnDefinition(*known, b);
            continue;
        }
        QString def = quoteName(b, column) + ' ' + info.value(2).toString();
        if (info.value(3).toInt() != 0)
            def += " NOT NULL";
        if (!info.value(4).isNull())
            def += " DEFAULT " + info.value(4).toString();
        definitions << def;
    }
    info.finish();
    if (names.isEmpty())
        return; // not in this database: the installation makes it
    QStringList remake;
    QSqlQuery schema = exec(db, "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND sql IS NOT NULL "
                                "AND tbl_name = ? COLLATE NOCASE ORDER BY type",
                            {t.name});
    while (schema.next())
        remake << schema.value(0).toString();
    schema.finish();
    const bool counted = scalar(db, "SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'").toInt() > 0;
    const QVariant counter = counted ? scalar(db, "SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE", {t.name}) : QVariant();

    const QString fresh = quoteName(b, t.name + "_rebuilt");
    exec(db, "CREATE TABLE " + fresh + " (" + definitions.join(", ") + ")");
    exec(db, "INSERT INTO " + fresh + " (" + names.join(", ") + ") SELECT " + names.join(", ") + " FROM " + name);
    exec(db, "DROP TABLE " + name);
    exec(db, "ALTER TABLE " + fresh + " RENAME TO " + name);
    for (const QString& statement : remake)
        exec(db, statement);
    if (!counter.isNull())
        exec(db, "UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ? COLLATE NOCASE", {counter, t.name});
}

// Makes the named columns of tables as the description now has them: on PostgreSQL by altering
// each (alter(table, column) gives the clause), on SQLite by rebuilding the table.
std::function<void(const QSqlDatabase&, Backend)> remakeColumns(QList<QPair<QString, QString>> columns,
                                                                 std::function<QString(const Column&)> alter)
{
    return [columns, alter](const QSqlDatabase& db, Backend b) {
        QStringList rebuilt;
        for (const auto& [tableName, columnName] : columns) {
            const Table* t = findTable(tableName);
            const Column* c = t ? t->column(columnName) : nullptr;
            if (!c || !lowerSet(db.tables()).contains(t->name.toLower()))
                continue;
            if (b == Backend::PostgreSQL) {
                exec(db, "ALTER TABLE " + quoteName(b, t->name) + " ALTER COLUMN " + quoteName(b, c->name) + ' ' + alter(*c));
            } else if (!rebuilt.contains(t->name)) {
                rebuildSqliteTable(db, *t);
                rebuilt << t->name;
            }
        }
    };
}

// Adds the indexes the description now gives the named tables, where a table is there and an index
// is not (a trigram index fills itself from the rows present).
std::function<void(const QSqlDatabase&, Backend)> addIndexes(QStringList tables)
{
    return [tables](const QSqlDatabase& db, Backend b) {
        const QSet<QString> present = lowerSet(db.tables());
        for (const QString& name : tables) {
            const Table* t = findTable(name);
            if (!t || !present.contains(t->name.toLower()))
                continue;
            for (const Index& ix : t->indexes)
                addIndex(db, *t, ix, b);
        }
    };
}

// The proposals by status and number, for the list, and by status, date and number, for the
// report: the latter takes the place of the index by status and date.
void remakeProposalIndexes(const QSqlDatabase& db, Backend b)
{
    addIndexes({"QuoteIndex"})(db, b);
    if (lowerSet(db.tables()).contains(QStringLiteral("quoteindex")))
        exec(db, "DROP INDEX IF EXISTS " + quoteName(b, "ix_QuoteIndex_Status_Quote_Date"));
}

} // namespace

const std::vector<UpgradeStep>& upgradeSteps()
{
    static const std::vector<UpgradeStep> steps = {
        {2, "row-version triggers of SQLite tables write a new row once", remakeSqliteTriggers(1)},
        {3, "row-version triggers of SQLite tables keep the version a new row brings", remakeSqliteTriggers(0)},
        {4, "copied and imported columns take Null",
         remakeColumns({{"ServJobs", "JobCode"}, {"ServJobs", "JobSubCode"}, {"ServLabor", "JobCode"}, {"CustJobIndex", "JobDescrip"}},
                       [](const Column&) { return QStringLiteral("DROP NOT NULL"); })},
        {5, "the customer's CusXwIDCode holds amounts",
         remakeColumns({{"tblCustomer", "CusXwIDCode"}},
                       [](const Column&) { return QStringLiteral("TYPE double precision"); })},
        {6, "the lookups' lists and contains-searches read by indexes",
         addIndexes({"REMAN", "ChainsData", "Forkdata", "PMCap", "TireData", "vktbrand", "VKTtypes"})},
        {7, "the tire lookup's description codes and the long pick lists read by indexes",
         addIndexes({"TireCode", "ChainsData", "PMCap"})},
        {8, "row-version triggers of PostgreSQL tables keep the version a new row brings", dropPostgresSharedTriggers},
        {9, "the proposal list and the proposals report read a status's proposals in their order from an index",
         remakeProposalIndexes},
    };
    return steps;
}

int schemaVersion(const QSqlDatabase& db)
{
    if (!lowerSet(db.tables()).contains(versionTable().name.toLower()))
        return 0;
    return scalar(db, "SELECT max(" + quoteName(db, "Version") + ") FROM " + quoteName(db, versionTable().name)).toInt();
}

static void fillFixedRows(QSqlDatabase& db, const Table& t, QStringList& done)
{
    if (t.fixedRows.isEmpty() || scalar(db, "SELECT count(*) FROM " + quoteName(db, t.name)).toInt() > 0)
        return;
    QStringList names;
    for (const Column& c : t.columns)
        names << c.name;
    insertRows(db, t.name, names, t.fixedRows);
    done << "rows of " + t.name;
}

QStringList installSchema(QSqlDatabase& db)
{
    return installSchema(db, upgradeSteps());
}

QStringList installSchema(QSqlDatabase& db, const std::vector<UpgradeStep>& steps)
{
    const Backend b = backendOf(db);
    if (b == Backend::Other)
        throw DbError(-1, "The data source is neither SQLite nor PostgreSQL");
    for (size_t i = 1; i < steps.size(); ++i)
        if (steps[i].version <= steps[i - 1].version)
            throw DbError(-1, "The upgrade steps are out of order at version " + QString::number(steps[i].version));
    QStringList done;
    Transaction tx(db);

    if (b == Backend::PostgreSQL) {
        if (scalar(db, "SELECT count(*) FROM pg_extension WHERE extname = 'citext'").toInt() == 0) {
            exec(db, "CREATE EXTENSION IF NOT EXISTS citext");
            done << "extension citext";
        }
        if (scalar(db, "SELECT count(*) FROM pg_proc WHERE proname = 'set_concur_ts'").toInt() == 0) {
            exec(db, "CREATE SEQUENCE IF NOT EXISTS concur_ts_seq");
            exec(db, "CREATE OR REPLACE FUNCTION set_concur_ts() RETURNS trigger AS $$ BEGIN "
                     "NEW.concur_ts := int8send(nextval('concur_ts_seq')); RETURN NEW; END $$ LANGUAGE plpgsql");
            done << "row-version function";
        }
    }

    QSet<QString> tables = lowerSet(db.tables());
    bool anyTable = false;
    for (const Table& t : schema())
        anyTable = anyTable || tables.contains(t.name.toLower());
    // A new database is created in the latest layout; an older one gets the steps it missed.
    const int from = anyTable ? schemaVersion(db) : latestVersion(steps);
    for (const UpgradeStep& step : steps) {
        if (step.version > from) {
            step.apply(db, b);
            done << QStringLiteral("upgrade %1: %2").arg(step.version).arg(step.description);
        }
    }
    if (!done.isEmpty())
        tables = lowerSet(db.tables());

    for (const Table& t : schema()) {
        if (!tables.contains(t.name.toLower())) {
            for (const QString& s : createStatements(t, b))
                exec(db, s);
            for (const Index& ix : t.indexes)
                if (ix.trigram)
                    addIndex(db, t, ix, b);
            done << "table " + t.name;
            fillFixedRows(db, t, done);
            continue;
        }
        const QSet<QString> have = existingColumns(db, t);
        for (const Column& c : t.columns) {
            if (!have.contains(c.name.toLower())) {
                Column add = c;
                add.notNull = add.notNull && !add.defaultValue.isNull();
                exec(db, "ALTER TABLE " + quoteName(b, t.name) + " ADD COLUMN " + columnDefinition(add, b));
                done << "column " + t.name + "." + c.name;
            }
        }
        if (t.concurTs && !have.contains(QString::fromLatin1(kConcurTs)))
            exec(db, "ALTER TABLE " + quoteName(b, t.name) + " ADD COLUMN " + quoteName(b, kConcurTs)
                         + (b == Backend::PostgreSQL ? " bytea" : " BLOB"));
        for (const Index& ix : t.indexes)
            addIndex(db, t, ix, b, &done);
        bool triggersMissing = false;
        for (const QString& trg : triggerNames(t, b))
            triggersMissing = triggersMissing || !triggerPresent(db, trg, b);
        if (triggersMissing) {
            for (const QString& s : createTriggerStatements(t, b))
                exec(db, s);
            done << "row-version triggers of " + t.name;
        }
        fillFixedRows(db, t, done);
    }

    const Table& v = versionTable();
    const int latest = latestVersion(steps);
    if (!tables.contains(v.name.toLower())) {
        for (const QString& s : createStatements(v, b))
            exec(db, s);
        insertRows(db, v.name, {v.columns[0].name}, {{latest}});
        done << QStringLiteral("layout version %1").arg(latest);
    } else if (schemaVersion(db) != latest) {
        exec(db, "UPDATE " + quoteName(b, v.name) + " SET " + quoteName(b, v.columns[0].name) + " = ?", {latest});
        done << QStringLiteral("layout version %1").arg(latest);
    }
    tx.commit();
    return done;
}

} // namespace db
