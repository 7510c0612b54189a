// The budget's parts pricing without the list and the database: which price list a line is
// looked up under, what is looked up a second time, and the price cell of each line.
#include "TestMain.h"

#include "PMPricing.h"

using Lines = QList<PMPricing::Line>;

class tst_PMPricing : public QObject
{
    Q_OBJECT

private slots:
    void emptyList()
    {
        QVERIFY(PMPricing::wantedParts({}).isEmpty());
        const PMPricing::SecondLook second = PMPricing::secondLook({}, {});
        QVERIFY(second.dealerParts.isEmpty() && second.padded.isEmpty());
        QVERIFY(PMPricing::price({}, {}, 2).isEmpty());
    }

    // Lines of one list: a part twice, makers as typed, a blank line, and a price of half a cent
    // after the mark-up.
    void oneList()
    {
        const Lines lines{{" tvn ", " 12 "}, {"TVN", "12"}, {"hys", "F1"}, {"", ""}, {"DLR", "D1"}, {"DLR", "D2"},
                          {"TVN", "1234567"}};
        const QHash<QString, QStringList> wanted = PMPricing::wantedParts(lines);
        QCOMPARE(wanted.value("TVN"), (QStringList{"12", "12", "1234567"}));
        QCOMPARE(wanted.value("QPL"), (QStringList{"F1", ""}));
        QCOMPARE(wanted.value("DLR"), (QStringList{"D1", "D2"}));

        PMPricing::Found found;
        found.byMaker["TVN"] = {{"1234567", 0.5625}};
        found.byMaker["DLR"] = {{"d1", 3}};
        const PMPricing::SecondLook second = PMPricing::secondLook(lines, found.byMaker);
        QCOMPARE(second.dealerParts, QStringList{"D2"});
        QCOMPARE(second.padded, (QStringList{"0000012", "0000012"}));

        found.dealer = {{"d2", 1234.5}};
        found.tvnPadded = {{"0000012", 0.5}};
        QStringList prices, flagged;
        for (const PMPricing::Priced& p : PMPricing::price(lines, found, 2)) {
            prices << p.price;
            flagged << (p.flagged ? "y" : "");
        }
        QCOMPARE(prices, (QStringList{"1.00", "1.00", "", "", "6.00", "1,234.50", "1.13"}));
        QCOMPARE(flagged, (QStringList{"", "", "y", "", "", "", ""}));
    }
};

XW_TEST_MAIN(tst_PMPricing, false)
#include "tst_PMPricing.moc"
