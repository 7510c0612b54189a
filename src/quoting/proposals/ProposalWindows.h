#pragma once

namespace proposals {

// Registers the proposal windows with the program's window registry.
void registerWindows();

} // namespace proposals
