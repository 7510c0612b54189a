#include "Clock.h"

#include "SystemClock.h"

namespace platform {

Clock::~Clock() = default;

namespace {
Clock* installed = nullptr;
}

Clock& clock()
{
    static SystemClock real;
    return installed ? *installed : real;
}

void setClock(Clock* c)
{
    installed = c;
}

} // namespace platform
