#pragma once

// The service proposal windows, registered by name for the rest of the program.
namespace proposals {
void registerWindows();
}
