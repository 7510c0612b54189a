#pragma once

namespace platform {

// Shows each warning of installation() in a message box with the exclamation icon.
void showInstallationWarnings();

} // namespace platform
