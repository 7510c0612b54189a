#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace Xwdeclr {

// Everything back to the values a new run starts with: program start and tests.
void reset();

// The program's start: arguments are the command-line words after the program's name (log-in,
// "-" in the place of the password, data source). Runs the single-instance test, the command-line
// check, reads the password from the launcher (password() is called once the command line is
// right), checks the log-in, opens the connection, shows the frame, the splash and the start
// window. True when the start window is up (the caller then runs the event loop); false when
// start-up ended the program (the reason was shown).
bool Main(const QStringList& arguments, const std::function<QString()>& password);
// Registers the windows of the quoting core with XwWindows; Main does it.
void RegisterWindows();
// Ends the program as EXIT does: every window closes, then the connection.
void EndProgram();
// Set by EndProgram until the next Main (or reset).
bool ProgramEnded();

} // namespace Xwdeclr
