/*
 * Test beeper that counts beep() calls; clear() sets the count back to zero.
 */
#pragma once

#include "platform/Beeper.h"

namespace fakes {

// Counts beeps.
class FakeBeeper : public platform::Beeper {
public:
    void beep() override;
    int count() const { return m_count; }
    void clear() { m_count = 0; }

private:
    int m_count = 0;
};

} // namespace fakes
