/*
 * Backs read-only lists with a RecordSetModel whose columns are the list's chosen fields, in the
 * list's order, with headings kept apart from field names. setRows takes fetched rows whole when
 * their fields already match. Otherwise it copies out just the listed fields, plus the row version
 * when the rows carry one. showColumns then sets widths and hides the hidden and extra columns.
 * newFieldList wires a QTableView to such a model and to the shared read-only keys, and
 * selectedRow reads back the single choice.
 */
#include "forms/FieldList.h"

#include "db/Schema.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace forms {

namespace {

// The row-version field; fetched rows that have it keep it in the last column.
const QString kRowVersion = QString::fromLatin1(db::kConcurTs);

QStringList fieldsOf(const QList<ListColumn>& columns)
{
    QStringList fields;
    for (const ListColumn& c : columns)
        fields << c.field;
    return fields;
}

// Field lists match only with the same count and order, with names compared without case:
// "Name,Id" matches "NAME,ID" but not "Id,Name".
bool sameFields(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

FieldListModel::FieldListModel(QList<ListColumn> columns, const QString& keyField, QObject* parent)
    : RecordSetModel(db::RecordSet(fieldsOf(columns)), keyField, {}, parent), m_columns(std::move(columns))
{
    for (int i = 0; i < m_columns.size(); ++i)
        setColumnAlignment(i, m_columns[i].alignment);
}

void FieldListModel::setRows(db::RecordSet rows)
{
    const QStringList fields = fieldsOf(m_columns);
    // Rows already shaped like the list are moved in as they are, with no cell copied.
    if (sameFields(rows.fieldNames(), fields)) {
        setRecords(std::move(rows));
        return;
    }
    QStringList shown = fields;
    // The version goes after the listed fields, so it lands in a column that showColumns hides
    // because its index is past the list's columns.
    const bool versioned = rows.hasField(kRowVersion);
    if (versioned)
        shown << kRowVersion;
    QVector<QVariantList> values;
    values.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        row.reserve(shown.size());
        for (const QString& field : shown)
            row << rows.value(r, field);
        values << row;
    }
    setRecords(db::RecordSet(shown, values));
}

QVariant FieldListModel::value(int row, const QString& field) const
{
    return records().value(row, field);
}

void FieldListModel::setHeading(const QString& field, const QString& heading)
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0 && m_columns[i].heading != heading) {
            m_columns[i].heading = heading;
            emit headerDataChanged(Qt::Horizontal, i, i);
        }
}

QVariant FieldListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display text is overridden. Everything else, including sections past the
    // listed columns such as the row version, falls back to the base model.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].heading;
    return RecordSetModel::headerData(section, orientation, role);
}

void showColumns(QTableView* view, const FieldListModel& model)
{
    for (int r = 0; r < model.rowCount(); ++r)
        view->setRowHidden(r, false);
    const QList<ListColumn>& columns = model.columns();
    for (int c = 0; c < model.columnCount(); ++c)
        view->setColumnHidden(c, c >= columns.size() || columns[c].hidden);
    // Widths are set only for listed columns; Twips::columnWidth converts each column's width for
    // this view.
    for (int c = 0; c < columns.size(); ++c)
        view->setColumnWidth(c, Twips::columnWidth(view, columns[c].width));
}

QTableView* newFieldList(QWidget* parent, const QString& name, QList<ListColumn> columns, const QString& keyField,
                         ListKeys::Enter enter)
{
    auto* list = new QTableView(parent);
    list->setObjectName(name);
    // The list is the model's parent, so the model is destroyed with the list.
    auto* model = new FieldListModel(std::move(columns), keyField, list);
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->setWordWrap(false);
    ListKeys::readOnly(list, enter);
    showColumns(list, *model);
    return list;
}

int selectedRow(const QAbstractItemView* list)
{
    // With no model or no selection model, nothing can be chosen.
    if (!list->model() || !list->selectionModel())
        return -1;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    // Under SingleSelection at most one row is selected; otherwise the first selected row is
    // taken.
    return rows.isEmpty() ? -1 : rows.first().row();
}

} // namespace forms
