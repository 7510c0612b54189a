#include "CalendarWindows.h"

#include "XwWindows.h"
#include "frmAppointment.h"
#include "frmApptSchd.h"
#include "frmF1Cal.h"
#include "frmXwMDI.h"

namespace CalendarWindows {

void registerWindows()
{
    XwWindows::registerWindow("frmF1Cal", XwWindows::Kind::Child, [] { return new frmF1Cal; });
    XwWindows::registerWindow("frmAppointment", XwWindows::Kind::Child, [] { return new frmAppointment; });
    XwWindows::registerWindow("frmApptSchd", XwWindows::Kind::Modal, [] { return new frmApptSchd(frmXwMDI::instance()); });
}

} // namespace CalendarWindows
