/*
 * Reaches the installed clock and gives its time cut to whole seconds.
 */
#include "Clock.h"

#include "Installed.h"
#include "SystemClock.h"

namespace platform {

Clock::~Clock() = default;

Clock& clock() { return Installed<Clock, SystemClock>::current(); }
void setClock(Clock* c) { Installed<Clock, SystemClock>::standIn = c; }

QDateTime nowInWholeSeconds()
{
    QDateTime now = clock().now();
    // Rebuilding from hour, minute and second drops milliseconds: 9:07:00.750 becomes 9:07:00.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

} // namespace platform
