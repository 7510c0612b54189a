#pragma once

#include "Clock.h"

namespace platform {

// Local time of the machine.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
};

} // namespace platform
