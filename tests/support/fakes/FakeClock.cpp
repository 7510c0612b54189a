/*
 * A test clock holding one time that now() returns unchanged; only set() and the advance calls
 * move it, by seconds or by calendar days.
 */
#include "FakeClock.h"

namespace fakes {

FakeClock::FakeClock()
    : m_now(QDate(2004, 3, 15), QTime(9, 30))
{
}

FakeClock::FakeClock(const QDateTime& start)
    : m_now(start)
{
}

QDateTime FakeClock::now() const
{
    return m_now;
}

void FakeClock::set(const QDateTime& now)
{
    m_now = now;
}

void FakeClock::advanceSeconds(qint64 seconds)
{
    m_now = m_now.addSecs(seconds);
}

void FakeClock::advanceDays(qint64 days)
{
    m_now = m_now.addDays(days);
}

} // namespace fakes
