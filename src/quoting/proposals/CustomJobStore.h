#pragma once
#include "db/RecordSet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// The library of custom jobs: their CustJobIndex rows (title and long description) and their parts
// (CustomJob). Each throws db::DbError.
namespace CustomJobStore {

// JobNum and JobDescrip of every job, by title and number.
db::RecordSet List(const QSqlDatabase& conn);
// JobNum, JobDescrip, JobLongDesc and concur_ts of one job (empty: none).
db::RecordSet Index(const QSqlDatabase& conn, int number);
// Mfr, PartNum, Descrip, Qty and Price of one job's parts.
db::RecordSet Parts(const QSqlDatabase& conn, int number);
// Every column of every job's parts.
db::RecordSet AllParts(const QSqlDatabase& conn);

struct Inserted
{
    QVariant key;
    QVariant concurTs;
};
// A new job's index row.
Inserted Insert(const QSqlDatabase& conn, const QString& title, const QString& longDescription);
// A job's title and long description when its row still has the row version read; its new row
// version, or none (nothing written) when another workstation changed or deleted it first.
std::optional<QVariant> Update(const QSqlDatabase& conn, int number, const QString& title,
                               const QString& longDescription, const QVariant& rowVersion);

// A part row as written: JobNum, Mfr, PartNum, Descrip, Qty, Price.
using PartRows = QList<QVariantList>;
// One job's parts replaced by rows, in one transaction (or the caller's).
void ReplaceParts(const QSqlDatabase& conn, int number, const PartRows& rows);
// Every job's parts replaced by rows, in one transaction.
void ReplaceAllParts(const QSqlDatabase& conn, const PartRows& rows);
// A job and its parts deleted in one transaction when its row still has the row version read;
// false, with nothing deleted, when another workstation changed or deleted it first.
bool Delete(const QSqlDatabase& conn, int number, const QVariant& rowVersion);

// The maker's list Price of a part (empty: not in the price list).
db::RecordSet ListPrice(const QSqlDatabase& conn, const QString& mfr, const QString& partNo);

} // namespace CustomJobStore
