#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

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

} // namespace KitTables
