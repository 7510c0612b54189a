// The report wizard: the tabs each catalogue row opens, the selection formula of every option,
// the customer list, the section boxes, missing report files, the printer and the exits.
#include "ReportFixture.h"

#include "ContextIDs.h"
#include "ReportDocument.h"
#include "ReportView.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

using rpt::Entry;

// Every private slot is a Qt Test case, and each slot named with _data supplies the rows for the
// slot of the same name. Every case builds its own rpt::Fixture, so no catalogue, customer or
// message carries over from one case to the next.
class tst_frmReportWizard : public QObject
{
    Q_OBJECT

private slots:
    void opensWithOnlyTheReportTab();
    void tabsFollowTheCatalogue_data();
    void tabsFollowTheCatalogue();
    void formulaTexts_data();
    void formulaTexts();
    void customerListNeedsADatabaseName();
    void missingReportFile_data();
    void missingReportFile();
    void sectionBoxesShowFiveAtMost();
    void printerOfTheTitleTab();
    void previewOpensTheViewerWithTheSelection();
    void viewerReportsAReportThatCannotRun_data();
    void viewerReportsAReportThatCannotRun();
    void viewerPrinterSetup();
    void viewerLettersDoNotClash();
    void exitButtons();
};

// The catalogue gives three rows but only two descriptions, and "Zeta Report" is added first. So
// the list is expected to hold each description once and in sorted order, not in the order the
// rows were added.
void tst_frmReportWizard::opensWithOnlyTheReportTab()
{
    rpt::Fixture f;
    rpt::addCatalogue(f.conn, {{"Zeta Report", "ProposalsByCustomer.json"},
                               {"Alpha Report", "ProposalsByStatus.json"},
                               {"Alpha Report", "ProposalsByStatus.json", "", "", "Details", "D;T"}});
    frmReportWizard* w = f.openWizard();
    QVERIFY(w);
    // The wizard must be the last window recorded as shown, so opening it showed no other window
    // after it.
    QCOMPARE(XwWindows::shownLog().last(), QString("frmReportWizard"));
    QCOMPARE(w->windowTitle(), QString("Vi Doza Report Wizard"));
    // There are six tabs, but only tab 0 is enabled until a report is chosen.
    QCOMPARE(w->tabReports->count(), 6);
    QCOMPARE(rpt::enabledTabs(w), QList<int>{0});
    QVERIFY(!w->cmdNext[0]->isEnabled());
    QCOMPARE(w->cmdPrev[0]->text(), QString("E&XIT"));
    QCOMPARE(w->cmdNext[5]->text(), QString("&Next"));
    // The quarter formulas in formulaTexts expect this same year: "y0" gives 2026 dates and "y1"
    // gives 2025.
    QCOMPARE(w->reportYear(), QString("2026"));
    // Each description once, in order.
    QCOMPARE(w->lstReports->count(), 2);
    QCOMPARE(w->lstReports->item(0)->text(), QString("Alpha Report"));
    QCOMPARE(w->lstReports->item(1)->text(), QString("Zeta Report"));
    QCOMPARE(ContextIDs::helpOwner(), static_cast<QWidget*>(w));
    // The clerk starts on the Report tab: nothing is chosen until the first Tab enters the list,
    // whose first report then is the current one, as an arrow key makes it.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The tab bar starts with the focus. currentRow -1 means no report is chosen yet, so Next on
    // tab 0 stays disabled until the Tab key moves into the list.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->tabReports->tabBar()));
    QCOMPARE(w->lstReports->currentRow(), -1);
    QCOMPARE(rpt::enabledTabs(w), QList<int>{0});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->lstReports));
    QCOMPARE(w->lstReports->currentRow(), 0);
    QVERIFY(w->cmdNext[0]->isEnabled());
    QTest::keyClick(w->lstReports, Qt::Key_Down);
    QCOMPARE(w->lstReports->currentRow(), 1);
}

// Rows of one report: "customer field|date field|section" each.
void tst_frmReportWizard::tabsFollowTheCatalogue_data()
{
    // The columns are the report's catalogue rows, the tab indices expected to be enabled, and the
    // tab that Next on tab 0 lands on.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("tabs");
    QTest::addColumn<int>("afterNext");

    // An empty section field leaves tab 3 out, so Next from tab 0 goes to the customer tab, tab 1.
    QTest::newRow("customers and dates") << QStringList{"CustName|Quote Date|"} << QList<int>{0, 1, 2, 4, 5} << 1;
    QTest::newRow("dates only") << QStringList{"|Quote Date|"} << QList<int>{0, 2, 4, 5} << 2;
    // Two rows with sections and no customer or date field enable tab 3 alone among tabs 1 to 3.
    QTest::newRow("sections only") << QStringList{"||Details", "||Totals"} << QList<int>{0, 3, 4, 5} << 3;
    QTest::newRow("nothing to narrow") << QStringList{"||"} << QList<int>{0, 4, 5} << 4;
    // Fields of blanks alone count as empty, so this row enables the same tabs as "nothing to
    // narrow".
    QTest::newRow("blanks are empty") << QStringList{"  |  |  "} << QList<int>{0, 4, 5} << 4;
    // The enabled tabs are the union over all of the report's rows. The second row's customer and
    // date fields enable tabs 1 and 2 even though the first row has neither.
    QTest::newRow("a later row counts") << QStringList{"||Details", "CustName|Quote Date|Totals"}
                                        << QList<int>{0, 1, 2, 3, 4, 5} << 1;
}

void tst_frmReportWizard::tabsFollowTheCatalogue()
{
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, tabs);
    QFETCH(int, afterNext);
    rpt::Fixture f;
    QList<Entry> entries;
    for (const QString& row : rows) {
        // Each row string always has two '|', so it splits into exactly three parts. The parts may
        // be empty or blank, and they are passed on untrimmed.
        const QStringList parts = row.split('|');
        // Every row shares the description "Report" and the tag "S;T". Only the customer, date and
        // section values change from row to row.
        entries << Entry{"Report", "ProposalsByCustomer.json", parts[0], parts[1], parts[2], "S;T"};
    }
    rpt::addCatalogue(f.conn, entries);
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "Report"));
    QCOMPARE(f.fakes.messages.count(), 0);
    QCOMPARE(rpt::enabledTabs(w), tabs);
    QVERIFY(w->cmdNext[0]->isEnabled());
    // Choosing a report copies its description into the title box.
    QCOMPARE(w->txtTitle->text(), QString("Report"));

    w->cmdNext[0]->click();
    // Next from tab 0 skips the disabled tabs; for example "dates only" goes straight to tab 2.
    QCOMPARE(w->tabReports->currentIndex(), afterNext);
    // Next walks the enabled tabs up to the preview; Prev walks them back to the start.
    QList<int> forward{afterNext};
    // Each tab has its own Next button, indexed by the tab number. The loop records every tab it
    // reaches until it gets to the preview, tab 5.
    while (w->tabReports->currentIndex() != 5) {
        w->cmdNext[size_t(w->tabReports->currentIndex())]->click();
        forward << w->tabReports->currentIndex();
    }
    // Putting 0 in front of the tabs reached must give exactly the enabled list. So Next visits
    // every enabled tab in ascending order and no disabled one.
    QCOMPARE(QList<int>{0} + forward, tabs);
    QList<int> back{5};
    // back starts at 5 and prepends each tab reached. The reversed walk therefore reads in
    // ascending order and must also equal the enabled list.
    while (w->tabReports->currentIndex() != 0) {
        w->cmdPrev[size_t(w->tabReports->currentIndex())]->click();
        back.prepend(w->tabReports->currentIndex());
    }
    QCOMPARE(back, tabs);
}

// Actions: "c0".."c2" customer option, "s:X" / "e:X" letters typed, "p:Name" a customer chosen,
// "d0".."d5" date option, "y0"/"y1" report year, "from:T" / "to:T" date boxes.
void tst_frmReportWizard::formulaTexts_data()
{
    // The columns are the actions done in order, the formula expected afterwards, and the text of
    // every message box expected on the way.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("messages");

    // These are the field references in braces, written as the selection formula spells them.
    const QString c = "{Proposals.CustName}";
    const QString d = "{Proposals.Quote Date}";
    // For example, dates("2026,1,1", "2026,3,31") gives "{Proposals.Quote Date} >= Date ( 2026,1,1
    // ) and {Proposals.Quote Date} <= Date ( 2026,3,31 )".
    auto dates = [&d](const QString& from, const QString& to) {
        return d + " >= Date ( " + from + " ) and " + d + " <= Date ( " + to + " )";
    };
    QTest::newRow("everything") << QStringList{} << QString() << QStringList{};
    // The letters are typed in lower case but appear in upper case. The end letter D becomes "<
    // 'E'", the next letter, so names that begin with D are still included.
    QTest::newRow("range B to D") << QStringList{"c1", "s:b", "e:d"} << c + " >= 'B' and " + c + " < 'E'" << QStringList{};
    // There is no letter after Z, so an end of Z leaves only the lower bound.
    QTest::newRow("range to Z") << QStringList{"c1", "s:s", "e:z"} << c + " >= 'S'" << QStringList{};
    // When either end of the range is missing, there is no formula and one message says all
    // records are shown.
    QTest::newRow("range without end")
        << QStringList{"c1", "s:b"} << QString() << QStringList{"Invalid Customer Range - displaying all records"};
    QTest::newRow("range without start")
        << QStringList{"c1", "e:d"} << QString() << QStringList{"Invalid Customer Range - displaying all records"};
    QTest::newRow("digits are no letters") << QStringList{"c1", "s:7", "e:d"} << QString()
                                           << QStringList{"Invalid Customer Range - displaying all records"};
    QTest::newRow("one customer") << QStringList{"c2", "p:Baker Lifts"} << c + " = 'Baker Lifts'" << QStringList{};
    // The name holds an apostrophe, so the formula falls back to the part before it. "O'Neil Lift"
    // becomes startswith 'O', and a message explains this.
    QTest::newRow("apostrophe") << QStringList{"c2", "p:O'Neil Lift"} << c + " startswith 'O'"
                                << QStringList{"Customer name can not contain the apostrope\n\nCreating a report of all "
                                               "customers starting with the letters O'"};
    // Choosing one customer but none in the list still gives a formula, which compares against an
    // empty name.
    QTest::newRow("no customer chosen") << QStringList{"c2"} << c + " = ''" << QStringList{};
    // Going back to option 0 drops the range typed earlier.
    QTest::newRow("back to all customers") << QStringList{"c1", "s:b", "e:d", "c0"} << QString() << QStringList{};
    QTest::newRow("1st quarter") << QStringList{"d1"} << dates("2026,1,1", "2026,3,31") << QStringList{};
    QTest::newRow("2nd quarter") << QStringList{"d2"} << dates("2026,4,1", "2026,6,30") << QStringList{};
    QTest::newRow("3rd quarter") << QStringList{"d3"} << dates("2026,7,1", "2026,9,30") << QStringList{};
    QTest::newRow("4th quarter") << QStringList{"d4"} << dates("2026,10,1", "2026,12,31") << QStringList{};
    // Year 1 is the report year minus one. The result is the same whether the year or the quarter
    // is chosen first, as the next row checks.
    QTest::newRow("last year, then quarter") << QStringList{"y1", "d1"} << dates("2025,1,1", "2025,3,31") << QStringList{};
    QTest::newRow("quarter, then last year") << QStringList{"d4", "y1"} << dates("2025,10,1", "2025,12,31") << QStringList{};
    // Going back to year 0 moves the quarter back to 2026.
    QTest::newRow("last year and back") << QStringList{"d2", "y1", "y0"} << dates("2026,4,1", "2026,6,30") << QStringList{};
    QTest::newRow("quarter, then all dates") << QStringList{"d3", "d0"} << QString() << QStringList{};
    // The date boxes are read as month/day/year and written as Date ( year,month,day ).
    QTest::newRow("date range") << QStringList{"d5", "from:5/1/2026", "to:5/31/2026"} << dates("2026,5,1", "2026,5,31")
                                << QStringList{};
    // Two-digit years are expected as 20xx: 25 becomes 2025 and 26 becomes 2026.
    QTest::newRow("date range, short years") << QStringList{"d5", "from:12/1/25", "to:1/15/26"}
                                             << dates("2025,12,1", "2026,1,15") << QStringList{};
    // An end date that is not a real day gives no formula, and unlike a bad customer range it
    // shows no message.
    QTest::newRow("invalid end date") << QStringList{"d5", "from:5/1/2026", "to:5/32/2026"} << QString() << QStringList{};
    QTest::newRow("empty start date") << QStringList{"d5", "to:5/31/2026"} << QString() << QStringList{};
    // Moving from a quarter to the range option does not keep the quarter; with a start date that
    // cannot be read, no formula is made at all.
    QTest::newRow("quarter left for a range") << QStringList{"d1", "d5", "from:x"} << QString() << QStringList{};
    // The customer part comes first and is joined to the date part with " and ".
    QTest::newRow("customers and dates") << QStringList{"c1", "s:b", "e:d", "d1"}
                                         << c + " >= 'B' and " + c + " < 'E' and " + dates("2026,1,1", "2026,3,31")
                                         << QStringList{};
}

void tst_frmReportWizard::formulaTexts()
{
    QFETCH(QStringList, actions);
    QFETCH(QString, formula);
    QFETCH(QStringList, messages);
    rpt::Fixture f;
    // These customers fill the list that "p:" actions choose from.
    rpt::addCustomers(f.conn, {"Baker Lifts", "O'Neil Lift", "Acme"});
    rpt::addCatalogue(f.conn, {{"Proposals", "ProposalsByCustomer.json"}});
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "Proposals"));
    // The test goes straight to the customer tab with setCurrentIndex, so no Next button runs on
    // the way.
    w->tabReports->setCurrentIndex(frmReportWizard::TabCustomers);
    for (const QString& a : actions) {
        // This takes the text after the first colon, up to any second colon. Actions with no colon
        // give an empty value, and their branches do not use it.
        const QString value = a.section(':', 1);
        if (a.startsWith("s:")) {
            // keyClicks types key by key, so the box's handling of each key runs. The date boxes
            // below are filled with setText instead.
            QTest::keyClicks(w->txtStart, value);
        } else if (a.startsWith("e:")) {
            QTest::keyClicks(w->txtEnd, value);
        } else if (a.startsWith("p:")) {
            const auto items = w->lstCustomer->findItems(value, Qt::MatchExactly);
            QVERIFY2(!items.isEmpty(), qPrintable(value));
            w->lstCustomer->setCurrentItem(items.first());
        } else if (a.startsWith("from:")) {
            w->txtStartDate->setText(value);
        } else if (a.startsWith("to:")) {
            w->txtEndDate->setText(value);
        } else if (a.startsWith('c')) {
            // mid(1) turns, for example, "c2" into 2, which indexes the option button array.
            w->optCustomer[size_t(a.mid(1).toInt())]->click();
        } else if (a.startsWith('d')) {
            w->optDate[size_t(a.mid(1).toInt())]->click();
        } else if (a.startsWith('y')) {
            w->optYear[size_t(a.mid(1).toInt())]->click();
        }
    }
    // The formula is compared as a whole string, so spacing and letter case matter.
    QCOMPARE(w->GetRecordSelections().formula(), formula);
    QCOMPARE(f.fakes.messages.texts(), messages);
    // Every message box shown in these rows is expected to have no icon.
    for (const auto& box : f.fakes.messages.boxes())
        QCOMPARE(box.icon, platform::Icon::None);
}

void tst_frmReportWizard::customerListNeedsADatabaseName()
{
    rpt::Fixture f;
    rpt::addCustomers(f.conn, {"Zenith Supply", "Baker Lifts", "O'Neil Lift"});
    Entry withList{"With list", "ProposalsByCustomer.json"};
    Entry without{"Without list", "ProposalsByCustomer.json"};
    // The second catalogue row has no database name, and that is what should leave its customer
    // list empty.
    without.databaseName.clear();
    rpt::addCatalogue(f.conn, {withList, without});
    frmReportWizard* w = f.openWizard();

    QVERIFY(rpt::chooseReport(w, "With list"));
    w->cmdNext[0]->click();
    QCOMPARE(w->tabReports->currentIndex(), 1);
    QStringList names;
    for (int i = 0; i < w->lstCustomer->count(); ++i)
        names << w->lstCustomer->item(i)->text();
    // The names are expected in sorted order, not in the order they were added.
    QCOMPARE(names, (QStringList{"Baker Lifts", "O'Neil Lift", "Zenith Supply"}));
    // The options switch their boxes on and off.
    QVERIFY(!w->txtStart->isEnabled() && !w->lstCustomer->isEnabled());
    w->optCustomer[1]->click();
    QVERIFY(w->txtStart->isEnabled() && w->txtEnd->isEnabled() && !w->lstCustomer->isEnabled());
    w->optCustomer[2]->click();
    QVERIFY(!w->txtStart->isEnabled() && w->lstCustomer->isEnabled());

    // The test returns to tab 0 so a second report can be chosen from the list.
    w->tabReports->setCurrentIndex(0);
    QVERIFY(rpt::chooseReport(w, "Without list"));
    w->cmdNext[0]->click();
    // The list is emptied, not left holding the previous report's customers.
    QCOMPARE(w->lstCustomer->count(), 0);
}

void tst_frmReportWizard::missingReportFile_data()
{
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<bool>("found");

    QTest::newRow("no such file") << "Gone.json" << false;
    QTest::newRow("no file name") << "" << false;
    // A name that climbs out of the reports folder is rejected, even though Outside.json exists
    // there.
    QTest::newRow("out of the folder") << "../Outside.json" << false;
    QTest::newRow("back-slashed out of the folder") << "..\\Outside.json" << false;
    // "sub" is made as a directory below, so a folder with the given name does not count as a
    // report.
    QTest::newRow("a folder") << "sub" << false;
    // Link.json lies inside the folder but points to Outside.json, so it must be rejected as well.
    QTest::newRow("link out of the folder") << "Link.json" << false;
    // The file name is matched without regard to letter case, and the path found carries the name
    // as it is on disk.
    QTest::newRow("name in another case") << "proposalsbycustomer.JSON" << true;
}

void tst_frmReportWizard::missingReportFile()
{
    QFETCH(QString, reportName);
    QFETCH(bool, found);
    rpt::Fixture f;
    // A real definition beside the folder, reachable only by leaving it.
    QFile::copy(QDir(f.reportsFolder()).filePath("ProposalsByCustomer.json"), f.programDir.filePath("Outside.json"));
    QDir(f.reportsFolder()).mkdir("sub");
    QFile::link(f.programDir.filePath("Outside.json"), QDir(f.reportsFolder()).filePath("Link.json"));
    rpt::addCatalogue(f.conn, {{"Good", "ProposalsByCustomer.json"}, {"Chosen", reportName}});
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "Good"));
    // A good choice enables every tab except the section tab.
    QCOMPARE(rpt::enabledTabs(w), (QList<int>{0, 1, 2, 4, 5}));

    // Choosing a row still succeeds and fills the title when its file cannot be found. The failure
    // shows only in the message and in the tabs.
    QVERIFY(rpt::chooseReport(w, "Chosen"));
    QCOMPARE(w->txtTitle->text(), QString("Chosen"));
    if (found) {
        QCOMPARE(f.fakes.messages.count(), 0);
        QVERIFY(w->cmdNext[0]->isEnabled());
        QCOMPARE(QFileInfo(w->reportPath()).fileName(), QString("ProposalsByCustomer.json"));
        return;
    }
    QCOMPARE(f.fakes.messages.count(), 1);
    const auto box = f.fakes.messages.last();
    // The text joins the folder, "/" and the name as given. For an empty name it reads "<folder>/
    // could not be located…".
    QCOMPARE(box.text, f.reportsFolder() + "/" + reportName +
                           " could not be located\n\nExit the program or select another report");
    QCOMPARE(box.title, QString("Missing Report File"));
    QCOMPARE(box.icon, platform::Icon::Information);
    QVERIFY(!w->cmdNext[0]->isEnabled());
    // Only tab 0 stays enabled, even though "Good" enabled more tabs just before, so a failed
    // choice resets the tabs.
    QCOMPARE(rpt::enabledTabs(w), QList<int>{0});
}

void tst_frmReportWizard::sectionBoxesShowFiveAtMost()
{
    rpt::Fixture f;
    QList<Entry> rows;
    // This adds seven sections for "Sections", tagged S1;T1 up to S7;T7.
    for (int i = 1; i <= 7; ++i)
        rows << Entry{"Sections", "ProposalsByCustomer.json", "", "", QString("Section %1").arg(i), QString("S%1;T%1").arg(i)};
    // A second row with the same section and tag must not take a box of its own.
    rows << Entry{"Sections", "ProposalsByCustomer.json", "", "", "Section 1", "S1;T1"}; // the same pair again
    // A row of another report must not add a box here.
    rows << Entry{"Other", "ProposalsByCustomer.json", "", "", "Not mine", "X;T"};
    rpt::addCatalogue(f.conn, rows);
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "Sections"));
    w->cmdNext[0]->click();
    QCOMPARE(w->tabReports->currentIndex(), int(frmReportWizard::TabOptions));
    // Six boxes are checked. The first five show sections 1 to 5 in order, and the sixth is hidden
    // with no text or tag. All six are checked, the hidden one included.
    for (int i = 0; i < 6; ++i) {
        QCheckBox* box = w->chkDisplaySection[size_t(i)];
        QCOMPARE(box->isVisibleTo(w), i < 5);
        QCOMPARE(box->text(), i < 5 ? QString("Section %1").arg(i + 1) : QString());
        QCOMPARE(box->property("tag").toString(), i < 5 ? QString("S%1;T%1").arg(i + 1) : QString());
        QVERIFY(box->isChecked());
    }
}

void tst_frmReportWizard::printerOfTheTitleTab()
{
    rpt::Fixture f;
    rpt::addCatalogue(f.conn, {{"Report", "ProposalsByCustomer.json", "", ""}});
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "Report"));
    w->cmdNext[0]->click();
    QCOMPARE(w->tabReports->currentIndex(), int(frmReportWizard::TabTitle));
    // The title tab shows the current printer's name in a read-only box, with one copy to start.
    QCOMPARE(w->txtCurrentPrinter->text(), QString("Recording"));
    QVERIFY(w->txtCurrentPrinter->isReadOnly());
    QCOMPARE(w->txtCopies->text(), QString("1"));

    platform::PrintSetup chosen = platform::printer().printSetup();
    chosen.orientation = platform::Orientation::Landscape;
    // confirm sets up what the fake print dialog returns the next time it is opened.
    f.fakes.printDialog.confirm(chosen);
    w->cmdPrinterSelect->click();
    // Each opening of the dialog is recorded with its title, so exactly one opening is expected
    // here.
    QCOMPARE(f.fakes.printDialog.calls().size(), 1);
    QCOMPARE(f.fakes.printDialog.calls().last().title, QString("Parts List Printing Options"));
    QCOMPARE(platform::printer().printSetup(), chosen);

    // Cancelling the dialog must leave the setup chosen before unchanged.
    f.fakes.printDialog.cancel();
    w->cmdPrinterSelect->click();
    QCOMPARE(platform::printer().printSetup(), chosen);
    QCOMPARE(f.fakes.messages.count(), 0);
}

void tst_frmReportWizard::previewOpensTheViewerWithTheSelection()
{
    rpt::Fixture f;
    // Only 1001 survives both filters. Acme fails the B to D range, and Delta Docks is in the
    // range but quoted in April, outside the first quarter.
    rpt::addProposals(f.conn, {{"1001", "Baker Lifts", QDateTime(QDate(2026, 2, 3), QTime(10, 0)), 0, 100},
                               {"1002", "Acme", QDateTime(QDate(2026, 2, 4), QTime(10, 0)), 0, 200},
                               {"1003", "Delta Docks", QDateTime(QDate(2026, 4, 4), QTime(10, 0)), 0, 300}});
    rpt::addCatalogue(f.conn, {{"Proposals", "ProposalsByCustomer.json"}});
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "Proposals"));
    w->cmdNext[0]->click();
    w->optCustomer[1]->click();
    QTest::keyClicks(w->txtStart, "b");
    QTest::keyClicks(w->txtEnd, "d");
    // Next from the customer tab goes to the date tab, and Next from there skips the disabled
    // section tab and lands on the title tab.
    w->cmdNext[1]->click();
    w->optDate[1]->click();
    w->cmdNext[2]->click();
    QCOMPARE(w->tabReports->currentIndex(), int(frmReportWizard::TabTitle));
    w->txtTitle->setText("First Quarter, B to D");
    w->cmdNext[4]->click();
    QCOMPARE(w->tabReports->currentIndex(), int(frmReportWizard::TabPreview));
    w->cmdNext[5]->click();

    frmViewer* viewer = w->viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), QString("Vi Doza Report"));
    // The viewer is given the same formula that the wizard builds from its options.
    QCOMPARE(viewer->selectionFormula(), w->GetRecordSelections().formula());
    QVERIFY(viewer->document());
    QCOMPARE(viewer->document()->title(), QString("First Quarter, B to D"));
    QCOMPARE(viewer->document()->rows().rowCount(), 1);
    QCOMPARE(viewer->document()->rows().value(0, "Quote #").toString(), QString("1001"));
    // One row fits on one page.
    QCOMPARE(viewer->CRViewer91->pageCount(), 1);
    QCOMPARE(viewer->CRViewer91->objectName(), QString("CRViewer91"));
    QCOMPARE(f.fakes.messages.count(), 0);

    // Each preview has a viewer of its own.
    const QPointer<frmViewer> first = viewer;
    // A second preview must replace the viewer. After settle has run deferred work, the QPointer
    // shows the first viewer has been destroyed.
    w->cmdNext[5]->click();
    qt::settle();
    QVERIFY(w->viewer() && w->viewer() != first.data());
    QVERIFY(!first);
}

void tst_frmReportWizard::viewerReportsAReportThatCannotRun_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("message");

    // The text given is not JSON, so it is not a report definition at all.
    QTest::newRow("no definition") << QByteArray("this is not a report") << "Error 5 - Broken.json is no report definition";
    // The query is valid but no columns are listed.
    QTest::newRow("no columns") << QByteArray(R"({"query": {"name": "Proposals", "sql": "SELECT 1 AS \"one\""}})")
                                << "Error 5 - Broken.json: the report has no columns";
    // The report has a column but does not offer CustName for selection, and the one-customer
    // option chosen below asks to select by it.
    QTest::newRow("field not offered")
        << QByteArray(R"({"query": {"name": "Proposals", "sql": "SELECT {CustName} FROM {QuoteIndex}"},
                          "columns": [{"field": "CustName"}]})")
        << "Error 5 - The report cannot select by CustName.";
}

void tst_frmReportWizard::viewerReportsAReportThatCannotRun()
{
    QFETCH(QByteArray, definition);
    QFETCH(QString, message);
    rpt::Fixture f;
    f.writeReport("Broken.json", definition);
    rpt::addCatalogue(f.conn, {{"Broken", "Broken.json"}});
    frmReportWizard* w = f.openWizard();
    QVERIFY(rpt::chooseReport(w, "Broken"));
    // Choosing one customer makes the selection use CustName, which the third row needs in order
    // to fail.
    w->optCustomer[2]->click();
    w->tabReports->setCurrentIndex(frmReportWizard::TabPreview);
    w->cmdNext[5]->click();
    QCOMPARE(f.fakes.messages.count(), 1);
    // Only the start of the message is fixed, so more detail may follow it.
    QVERIFY2(f.fakes.messages.last().text.startsWith(message), qPrintable(f.fakes.messages.last().text));
    QCOMPARE(f.fakes.messages.last().icon, platform::Icon::Critical);
    // The viewer still exists but is not shown, and the wizard stays open.
    QVERIFY(!w->viewer()->isVisible());
    QVERIFY(w->isVisible());
}

// The proposals report previewed from the wizard: its viewer, or nothing.
static frmViewer* previewProposals(rpt::Fixture& f)
{
    return rpt::preview(f, "Proposals", "ProposalsByCustomer.json");
}

void tst_frmReportWizard::viewerPrinterSetup()
{
    rpt::Fixture f;
    frmViewer* viewer = previewProposals(f);
    QVERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->mnuPrinterSetup->text(), QString("&Printer Setup!"));

    // The printer is set to four copies before the dialog opens.
    platform::PrintSetup setup = platform::printer().printSetup();
    setup.copies = 4;
    platform::printer().setPrintSetup(setup);
    platform::PrintSetup chosen = setup;
    chosen.printerName = "Office";
    chosen.copies = 2;
    f.fakes.printDialog.confirm(chosen);
    viewer->mnuPrinterSetup->trigger();
    QCOMPARE(f.fakes.printDialog.calls().size(), 1);
    // The dialog is offered one copy even though the printer holds four. The two copies confirmed
    // are then taken as they are.
    QCOMPARE(f.fakes.printDialog.calls().last().offered.copies, 1);
    QCOMPARE(platform::printer().printSetup(), chosen);

    f.fakes.printDialog.cancel();
    viewer->mnuPrinterSetup->trigger();
    QCOMPARE(platform::printer().printSetup(), chosen);
    QCOMPARE(f.fakes.messages.count(), 0);
}

// Alt and a letter reaches one command of the viewer: a letter that two of them share does nothing.
void tst_frmReportWizard::viewerLettersDoNotClash()
{
    rpt::Fixture f;
    frmViewer* viewer = previewProposals(f);
    QVERIFY(viewer && viewer->isVisible());
    // This returns the character after the first '&', in upper case. For example, "E&XIT" gives
    // 'X', and a caption with no '&' or one ending in '&' gives a null QChar.
    auto letter = [](const QString& caption) {
        const qsizetype at = caption.indexOf('&');
        return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper() : QChar();
    };
    QStringList captions;
    // Only the menu bar's own actions are collected, not the items inside its menus.
    for (QAction* a : viewer->findChild<QMenuBar*>()->actions())
        captions << a->text();
    // Buttons hidden from the viewer are left out, so only the letters a user can reach are
    // compared.
    for (QAbstractButton* b : viewer->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(viewer))
            captions << b->text();
    QHash<QChar, QString> taken;
    QStringList clashes;
    for (const QString& caption : captions) {
        const QChar l = letter(caption);
        if (l.isNull())
            continue;
        // A clash is reported as the earlier caption, then the later one. insert then replaces the
        // entry, so a third caption with the same letter is paired with the second.
        if (taken.contains(l))
            clashes << taken.value(l) + " / " + caption;
        taken.insert(l, caption);
    }
    QCOMPARE(clashes, QStringList());
}

// The two blocks each use their own fixture. Exit closes only the wizard, while the E&XIT button
// on tab 0 ends the program.
void tst_frmReportWizard::exitButtons()
{
    {
        rpt::Fixture f;
        rpt::addCatalogue(f.conn, {{"Proposals", "ProposalsByCustomer.json"}});
        frmReportWizard* w = f.openWizard();
        // A help window is opened first, so the check can show that Exit closes it too.
        ContextIDs::HelpContext(10);
        QVERIFY(ContextIDs::helpWindow());
        w->cmdExit->click();
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmReportWizard));
        QVERIFY(!ContextIDs::helpWindow());
        QVERIFY(!Xwdeclr::ProgramEnded());
    }
    {
        rpt::Fixture f;
        rpt::addCatalogue(f.conn, {{"Proposals", "ProposalsByCustomer.json"}});
        frmReportWizard* w = f.openWizard();
        // cmdPrev[0] is the button captioned E&XIT, and this one ends the program.
        w->cmdPrev[0]->click();
        qt::settle();
        QVERIFY(Xwdeclr::ProgramEnded());
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmReportWizard));
        // reset runs inside the block, after the ended check and before this fixture is destroyed.
        Xwdeclr::reset();
    }
}

XW_TEST_MAIN(tst_frmReportWizard, true)
#include "tst_frmReportWizard.moc"
