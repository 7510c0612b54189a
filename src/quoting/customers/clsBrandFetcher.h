#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Reads truck brands into record sets cut off from the connection.
class clsBrandFetcher
{
public:
    explicit clsBrandFetcher(const QSqlDatabase& connection = QSqlDatabase());

    // Every brand by name for the empty text; otherwise those whose name or code contains the
    // text, wildcard characters included as typed.
    db::RecordSet GetList(const QString& pattern = QString()) const;
    // The brands whose two-letter code equals the code.
    db::RecordSet GetByCode(const QString& brandCode) const;

private:
    QSqlDatabase m_db;
};
