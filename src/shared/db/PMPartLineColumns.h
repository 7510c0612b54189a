#pragma once
#include "Schema.h"

namespace db {

// The part-line columns that a truck's PM lines and a series template's lines share, in their
// order: level letter, maker code, part number, description, part type, quantity.
namespace pmpartline {
inline constexpr int MfrSize = 3;
inline constexpr int PartNoSize = 16;
inline constexpr int DescriptionSize = 50;
} // namespace pmpartline

std::vector<Column> pmPartLineColumns();

} // namespace db
