/*
 * Carries out the kv_ procedure names and the search procedure names as statements built here.
 * resolve turns a kv_ name into a table and a verb, parameters lists the names a call accepts, and
 * call checks the given values against that list before it writes. A delete runs one DELETE on key
 * and row version, while inserts and updates go through insertVersioned and updateVersioned, which
 * hand back the key and the new row version. search picks its entry from a fixed list and runs a
 * LIKE query over that entry's columns.
 */
#include "StoredProcedures.h"
#include "DbError.h"
#include "Schema.h"
#include "Sql.h"
#include "BrandTable.h"
#include "ContactsTable.h"
#include "SeriesCodeTable.h"
#include "TruckTable.h"
#include "VersionedWrite.h"

#include <QRegularExpression>

namespace db {

namespace {

enum class Kind { Update, Delete, Insert };

struct Proc
{
    const Table* table;
    Kind kind;
};

// Maps "kv_<table>_<verb>" in any letter case to a table and kind, so "kv_tblTruck_update" gives
// findTable("tblTruck") and Kind::Update. A name that does not match, an unknown table, or a table
// without concurTs or key throws DbError 2812.
Proc resolve(const QString& procedure)
{
    static const QRegularExpression re(QStringLiteral("^kv_(.+)_(UPDATE|DELETE|INSERT)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(procedure);
    const Table* t = m.hasMatch() ? findTable(m.captured(1)) : nullptr;
    if (!t || !t->concurTs || t->key.isEmpty())
        throw DbError(2812, "Could not find stored procedure '" + procedure + "'.");
    const QString verb = m.captured(2).toUpper();
    return {t, verb == "UPDATE" ? Kind::Update : verb == "DELETE" ? Kind::Delete : Kind::Insert};
}

// Parameter names compare without a leading "@" and in upper case, so "@ContactID" and "contactid"
// both become "CONTACTID".
QString bare(const QString& name)
{
    return (name.startsWith('@') ? name.mid(1) : name).toUpper();
}

// Null, blank after trimming, or a value convertible to a number whose text is exactly "0" all
// count as no key; call then inserts instead of updating.
bool isEmptyKey(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() || (v.canConvert<qlonglong>() && v.toString() == "0");
}

} // namespace

// With columns ID (the key), A and B: UPDATE gives @RETURN_VALUE, @ID, @A, @B, @CONCUR_TS; INSERT
// gives @RETURN_VALUE, @A, @B; DELETE gives @RETURN_VALUE, @ID, @CONCUR_TS.
QStringList StoredProcedures::parameters(const QString& procedure)
{
    const Proc p = resolve(procedure);
    QStringList out{QStringLiteral("@RETURN_VALUE")};
    if (p.kind == Kind::Delete) {
        out << "@" + p.table->key;
    } else {
        for (const Column& c : p.table->columns)
            if (p.kind == Kind::Update || c.name != p.table->key)
                out << "@" + c.name;
    }
    if (p.kind != Kind::Insert)
        out << QStringLiteral("@CONCUR_TS");
    return out;
}

StoredProcedures::Result StoredProcedures::call(const QSqlDatabase& db, const QString& procedure,
                                                const QHash<QString, QVariant>& given)
{
    const Proc p = resolve(procedure);
    const Table& t = *p.table;
    QHash<QString, QVariant> values;
    const QStringList known = parameters(procedure);
    for (auto it = given.begin(); it != given.end(); ++it) {
        // A value for no parameter is a caller's mistake that would otherwise vanish unseen.
        bool found = false;
        for (const QString& k : known)
            found = found || bare(k) == bare(it.key());
        if (!found)
            throw DbError(8145, it.key() + " is not a parameter for procedure " + procedure + ".");
        // Two given names that differ only in "@" or letter case become one entry, and the hash's
        // iteration order decides which value stays.
        values.insert(bare(it.key()), it.value());
    }
    const QString keyName = bare(t.key);
    const QString cts = bare(kConcurTs);
    const Backend b = backendOf(db);
    const QString tn = quoteName(b, t.name);

    Result r;
    if (p.kind == Kind::Delete) {
        // Without a key or a row version, no delete is tried and the return value is 1, the same
        // as when no row matches.
        if (!values.contains(keyName) || !values.contains(cts) || values[cts].isNull()) {
            r.returnValue = 1;
            return r;
        }
        // Key and row version must both match, so a row that another writer changed since it was
        // read stays and n is 0.
        const int n = execAffected(db, "DELETE FROM " + tn + " WHERE " + quoteName(b, t.key) + " = ? AND "
                                           + quoteName(b, kConcurTs) + " = ?",
                                   {values[keyName], values[cts].toByteArray()});
        r.rowsAffected = n;
        r.returnValue = n == 1 ? 0 : 1;
        return r;
    }

    // Only columns the caller gave a value for are written, and never the key.
    QStringList cols;
    QVariantList vals;
    for (const Column& c : t.columns) {
        const QString n = c.name.toUpper();
        if (n == keyName || !values.contains(n))
            continue;
        cols << c.name;
        vals << values[n];
    }
    // An insert procedure ignores any key it is given: the database makes it.
    const QVariant key = p.kind == Kind::Insert ? QVariant() : values.value(keyName);
    // Every insert, and each update with an empty key, writes a new row; the result carries the
    // key and row version that write produced.
    if (isEmptyKey(key)) {
        const InsertedRow written = insertVersioned(db, t.name, cols, vals, t.key);
        r.key = written.key;
        r.rowsAffected = 1;
        r.concurTs = written.version;
        return r;
    }
    // An update without a row version, or with no column to write, changes nothing and returns
    // zero rows with no key.
    if (!values.contains(cts) || values[cts].isNull() || cols.isEmpty())
        return r;
    r.key = key;
    // No value back means the row version no longer matched; rowsAffected then stays 0 while key
    // is still set.
    if (const auto written = updateVersioned(db, t.name, t.key, key, values[cts].toByteArray(), cols, vals)) {
        r.rowsAffected = 1;
        r.concurTs = *written;
    }
    return r;
}

// Gives the table's column names with one valueless row, positioned on it; an unknown table throws
// the missing procedure error.
RecordSet StoredProcedures::getEmpty(const QSqlDatabase& db, const QString& table)
{
    const Table* t = findTable(table);
    if (!t)
        throw DbError(2812, "Could not find stored procedure 'kv_" + table + "_GetEmpty'.");
    RecordSet rs(t->columnNames());
    rs.appendRow({});
    rs.moveFirst();
    return rs;
}

namespace {

// One search procedure: its name, its single parameter, the table read, the columns tested with
// LIKE and the ORDER BY columns.
struct Search
{
    const char* procedure;
    const char* parameter;
    QString table;
    QStringList searched; // a row matches when any of them is like the value
    QStringList order;
};

const std::vector<Search>& searches()
{
    static const std::vector<Search> all = {
        {"qryPatternInTruck", "PartOfSerialNumber", tbltruck::table, {tbltruck::SerialNumber},
         {tbltruck::SerialNumber, tbltruck::TruckID}},
        {"qryContactLikeSegment", "PartOfContactName", tblcontacts::table,
         {tblcontacts::ContactLast, tblcontacts::ContactFirst},
         {tblcontacts::ContactLast, tblcontacts::ContactFirst, tblcontacts::ContactID}},
        {"qryPatternInBrand", "PartOfSerialNumber", tblbrand::table, {tblbrand::BrandName, tblbrand::Brand},
         {tblbrand::BrandName, tblbrand::BrandId}},
        {"qryPatternInSeriesCode", "PartOfSerialNumber", tblseriescode::table, {tblseriescode::SeriesCode},
         {tblseriescode::SeriesCode}},
    };
    return all;
}

} // namespace

RecordSet StoredProcedures::search(const QSqlDatabase& db, const QString& procedure,
                                   const QHash<QString, QVariant>& given)
{
    const Search* s = nullptr;
    for (const Search& candidate : searches())
        if (procedure.compare(QLatin1String(candidate.procedure), Qt::CaseInsensitive) == 0)
            s = &candidate;
    if (!s || !findTable(s->table))
        throw DbError(2812, "Could not find stored procedure '" + procedure + "'.");
    QVariant value;
    bool found = false;
    // The value goes on as the pattern unchanged, so any wildcards are the caller's, for instance
    // from likeContaining.
    for (auto it = given.begin(); it != given.end(); ++it) {
        if (bare(it.key()) == QString::fromLatin1(s->parameter).toUpper()) {
            value = it.value();
            found = true;
        }
    }
    if (!found)
        throw DbError(201, "Procedure '" + procedure + "' expects parameter '@" + QString::fromLatin1(s->parameter)
                               + "', which was not supplied.");

    const Backend b = backendOf(db);
    QStringList tests, order;
    QVariantList params;
    // Each searched column gets its own copy of the value, joined with OR, so a contact matches on
    // either last or first name.
    for (const QString& c : s->searched) {
        tests << quoteName(b, c) + " LIKE ? ESCAPE '\\'";
        params << value.toString();
    }
    for (const QString& c : s->order)
        order << quoteName(b, c);
    return select(db, "SELECT * FROM " + quoteName(b, s->table) + " WHERE " + tests.join(" OR ") + " ORDER BY "
                          + order.join(", "),
                  params);
}

// "50%_off" becomes "%50\%\_off%", which the ESCAPE '\' in search reads as that literal text
// anywhere in the column.
QString StoredProcedures::likeContaining(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar ch : text) {
        if (ch == '\\' || ch == '%' || ch == '_')
            escaped += '\\';
        escaped += ch;
    }
    return '%' + escaped + '%';
}

} // namespace db
