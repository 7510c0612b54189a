// The job slots of the proposal being built, the totals over them, the part grids read into a job,
// the mark-up of a price column and the proposal number.
#include "TestMain.h"

#include "PartsGrids.h"
#include "ProposalJobs.h"
#include "QuoteNumber.h"
#include "ServiceJob.h"
#include "fakes/ScopedFakes.h"
#include "Xwdeclr.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <stdexcept>

namespace {

// Job codes of every slot, in slot order, including the empty spare at the end.
QStringList codes()
{
    QStringList out;
    for (int slot = 0; slot < int(Xwdeclr::ProposalJobs.size()); ++slot)
        out << Xwdeclr::ProposalJob(slot).JobCode;
    return out;
}

// A grid with one row per entry: columns 1 to n from the texts.
void fill(platform::Sheet& grid, const QList<QStringList>& rows)
{
    // Grid rows and columns count from 1, so list row r goes to grid row r + 1. Columns a row does
    // not list are not set.
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setText(r + 1, c + 1, rows[r][c]);
}

} // namespace

class tst_ProposalJobs : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from cleared globals and a fresh pair of empty job slots.
    void init()
    {
        Xwdeclr::reset();
        XwSupprt::NewProposalJobs();
    }

    void jobsFillFreeSlotsAndGrowTheArray()
    {
        using XwSupprt::SelectProposalJob;
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(2));

        // The code is the first seven characters, "TVAB1CX". It takes free slot 0, and the size
        // stays 2 with slot 1 as the spare.
        SelectProposalJob("TVAB1CX Brakes", "Brakes");
        QCOMPARE(Xwdeclr::CurrentJobCode, QString("TVAB1CX"));
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(0));
        QCOMPARE(codes(), QStringList({"TVAB1CX", ""}));

        // No free slot is left, so the job takes the spare at slot 1 and a new empty spare is
        // appended.
        SelectProposalJob("TVAB2DY", "Mast");
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(1));
        QCOMPARE(Xwdeclr::ProposalJobCount, qint16(2));
        QCOMPARE(codes(), QStringList({"TVAB1CX", "TVAB2DY", ""}));

        // The same first seven characters are the same job; its description stays.
        SelectProposalJob("TVAB1CXZZ other", "Other");
        // Slot 0 matches and is made current; nothing is added, so the size stays 3.
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(0));
        QCOMPARE(Xwdeclr::ProposalJob(0).JobDesc, QString("Brakes"));
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(3));
        // Case counts in the comparison.
        SelectProposalJob("tvab1cx", "lower");
        // "tvab1cx" differs from slot 0 only in case, yet becomes a new job in slot 2, and the
        // array grows to 4.
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(2));
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(4));

        // A short job text is its own code.
        SelectProposalJob("*Tire", "Proposal");
        // "*Tire" has five characters, fewer than seven, so the whole text is the code; it lands
        // in slot 3.
        QCOMPARE(Xwdeclr::CurrentJob().JobCode, QString("*Tire"));
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(3));
    }

    void givingUpAJob_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("count");
        // Rows give how many jobs are selected, which one is current, the codes afterwards and the
        // expected count. A job in the first slot is cleared in place; any other job is removed
        // and the later slots move down.
        QTest::newRow("the only job frees its slot") << 1 << 0 << QStringList{"", ""} << 1;
        QTest::newRow("the first of three frees its slot") << 3 << 0 << QStringList{"", "J1", "J2", ""} << 1;
        QTest::newRow("the last of three is removed") << 3 << 2 << QStringList{"J0", "J1", ""} << 2;
        QTest::newRow("the middle of three leaves") << 3 << 1 << QStringList{"J0", "J2", ""} << 2;
    }
    void givingUpAJob()
    {
        QFETCH(int, jobs);
        QFETCH(int, current);
        QFETCH(QStringList, after);
        QFETCH(int, count);
        for (int j = 0; j < jobs; ++j)
            XwSupprt::SelectProposalJob("J" + QString::number(j), "Job");
        // The count and current index are set by hand, so each row starts from a known state
        // whatever SelectProposalJob left.
        Xwdeclr::ProposalJobCount = qint16(jobs);
        Xwdeclr::CurrentJobIndex = qint16(current);
        // Only the job about to be given up has parts, supplies and an environmental charge, so
        // every total must be zero afterwards.
        Xwdeclr::CurrentJob().AddItemMiscParts("P\tD\t1\t1");
        Xwdeclr::CurrentJob().MiscSupply = 2.69;
        Xwdeclr::CurrentJob().EnviroCharge = 4;
        XwSupprt::GiveUpCurrentJob();
        QCOMPARE(codes(), after);
        QCOMPARE(Xwdeclr::ProposalJobCount, qint16(count));
        // Nothing of the job given up counts any more.
        QCOMPARE(XwSupprt::TotalPartsCost(), 0.0);
        QCOMPARE(XwSupprt::TotalMiscSupplies(), 0.0);
        QCOMPARE(XwSupprt::TotalEnviroCharges(), 0.0);
        // The spare is always an empty job.
        QCOMPARE(Xwdeclr::ProposalJob(int(Xwdeclr::ProposalJobs.size()) - 1).MiscItemCount(), 0);
    }

    void aFreedFirstSlotIsUsedAgain()
    {
        // Three jobs fill slots 0 to 2, and slot 3 is the spare.
        for (const char* code : {"J0", "J1", "J2"})
            XwSupprt::SelectProposalJob(code, "Job");
        Xwdeclr::CurrentJobIndex = 0;
        // Slot 0 is cleared in place, not removed, so J1 and J2 keep their slots.
        XwSupprt::GiveUpCurrentJob();
        // The next new job reuses cleared slot 0 instead of taking the spare.
        XwSupprt::SelectProposalJob("J3", "New");
        QCOMPARE(Xwdeclr::CurrentJobIndex, qint16(0));
        QCOMPARE(codes(), QStringList({"J3", "J1", "J2", ""}));
    }

    void totalsCountTheJobsButNotTheSpare()
    {
        // The zone rate prices the hours, not the job's ServRate of 90: 2 × 85 + 40 tire mounting
        // + 0.5 × 85 = 252.5.
        Xwdeclr::ZoneLaborRate = 85;
        XwSupprt::SelectProposalJob("J0", "Job");
        ServiceJob& a = Xwdeclr::CurrentJob();
        a.ServTime = 2;
        a.ServRate = 90;
        a.TireMount = 40;
        a.EnviroCharge = 4;
        a.MiscSupply = 3.25;
        // Items are tab-separated code, description, quantity and price. Parts cost sums quantity
        // × price over all three lists: 2 × 10.50 + 1 × 100 + 3 × 0.10 = 121.3.
        a.AddItemRecParts("R\t\t2\t10.50");
        a.AddItemAddParts("A\t\t1\t100");
        a.AddItemMiscParts("M\t\t3\t0.10");
        XwSupprt::SelectProposalJob("J1", "Job");
        Xwdeclr::CurrentJob().ServTime = 0.5;
        // A spare that somebody wrote into does not count.
        ServiceJob& spare = Xwdeclr::ProposalJob(2);
        spare.ServTime = 100;
        spare.EnviroCharge = spare.MiscSupply = spare.TireMount = 100;
        spare.AddItemRecParts("X\t\t1\t1000");

        QCOMPARE(XwSupprt::TotalServiceHours(), 2.5);
        QCOMPARE(XwSupprt::TotalLaborCharges(), 2 * 85 + 40 + 0.5 * 85);
        QCOMPARE(XwSupprt::TotalTireMounting(), 40.0);
        QCOMPARE(XwSupprt::TotalEnviroCharges(), 4.0);
        QCOMPARE(XwSupprt::TotalMiscSupplies(), 3.25);
        QCOMPARE(XwSupprt::TotalPartsCost(), 21 + 100 + 0.3);
    }

    void aSlotOutsideTheArrayIsRefused()
    {
        // After init the array has two slots, so 2 is one past the end and -1 is before the start.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Xwdeclr::ProposalJob(2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Xwdeclr::ProposalJob(-1));
    }

    void partsGridsAreReadIntoTheirLists()
    {
        XwSupprt::SelectProposalJob("J0", "Job");
        // Grids of a job window, which hides a grid without catalogue parts.
        QWidget window;
        // The grids are children of the window, so hide() marks one hidden even though the window
        // is never shown.
        platform::SheetView rec(nullptr, &window), add(nullptr, &window), misc(nullptr, &window);
        // Recommended and additional grids carry quantity in column 5 and price in column 6; the
        // miscellaneous grid carries them in columns 3 and 4.
        fill(rec.sheet(), {{"R1", "Filter", "", "", "2", "$12.50"}, {"R2", "Belt", "", "", "0", "3"}});
        fill(add.sheet(), {{"A1", "Hose", "", "", "2.5", "1,000.255"}});
        fill(misc.sheet(), {{"M1", "Rag", "3", "1"}, {" ", " ", "9", "9"}, {"", "Grease", "1.2", "4"}});
        XwSupprt::ReadPartsGrid(rec, XwSupprt::Recommended);
        XwSupprt::ReadPartsGrid(add, XwSupprt::Additional);
        XwSupprt::ReadPartsGrid(misc, XwSupprt::Miscellaneous);
        const ServiceJob& job = Xwdeclr::CurrentJob();
        // Rows with quantity 0 are read too; quantities go through "#0.#" and then to even.
        QCOMPARE(job.RecItemCount(), 2);
        QCOMPARE(job.GetItemRecParts(1), QString("R1\tFilter\t2.\t12.50"));
        // Quantity 0 is kept and formats as "."; a price of 3 becomes 3.00.
        QCOMPARE(job.GetItemRecParts(2), QString("R2\tBelt\t.\t3.00"));
        // Quantity 2.5 goes to even, 2. The price is rounded to cents with a thousands separator.
        QCOMPARE(job.GetItemAddParts(1), QString("A1\tHose\t2.\t1,000.26"));
        // The blank miscellaneous row is skipped; one with a description alone is kept.
        QCOMPARE(job.MiscItemCount(), 2);
        // Empty code and "Grease" description; 1.2 shows as "1." The row of spaces, though it has
        // quantities of 9, was skipped.
        QCOMPARE(job.GetItemMiscParts(2), QString("\tGrease\t1.\t4.00"));

        // The grids add to what the lists hold; a hidden grid is not read.
        rec.hide();
        XwSupprt::ReadPartsGrid(rec, XwSupprt::Recommended);
        XwSupprt::ReadPartsGrid(misc, XwSupprt::Miscellaneous);
        QCOMPARE(job.RecItemCount(), 2);
        // The misc grid is read again and its two kept rows are appended to the two already held,
        // giving four.
        QCOMPARE(job.MiscItemCount(), 4);
    }

    void customGridRestartsTheJob()
    {
        XwSupprt::SelectProposalJob("*C00012", "Library job");
        ServiceJob& job = Xwdeclr::CurrentJob();
        job.ServTime = 3;
        job.ServiceNotes = "old";
        job.AddItemMiscParts("OLD\tx\t1\t1");
        platform::Sheet grid;
        fill(grid, {{"  P1  ", " Pump ", "1", "99.999"}, {"  ", "", "5", "5"}, {"P2", "", "3.5", "$2"}});
        // The grid replaces the misc list, so OLD is gone. Service time and notes are cleared, and
        // the code is kept.
        XwSupprt::ReadMiscPartsGrid(grid);
        QCOMPARE(job.MiscItemCount(), 2);
        // Code and description are trimmed; 99.999 rounds to 100.00.
        QCOMPARE(job.GetItemMiscParts(1), QString("P1\tPump\t1.\t100.00"));
        // 3.5 goes to even, 4, and "$2" becomes 2.00. The blank row with quantity 5 is skipped.
        QCOMPARE(job.GetItemMiscParts(2), QString("P2\t\t4.\t2.00"));
        QCOMPARE(job.ServTime, 0.0);
        QVERIFY(job.ServiceNotes.isEmpty());
        QCOMPARE(job.JobCode, QString("*C00012"));
    }

    void aQuantityTooLargeChangesNothing()
    {
        XwSupprt::SelectProposalJob("J0", "Job");
        ServiceJob& job = Xwdeclr::CurrentJob();
        job.ServTime = 2;
        job.AddItemMiscParts("KEEP\tx\t1\t1");
        platform::Sheet grid;
        fill(grid, {{"P1", "Pump", "1", "1"}, {"P2", "Big", "40000", "1"}});
        try {
            XwSupprt::ReadMiscPartsGrid(grid);
            QFAIL("the quantity was taken");
        } catch (const XwSupprt::BadPartsCell& bad) {
            // The exception carries the cell's column and row, counted from 1: column 3, row 2.
            QCOMPARE(QPoint(bad.column, bad.row), QPoint(3, 2));
        }
        QWidget window;
        platform::SheetView view(nullptr, &window);
        fill(view.sheet(), {{"P1", "Pump", "1", "1"}, {"P2", "Big", "40000", "1"}});
        QVERIFY_THROWS_EXCEPTION(XwSupprt::BadPartsCell, XwSupprt::ReadPartsGrid(view, XwSupprt::Miscellaneous));
        // Neither failed read added even the valid first row. The list still holds only KEEP and
        // the service time is unchanged, so a bad cell leaves the job as it was.
        QCOMPARE(job.MiscItemCount(), 1);
        QCOMPARE(job.MiscPNcode(1), QString("KEEP"));
        QCOMPARE(job.ServTime, 2.0);
    }

    void markUpIsAppliedToAColumn_data()
    {
        QTest::addColumn<double>("markUp");
        QTest::addColumn<double>("priceFactor");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("result");
        // The cell becomes cell × markUp × priceFactor, rounded to cents and shown with a
        // thousands separator.
        QTest::newRow("plain") << 1.25 << 1.0 << "100" << "125.00";
        QTest::newRow("money text") << 1.25 << 1.0 << "$1,000.00" << "1,250.00";
        // 10.99 × 1.3 = 14.287, shown as 14.29.
        QTest::newRow("cents kept") << 1.3 << 1.0 << "10.99" << "14.29";
        // 200 × 1.25 × 0.9 = 225.
        QTest::newRow("price factor too") << 1.25 << 0.9 << "200" << "225.00";
        // 123456.78 × 1.1 = 135802.458, shown as 135,802.46.
        QTest::newRow("above 100,000") << 1.1 << 1.0 << "123456.78" << "135,802.46";
        // An empty cell counts as zero and is shown as .00.
        QTest::newRow("empty cell") << 1.25 << 1.0 << "" << ".00";
    }
    void markUpIsAppliedToAColumn()
    {
        QFETCH(double, markUp);
        QFETCH(double, priceFactor);
        QFETCH(QString, cell);
        QFETCH(QString, result);
        Xwdeclr::MarkUpFactor = markUp;
        Xwdeclr::PriceFactor = priceFactor;
        platform::Sheet grid;
        fill(grid, {{"P1", cell}, {"P2", "10"}});
        Xwdeclr::ApplyMarkupToColumn(grid, 2);
        // Only the given column is rewritten; the code in column 1 is untouched.
        QCOMPARE(grid.text(1, 2), result);
        QCOMPARE(grid.text(1, 1), QString("P1"));
    }

    void markUpTwiceAppliesItTwice()
    {
        Xwdeclr::MarkUpFactor = 2;
        Xwdeclr::PriceFactor = 1;
        platform::Sheet grid;
        fill(grid, {{"5"}});
        // Each call multiplies the column's current text: 5 × 2 = 10.00, then 10 × 2 = 20.00.
        Xwdeclr::ApplyMarkupToColumn(grid, 1);
        Xwdeclr::ApplyMarkupToColumn(grid, 1);
        QCOMPARE(grid.text(1, 1), QString("20.00"));
    }

    void quoteNumbers_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<qint64>("number");
        // The number is the seconds elapsed since this first moment, so the moment itself gives 0.
        QTest::newRow("the first moment") << QDateTime(QDate(1996, 6, 1), QTime(0, 0)) << qint64(0);
        QTest::newRow("65 seconds on") << QDateTime(QDate(1996, 6, 1), QTime(0, 1, 5)) << qint64(65);
        QTest::newRow("a day on") << QDateTime(QDate(1996, 6, 2), QTime(0, 0)) << qint64(86400);
        // Seconds that pass, across the change to winter time.
        QTest::newRow("across winter time") << QDateTime(QDate(1996, 12, 1), QTime(0, 0)) << qint64(183 * 86400 + 3600);
        // The expected number is computed with secsTo and needs more than 32 bits, which is why
        // the column is qint64.
        QTest::newRow("past 32 bits, late in 2064")
            << QDateTime(QDate(2064, 12, 31), QTime(0, 0)) << QDateTime(QDate(1996, 6, 1), QTime(0, 0)).secsTo(QDateTime(QDate(2064, 12, 31), QTime(0, 0)));
    }
    void quoteNumbers()
    {
        QFETCH(QDateTime, moment);
        QFETCH(qint64, number);
        // The same number must come both from an explicit moment and, as decimal text, from
        // NewQuoteNumber reading the faked clock.
        QCOMPARE(Xwdeclr::MakeQuoteNumber(moment), number);
        fakes::ScopedFakes fakes;
        fakes.clock.set(moment);
        QCOMPARE(Xwdeclr::NewQuoteNumber(), QString::number(number));
    }

    void quoteNumberLimits()
    {
        // The qint32 limit falls between these two moments, so numbers are not capped at 32 bits.
        QVERIFY(Xwdeclr::MakeQuoteNumber(QDateTime(QDate(2064, 6, 18), QTime(0, 0))) < std::numeric_limits<qint32>::max());
        QVERIFY(Xwdeclr::MakeQuoteNumber(QDateTime(QDate(2064, 6, 20), QTime(0, 0))) > std::numeric_limits<qint32>::max());
        // One second before the first moment is refused with range_error, so no number is
        // negative.
        QVERIFY_THROWS_EXCEPTION(std::range_error, Xwdeclr::MakeQuoteNumber(QDateTime(QDate(1996, 5, 31), QTime(23, 59, 59))));
        // The number box holds 15 characters.
        const QDateTime origin(QDate(1996, 6, 1), QTime(0, 0));
        // Fifteen nines is the largest accepted number; 10^15, which has sixteen digits, throws.
        QCOMPARE(Xwdeclr::MakeQuoteNumber(origin.addSecs(999999999999999)), qint64(999999999999999));
        QVERIFY_THROWS_EXCEPTION(std::range_error, Xwdeclr::MakeQuoteNumber(origin.addSecs(1000000000000000)));
    }
};

XW_TEST_MAIN(tst_ProposalJobs, false)
#include "tst_ProposalJobs.moc"
