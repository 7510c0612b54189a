/*
 * Hands contact writes and deletes to the stored-procedure helpers of modDBFunctionsBrindlow,
 * naming the contacts table, its key column and the connection held by the base.
 */
#include "clsContactModifier.h"
#include "DataConnection.h"

#include "db/ContactsTable.h"
#include "modDBFunctionsBrindlow.h"

namespace ct = db::tblcontacts;

bool clsContactModifier::Save(db::RecordSet& contact) const
{
    return modDBFunctionsBrindlow::UpdateByStoredProc(contact, ct::table, m_db);
}

bool clsContactModifier::DeleteContact(qint32 contactId, const QVariant& rowVersion) const
{
    return modDBFunctionsBrindlow::DeleteByStoredProc(contactId, ct::ContactID, rowVersion, ct::table, m_db);
}
