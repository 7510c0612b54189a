// The shared window routines, the number patterns and the Encoder, each on its own.
#include "QuotingFixture.h"
#include "RolloverTyping.h"

#include "platform/Twips.h"
#include "XwFormat.h"
#include "XwSupprt.h"
#include "platform/Rounding.h"
#include "platform/Sheet.h"
#include "fakes/ScopedFakes.h"
#include "Encoder.h"
#include "PartHandOff.h"

#include <QComboBox>
#include <QTest>
#include <QHeaderView>
#include <QLineEdit>
#include <QAbstractItemModelTester>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

// A parts grid of the given size; a row is free when its description is empty.
class GridReceiver : public PickedPartReceiver
{
public:
    // Each row starts with an empty description, so every row is free; the number of rows is fixed
    // here and never grows.
    explicit GridReceiver(int rows) : descriptions(rows) {}
    // Returns the 1-based number of the first row whose description is empty, e.g. 4 when rows 1
    // to 3 are filled. If no row is empty it returns RowCount(), so a full 20-row grid and one
    // with only row 20 free both give 20.
    int FindEndOfList() override
    {
        // Scans from the top, so a gap left in the middle is found before free rows further down.
        for (int r = 0; r < int(descriptions.size()); ++r)
            if (descriptions[r].isEmpty())
                return r + 1;
        return RowCount();
    }
    // The hand-off can compare this count with FindEndOfList() to tell whether only the last row,
    // or no row, is free.
    int RowCount() const override { return int(descriptions.size()); }
    // The description comes from the global Xwdeclr::PickedPart, not from a parameter, so
    // PickedPart must be set before the hand-off. The 1-based row from FindEndOfList() is turned
    // into a 0-based index.
    void AddItem2CustomList() override { descriptions[FindEndOfList() - 1] = Xwdeclr::PickedPart.Descrip; }
    // Public so the tests can fill rows and read them back directly; index r holds grid row r + 1.
    std::vector<QString> descriptions;
};

class tst_XwdeclrRoutines : public QObject
{
    Q_OBJECT

    static QString cell(QTableWidget* g, int row, int col)
    {
        // item() gives null for a cell that was never set, so a missing cell and a blank cell both
        // read as an empty string.
        QTableWidgetItem* i = g->item(row, col);
        return i ? i->text() : QString();
    }

private slots:
    void pickedPartGoesToTheFirstFreeRowOfTheNamedWindow_data()
    {
        // How many rows, counted from the top, already hold "old" before the hand-off.
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("word");
        // writtenRow is 1-based, matching FindEndOfList().
        QTest::addColumn<int>("writtenRow"); // 0: nothing written
        // Only looked at when nothing is written: true expects Outcome::Full, false expects
        // Outcome::NoWindow.
        QTest::addColumn<bool>("fullMessage");
        QTest::newRow("three filled: row 4") << 3 << "JobForm" << 4 << false;
        QTest::newRow("empty grid: row 1") << 0 << "JobForm" << 1 << false;
        // With 19 rows filled, FindEndOfList() gives 20, the same as RowCount(), just as for the
        // full grid in the next row. Both rows expect Full, so the last row is never written.
        QTest::newRow("only the last row free: refused") << 19 << "JobForm" << 0 << true;
        QTest::newRow("full grid: refused") << 20 << "JobForm" << 0 << true;
        // "Jobform" differs from "JobForm" only in case, and the row expects no window, so the
        // word has to match exactly.
        QTest::newRow("unknown word: nothing, silently") << 0 << "Jobform" << 0 << false;
        // Only the JobForm slot is registered, so a word naming the JobCust slot finds no
        // receiver.
        QTest::newRow("word of another window: nothing") << 0 << "JobCust" << 0 << false;
    }
    void pickedPartGoesToTheFirstFreeRowOfTheNamedWindow()
    {
        QFETCH(int, filled);
        QFETCH(QString, word);
        QFETCH(int, writtenRow);
        QFETCH(bool, fullMessage);
        // Captures messages and beeps for the length of the test, so the counts checked below
        // cover only this call.
        fakes::ScopedFakes fakes;
        GridReceiver grid(20);
        for (int r = 0; r < filled; ++r)
            grid.descriptions[r] = QStringLiteral("old");
        // The registration is global while grid lives on the stack, so the receiver is
        // unregistered at the end with the same pointer.
        PartHandOff::registerReceiver(PartHandOff::JobForm, &grid);
        Xwdeclr::PickedPart = {"TVN", "P1", "Picked", 1, 9.5};

        using PartHandOff::Outcome;
        // target() turns the word into a slot, and handOver() looks up the receiver and writes to
        // it.
        const Outcome outcome = PartHandOff::handOver(PartHandOff::target(word));
        // The expected outcome follows from the data row: a written row means Added, otherwise
        // fullMessage picks Full or NoWindow.
        QCOMPARE(outcome, writtenRow != 0 ? Outcome::Added : fullMessage ? Outcome::Full : Outcome::NoWindow);
        // Rows are compared 0-based: filled rows keep "old", row writtenRow (index writtenRow - 1)
        // holds "Picked", and every other row stays empty.
        for (int r = 0; r < 20; ++r)
            QCOMPARE(grid.descriptions[r], r < filled ? QString("old") : r + 1 == writtenRow ? QString("Picked") : QString());
        // The picking window tells of a full grid; the hand-off itself says nothing.
        QCOMPARE(fakes.messages.count(), 0);
        // Unregisters with the same pointer that was registered; as the next test shows, a
        // different pointer would leave this registration in place.
        PartHandOff::unregisterReceiver(PartHandOff::JobForm, &grid);
    }

    void aClosedWindowNoLongerReceivesPicks()
    {
        fakes::ScopedFakes fakes;
        // Kept on the heap so that it can be destroyed partway through, standing for a window that
        // closes.
        auto first = std::make_unique<GridReceiver>(20);
        GridReceiver second(20);
        PartHandOff::registerReceiver(PartHandOff::JobCust, first.get());
        // Unregistering a window that is not the registered one leaves the registration alone.
        PartHandOff::unregisterReceiver(PartHandOff::JobCust, &second);
        // The lookup still finds the first receiver after the second was unregistered.
        QCOMPARE(PartHandOff::receiver(PartHandOff::JobCust), first.get());
        // The target is taken while the first receiver is registered, the way a lookup window
        // opened for it would hold one.
        const PartHandOff::Target openedFor = PartHandOff::target(PartHandOff::JobCust);
        // The next line expects the slot to be empty once the receiver is destroyed, so destroying
        // it is enough to unregister it.
        first.reset();
        QCOMPARE(PartHandOff::receiver(PartHandOff::JobCust), nullptr);
        // A fresh target for an empty slot gives NoWindow.
        QCOMPARE(PartHandOff::handOver(PartHandOff::target(PartHandOff::JobCust)), PartHandOff::Outcome::NoWindow);
        // A lookup opened for the closed window hands nothing to the next one under its word.
        PartHandOff::registerReceiver(PartHandOff::JobCust, &second);
        // The stale target gives WindowGone, not Added, even though a receiver is now registered
        // under the same word; it holds the window it was opened for, not just the slot.
        QCOMPARE(PartHandOff::handOver(openedFor), PartHandOff::Outcome::WindowGone);
        QVERIFY(second.descriptions[0].isEmpty());
        PartHandOff::unregisterReceiver(PartHandOff::JobCust, &second);
        // No outcome, including WindowGone, shows a message from inside the hand-off.
        QCOMPARE(fakes.messages.count(), 0);
    }

    void proposalResetClearsTheProposalOnly()
    {
        // Starts from the full reset so the only changes are the ones made just below.
        Xwdeclr::reset();
        // Everything set to something other than its start value.
        Xwdeclr::Proposal = {"ACC", "Customer", "Address", "Contact", "USE BILLING ADDRESS", "SER1", "M1",
                             "Brand", "Model", "BR", "MO", "Heading", "Area", "JOB", "Q-1", "VKT", 7, 40.5, 12.25, 3};
        // These last values are outside the proposal; the checks after ResetQuoteGlobals show
        // which of them survive it.
        Xwdeclr::BackgroundText = "printed";
        Xwdeclr::ContactID = "12";
        Xwdeclr::TruckFleetNo = "F9";
        Xwdeclr::ProposalJobs.resize(3);
        Xwdeclr::ServiceZone = 2;
        Xwdeclr::ZoneLaborRate = 85.5;
        Xwdeclr::MarkUpFactor = 1.25;
        Xwdeclr::DsnName = "Dsn";

        // Clears only the quote's own fields; BackgroundText, contact, fleet number, jobs, zone
        // and rates are left as they were.
        XwSupprt::ResetQuoteGlobals();
        QCOMPARE(Xwdeclr::AccountNumber, QString());
        // The codes come back as blanks of fixed width, three for the VKT code and two each for
        // brand and model, not as empty strings.
        QCOMPARE(Xwdeclr::VktBrandCode, QStringLiteral("   "));
        QCOMPARE(Xwdeclr::BrandCode, QStringLiteral("  "));
        QCOMPARE(Xwdeclr::ModelCode, QStringLiteral("  "));
        QCOMPARE(Xwdeclr::CurrentQuoteKey, 0);
        // Doubles are checked through QString::number, so 0 and 1 are compared as the text they
        // print.
        QCOMPARE(QString::number(Xwdeclr::TravelCharge), "0");
        // PriceFactor comes back as 1 here, but as 0 after the full reset at the end, so the two
        // resets cannot stand in for each other.
        QCOMPARE(QString::number(Xwdeclr::PriceFactor), "1");
        // The printing window empties the background text itself; jobs, zone and rates stay.
        QCOMPARE(Xwdeclr::BackgroundText, "printed");
        QCOMPARE(Xwdeclr::ContactID, "12");
        QCOMPARE(Xwdeclr::TruckFleetNo, "F9");
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(3));
        QCOMPARE(Xwdeclr::ServiceZone, 2);
        QCOMPARE(QString::number(Xwdeclr::ZoneLaborRate), "85.5");
        QCOMPARE(QString::number(Xwdeclr::MarkUpFactor), "1.25");

        // The full reset of a new run clears everything.
        Xwdeclr::reset();
        // reset() also empties the fields that ResetQuoteGlobals keeps.
        QCOMPARE(Xwdeclr::BackgroundText, QString());
        QCOMPARE(Xwdeclr::ContactID, QString());
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(0));
        QCOMPARE(QString::number(Xwdeclr::ZoneLaborRate), "0");
        // After the full reset PriceFactor reads 0, not the 1 that ResetQuoteGlobals leaves.
        QCOMPARE(QString::number(Xwdeclr::PriceFactor), "0");
        QCOMPARE(Xwdeclr::DsnName, QString());
    }

    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("amount");
        // Dollar signs and commas are dropped before reading the number, so "$1,234.50" reads
        // 1234.5.
        QTest::newRow("dollars and commas") << "$1,234.50" << 1234.5;
        // Reading stops at the first character that cannot continue a number, so " hrs" is
        // ignored; text that does not start with a number, like "USD 12", reads 0.
        QTest::newRow("hours") << "12.5 hrs" << 12.5;
        QTest::newRow("words first") << "USD 12" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // Commas are removed wherever they stand, not only between groups of three, so "1,2,3"
        // reads 123.
        QTest::newRow("commas anywhere") << "1,2,3" << 123.0;
        // The minus does not survive when a dollar sign follows it, so "-$5.00" reads 5.
        QTest::newRow("minus before the dollar is lost") << "-$5.00" << 5.0;
        // Brackets are not read as a negative sign; the leading "(" stops the reading at once,
        // giving 0.
        QTest::newRow("brackets") << "(5.00)" << 0.0;
        QTest::newRow("negative") << "-3.25" << -3.25;
        // An exponent is part of the number: "1.5e2" reads 150.
        QTest::newRow("exponent") << "1.5e2" << 150.0;
        QTest::newRow("letters after") << "12abc" << 12.0;
        QTest::newRow("point first") << ".5" << 0.5;
        // Single precision would give 123456.78125 and 1000000 here.
        QTest::newRow("above 100,000 keeps its cents") << "$123,456.78" << 123456.78;
        // The result has to be a double; the row above shows what single precision would lose.
        QTest::newRow("a fleet's budget") << "$999,999.99" << 999999.99;
    }

    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(double, amount);
        // QCOMPARE compares doubles with a relative tolerance, so 123456.78 matches the nearest
        // double and not an exact decimal.
        QCOMPARE(Xwdeclr::ParseAmount(text), amount);
    }

    // Amounts re-read from the texts the windows show, worked out and shown again.
    void moneyArithmetic_data()
    {
        // Text as a window shows it, read back through ParseAmount.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("factor");
        // The product truncated to cents with cutTo and then formatted.
        QTest::addColumn<QString>("cutToCents");
        // The same product formatted directly, so the formatter does the rounding.
        QTest::addColumn<QString>("rounded");
        // 10.99 × 1.3 = 14.287: cutting gives 14.28, while the pattern rounds to 14.29.
        QTest::newRow("mark-up cut to cents") << "10.99" << 1.3 << "14.28" << "14.29";
        // The double for .29 is a little under 0.29, yet cutting to cents still gives ".29", so
        // cutTo does not lose a cent to the binary error.
        QTest::newRow("a product a hair below its cents") << ".29" << 1.0 << ".29" << ".29";
        QTest::newRow("mark-up 1.25 on $100.00") << "$100.00" << 1.25 << "125.00" << "125.00";
        QTest::newRow("above 100,000") << "$123,456.78" << 1.0 << "123,456.78" << "123,456.78";
        // 98,765.43 × 3 = 296,296.29, so cutting and rounding agree.
        QTest::newRow("a budget's total") << "98,765.43" << 3.0 << "296,296.29" << "296,296.29";
        // 2.675 is stored a little below 2.675; cutting gives 2.67 and the pattern gives 2.68, so
        // the formatter rounds the half cent up.
        QTest::newRow("half a cent rounds up") << "2.675" << 1.0 << "2.67" << "2.68";
        QTest::newRow("millions") << "$1,234,567.89" << 2.0 << "2,469,135.78" << "2,469,135.78";
    }

    void moneyArithmetic()
    {
        QFETCH(QString, shown);
        QFETCH(double, factor);
        QFETCH(QString, cutToCents);
        QFETCH(QString, rounded);
        const double amount = Xwdeclr::ParseAmount(shown) * factor;
        // The first argument to cutTo is the value, the second the number of decimals kept.
        QCOMPARE(XwFormat::number(platform::cutTo(amount, 2), "#,###.00"), cutToCents);
        QCOMPARE(XwFormat::number(amount, "#,###.00"), rounded);
        // Times 100 cut to a whole number and divided by 100, as the kit prices are.
        QCOMPARE(platform::cutTo(Xwdeclr::ParseAmount(".29") * 100, 0), 29.0);
    }

    // FilterKey returns the key to let through (possibly with its case changed), or 0 to swallow
    // it, and may beep when it swallows.
    void filterKey_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // How many beeps the refusal makes: some masks refuse silently.
        QTest::addColumn<int>("beeps");
        QTest::newRow("6 letter") << "6" << int('a') << 0 << 1;
        QTest::newRow("6 digit") << "6" << int('5') << int('5') << 0;
        // 8 and 13 are the backspace and carriage-return codes; mask "6" passes them through like
        // digits.
        QTest::newRow("6 backspace") << "6" << 8 << 8 << 0;
        QTest::newRow("6 enter") << "6" << 13 << 13 << 0;
        QTest::newRow("6 point") << "6" << int('.') << 0 << 1;
        // Mask "4" adds the point to the digits but still refuses the minus; mask "3" takes the
        // minus.
        QTest::newRow("4 point") << "4" << int('.') << int('.') << 0;
        QTest::newRow("4 minus") << "4" << int('-') << 0 << 1;
        QTest::newRow("3 minus") << "3" << int('-') << int('-') << 0;
        QTest::newRow("5 point") << "5" << int('.') << 0 << 1;
        // Mask "9" takes letters only, upper-cases them and refuses digits with a beep; mask "A"
        // lower-cases instead.
        QTest::newRow("9 upper-cases") << "9" << int('a') << int('A') << 0;
        QTest::newRow("9 digit") << "9" << int('1') << 0 << 1;
        QTest::newRow("A lower-cases") << "A" << int('Q') << int('q') << 0;
        QTest::newRow("8 letter") << "8" << int('x') << int('x') << 0;
        // Mask "0" drops only the bar, without a beep, and passes other keys; mask "1" keeps the
        // bar and upper-cases letters.
        QTest::newRow("0 bar silently") << "0" << int('|') << 0 << 0;
        QTest::newRow("0 anything") << "0" << int('%') << int('%') << 0;
        QTest::newRow("1 bar") << "1" << int('|') << int('|') << 0;
        QTest::newRow("1 upper-cases") << "1" << int('a') << int('A') << 0;
        QTest::newRow("2 lower-cases") << "2" << int('Q') << int('q') << 0;
        // Mask "7" swallows a letter with no beep at all.
        QTest::newRow("7 nothing, silently") << "7" << int('a') << 0 << 0;
        // The lower-case mask "b" accepts the underscore, as the row name says "B" does.
        QTest::newRow("b as B underscore") << "b" << int('_') << int('_') << 0;
        QTest::newRow("B minus") << "B" << int('-') << 0 << 1;
        QTest::newRow("C digit") << "C" << int('1') << 0 << 1;
        QTest::newRow("D slash") << "D" << int('/') << int('/') << 0;
        QTest::newRow("E blank") << "E" << int(' ') << int(' ') << 0;
        QTest::newRow("F comma") << "F" << int(',') << int(',') << 0;
        QTest::newRow("G dollar") << "G" << int('$') << int('$') << 0;
        QTest::newRow("H point") << "H" << int('.') << int('.') << 0;
        // 0xE9 is a letter outside A–Z; mask "H" refuses it with a beep, while it accepts the
        // point.
        QTest::newRow("H letter beyond A-Z") << "H" << 0xE9 << 0 << 1;
        // A mask with no rule of its own drops the bar silently and passes anything else.
        QTest::newRow("other mask bar") << "z" << int('|') << 0 << 0;
        QTest::newRow("other mask letter") << "z" << int('x') << int('x') << 0;
    }

    void filterKey()
    {
        QFETCH(QString, mask);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, beeps);
        fakes::ScopedFakes fakes;
        // The widget argument can be null when only the mapping of the key is tested.
        QCOMPARE(Xwdeclr::FilterKey(nullptr, key, mask), result);
        QCOMPARE(fakes.beeper.count(), beeps);
    }

    void keyFilterOnABox()
    {
        fakes::ScopedFakes fakes;
        QLineEdit days;
        // The installed filter applies the same mapping to real key presses: under "6", "1a2."
        // leaves "12", and the refused 'a' and '.' make the two beeps.
        Xwdeclr::InstallKeyFilter(&days, "6");
        QTest::keyClicks(&days, "1a2.");
        QCOMPARE(days.text(), QString("12"));
        QCOMPARE(fakes.beeper.count(), 2);
        QLineEdit code;
        Xwdeclr::InstallKeyFilter(&code, "9");
        // Under "9", "ab1c" becomes "ABC": the digit is dropped and the letters are raised as they
        // are typed.
        QTest::keyClicks(&code, "ab1c");
        QCOMPARE(code.text(), QString("ABC"));
        // Backspace still reaches the box through the filter and removes the last letter.
        QTest::keyClick(&code, Qt::Key_Backspace);
        QCOMPARE(code.text(), QString("AB"));
    }

    // The digits typed are laid into the "(###) ###-####" shape, with blanks where digits are
    // missing, and the caret is left just after the last digit.
    void formatPhoneBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        QTest::newRow("ten digits") << "1234567890" << "(123) 456-7890" << 14;
        // Two digits give "(12 )    -    " with the caret at 3, right after "(12".
        QTest::newRow("two digits") << "12" << "(12 )    -    " << 3;
        // The fourth digit goes past ") ", so the caret lands at 7.
        QTest::newRow("four digits") << "1234" << "(123) 4  -    " << 7;
        QTest::newRow("seven digits") << "1234567" << "(123) 456-7   " << 11;
        // Brackets, blank and dash in the typed text are dropped, and digits beyond the tenth are
        // lost: "...789012" keeps only up to "7890".
        QTest::newRow("too many") << "(123) 456-789012" << "(123) 456-7890" << 14;
        // With no digits the caret sits at 1, just inside the bracket.
        QTest::newRow("none") << "" << "(   )    -    " << 1;
    }

    void formatPhoneBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, caret);
        QLineEdit box;
        box.setText(typed);
        Xwdeclr::FormatPhoneBox(&box);
        QCOMPARE(box.text(), shown);
        QCOMPARE(box.cursorPosition(), caret);
    }

    void formatDescription_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tidied");
        // Words are title-cased, dashes become blanks, and "S/N" becomes "s/n".
        QTest::newRow("dashes and serial") << "FILTER-OIL S/N 123" << "Filter Oil s/n 123";
        QTest::newRow("a number stays") << "12.50" << "12.50";
        // A number, even one with a dash in it, is left as it is.
        QTest::newRow("a number with a dash stays") << "1-800" << "1-800";
        QTest::newRow("an ampersand is tidied") << "A & B" << "A & B";
        QTest::newRow("ampersand in capitals") << "NUTS & BOLTS" << "Nuts & Bolts";
        // Blanks around the text are trimmed and the star becomes a blank, yet the word after the
        // star stays lower case.
        QTest::newRow("star and blanks") << "  HOSE*CLAMP  " << "Hose clamp";
        QTest::newRow("around digits") << "BOLT M10X20" << "Bolt M10X20";
        QTest::newRow("part number") << "SEAL KIT P/N 55" << "Seal Kit p/n 55";
        // Only the part after the second slash is lowered: "A/B/C" gives "A/B/c".
        QTest::newRow("slashes") << "A/B/C" << "A/B/c";
        QTest::newRow("empty") << "" << "";
    }

    void formatDescription()
    {
        QFETCH(QString, text);
        QFETCH(QString, tidied);
        QString t = text;
        // The argument is changed in place and the same text is returned, so the call's result and
        // t must agree.
        QCOMPARE(Xwdeclr::FormatDescription(t), tidied);
        QCOMPARE(t, tidied);
    }

    void descriptionHelpers()
    {
        QString t = "abc12def";
        // The letter before a digit run and the one after it are raised: "abc12def" gives
        // "abC12Def".
        QCOMPARE(Xwdeclr::CapitalizeAroundDigits(t), QString("abC12Def"));
        t = "ab1cd";
        // After a single digit only the letter before it is raised: "ab1cd" gives "aB1cd" and
        // "x1y" gives "X1y"; a leading digit ("1abc") changes nothing.
        QCOMPARE(Xwdeclr::CapitalizeAroundDigits(t), QString("aB1cd"));
        t = "1abc";
        QCOMPARE(Xwdeclr::CapitalizeAroundDigits(t), QString("1abc"));
        t = "x1y";
        QCOMPARE(Xwdeclr::CapitalizeAroundDigits(t), QString("X1y"));
        t = "a/b/c/d/e";
        // Letters after the 1st and 3rd separators are raised and those after the 2nd and 4th are
        // not; text without the separator is unchanged.
        QCOMPARE(Xwdeclr::CapitalizeBetween(t, '/'), QString("a/B/c/D/e"));
        t = "ab";
        QCOMPARE(Xwdeclr::CapitalizeBetween(t, '/'), QString("ab"));
        t = "S/n and S/n";
        // Every occurrence is replaced when both strings have the same length; with different
        // lengths, as in "a" to "xy", the text is left alone.
        QCOMPARE(Xwdeclr::ReplaceSameLength(t, "S/n", "s/n"), QString("s/n and s/n"));
        t = "abc";
        QCOMPARE(Xwdeclr::ReplaceSameLength(t, "a", "xy"), QString("abc"));
        t = "a-b-c";
        QCOMPARE(Xwdeclr::DashesToBlanks(t), QString("a b c"));
        t = "a\tb";
        int n = 0;
        // Each tab becomes n blanks; an n of 0 is raised to 1 and written back through the
        // reference.
        QCOMPARE(Xwdeclr::TabsToBlanks(t, n), QString("a b"));
        QCOMPARE(n, 1);
        t = "a\tb\t";
        n = 3;
        // With n = 3, each of the two tabs in "a\tb\t" becomes three blanks.
        QCOMPARE(Xwdeclr::TabsToBlanks(t, n), QString("a   b   "));
    }

    void comboTypeAhead()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({"Alpha", "Beta", "Betamax"});
        QString remembered;
        combo.setEditText("b");
        // With "b" typed and key B, the first item in list order that starts with "b", ignoring
        // case, is "Beta" (ahead of "Betamax"). It is returned, remembered and shown, with the
        // completion "eta" selected and the caret after the typed letter.
        QCOMPARE(XwSupprt::ComboTypeAhead(&combo, Qt::Key_B, remembered), QString("Beta"));
        QCOMPARE(remembered, QString("Beta"));
        QCOMPARE(combo.currentText(), QString("Beta"));
        QCOMPARE(combo.lineEdit()->selectedText(), QString("eta"));
        QCOMPARE(combo.lineEdit()->cursorPosition(), 1);

        // Keys other than digits and letters change nothing.
        combo.setEditText("al");
        // A non-letter key returns the remembered "Beta" and leaves the typed "al" untouched.
        QCOMPARE(XwSupprt::ComboTypeAhead(&combo, Qt::Key_Left, remembered), QString("Beta"));
        QCOMPARE(combo.currentText(), QString("al"));
        // The letter key L matches "al" to "Alpha" and selects the completion "pha".
        QCOMPARE(XwSupprt::ComboTypeAhead(&combo, Qt::Key_L, remembered), QString("Alpha"));
        QCOMPARE(combo.lineEdit()->selectedText(), QString("pha"));
    }

    // The type-ahead as a fast typist's keys reach the box: each key down before the one before it
    // is up (chunks typed that way, one after the other), Ctrl+A let go letter last, Esc. The box
    // shows the first item that starts with what was typed, its completion selected.
    void typeAheadWhateverTheKeysTiming_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("keys"); // chunks; "^A" is Ctrl+A, "Esc" is Esc
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("selected");
        // Keys typed one by one and keys typed overlapping must end in the same box text.
        QTest::newRow("one key at a time") << "" << QStringList{"P", "n", "e", "u"} << "Pneumax" << "max";
        QTest::newRow("every key overlapping") << "" << QStringList{"Pneu"} << "Pneumax" << "max";
        QTest::newRow("two overlapping, then two") << "" << QStringList{"Pn", "eu"} << "Pneumax" << "max";
        QTest::newRow("lower case") << "" << QStringList{"St", "e"} << "Stellwerke" << "llwerke";
        // The whole prefix "Stu" is matched again, so the shown item moves from "Stellwerke" on to
        // "Stumpf".
        QTest::newRow("on to a later item") << "" << QStringList{"Stu"} << "Stumpf" << "mpf";
        // Matching ignores case, and the box shows the item's own case: "OS" gives "Osland".
        QTest::newRow("two letters") << "" << QStringList{"OS"} << "Osland" << "land";
        // When no item matches, the typed text stays with nothing selected.
        QTest::newRow("no item") << "" << QStringList{"Qz", "9"} << "Qz9" << "";
        // Ctrl+A selects the whole text, so the typing that follows replaces "Roadmark" instead of
        // adding to it.
        QTest::newRow("Ctrl+A over a brand") << "Roadmark" << QStringList{"^A", "Ste"} << "Stellwerke" << "llwerke";
        QTest::newRow("Esc, Ctrl+A") << "Roadmark" << QStringList{"Esc", "^A", "Ste"} << "Stellwerke" << "llwerke";
        // Ctrl+A alone leaves the old text with all of it selected; the remembered text is not
        // checked for this row.
        QTest::newRow("Ctrl+A alone") << "Roadmark" << QStringList{"^A"} << "Roadmark" << "Roadmark";
    }
    void typeAheadWhateverTheKeysTiming()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        QFETCH(QString, selected);
        QWidget window;
        auto* combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->addItems({"Oak Lift", "Osland", "Pneumax", "Roadmark", "Stellwerke", "Stumpf"});
        QString remembered;
        // After this, key presses on the combo go through the type-ahead and the chosen item is
        // written into remembered.
        XwSupprt::AttachTypeAhead(combo, &remembered);
        combo->setEditText(before);
        // The window is shown and the combo focused so that the rollover helpers' overlapping key
        // events reach its line edit.
        window.show();
        combo->setFocus();
        for (const QString& chunk : keys) {
            if (chunk == "^A")
                rollover::selectAll(combo);
            else if (chunk == "Esc")
                QTest::keyClick(rollover::keyTarget(combo), Qt::Key_Escape);
            else
                rollover::type(combo, chunk);
        }
        // The box's text and its selection are both checked, since the completion is shown as a
        // selection after the typed part.
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE(combo->lineEdit()->selectedText(), selected);
        // What the box shows is what the window keeps for it, once a letter was typed.
        if (keys.last() != "^A")
            QCOMPARE(remembered, shown);
    }

    void placement()
    {
        QMdiArea area;
        area.resize(800, 600);
        // Registers the area so that adopt() opens the widget as a sub-window in it; it is set
        // back to nullptr at the end because the area is local.
        XwWindows::setMdiArea(&area);
        auto* w = new QWidget;
        // The sub-window is kept under the frmCustFind name, and unload() below removes it by that
        // name.
        QMdiSubWindow* sub = XwWindows::adopt(XwWindows::Window::frmCustFind, w);
        // Placing with true and with false gives the same left, top and width in twips and differs
        // only in height, 7000 against 7100; the negative left and top set the frame off the
        // area's origin.
        Xwdeclr::PlaceChildForm(w, true);
        QCOMPARE(sub->geometry(), Twips::rect(-80, -330, 9550, 7000));
        Xwdeclr::PlaceChildForm(w, false);
        QCOMPARE(sub->geometry(), Twips::rect(-80, -330, 9550, 7100));
        XwWindows::unload(XwWindows::Window::frmCustFind);
        XwWindows::setMdiArea(nullptr);
        // Called after the sub-window is unloaded and before the area goes out of scope.
        qt::settle();

        QWidget top;
        top.resize(300, 200);
        // Centres the whole frame, not just the client area, on the primary screen; 2 pixels are
        // allowed for halving odd sizes.
        Xwdeclr::CenterForm(&top);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(qAbs(top.frameGeometry().center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(top.frameGeometry().center().y() - screen.center().y()) <= 2);
    }

    // Once the frame is on screen a placed child reaches its area's right and bottom edges and
    // keeps to them as the frame changes size; what the child holds scrolls when it is larger,
    // in the order Tab took before.
    void placementFillsTheFrameAndScrolls()
    {
        QMdiArea area;
        area.resize(500, 300);
        area.show();
        // Shown and exposed first, since the fitting to the area's right and bottom edges happens
        // once the frame is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        XwWindows::setMdiArea(&area);
        auto* w = new QWidget;
        auto* layout = new QVBoxLayout(w);
        QList<QLineEdit*> boxes;
        // Twelve boxes of at least 900 × 40 overflow a 500 × 300 area both ways, so both scroll
        // bars must appear.
        for (int i = 0; i < 12; ++i) {
            boxes << new QLineEdit(w);
            boxes.last()->setObjectName(QString::number(i));
            boxes.last()->setMinimumSize(900, 40);
            layout->addWidget(boxes.last());
        }
        // A hidden child outside the layout with a set geometry; placement has to leave it hidden
        // and where it is.
        auto* unmanaged = new QLineEdit(w);
        unmanaged->setGeometry(30, 40, 50, 20);
        unmanaged->hide();
        QMdiSubWindow* sub = XwWindows::adopt(XwWindows::Window::frmCustFind, w);
        // Walks the focus chain from w and lists the line edits by name, so the Tab order can be
        // compared before and after the boxes are moved.
        const auto tabOrder = [w] {
            QStringList names;
            for (QWidget* f = w->nextInFocusChain(); f != w; f = f->nextInFocusChain())
                if (qobject_cast<QLineEdit*>(f))
                    names << f->objectName();
            return names;
        };
        const QStringList before = tabOrder();
        Xwdeclr::PlaceChildForm(w, false);
        sub->show();
        QCoreApplication::processEvents();
        const QRect view = area.viewport()->rect();
        // The top-left follows the placement for false, but the bottom-right reaches the
        // viewport's corner instead of the 7100-twip height.
        QCOMPARE(sub->geometry().topLeft(), Twips::rect(-80, -330, 9550, 7100).topLeft());
        QCOMPARE(sub->geometry().bottomRight(), view.bottomRight());
        area.resize(700, 450);
        QCoreApplication::processEvents();
        // After the area grows, the child still reaches the new bottom-right corner.
        QCOMPARE(sub->geometry().bottomRight(), area.viewport()->rect().bottomRight());

        // Placement put exactly one QScrollArea inside w and moved the laid-out boxes into it.
        auto* scroll = w->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY(scroll->isAncestorOf(boxes.last()));
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QCOMPARE(tabOrder(), before);
        QVERIFY(unmanaged->isHidden());
        QCOMPARE(unmanaged->geometry(), QRect(30, 40, 50, 20));
        // The box that gets the focus comes into view.
        area.setActiveSubWindow(sub);
        boxes.last()->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        // Placed again, it stays as it is.
        Xwdeclr::PlaceChildForm(w, false);
        QCOMPARE(w->findChildren<QScrollArea*>().size(), 1);
        XwWindows::unload(XwWindows::Window::frmCustFind);
        XwWindows::setMdiArea(nullptr);
        qt::settle();
    }

    void selectsTheTextOnEntry()
    {
        QWidget window;
        auto* a = new QLineEdit("first", &window);
        auto* b = new QLineEdit("second", &window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(a);
        window.layout()->addWidget(b);
        // Only b selects its text on entry by itself; a is handled below through SelectActiveText.
        Xwdeclr::SelectTextOnEntry(b);
        window.show();
        window.activateWindow();
        // The focus-in events needed here only arrive in an active window, so the test is skipped
        // where activation fails.
        if (!QTest::qWaitForWindowActive(&window))
            QSKIP("the window cannot be activated here");
        a->setFocus();
        // Acts on whichever box has the focus at the time of the call.
        Xwdeclr::SelectActiveText();
        QCOMPARE(a->selectedText(), QString("first"));
        b->setFocus();
        // QTRY_COMPARE waits, since the selection on entry may come only after the focus event has
        // been handled.
        QTRY_COMPARE(b->selectedText(), QString("second"));
    }

    void spreadFillers()
    {
        // concur_ts holds an 8-byte row version; the filler writes nothing from that field on.
        db::RecordSet parts({"PartNum", "Descrip", "concur_ts", "Price"},
                            {{"A1", "FILTER-OIL", QByteArray(8, '\1'), 1234.5}, {"B2", "12.50", QByteArray(8, '\2'), 0.5}});
        platform::Sheet grid(5, 6);
        grid.setText(4, 1, "left over");
        // The grid is cut down to the two records, dropping the "left over" text in row 4.
        // Descriptions are tidied, "FILTER-OIL" becoming "Filter Oil", while "12.50" is left as a
        // number.
        Xwdeclr::FillSpreadFromRecordset(grid, parts, "", 0);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.text(1, 1), QString("A1"));
        QCOMPARE(grid.text(1, 2), QString("Filter Oil"));
        QCOMPARE(grid.text(2, 2), QString("12.50"));
        QCOMPARE(grid.text(1, 3), QString()); // nothing from the row version on
        QCOMPARE(grid.text(1, 4), QString());

        db::RecordSet priced({"PartNum", "Descrip", "Price"}, {{"A1", "FILTER-OIL", 1234.5}, {"B2", "SEAL", 0.5}});
        platform::Sheet money;
        // This call leaves descriptions as stored and formats column 3 with the money pattern:
        // 1234.5 becomes "1,234.50" and 0.5 becomes ".50".
        Xwdeclr::FillSpreadFromRecordset(money, priced, "No", 3);
        QCOMPARE(money.text(1, 2), QString("FILTER-OIL"));
        QCOMPARE(money.text(1, 3), QString("1,234.50"));
        QCOMPARE(money.number(1, 3), 1234.5); // the text is the cell's value too
        QCOMPARE(money.text(2, 3), QString(".50"));

        // The job grid: Total formulas prepared before the catalogue rows arrive.
        platform::Sheet book(2, 7);
        // The formulas are written before the fill; E is the Dealer Qty column and F the Consumer
        // List column.
        book.setFormula(1, 7, "E1 * F1");
        book.setFormula(2, 7, "E2 * F2");
        db::RecordSet catalogue({"PART #", "PART DESCRIPTION", "Comments", "xw qty", "Dealer Qty", "Consumer List"},
                                {{"P1", "BELT", "", 1, 2, 10.5}, {"P2", "SEAL", "", 1, 3, 1000.0}});
        Xwdeclr::FillBookFromRecordset(book, catalogue, "No", 6);
        QCOMPARE(book.text(2, 6), QString("1,000.00"));
        // After the fill the formulas have been worked out: 2 × 10.5 = 21 and 3 × 1000 = 3000.
        QCOMPARE(book.number(1, 7), 21.0);
        QCOMPARE(book.number(2, 7), 3000.0);

        platform::Sheet all;
        // This time every field gets a column, the row version included, so column 4 holds the
        // price ".50".
        Xwdeclr::FillBookFromRecordset(all, parts, "No", 4);
        QCOMPARE(all.columnCount(), 4); // every field, the row version too
        QCOMPARE(all.text(2, 4), QString(".50"));
    }

    void appendGridRowsAndClearSpread()
    {
        platform::Sheet grid(4, 3);
        grid.setText(1, 1, "old");
        grid.setBackground({{1, 1}, {1, 1}}, Qt::yellow);
        // Leaves a single empty row; the text goes, but the yellow background stays.
        XwSupprt::ClearSpread(grid);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.text(1, 1), QString());
        QCOMPARE(grid.style(1, 1).background, QColor(Qt::yellow));

        // Encoding is switched on to show that AppendGridRows turns it off.
        Xwdeclr::KitEncoder().setEncode(true);
        db::RecordSet kits({"Kit No", "Description"}, {{"0012345", "KIT-A"}, {"0012346", QVariant()}});
        // Rows are written from row 1 and one blank row stays at the end, giving three rows for
        // two kits; a null description becomes an empty cell.
        Xwdeclr::AppendGridRows(grid, kits);
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.text(1, 1), QString("0012345"));
        QCOMPARE(grid.text(1, 2), QString("KIT-A")); // as stored
        QCOMPARE(grid.text(2, 1), QString("0012346"));
        QCOMPARE(grid.text(2, 2), QString());
        QCOMPARE(grid.text(3, 1), QString());
        // AppendGridRows leaves the kit encoder switched off.
        QVERIFY(!Xwdeclr::KitEncoder().encoding());

        // A sheet without rows starts at row 1, not in the heading row.
        platform::Sheet empty(0, 2);
        // With no rows, the headings stay and the first kit lands in row 1.
        empty.setHeadings({"Kit #", "Description"});
        Xwdeclr::AppendGridRows(empty, kits);
        QCOMPARE(empty.heading(1), QString("Kit #"));
        QCOMPARE(empty.text(1, 1), QString("0012345"));
    }

    void simpleGridFillers()
    {
        db::RecordSet jobs({"Code", "Title"}, {{"A100", "REPLACE-SEAL"}, {"42", "75"}});
        platform::Sheet desc;
        // Codes are kept as stored, titles are tidied like descriptions, and the number "75" is
        // left alone.
        Xwdeclr::FillDescGrid(nullptr, desc, jobs, true);
        QCOMPARE(desc.rowCount(), 2);
        QCOMPARE(desc.text(1, 1), QString("A100"));
        QCOMPARE(desc.text(1, 2), QString("Replace Seal"));
        QCOMPARE(desc.text(2, 2), QString("75"));

        db::RecordSet quotes({"Quote #", "CustName", "Parts", "CONCUR_TS"},
                             {{"12345", "ACME-CO", 0.0, QByteArray::fromHex("0102030405060708")},
                              {"12346", "BETA", 150.25, QByteArray::fromHex("0A0B0C0D0E0F10FF")}});
        QWidget window;
        QTableView grid;
        // Every column starts 5 pixels wide, so the widening done by the filler shows below.
        grid.setModel(new QStandardItemModel(0, 4, &grid));
        for (int c = 0; c < 4; ++c)
            grid.setColumnWidth(c, 5);
        Xwdeclr::FillQuotesGrid(&window, &grid, quotes);
        // Checks that the filled model keeps the item-model rules, reporting any failure through
        // QtTest.
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto cellOf = [&grid](int r, int c, int role = Qt::DisplayRole) {
            return grid.model()->data(grid.model()->index(r, c), role);
        };
        QCOMPARE(grid.model()->rowCount(), 2);
        // Customer names are tidied: "ACME-CO" becomes "Acme Co".
        QCOMPARE(cellOf(0, 1).toString(), QString("Acme Co"));
        QCOMPARE(cellOf(0, 2).toString(), QString("0"));
        // The row-version bytes are shown as "0x" followed by upper-case hex.
        QCOMPARE(cellOf(1, 3).toString(), QString("0x0A0B0C0D0E0F10FF"));
        // Numeric columns are aligned right and text columns left.
        QCOMPARE(cellOf(0, 2, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(cellOf(0, 1, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        // The column is widened until the full hex text fits in the window's font.
        QVERIFY(grid.columnWidth(3) > QFontMetrics(window.font()).horizontalAdvance("0x0A0B0C0D0E0F10FF"));
        QCOMPARE(grid.property("FixedCols").toInt(), 1);
    }

    void gridHeadings()
    {
        platform::Sheet parts;
        Xwdeclr::SetPartsGridHeader(parts);
        // Five columns with "Total" last, and headings in Arial.
        QCOMPARE(parts.columnCount(), 5);
        QCOMPARE(parts.heading(5), QString("Total"));
        QCOMPARE(parts.headingFontName(), QString("Arial"));
        platform::Sheet kit;
        Xwdeclr::SetKitGridHeader(kit);
        QCOMPARE(kit.columnCount(), 7);
        QCOMPARE(kit.heading(4), QString("Xw"));
        QTableView contacts;
        Xwdeclr::SetContactsGridHeader(&contacts);
        QCOMPARE(contacts.model()->columnCount(), 6);
        QCOMPARE(contacts.model()->headerData(1, Qt::Horizontal).toString(), QString("FirstName"));
        // Column widths are given in twips; 1600 twips is converted for this view.
        QCOMPARE(contacts.columnWidth(0), Twips::columnWidthTwips(&contacts, 1600));
    }

    void tabbedList()
    {
        db::RecordSet rs({"Code", "Name", "Amount"},
                         {{"1", "Open", 12.5}, {QVariant(), "left out", 1.0}, {"10", "Sold with a long name", 1234.0}});
        QWidget window;
        QListWidget list(&window);
        const QFont before = window.font();
        int gap = 0;
        // gap is an output, set to 2 by the call.
        Xwdeclr::FillTabbedList(&window, &list, rs, gap);
        QCOMPARE(gap, 2);
        QCOMPARE(list.count(), 2);
        // Each line is the fields joined by tabs, with a trailing tab, and amounts formatted as
        // money: 12.5 becomes "12.50".
        QCOMPARE(list.item(0)->text(), QString("1\tOpen\t12.50\t"));
        QCOMPARE(list.item(1)->text(), QString("10\tSold with a long name\t1,234.00\t"));
        // One tab stop per field, stored as a property, in rising order; the horizontal extent is
        // stored the same way.
        const QVariantList stops = list.property("xwTabStops").toList();
        QCOMPARE(stops.size(), 3);
        QVERIFY(stops[0].toInt() < stops[1].toInt() && stops[1].toInt() < stops[2].toInt());
        QVERIFY(list.property("xwHorizontalExtent").toInt() > 0);
        // The window's font may be used to measure the text but is the same afterwards.
        QCOMPARE(window.font(), before);
    }

    // Every pattern the windows use, with the rules of the original's formatting.
    void numberPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped") << 1234.5 << "#,###.00" << "1,234.50";
        // A '#' before the point prints no zero, so 0.5 gives ".50" and zero gives ".00".
        QTest::newRow("below one") << 0.5 << "#,###.00" << ".50";
        QTest::newRow("zero") << 0.0 << "#,###.00" << ".00";
        QTest::newRow("negative") << -5.0 << "#,###.00" << "-5.00";
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("negative rounding to zero") << -0.001 << "#,###.00" << ".00";
        QTest::newRow("millions") << 1234567.891 << "#,###.00" << "1,234,567.89";
        // Halves round away from zero: 2.675 gives 2.68 here.
        QTest::newRow("half a cent away from zero") << 2.675 << "#,###.00" << "2.68";
        QTest::newRow("five digits grouped") << 12345.678 << "##,###.00" << "12,345.68";
        QTest::newRow("five-digit pattern below one") << 0.75 << "##,###.00" << ".75";
        // "#,###.#0" prints the same as "#,###.00": two decimals always.
        QTest::newRow("mark-up pattern") << 12.0 << "#,###.#0" << "12.00";
        QTest::newRow("mark-up pattern grouped") << 1250.0 << "#,###.#0" << "1,250.00";
        QTest::newRow("mark-up pattern cents") << 12.5 << "#,###.#0" << "12.50";
        QTest::newRow("ungrouped") << 1234.5 << "###.00" << "1234.50";
        QTest::newRow("rate") << 45.0 << "###.00" << "45.00";
        QTest::newRow("four places") << 0.0 << "####.00" << ".00";
        QTest::newRow("four places cents") << 12.345 << "####.00" << "12.35";
        QTest::newRow("zero kept") << 0.5 << "#,##0.00" << "0.50";
        QTest::newRow("total zero") << 0.0 << "##,##0.00" << "0.00";
        QTest::newRow("total") << 23456.7 << "##,##0.00" << "23,456.70";
        QTest::newRow("plain two decimals") << 3.14159 << "0.00" << "3.14";
        QTest::newRow("plain two decimals zero") << 0.0 << "#0.00" << "0.00";
        QTest::newRow("three-digit two decimals") << 0.0 << "##0.00" << "0.00";
        QTest::newRow("four-digit two decimals") << 1234.0 << "###0.00" << "1234.00";
        QTest::newRow("grouped resale") << 125.0 << "###,###.00" << "125.00";
        // A '0' before the comma forces digits: 500 gives "0,500" with "##0,000" but "500" with
        // "###,000".
        QTest::newRow("capacity with a leading zero") << 500.0 << "##0,000" << "0,500";
        QTest::newRow("capacity") << 4500.0 << "##0,000" << "4,500";
        QTest::newRow("capacity without a leading zero") << 500.0 << "###,000" << "500";
        QTest::newRow("capacity grouped") << 12000.0 << "###,000" << "12,000";
        QTest::newRow("whole grouped") << 1234567.0 << "###,##0" << "1,234,567";
        QTest::newRow("whole grouped zero") << 0.0 << "###,##0" << "0";
        QTest::newRow("whole grouped rounds") << 999.5 << "###,##0" << "1,000";
        QTest::newRow("count") << 0.0 << "###0" << "0";
        QTest::newRow("count of many") << 12.0 << "##0" << "12";
        // A pattern of only '#' prints nothing for zero.
        QTest::newRow("no digit for zero") << 0.0 << "###" << "";
        QTest::newRow("whole rounds half away") << 2.5 << "###" << "3";
        QTest::newRow("one place") << 5.6 << "#" << "6";
        QTest::newRow("two digits") << 7.0 << "00" << "07";
        QTest::newRow("three digits") << 7.0 << "000" << "007";
        QTest::newRow("job number") << 42.0 << "00000" << "00042";
        QTest::newRow("part number padded") << 12345.0 << "0000000" << "0012345";
        QTest::newRow("eight zeros") << 0.0 << "00000000" << "00000000";
        QTest::newRow("one zero") << 7.5 << "0" << "8";
        // The point is printed even with no decimal digit: 2 gives "2." and zero gives ".".
        QTest::newRow("hours whole") << 2.0 << "##.#" << "2.";
        QTest::newRow("hours zero") << 0.0 << "##.#" << ".";
        QTest::newRow("hours half") << 2.5 << "##.#" << "2.5";
        QTest::newRow("hours rounded") << 2.25 << "###.#" << "2.3";
        QTest::newRow("quantity whole") << 2.0 << "##0.#" << "2.";
        QTest::newRow("quantity zero") << 0.0 << "##0.#" << "0.";
        QTest::newRow("quantity fraction") << 1.5 << "#0.#" << "1.5";
        QTest::newRow("percent") << 87.5 << "##.0" << "87.5";
        // The whole part grows past the pattern: 100 gives "100.0" with "##.0".
        QTest::newRow("percent whole") << 100.0 << "##.0" << "100.0";
        QTest::newRow("dollars") << 12345.678 << "$##,###.00" << "$12,345.68";
        QTest::newRow("dollars below one") << 0.5 << "$#,###.00" << "$.50";
        // The minus sign goes before the dollar sign.
        QTest::newRow("negative dollars") << -5.0 << "$#,###.00" << "-$5.00";
        // A backslash makes the dollar sign a literal.
        QTest::newRow("escaped dollar") << 5.0 << "\\$##.00" << "$5.00";
        QTest::newRow("escaped dollar whole") << 1234.4 << "\\$##,##0" << "$1,234";
    }

    void numberPatterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(XwFormat::number(value, pattern), text);
    }

    void encoderSteps()
    {
        Encoder enc;
        const QString plain = Encoder::plainAlphabet();
        // 79 characters in all, none repeated, including the blank.
        QCOMPARE(plain.size(), 79);
        QCOMPARE(QSet<QChar>(plain.begin(), plain.end()).size(), 79);
        QVERIFY(plain.contains(' '));

        // Never given a step: nothing changes.
        QString t = "ABC xyz";
        // Before any rate is set, Translate leaves the text unchanged.
        QCOMPARE(enc.Translate(t), QString("ABC xyz"));

        // The alphabet in rows of the step, read by columns from the last.
        qint16 step = 3;
        // With rate 3 the first cipher characters are plain[2], plain[5] and plain[8], the last
        // column of rows three wide.
        enc.setRate(step);
        QCOMPARE(enc.cipherAlphabet().left(3), QString() + plain[2] + plain[5] + plain[8]);

        Encoder ten;
        ten.setRate(10);
        // Rates outside 1 to 40 (here 0, 41 and -5) are replaced by 10, and the replacement is
        // written back into the argument.
        for (int bad : {0, 41, -5}) {
            qint16 s = qint16(bad);
            enc.setRate(s);
            QCOMPARE(s, qint16(10));
            QCOMPARE(enc.cipherAlphabet(), ten.cipherAlphabet());
        }

        enc.setRate(1);
        // Rate 1 gives the plain alphabet itself, so encoding with it changes nothing.
        QCOMPARE(enc.cipherAlphabet(), plain);
    }

    void encoderRoundTrips()
    {
        // The tab, the accented letter and the bar are not in the alphabet.
        const QString text = Encoder::plainAlphabet() + "\t\u00e9|";
        for (int s = 1; s <= 40; ++s) {
            Encoder enc;
            enc.setRate(s);
            // Encoding is what happens by default; OutString gives the scrambled input.
            enc.setInpString(text);
            const QString scrambled = enc.OutString();
            QCOMPARE(scrambled.size(), text.size());
            // Characters outside the alphabet pass unchanged.
            QCOMPARE(scrambled.right(3), QString("\t\u00e9|"));
            // Rate 1 leaves text unchanged, so only rates above 1 must scramble it.
            if (s > 1)
                QVERIFY(scrambled != text);
            // Switches the encoder to decoding; Translate then changes the string in place.
            enc.setEncode(false);
            QString back = scrambled;
            enc.Translate(back);
            QCOMPARE(back, text); // changed in place
        }
    }
};

XW_TEST_MAIN(tst_XwdeclrRoutines, false)
#include "tst_XwdeclrRoutines.moc"
