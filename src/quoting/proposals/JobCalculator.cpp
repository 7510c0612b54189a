#include "JobCalculator.h"

#include "platform/Rounding.h"

namespace JobCalculator {

double cents(double amount)
{
    return platform::roundHalfAway(amount, 2);
}

double laborTotal(double rate, double hours)
{
    return cents(cents(rate) * hours);
}

double percentOf(double amount, double percent)
{
    return cents(cents(amount) * percent / 100);
}

double sum(double a, double b)
{
    return cents(cents(a) + cents(b));
}

Charges calculate(const Inputs& in)
{
    Charges c;
    c.laborTotal = laborTotal(in.laborRate, in.hours);
    c.miscLabor = percentOf(c.laborTotal, in.laborPercent);
    c.miscParts = percentOf(in.partsTotal, in.partsPercent);
    c.shopSupplies = sum(c.miscLabor, c.miscParts);
    c.enviroSupplies = sum(c.shopSupplies, in.enviroCharge);
    c.procedureTotal = sum(sum(c.laborTotal, in.partsTotal), c.enviroSupplies);
    return c;
}

} // namespace JobCalculator
