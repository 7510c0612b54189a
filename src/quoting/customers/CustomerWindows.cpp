/*
 * Registers the five customer-area windows as Child windows, each with a factory lambda that makes
 * a new instance when the registry calls it.
 */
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
    XwWindows::registerWindow(XwWindows::Window::frmCustFind, Kind::Child, [] { return new frmCustFind; });
    XwWindows::registerWindow(XwWindows::Window::frmCustData, Kind::Child, [] { return new frmCustData; });
    XwWindows::registerWindow(XwWindows::Window::frmContactData, Kind::Child, [] { return new frmContactData; });
    XwWindows::registerWindow(XwWindows::Window::frmCustConfid, Kind::Child, [] { return new frmCustConfid; });
    XwWindows::registerWindow(XwWindows::Window::frmTruckData, Kind::Child, [] { return new frmTruckData; });
}

} // namespace customers
