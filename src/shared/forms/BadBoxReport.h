#pragma once
#include "RecordBinding.h"

#include <optional>

// How a window tells the clerk about a box whose text its column cannot take.
namespace forms {

// Shows the box's message and puts the focus into the box, on its page.
void reportBadBox(const BadBox& bad);

// The binding's boxes read; the first box that holds none is reported and nothing comes back.
std::optional<Row> readOrReport(RecordBinding& binding);

} // namespace forms
