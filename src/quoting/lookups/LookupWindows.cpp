/*
 * Registers each of the nine parts and component lookup windows with the program's window registry
 * as a child window, together with a lambda that builds a new instance of it. No window is built
 * here; each one is made only when the registry calls its lambda. The registry then opens these
 * lookups by their XwWindows::Window entry.
 */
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
    XwWindows::registerWindow(XwWindows::Window::frmOEMparts, Kind::Child, [] { return new frmOEMparts; });
    XwWindows::registerWindow(XwWindows::Window::frmReman, Kind::Child, [] { return new frmReman; });
    XwWindows::registerWindow(XwWindows::Window::frmTireSel, Kind::Child, [] { return new frmTireSel; });
    XwWindows::registerWindow(XwWindows::Window::frmForkSel, Kind::Child, [] { return new frmForkSel; });
    XwWindows::registerWindow(XwWindows::Window::frmChainSel, Kind::Child, [] { return new frmChainSel; });
    XwWindows::registerWindow(XwWindows::Window::frmTruckCapacity, Kind::Child, [] { return new frmTruckCapacity; });
    XwWindows::registerWindow(XwWindows::Window::frmForkInspection, Kind::Child, [] { return new frmForkInspection; });
    XwWindows::registerWindow(XwWindows::Window::frmVKT, Kind::Child, [] { return new frmVKT; });
    XwWindows::registerWindow(XwWindows::Window::frmNbrSearch, Kind::Child, [] { return new frmNbrSearch; });
}

} // namespace LookupWindows
