#pragma once
#include "Schema.h"

namespace db {

// The suite's log-ins with one right column per application.
namespace users {
inline const QString table = QStringLiteral("Users");
inline const QString ID = QStringLiteral("ID");
inline const QString login = QStringLiteral("login");
inline const QString name = QStringLiteral("name");
inline const QString password = QStringLiteral("password");
inline const QString admin = QStringLiteral("admin");
inline const QString xwplus = QStringLiteral("xwplus");
inline const QString kelda = QStringLiteral("kelda");
inline const QString zarn = QStringLiteral("zarn");
inline const QString kirb = QStringLiteral("kirb");
// The right columns in the order the launcher offers them.
inline const QStringList rights = {zarn, kirb, kelda, xwplus, admin};
} // namespace users

Table usersTable();

} // namespace db
