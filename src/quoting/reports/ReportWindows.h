#pragma once

// The report wizard and its viewer.
namespace ReportWindows {
// Registers the wizard with the program's window registry.
void registerWindows();
} // namespace ReportWindows
