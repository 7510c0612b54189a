#include "ProposalWindows.h"

#include "XwWindows.h"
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
    XwWindows::registerWindow("frmJobCust", Kind::Child, [] { return new frmJobCust; });
    XwWindows::registerWindow("frmCustmJob", Kind::Child, [] { return new frmCustmJob; });
    XwWindows::registerWindow("frmCJupdate", Kind::Child, [] { return new frmCJupdate; });
    XwWindows::registerWindow("frmDescEdit", Kind::Child, [] { return new frmDescEdit; });
    XwWindows::registerWindow("frmObjViewr", Kind::Child, [] { return new frmObjViewr; });
    XwWindows::registerWindow("frmTrvlTran", Kind::Child, [] { return new frmTrvlTran; });
    XwWindows::registerWindow("frmItemRpt", Kind::Child, [] { return new frmItemRpt; });
    XwWindows::registerWindow("frmGetAddress", Kind::Modal, [] { return new frmGetAddress(frmXwMDI::instance()); });
    XwWindows::registerWindow("frmServOp", Kind::Child, [] { return new frmServOp; });
    XwWindows::registerWindow("frmJobDescrip", Kind::Child, [] { return new frmJobDescrip; });
    XwWindows::registerWindow("frmJobForm", Kind::Child, [] { return new frmJobForm; });
    XwWindows::registerWindow("frmLineItem", Kind::Child, [] { return new frmLineItem; });
    XwWindows::registerWindow("frmDlrLineItem", Kind::Child, [] { return new frmDlrLineItem; });
    XwWindows::registerWindow("frmQuoteSel", Kind::Child, [] { return new frmQuoteSel; });
    XwWindows::registerWindow("frmStatusGraph", Kind::Child, [] { return new frmStatusGraph; });
}

} // namespace proposals
