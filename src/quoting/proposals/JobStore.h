#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// What the job windows read from the catalogue and the custom-job library, and the dealer's guide
// hours they keep per job code. Every statement takes its values as parameters; a failure throws
// db::DbError.
namespace JobStore {

// The detail lines (XwFOU) of a job code.
QStringList DetailLines(const QSqlDatabase& conn, const QString& jobCode);

// The maker's parts of a job code: the recommended (XwTWO) or the additional ones (XwTHR).
enum class Catalogue { Recommended, Additional };
int CataloguePartCount(const QSqlDatabase& conn, Catalogue list, const QString& jobCode);
// Part number, description, comment, the maker's quantity, the dealer quantity and the list price,
// in the order of the descriptions.
db::RecordSet CatalogueParts(const QSqlDatabase& conn, Catalogue list, const QString& jobCode);

// The guide hours of a job code; none without a ServLabor row.
std::optional<double> GuideHours(const QSqlDatabase& conn, const QString& jobCode);
// Makes the hours the job code's guide: its row is changed, or added when it has none. When
// another workstation adds the row between the two, that row is changed.
void StoreGuideHours(const QSqlDatabase& conn, const QString& jobCode, double hours);

// The titles of the dealer's custom jobs (CustJobIndex), in the order of their numbers.
QStringList CustomJobTitles(const QSqlDatabase& conn);
// The number of the first custom job of that title; none when no job has it.
std::optional<int> CustomJobNumber(const QSqlDatabase& conn, const QString& title);
// Part number, description, quantity and price of each part of a custom job (CustomJob).
db::RecordSet CustomJobParts(const QSqlDatabase& conn, int jobNumber);

} // namespace JobStore
