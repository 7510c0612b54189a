/*
 * Holds a table's name, its columns in stored order and its recorded row count; lookups compare
 * names ignoring letter case.
 */
#include "MdbTableInfo.h"

namespace mdb {

MdbTableInfo::MdbTableInfo(const QString& name, const QList<MdbColumnInfo>& columns,
                           qint64 rowCount)
    : m_name(name), m_columns(columns), m_rowCount(rowCount)
{
}

int MdbTableInfo::columnIndex(const QString& column) const
{
    // Scans in stored order, so among names equal but for case, the first one wins.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QStringList MdbTableInfo::columnNames() const
{
    QStringList names;
    for (const MdbColumnInfo& c : m_columns)
        names << c.name;
    return names;
}

} // namespace mdb
