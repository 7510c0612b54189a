// The shop-supply and labour arithmetic of the job windows: every step on the amounts the window
// shows, each result in the cents it then shows; nothing typed is rounded before it is used. The
// chain runs the steps the windows run on their boxes.
#include "TestMain.h"

#include "JobCalculator.h"

#include <QMap>

namespace {

using JobCalculator::Figure;

// Figures as a window shows them, recording which a step shows, in order.
class ShownFigures : public JobCalculator::Figures
{
public:
    // Box texts keyed by figure. A step reads its inputs from here, and its showFigure calls
    // overwrite them, so after a step the map holds what the window would show.
    QMap<Figure, QString> texts;
    // Every showFigure call is appended here, repeats included, so a test can check which figures
    // a step shows and in what order.
    QList<Figure> shownInOrder;
    // Returned by laborEditable. False stands for a tire job, whose rate and hours boxes are
    // disabled, so its labour box is used as it stands.
    bool editable = true;

    QString figureText(Figure figure) const override { return texts.value(figure); }
    void showFigure(Figure figure, const QString& text) override
    {
        texts[figure] = text;
        shownInOrder << figure;
    }
    bool laborEditable() const override { return editable; }
};

} // namespace

// Registers the list type with Qt's meta-type system so it can be a QTest data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(QList<JobCalculator::Figure>)

class tst_JobCalculator : public QObject
{
    Q_OBJECT

private slots:
    void chain_data()
    {
        QTest::addColumn<double>("parts");
        QTest::addColumn<double>("partsPercent");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("laborPercent");
        QTest::addColumn<double>("enviro");
        // labour total, misc labour, misc parts, shop supplies, environmental/supplies, procedure total
        QTest::addColumn<QList<double>>("expected");

        // Traced: labour 80 × 2 = 160; misc labour is 10% of 160 = 16; misc parts is 5% of 200 =
        // 10; shop supplies 16 + 10 = 26; adding the 4 environmental charge gives 30; procedure
        // total 200 + 160 + 30 = 390.
        QTest::newRow("worked example") << 200.0 << 5.0 << 80.0 << 2.0 << 10.0 << 4.0
                                        << QList<double>{160, 16, 10, 26, 30, 390};
        QTest::newRow("nothing entered") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QList<double>{0, 0, 0, 0, 0, 0};
        // 7.5% of 123.45 is 9.25875, shown as 9.26. With no hours there is no labour, so both
        // supply figures equal it and the total is 123.45 + 9.26 = 132.71.
        QTest::newRow("parts only") << 123.45 << 7.5 << 65.0 << 0.0 << 10.0 << 0.0
                                    << QList<double>{0, 0, 9.26, 9.26, 9.26, 132.71};
        // Each percentage is rounded before the sum: 0.005 + 0.005 would give 0.01 unrounded.
        QTest::newRow("half cents round on each step") << 0.1 << 5.0 << 1.0 << 0.1 << 5.0 << 0.0
                                                       << QList<double>{0.1, 0.01, 0.01, 0.02, 0.02, 0.22};
        // 72.5 × 1.25 = 90.625 rounds up to 90.63, and the total adds the 2.5 environmental charge
        // to the rounded figure: 93.13.
        QTest::newRow("quarter hours") << 0.0 << 0.0 << 72.5 << 1.25 << 0.0 << 2.5
                                       << QList<double>{90.63, 0, 0, 0, 2.5, 93.13};
        // Figures past six digits: 95 × 40 = 3800, 12% of that is 456, 3% of 150000 is 4500,
        // supplies 4956, total 150000 + 3800 + 4956 = 158756.
        QTest::newRow("above a hundred thousand") << 150000.0 << 3.0 << 95.0 << 40.0 << 12.0 << 0.0
                                                  << QList<double>{3800, 456, 4500, 4956, 4956, 158756};
        // The typed rate is not rounded to 10.01 first: 10.005 × 10 = 100.05, where a rounded rate
        // would give 100.10.
        QTest::newRow("a rate with a third decimal") << 0.0 << 0.0 << 10.005 << 10.0 << 0.0 << 0.0
                                                     << QList<double>{100.05, 0, 0, 0, 0, 100.05};
        // The 2.125 charge enters the step unrounded and only the shown result is 2.13; the total
        // is 10 + 65 + 2.13 = 77.13.
        QTest::newRow("an environmental charge with a third decimal") << 10.0 << 0.0 << 65.0 << 1.0 << 0.0 << 2.125
                                                                      << QList<double>{65, 0, 0, 0, 2.13, 77.13};
        // In binary, 0.29 × 100 lands a hair under 29, so the cent rounding must still give 29 and
        // not 28.99.
        QTest::newRow("product just under a cent step") << 0.0 << 0.0 << 0.29 << 100.0 << 0.0 << 0.0
                                                        << QList<double>{29, 0, 0, 0, 0, 29};
    }
    void chain()
    {
        QFETCH(double, parts);
        QFETCH(double, partsPercent);
        QFETCH(double, rate);
        QFETCH(double, hours);
        QFETCH(double, laborPercent);
        QFETCH(double, enviro);
        QFETCH(QList<double>, expected);
        const JobCalculator::Charges c =
            JobCalculator::calculate({parts, partsPercent, rate, hours, laborPercent, enviro});
        const QList<double> got{c.laborTotal, c.miscLabor, c.miscParts, c.shopSupplies, c.enviroSupplies, c.procedureTotal};
        QStringList gotText, expectedText;
        // Both lists go through exact and are compared as text, not as doubles.
        for (double v : got)
            gotText << exact(v);
        for (double v : expected)
            expectedText << exact(v);
        QCOMPARE(gotText, expectedText);
    }

    // Each step reads what the boxes show and shows its figures in the window's patterns; a tire
    // job's labour (rate and hours disabled) stays its mounting charge.
    void stepsOnTheShownFigures_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QList<Figure>>("shown");
        QTest::addColumn<QStringList>("texts");
        // Rate 82.5 × hours 15 gives a labour total of 1,237.50, and 10% of it is 123.75. Shop
        // supplies add the 1.00 misc parts box, giving 124.75.
        QTest::newRow("labour percentage") << "labor" << true
                                           << QList<Figure>{Figure::LaborTotal, Figure::MiscLabor, Figure::ShopSupplies}
                                           << QStringList{"1,237.50", "123.75", "124.75"};
        // Labour is not editable, so the 40.00 labour total box is used as it stands and is not
        // shown again: 10% of it is 4.00, and supplies are 4.00 + 1.00 = 5.00.
        QTest::newRow("labour percentage, tire job") << "labor" << false
                                                     << QList<Figure>{Figure::MiscLabor, Figure::ShopSupplies}
                                                     << QStringList{"4.00", "5.00"};
        // 5% of the 15.00 parts is 0.75, shown without a leading zero as .75. Supplies add the
        // 12.50 misc labour box, giving 13.25.
        QTest::newRow("parts percentage") << "parts" << true << QList<Figure>{Figure::MiscParts, Figure::ShopSupplies}
                                          << QStringList{".75", "13.25"};
        // The labour charge is rate2 × hours2 = 1,237.50, and the total adds 30.00 from the 15.00
        // boxes.
        QTest::newRow("procedure total") << "procedure" << true
                                         << QList<Figure>{Figure::LaborCharge, Figure::ProcedureTotal}
                                         << QStringList{"1,237.50", "1,267.50"};
        // The 40.00 labour charge box stays and is not shown; the total is 40.00 + 30.00 = 70.00.
        QTest::newRow("procedure total, tire job") << "procedure" << false << QList<Figure>{Figure::ProcedureTotal}
                                                   << QStringList{"70.00"};
        QTest::newRow("environmental charge left") << "environ" << true << QList<Figure>{Figure::Environ}
                                                   << QStringList{"2.13"};
    }
    void stepsOnTheShownFigures()
    {
        QFETCH(QString, step);
        QFETCH(bool, editable);
        QFETCH(QList<Figure>, shown);
        QFETCH(QStringList, texts);
        ShownFigures f;
        f.editable = editable;
        // Inputs as the boxes show them: money with two decimals, percentages and hours with none,
        // and a 2.125 environmental charge.
        f.texts = {{Figure::Parts, "15.00"},  {Figure::PartsPercent, "5"},     {Figure::MiscParts, "1.00"},
                   {Figure::Rate1, "82.5"},    {Figure::Hours1, "15"},         {Figure::LaborTotal, "40.00"},
                   {Figure::LaborPercent, "10"}, {Figure::MiscLabor, "12.50"}, {Figure::Environ, "2.125"},
                   {Figure::Rate2, "82.5"},    {Figure::Hours2, "15"},         {Figure::Grand, "15.00"},
                   {Figure::EnviroSupplies, "15.00"}, {Figure::LaborCharge, "40.00"}};
        // Any other step name runs environLeft, whose returned value is checked here as well as
        // what it shows.
        if (step == "labor")
            JobCalculator::laborPercentage(f);
        else if (step == "parts")
            JobCalculator::partsPercentage(f);
        else if (step == "procedure")
            JobCalculator::procedureTotal(f);
        else
            QCOMPARE(exact(JobCalculator::environLeft(f)), exact(2.13));
        // The whole sequence of showFigure calls must match, so an extra figure or a different
        // order fails.
        QCOMPARE(f.shownInOrder, shown);
        QStringList got;
        for (Figure figure : shown)
            got << f.texts.value(figure);
        QCOMPARE(got, texts);
    }
};

XW_TEST_MAIN(tst_JobCalculator, false)
#include "tst_JobCalculator.moc"
