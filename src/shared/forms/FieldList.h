#pragma once
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"

#include <QList>
#include <QString>

class QAbstractItemView;
class QTableView;
class QWidget;

namespace forms {

// One column of a read-only list: the field of the rows it shows, under the list's heading, so
// many characters of the view's font wide.
struct ListColumn
{
    QString field;
    QString heading;
    int width = 0;
    bool hidden = false; // kept for lookups (a key), not shown
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A read-only list of chosen fields of fetched rows, under the list's own headings and in its own
// order. Cells are found by field name, never by heading, so a heading may read like another
// field's name without a lookup going astray. A row version of the rows goes along in a last,
// hidden column, for a deletion.
class FieldListModel : public RecordSetModel
{
public:
    explicit FieldListModel(QList<ListColumn> columns, const QString& keyField = {}, QObject* parent = nullptr);

    const QList<ListColumn>& columns() const { return m_columns; }
    // New rows, of which the list takes its columns' fields. Rows of just those fields in that
    // order are taken as they are, without a copy (a list of every customer).
    void setRows(db::RecordSet rows);
    QVariant value(int row, const QString& field) const;
    // Lists that word a heading differently from one refresh to the next.
    void setHeading(const QString& field, const QString& heading);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ListColumn> m_columns;
};

// Gives the view the model's column widths and hides its hidden columns and the row version. Every
// row shows again: a view keeps the rows it hid across a new set of rows.
void showColumns(QTableView* view, const FieldListModel& model);

// A read-only list over a FieldListModel of these columns, one row chosen at a time, without row
// numbers or word wrap, with the keys of every read-only list.
QTableView* newFieldList(QWidget* parent, const QString& name, QList<ListColumn> columns, const QString& keyField,
                         ListKeys::Enter enter = ListKeys::Enter::Unchanged);

// The chosen row of a list of single choice; -1 for none.
int selectedRow(const QAbstractItemView* list);

} // namespace forms
