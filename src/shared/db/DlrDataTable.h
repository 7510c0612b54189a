/*
 * Names DLRDATA's columns as constants. The zoned rates are functions instead, because each kind
 * has four columns whose names differ only by a trailing zone digit.
 */
#pragma once
#include "Schema.h"

namespace db {

// The one row of the dealer's own rates, texts and address.
namespace dlrdata {
inline const QString table = QStringLiteral("DLRDATA");
inline const QString ID = QStringLiteral("ID");
inline const QString DEALERSHIP_NAME = QStringLiteral("DEALERSHIP_NAME");
inline const QString Address = QStringLiteral("Address");
inline const QString CITY = QStringLiteral("CITY");
inline const QString State = QStringLiteral("State");
inline const QString ZIP = QStringLiteral("ZIP");
inline const QString PHONE = QStringLiteral("PHONE");
inline const QString FAX = QStringLiteral("FAX");
inline const QString REP = QStringLiteral("REP");
inline const QString Title = QStringLiteral("Title");
inline const QString OPENING_TEXT = QStringLiteral("OPENING_TEXT");
inline const QString CLOSING_LINE = QStringLiteral("CLOSING_LINE");
inline const QString LAST_TEXT = QStringLiteral("LAST_TEXT");
inline const QString MARK_UP_FACTOR = QStringLiteral("MARK_UP_FACTOR");
// Rates of a zone 1 to 4: zone 1 has no digit.
QString ServRate(int zone);
// As with ServRate: TrvlRate(1) is "TrvlRate" and TrvlRate(2) is "TrvlRate2".
QString TrvlRate(int zone);
QString TransRate(int zone);
// Its four columns are the only rate columns that dlrDataTable() gives no size.
QString PMRate(int zone);
inline const QString BasicPMTime = QStringLiteral("BasicPMTime");
inline const QString PlusPMTime = QStringLiteral("PlusPMTime");
inline const QString CompPMTime = QStringLiteral("CompPMTime");
} // namespace dlrdata

Table dlrDataTable();

} // namespace db
