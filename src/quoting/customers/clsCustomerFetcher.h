#pragma once
#include "DataConnection.h"
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <atomic>

// Reads customers into record sets cut off from the connection. A fetch that finds nothing
// returns an empty record set; database failures are thrown as db::DbError.
class clsCustomerFetcher : private customers::AccountRows
{
public:
    explicit clsCustomerFetcher(const QSqlDatabase& connection = QSqlDatabase());

    using AccountRows::GetById;
    // The same row, for the confidential terms, which edit it.
    db::RecordSet GetByIdUpdateable(qint32 customerId) const { return GetById(customerId); }
    // Blanks at both ends of the account number do not count.
    using AccountRows::GetByNo;
    db::RecordSet GetEmptyRecordset() const { return emptyRecord(); }
    // Every customer by name for the empty text; otherwise those whose name contains the text,
    // wildcard characters included as typed.
    db::RecordSet GetList(const QString& pattern = QString()) const;
    // The customer locator's list: CustomerID, CustomerName, CusCity, CusState and CustomerNo of
    // every customer by name.
    db::RecordSet GetLocatorList() const;
    // The same on a connection of any thread: it reads through no statement kept for the program's.
    // With stop, it gives up once stop is set.
    static db::RecordSet ReadLocatorList(const QSqlDatabase& conn, const std::atomic<bool>* stop = nullptr);
    // How many customers there are.
    int Count() const;
    // Whether a customer other than customerId has the account number.
    bool NoUsedByOther(const QString& accountNo, qint32 customerId) const;
};
