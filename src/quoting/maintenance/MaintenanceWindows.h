#pragma once

namespace maintenance {

// Registers the planned-maintenance windows with the program's window registry.
void registerWindows();

} // namespace maintenance
