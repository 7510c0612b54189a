#include "SchemaInstaller.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"

#include <QSqlRecord>
#include <QSet>

namespace db {

static QSet<QString> lowerSet(const QStringList& l)
{
    QSet<QString> s;
    for (const QString& x : l)
        s.insert(x.toLower());
    return s;
}

static QSet<QString> existingColumns(QSqlDatabase& db, const Table& t)
{
    QSqlQuery q = exec(db, "SELECT * FROM " + quoteName(db, t.name) + " WHERE 1 = 0");
    const QSqlRecord r = q.record();
    QStringList names;
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return lowerSet(names);
}

static bool triggersPresent(QSqlDatabase& db, const Table& t, Backend b)
{
    if (b == Backend::PostgreSQL)
        return scalar(db, "SELECT count(*) FROM pg_trigger WHERE tgname = ?", {(t.name + "_concur_ts").toLower()}).toInt() > 0;
    return scalar(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE",
                  {t.name}).toInt() >= 2;
}

static int indexCount(QSqlDatabase& db, const Table& t, Backend b)
{
    if (b == Backend::PostgreSQL)
        return scalar(db, "SELECT count(*) FROM pg_indexes WHERE tablename = ? AND indexname <> ?",
                      {t.name.toLower(), t.name.toLower() + "_pkey"}).toInt();
    return scalar(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE "
                      "AND sql IS NOT NULL", {t.name}).toInt();
}

QStringList installSchema(QSqlDatabase& db)
{
    const Backend b = backendOf(db);
    if (b == Backend::Other)
        throw DbError(-1, "The data source is neither SQLite nor PostgreSQL");
    QStringList done;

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

    const QSet<QString> tables = lowerSet(db.tables());
    for (const Table& t : schema()) {
        const QStringList create = createStatements(t, b);
        if (!tables.contains(t.name.toLower())) {
            for (const QString& s : create)
                exec(db, s);
            done << "table " + t.name;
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
        const bool needIndexes = indexCount(db, t, b) < int(t.indexes.size());
        const bool needTriggers = t.concurTs && !triggersPresent(db, t, b);
        if (needIndexes || needTriggers) {
            // Every statement after the CREATE TABLE is safe to repeat.
            for (int i = 1; i < create.size(); ++i)
                exec(db, create[i]);
            done << "indexes and triggers of " + t.name;
        }
    }
    return done;
}

} // namespace db
