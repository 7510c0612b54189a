#pragma once

#include <QDate>
#include <QDateTime>

namespace platform {

// The time of day and the date, replaceable so that tests can fix them.
class Clock {
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;
    virtual QDate today() const { return now().date(); }
};

Clock& clock();
// The clock's time in whole seconds: what is stored and compared again reads back alike on every
// backend.
QDateTime nowInWholeSeconds();
// Installs a double; nullptr restores the system clock. The caller keeps ownership.
void setClock(Clock* clock);

} // namespace platform
