#include "MaintenanceWindows.h"

#include "XwWindows.h"
#include "frmBudgetPM.h"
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
}

} // namespace maintenance
