#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>

// Reads customers into record sets cut off from the connection. A fetch that finds nothing
// returns an empty record set; database failures are thrown as db::DbError.
class clsCustomerFetcher
{
public:
    explicit clsCustomerFetcher(const QSqlDatabase& connection = QSqlDatabase());

    db::RecordSet GetById(qint32 customerId) const;
    // The same row, for the confidential terms, which edit it.
    db::RecordSet GetByIdUpdateable(qint32 customerId) const { return GetById(customerId); }
    // Blanks at both ends of the account number do not count.
    db::RecordSet GetByNo(const QString& accountNo) const;
    db::RecordSet GetEmptyRecordset() const;
    // Every customer by name for the empty text; otherwise those whose name contains the text,
    // wildcard characters included as typed.
    db::RecordSet GetList(const QString& pattern = QString()) const;
    // The customer locator's list: CustomerID, CustomerName, CusCity, CusState and CustomerNo of
    // every customer by name.
    db::RecordSet GetLocatorList() const;
    // Whether a customer other than customerId has the account number.
    bool NoUsedByOther(const QString& accountNo, qint32 customerId) const;

private:
    QSqlDatabase m_db;
};
