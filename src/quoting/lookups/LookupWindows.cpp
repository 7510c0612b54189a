#include "LookupWindows.h"

#include "XwWindows.h"
#include "frmChainSel.h"
#include "frmForkInspection.h"
#include "frmForkSel.h"
#include "frmNbrSearch.h"
#include "frmOEMparts.h"
#include "frmReman.h"
#include "frmTireSel.h"
#include "frmTruckCapacity.h"
#include "frmVKT.h"

namespace LookupWindows {

void registerWindows()
{
    using XwWindows::Kind;
    XwWindows::registerWindow("frmOEMparts", Kind::Child, [] { return new frmOEMparts; });
    XwWindows::registerWindow("frmReman", Kind::Child, [] { return new frmReman; });
    XwWindows::registerWindow("frmTireSel", Kind::Child, [] { return new frmTireSel; });
    XwWindows::registerWindow("frmForkSel", Kind::Child, [] { return new frmForkSel; });
    XwWindows::registerWindow("frmChainSel", Kind::Child, [] { return new frmChainSel; });
    XwWindows::registerWindow("frmTruckCapacity", Kind::Child, [] { return new frmTruckCapacity; });
    XwWindows::registerWindow("frmForkInspection", Kind::Child, [] { return new frmForkInspection; });
    XwWindows::registerWindow("frmVKT", Kind::Child, [] { return new frmVKT; });
    XwWindows::registerWindow("frmNbrSearch", Kind::Child, [] { return new frmNbrSearch; });
}

} // namespace LookupWindows
