/*
 * Keeps one help window for the whole program. It is made on first use under the top window of the
 * owner last given to InitHelp, or with no parent once that owner is gone, and it is deleted when
 * closed. Every Help call shows a page in it, and HelpQuit closes it.
 */
#include "ContextIDs.h"

#include "frmHelp.h"

#include <QPointer>
#include <QWidget>

namespace ContextIDs {

namespace {
QPointer<QWidget> g_owner;
QPointer<frmHelp> g_window;

frmHelp* window()
{
    // QPointer becomes null once the closed window is deleted, so the next call builds a fresh
    // one.
    if (!g_window) {
        // A help window of its own beside the program's windows, as the original's help was.
        g_window = new frmHelp(g_owner ? g_owner->window() : nullptr);
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return g_window;
}
} // namespace

void InitHelp(QWidget* owner)
{
    g_owner = owner;
}

QWidget* helpOwner()
{
    return g_owner;
}

QString topicPath(int contextId)
{
    return QStringLiteral(":/help/%1.html").arg(contextId);
}

void HelpContext(int contextId)
{
    window()->showTopic(contextId);
}

void HelpContents()
{
    window()->showContents();
}

void HelpSearch()
{
    window()->showSearch(QString());
}

void HelpSearchKey(const QString& key)
{
    window()->showSearch(key.trimmed());
}

void HelpDefaultTopic()
{
    HelpContext(DefaultTopic);
}

void HelpQuit()
{
    if (g_window)
        g_window->close();
}

frmHelp* helpWindow()
{
    return g_window;
}

} // namespace ContextIDs
