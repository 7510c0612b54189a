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
    XwWindows::registerWindow("frmBudgetPM", Kind::Child, [] { return new frmBudgetPM; });
    XwWindows::registerWindow("frmPMjob", Kind::Child, [] { return new frmPMjob; });
    XwWindows::registerWindow("frmPMSeries", Kind::Modal, [] { return new frmPMSeries; });
    XwWindows::registerWindow("frmPMselect", Kind::Child, [] { return new frmPMselect; });
    XwWindows::registerWindow("frmDlrPMparts", Kind::Child, [] { return new frmDlrPMparts; });
    XwWindows::registerWindow("frmPMPartList", Kind::Modal, [] { return new frmPMPartList; });
    XwWindows::registerWindow("frmTxControl", Kind::Window, [] { return new frmTxControl(frmXwMDI::instance()); });
}

} // namespace maintenance
