/*
 * beep() goes to whatever Installed<Beeper, QtBeeper>::current() yields; setBeeper writes that
 * template's standIn.
 */
#include "Beeper.h"

#include "Installed.h"
#include "QtBeeper.h"

namespace platform {

Beeper::~Beeper() = default;

Beeper& beeper() { return Installed<Beeper, QtBeeper>::current(); }
void setBeeper(Beeper* b) { Installed<Beeper, QtBeeper>::standIn = b; }

void beep()
{
    beeper().beep();
}

} // namespace platform
