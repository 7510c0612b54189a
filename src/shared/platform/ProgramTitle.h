#pragma once

#include <QString>

namespace platform {

// The running program's own title ("TorvanSuite", "Xwplus"): the title of every
// message box, input box and print dialog that is given none. Set once at start-up.
QString programTitle();
void setProgramTitle(const QString& title);

} // namespace platform
