#pragma once

namespace customers {

// Registers the customer, contact and truck windows with the program's window registry.
void registerWindows();

} // namespace customers
