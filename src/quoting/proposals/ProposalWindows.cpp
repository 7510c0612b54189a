#include "ProposalWindows.h"

#include "XwWindows.h"
#include "frmGetAddress.h"
#include "frmItemRpt.h"
#include "frmObjViewr.h"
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
}

} // namespace proposals
