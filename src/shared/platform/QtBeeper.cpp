/*
 * Beeps through QApplication only when the running application is one.
 */
#include "QtBeeper.h"

#include <QApplication>

namespace platform {

void QtBeeper::beep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace platform
