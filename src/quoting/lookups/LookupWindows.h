#pragma once

// The parts and component lookups: OEM prices, remanufactured parts, tires, forks, chains and
// fluid capacities.
namespace LookupWindows {
// Registers the windows with the program's window registry.
void registerWindows();
} // namespace LookupWindows
