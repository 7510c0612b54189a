/*
 * Fills a test database with the records that a proposal is priced and printed with. The dealer is
 * one row with rates for zones 1 to 4. Customers, contacts and trucks start from the empty record
 * that the program's fetcher classes return and are written with the matching modifier classes.
 * Each helper stops the whole run with qFatal when a save fails, so no test goes on with
 * half-written data. addContact hands back the contact's ID so a test can point a proposal at that
 * contact.
 */
#pragma once
// The dealer, customers, contacts and trucks that a proposal is priced and printed with.
#include "ProposalFixture.h"

#include "clsContactFetcher.h"
#include "clsContactModifier.h"
#include "clsCustomerFetcher.h"
#include "clsCustomerModifier.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/ContactsTable.h"
#include "db/CustomerTable.h"
#include "db/DlrDataTable.h"
#include "db/TruckTable.h"

namespace pf {

// The dealer record: zone z has the labour rate 70 + 10 z, travel 45 + 10 z, transport 50 + 10 z.
inline void addDealer(const QSqlDatabase& conn, const QVariant& fax = "(555) 010-2000")
{
    namespace d = db::dlrdata;
    // The delete comes first, so there is only ever one dealer row, even after an earlier call.
    // The fax parameter is a QVariant so a test can pass a null one for a dealer without a fax.
    db::exec(conn, db::sqlText(conn, "DELETE FROM {DLRDATA}"));
    QStringList cols{d::DEALERSHIP_NAME, d::Address, d::CITY, d::State, d::ZIP, d::PHONE, d::FAX, d::MARK_UP_FACTOR};
    QVariantList row{"Torvan Lift Service", "400 Industrial Way", "Springfield", "IL", "62701", "(555) 010-1000", fax, 1};
    // Columns and values are appended in the same order, so each zone's rate lines up with its
    // column. For example, zone 2 gets service 90, travel 65 and transport 70.
    for (int z = 1; z <= 4; ++z) {
        cols << d::ServRate(z) << d::TrvlRate(z) << d::TransRate(z);
        row << 70 + 10 * z << 45 + 10 * z << 50 + 10 * z;
    }
    db::insertRows(conn, d::table, cols, {row});
}

inline void addCustomer(const QSqlDatabase& conn, const QString& no, const QString& name, const QString& city = "Peoria")
{
    namespace c = db::tblcustomer;
    db::RecordSet rs = clsCustomerFetcher(conn).GetEmptyRecordset();
    rs.setValue(c::CustomerNo, no);
    rs.setValue(c::CustomerName, name);
    rs.setValue(c::ShipToAddr1, "1 Dock St");
    rs.setValue(c::ShipToCity, city);
    rs.setValue(c::ShipToState, "IL");
    rs.setValue(c::ShipToZip, "61602");
    rs.setValue(c::CusAddr1, "PO Box 77");
    rs.setValue(c::CusAddr2, "Accounts Payable");
    rs.setValue(c::CusCity, city);
    rs.setValue(c::CusState, "IL");
    rs.setValue(c::CusZipCode, "61601");
    rs.setValue(c::CusServiceCode, 2);
    if (!clsCustomerModifier(conn).Save(rs))
        qFatal("customer not written");
}

inline qint32 addContact(const QSqlDatabase& conn, const QString& custNo, const QString& title, const QString& first,
                         const QString& last)
{
    namespace k = db::tblcontacts;
    db::RecordSet rs = clsContactFetcher(conn).GetEmpty();
    rs.setValue(k::CustNo, custNo);
    rs.setValue(k::ContactTitle, title);
    rs.setValue(k::ContactFirst, first);
    rs.setValue(k::ContactLast, last);
    if (!clsContactModifier(conn).Save(rs))
        qFatal("contact not written");
    // The ID is read back from the record after Save, so callers get the key the saved contact
    // holds.
    return rs.value(k::ContactID).toInt();
}

// A truck; values left null where none is given.
inline void addTruck(const QSqlDatabase& conn, const QString& custNo, const QString& serial, const QString& model,
                     const QVariantMap& more = {})
{
    namespace t = db::tbltruck;
    db::RecordSet rs = clsTruckFetcher(conn).GetEmpty();
    rs.setValue(t::CustNo, custNo);
    rs.setValue(t::SerialNumber, serial);
    rs.setValue(t::ModelNo, model);
    // The keys of more are column names. They are set after the fixed columns, so a key naming
    // CustNo, SerialNumber or ModelNo overrides that argument.
    for (auto it = more.begin(); it != more.end(); ++it)
        rs.setValue(it.key(), it.value());
    if (!clsTruckModifier(conn).Save(rs))
        qFatal("truck not written");
}

} // namespace pf
