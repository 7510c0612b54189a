#pragma once
#include "db/Connection.h"

#include <QSqlDatabase>

namespace customers {

// The connection a data-access class works on: the one it is given, else the program's.
inline QSqlDatabase dataConnection(const QSqlDatabase& given)
{
    return given.isValid() ? given : db::programConnection();
}

} // namespace customers
