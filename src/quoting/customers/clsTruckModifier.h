#pragma once
#include "DataConnection.h"
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Writes trucks through the update procedure under the row version read with the row.
class clsTruckModifier : private customers::DataAccess
{
public:
    using DataAccess::DataAccess;

    // Writes the current row; false when the truck was changed or deleted since it was read.
    bool Save(db::RecordSet& truck) const;
};
