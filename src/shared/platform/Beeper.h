#pragma once

namespace platform {

// The short warning sound of the original (Beep).
class Beeper {
public:
    virtual ~Beeper();
    virtual void beep() = 0;
};

Beeper& beeper();
// Installs a double; nullptr restores the real beeper. The caller keeps ownership.
void setBeeper(Beeper* beeper);
// Shorthand for beeper().beep().
void beep();

} // namespace platform
