// A truck's PM record, the budget's entry choice and the readers of a truck's PM options.
#include "TestMain.h"

#include "PMTruckOptions.h"
#include "TruckPM.h"
#include "XwSupprtPM.h"
#include "Xwdeclr.h"
#include "db/CustPMdataTable.h"
#include "db/TruckTable.h"

namespace c = db::custpmdata;

namespace {

// Builds rows in the CustPMdata column order. Each entry of lines supplies the last seven columns:
// level, maker, part, description, type, qty and price. The first four columns are customer 0, the
// current Xwdeclr::TruckSerial, repId and created. Because the serial is read when pmRows is
// called, pickTruck has to run first for the rows to belong to the picked truck.
db::RecordSet pmRows(const QList<QVariantList>& lines, qint16 repId = 7,
                     const QDateTime& created = QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30)))
{
    db::RecordSet rs({c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                      c::PartType, c::Qty, c::Price});
    for (const QVariantList& l : lines)
        rs.appendRow(QVariantList{0, Xwdeclr::TruckSerial, repId, created} + l);
    return rs;
}

// Sets the globals that describe the selected truck. The model is always FG25, so the loads in
// these tests differ only by brand and serial.
void pickTruck(const QString& brand, const QString& serial)
{
    Xwdeclr::ProposalBrand = brand;
    Xwdeclr::TruckModelNo = "FG25";
    Xwdeclr::TruckSerial = serial;
}

} // namespace

class tst_TruckPM : public QObject
{
    Q_OBJECT

private slots:
    // Resets the globals and the PM truck list before each test. entriesOfTrucksInSequence writes
    // to trucks[0] before any load, so it depends on the reset leaving that entry in place.
    void init()
    {
        Xwdeclr::reset();
        XwSupprt::ResetPMTrucks();
    }

    // A line counts at its own level and every level above it, never below; parts and fluids
    // apart; the spare entry adds nothing.
    void costsByLevel()
    {
        // A fresh record has upperBound 1 and no lines. Entry 0 is a spare, so upperBound stays
        // one above lineCount: six lines give 7.
        TruckPM t;
        QCOMPARE(t.upperBound(), 1);
        QCOMPARE(exact(t.DpartsCost()), exact(0));
        t.Additem("B\tTVN\t111\tFilter\tP\t2\t10");
        t.Additem("P\tTVN\t222\tBelt\tP\t1\t5");
        t.Additem("P\tTVN\t333\tOil\tF\t3\t4");
        t.Additem("C\tTVN\t444\tHoses\tP\t1\t100");
        t.Additem("C\tTVN\t555\tCoolant\tF\t1\t7");
        t.Additem("B\tTVN\t666\tlower case type\tp\t1\t1000");
        QCOMPARE(t.upperBound(), 7);
        QCOMPARE(t.lineCount(), 6);
        // B totals take only the B lines: parts are 2×10 = 20 and there is no fluid. C totals add
        // the P lines: parts 20+5 = 25, fluid 3×4 = 12. D totals add the C lines as well: parts
        // 25+100 = 125, fluid 12+7 = 19. The line typed "p" (1×1000) reaches no total, so the part
        // type is compared in its letter case.
        QCOMPARE(exact(t.BpartsCost()), exact(20));
        QCOMPARE(exact(t.BfluidCost()), exact(0));
        QCOMPARE(exact(t.CpartsCost()), exact(25));
        QCOMPARE(exact(t.CfluidCost()), exact(12));
        QCOMPARE(exact(t.DpartsCost()), exact(125));
        QCOMPARE(exact(t.DfluidCost()), exact(19));
        t.BJobTime = 1.5;
        t.CJobTime = 2.5;
        t.DJobTime = 8;
        t.PMLaborRate = 60;
        // Each level's labour is its own job time times the rate, not a running sum: 1.5×60 = 90,
        // 2.5×60 = 150, 8×60 = 480.
        QCOMPARE(exact(t.BlaborCost()), exact(90));
        QCOMPARE(exact(t.ClaborCost()), exact(150));
        QCOMPARE(exact(t.DlaborCost()), exact(480));
        // Clearing the lines goes back to the single spare entry and leaves the labour rate as it
        // was.
        t.ResetPartsList();
        QCOMPARE(t.upperBound(), 1);
        QCOMPARE(exact(t.DpartsCost()), exact(0));
        QCOMPARE(exact(t.PMLaborRate), exact(60));
    }

    // Additem splits the line on tabs into level, maker, part, description, type, qty and price.
    // Qty and price take the number at the front of their field. "$1,234.50" gives 1234.5 once the
    // dollar sign and comma are dropped, "4 qts" gives 4, and an empty field gives 0.
    void additemFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("texts"); // level, mfr, part, description, type
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::newRow("plain") << "B\tTVN\t123\tFilter\tP\t2\t12.5" << QStringList{"B", "TVN", "123", "Filter", "P"} << 2.0 << 12.5;
        QTest::newRow("dollar and comma") << "C\tTVN\t9\tKit\tP\t1\t$1,234.50" << QStringList{"C", "TVN", "9", "Kit", "P"}
                                          << 1.0 << 1234.5;
        QTest::newRow("word after blank") << "B\tTVN\t9\tOil\tF\t4 qts\t3" << QStringList{"B", "TVN", "9", "Oil", "F"} << 4.0
                                          << 3.0;
        QTest::newRow("empty fields") << "P\t\t\tNote\tP\t\t" << QStringList{"P", "", "", "Note", "P"} << 0.0 << 0.0;
        // The last field stands in for the missing ones.
        QTest::newRow("five fields") << "B\tTVN\t123\tFilter\t6" << QStringList{"B", "TVN", "123", "Filter", "6"} << 6.0 << 6.0;
    }
    void additemFields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, texts);
        QFETCH(double, qty);
        QFETCH(double, price);
        TruckPM t;
        t.Additem(line);
        // Index 1 is the first real line because entry 0 is the spare, which is also why one
        // Additem gives upperBound 2.
        const PMPartEntry& e = t.parts()[1];
        QCOMPARE((QStringList{e.PMtype, e.Mfr, e.PartNo, e.Description, e.PartType}), texts);
        QCOMPARE(exact(e.Qty), exact(qty));
        QCOMPARE(exact(e.Price), exact(price));
        QCOMPARE(t.upperBound(), 2);
    }

    // A first truck without a brand code keeps entry 0; the next truck must not overwrite it.
    void entriesOfTrucksInSequence()
    {
        // The first truck has no brand and loads into entry 0. Its job count of 10 must survive
        // that load, while its lines are replaced.
        auto& trucks = Xwdeclr::PMTrucks;
        trucks[0]->BjobCount = 10;
        pickTruck("", "SN-1");
        // LoadTruckPM returns the index of the entry it filled.
        QCOMPARE(XwSupprt::LoadTruckPM(pmRows({{"B", "TVN", "1", "Filter", "P", 1, 0}}), "Z1"), qint16(0));
        QCOMPARE(trucks[0]->BjobCount, qint16(10)); // counts stay
        pickTruck("TV", "SN-2");
        // A truck with a brand gets the next entry. After it is loaded the list holds one empty
        // entry behind the loaded ones, so the size is 3 with trucks[2] blank, and later 4 after
        // SN-3.
        QCOMPARE(XwSupprt::LoadTruckPM(pmRows({{"B", "TVN", "2", "Belt", "P", 1, 0}}), "Z2"), qint16(1));
        QCOMPARE(int(trucks.size()), 3);
        QCOMPARE(trucks[0]->TruckSN, "SN-1");
        QCOMPARE(trucks[0]->parts()[1].PartNo, "1");
        QCOMPARE(trucks[1]->TruckSN, "SN-2");
        QCOMPARE(trucks[1]->PMcode, "Z2");
        QVERIFY(trucks[2]->TruckSN.isEmpty());
        // The same truck again reuses its entry and replaces its lines.
        trucks[1]->CjobCount = 4;
        // Loading SN-2 again with two lines from rep 9 keeps entry 1. Its old line is dropped, so
        // lineCount is 2. CjobCount stays 4, while RepID and CreationTime come from the new rows.
        QCOMPARE(XwSupprt::LoadTruckPM(pmRows({{"C", "TVN", "3", "Hose", "P", 2, 0}, {"B", "TVN", "4", "Oil", "F", 1, 0}},
                                              9, QDateTime(QDate(2026, 4, 2), QTime(8, 0))),
                                       "Z2"),
                 qint16(1));
        QCOMPARE(int(trucks.size()), 3);
        QCOMPARE(trucks[1]->lineCount(), 2);
        QCOMPARE(trucks[1]->CjobCount, qint16(4));
        QCOMPARE(trucks[1]->RepID, qint16(9));
        QCOMPARE(trucks[1]->CreationTime, QDateTime(QDate(2026, 4, 2), QTime(8, 0)));
        pickTruck("TV", "SN-3");
        QCOMPARE(XwSupprt::LoadTruckPM(pmRows({{"B", "TVN", "5", "Kit", "P", 1, 0}}), "Z3"), qint16(2));
        QCOMPARE(int(trucks.size()), 4);
    }

    // Null or blank gives -1. "0", and HEI in any case with surrounding blanks, give 0. "1", STD
    // and any other text give 1.
    void ignitionReadAsTheTruckWindowWrites_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("ignition");
        QTest::newRow("null") << QVariant() << -1;
        QTest::newRow("empty") << QVariant("") << -1;
        QTest::newRow("0") << QVariant("0") << 0;
        QTest::newRow("1") << QVariant("1") << 1;
        QTest::newRow("HEI") << QVariant("HEI") << 0;
        QTest::newRow("hei") << QVariant(" hei ") << 0;
        QTest::newRow("STD") << QVariant("STD") << 1;
        QTest::newRow("other text") << QVariant("MAGNETO") << 1;
    }
    void ignitionReadAsTheTruckWindowWrites()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, ignition);
        QCOMPARE(int(PMTruckOptions::ignitionOf(stored)), ignition);
    }

    // A power type text decides over the numeric fuel type: "cng" with fuel type "0" still gives
    // 3, DSL gives 1 and an unknown text such as EL gives 5. With no power type the number is
    // used, so "2" gives 2. A transmission text decides over the shift code: "PS" gives 1, while
    // STD and lower-case "ps" give 0. With no text, shift code 1 gives 1, and nothing at all gives
    // -1 for both.
    void fuelAndTransmission_data()
    {
        QTest::addColumn<QVariant>("powerType");
        QTest::addColumn<QVariant>("fuelType");
        QTest::addColumn<int>("fuel");
        QTest::addColumn<QVariant>("transmission");
        QTest::addColumn<QVariant>("shiftCode");
        QTest::addColumn<int>("trans");
        QTest::newRow("texts") << QVariant("cng") << QVariant("0") << 3 << QVariant("PS") << QVariant(0) << 1;
        QTest::newRow("unknown fuel text") << QVariant("EL") << QVariant() << 5 << QVariant("STD") << QVariant(1) << 0;
        QTest::newRow("numbers only") << QVariant() << QVariant("2") << 2 << QVariant() << QVariant(1) << 1;
        QTest::newRow("nothing") << QVariant("") << QVariant("") << -1 << QVariant("") << QVariant() << -1;
        // The letter case of the transmission text counts, as in the truck window.
        QTest::newRow("ps lower case") << QVariant("DSL") << QVariant() << 1 << QVariant("ps") << QVariant() << 0;
    }
    void fuelAndTransmission()
    {
        QFETCH(QVariant, powerType);
        QFETCH(QVariant, fuelType);
        QFETCH(int, fuel);
        QFETCH(QVariant, transmission);
        QFETCH(QVariant, shiftCode);
        QFETCH(int, trans);
        QCOMPARE(int(PMTruckOptions::fuelOf(powerType, fuelType)), fuel);
        QCOMPARE(int(PMTruckOptions::transmissionOf(transmission, shiftCode)), trans);
    }

    // One code rule: the truck's own PM code first, the series code when that is empty.
    void pmCodeRule_data()
    {
        // The own code is taken only when it holds more than blanks, so "  " falls back to the
        // series code. Neither code gives an empty string.
        QTest::addColumn<QVariant>("pmSeriesCode");
        QTest::addColumn<QVariant>("seriesCode");
        QTest::addColumn<QString>("code");
        QTest::newRow("both") << QVariant("Z100") << QVariant("Z200") << "Z100";
        QTest::newRow("series only") << QVariant() << QVariant("Z200") << "Z200";
        QTest::newRow("blank own code") << QVariant("  ") << QVariant("Z200") << "Z200";
        QTest::newRow("none") << QVariant() << QVariant() << "";
    }
    void pmCodeRule()
    {
        QFETCH(QVariant, pmSeriesCode);
        QFETCH(QVariant, seriesCode);
        QFETCH(QString, code);
        QCOMPARE(PMTruckOptions::pmCodeOf(pmSeriesCode, seriesCode), code);
    }

    // The editor keys a template as the budget window's buttons leave the options.
    void optionsAsMatched_data()
    {
        // Gas keeps its options unchanged. Diesel forces ignition to 1. Fuel 4 and anything above
        // it, such as 5, becomes 4 with ignition 1 and transmission 0.
        QTest::addColumn<int>("fuel");
        QTest::addColumn<int>("ignition");
        QTest::addColumn<int>("trans");
        QTest::addColumn<QList<int>>("matched");
        QTest::newRow("gas HEI powershift") << 0 << 0 << 1 << QList<int>{0, 0, 1};
        QTest::newRow("diesel") << 1 << 0 << 1 << QList<int>{1, 1, 1};
        QTest::newRow("electric") << 4 << 0 << 1 << QList<int>{4, 1, 0};
        QTest::newRow("other fuel") << 5 << 0 << 1 << QList<int>{4, 1, 0};
    }
    void optionsAsMatched()
    {
        QFETCH(int, fuel);
        QFETCH(int, ignition);
        QFETCH(int, trans);
        QFETCH(QList<int>, matched);
        PMTruckOptions o;
        o.fuel = qint16(fuel);
        o.ignition = qint16(ignition);
        o.transmission = qint16(trans);
        const PMTruckOptions m = o.asMatched();
        QCOMPARE((QList<int>{m.fuel, m.ignition, m.transmission}), matched);
    }
};

XW_TEST_MAIN(tst_TruckPM, false)
#include "tst_TruckPM.moc"
