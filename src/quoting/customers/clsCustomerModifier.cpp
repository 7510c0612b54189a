/*
 * Saves a customer inside one transaction. It reads the stored account number, writes the row
 * through the update procedure, and, when the number changed and no other customer still holds the
 * old one, rewrites the old number to the new one in every linking table the schema has.
 * AccountNumberHolders filters a fixed list of table and column pairs down to those the schema
 * knows. A failure or an exception puts the caller's record set back as it was.
 */
#include "clsCustomerModifier.h"
#include "DataConnection.h"
#include "clsCustomerFetcher.h"

#include "db/ContactsTable.h"
#include "db/CustomerTable.h"
#include "db/QuoteIndexTable.h"
#include "db/Sql.h"
#include "db/TruckTable.h"
#include "modDBFunctionsBrindlow.h"

namespace c = db::tblcustomer;

QList<QPair<QString, QString>> clsCustomerModifier::AccountNumberHolders()
{
    // Tables of other subsystems count once they are part of the schema.
    static const QList<QPair<QString, QString>> known = {
        {db::tblcontacts::table, db::tblcontacts::CustNo},
        {db::tbltruck::table, db::tbltruck::CustNo},
        {db::quoteindex::table, db::quoteindex::ACCOUNT},
        {"ForkInspection", "CustNo"},
        {"tblRates", "CustNo"},
        {"tblDeptHours", "CustNo"},
        {"tblTechnicians", "CustNo"},
        {"QUOTE", "CustNo"},
    };
    QList<QPair<QString, QString>> present;
    for (const auto& holder : known) {
        const db::Table* t = db::findTable(holder.first);
        if (t && t->column(holder.second))
            present << holder;
    }
    return present;
}

bool clsCustomerModifier::Save(db::RecordSet& customer) const
{
    // Taken before the procedure can write the new key and row version into the record, so a
    // failed save can restore it.
    const db::RecordSet before = customer;
    const QVariant id = customer.value(c::CustomerID);
    // A null or zero id is a new customer: there is no stored number to read first and none to
    // carry to other tables.
    const bool stored = !id.isNull() && id.toLongLong() != 0;
    try {
        db::Transaction tx(m_db);
        QVariant oldNo;
        if (stored) {
            const db::RecordSet current =
                db::select(m_db, db::sqlText(m_db, "SELECT {CustomerNo} FROM {tblCustomer} WHERE {CustomerID} = ?"), {id});
            // The stored row is gone: false, as for a conflict, before anything is written and
            // without a commit.
            if (current.isEmpty())
                return false;
            oldNo = current.value(c::CustomerNo);
        }
        if (!modDBFunctionsBrindlow::UpdateByStoredProc(customer, c::table, m_db)) {
            // The procedure found the row changed since it was read; the record goes back to what
            // the caller passed in.
            customer = before;
            return false;
        }
        const QString newNo = customer.text(c::CustomerNo);
        // Compared exactly: a change of letter case is carried too, so every link reads alike. Rows
        // of an old number that another customer still has belong to that one as well and stay.
        if (stored && !oldNo.isNull() && oldNo.toString() != newNo
            && !clsCustomerFetcher(m_db).NoUsedByOther(oldNo.toString(), id.toInt())) {
            // Names are quoted for the backend so they read as the schema spells them; the numbers
            // go as parameters. Example: old number A1 changed to B2 rewrites every A1 in each
            // holder column to B2.
            const db::Backend b = db::backendOf(m_db);
            for (const auto& [table, column] : AccountNumberHolders())
                db::exec(m_db, "UPDATE " + db::quoteName(b, table) + " SET " + db::quoteName(b, column) + " = ? WHERE "
                                   + db::quoteName(b, column) + " = ?",
                         {newNo, oldNo});
        }
        // The commit comes only after the row and every link were written; the early returns above
        // never reach it.
        tx.commit();
        return true;
    } catch (...) {
        customer = before;
        throw;
    }
}
