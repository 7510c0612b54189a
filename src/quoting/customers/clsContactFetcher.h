#pragma once
#include "DataConnection.h"
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Reads contacts into record sets cut off from the connection. A fetch that finds nothing
// returns an empty record set; database failures are thrown as db::DbError.
class clsContactFetcher : private customers::AccountRows
{
public:
    explicit clsContactFetcher(const QSqlDatabase& connection = QSqlDatabase());

    using AccountRows::GetById;
    // The contacts of one customer in the order they were added; blanks at both ends of the
    // account number do not count.
    using AccountRows::GetByNo;
    db::RecordSet GetEmpty() const { return emptyRecord(); }
    // Every contact by last and first name for the empty text; otherwise those whose last or
    // first name contains the text, wildcard characters included as typed.
    db::RecordSet GetList(const QString& pattern = QString()) const;
};
