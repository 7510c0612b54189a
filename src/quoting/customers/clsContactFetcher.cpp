/*
 * Reads contacts through the shared account-row base, which is given the contacts table, its key
 * column and its account-number column; only the name list is built in this file.
 */
#include "clsContactFetcher.h"
#include "DataConnection.h"

#include "db/ContactsTable.h"
#include "db/Sql.h"

namespace ct = db::tblcontacts;

clsContactFetcher::clsContactFetcher(const QSqlDatabase& connection)
    : AccountRows(connection, ct::table, ct::ContactID, ct::CustNo)
{
}

db::RecordSet clsContactFetcher::GetList(const QString& pattern) const
{
    // listOrSearch takes the full-list statement for the empty text and the named search query
    // with its parameter for any other text; ContactID last in the order keeps contacts of the
    // same name in a fixed order.
    return customers::listOrSearch(m_db, pattern,
                                   "SELECT * FROM {tblContacts} ORDER BY {ContactLast}, {ContactFirst}, {ContactID}",
                                   "qryContactLikeSegment", "PartOfContactName");
}
