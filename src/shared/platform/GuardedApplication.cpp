/*
 * Runs each event delivery of the application inside a try block, so an exception thrown in a
 * handler stops in notify. There showEscapedException puts its description in a critical box, and
 * the event counts as unhandled.
 */
#include "GuardedApplication.h"

#include "MessageBoxes.h"

#include <exception>

namespace platform {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showEscapedException();
    }
    // Reached only after a caught exception: the event is reported as not handled.
    return false;
}

void GuardedApplication::showEscapedException()
{
    QString description;
    try {
        // Rethrows the exception being handled. Outside a catch block there is none, and the
        // language then ends the program.
        throw;
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        description = QStringLiteral("An unexpected error occurred.");
    }
    // A box that itself fails must not take the program down.
    try {
        msgBox(description, Buttons::Ok, Icon::Critical);
    } catch (...) {
        qWarning("%s", qPrintable(description));
    }
}

} // namespace platform
