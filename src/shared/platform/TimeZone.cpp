#include "TimeZone.h"

#include <cstdlib>
#include <ctime>

namespace platform {

void nameLocalTimeZone()
{
    // A TZ that is set, even empty, is the user's choice.
    if (std::getenv("TZ"))
        return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}

} // namespace platform
