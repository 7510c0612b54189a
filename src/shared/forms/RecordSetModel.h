#pragma once
#include "db/RecordSet.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <functional>
#include <vector>

namespace forms {

// A read-only table over a record set, for list and grid windows: one row per record, one column
// per field, the field names as headings. A cell's text is made when it is asked for, so a list
// of 200,000 customers costs only the texts on screen. Row versions show as their "0x..." text.
class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // the row's key field value (null without a key field)
        RowVersionRole,             // the row's concur_ts bytes (null without one)
    };
    // The text a value shows; the default is the value's own text.
    using TextOf = std::function<QString(const QVariant& value, const QString& field)>;

    explicit RecordSetModel(db::RecordSet records, const QString& keyField = {}, const TextOf& textOf = {},
                            QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString text(int row, int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // A fixed column of a grid shows in the colour of its headings.
    void setColumnBackground(int column, const QBrush& brush);
    const db::RecordSet& records() const { return m_records; }
    // New rows of the same list: the model resets in place, so views keep their model, column
    // widths and alignments. Fields other than the first set's keep their alignment only when
    // the field count stays.
    void setRecords(db::RecordSet records);

private:
    db::RecordSet m_records;
    int m_columns = 0;
    int m_keyField = -1;
    int m_versionField = -1;
    TextOf m_textOf;
    std::vector<Qt::Alignment> m_alignment;
    std::vector<QBrush> m_background;
};

} // namespace forms
