#pragma once
#include "db/RecordSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// What the start window reads at start-up and from its menus: the price data's version and date,
// and the counts behind the follow-up notice.
namespace StartStore {

// The TempData row: the version of the price data and the date it was made (may be Null).
struct PriceData
{
    QString version;
    QVariant date;
};
// The row, or nothing when the table is empty.
std::optional<PriceData> priceData(const QSqlDatabase& conn);

// Open proposals dated before the day.
int openProposalsBefore(const QSqlDatabase& conn, const QDate& day);
// Open proposals whose follow-up falls on the day.
int followUpsOn(const QSqlDatabase& conn, const QDate& day);
// Appointments on the day.
int appointmentsOn(const QSqlDatabase& conn, const QDate& day);

// The dealer's first-zone service, travel and transport rates and mark-up (empty without a dealer row).
db::RecordSet dealerRates(const QSqlDatabase& conn);

} // namespace StartStore
