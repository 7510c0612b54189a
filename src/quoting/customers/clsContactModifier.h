#pragma once
#include "DataConnection.h"
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Writes and deletes contacts through their procedures under the row version read with the row.
class clsContactModifier : private customers::DataAccess
{
public:
    using DataAccess::DataAccess;

    // Writes the current row; false when the contact was changed or deleted since it was read.
    bool Save(db::RecordSet& contact) const;
    // False when the contact was changed or deleted since its row version was read.
    bool DeleteContact(qint32 contactId, const QVariant& rowVersion) const;
};
