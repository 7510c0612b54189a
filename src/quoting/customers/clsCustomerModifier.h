#pragma once
#include "DataConnection.h"
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Writes customers through the update procedure under the row version read with the row.
class clsCustomerModifier : private customers::DataAccess
{
public:
    using DataAccess::DataAccess;

    // Writes the current row of the record set. False when no row was written: the customer was
    // changed or deleted since it was read. A changed account number is carried, in the same
    // transaction, to every table that links to the customer by it. On success the record holds
    // the key and row version of the written row; on failure it is left as it was.
    bool Save(db::RecordSet& customer) const;

    // The tables and columns that hold a customer's account number, as far as the database has
    // them.
    static QList<QPair<QString, QString>> AccountNumberHolders();
};
