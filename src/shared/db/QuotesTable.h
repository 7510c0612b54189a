#pragma once
#include "Schema.h"

namespace db {

// The typed line rows of a saved proposal, under the XwQuoteID of its QuoteIndex row.
namespace quotes {
inline const QString table = QStringLiteral("Quotes");
inline const QString XwQuoteID = QStringLiteral("XwQuoteID");
inline const QString LineItem = QStringLiteral("LineItem");
inline const QString PartNo = QStringLiteral("Part #");
inline const QString Description = QStringLiteral("Description");
inline const QString Qty = QStringLiteral("Qty");
inline const QString Price = QStringLiteral("Price");

// Composed descriptions are cut to this many characters.
inline constexpr int DescriptionSize = 80;
} // namespace quotes

Table quotesTable();

} // namespace db
