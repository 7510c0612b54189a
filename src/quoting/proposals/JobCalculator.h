#pragma once

// The shop-supply and labour arithmetic of the standard job window, without the window. Every
// step takes and gives amounts rounded to the cents the window shows, so that each intermediate
// amount is the one the user sees before it is used again.
namespace JobCalculator {

// An amount rounded to cents, halves away from zero.
double cents(double amount);
// Rate times hours.
double laborTotal(double rate, double hours);
// A percentage of an amount (the parts and labour percentages of the shop supplies).
double percentOf(double amount, double percent);
// The sum of two shown amounts.
double sum(double a, double b);

struct Inputs
{
    double partsTotal = 0;   // the three parts grids together
    double partsPercent = 0; // of the parts total
    double laborRate = 0;
    double hours = 0;
    double laborPercent = 0; // of the labour total
    double enviroCharge = 0;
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

// The whole chain, as the window runs it from the Shop Supplies tab to the Labor / Notes tab.
Charges calculate(const Inputs& in);

} // namespace JobCalculator
