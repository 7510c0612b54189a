// One job of a proposal: how part lines enter and leave its lists, and what it sums.
#include "TestMain.h"

#include "ServiceJob.h"

#include <stdexcept>

class tst_ServiceJob : public QObject
{
    Q_OBJECT

private slots:
    // A part line is tab-separated: part number, description, quantity, price. Fields past the
    // last tab repeat the last field. A field that is no number reads as 0. The quantity is
    // rounded half to even and may carry thousands separators. The price skips a dollar sign,
    // separators and trailing words.
    void partLineIsRead_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("partNo");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<int>("qty");
        QTest::addColumn<double>("price");
        QTest::newRow("four fields") << "P1\tFilter\t2\t12.50" << "P1" << "Filter" << 2 << 12.5;
        // With no tab the whole line is every field; "A" as a number is 0.
        QTest::newRow("no tab: all fields from it") << "A" << "A" << "A" << 0 << 0.0;
        // With one tab, "7" serves as the description, the quantity and the price.
        QTest::newRow("one tab: the last field repeats") << "A\t7" << "A" << "7" << 7 << 7.0;
        QTest::newRow("two tabs: price from the quantity") << "A\tB\t3" << "A" << "B" << 3 << 3.0;
        // 2.5 lies halfway between 2 and 3 and goes to the even 2; 3.5 goes to 4, and -2.5 to -2.
        QTest::newRow("half goes to even, down") << "A\tB\t2.5\t1" << "A" << "B" << 2 << 1.0;
        QTest::newRow("half goes to even, up") << "A\tB\t3.5\t1" << "A" << "B" << 4 << 1.0;
        QTest::newRow("other fractions to the nearest") << "A\tB\t2.6\t1" << "A" << "B" << 3 << 1.0;
        QTest::newRow("negative half to even") << "A\tB\t-2.5\t1" << "A" << "B" << -2 << 1.0;
        QTest::newRow("thousands separator") << "A\tB\t1,000\t1" << "A" << "B" << 1000 << 1.0;
        QTest::newRow("price with dollar and words") << "A\tB\t1\t$1,234.50 ea" << "A" << "B" << 1 << 1234.5;
        // The price field runs to the end of the line, "5\t9", yet reads as 5: the number stops at
        // the tab.
        QTest::newRow("all after the third tab is the price") << "A\tB\t1\t5\t9" << "A" << "B" << 1 << 5.0;
        QTest::newRow("empty fields") << "\t\t\t" << "" << "" << 0 << 0.0;
        // The quantity is kept in 16 signed bits, so -32768 and 32767 pass whole.
        QTest::newRow("largest quantity") << "A\tB\t32767\t1" << "A" << "B" << 32767 << 1.0;
        QTest::newRow("smallest quantity") << "A\tB\t-32768\t1" << "A" << "B" << -32768 << 1.0;
    }
    // Indexes count from 1. Part number and description are read back from the miscellaneous list
    // only, quantity and price from all three.
    void partLineIsRead()
    {
        QFETCH(QString, line);
        QFETCH(QString, partNo);
        QFETCH(QString, desc);
        // The same reading for each of the three lists.
        ServiceJob job;
        job.AddItemRecParts(line);
        job.AddItemAddParts(line);
        job.AddItemMiscParts(line);
        QCOMPARE(job.RecItemCount(), 1);
        QCOMPARE(job.AddItemCount(), 1);
        QCOMPARE(job.MiscItemCount(), 1);
        QCOMPARE(job.MiscPNcode(1), partNo);
        QCOMPARE(job.MiscPNDesc(1), desc);
        QFETCH(int, qty);
        QFETCH(double, price);
        // Quantities come back as doubles holding the rounded whole number.
        for (double q : {job.RecPNQty(1), job.AddPNQty(1), job.MiscPNQty(1)})
            QCOMPARE(q, double(qty));
        for (double p : {job.RecPNPrice(1), job.AddPNPrice(1), job.MiscPNPrice(1)})
            QCOMPARE(p, price);
    }

    // Each quantity lands outside -32768..32767 once rounded: 32767.5 lies halfway and goes to the
    // even 32768.
    void quantityOutsideSixteenBitsIsRefused_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::newRow("above") << "32768";
        QTest::newRow("below") << "-32769";
        QTest::newRow("rounds above") << "32767.5";
    }
    void quantityOutsideSixteenBitsIsRefused()
    {
        QFETCH(QString, qty);
        ServiceJob job;
        job.AddItemMiscParts("A\tB\t1\t1");
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, job.AddItemMiscParts("C\tD\t" + qty + "\t1"));
        // The refused line is not added: the list still holds its one entry, with part A first.
        QCOMPARE(job.MiscItemCount(), 1);
        QCOMPARE(job.MiscPNcode(1), QString("A"));
    }

    // Written back, the quantity is a whole number with a trailing point and no leading zero, so 0
    // is "." alone. The price has two decimals and thousands separators: 0.5 as ".50", 1234567.891
    // as "1,234,567.89".
    void partLineIsWritten_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("written");
        QTest::newRow("whole quantity ends in a point") << "P\tD\t2\t1234.5" << "P\tD\t2.\t1,234.50";
        QTest::newRow("zero quantity is the point alone") << "P\tD\t0\t0.5" << "P\tD\t.\t.50";
        QTest::newRow("price rounded to cents") << "P\tD\t1\t10.005" << "P\tD\t1.\t10.01";
        QTest::newRow("large price") << "P\tD\t3\t1234567.891" << "P\tD\t3.\t1,234,567.89";
    }
    void partLineIsWritten()
    {
        QFETCH(QString, line);
        QFETCH(QString, written);
        ServiceJob job;
        job.AddItemRecParts(line);
        job.AddItemAddParts(line);
        job.AddItemMiscParts(line);
        QCOMPARE(job.GetItemRecParts(1), written);
        QCOMPARE(job.GetItemAddParts(1), written);
        QCOMPARE(job.GetItemMiscParts(1), written);
    }

    // The empty entry writes as two empty fields, the point alone and ".00". Past the last entry,
    // or below 0, the read throws std::out_of_range. With two entries, 2 reads and 3 throws, for
    // quantities and costs alike.
    void entriesOutsideTheListAreRefused()
    {
        ServiceJob job;
        // Index 0, and index 1 of an empty list, read an empty entry.
        QCOMPARE(job.GetItemRecParts(0), QString("\t\t.\t.00"));
        QCOMPARE(job.GetItemRecParts(1), QString("\t\t.\t.00"));
        QCOMPARE(job.MiscPNPrice(1), 0.0);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, job.GetItemRecParts(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, job.GetItemAddParts(-1));
        job.AddItemAddParts("A\tB\t1\t1");
        job.AddItemAddParts("C\tD\t1\t1");
        QCOMPARE(job.AddPNQty(2), 1.0);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, job.AddPNQty(3));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, job.GetAddPartsExtendedCost(3));
    }

    // Each find gives the 1-based index of the first entry whose part number equals the text
    // exactly, case and spaces included, and 0 when none does. "ABC" is entries 2 and 3, so the
    // find gives 2.
    void findsTheFirstExactPartNumber()
    {
        ServiceJob job;
        for (const char* line : {"X\ta\t1\t1", "ABC\tb\t1\t1", "ABC\tc\t1\t1"}) {
            job.AddItemRecParts(line);
            job.AddItemAddParts(line);
            job.AddItemMiscParts(line);
        }
        QCOMPARE(job.FindAddPN("ABC"), 2);
        QCOMPARE(job.FindRecPN("ABC"), 2);
        QCOMPARE(job.FindMiscPN("ABC"), 2);
        QCOMPARE(job.FindAddPN("abc"), 0);
        QCOMPARE(job.FindAddPN("ABC "), 0);
        QCOMPARE(job.FindMiscPN("Y"), 0);
    }

    void costs()
    {
        ServiceJob job;
        job.AddItemRecParts("A\t\t3\t0.335");
        job.AddItemRecParts("B\t\t2\t10");
        job.AddItemAddParts("C\t\t1\t200000.10");
        job.AddItemMiscParts("D\t\t4\t2.5");
        job.AddItemMiscParts("E\t\t-1\t2.5");
        // Each entry's cost is rounded to cents; the sums are not.
        QCOMPARE(job.GetRecPartsExtendedCost(1), 1.01);
        // 3 x 0.335 = 1.005 and 2 x 10 = 20, so the sum is 21.005. It is built from the unrounded
        // 1.005, not from the entry's 1.01.
        QCOMPARE(job.ReCpartsCost(), 3 * 0.335 + 20);
        QCOMPARE(job.AdDpartsCost(), 200000.10);
        QCOMPARE(job.GetAddPartsExtendedCost(1), 200000.10);
        // 4 x 2.5 = 10 and -1 x 2.5 = -2.5: a negative quantity lowers the sum to 7.5.
        QCOMPARE(job.MisCpartsCost(), 7.5);
        QCOMPARE(job.GetMiscPartsExtendedCost(2), -2.5);
        // The quantity count adds the signed quantities: 4 + (-1) = 3.
        QCOMPARE(job.MiscItemQtyCount(), qint16(3));
    }

    // 30000 + 2767 = 32767 is the largest count, and a third entry of 1 makes 32768. That entry
    // fits alone and is added; the count throws std::overflow_error only when asked.
    void quantityCountBeyondSixteenBitsIsRefused()
    {
        ServiceJob job;
        job.AddItemMiscParts("A\t\t30000\t1");
        job.AddItemMiscParts("B\t\t2767\t1");
        QCOMPARE(job.MiscItemQtyCount(), qint16(32767));
        job.AddItemMiscParts("C\t\t1\t1");
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, job.MiscItemQtyCount());
    }

    void restartKeepsTheJobsIdentity()
    {
        ServiceJob job;
        job.JobCode = "TVAB1C";
        job.JobDesc = "Brakes";
        job.CustomJob = -1;
        job.ServRate = 65;
        job.ServTime = 1.5;
        job.EnviroCharge = 4;
        job.MiscSupply = 3;
        job.TireMount = 40;
        job.ServiceNotes = "notes";
        job.AddItemRecParts("A\tB\t1\t1");
        job.AddItemAddParts("A\tB\t1\t1");
        job.AddItemMiscParts("A\tB\t1\t1");

        // 0 keeps everything: the three entries, the time and the notes.
        job.RestartPartLists(0);
        QCOMPARE(job.RecItemCount() + job.AddItemCount() + job.MiscItemCount(), 3);
        QCOMPARE(job.ServTime, 1.5);
        QCOMPARE(job.ServiceNotes, QString("notes"));

        // -1 empties the lists, zeroes the rate, time and charges and clears the notes. It keeps
        // JobCode, JobDesc and CustomJob.
        job.RestartPartLists(-1);
        QCOMPARE(job.RecItemCount() + job.AddItemCount() + job.MiscItemCount(), 0);
        QCOMPARE(job.ServRate + job.ServTime + job.EnviroCharge + job.MiscSupply + job.TireMount, 0.0);
        QVERIFY(job.ServiceNotes.isEmpty());
        QCOMPARE(job.JobCode, QString("TVAB1C"));
        QCOMPARE(job.JobDesc, QString("Brakes"));
        QCOMPARE(job.CustomJob, qint16(-1));
        // The next entry goes first again.
        job.AddItemMiscParts("N\tNew\t1\t1");
        QCOMPARE(job.MiscPNcode(1), QString("N"));
    }

    // The buffer keeps the last field read, here the price "2". Taking it out gives it again on
    // the next call. Only a restart with -1 empties the buffer, and then an empty string comes
    // back.
    void extractTakesFieldsOffTheBuffer()
    {
        ServiceJob job;
        job.AddItemMiscParts("A\tB\t1\t2"); // leaves the price in the buffer
        QCOMPARE(job.ExtractSubString(), QString("2"));
        QCOMPARE(job.ExtractSubString(), QString("2"));
        job.RestartPartLists(-1);
        QCOMPARE(job.ExtractSubString(), QString());
    }
};

XW_TEST_MAIN(tst_ServiceJob, false)
#include "tst_ServiceJob.moc"
