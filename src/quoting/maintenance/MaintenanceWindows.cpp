/*
 * Ties each planned-maintenance window to the way the registry shows it (child, modal or plain
 * window) and to a factory lambda. Registering creates nothing, because each lambda builds a fresh
 * window only when it is called.
 */
#include "MaintenanceWindows.h"

#include "XwWindows.h"
#include "frmBudgetPM.h"
#include "frmDlrPMparts.h"
#include "frmPMPartList.h"
#include "frmTxControl.h"
#include "frmXwMDI.h"
#include "frmPMSeries.h"
#include "frmPMjob.h"
#include "frmPMselect.h"

namespace maintenance {

void registerWindows()
{
    using XwWindows::Kind;
    XwWindows::registerWindow(XwWindows::Window::frmBudgetPM, Kind::Child, [] { return new frmBudgetPM; });
    XwWindows::registerWindow(XwWindows::Window::frmPMjob, Kind::Child, [] { return new frmPMjob; });
    XwWindows::registerWindow(XwWindows::Window::frmPMSeries, Kind::Modal, [] { return new frmPMSeries; });
    XwWindows::registerWindow(XwWindows::Window::frmPMselect, Kind::Child, [] { return new frmPMselect; });
    XwWindows::registerWindow(XwWindows::Window::frmDlrPMparts, Kind::Child, [] { return new frmDlrPMparts; });
    XwWindows::registerWindow(XwWindows::Window::frmPMPartList, Kind::Modal, [] { return new frmPMPartList; });
    // frmTxControl is the only plain window here, and the only one whose constructor gets an
    // argument, the MDI frame's instance.
    XwWindows::registerWindow(XwWindows::Window::frmTxControl, Kind::Window, [] { return new frmTxControl(frmXwMDI::instance()); });
}

} // namespace maintenance
