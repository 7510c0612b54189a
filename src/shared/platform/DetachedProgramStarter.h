#pragma once

#include "ProgramStarter.h"

namespace platform {

// Starts programs with QProcess::startDetached.
class DetachedProgramStarter : public ProgramStarter {
public:
    StartResult startPath(const QString& path, const QStringList& arguments = {}) override;
};

} // namespace platform
