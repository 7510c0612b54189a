#pragma once
#include "Encoder.h"

#include <QSqlDatabase>

namespace lookups {

// Finds the step under which the loaded kit tables were scrambled: the largest step from 40 down
// under which VKTkey's key unscrambles to checkText. Sets Xwdeclr::VktKeyStep to it (0 when none
// fits or the table is empty) and gives Xwdeclr::KitEncoder() that step (1, showing texts as
// stored, when none fits). Returns the step found. Database errors pass on to the caller.
qint16 GetEncodeRate(const QSqlDatabase& conn, const QString& checkText = Encoder::kitCheckText());

} // namespace lookups
