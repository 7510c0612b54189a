#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

namespace db {
class DbError;
}
namespace platform {
class Sheet;
}

// What the kit lookups share in reading the maker's kit tables. Some of their texts are stored
// scrambled with Xwdeclr::KitEncoder() under the step found at the kit lookup's opening.
namespace KitTables {

QString scrambled(const QString& text);
QString unscrambled(const QString& text);

// "{column} = ?" comparing exactly, letter case and blanks included: scrambled texts that differ
// only in case are different plain texts, while the database's texts compare case-blind.
QString exactly(const QSqlDatabase& conn, const QString& column);
// A column read as stored, so that DISTINCT keeps texts that differ only in case apart.
QString asStored(const QSqlDatabase& conn, const QString& column);
// The same exact compare of two expressions (quoted names, "?").
QString sameText(const QSqlDatabase& conn, const QString& left, const QString& right);

// Kit numbers shorter than 7 characters get "0" in front up to 7; longer ones stay as they are.
QString paddedKitNumber(const QString& kit);

// The distinct part numbers (unscrambled), descriptions and quantities of a kit, the kit number
// compared as a number. Database errors pass on.
db::RecordSet contents(const QSqlDatabase& conn, const QString& kit);

// The kit windows' contents grid filled with a kit's contents on the program's connection. False
// when there is nothing to show: no contents ("Kit componets not listed in database", and the
// kit becomes "0") or a failed read (its error shown).
bool fillContents(platform::Sheet& grid, QString& kit);
// The kit windows' box for a failed read.
void showError(const db::DbError& e);

} // namespace KitTables
