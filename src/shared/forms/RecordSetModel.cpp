/*
 * Serves a db::RecordSet to Qt views as a read-only table, building a cell's text only when data()
 * asks for it. The constructor and setRecords find the key field and the concur_ts field by name
 * once and keep their column indices, which data() uses for KeyRole and RowVersionRole. Alignment
 * and background are kept per column in vectors sized to the field count. The two setters announce
 * their change through dataChanged for that column alone.
 */
#include "RecordSetModel.h"

#include "db/Schema.h"
#include "modDBFunctionsBrindlow.h"

namespace forms {

// m_columns is read from m_records after the move and sizes m_alignment, which works only because
// the header declares m_records, then m_columns, before the vectors.
RecordSetModel::RecordSetModel(db::RecordSet records, const QString& keyField, const TextOf& textOf, QObject* parent)
    : QAbstractTableModel(parent), m_records(std::move(records)), m_columns(m_records.fieldCount()),
      m_keyField(keyField.isEmpty() ? -1 : m_records.fieldIndex(keyField)),
      m_versionField(m_records.fieldIndex(QString::fromLatin1(db::kConcurTs))),
      m_textOf(textOf), m_alignment(size_t(m_columns), Qt::AlignLeft | Qt::AlignVCenter), m_background(size_t(m_columns))
{
}

void RecordSetModel::setRecords(db::RecordSet records)
{
    beginResetModel();
    // The key field's name is taken from the old set before it is replaced, so the key is found
    // again by name even if its position differs in the new set.
    const QString key = m_keyField >= 0 ? m_records.fieldName(m_keyField) : QString();
    m_records = std::move(records);
    m_columns = m_records.fieldCount();
    m_keyField = key.isEmpty() ? -1 : m_records.fieldIndex(key);
    m_versionField = m_records.fieldIndex(QString::fromLatin1(db::kConcurTs));
    // resize keeps the alignments of existing columns and gives new ones left alignment. For
    // example, 5 fields with column 3 right-aligned, replaced by 6: column 3 stays right, column 5
    // starts left.
    m_alignment.resize(size_t(m_columns), Qt::AlignLeft | Qt::AlignVCenter);
    m_background.resize(size_t(m_columns));
    endResetModel();
}

QString RecordSetModel::text(int row, int column) const
{
    const QVariant v = m_records.row(row).value(column);
    // The row version bypasses m_textOf and shows as hex text; a null version shows as empty.
    if (column == m_versionField)
        return v.isNull() ? QString() : modDBFunctionsBrindlow::RowVersionToHex(v);
    return m_textOf ? m_textOf(v, m_records.fieldName(column)) : v.toString();
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_records.rowCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects indexes of other models, out-of-range cells and child indexes, so the
    // size_t casts below stay within the vectors.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignment[size_t(index.column())]);
    case Qt::BackgroundRole: {
        const QBrush& b = m_background[size_t(index.column())];
        // A default QBrush has the NoBrush style, so a column never given a background returns a
        // null QVariant and the view paints its own.
        return b.style() == Qt::NoBrush ? QVariant() : QVariant(b);
    }
    case KeyRole:
        return m_keyField < 0 ? QVariant() : m_records.row(index.row()).value(m_keyField);
    case RowVersionRole:
        return m_versionField < 0 ? QVariant() : m_records.row(index.row()).value(m_versionField);
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns ? QVariant(m_records.fieldName(section)) : QVariant();
    // Vertical headings number the rows from 1.
    return section + 1;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void RecordSetModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    // column must lie in 0..columnCount()-1; it indexes the vector directly.
    m_alignment[size_t(column)] = alignment;
    // With no rows, index(0, column) would be invalid, so no signal is emitted.
    if (m_records.rowCount() > 0)
        emit dataChanged(index(0, column), index(m_records.rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void RecordSetModel::setColumnBackground(int column, const QBrush& brush)
{
    m_background[size_t(column)] = brush;
    if (m_records.rowCount() > 0)
        emit dataChanged(index(0, column), index(m_records.rowCount() - 1, column), {Qt::BackgroundRole});
}

} // namespace forms
