#include "CustomerWindows.h"

#include "XwWindows.h"
#include "frmContactData.h"
#include "frmCustConfid.h"
#include "frmCustData.h"
#include "frmCustFind.h"
#include "frmTruckData.h"

namespace customers {

void registerWindows()
{
    using XwWindows::Kind;
    XwWindows::registerWindow("frmCustFind", Kind::Child, [] { return new frmCustFind; });
    XwWindows::registerWindow("frmCustData", Kind::Child, [] { return new frmCustData; });
    XwWindows::registerWindow("frmContactData", Kind::Child, [] { return new frmContactData; });
    XwWindows::registerWindow("frmCustConfid", Kind::Child, [] { return new frmCustConfid; });
    XwWindows::registerWindow("frmTruckData", Kind::Child, [] { return new frmTruckData; });
}

} // namespace customers
