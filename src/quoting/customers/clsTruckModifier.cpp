/*
 * Passes the truck's record set to the shared stored-procedure update for the truck table on the
 * connection held by the base.
 */
#include "clsTruckModifier.h"
#include "DataConnection.h"

#include "db/TruckTable.h"
#include "modDBFunctionsBrindlow.h"

bool clsTruckModifier::Save(db::RecordSet& truck) const
{
    return modDBFunctionsBrindlow::UpdateByStoredProc(truck, db::tbltruck::table, m_db);
}
