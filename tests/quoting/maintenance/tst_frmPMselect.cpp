// The budget pricing window on a real database: pricing from the price lists, the save of lines
// and summary in one transaction, the summary sheet, its printouts and its spreadsheet file.
#include "../QuotingFixture.h"

#include "MaintenanceWindows.h"
#include "PMBudgetRows.h"
#include "PdfText.h"
#include "QuoteNumber.h"
#include "TruckPM.h"
#include "XlsxRead.h"
#include "XwSettings.h"
#include "db/CustPMdataTable.h"
#include "db/CustPMsummaryTable.h"
#include "db/DealerPMPartsTable.h"
#include "db/PriceOEMTable.h"
#include "fakes/ScopedFakes.h"
#include "frmPMselect.h"
#include "platform/Folders.h"
#include "platform/PrinterCanvas.h"
#include "platform/ProgramTitle.h"
#include "platform/SheetView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <optional>

namespace c = db::custpmdata;
namespace s = db::custpmsummary;

namespace {

// One stored budget line for addLines. Level is B for Basic, P for Basic+ or C for Comprehensive,
// as the summaries below add them up. Type is P for a part or F for a fluid. Qty defaults to 1 and
// price to 0, so a line is unpriced until the window looks it up; a nonzero price is the one the
// line was stored with.
struct Line
{
    QString serial;
    QString level;
    QString mfr;
    QString partNo;
    QString type = "P";
    double qty = 1;
    double price = 0;
};

// A truck of the budget as the budget window leaves it.
TruckPM truck(const QString& serial, const QString& unit, const QString& brand = "TV", const QString& model = "FG25")
{
    // Every truck gets the same counts and times: ten Basic, one Basic+ and one Comprehensive
    // service, taking 1.5, 2.5 and 8 hours at a labour rate of 40. Labour therefore costs 60, 100
    // and 320 per service. RepID 5 matches the representative that init saves and addLines stores.
    TruckPM t;
    t.TruckSN = serial;
    t.TruckID = unit;
    t.TruckBrand = brand;
    t.TruckModel = model;
    t.PMcode = "Z1";
    t.RepID = 5;
    t.BjobCount = 10;
    t.CjobCount = 1;
    t.DjobCount = 1;
    t.BJobTime = 1.5;
    t.CJobTime = 2.5;
    t.DJobTime = 8;
    t.PMLaborRate = 40;
    return t;
}

// The time the fake clock reports; the quote number, the job time and the printout file names are
// taken from it.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 15, 30));
// Creation time stored with every line; the save keeps it on both lines and summary rather than
// taking the clock's time.
const QDateTime kTemplateTime(QDate(2026, 1, 5), QTime(9, 30, 15));

// Budget files of one printout run, in the order they were printed.
QStringList printouts(const QString& folder)
{
    QStringList files = QDir(folder).entryList({"printout-*.pdf"}, QDir::Files);
    // A name ending in -N after the time stamp is the Nth file of the run. The pattern also
    // matches the time stamp's own digits when no suffix follows, and the dash count guards
    // against that. So a name with only two dashes sorts as 1.
    auto number = [](const QString& name) {
        const QRegularExpressionMatch m = QRegularExpression(R"(-(\d+)\.pdf$)").match(name);
        return m.hasMatch() && name.count('-') > 2 ? m.captured(1).toInt() : 1;
    };
    // Sorting by number keeps -10 after -2, which a plain name sort would not.
    std::sort(files.begin(), files.end(), [&](const QString& a, const QString& b) { return number(a) < number(b); });
    for (QString& f : files)
        f = folder + '/' + f;
    return files;
}

} // namespace

// Each test gets a fresh database, fresh fakes and an empty data folder from init. It fills the
// price and line tables and the shared truck list, then opens the window through the window
// registry. Cleanup unloads every window and checks that every queued answer was used and no
// problem was reported.
class tst_frmPMselect : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Kept in an optional so init can build a new database for each test and cleanup can destroy
    // it once the connection is closed.
    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    // Fakes for the clock, message boxes, file dialogs and printer, made anew for every test.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // The test's data folder; printouts and the spreadsheet file are written under it.
    std::unique_ptr<QTemporaryDir> m_data;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    // Every row gets RepID 5, kTemplateTime and the description "Part " plus the part number,
    // which the detail printout shows. The key goes into XwCustID and is 0 unless a test stores
    // lines under another key.
    void addLines(const QList<Line>& lines, qint32 key = 0)
    {
        QList<QVariantList> rows;
        for (const Line& l : lines)
            rows.append({key, l.serial, 5, kTemplateTime, l.level, l.mfr, l.partNo, "Part " + l.partNo, l.type, l.qty, l.price});
        db::insertRows(m_db, c::table,
                       {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                        c::PartType, c::Qty, c::Price},
                       rows);
    }

    // Maker, part number, price (and a description).
    void addPrices(QList<QVariantList> rows)
    {
        namespace p = db::priceoem;
        // Rows given with three values get a description, so every row fills the four columns.
        for (QVariantList& row : rows)
            if (row.size() == 3)
                row << "Described";
        db::insertRows(m_db, p::table, {p::Mfr, p::PartNo, p::Price, p::Description}, rows);
    }

    void setTrucks(const QList<TruckPM>& trucks)
    {
        // Replaces the whole shared truck list that the window reads, copying each truck into its
        // own shared pointer; an empty truck is appended after the given ones.
        Xwdeclr::PMTrucks.clear();
        for (const TruckPM& t : trucks)
            Xwdeclr::PMTrucks.push_back(std::make_shared<TruckPM>(t));
        Xwdeclr::PMTrucks.push_back(std::make_shared<TruckPM>());
    }

    frmPMselect* open()
    {
        // The cast yields null if the registry shows something else, which the callers' QVERIFY(w)
        // catches.
        return qobject_cast<frmPMselect*>(XwWindows::show(XwWindows::Window::frmPMselect));
    }

    int count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        // The where text is appended as it stands, so callers start it with a blank. Names in
        // braces go through sqlText, as in the other queries.
        return db::scalar(m_db, db::sqlText(m_db, "SELECT COUNT(*) FROM {" + table + "}" + where), params).toInt();
    }

    QStringList column(const platform::Sheet& sheet, int col)
    {
        QStringList out;
        // Sheet rows are counted from 1.
        for (int r = 1; r <= sheet.rowCount(); ++r)
            out << sheet.text(r, col);
        return out;
    }

    // One truck, three lines of every kind a summary adds up, priced from the maker's list.
    frmPMselect* openPricedBudget()
    {
        setTrucks({truck("SN-1", "U1")});
        addLines({{"SN-1", "B", "TVN", "1000001", "P", 2}, {"SN-1", "B", "TVN", "1000002", "F", 1},
                  {"SN-1", "P", "TVN", "1000003", "P", 1}, {"SN-1", "C", "TVN", "1000004", "F", 4}});
        // With a mark-up of 2 the four lines price at 10, 10, 40 and 5, the figures the summary
        // tests trace below.
        addPrices({{"TVN", "1000001", 5, "Filter"}, {"TVN", "1000002", 5, "Oil"}, {"TVN", "1000003", 20, "Air"},
                   {"TVN", "1000004", 2.5, "Coolant"}});
        return open();
    }

private slots:
    void initTestCase()
    {
        // Settings and files go to a temporary home for the whole run, and the window registry is
        // filled once.
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        maintenance::registerWindows();
    }

    void init()
    {
        // Settings are cleared first, then RepID 5 is saved, the representative every test line
        // and truck carries.
        qt::clearSettings();
        XwSettings::save(XwSettings::RepID, "5");
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // Frozen time: the quote number and printout names are derived from kNow.
        m_fakes->clock.set(kNow);
        m_data = std::make_unique<QTemporaryDir>();
        platform::setDataFolder(m_data->path());
        XwWindows::clearShownLog();
        // Shared state is reset before the customer name and factors are set, so those values hold
        // for every test.
        Xwdeclr::reset();
        // The surrounding blanks let the tests check that the window trims the name; the bracketed
        // code is dropped from the sheet heading.
        Xwdeclr::CustomerName = "  Acme Lift   (C1)  ";
        // Prices from the maker's list are doubled; dealer-list prices are not marked up (see
        // pricingRules).
        Xwdeclr::MarkUpFactor = 2;
        Xwdeclr::PriceFactor = 1;
    }

    void cleanup()
    {
        // Windows are unloaded and events settled before the message checks, so boxes raised while
        // closing are counted too.
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        // An answer left unused means a test expected a box that never came.
        QCOMPARE(messages().unusedAnswers(), 0);
        QVERIFY(messages().problems().isEmpty());
        m_fakes.reset();
        platform::setDataFolder({});
        m_data.reset();
        // This copy of the handle is released before the connection is closed and the database is
        // removed.
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    // ---- Pricing ----------------------------------------------------------------------------------

    void pricingRules_data()
    {
        // Each row prices one line that sits between two lines which always show 2.00 and 3.00.
        QTest::addColumn<QString>("mfr");
        QTest::addColumn<QString>("partNo");
        QTest::addColumn<QList<QVariantList>>("priceList");   // Mfr, PartNo, Price
        QTest::addColumn<QList<QVariantList>>("dealerList");  // PartNo, Price
        QTest::addColumn<QString>("shown"); // an unpriced line keeps the price it was stored with
        QTest::addColumn<bool>("flagged");
        using Rows = QList<QVariantList>;
        const Rows none;
        // With a mark-up of 2, 5.25 shows as 10.50. A maker other than TVN is looked up under QPL,
        // so HYS F1 takes QPL's 10 and shows 20.00; with no QPL row it stays unpriced.
        QTest::newRow("TVN found, marked up") << "TVN" << "1234567" << Rows{{"TVN", "1234567", 5.25}} << none << "10.50" << false;
        QTest::newRow("other maker as QPL") << "HYS" << "F1" << Rows{{"HYS", "F1", 99}, {"QPL", "F1", 10}} << none << "20.00" << false;
        QTest::newRow("other maker only under its own code") << "HYS" << "F1" << Rows{{"HYS", "F1", 99}} << none << ".00" << true;
        // Maker and part number match regardless of case and of trailing blanks in the list: tvn
        // ab-1 finds TVN "AB-1  ".
        QTest::newRow("key case and blanks") << "tvn" << "ab-1" << Rows{{"TVN", "AB-1  ", 1000}} << none << "2,000.00" << false;
        QTest::newRow("found 0") << "QPL" << "Z0" << Rows{{"QPL", "Z0", 0}} << none << ".00" << true;
        // TVN numbers shorter than seven characters are padded with leading zeros, so 1234 is
        // found as 0001234. Only that form is tried, so 1234000 is missed, and a seven-character
        // number is never padded.
        QTest::newRow("TVN short, padded") << "TVN" << "1234" << Rows{{"TVN", "0001234", 4}} << none << "8.00" << false;
        QTest::newRow("TVN short, padded 0 not marked") << "TVN" << "77" << Rows{{"TVN", "0000077", 0}} << none << ".00" << false;
        QTest::newRow("TVN short, not found") << "TVN" << "1234" << Rows{{"TVN", "1234000", 4}} << none << ".00" << true;
        QTest::newRow("TVN seven, not padded") << "TVN" << "7654321" << Rows{{"TVN", "07654321", 4}} << none << ".00" << true;
        // DLR lines try the maker's list first, giving 3 marked up to 6.00 while the dealer's 50
        // is ignored. Failing that they use the dealer list at its own price with no mark-up; no
        // other maker reads the dealer list.
        QTest::newRow("DLR in the maker's list") << "DLR" << "D1" << Rows{{"DLR", "D1", 3}} << Rows{{"D1", 50}} << "6.00" << false;
        QTest::newRow("DLR from the dealer, no mark-up") << "DLR" << "D2" << none << Rows{{"D2", 7.5}} << "7.50" << false;
        QTest::newRow("DLR nowhere") << "DLR" << "D3" << none << Rows{{"D4", 7.5}} << ".00" << true;
        QTest::newRow("dealer list only for DLR") << "TVN" << "D2" << none << Rows{{"D2", 7.5}} << ".00" << true;
        // An empty part number stays at .00 with no flag and no box.
        QTest::newRow("empty part number") << "TVN" << "" << none << none << ".00" << false;
        QTest::newRow("empty part number, DLR") << "DLR" << "" << none << none << ".00" << false;
        QTest::newRow("not found") << "QPL" << "NOPE" << Rows{{"QPL", "NOPE2", 1}} << none << ".00" << true;
    }
    void pricingRules()
    {
        QFETCH(QString, mfr);
        QFETCH(QString, partNo);
        QFETCH(QList<QVariantList>, priceList);
        QFETCH(QList<QVariantList>, dealerList);
        QFETCH(QString, shown);
        QFETCH(bool, flagged);
        setTrucks({truck("SN-1", "U1")});
        // A priced line before and after the one under test: each row is priced on its own.
        addLines({{"SN-1", "B", "TVN", "OK1"}, {"SN-1", "B", mfr, partNo}, {"SN-1", "P", "TVN", "OK2"}});
        addPrices(priceList);
        addPrices({{"TVN", "OK1", 1}, {"TVN", "OK2", 1.5}});
        namespace d = db::dealerpmparts;
        // Dealer rows go in under maker DLR, with the part number and price from the data row.
        for (const QVariantList& row : dealerList)
            db::insertRows(m_db, d::table, {d::MFR, d::PartNo, d::Descrip, d::Price}, {{"DLR", row[0], "Own", row[1]}});
        frmPMselect* w = open();
        QVERIFY(w);
        const platform::Sheet& list = w->partsList();
        // Row 2 is the line under test; flaggedRows reports 1-based sheet rows.
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(column(list, frmPMselect::ColPrice), (QStringList{"2.00", shown, "3.00"}));
        QCOMPARE(w->flaggedRows(), flagged ? QList<int>{2} : QList<int>{});
        // colorFromBgr reads blue, green, red, so 0xFFFF is full red and green, the yellow of a
        // flagged price cell.
        const QColor yellow = platform::Sheet::colorFromBgr(0xFFFF);
        QCOMPARE(list.style(2, frmPMselect::ColPrice).background == yellow, flagged);
        QVERIFY(list.style(1, frmPMselect::ColPrice).background != yellow);
        // Opening raises one box covering all unpriced lines, and none when every line is priced.
        if (flagged) {
            QCOMPARE(messages().count(), 1);
            QCOMPARE(messages().last().title, "Some Parts Not Located");
            QCOMPARE(messages().last().text,
                     "Unable to price items highlighted in yellow\r\nEnter a Price for these items before saving data");
        } else {
            QCOMPARE(messages().count(), 0);
        }
    }

    void openingShowsTheList()
    {
        setTrucks({truck("SN-1", "U1"), truck("SN-2", "U2")});
        // Lines are inserted out of truck order to show that the list follows the truck list, not
        // the table.
        addLines({{"SN-2", "B", "TVN", "A2"}, {"SN-1", "B", "TVN", "A1"}, {"SN-1", "C", "TVN", "B1"}});
        addPrices({{"TVN", "A1", 1}, {"TVN", "A2", 1}, {"TVN", "B1", 1}});
        frmPMselect* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), " Budget PM Calculation ");
        // Opening trims the shared customer name in place; the sheet heading also drops the
        // bracketed code.
        QCOMPARE(Xwdeclr::CustomerName, "Acme Lift   (C1)");
        QCOMPARE(w->sheetCustomerName(), "Acme Lift");
        QCOMPARE(w->lblCustName->text(), "Acme Lift   (C1)");
        QCOMPARE(w->lblInfo->text(), "Master Parts List");
        const platform::Sheet& list = w->partsList();
        // Truck by truck in the budget's order.
        QCOMPARE(column(list, frmPMselect::ColPartNo), (QStringList{"A1", "B1", "A2"}));
        QCOMPARE(list.heading(frmPMselect::ColPartNo), "Part No.");
        // Columns 1 to 5 and 9 are hidden; of the shown columns only the price can be edited.
        for (int col = 1; col <= frmPMselect::PartsColumns; ++col)
            QCOMPARE(list.isColumnHidden(col), QList<int>({1, 2, 3, 4, 5, 9}).contains(col));
        QVERIFY(list.isEditable(1, frmPMselect::ColPrice));
        QVERIFY(!list.isEditable(1, frmPMselect::ColPartNo));
        // Printing, column choices and the spreadsheet file stay hidden until a save succeeds.
        QVERIFY(!w->mnuPrint->menuAction()->isVisible());
        QVERIFY(!w->mnuColumns->menuAction()->isVisible());
        QVERIFY(!w->mnuSaveExcel->isVisible());
        QVERIFY(w->mnuSaveAll->isVisible());
        QVERIFY(!w->saved());
        // Two heading rows plus one row per truck, so two trucks give 4 rows.
        QCOMPARE(w->summary().rowCount(), 4);
        QCOMPARE(w->summary().text(1, 4), "Basic (250 hrs.)");
        QCOMPARE(w->summary().text(2, 19), "Total");
        // Each level's amount is (parts + fluids + labour) times the service count, and column 19
        // adds the three levels.
        QCOMPARE(w->summary().formula(3, 8), "(D3 + E3 + F3) * G3");
        QCOMPARE(w->summary().formula(4, 19), "H4 + M4 + R4");
        // The cursor starts on the first truck's Basic parts cell.
        QCOMPARE(w->vaSpread1->activeRow(), 3);
        QCOMPARE(w->vaSpread1->activeCol(), 4);
    }

    // The summary comes up with the unit numbers in view, beside the first Basic amounts.
    void summaryOpensWithTheUnitNumberInView()
    {
        frmPMselect* w = openPricedBudget();
        // A real size and an exposed window are needed before viewport positions mean anything.
        w->resize(900, 600);
        QVERIFY(QTest::qWaitForWindowExposed(w->window()));
        QVERIFY(w->mnuSaveAll_Click());
        qt::settle();
        platform::SheetView* view = w->vaSpread1;
        QVERIFY(view->isVisible());
        QCOMPARE(w->summary().text(frmPMselect::FirstTruckRow, 3), "U1");
        for (int col : {3, 4}) {
            // The view counts columns from 0 while the sheet counts from 1. A negative position,
            // or one past the viewport's width, means the column is out of view.
            const int x = view->columnViewportPosition(col - 1);
            QVERIFY2(x >= 0 && x + view->columnWidth(col - 1) <= view->viewport()->width(),
                     qPrintable(QStringLiteral("column %1 at %2").arg(col).arg(x)));
        }
    }

    // ---- Saving ---------------------------------------------------------------------------------

    void saveStoresLinesAndSummary()
    {
        frmPMselect* w = openPricedBudget();
        // A successful save returns true and shows the print, columns and spreadsheet menus.
        QVERIFY(w->mnuSaveAll_Click());
        QVERIFY(w->saved());
        QCOMPARE(w->lblInfo->text(), "Budget PM Proposal For");
        QVERIFY(w->mnuPrint->menuAction()->isVisible());
        QVERIFY(w->mnuColumns->menuAction()->isVisible());
        QVERIFY(w->mnuSaveExcel->isVisible());

        // Read back in part-number order, so rows 0 to 3 are parts 1000001 to 1000004.
        const db::RecordSet lines = db::select(m_db, db::sqlText(m_db, "SELECT * FROM {CustPMdata} ORDER BY {PartNo}"));
        QCOMPARE(lines.rowCount(), 4);
        // Stored prices carry the mark-up: 5 x 2 = 10 for 1000001 and 2.5 x 2 = 5 for 1000004.
        QCOMPARE(exact(lines.value(0, c::Price).toDouble()), exact(10));
        QCOMPARE(exact(lines.value(3, c::Price).toDouble()), exact(5));
        QCOMPARE(exact(lines.value(0, c::Qty).toDouble()), exact(2));
        QCOMPARE(lines.value(0, c::CreationTime).toDateTime(), kTemplateTime);
        QCOMPARE(lines.value(0, c::RepID).toInt(), 5);
        QCOMPARE(lines.value(0, c::PartType).toString(), "P");

        // One Basic service: parts 2 x 10, fluids 10, 1.5 h at 40; Basic+ adds 40 of parts;
        // Comprehensive adds 4 x 5 of fluids.
        const db::RecordSet sum = db::select(m_db, db::sqlText(m_db, "SELECT * FROM {CustPMsummary}"));
        QCOMPARE(sum.rowCount(), 1);
        // The quote number comes from the frozen clock and becomes the current quote, and the job
        // time is the clock, while lines and summary keep kTemplateTime.
        QCOMPARE(sum.text(s::QuoteNo), QString::number(Xwdeclr::MakeQuoteNumber(kNow)));
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, sum.text(s::QuoteNo));
        QCOMPARE(Xwdeclr::PMJobCreationTime, kNow);
        QCOMPARE(sum.text(s::TruckID), "U1");
        QCOMPARE(sum.text(s::TruckBrand), "TV");
        QCOMPARE(sum.value(s::CreationTime).toDateTime(), kTemplateTime);
        // Costs add up level by level. Basic+ parts are 20 + 40 = 60 and Comprehensive fluids are
        // 10 + 4 x 5 = 30. Comprehensive parts stay at 60 because the C line is a fluid.
        const QList<std::pair<QString, double>> expected{
            {s::BjobPartsCost, 20}, {s::BjobFluidsCost, 10}, {s::BjobLaborTime, 1.5}, {s::BjobQty, 10},
            {s::CjobPartsCost, 60}, {s::CjobFluidsCost, 10}, {s::CjobLaborTime, 2.5}, {s::CjobQty, 1},
            {s::DjobPartsCost, 60}, {s::DjobFluidsCost, 30}, {s::DjobLaborTime, 8},  {s::DjobQty, 1},
            {s::PMLaborRate, 40}};
        for (const auto& [col, value] : expected)
            QVERIFY2(exact(sum.value(col).toDouble()) == exact(value), qPrintable(col));

        const platform::Sheet& sheet = w->summary();
        QCOMPARE(sheet.text(3, 1), "FG25");
        QCOMPARE(sheet.text(3, 2), "SN-1");
        QCOMPARE(sheet.text(3, 3), "U1");
        QCOMPARE(sheet.text(3, 4), "20.00");
        QCOMPARE(sheet.text(3, 6), "60.00");
        QCOMPARE(sheet.text(3, 7), "10");
        QCOMPARE(exact(sheet.number(3, 8)), exact(900));       // (20 + 10 + 60) x 10
        QCOMPARE(exact(sheet.number(3, 13)), exact(170));      // 60 + 10 + 100
        QCOMPARE(exact(sheet.number(3, 18)), exact(410));      // 60 + 30 + 320
        // 900 + 170 + 410.
        QCOMPARE(exact(sheet.number(3, 19)), exact(1480));
        // The sheet recalculates as a count is changed.
        w->summary().setText(3, 7, "12");
        // With a count of 12 the Basic amount is 90 x 12 = 1080, and 1080 + 170 + 410 = 1660.
        QCOMPARE(exact(sheet.number(3, 19)), exact(1660));
        // The priced values are also held in the shared truck's parts.
        QCOMPARE(Xwdeclr::PMTrucks[0]->parts()[1].Price, 10.0);

        // A second save stores the same again.
        QVERIFY(w->mnuSaveAll_Click());
        // The lines and the summary are replaced rather than stored twice.
        QCOMPARE(count(c::table), 4);
        QCOMPARE(count(s::table), 1);
    }

    // The summary of the standard example: nothing but Basic parts, fluids and labour.
    void basicOnlyTruck()
    {
        TruckPM t = truck("SN-1", "U1");
        t.CjobCount = 0;
        t.DjobCount = 0;
        setTrucks({t});
        // DLR parts with no row in the maker's list are priced from the dealer list without
        // mark-up: 10 and 5.
        addLines({{"SN-1", "B", "DLR", "P10", "P", 1}, {"SN-1", "B", "DLR", "F5", "F", 1}});
        namespace d = db::dealerpmparts;
        db::insertRows(m_db, d::table, {d::MFR, d::PartNo, d::Descrip, d::Price}, {{"DLR", "P10", "", 10}, {"DLR", "F5", "", 5}});
        frmPMselect* w = open();
        QVERIFY(w->mnuSaveAll_Click());
        // (10 + 5 + 60) x 10 = 750; the other levels have a count of 0, so the total is the same.
        QCOMPARE(exact(w->summary().number(3, 8)), exact(750));
        QCOMPARE(exact(w->summary().number(3, 19)), exact(750));
    }

    void trucksKeepTheirBrands()
    {
        setTrucks({truck("SN-1", "U1", "TV", "FG25"), truck("SN-2", "U2", "HY", "H50")});
        // Each summary row takes brand and model from its own truck.
        addLines({{"SN-1", "B", "TVN", "A1"}, {"SN-2", "B", "QPL", "A2"}});
        addPrices({{"TVN", "A1", 1}, {"QPL", "A2", 1}});
        frmPMselect* w = open();
        QVERIFY(w->mnuSaveAll_Click());
        const db::RecordSet sum = db::select(
            m_db, db::sqlText(m_db, "SELECT {TruckSN}, {TruckBrand}, {TruckModel} FROM {CustPMsummary} ORDER BY {TruckSN}"));
        QCOMPARE(sum.rowCount(), 2);
        QCOMPARE(sum.value(0, s::TruckBrand).toString(), "TV");
        QCOMPARE(sum.value(1, s::TruckBrand).toString(), "HY");
        QCOMPARE(sum.value(1, s::TruckModel).toString(), "H50");
        QCOMPARE(w->summary().text(4, 3), "U2");
    }

    // Budgets of two customers share key 0; pricing and saving one leaves the other alone.
    void twoCustomersAtKeyZero()
    {
        // Lines and a summary of another customer's truck under key 0, with stored prices; the
        // save must not touch them.
        addLines({{"SN-B1", "B", "TVN", "OTHER1", "P", 1, 3.5}, {"SN-B1", "C", "TVN", "OTHER2", "P", 1, 1}});
        db::insertRows(m_db, s::table, {s::QuoteNo, s::CustID, s::TruckID, s::TruckSN, s::BjobQty},
                       {{"111", 0, "UB1", "SN-B1", 4}});
        // A line of this customer's truck under another budget key stays too.
        addLines({{"SN-A1", "B", "TVN", "OLDKEY", "P", 1, 9}}, 77);
        setTrucks({truck("SN-A1", "UA1"), truck("SN-A2", "UA2")});
        addLines({{"SN-A1", "B", "TVN", "A1"}, {"SN-A2", "B", "TVN", "A2"}});
        // A summary of this budget's first truck left from earlier; the save replaces it.
        db::insertRows(m_db, s::table, {s::QuoteNo, s::CustID, s::TruckID, s::TruckSN}, {{"100", 0, "UA1", "SN-A1"}});
        addPrices({{"TVN", "A1", 1}, {"TVN", "A2", 1}});
        frmPMselect* w = open();
        QCOMPARE(column(w->partsList(), frmPMselect::ColPartNo), (QStringList{"A1", "A2"}));
        QVERIFY(w->mnuSaveAll_Click());
        // The other customer's lines and summary are unchanged, the key 77 line is kept, quote 100
        // is gone and this budget's lines are priced at 1 x 2.
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-B1'"), 2);
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-B1' AND {Price} = 3.5"), 1);
        QCOMPARE(count(c::table, " WHERE {XwCustID} = 77"), 1);
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'SN-B1' AND {QuoteNo} = '111' AND {BjobQty} = 4"), 1);
        QCOMPARE(count(s::table, " WHERE {TruckSN} IN ('SN-A1', 'SN-A2')"), 2);
        QCOMPARE(count(s::table, " WHERE {QuoteNo} = '100'"), 0);
        QCOMPARE(count(c::table, " WHERE {XwCustID} = 0 AND {TruckSN} IN ('SN-A1', 'SN-A2') AND {Price} = 2"), 2);
        // The rows of a budget, as the agreements read them.
        const db::RecordSet mine = PMBudgetRows().summaries(m_db);
        QCOMPARE(mine.rowCount(), 2);
        QCOMPARE(mine.value(0, s::TruckID).toString(), "UA1");
    }

    // Another workstation's budget took a truck's job over while this budget's list was open:
    // the save leaves that job and its summary with the taker, and tells nothing.
    void jobTakenOverMeanwhileStaysWithItsTaker()
    {
        // This budget works under key 5, so its lines are stored with that key.
        Xwdeclr::CurrentQuoteKey = 5;
        setTrucks({truck("SN-1", "U1"), truck("SN-2", "U2")});
        addLines({{"SN-1", "B", "TVN", "A1"}, {"SN-2", "B", "TVN", "A2"}}, 5);
        addPrices({{"TVN", "A1", 1}, {"TVN", "A2", 1}});
        frmPMselect* w = open();
        QCOMPARE(w->partsList().rowCount(), 2);
        // After opening, another session moves SN-2's lines to key 0 with its own price and writes
        // its own summary.
        db::exec(m_db, db::sqlText(m_db, "UPDATE {CustPMdata} SET {XwCustID} = 0, {Price} = 7 WHERE {TruckSN} = 'SN-2'"));
        db::insertRows(m_db, s::table, {s::QuoteNo, s::CustID, s::TruckID, s::TruckSN, s::BjobQty}, {{"111", 0, "U2", "SN-2", 6}});
        QVERIFY(w->mnuSaveAll_Click());
        // The truck that moved raises no box.
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-2'"), 1);
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-2' AND {XwCustID} = 0 AND {Price} = 7"), 1);
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'SN-2'"), 1);
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'SN-2' AND {CustID} = 0 AND {BjobQty} = 6"), 1);
        // SN-1 is still saved under key 5 and priced.
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-1' AND {XwCustID} = 5 AND {Price} > 0"), 1);
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'SN-1' AND {CustID} = 5"), 1);
        // The summary sheet keeps only the one truck row.
        QCOMPARE(w->summary().rowCount(), frmPMselect::FirstTruckRow);
        QCOMPARE(w->summary().text(frmPMselect::FirstTruckRow, 3), "U1");
    }

    void zeroPriceRefusesTheSave_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<bool>("saves");
        // A zero price with quantity 1 refuses the save; with quantity 0 the save goes through.
        QTest::newRow("quantity 1") << 1.0 << false;
        QTest::newRow("quantity 0") << 0.0 << true;
    }
    void zeroPriceRefusesTheSave()
    {
        QFETCH(double, qty);
        QFETCH(bool, saves);
        setTrucks({truck("SN-1", "U1")});
        addLines({{"SN-1", "B", "TVN", "A1"}, {"SN-1", "B", "TVN", "FREE", "P", qty}});
        addPrices({{"TVN", "A1", 1}, {"TVN", "FREE", 0}});
        frmPMselect* w = open();
        // Opening has already flagged the zero-priced part.
        QCOMPARE(messages().last().title, "Some Parts Not Located");
        QCOMPARE(w->mnuSaveAll_Click(), saves);
        QCOMPARE(count(s::table), saves ? 1 : 0);
        if (!saves) {
            QCOMPARE(messages().last().title, "Zero Price error");
            QCOMPARE(messages().last().text, "Row # 2 price can not be Zero\r\nunless quantity is also Zero");
            // The cursor is moved to the offending price cell.
            QCOMPARE(w->vaSpread2->activeRow(), 2);
            QCOMPARE(w->vaSpread2->activeCol(), frmPMselect::ColPrice);
            QVERIFY(!w->mnuPrint->menuAction()->isVisible());
            // The refused save wrote no prices to the lines.
            QCOMPARE(count(c::table, " WHERE {Price} > 0"), 0);
            // A typed price lets it through.
            w->partsList().setText(2, frmPMselect::ColPrice, "4.25");
            QVERIFY(w->mnuSaveAll_Click());
            // A typed price is stored as typed, without the mark-up.
            QCOMPARE(count(c::table, " WHERE {PartNo} = 'FREE' AND {Price} = 4.25"), 1);
        }
    }

    // The database refuses the summary after the lines went in: nothing of the save stays.
    void failingInsertMidSave()
    {
        frmPMselect* w = openPricedBudget();
        // An old summary of the same truck under key 0, which a successful save would replace.
        db::insertRows(m_db, s::table, {s::QuoteNo, s::CustID, s::TruckSN}, {{"OLD", 0, "SN-1"}});
        // The shared truck's parts before the save, to compare once it fails.
        const std::vector<PMPartEntry> before = Xwdeclr::PMTrucks[0]->parts();
        // The name check is switched off for the rename and the failing save, then switched on
        // again.
        db::setCheckSqlNames(false);
        // With the summary table's column renamed, the summary insert fails after the lines were
        // written.
        db::exec(m_db, db::sqlText(m_db, "ALTER TABLE {CustPMsummary} RENAME COLUMN {PMLaborRate} TO {Rate2}"));
        QVERIFY(!w->mnuSaveAll_Click());
        db::setCheckSqlNames(true);
        QVERIFY(!w->saved());
        QCOMPARE(messages().count(), 1);
        QVERIFY(messages().last().text.contains(" - "));
        // All four lines remain at their stored price of 0, so the line writes were undone with
        // the summary.
        QCOMPARE(count(c::table), 4);
        QCOMPARE(count(c::table, " WHERE {Price} = 0"), 4);
        QCOMPARE(count(s::table, " WHERE {QuoteNo} = 'OLD'"), 1);
        // The in-memory parts prices and the job time are put back as well.
        QCOMPARE(Xwdeclr::PMTrucks[0]->parts().size(), before.size());
        QCOMPARE(Xwdeclr::PMTrucks[0]->parts()[1].Price, 0.0);
        QCOMPARE(Xwdeclr::PMJobCreationTime, Xwdeclr::NoPMJobTime);
        QVERIFY(!w->mnuPrint->menuAction()->isVisible());
        QVERIFY(!w->mnuSaveExcel->isVisible());
        // Leaving still asks.
        messages().answer(platform::Answer::No);
        w->mnuExitCalc_Click();
        QCOMPARE(messages().last().title, "Discard Data");
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmPMselect));
    }

    void linesGoneBeforeReload()
    {
        // SN-GONE has no lines. The save still succeeds and stores a summary for both trucks, then
        // reports the reload error.
        setTrucks({truck("SN-1", "U1"), truck("SN-GONE", "U2")});
        addLines({{"SN-1", "B", "TVN", "A1"}});
        addPrices({{"TVN", "A1", 1}});
        frmPMselect* w = open();
        QVERIFY(w->mnuSaveAll_Click());
        QCOMPARE(messages().last().text, "error encountered reloading PM objects");
        QCOMPARE(count(s::table), 2);
    }

    // ---- Window ---------------------------------------------------------------------------------

    void columnsMenu()
    {
        frmPMselect* w = openPricedBudget();
        QVERIFY(w->mnuSaveAll_Click());
        const platform::Sheet& sheet = w->summary();
        auto hidden = [&] {
            QList<int> out;
            for (int col = 1; col <= frmPMselect::SummaryColumns; ++col)
                if (sheet.isColumnHidden(col))
                    out << col;
            return out;
        };
        // Model, serial and the three per-level amount columns start hidden.
        QCOMPARE(hidden(), (QList<int>{1, 2, 8, 13, 18}));
        // PM totals shows columns 8, 13 and 18, and serial shows column 2. Unchecking totals hides
        // the three again but leaves the serial shown.
        w->mnuPMTotals->trigger();
        QCOMPARE(hidden(), (QList<int>{1, 2}));
        QVERIFY(w->mnuPMTotals->isChecked());
        w->mnuTruckSN->trigger();
        QCOMPARE(hidden(), (QList<int>{1}));
        w->mnuPMTotals->trigger();
        QCOMPARE(hidden(), (QList<int>{1, 8, 13, 18}));
        QVERIFY(!w->mnuPMTotals->isChecked());
        QVERIFY(w->mnuTruckSN->isChecked());
        QVERIFY(!w->mnuTruckModel->isChecked());
    }

    void exitAsksUntilSaved()
    {
        frmPMselect* w = openPricedBudget();
        // No keeps the window open.
        messages().answer(platform::Answer::No);
        w->mnuExitCalc_Click();
        QCOMPARE(messages().last().text, "Exit without saving changes?");
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmPMselect));
        QVERIFY(w->mnuSaveAll_Click());
        // After a save, leaving raises no box, and the window unloads once events settle.
        const int boxes = messages().count();
        w->mnuExitCalc_Click();
        QCOMPARE(messages().count(), boxes);
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmPMselect));
    }

    // ---- Printouts and the spreadsheet file ------------------------------------------------------

    void budgetSheetOnPaper()
    {
        setTrucks({truck("SN-1", "U1"), truck("SN-2", "U2")});
        // The bracketed code must not reach the printout.
        Xwdeclr::CustomerName = "Smith & Sons   (C7)";
        addLines({{"SN-1", "B", "TVN", "A1"}, {"SN-2", "B", "TVN", "A2"}});
        addPrices({{"TVN", "A1", 1}, {"TVN", "A2", 1}});
        frmPMselect* w = open();
        QVERIFY(w->mnuSaveAll_Click());
        platform::PrintSetup setup;
        // The canvas writes a PDF to this file, and pdftotext turns it back into text.
        setup.outputFile = m_data->filePath("budget.pdf");
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        w->mnuPrintBudget_Click();
        platform::setPrinter(&m_fakes->printer);
        const QString all = pdftext::run("pdftotext", {"-layout", setup.outputFile, "-"});
        QVERIFY2(all.contains("Balanced Budget PM Plan for"), qPrintable(all));
        for (const char* text : {"Smith & Sons", "Page 1", "Basic (250 hrs.)", "Comprehensive (2000 hrs.)", "U1", "U2",
                                 "Parts", "Fluids"})
            QVERIFY2(all.contains(text), text);
        QVERIFY(!all.contains("(C7)"));
        QVERIFY(!all.contains("SN-2")); // the serial column is hidden
    }

    // Without a printer the spreadsheet goes to a file of the data folder: the clerk is told which.
    void budgetSheetWithoutPrinterNamesItsFile()
    {
        // Only meaningful where no printer exists, so the canvas writes files instead.
        if (platform::PrinterCanvas::printerExists())
            QSKIP("this machine has a printer");
        setTrucks({truck("SN-1", "U1")});
        addLines({{"SN-1", "B", "TVN", "A1"}});
        addPrices({{"TVN", "A1", 1}});
        frmPMselect* w = open();
        QVERIFY(w->mnuSaveAll_Click());
        platform::PrinterCanvas paper;
        platform::setPrinter(&paper);
        // Two printouts under the same frozen time: the second file name gets -2.
        w->mnuPrintBudget_Click();
        w->mnuPrintBudget_Click();
        platform::setPrinter(&m_fakes->printer);
        const QString folder = QDir::toNativeSeparators(m_data->path());
        // The last two boxes name each file and the data folder in native separators.
        QCOMPARE(messages().texts().mid(messages().count() - 2),
                 (QStringList{"The printout was saved as \"printout-20260302-101530.pdf\" in the folder " + folder + ".",
                              "The printout was saved as \"printout-20260302-101530-2.pdf\" in the folder " + folder + "."}));
        QCOMPARE(printouts(m_data->path()).size(), 2);
    }

    void partsDetailsOnPaper_data()
    {
        QTest::addColumn<bool>("partNumbers");
        QTest::newRow("with part numbers") << true;
        QTest::newRow("without") << false;
    }
    void partsDetailsOnPaper()
    {
        QFETCH(bool, partNumbers);
        setTrucks({truck("SN-1", "U1"), truck("SN-2", "U2", "HY", "H50")});
        addLines({{"SN-1", "B", "TVN", "PN-ONE", "P", 2}, {"SN-1", "C", "TVN", "PN-TWO", "P", 1},
                  {"SN-1", "B", "TVN", "PN-ZERO", "P", 0}, {"SN-2", "P", "QPL", "PN-THREE", "P", 3}});
        addPrices({{"TVN", "PN-ONE", 5}, {"TVN", "PN-TWO", 1}, {"TVN", "PN-ZERO", 1}, {"QPL", "PN-THREE", 2}});
        frmPMselect* w = open();
        QVERIFY(w->mnuSaveAll_Click());
        platform::PrintSetup setup;
        setup.printerName = "xw-no-such-printer"; // each truck's listing as a PDF of its own
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        // The answer to the part-number question decides whether a Part # column is printed.
        messages().answer(partNumbers ? platform::Answer::Yes : platform::Answer::No);
        w->mnuPrintDetails_Click();
        platform::setPrinter(&m_fakes->printer);
        const QStringList files = printouts(m_data->path());
        QCOMPARE(files.size(), 2);
        // Each file is named as it is written.
        const QString folder = QDir::toNativeSeparators(m_data->path());
        QCOMPARE(messages().texts().mid(messages().count() - 3),
                 (QStringList{"Do you want to include part numbers on the printout?",
                              "The printout was saved as \"" + QFileInfo(files[0]).fileName() + "\" in the folder " + folder + ".",
                              "The printout was saved as \"" + QFileInfo(files[1]).fileName() + "\" in the folder " + folder + "."}));
        const QStringList units{"Unit U1", "Unit U2"};
        for (int i = 0; i < 2; ++i) {
            const QString all = pdftext::run("pdftotext", {"-layout", files[i], "-"});
            QVERIFY2(all.contains("PM Part Listing"), qPrintable(all));
            QVERIFY2(all.contains(units[i]), qPrintable(all));
            QVERIFY(all.contains("Acme Lift"));
            for (const char* caption : {"Basic PM Fluids", "Basic PM Parts", "Basic + PM Fluids", "Basic + PM Parts",
                                        "Comprehensive PM Fluids", "Comprehensive PM Parts"})
                QVERIFY2(all.contains(caption), caption);
            QCOMPARE(all.contains("Part #"), partNumbers);
            QVERIFY(!all.contains("PN-ZERO") && !all.contains("Part PN-ZERO"));
        }
        const QString first = pdftext::run("pdftotext", {"-layout", files[0], "-"});
        // With part numbers, PN-ONE begins a line; the description "Part PN-ONE" is printed either
        // way.
        QCOMPARE(first.contains(QRegularExpression(R"(^\s*PN-ONE\s)", QRegularExpression::MultilineOption)), partNumbers);
        QVERIFY(first.contains("Part PN-ONE"));
        QVERIFY(first.contains("Model FG25"));
        QVERIFY(first.contains("S/N SN-1"));
        // Each fluid section totals 0; the Basic parts total 2 x 10.
        QCOMPARE(first.count(QRegularExpression(R"(^\s+0\.00\s*$)", QRegularExpression::MultilineOption)), 3);
        QVERIFY(first.contains(QRegularExpression(R"(^\s+20\.00\s*$)", QRegularExpression::MultilineOption)));
        // The listing is taken down again and the summary shown.
        QCOMPARE(w->details().rowCount(), 100);
        QVERIFY(w->vaSpread1->isVisibleTo(w));
        QVERIFY(!w->details().isColumnHidden(1));
        // Each printout drops the rows below its truck, with their spans; the next sheet built
        // gives every row its span again.
        w->BuildDetailSheet(*Xwdeclr::PMTrucks[0]);
        for (int row = 3; row <= w->details().rowCount(); ++row) {
            const platform::SheetSpan* span = w->details().spanAt(row, 2);
            QVERIFY2(span && span->anchor.row == row && span->cols == 3, qPrintable(QString::number(row)));
        }
    }

    // Every truck's sheet starts its sections at row 5, whatever the truck before it left.
    void detailSheetLayout()
    {
        setTrucks({truck("SN-1", "U1"), truck("SN-2", "U2")});
        // Stored prices and none in the maker's list: the lines keep their prices, and the box
        // raised on opening is cleared.
        addLines({{"SN-1", "B", "TVN", "F1", "F", 2, 3}, {"SN-1", "B", "TVN", "P1", "P", 1, 4},
                  {"SN-1", "P", "TVN", "P2", "P", 1, 5}, {"SN-1", "C", "TVN", "F2", "F", 1, 6}});
        frmPMselect* w = open();
        messages().clear();
        for (int t = 0; t < 2; ++t) {
            // BuildDetailSheet returns the row of the last section's total.
            const int last = w->BuildDetailSheet(*Xwdeclr::PMTrucks[std::size_t(t)]);
            const platform::Sheet& d = w->details();
            QCOMPARE(d.text(2, 2), t == 0 ? "Unit U1" : "Unit U2");
            QCOMPARE(d.text(frmPMselect::FirstSectionRow, 2), "Basic PM Fluids");
            QCOMPARE(d.text(frmPMselect::FirstSectionRow + 1, 7), "Total");
            if (t == 0) {
                // Basic fluids: caption 5, headings 6, F1 in 7, total 8, one empty row.
                QCOMPARE(d.text(7, 1), "F1");
                QCOMPARE(d.formula(7, 7), "E7 * F7");
                QCOMPARE(d.formula(8, 7), "sum(G7:G7)");
                // 2 x 3 = 6.
                QCOMPARE(exact(d.number(8, 7)), exact(6));
                QCOMPARE(d.text(10, 2), "Basic PM Parts");
                QCOMPARE(d.text(12, 1), "P1");
                // After a parts section two empty rows.
                QCOMPARE(d.text(16, 2), "Basic + PM Fluids");
                QCOMPARE(d.text(28, 2), "Comprehensive PM Fluids");
                QCOMPARE(d.text(30, 1), "F1");
                QCOMPARE(d.text(31, 1), "F2");
                // F1 at 6 plus F2 at 1 x 6 gives 12.
                QCOMPARE(exact(d.number(32, 7)), exact(12));
                QCOMPARE(last, 38);
                QCOMPARE(d.formula(last, 7), "sum(G36:G37)");
                QCOMPARE(exact(d.number(last, 7)), exact(4 + 5));
            } else {
                // A truck without lines gets a total row showing 0.00 instead of a sum formula.
                QVERIFY(d.formula(7, 7).isEmpty());
                QCOMPARE(d.displayText(7, 7), "0.00");
                QCOMPARE(exact(d.number(7, 7)), exact(0));
                QVERIFY(d.text(31, 1).isEmpty());
            }
        }
    }

    void spreadsheetFile()
    {
        setTrucks({truck("SN-1", "U1"), truck("SN-2", "U2", "HY", "H50")});
        addLines({{"SN-1", "B", "TVN", "A1", "P", 2}, {"SN-2", "B", "QPL", "A2", "F", 1}});
        addPrices({{"TVN", "A1", 5}, {"QPL", "A2", 2.5}});
        frmPMselect* w = open();
        QVERIFY(w->mnuSaveAll_Click());
        // The answered path has no extension; the window adds .xlsx.
        const QString path = m_data->filePath("letters/budget");
        m_fakes->files.answer(path);
        w->mnuSaveExcel_Click();
        QCOMPARE(m_fakes->files.calls().size(), 1);
        QCOMPARE(m_fakes->files.calls()[0].caption, "Save as Excel 5 file");
        QCOMPARE(m_fakes->files.calls()[0].filter, "Excel files (*.xlsx)");
        QCOMPARE(m_fakes->files.calls()[0].startDir, platform::dataFolder() + "/letters");
        const QString file = path + ".xlsx";
        const QString sheetXml = xlsxread::part(file, "xl/worksheets/sheet1.xml");
        // Reading the file needs unzip; without it the test is skipped.
        if (sheetXml.isEmpty())
            QSKIP("unzip is not installed");
        const auto cells = xlsxread::cells(sheetXml);
        const QStringList strings = xlsxread::sharedStrings(file);
        // Text cells hold an index into the shared strings.
        auto text = [&](const QString& ref) { return strings.value(cells.value(ref).value.toInt()); };
        QCOMPARE(text("D1"), "Basic (250 hrs.)");
        QCOMPARE(text("I1"), "Basic + (1000 hrs.)");
        QCOMPARE(text("N2"), "Parts");
        QCOMPARE(text("S2"), "Total");
        QCOMPARE(text("C3"), "U1");
        QCOMPARE(text("A4"), "H50");
        // D3 holds parts 20, F3 labour 60 and G3 the count 10; SN-2's fluid at 2.5 x 2 = 5 lands
        // in E4.
        QCOMPARE(cells.value("D3").value, "20");
        QCOMPARE(cells.value("F3").value, "60");
        QCOMPARE(cells.value("G3").value, "10");
        QCOMPARE(cells.value("E4").value, "5");
        QCOMPARE(cells.value("H3").formula, "(D3+E3+F3)*G3");
        // (20 + 0 + 60) x 10 = 800; with Basic+ at 120 and Comprehensive at 340 the total is 1260.
        QCOMPARE(cells.value("H3").value, "800");
        QCOMPARE(cells.value("M3").formula, "(I3+J3+K3)*L3");
        QCOMPARE(cells.value("R3").formula, "(N3+O3+P3)*Q3");
        QCOMPARE(cells.value("S3").formula, "H3+M3+R3");
        QCOMPARE(cells.value("S3").value, QString::number(800 + 120 + 340));
        // The columns hidden on screen are hidden in the file too, while the unit column stays
        // shown.
        for (int col : {1, 2, 8, 13, 18})
            QVERIFY2(sheetXml.contains(QRegularExpression(QString("<col min=\"%1\" max=\"%1\"[^>]*hidden=\"1\"").arg(col))),
                     qPrintable(QString::number(col)));
        QVERIFY(!sheetXml.contains(QRegularExpression("<col min=\"3\" max=\"3\"[^>]*hidden=\"1\"")));
        const QString styles = xlsxread::part(file, "xl/styles.xml");
        // Fill colours are stored as ARGB.
        QVERIFY(styles.contains("FFFFFF00")); // Basic heading
        QVERIFY(styles.contains("FF00FF00")); // Basic+
        QVERIFY(styles.contains("FFFF0000")); // Comprehensive
        QVERIFY(styles.contains("FF0000FF")); // the truck's total
        QVERIFY(styles.contains("formatCode=\"#,##0.00\""));

        // Cancel writes nothing.
        w->mnuSaveExcel_Click();
        // Only the first file exists in the folder.
        QCOMPARE(QDir(m_data->filePath("letters")).entryList(QDir::Files), QStringList{"budget.xlsx"});
    }
};

XW_TEST_MAIN(tst_frmPMselect, true)
#include "tst_frmPMselect.moc"
