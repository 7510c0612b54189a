#pragma once

#include "platform/Clock.h"

namespace fakes {

// A clock that stands still until a test moves it.
class FakeClock : public platform::Clock {
public:
    // Starts at 15 March 2004, 09:30 local time.
    FakeClock();
    explicit FakeClock(const QDateTime& start);

    QDateTime now() const override;
    void set(const QDateTime& now);
    void advanceSeconds(qint64 seconds);
    void advanceDays(qint64 days);

private:
    QDateTime m_now;
};

} // namespace fakes
