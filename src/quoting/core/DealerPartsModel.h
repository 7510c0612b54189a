#pragma once
#include <QAbstractTableModel>
#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <vector>

// One of the dealer's own price lists (line items, PM parts) as an editable table: MFR, Part #,
// Description, Price and the hidden row version, in the list's order, with an empty row below
// them for a new item. Edits stay in the model until commitRow() writes the row, as a bound grid
// does when the user leaves it. A row another workstation changed or deleted since it was read is
// never overwritten.
class DealerPartsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Mfr, PartNum, Descrip, Price, Version, ColumnCount };
    // Longest text of each column; 0 for the price, which takes any amount.
    static int maxLength(int column);
    // The makers' codes the Mfr column offers, by code.
    static QStringList makerCodes(const QSqlDatabase& db);

    // Where a list lives: its table, key, the columns behind Mfr to Price and its order.
    struct Table
    {
        QString name;
        QString key;
        QStringList columns; // Mfr, PartNum, Descrip, Price
        QStringList orderBy;
    };

    explicit DealerPartsModel(Table table, QObject* parent = nullptr);

    // Reads every item again; edits not written are dropped. Throws db::DbError.
    void reload(const QSqlDatabase& db);
    // Items read (the empty row not counted).
    int storedCount() const;
    bool isDirty(int row) const;

    // A price typed that is no number ("1,5") stays in its cell as typed and keeps the row from
    // being written; this gives it, or a null text when the row's price is a number or none.
    QString refusedPrice(int row) const;

    enum class Commit {
        Written,          // or nothing to write
        ChangedMeanwhile, // nothing written: the caller tells the clerk and reads every row again
        PriceRefused,     // nothing written: refusedPrice() says what the cell holds
    };
    // Writes the row when it was changed: a new item is inserted, a changed one updated under its
    // row version. Throws db::DbError when the database refused it: the row stays as typed,
    // unwritten.
    Commit commitRow(const QSqlDatabase& db, int row);
    // Deletes a stored row under its row version; false and throws as above.
    bool deleteRow(const QSqlDatabase& db, int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    struct Item
    {
        QVariant key; // null: not stored yet
        QByteArray version;
        QString mfr;
        QString partNum;
        QString descrip;
        QVariant price; // null: none
        QString refusedPrice; // a price typed that is no number; null when none
        bool dirty = false;
    };
    // The statement with the list's names in braces.
    QString sql(const QSqlDatabase& db, QString text) const;

    Table m_table;

    std::vector<Item> m_items; // the last one is the empty row
};
