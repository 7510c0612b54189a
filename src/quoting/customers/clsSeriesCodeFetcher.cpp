/*
 * Lists series codes by code, leaving the choice between the full list and a search to
 * listOrSearch with a named query and its parameter.
 */
#include "clsSeriesCodeFetcher.h"
#include "DataConnection.h"

db::RecordSet clsSeriesCodeFetcher::GetList(const QString& pattern) const
{
    return customers::listOrSearch(m_db, pattern, "SELECT * FROM {tblSeriesCode} ORDER BY {SeriesCode}",
                                   "qryPatternInSeriesCode", "PartOfSerialNumber");
}
