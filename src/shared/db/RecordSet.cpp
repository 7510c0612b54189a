/*
 * Holds a query's rows in memory and walks them with a cursor. fromQuery copies the field names
 * and every row, then finishes the query. value and setValue work on the row under the cursor,
 * while row and the two-argument value reach any row by its number. Field names resolve to
 * positions without regard to case. An unknown name, a cursor past the end or a row out of range
 * throws DbError instead of yielding a null.
 */
#include "RecordSet.h"
#include "DbError.h"

#include <QSqlRecord>

namespace db {

RecordSet::RecordSet(const QStringList& fields, QVector<QVariantList> rows)
    : m_fields(fields), m_rows(std::move(rows))
{
}

RecordSet RecordSet::fromQuery(QSqlQuery& q, const std::atomic<bool>* stop)
{
    RecordSet rs;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        rs.m_fields << rec.fieldName(i);
    // Under ODBC size() is unknown: read until the end.
    while (q.next()) {
        // The stop flag is read before each row is copied. Setting it returns a record set with no
        // fields and no rows, not the rows read so far.
        if (stop && *stop) {
            q.finish();
            return {};
        }
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        rs.m_rows << row;
    }
    q.finish();
    return rs;
}

int RecordSet::fieldIndex(const QString& name) const
{
    // The first name that matches wins, so of two fields named "Cost" and "COST" only the first
    // can be found.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordSet::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(-1, "Item cannot be found in the collection: " + name);
    return i;
}

QVariant RecordSet::value(const QString& field) const
{
    return value(requireField(field));
}

QVariant RecordSet::value(int field) const
{
    // eof() is also true for a negative position and for a set with no rows, so both throw here.
    if (eof())
        throw DbError(-1, "Either BOF or EOF is True, or the current record has been deleted.");
    requireIndex(field);
    return m_rows[m_pos].value(field);
}

void RecordSet::requireIndex(int field) const
{
    if (field < 0 || field >= m_fields.size())
        throw DbError(-1, QStringLiteral("Item cannot be found in the collection: field %1 of %2").arg(field).arg(m_fields.size()));
}

const QVariantList& RecordSet::row(int r) const
{
    if (r < 0 || r >= m_rows.size())
        throw DbError(-1, QStringLiteral("No row %1 in a record set of %2 rows").arg(r).arg(m_rows.size()));
    return m_rows[r];
}

void RecordSet::setValue(const QString& field, const QVariant& v)
{
    const int i = requireField(field);
    // The name is checked before the cursor, so a bad name is reported even when the cursor is
    // past the end.
    if (eof())
        throw DbError(-1, "Either BOF or EOF is True, or the current record has been deleted.");
    m_rows[m_pos][i] = v;
}

QVariant RecordSet::value(int r, const QString& field) const
{
    return row(r).value(requireField(field));
}

void RecordSet::appendRow(const QVariantList& values)
{
    if (values.size() > m_fields.size())
        throw DbError(-1, QStringLiteral("%1 values for %2 fields").arg(values.size()).arg(m_fields.size()));
    QVariantList row = values;
    // Short rows are padded with nulls so every row holds one value per field: ["a", 2] for three
    // fields is stored as ["a", 2, null].
    while (row.size() < m_fields.size())
        row << QVariant();
    m_rows << row;
}

} // namespace db
