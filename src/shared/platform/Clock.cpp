#include "Clock.h"

#include "Installed.h"
#include "SystemClock.h"

namespace platform {

Clock::~Clock() = default;

using InstalledClock = Installed<Clock, SystemClock>;

Clock& clock()
{
    return InstalledClock::current();
}

void setClock(Clock* c)
{
    InstalledClock::standIn = c;
}

} // namespace platform
