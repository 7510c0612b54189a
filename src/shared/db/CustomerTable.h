/*
 * Names tblCustomer and its columns as string constants and declares customerTable(), which builds
 * the table's description from them. The strings are the exact column names, so code that reads or
 * writes a customer uses these constants rather than literals. CustomerID is the automatic key the
 * schema gives the table; CustomerNo, the account number, is a separate column.
 */
#pragma once
#include "Schema.h"

namespace db {

// Customers. CustomerNo, the account number, links the contacts, trucks and proposals.
namespace tblcustomer {
inline const QString table = QStringLiteral("tblCustomer");
// The table's automatic key, distinct from the account number held in CustomerNo.
inline const QString CustomerID = QStringLiteral("CustomerID");
// Indexed but not unique, so a lookup by account number can return more than one row.
inline const QString CustomerNo = QStringLiteral("CustomerNo");
inline const QString CustomerName = QStringLiteral("CustomerName");
inline const QString CusAddr1 = QStringLiteral("CusAddr1");
inline const QString CusAddr2 = QStringLiteral("CusAddr2");
inline const QString CusAddr3 = QStringLiteral("CusAddr3");
inline const QString CusCity = QStringLiteral("CusCity");
inline const QString CusCounty = QStringLiteral("CusCounty");
inline const QString CusState = QStringLiteral("CusState");
inline const QString CusZipCode = QStringLiteral("CusZipCode");
inline const QString CusPhone1 = QStringLiteral("CusPhone1");
inline const QString CusFAX1 = QStringLiteral("CusFAX1");
inline const QString CusComments = QStringLiteral("CusComments");
inline const QString ShipToAddr1 = QStringLiteral("ShipToAddr1");
inline const QString ShipToAddr2 = QStringLiteral("ShipToAddr2");
inline const QString ShipToCity = QStringLiteral("ShipToCity");
inline const QString ShipToCounty = QStringLiteral("ShipToCounty");
inline const QString ShipToState = QStringLiteral("ShipToState");
inline const QString ShipToZip = QStringLiteral("ShipToZip");
inline const QString CusMgmtUnit = QStringLiteral("CusMgmtUnit");
inline const QString CusDealerNumber = QStringLiteral("CusDealerNumber");
inline const QString CusApplication = QStringLiteral("CusApplication");
inline const QString CusAuthPerson1 = QStringLiteral("CusAuthPerson1");
inline const QString CusAuthPerson2 = QStringLiteral("CusAuthPerson2");
inline const QString CusStartDate = QStringLiteral("CusStartDate");
inline const QString CusMarkUp = QStringLiteral("CusMarkUp");
inline const QString CusServiceDiscount = QStringLiteral("CusServiceDiscount");
inline const QString CusPartsDiscount = QStringLiteral("CusPartsDiscount");
// Held as text of at most ten characters rather than as a date, so its value is whatever was
// typed.
inline const QString CusLastReviewDate = QStringLiteral("CusLastReviewDate");
inline const QString CusXwIDCode = QStringLiteral("CusXwIDCode");
inline const QString CusMatrixStatus = QStringLiteral("CusMatrixStatus");
// Text rather than a number, so code that tests the zone compares strings.
inline const QString CusServiceCode = QStringLiteral("CusServiceCode");
inline const QString CusUpsizeTs = QStringLiteral("CusUpsizeTs");
inline const QString CusRTripMiles = QStringLiteral("CusRTripMiles");
inline const QString CusRTripHours = QStringLiteral("CusRTripHours");
inline const QString CusAddSource = QStringLiteral("CusAddSource");
inline const QString CusShopPercent = QStringLiteral("CusShopPercent");
inline const QString CusCostPerMile = QStringLiteral("CusCostPerMile");
} // namespace tblcustomer

// Builds the description with the columns in the order above. It adds two non-unique indexes: one
// over name, key, city, state and account number, one over account number alone.
Table customerTable();

} // namespace db
