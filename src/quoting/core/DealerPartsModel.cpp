/*
 * Holds one dealer price list in memory as a vector of items, whose last row is always the empty
 * one for a new item. reload() fills it from the table named in Table, with sql() putting the
 * list's own column names into each statement. setData() changes items only in memory and marks
 * them dirty. commitRow() writes one dirty row by insert or by versioned update, and deleteRow()
 * deletes under the row version. The concur_ts bytes read with each row are what guard both
 * writes.
 */
#include "DealerPartsModel.h"

#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/VersionedWrite.h"
#include "db/BrandTable.h"
#include "platform/Sheet.h"

QStringList DealerPartsModel::makerCodes(const QSqlDatabase& db)
{
    // Brands whose make code is empty are left out, and only the make code of each row goes into
    // the list, in code order.
    const db::RecordSet makers = db::select(
        db, db::sqlText(db, "SELECT {MakeCode}, {BrandName} FROM {tblBrand} WHERE LENGTH({MakeCode}) > 0 ORDER BY {MakeCode}"));
    QStringList codes;
    for (int r = 0; r < makers.rowCount(); ++r)
        codes << makers.value(r, db::tblbrand::MakeCode).toString();
    return codes;
}

int DealerPartsModel::maxLength(int column)
{
    switch (column) {
    case Mfr:
        return 3;
    case PartNum:
        return 30;
    case Descrip:
        return 50;
    default: // a price takes any length: the column holds any amount
        return 0;
    }
}

DealerPartsModel::DealerPartsModel(Table table, QObject* parent) : QAbstractTableModel(parent), m_table(std::move(table))
{
    // The model starts with the empty row alone, so a grid shown before reload() still has a row
    // to type a new item into.
    m_items.emplace_back();
}

// Fills the placeholders with braced names before db::sqlText: %table and %key come from name and
// key, and %mfr to %price from columns[0] to columns[3], which must all exist. %order lists
// orderBy and then the key, so rows equal on the sort columns keep a fixed order; orderBy {"Code"}
// with key "ID" gives {Code}, {ID}.
QString DealerPartsModel::sql(const QSqlDatabase& db, QString text) const
{
    const QStringList& c = m_table.columns;
    QStringList order;
    for (const QString& column : m_table.orderBy)
        order << "{" + column + "}";
    order << "{" + m_table.key + "}";
    text.replace("%table", "{" + m_table.name + "}").replace("%key", "{" + m_table.key + "}");
    text.replace("%mfr", "{" + c[0] + "}").replace("%part", "{" + c[1] + "}");
    text.replace("%descrip", "{" + c[2] + "}").replace("%price", "{" + c[3] + "}");
    text.replace("%order", order.join(", "));
    return db::sqlText(db, text);
}

void DealerPartsModel::reload(const QSqlDatabase& db)
{
    const db::RecordSet rs =
        db::select(db, sql(db, "SELECT %mfr, %part, %descrip, %price, %key, {concur_ts} FROM %table ORDER BY %order"));
    // The query runs before the reset begins, so a db::DbError from it leaves the items, and any
    // unwritten edits, as they were.
    beginResetModel();
    m_items.clear();
    for (int r = 0; r < rs.rowCount(); ++r) {
        Item item;
        const QStringList& c = m_table.columns;
        item.mfr = rs.value(r, c[0]).toString();
        item.partNum = rs.value(r, c[1]).toString();
        item.descrip = rs.value(r, c[2]).toString();
        item.price = rs.value(r, c[3]);
        item.key = rs.value(r, m_table.key);
        item.version = rs.value(r, db::kConcurTs).toByteArray();
        m_items.push_back(item);
    }
    m_items.emplace_back();
    endResetModel();
}

int DealerPartsModel::storedCount() const
{
    return int(m_items.size()) - 1;
}

bool DealerPartsModel::isDirty(int row) const
{
    return row >= 0 && row < int(m_items.size()) && m_items[size_t(row)].dirty;
}

QString DealerPartsModel::refusedPrice(int row) const
{
    return row >= 0 && row < int(m_items.size()) ? m_items[size_t(row)].refusedPrice : QString();
}

DealerPartsModel::Commit DealerPartsModel::commitRow(const QSqlDatabase& db, int row)
{
    // Clean rows, and rows out of range, have nothing to write.
    if (!isDirty(row))
        return Commit::Written;
    Item& item = m_items[size_t(row)];
    if (!item.refusedPrice.isNull())
        return Commit::PriceRefused;
    const QStringList& columns = m_table.columns;
    const QVariantList values{item.mfr, item.partNum, item.descrip, item.price};
    if (item.key.isNull()) {
        // A new row typed into and then emptied again loses its mark without touching the
        // database, e.g. an MFR typed and erased before leaving the row.
        if (item.mfr.isEmpty() && item.partNum.isEmpty() && item.descrip.isEmpty() && item.price.isNull()) {
            item.dirty = false;
            return Commit::Written;
        }
        const db::InsertedRow written = db::insertVersioned(db, m_table.name, columns, values, m_table.key);
        item.key = written.key;
        item.version = written.version;
        item.dirty = false;
        // The new item keeps its place until the list is read again; a new empty row follows.
        const int end = int(m_items.size());
        beginInsertRows({}, end, end);
        m_items.emplace_back();
        endInsertRows();
        return Commit::Written;
    }
    // No version back means the row was changed or deleted since it was read: the item keeps its
    // edits and stays dirty until a reload() drops them.
    const auto version = db::updateVersioned(db, m_table.name, m_table.key, item.key, item.version, columns, values);
    if (!version)
        return Commit::ChangedMeanwhile;
    item.version = *version;
    item.dirty = false;
    return Commit::Written;
}

bool DealerPartsModel::deleteRow(const QSqlDatabase& db, int row)
{
    if (row < 0 || row >= storedCount())
        return false;
    const Item& item = m_items[size_t(row)];
    if (item.key.isNull()) {
        // Typed but never written: only the grid had it.
        beginRemoveRows({}, row, row);
        m_items.erase(m_items.begin() + row);
        endRemoveRows();
        return true;
    }
    // One row removed means key and version still matched; any other count leaves the item in the
    // list and returns false.
    const int gone =
        db::execAffected(db, sql(db, "DELETE FROM %table WHERE %key = ? AND {concur_ts} = ?"), {item.key, item.version});
    if (gone != 1)
        return false;
    beginRemoveRows({}, row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
    return true;
}

int DealerPartsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int DealerPartsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DealerPartsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Item& item = m_items[size_t(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == Price)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Mfr:
        return item.mfr;
    case PartNum:
        return item.partNum;
    case Descrip:
        return item.descrip;
    case Price:
        // A refused price shows as typed, in place of the stored one, so the clerk sees what to
        // mend.
        if (!item.refusedPrice.isNull())
            return item.refusedPrice;
        return item.price.isNull() ? QString() : XwFormat::number(item.price.toDouble(), "#,###.00");
    case Version:
        // The version bytes as upper-case hex: bytes 01 AF show as 0x01AF.
        return item.version.isEmpty() ? QString() : "0x" + item.version.toHex().toUpper();
    }
    return {};
}

QVariant DealerPartsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const captions[] = {"MFR", "Part #", "Description", "Price", "concur_ts"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section]) : QVariant();
}

Qt::ItemFlags DealerPartsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() != Version)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DealerPartsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() == Version)
        return false;
    Item& item = m_items[size_t(index.row())];
    QString text = value.toString();
    // Text is cut to the column's length and, outside the description, made upper case; the price
    // has no length limit, so only the case applies.
    if (const int longest = maxLength(index.column()); longest > 0)
        text = text.left(longest);
    if (index.column() != Descrip)
        text = text.toUpper();
    QString* field = index.column() == Mfr ? &item.mfr : index.column() == PartNum ? &item.partNum : &item.descrip;
    if (index.column() == Price) {
        text = text.trimmed();
        bool ok = false;
        const double price = platform::Sheet::readNumber(text, &ok);
        // Empty text is a valid entry meaning no price; only non-empty text that reads as no
        // number is refused.
        if (!text.isEmpty() && !ok) {
            // Kept as typed, for the clerk to see and mend; the row cannot be written so.
            if (text == item.refusedPrice)
                return true;
            item.refusedPrice = text;
            item.dirty = true;
            emit dataChanged(index, index);
            return true;
        }
        const bool wasRefused = !item.refusedPrice.isNull();
        item.refusedPrice = QString();
        // The price as shown, given back unchanged, is no change: the row is not written.
        if (!wasRefused && (text == data(index).toString() || (ok && !item.price.isNull() && price == item.price.toDouble())))
            return true;
        item.price = text.isEmpty() ? QVariant() : QVariant(price);
    } else {
        // The same text again leaves the row's mark as it was.
        if (text == *field)
            return true;
        *field = text;
    }
    item.dirty = true;
    emit dataChanged(index, index);
    return true;
}
