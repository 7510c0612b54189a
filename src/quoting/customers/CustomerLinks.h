#pragma once
#include <QString>
#include <QVariant>

// What the customer windows ask of each other, so that none includes another one's header.

// The customer window frmCustData.
class CustDataLink
{
public:
    virtual ~CustDataLink() = default;
    // The id of the customer shown, which the confidential terms read.
    virtual QVariant CustomerId() const = 0;
};

// The contact window frmContactData.
class ContactDataLink
{
public:
    virtual ~ContactDataLink() = default;
    // A new contact goes to that customer's account.
    virtual void SetCustomerNo(const QString& accountNo) = 0;
};

// The truck window frmTruckData, beside what other windows ask of it (TruckDataLink).
class NewTruckLink
{
public:
    virtual ~NewTruckLink() = default;
    // Opens the window for a new truck of that customer.
    virtual void NewTruck(const QString& accountNo) = 0;
};
