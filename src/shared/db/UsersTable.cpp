#include "UsersTable.h"

namespace db {

Table usersTable()
{
    using namespace users;
    Table t;
    t.name = table;
    t.key = ID;
    t.concurTs = true;
    t.columns = {
        {ID, ColumnType::AutoKey},
        {login, ColumnType::Text, 8, true},
        {name, ColumnType::Text, 8},
        // An Argon2id hash of the trimmed, upper-cased password; never the password itself.
        {password, ColumnType::Text, 128},
        {admin, ColumnType::SmallInt},
        {xwplus, ColumnType::SmallInt},
        {kelda, ColumnType::SmallInt},
        {zarn, ColumnType::SmallInt},
        {kirb, ColumnType::SmallInt},
    };
    t.indexes = {{{login}, true}, {{name}, false}};
    return t;
}

} // namespace db
