/*
 * Supplies the Clock's current time as the machine's local date and time.
 */
#include "SystemClock.h"

namespace platform {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace platform
