#pragma once

#include "Beeper.h"

namespace platform {

// QApplication::beep(); silent without a QApplication.
class QtBeeper : public Beeper {
public:
    void beep() override;
};

} // namespace platform
