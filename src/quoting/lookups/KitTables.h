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

// The kit lookups' reads. Texts go in and come out as stored (scrambled where the table scrambles
// them); database errors pass on.
// The makers that have kits, one row each, codes as stored.
db::RecordSet kitMakers(const QSqlDatabase& conn);
// Every brand: code and name.
db::RecordSet brands(const QSqlDatabase& conn);
// The code of the brand of that name; empty when there is none.
db::RecordSet brandCode(const QSqlDatabase& conn, const QString& name);
// The distinct model ranges of a maker's kits.
db::RecordSet models(const QSqlDatabase& conn, const QString& maker);
// The kit type codes of a maker's model range, and the types of those codes.
db::RecordSet typeCodes(const QSqlDatabase& conn, const QString& maker, const QString& model);
db::RecordSet typesOfCodes(const QSqlDatabase& conn, const QVariantList& codes);
// The code of a kit type; empty when there is none.
db::RecordSet typeCode(const QSqlDatabase& conn, const QString& type);
// A maker's kits of a model range and type code: series, type, kit number and comments.
db::RecordSet kits(const QSqlDatabase& conn, const QString& maker, const QString& model, qint16 code);
// The kit numbers whose contents hold a part number.
QStringList kitsHolding(const QSqlDatabase& conn, const QString& part);
// A kit's rows as the kit search shows them: brand, model range, series, kit type, type, kit
// number and comments, the kit number compared as a number.
db::RecordSet kitRows(const QSqlDatabase& conn, const QString& kitNumber);

} // namespace KitTables
