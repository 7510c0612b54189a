/*
 * Helpers for the update-step tests: write Jet update files from table descriptions, fill and read
 * back database tables through the schema, and read a day's log. Tests typically fill a table,
 * write an update file, run a step, then compare rowsOf and logLines with expected texts.
 */
#include "UpdatesFixture.h"
#include "UpdateFiles.h"

#include "db/Schema.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QFile>

namespace updatesfixture {

QString writeUpdateFile(const QString& path, const QList<SourceTable>& tables)
{
    // Each table's handle from addTable routes its rows; finish runs only after every table and
    // row is added.
    Jet4Writer w(path);
    for (const SourceTable& t : tables) {
        const int h = w.addTable(t.name, t.columns);
        for (const QVariantList& r : t.rows)
            w.addRow(h, r);
    }
    w.finish();
    return path;
}

SourceTable reference(const QString& name, const QList<QVariantList>& rows, const QStringList& currency,
                      const QStringList& numeric)
{
    return {name, updatefiles::jetColumns(name, currency, numeric), rows};
}

QStringList rowsOf(const QSqlDatabase& conn, const QString& table)
{
    const db::Table* t = db::findTable(table);
    if (!t)
        qFatal("no table %s", qPrintable(table));
    QStringList names;
    for (const db::Column& c : t->columns)
        names << db::quoteName(conn, c.name);
    // Columns are selected in schema order, so value index c matches t->columns[c] below.
    const db::RecordSet rs = db::select(conn, "SELECT " + names.join(", ") + " FROM " + db::quoteName(conn, t->name));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList values;
        for (int c = 0; c < int(t->columns.size()); ++c) {
            const QVariant v = rs.row(r).at(c);
            if (v.isNull()) {
                values << "NULL";
                continue;
            }
            switch (t->columns[size_t(c)].type) {
            // Twelve significant digits, trailing zeros dropped: 98.0 prints "98", 12345678.99
            // prints "12345678.99".
            case db::ColumnType::Real: values << QString::number(v.toDouble(), 'g', 12); break;
            case db::ColumnType::Integer:
            case db::ColumnType::SmallInt:
            case db::ColumnType::BigInt:
            case db::ColumnType::AutoKey: values << QString::number(v.toLongLong()); break;
            case db::ColumnType::DateTime: values << v.toDateTime().toString("yyyy-MM-dd hh:mm:ss"); break;
            default: values << v.toString(); break;
            }
        }
        out << values.join('|');
    }
    // Sorted so the backend's row order does not affect comparisons.
    out.sort();
    return out;
}

void fill(const QSqlDatabase& conn, const QString& table, const QList<QVariantList>& rows)
{
    const db::Table* t = db::findTable(table);
    if (!t)
        qFatal("no table %s", qPrintable(table));
    // Deleting first makes this a replace; an empty rows list leaves the table empty.
    db::exec(conn, "DELETE FROM " + db::quoteName(conn, t->name));
    QStringList names;
    for (const db::Column& c : t->columns)
        names << c.name;
    db::insertRows(conn, t->name, names, rows);
}

QStringList logLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<no log " + path + ">"};
    // Only CR LF splits; a bare LF stays inside a line and mismatches.
    QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the last line end
    return lines;
}

} // namespace updatesfixture
