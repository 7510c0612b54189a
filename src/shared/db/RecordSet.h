#pragma once
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <cstddef>

namespace db {

// Rows read into memory with the query closed, browsed like the original's client-side record
// sets. Field names are found without regard to case.
class RecordSet
{
public:
    RecordSet() = default;
    RecordSet(const QStringList& fields, QVector<QVariantList> rows = {});
    // Every row of an executed query; with stop, empty as soon as it is set (looked at between rows).
    static RecordSet fromQuery(QSqlQuery& query, const std::atomic<bool>* stop = nullptr);

    int fieldCount() const { return int(m_fields.size()); }
    QString fieldName(int i) const { return m_fields.value(i); }
    const QStringList& fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Cursor: starts on the first row; eof() past the last.
    int position() const { return m_pos; }
    void setPosition(int row) { m_pos = row; }
    bool eof() const { return m_pos < 0 || m_pos >= m_rows.size(); }
    void moveFirst() { m_pos = 0; }
    void moveNext() { ++m_pos; }

    // Values of the current row; value() of an absent field or a row out of range throws DbError.
    QVariant value(const QString& field) const;
    QVariant value(int field) const;
    void setValue(const QString& field, const QVariant& v);
    QString text(const QString& field) const { return value(field).toString(); }

    QVariant value(int row, const QString& field) const;
    const QVariantList& row(int r) const;
    void appendRow(const QVariantList& values);

    // A literal 0 where a field name belongs would pass as a null text, an empty name that is
    // found nowhere: such calls do not compile. A field by position is row(r).value(i).
    int fieldIndex(int) const = delete;
    bool hasField(int) const = delete;
    void setValue(int, const QVariant&) = delete;
    QString text(int) const = delete;
    QVariant value(int row, int field) const = delete;
    QVariant value(std::nullptr_t) const = delete;
    QVariant value(int row, std::nullptr_t) const = delete;

private:
    int requireField(const QString& name) const;
    void requireIndex(int field) const;
    QStringList m_fields;
    QVector<QVariantList> m_rows;
    int m_pos = 0;
};

} // namespace db
