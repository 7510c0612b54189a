#pragma once

// The proposal calendar, the appointment book and the weekly scheduler.
namespace CalendarWindows {
// Registers the windows with the program's window registry.
void registerWindows();
} // namespace CalendarWindows
