#pragma once
#include "db/RecordSet.h"

#include <QSqlDatabase>
#include <QString>

// The fluid capacity lookup's reads of the capacity table. Database errors pass on.
namespace FluidCapacityStore {

// The truck models, distinct and in order.
db::RecordSet models(const QSqlDatabase& conn);
// A model's series, fluid, quantity and measure, distinct and in that order.
db::RecordSet capacities(const QSqlDatabase& conn, const QString& model);

} // namespace FluidCapacityStore
