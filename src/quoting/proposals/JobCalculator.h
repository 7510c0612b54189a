#pragma once

// The shop-supply and labour arithmetic of the two job windows, without the windows. Each step
// takes the amounts the window shows (a typed rate, hours or percentage as typed, a figure in the
// cents it shows) and gives its result rounded to the cents the window then shows, so that each
// intermediate amount is the one the user sees before it is used again. Nothing typed is rounded
// before it is used.
namespace JobCalculator {

// An amount rounded to cents, halves away from zero.
double cents(double amount);
// Rate times hours.
double laborTotal(double rate, double hours);
// A percentage of an amount (the parts and labour percentages of the shop supplies).
double percentOf(double amount, double percent);
// The sum of shown amounts.
double sum(double a, double b);
double sum(double a, double b, double c);
// An amount box left: its text becomes the amount in cents, which is then the charge.
double enteredCharge(double typed);

struct Inputs
{
    double partsTotal = 0;   // the parts grids together
    double partsPercent = 0; // of the parts total
    double laborRate = 0;
    double hours = 0;
    double laborPercent = 0; // of the labour total
    double enviroCharge = 0; // as typed
};

struct Charges
{
    double laborTotal = 0;
    double miscLabor = 0;
    double miscParts = 0;
    double shopSupplies = 0;    // misc labour plus misc parts
    double enviroSupplies = 0;  // shop supplies plus the environmental charge
    double procedureTotal = 0;  // labour plus parts plus shop supplies and environmental charge
};

// The whole chain, as either window runs it from the Shop Supplies tab to the Labor / Notes tab.
Charges calculate(const Inputs& in);

} // namespace JobCalculator
