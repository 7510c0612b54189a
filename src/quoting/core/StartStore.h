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

// The start-up's reads, made on the thread that opens the connection while the windows are built.
// While the object lives, the first call of each routine above with the same day takes what was
// read ahead, or throws the error that reading met, instead of reading again; what is not taken is
// dropped with the object. Nothing is shown from it before the log-in has been admitted.
class ReadAhead
{
public:
    // noticeCutoff: the day old open proposals are counted before; none when the start window
    // shows no notice (then no count is read).
    ReadAhead(const QSqlDatabase& conn, const std::optional<QDate>& noticeCutoff, const QDate& today);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
};

} // namespace StartStore
