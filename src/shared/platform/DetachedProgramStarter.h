#pragma once

#include "ProgramStarter.h"

namespace platform {

// Starts programs detached: the program runs in a session of its own and is not this program's
// child, so nothing waits for it or is left behind when it ends.
class DetachedProgramStarter : public ProgramStarter {
public:
    StartResult startPath(const QString& path, const QStringList& arguments = {},
                          const QString& secret = {}) override;
};

} // namespace platform
