#pragma once
#include "MdbColumnInfo.h"
#include <QList>
#include <QString>

namespace mdb {

// A user table of a desktop database: its name, its columns in stored order,
// and the row count its definition records (what mdb-count prints; a file
// that was not closed cleanly can record fewer rows than it holds).
class MdbTableInfo
{
public:
    MdbTableInfo() = default;
    MdbTableInfo(const QString& name, const QList<MdbColumnInfo>& columns, qint64 rowCount);

    QString name() const { return m_name; }
    const QList<MdbColumnInfo>& columns() const { return m_columns; }
    qint64 rowCount() const { return m_rowCount; }
    // Position of the column, letter case ignored; -1 when there is none.
    int columnIndex(const QString& column) const;
    QStringList columnNames() const;

private:
    QString m_name;
    QList<MdbColumnInfo> m_columns;
    qint64 m_rowCount = 0;
};

} // namespace mdb
