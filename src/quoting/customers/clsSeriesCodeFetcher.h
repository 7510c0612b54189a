#pragma once
#include "DataConnection.h"
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Reads the planned-maintenance series codes into record sets cut off from the connection.
class clsSeriesCodeFetcher : private customers::DataAccess
{
public:
    using DataAccess::DataAccess;

    // Every code in order for the empty text; otherwise those that contain the text, wildcard
    // characters included as typed.
    db::RecordSet GetList(const QString& pattern = QString()) const;
};
