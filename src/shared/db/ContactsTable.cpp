/*
 * Builds the schema description of tblContacts from the tblcontacts name constants: an automatic
 * ContactID key, CustNo and seven more text columns, each with its own length, plus two non-unique
 * indexes.
 */
#include "ContactsTable.h"

namespace db {

Table contactsTable()
{
    using namespace tblcontacts;
    Table t;
    t.name = table;
    t.key = ContactID;
    t.concurTs = true;
    t.columns = {
        {ContactID, ColumnType::AutoKey, 0, false, {}},
        {CustNo, ColumnType::Text, 22, false, {}},
        {ContactLast, ColumnType::Text, 25, false, {}},
        {ContactFirst, ColumnType::Text, 10, false, {}},
        {ContactTitle, ColumnType::Text, 4, false, {}},
        {ContactPosition, ColumnType::Text, 25, false, {}},
        {ContactPhone, ColumnType::Text, 16, false, {}},
        {ContactFax, ColumnType::Text, 16, false, {}},
        {ContactMobileNo, ColumnType::Text, 16, false, {}},
    };
    // One index on CustNo alone, one on last name then first name, in that order.
    t.indexes = {
        {{CustNo}, false},
        {{ContactLast, ContactFirst}, false},
    };
    return t;
}

} // namespace db
