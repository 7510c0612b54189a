#include "clsSeriesCodeFetcher.h"
#include "DataConnection.h"

#include "db/Sql.h"
#include "db/StoredProcedures.h"

clsSeriesCodeFetcher::clsSeriesCodeFetcher(const QSqlDatabase& connection)
    : m_db(customers::dataConnection(connection))
{
}

db::RecordSet clsSeriesCodeFetcher::GetList(const QString& pattern) const
{
    if (pattern.isEmpty())
        return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {tblSeriesCode} ORDER BY {SeriesCode}"));
    return db::StoredProcedures::search(m_db, "qryPatternInSeriesCode",
                                        {{"PartOfSerialNumber", db::StoredProcedures::likeContaining(pattern)}});
}
