#pragma once
#include <QString>

class QWidget;
class frmHelp;

// Online help: HTML pages, one per context number, shown in the help window. The window that
// called InitHelp last owns the help window (the start window, the report wizard while it is open).
namespace ContextIDs {

inline constexpr int SetupHelp = 4270;     // the dealer programs and the options window
inline constexpr int DefaultTopic = 64000;

void InitHelp(QWidget* owner);
QWidget* helpOwner();

// Shows the topic of a context number.
void HelpContext(int contextId);
// Shows the contents page.
void HelpContents();
// Shows the help window with its search box ready for a word.
void HelpSearch();
// Shows the search with a word already typed.
void HelpSearchKey(const QString& key);
// Shows the default topic.
void HelpDefaultTopic();
// Closes the help window.
void HelpQuit();

// The help window while it is open, else nullptr.
frmHelp* helpWindow();
// The resource path of a context number's page (":/help/4270.html").
QString topicPath(int contextId);

} // namespace ContextIDs
