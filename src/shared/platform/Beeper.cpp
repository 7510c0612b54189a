#include "Beeper.h"

#include "QtBeeper.h"

namespace platform {

Beeper::~Beeper() = default;

namespace {
Beeper* installed = nullptr;
}

Beeper& beeper()
{
    static QtBeeper real;
    return installed ? *installed : real;
}

void setBeeper(Beeper* b)
{
    installed = b;
}

void beep()
{
    beeper().beep();
}

} // namespace platform
