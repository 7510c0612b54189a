#include "clsSeriesCodeFetcher.h"
#include "DataConnection.h"

clsSeriesCodeFetcher::clsSeriesCodeFetcher(const QSqlDatabase& connection)
    : m_db(customers::dataConnection(connection))
{
}

db::RecordSet clsSeriesCodeFetcher::GetList(const QString& pattern) const
{
    return customers::listOrSearch(m_db, pattern, "SELECT * FROM {tblSeriesCode} ORDER BY {SeriesCode}",
                                   "qryPatternInSeriesCode", "PartOfSerialNumber");
}
