#include "CustomerWindows.h"

#include "XwWindows.h"
#include "frmContactData.h"
#include "frmCustData.h"
#include "frmCustFind.h"

namespace customers {

void registerWindows()
{
    using XwWindows::Kind;
    XwWindows::registerWindow("frmCustFind", Kind::Child, [] { return new frmCustFind; });
    XwWindows::registerWindow("frmCustData", Kind::Child, [] { return new frmCustData; });
    XwWindows::registerWindow("frmContactData", Kind::Child, [] { return new frmContactData; });
}

} // namespace customers
