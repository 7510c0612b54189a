#include "Clock.h"

#include "Installed.h"
#include "SystemClock.h"

namespace platform {

Clock::~Clock() = default;

Clock& clock() { return Installed<Clock, SystemClock>::current(); }
void setClock(Clock* c) { Installed<Clock, SystemClock>::standIn = c; }

} // namespace platform
