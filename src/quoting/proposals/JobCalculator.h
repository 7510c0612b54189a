#pragma once

#include <QString>

// The shop-supply and labour arithmetic of the two job windows. Each step reads the amounts the
// window shows (a typed rate, hours or percentage as typed, a figure in the cents it shows) and
// shows its results in the cents the window then shows, so that each intermediate amount is the
// one the user sees before it is used again. Nothing typed is rounded before it is used. The
// windows run these steps on their boxes and figures; calculate() runs them on texts of its own.
namespace JobCalculator {

// Amount patterns of the figures: totals, and the charges of the Shop Supplies tab.
inline constexpr const char* TotalPattern = "##,##0.00";
inline constexpr const char* ChargePattern = "##,###.00";

// An amount rounded to cents, halves away from zero.
double cents(double amount);
// Rate times hours.
double laborTotal(double rate, double hours);
// A percentage of an amount (the parts and labour percentages of the shop supplies).
double percentOf(double amount, double percent);
// The sum of shown amounts.
double sum(double a, double b);
double sum(double a, double b, double c);

// The boxes and figures of the Shop Supplies and Labor / Notes tabs.
enum class Figure {
    Parts,          // lblParts, the parts grand total
    PartsPercent,   // txtPartsRate
    MiscParts,      // lblMiscParts
    Rate1,          // txtRate1
    Hours1,         // txtHours1
    LaborTotal,     // lblLaborTtl
    LaborPercent,   // txtLaborRate
    MiscLabor,      // lblMiscLabor
    ShopSupplies,   // txtTtlSupply
    Environ,        // txtEnviron
    Rate2,          // txtRate2
    Hours2,         // txtHours2
    Grand,          // lblGrand, the parts total of the Labor / Notes tab
    EnviroSupplies, // lblEnviro
    LaborCharge,    // lblLbrTotal
    ProcedureTotal, // lblProcTotal
};

// Where the figures are shown, as texts.
class Figures
{
public:
    virtual ~Figures() = default;
    virtual QString figureText(Figure figure) const = 0;
    virtual void showFigure(Figure figure, const QString& text) = 0;
    // Whether the labour total follows rate and hours (a tire job's is its mounting charge).
    virtual bool laborEditable() const { return true; }

    // The amount a figure shows.
    double shown(Figure figure) const;
    void showAmount(Figure figure, double amount, const char* pattern);
};

// The parts grand total, on both tabs.
void partsTotal(Figures& f, double total);
// After a key in txtPartsRate: misc parts and shop supplies.
void partsPercentage(Figures& f);
// After a key in txtRate1, txtHours1 or txtLaborRate: labour total, misc labour, shop supplies.
void laborPercentage(Figures& f);
// Leaving txtEnviron: the box shows the charge in cents, which is then the charge.
double environLeft(Figures& f);
// Environmental/Supplies: the shop supplies plus an environmental charge.
void enviroSupplies(Figures& f, double enviroCharge, const char* pattern);
// The labour total from the Labor / Notes boxes, and the procedure total.
void procedureTotal(Figures& f);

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

// The whole chain, the steps in the order a clerk runs them in either window from the Shop
// Supplies tab (percentages, rate and hours, environmental charge, Add to Job) to the Labor /
// Notes tab.
Charges calculate(const Inputs& in);

} // namespace JobCalculator
