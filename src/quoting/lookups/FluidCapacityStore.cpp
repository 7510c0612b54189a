#include "FluidCapacityStore.h"

#include "DistinctValues.h"

#include "db/PMCapTable.h"
#include "db/Sql.h"

namespace FluidCapacityStore {

db::RecordSet models(const QSqlDatabase& conn)
{
    // Thousands of models with a few rows each: one pass over the model index beats a step per model.
    return DistinctValues::read(conn, db::pmcap::table, db::pmcap::Model, DistinctValues::Compare::Many);
}

db::RecordSet capacities(const QSqlDatabase& conn, const QString& model)
{
    QVariantList params;
    const QString test = db::keyEquals(conn, db::pmcap::Model, model, params);
    return db::select(conn,
                      db::sqlText(conn, "SELECT DISTINCT {Series}, {Fluid}, {Qty}, {Measure} FROM {PMCAP} WHERE ") + test
                          + db::sqlText(conn, " ORDER BY {Series}, {Fluid}, {Qty}, {Measure}"),
                      params);
}

} // namespace FluidCapacityStore
