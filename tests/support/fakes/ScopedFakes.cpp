/*
 * The constructor points each platform service at the matching member, and the destructor sets
 * each one to nullptr. It does not restore earlier values, so destroying an inner instance clears
 * the services even while an outer one lives.
 */
#include "ScopedFakes.h"

namespace fakes {

ScopedFakes::ScopedFakes()
{
    platform::setMessageBoxes(&messages);
    platform::setFileDialogs(&files);
    platform::setClock(&clock);
    platform::setBeeper(&beeper);
    platform::setProgramStarter(&starter);
    platform::setPrintDialog(&printDialog);
    platform::setPrinter(&printer);
}

ScopedFakes::~ScopedFakes()
{
    platform::setMessageBoxes(nullptr);
    platform::setFileDialogs(nullptr);
    platform::setClock(nullptr);
    platform::setBeeper(nullptr);
    platform::setProgramStarter(nullptr);
    platform::setPrintDialog(nullptr);
    platform::setPrinter(nullptr);
}

} // namespace fakes
