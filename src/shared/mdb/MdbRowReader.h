#pragma once
#include "MdbTableInfo.h"
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace mdb {

// The rows of one table, one at a time, in the order the file stores them.
// Get one from MdbFile::readRows(). Rows stream from a helper process through
// a pipe, so a table of any length is read in a fixed amount of memory.
//
// Values are QVariants of the column's type (MdbColumnInfo::valueType):
// bool, int, MdbCurrency, MdbDecimal, float, double, QDateTime, QString,
// QByteArray.
// A null value has isNull() true and still carries the column's type; an
// empty text is a non-null empty QString. Yes/no values are never null.
class MdbRowReader
{
public:
    ~MdbRowReader();
    MdbRowReader(MdbRowReader&&) noexcept;
    MdbRowReader& operator=(MdbRowReader&&) noexcept;

    const MdbTableInfo& table() const;
    // Moves to the next row; false after the last. Throws MdbError (Damaged)
    // when the file turns out damaged part way; the rows before stay valid.
    // A stored date that is no date of the years 1 to 9999 (not a number,
    // infinite, out of range) is such damage: no program writes one.
    bool next();
    // The current row, one value per column in stored order.
    const QVariantList& values() const;
    // An invalid QVariant when the position is out of range.
    QVariant value(int column) const;
    // By column name, letter case ignored. Throws MdbError (NoSuchColumn).
    QVariant value(const QString& column) const;
    // Like table().columnIndex(), but throws MdbError (NoSuchColumn).
    int columnIndex(const QString& column) const;
    qint64 rowsRead() const;
    // Stops reading early; next() then returns false. The destructor does it too.
    void close();

private:
    friend class MdbFile;
    MdbRowReader(const QString& fileName, const QString& path, const QString& table);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace mdb
