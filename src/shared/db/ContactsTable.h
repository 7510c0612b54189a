/*
 * Gives the contact table and its columns one spelling each as constants, shared by
 * contactsTable() and by statements that name them through sqlText's {Name} templates.
 */
#pragma once
#include "Schema.h"

namespace db {

// Contact persons of a customer, linked by its account number.
namespace tblcontacts {
// On PostgreSQL quoteName lowers this to tblcontacts, so the mixed case is kept only on other
// backends.
inline const QString table = QStringLiteral("tblContacts");
inline const QString ContactID = QStringLiteral("ContactID");
inline const QString CustNo = QStringLiteral("CustNo");
inline const QString ContactLast = QStringLiteral("ContactLast");
inline const QString ContactFirst = QStringLiteral("ContactFirst");
inline const QString ContactTitle = QStringLiteral("ContactTitle");
inline const QString ContactPosition = QStringLiteral("ContactPosition");
inline const QString ContactPhone = QStringLiteral("ContactPhone");
inline const QString ContactFax = QStringLiteral("ContactFax");
inline const QString ContactMobileNo = QStringLiteral("ContactMobileNo");
} // namespace tblcontacts

Table contactsTable();

} // namespace db
