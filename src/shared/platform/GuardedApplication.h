#pragma once
#include <QApplication>

namespace platform {

// The programs' application object, with a last resort: an exception that escapes a slot or an
// event handler is shown with its description and the program keeps running, instead of ending.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // What the last resort shows for an escaped exception (the current one, in a catch block).
    static void showEscapedException();
};

} // namespace platform
