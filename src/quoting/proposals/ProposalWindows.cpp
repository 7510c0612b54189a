#include "ProposalWindows.h"

#include "XwWindows.h"
#include "frmDlrLineItem.h"
#include "frmGetAddress.h"
#include "frmItemRpt.h"
#include "frmJobDescrip.h"
#include "frmJobForm.h"
#include "frmLineItem.h"
#include "frmObjViewr.h"
#include "frmServOp.h"
#include "frmTrvlTran.h"
#include "frmXwMDI.h"

namespace proposals {

void registerWindows()
{
    using XwWindows::Kind;
    XwWindows::registerWindow("frmObjViewr", Kind::Child, [] { return new frmObjViewr; });
    XwWindows::registerWindow("frmTrvlTran", Kind::Child, [] { return new frmTrvlTran; });
    XwWindows::registerWindow("frmItemRpt", Kind::Child, [] { return new frmItemRpt; });
    XwWindows::registerWindow("frmGetAddress", Kind::Modal, [] { return new frmGetAddress(frmXwMDI::instance()); });
    XwWindows::registerWindow("frmServOp", Kind::Child, [] { return new frmServOp; });
    XwWindows::registerWindow("frmJobDescrip", Kind::Child, [] { return new frmJobDescrip; });
    XwWindows::registerWindow("frmJobForm", Kind::Child, [] { return new frmJobForm; });
    XwWindows::registerWindow("frmLineItem", Kind::Child, [] { return new frmLineItem; });
    XwWindows::registerWindow("frmDlrLineItem", Kind::Child, [] { return new frmDlrLineItem; });
}

} // namespace proposals
