/*
 * Registers the calendar's three windows with XwWindows, each with a factory that builds the
 * window when it is needed. The two child windows are built without a parent; the modal scheduler
 * is parented to the MDI frame.
 */
#include "CalendarWindows.h"

#include "XwWindows.h"
#include "frmAppointment.h"
#include "frmApptSchd.h"
#include "frmF1Cal.h"
#include "frmXwMDI.h"

namespace CalendarWindows {

void registerWindows()
{
    XwWindows::registerWindow(XwWindows::Window::frmF1Cal, XwWindows::Kind::Child, [] { return new frmF1Cal; });
    XwWindows::registerWindow(XwWindows::Window::frmAppointment, XwWindows::Kind::Child, [] { return new frmAppointment; });
    XwWindows::registerWindow(XwWindows::Window::frmApptSchd, XwWindows::Kind::Modal, [] { return new frmApptSchd(frmXwMDI::instance()); });
}

} // namespace CalendarWindows
