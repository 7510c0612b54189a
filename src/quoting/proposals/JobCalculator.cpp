/*
 * Works the job charges in cents. Each step shows its result through a Figures, and later steps
 * read that figure back as shown, not the unrounded double it came from. The steps share state
 * only through the figures, so their order matters. partsTotal comes before partsPercentage.
 * laborPercentage and environLeft come before enviroSupplies, and procedureTotal comes last.
 * calculate() replays that order on a private Texts.
 */
#include "JobCalculator.h"

#include "XwFormat.h"
#include "XwdeclrKeys.h"
#include "platform/Rounding.h"

#include <QMap>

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
    // Example: 123.45 at 7.5 percent gives 9.25875, shown as 9.26.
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

double Figures::shown(Figure figure) const
{
    // The figure's text, parsed back, so a step sees the rounded, formatted amount the window
    // shows.
    return Xwdeclr::ParseAmount(figureText(figure));
}

void Figures::showAmount(Figure figure, double amount, const char* pattern)
{
    showFigure(figure, XwFormat::number(amount, pattern));
}

void partsTotal(Figures& f, double total)
{
    f.showAmount(Figure::Parts, total, TotalPattern);
    // Grand takes Parts' text as it stands, so both tabs show the same string.
    f.showFigure(Figure::Grand, f.figureText(Figure::Parts));
}

void partsPercentage(Figures& f)
{
    f.showAmount(Figure::MiscParts, percentOf(f.shown(Figure::Parts), f.shown(Figure::PartsPercent)), ChargePattern);
    f.showAmount(Figure::ShopSupplies, sum(f.shown(Figure::MiscLabor), f.shown(Figure::MiscParts)), ChargePattern);
}

void laborPercentage(Figures& f)
{
    // When the labour total does not follow rate and hours, the LaborTotal already shown is used
    // unchanged.
    if (f.laborEditable())
        f.showAmount(Figure::LaborTotal, laborTotal(f.shown(Figure::Rate1), f.shown(Figure::Hours1)), ChargePattern);
    f.showAmount(Figure::MiscLabor, percentOf(f.shown(Figure::LaborTotal), f.shown(Figure::LaborPercent)), ChargePattern);
    f.showAmount(Figure::ShopSupplies, sum(f.shown(Figure::MiscLabor), f.shown(Figure::MiscParts)), ChargePattern);
}

double environLeft(Figures& f)
{
    const double charge = cents(f.shown(Figure::Environ));
    // The box is rewritten with the rounded charge, so what was typed is replaced by its cents.
    f.showAmount(Figure::Environ, charge, "###.00");
    return charge;
}

void enviroSupplies(Figures& f, double enviroCharge, const char* pattern)
{
    f.showAmount(Figure::EnviroSupplies, sum(f.shown(Figure::ShopSupplies), enviroCharge), pattern);
}

void procedureTotal(Figures& f)
{
    if (f.laborEditable())
        f.showAmount(Figure::LaborCharge, laborTotal(f.shown(Figure::Rate2), f.shown(Figure::Hours2)), TotalPattern);
    f.showAmount(Figure::ProcedureTotal,
           sum(f.shown(Figure::LaborCharge), f.shown(Figure::Grand), f.shown(Figure::EnviroSupplies)), TotalPattern);
}

namespace {

// Figures as texts only, in place of a window's boxes.
class Texts : public Figures
{
public:
    QString figureText(Figure figure) const override { return m_texts.value(figure); }
    void showFigure(Figure figure, const QString& text) override { m_texts[figure] = text; }

    // A box typed into: the number as a person types it.
    void type(Figure figure, double typed) { m_texts[figure] = QString::number(typed, 'g', 15); }

private:
    // Holds one text per figure, standing in for the window's boxes and labels.
    QMap<Figure, QString> m_texts;
};

} // namespace

Charges calculate(const Inputs& in)
{
    Texts f;
    // Rounded to cents before it is shown, as the window's parts grids would give it.
    partsTotal(f, cents(in.partsTotal));
    f.type(Figure::PartsPercent, in.partsPercent);
    partsPercentage(f);
    // A rate or hours typed on the Shop Supplies tab shows on the Labor / Notes tab too.
    f.type(Figure::Rate1, in.laborRate);
    // Rate and hours are typed into both tabs, as the window's mirroring would copy them.
    f.type(Figure::Rate2, in.laborRate);
    f.type(Figure::Hours1, in.hours);
    f.type(Figure::Hours2, in.hours);
    f.type(Figure::LaborPercent, in.laborPercent);
    laborPercentage(f);
    f.type(Figure::Environ, in.enviroCharge);
    // Add to Job, with the charge the box left, then the Labor / Notes tab.
    enviroSupplies(f, environLeft(f), TotalPattern);
    procedureTotal(f);
    // Example: parts 100, parts percent 10, rate 50, hours 1.5, labour percent 5, enviro 2.5. That
    // gives misc parts 10.00, labour 75.00, misc labour 3.75, shop supplies 13.75, enviro supplies
    // 16.25, and a procedure total of 75.00 + 100.00 + 16.25 = 191.25.
    return {f.shown(Figure::LaborTotal),     f.shown(Figure::MiscLabor),     f.shown(Figure::MiscParts),
            f.shown(Figure::ShopSupplies),   f.shown(Figure::EnviroSupplies), f.shown(Figure::ProcedureTotal)};
}

} // namespace JobCalculator
