#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// How near to a step (relative to the value) counts as on it: far above the error of a few
// double operations, far below a cent of any amount the programs handle.
bool near(double x, double step)
{
    return std::fabs(x - step) < 1e-9 * std::max(1.0, std::fabs(x));
}
} // namespace

double roundHalfAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double x = value * scale;
    const double nearest = std::round(x);
    if (near(x, nearest))
        return nearest / scale;
    const double floor = std::floor(x);
    if (near(x, floor + 0.5))
        return (x > 0 ? floor + 1 : floor) / scale;
    return nearest / scale;
}

double cutTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double x = value * scale;
    const double nearest = std::round(x);
    return (near(x, nearest) ? nearest : std::trunc(x)) / scale;
}

} // namespace platform
