#include "Beeper.h"

#include "Installed.h"
#include "QtBeeper.h"

namespace platform {

Beeper::~Beeper() = default;

using InstalledBeeper = Installed<Beeper, QtBeeper>;

Beeper& beeper()
{
    return InstalledBeeper::current();
}

void setBeeper(Beeper* b)
{
    InstalledBeeper::standIn = b;
}

void beep()
{
    beeper().beep();
}

} // namespace platform
