/*
 * Registers each proposal window with XwWindows under its Window name, with its kind and a lambda
 * that builds a new instance each time it is called. Only frmGetAddress is modal, and it receives
 * the main MDI window as its parent. The same call installs ProposalJobsUnsaved as the program's
 * test for unsaved work, tying the end of the program to the proposal's saved copy.
 */
#include "ProposalWindows.h"

#include "ProposalLines.h"
#include "XwWindows.h"
#include "XwdeclrStartup.h"
#include "frmCJupdate.h"
#include "frmCustmJob.h"
#include "frmDescEdit.h"
#include "frmDlrLineItem.h"
#include "frmGetAddress.h"
#include "frmItemRpt.h"
#include "frmJobCust.h"
#include "frmJobDescrip.h"
#include "frmJobForm.h"
#include "frmLineItem.h"
#include "frmObjViewr.h"
#include "frmServOp.h"
#include "frmTrvlTran.h"
#include "frmXwMDI.h"
#include "frmQuoteSel.h"
#include "frmStatusGraph.h"

namespace proposals {

void registerWindows()
{
    using XwWindows::Kind;
    XwWindows::registerWindow(XwWindows::Window::frmJobCust, Kind::Child, [] { return new frmJobCust; });
    XwWindows::registerWindow(XwWindows::Window::frmCustmJob, Kind::Child, [] { return new frmCustmJob; });
    XwWindows::registerWindow(XwWindows::Window::frmCJupdate, Kind::Child, [] { return new frmCJupdate; });
    XwWindows::registerWindow(XwWindows::Window::frmDescEdit, Kind::Child, [] { return new frmDescEdit; });
    XwWindows::registerWindow(XwWindows::Window::frmObjViewr, Kind::Child, [] { return new frmObjViewr; });
    XwWindows::registerWindow(XwWindows::Window::frmTrvlTran, Kind::Child, [] { return new frmTrvlTran; });
    XwWindows::registerWindow(XwWindows::Window::frmItemRpt, Kind::Child, [] { return new frmItemRpt; });
    // frmXwMDI::instance() is read when the lambda runs, not at registration.
    XwWindows::registerWindow(XwWindows::Window::frmGetAddress, Kind::Modal, [] { return new frmGetAddress(frmXwMDI::instance()); });
    XwWindows::registerWindow(XwWindows::Window::frmServOp, Kind::Child, [] { return new frmServOp; });
    XwWindows::registerWindow(XwWindows::Window::frmJobDescrip, Kind::Child, [] { return new frmJobDescrip; });
    XwWindows::registerWindow(XwWindows::Window::frmJobForm, Kind::Child, [] { return new frmJobForm; });
    XwWindows::registerWindow(XwWindows::Window::frmLineItem, Kind::Child, [] { return new frmLineItem; });
    XwWindows::registerWindow(XwWindows::Window::frmDlrLineItem, Kind::Child, [] { return new frmDlrLineItem; });
    XwWindows::registerWindow(XwWindows::Window::frmQuoteSel, Kind::Child, [] { return new frmQuoteSel; });
    XwWindows::registerWindow(XwWindows::Window::frmStatusGraph, Kind::Child, [] { return new frmStatusGraph; });
    // A proposal without jobs never blocks the program from ending.
    Xwdeclr::SetUnsavedWorkTest(&XwSupprt::ProposalJobsUnsaved);
}

} // namespace proposals
