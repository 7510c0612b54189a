#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The service job descriptions (ServJobs) the letter quotes and the description editor keeps.
// Each throws db::DbError.
namespace JobDescriptionStore {

// JobCode, JobSubCode, jobtitle, JobDescription, ServJobID and concur_ts of every description, by
// code and sub-code.
db::RecordSet All(const QSqlDatabase& conn);

// jobtitle and JobDescription of one code's descriptions, by sub-code.
db::RecordSet OfCode(const QSqlDatabase& conn, const QString& code);

struct Description
{
    QVariant id; // ServJobID
    QString code;
    int subCode = 0;
    QString title;
    QString text;
};
// Writes a description when its row still has the row version read; false, with nothing written,
// when another workstation changed or deleted it first.
bool Update(const QSqlDatabase& conn, const Description& description, const QVariant& rowVersion);

} // namespace JobDescriptionStore
