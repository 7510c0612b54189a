#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace Xwdeclr {

// Everything back to the values a new run starts with: program start and tests.
void reset();

// The program's start: arguments are the command-line words after the program's name (log-in,
// "-" in the place of the password, data source). Runs the single-instance test, the command-line
// check, reads the launcher's ticket (ticket() is called once the command line is right), opens
// the connection, checks the log-in and redeems the ticket, shows the frame, the splash and the
// start window. True when the start window is up (the caller then runs the event loop); false when
// start-up ended the program (the reason was shown).
bool Main(const QStringList& arguments, const std::function<QString()>& ticket);
// Registers the windows of the quoting core with XwWindows; Main does it.
void RegisterWindows();
// Ends the program as EXIT does: every window closes, then the connection.
void EndProgram();
// Set by EndProgram until the next Main (or reset).
bool ProgramEnded();

} // namespace Xwdeclr
