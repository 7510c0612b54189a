#pragma once

// Rounding of amounts held as double. A product such as 0.29 * 100 comes out a hair below the
// decimal value it stands for (28.999999999999996); both routines take a value that close to
// a step as that step, so cutting does not lose a cent and halves round as written.
namespace platform {

// value rounded to decimals places, halves away from zero (2.675 gives 2.68).
double roundHalfAway(double value, int decimals);
// value cut (towards zero) to decimals places: 14.287 gives 14.28, 0.29 * 100 gives 29.
double cutTo(double value, int decimals);

} // namespace platform
