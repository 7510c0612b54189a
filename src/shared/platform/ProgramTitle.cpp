/*
 * Keeps the title set at start-up in a function-local static; programTitle falls back to the
 * application name while the stored title is empty.
 */
#include "ProgramTitle.h"

#include <QCoreApplication>

namespace platform {

namespace {
QString& storedTitle()
{
    static QString title;
    return title;
}
} // namespace

QString programTitle()
{
    const QString& title = storedTitle();
    if (!title.isEmpty())
        return title;
    return QCoreApplication::applicationName();
}

void setProgramTitle(const QString& title)
{
    storedTitle() = title;
}

} // namespace platform
