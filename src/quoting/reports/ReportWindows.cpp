/*
 * Registers the report wizard as a modal window whose factory builds it with frmXwMDI::instance()
 * as its parent.
 */
#include "ReportWindows.h"

#include "XwWindows.h"
#include "frmReportWizard.h"
#include "frmXwMDI.h"

namespace ReportWindows {

void registerWindows()
{
    XwWindows::registerWindow(XwWindows::Window::frmReportWizard, XwWindows::Kind::Modal,
                              [] { return new frmReportWizard(frmXwMDI::instance()); });
}

} // namespace ReportWindows
