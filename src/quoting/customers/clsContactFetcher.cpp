#include "clsContactFetcher.h"
#include "DataConnection.h"

#include "db/ContactsTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

namespace ct = db::tblcontacts;

clsContactFetcher::clsContactFetcher(const QSqlDatabase& connection)
    : m_db(customers::dataConnection(connection))
{
}

db::RecordSet clsContactFetcher::GetById(qint32 contactId) const
{
    return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {tblContacts} WHERE {ContactID} = ?"), {contactId});
}

db::RecordSet clsContactFetcher::GetByNo(const QString& accountNo) const
{
    return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {tblContacts} WHERE {CustNo} = ? ORDER BY {ContactID}"),
                      {accountNo.trimmed()});
}

db::RecordSet clsContactFetcher::GetEmpty() const
{
    return db::StoredProcedures::getEmpty(m_db, ct::table);
}

db::RecordSet clsContactFetcher::GetList(const QString& pattern) const
{
    return customers::listOrSearch(m_db, pattern,
                                   "SELECT * FROM {tblContacts} ORDER BY {ContactLast}, {ContactFirst}, {ContactID}",
                                   "qryContactLikeSegment", "PartOfContactName");
}
