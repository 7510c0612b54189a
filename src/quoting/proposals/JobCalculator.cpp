#include "JobCalculator.h"

#include "platform/Rounding.h"

namespace JobCalculator {

double cents(double amount)
{
    return platform::roundHalfAway(amount, 2);
}

double laborTotal(double rate, double hours)
{
    return cents(rate * hours);
}

double percentOf(double amount, double percent)
{
    return cents(amount * percent / 100);
}

double sum(double a, double b)
{
    return cents(a + b);
}

double sum(double a, double b, double c)
{
    return cents(a + b + c);
}

double enteredCharge(double typed)
{
    return cents(typed);
}

Charges calculate(const Inputs& in)
{
    Charges c;
    c.laborTotal = laborTotal(in.laborRate, in.hours);
    c.miscLabor = percentOf(c.laborTotal, in.laborPercent);
    c.miscParts = percentOf(cents(in.partsTotal), in.partsPercent);
    c.shopSupplies = sum(c.miscLabor, c.miscParts);
    c.enviroSupplies = sum(c.shopSupplies, enteredCharge(in.enviroCharge));
    c.procedureTotal = sum(c.laborTotal, cents(in.partsTotal), c.enviroSupplies);
    return c;
}

} // namespace JobCalculator
