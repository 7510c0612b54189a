#pragma once
#include <QDate>

// What the calendar and the appointment book hand to the window they open: the day it starts on
// (the appointment book frmAppointment, the weekly scheduler frmApptSchd).
class SelectedDateLink
{
public:
    virtual ~SelectedDateLink() = default;
    virtual void setSelectedDate(const QDate& day) = 0;
};
