/*
 * Going through installation() loads the settings on first use, so the warnings come from that
 * load or a later one.
 */
#include "InstallationWarnings.h"

#include "InstallationSettings.h"
#include "MessageBoxes.h"

namespace platform {

void showInstallationWarnings()
{
    for (const QString& warning : installation().warnings())
        msgBox(warning, Buttons::Ok, Icon::Exclamation);
}

} // namespace platform
