#pragma once
#include "Schema.h"

namespace db {

// One row per service proposal; its lines in Quotes carry its XwQuoteID.
namespace quoteindex {
inline const QString table = QStringLiteral("QuoteIndex");
inline const QString ACCOUNT = QStringLiteral("ACCOUNT #");
inline const QString Quote = QStringLiteral("Quote #");
inline const QString QuoteDate = QStringLiteral("Quote Date");
inline const QString ContactDate = QStringLiteral("Contact Date");
inline const QString ContactType = QStringLiteral("Contact Type");
inline const QString Status = QStringLiteral("Status");
inline const QString XwQuoteID = QStringLiteral("XwQuoteID");
inline const QString CustName = QStringLiteral("CustName");
inline const QString TruckSn = QStringLiteral("Truck s/n");
inline const QString TransChrg = QStringLiteral("TransChrg");
inline const QString TravelChrg = QStringLiteral("TravelChrg");
inline const QString Parts = QStringLiteral("Parts");
inline const QString Labor = QStringLiteral("Labor");
inline const QString ServZone = QStringLiteral("ServZone");

// Status codes the programs themselves use; the others are named in StatusCodes.
inline constexpr int StatusOpen = 0;
inline constexpr int StatusPartsUnavailable = 32;
// Contact Type of a proposal without customer.
inline constexpr int ContactQuickProposal = 5;
} // namespace quoteindex

Table quoteIndexTable();

} // namespace db
