/*
 * Reads brands, tire brands and models through the fetcher's connection; each method runs one
 * query and returns its rows as a record set.
 */
#include "clsBrandFetcher.h"
#include "DataConnection.h"

#include "db/Sql.h"

db::RecordSet clsBrandFetcher::GetList(const QString& pattern) const
{
    // An empty pattern lists every brand by name, then id; any other pattern goes to
    // qryPatternInBrand, wrapped for a match anywhere in the text.
    return customers::listOrSearch(m_db, pattern, "SELECT * FROM {tblBrand} ORDER BY {BrandName}, {BrandId}",
                                   "qryPatternInBrand", "PartOfSerialNumber");
}

db::RecordSet clsBrandFetcher::GetByCode(const QString& brandCode) const
{
    return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {tblBrand} WHERE {Brand} = ? ORDER BY {BrandId}"),
                      {brandCode});
}

db::RecordSet clsBrandFetcher::GetTireBrands() const
{
    return db::select(m_db, db::sqlText(m_db, "SELECT {Brand} FROM {TireBrands}"));
}

db::RecordSet clsBrandFetcher::GetModels() const
{
    return db::select(m_db, db::sqlText(m_db, "SELECT {MODEL} FROM {TorvanModels} ORDER BY {MODEL}"));
}

db::RecordSet clsBrandFetcher::GetModels(const QVariant& brandCode) const
{
    // DISTINCT keeps each model of that brand once, however many rows repeat it.
    return db::select(m_db, db::sqlText(m_db, "SELECT DISTINCT {MODEL} FROM {TorvanModels} WHERE {BRAND} = ? ORDER BY {MODEL}"),
                      {brandCode});
}
