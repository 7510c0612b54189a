// Lists, drop-down lists and grids of the planned-maintenance, calendar and report windows at
// their default widths: a value as long as the column is made for, in digits and capitals, shows
// whole, and so do the codes, serial numbers and amounts a clerk meets there every day.
#include "ColumnRoom.h"
#include "../QuotingFixture.h"

#include "CalendarWindows.h"
#include "MaintenanceWindows.h"
#include "ReportWindows.h"
#include "TruckPM.h"
#include "XwSettings.h"
#include "db/AppointmentsTable.h"
#include "db/BrandTable.h"
#include "db/CustPMdataTable.h"
#include "db/CustomerTable.h"
#include "db/DealerPMPartsTable.h"
#include "db/DlrDataTable.h"
#include "db/FluidsTable.h"
#include "db/PMCapTable.h"
#include "db/PMJobTemplateTable.h"
#include "db/PriceOEMTable.h"
#include "db/QuoteIndexTable.h"
#include "db/TruckTable.h"
#include "db/XwPlusReportsTable.h"
#include "db/ZcodeTable.h"
#include "fakes/ScopedFakes.h"
#include "frmAppointment.h"
#include "frmApptSchd.h"
#include "frmBudgetPM.h"
#include "frmDlrPMparts.h"
#include "frmF1Cal.h"
#include "frmItemRpt.h"
#include "frmPMPartList.h"
#include "frmPMSeries.h"
#include "frmPMjob.h"
#include "frmPMselect.h"
#include "frmReportWizard.h"
#include "platform/ProgramTitle.h"
#include "platform/SheetView.h"

#include <QComboBox>
#include <QRadioButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <optional>

using Window = XwWindows::Window;
// Registers the window enum with Qt's meta-type system, so it can serve as a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(XwWindows::Window)

using columnroom::needed;

namespace {

// The room a cell of the column leaves for its text: the column less the margin the style keeps
// on each side of an item's text; a list without columns shows what its viewport shows.
int textRoom(const QAbstractItemView* view, int column)
{
    // The margin is the style's focus-frame horizontal margin plus one pixel, taken on each side
    // of the text. For example, a metric of 2 gives a margin of 3, so a 100 px grid column with
    // grid lines leaves 100 - 6 - 1 = 93 px.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // In a grid, a visible grid line takes one more pixel from the column. A grid with showGrid
    // off loses only the two margins.
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->columnWidth(column) - 2 * margin - (table->showGrid() ? 1 : 0);
    // A plain list has a single column, so the column argument is ignored and the viewport's width
    // stands for the cell.
    return view->viewport()->width() - 2 * margin;
}

// A column by its heading, or "#n" for the n-th column of a grid without headings.
int columnOf(const QAbstractItemView* view, const QString& heading)
{
    // "#3" gives column 3. Text after '#' that is not a number converts to 0, the first column.
    if (heading.startsWith('#'))
        return heading.mid(1).toInt();
    const QAbstractItemModel* model = view->model();
    // Headings are compared after trimming surrounding spaces, and the first column whose heading
    // matches wins.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString().trimmed() == heading)
            return c;
    // -1 means no heading matched; callers report it as "no column".
    return -1;
}

// The view that shows the list: a grid or list by name, or the open list of a drop-down box.
// A name "grid/box" is the drop-down box a grid opens in the cell of the given column.
QAbstractItemView* listView(QWidget* window, const QString& list, const QString& heading)
{
    // The box stays null unless one of the branches below finds a drop-down box, and a null box
    // ends the search with nullptr.
    QComboBox* box = nullptr;
    // In a "grid/box" name, the part before the slash names the grid and the rest names the
    // drop-down box its cell editor creates.
    if (list.contains('/')) {
        auto* grid = window->findChild<QTableView*>(list.section('/', 0, 0));
        if (!grid)
            return nullptr;
        // The first row's cell in the heading's column is the one put into editing.
        const QModelIndex cell = grid->model()->index(0, columnOf(grid, heading));
        // Focus, then the current cell, then editing, in the order a clerk reaches the cell.
        // Editing the cell lets the grid create its drop-down editor as a child widget, which the
        // search below looks for.
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        const QString name = list.section('/', 1);
        // "*" accepts any drop-down box under the grid, and a later match replaces an earlier one,
        // so the last box found is used.
        for (QComboBox* b : grid->findChildren<QComboBox*>())
            if (name == "*" || b->objectName() == name)
                box = b;
    } else if (auto* view = window->findChild<QAbstractItemView*>(list); view && !qobject_cast<QComboBox*>(view->parent())) {
        return view;
    } else {
        box = window->findChild<QComboBox*>(list);
    }
    if (!box)
        return nullptr;
    // The popup is opened so its list has real geometry and fonts before it is measured.
    box->showPopup();
    QAbstractItemView* view = box->view();
    // If the popup's window never becomes exposed, the caller reports the list as missing.
    if (!QTest::qWaitForWindowExposed(view->window()))
        return nullptr;
    return view;
}

// A list of tabbed lines: every field of every line ends before the tab stop of the next field.
QString tabbedFieldsFit(const QListWidget* lines)
{
    // A missing widget, which also happens when the view is not a QListWidget, or fewer than two
    // lines both count as a problem, so an empty list never passes.
    if (!lines || lines->count() < 2)
        return "nothing listed";
    // Tab stops are counted in quarters of the average character width. An average width of 8 px
    // gives a 2 px unit, so a stop of 40 lies at 80 px.
    const double unit = lines->property("xwAverageCharWidth").toDouble() / 4.0;
    // The leading 0 is where the first field starts, so stops[f] is the start of field f and
    // stops[f + 1] its limit.
    QList<double> stops{0};
    for (const QVariant& stop : lines->property("xwTabStops").toList())
        stops << stop.toInt() * unit;
    // The text starts two pixels into the item.
    for (int i = 0; i < lines->count(); ++i) {
        const QStringList fields = lines->item(i)->text().split('\t');
        // The last field of a line has no following stop and is not checked, and neither is any
        // field beyond the listed stops.
        for (int f = 0; f + 1 < fields.size() && f + 1 < stops.size(); ++f)
            if (stops[f] + needed(lines->font(), fields[f]) > stops[f + 1])
                return QString("\"%1\" runs past its tab stop").arg(fields[f]);
    }
    // An empty string means every checked field ended at or before its next stop.
    return {};
}

// A description column takes the width its grid leaves, so that the price or quantity right of
// it stays in view; what it must hold is a description as the lists hold them.
const QString kDescription = QStringLiteral("Hydraulic oil AW32, 5 gallon pail, ISO VG 32");

// Part lines of the budget with the codes and amounts of a day's work.
void addBudgetLines(const QSqlDatabase& conn)
{
    namespace c = db::custpmdata;
    // Both budget lines share one creation time, as lines saved together would.
    const QDateTime made(QDate(2026, 1, 5), QTime(9, 30, 15));
    // Two part lines for the seeded truck under PM type B, written by rep 5, the rep saved in the
    // settings. One is a maker part and one a dealer part, and both rows carry a price of 0.
    db::insertRows(conn, c::table,
                   {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                    c::PartType, c::Qty, c::Price},
                   {{0, "7FBCU25-61234", 5, made, "B", "TVN", "23303-64010-71", "Oil Filter Element", "P", 1, 0},
                    {0, "7FBCU25-61234", 5, made, "B", "DLR", "GR-2", "Grease cartridge", "P", 12, 0}});
    namespace p = db::priceoem;
    // The maker price table holds the TVN part of the first budget line at 1250.
    db::insertRows(conn, p::table, {p::Mfr, p::PartNo, p::Price, p::Description},
                   {{"TVN", "23303-64010-71", 1250, "Oil Filter Element"}});
    namespace d = db::dealerpmparts;
    // The dealer parts table holds the DLR grease cartridge of the second budget line at 3.75.
    db::insertRows(conn, d::table, {d::MFR, d::PartNo, d::Descrip, d::Price}, {{"DLR", "GR-2", "Grease cartridge", 3.75}});
}

} // namespace

// Each data row opens its window against a database rebuilt by init, so no row sees another row's
// edits.
class tst_maintenanceColumnsFit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Held in an optional so that init can build a fresh database and cleanup can destroy it for
    // each row.
    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    // Fakes for the clock and shown messages, alive from init to cleanup. Their messages are
    // quoted when a save fails.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // The check for the current row, kept here so the modal runner can apply it to a dialog while
    // the dialog is shown.
    std::function<QString(QWidget&)> m_inModal;
    // The modal runner's verdict. It is preset to a failure so that a row whose dialog never runs
    // still fails.
    QString m_modalProblem;

    // Opens the window as a clerk reaches it, with the rows that fill its lists, and runs the
    // check on it (a modal window while it is shown).
    QString withWindow(Window window, const std::function<QString(QWidget&)>& check)
    {
        // Both members are set before any window is shown, because showing a modal window runs the
        // runner, and so the check, inside the show call.
        m_inModal = check;
        m_modalProblem = "the window was not shown";
        switch (window) {
        case Window::frmBudgetPM: {
            // The account and customer are set before the window is shown. The serial is set after
            // it is shown but before the level option is clicked.
            Xwdeclr::AccountNumber = "C1";
            Xwdeclr::CustomerName = "Acme Lift";
            QWidget* w = XwWindows::show(window);
            auto* budget = qobject_cast<frmBudgetPM*>(w);
            Xwdeclr::TruckSerial = "7FBCU25-61234";
            budget->optLevel[2]->click();
            return check(*w);
        }
        case Window::frmPMjob: {
            // These arguments match the brand, model, serial, series code and engine of the truck
            // row that init seeds.
            auto* w = qobject_cast<frmPMjob*>(XwWindows::show(window));
            w->LoadCustPMJob("TV", "7FBCU25", "7FBCU25-61234", "Z20E", "K25");
            return check(*w);
        }
        case Window::frmPMselect: {
            Xwdeclr::CustomerName = "Acme Lift";
            // With a 1.25 markup, the 1250 maker price becomes 1250 × 1.25 = 1562.50, the
            // "1,562.50" that one data row measures.
            Xwdeclr::MarkUpFactor = 1.25;
            Xwdeclr::PriceFactor = 1;
            TruckPM truck;
            truck.TruckSN = "7FBCU25-61234";
            truck.TruckID = "U-88104";
            truck.TruckBrand = "TV";
            truck.TruckModel = "7FBCU25";
            truck.BjobCount = 10;
            truck.CjobCount = 1;
            truck.DjobCount = 1;
            truck.BJobTime = 1.5;
            truck.PMLaborRate = 55;
            // One truck is filled in and one is default-built. Later checks take the detail sheet
            // from the front, filled truck.
            Xwdeclr::PMTrucks = {std::make_shared<TruckPM>(truck), std::make_shared<TruckPM>()};
            return check(*XwWindows::show(window));
        }
        case Window::frmItemRpt: {
            // Built on the stack and shown directly rather than through the window registry. It is
            // destroyed when this case returns.
            frmItemRpt w;
            w.show();
            if (!QTest::qWaitForWindowExposed(&w))
                return "the window was not shown";
            return check(w);
        }
        case Window::frmF1Cal: {
            // The window is loaded without being shown, so its open status is set before its first
            // display.
            auto* w = qobject_cast<frmF1Cal*>(XwWindows::load(window));
            w->setOpenStatus(true);
            XwWindows::show(window);
            return check(*w);
        }
        case Window::frmAppointment: {
            auto* w = qobject_cast<frmAppointment*>(XwWindows::load(window));
            // The selected date is the fake clock's day and the seeded appointment's day, so the
            // appointment lands in the listed day.
            w->setSelectedDate(QDate(2026, 5, 13));
            XwWindows::show(window);
            return check(*w);
        }
        default:
            // For a non-modal window the loaded widget is checked here. When show leaves no loaded
            // window, the result is whatever the modal runner recorded.
            XwWindows::show(window);
            if (QWidget* w = XwWindows::loaded(window))
                return check(*w);
            return m_modalProblem;
        }
    }

private slots:
    void initTestCase()
    {
        // Settings and files go to a temporary home directory that lasts for the whole run.
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        // Registration lets the window registry load and show these windows by their enum values.
        maintenance::registerWindows();
        CalendarWindows::registerWindows();
        ReportWindows::registerWindows();
        // Replaces a blocking dialog run. The dialog is shown, the pending check runs on it while
        // it is on screen, and 0 is returned as the dialog's result.
        XwWindows::setModalRunner([this](QDialog& dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                qWarning("the dialog was not shown");
            if (auto* series = qobject_cast<frmPMSeries*>(&dialog)) {
                // The maker's models, listed when the series box is reached.
                series->cboMFR->setCurrentText("TORVAN");
                series->cboMFR_LostFocus();
                series->txtSeries_GotFocus();
            }
            // With no check pending the verdict is left empty, so a dialog opened outside a check
            // passes.
            m_modalProblem = m_inModal ? m_inModal(dialog) : QString();
            return 0;
        });
    }
    // The runner captures this object, so it is removed before the test object goes away.
    void cleanupTestCase() { XwWindows::setModalRunner({}); }

    void init()
    {
        // Settings are cleared first, then rep 5 is saved, the rep the seeded budget lines belong
        // to.
        qt::clearSettings();
        XwSettings::save(XwSettings::RepID, "5");
        // Emplacing replaces any earlier database, so every row starts from the same seeded
        // tables.
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // The fixed clock falls on the appointment's day and the quote's contact date, so
        // date-driven lists include them.
        m_fakes->clock.set(QDateTime(QDate(2026, 5, 13), QTime(9, 30)));
        // Shared globals are reset before the windows, and the setup in withWindow, read them.
        Xwdeclr::reset();
        namespace b = db::tblbrand;
        // MITSUBISHI CATERPILLAR is the long maker name the maker drop-down must show whole.
        // TORVAN is the maker the series dialog selects.
        db::insertRows(m_db, b::table, {b::BrandId, b::MakeCode, b::BrandName, b::Brand},
                       {{1, "TVN", "TORVAN", "TV"}, {2, "MCF", "MITSUBISHI CATERPILLAR", "MC"}, {3, "DLR", "DEALER", "DL"}});
        namespace d = db::dlrdata;
        db::insertRows(m_db, d::table, {d::DEALERSHIP_NAME, d::ServRate(1), d::PMRate(1), d::BasicPMTime, d::PlusPMTime, d::CompPMTime},
                       {{"Test Lift Trucks", 62.5, 55, 1.5, 2, 3}});
        namespace t = db::tbltruck;
        db::insertRows(m_db, t::table,
                       {t::CustNo, t::CustomerSerialNo, t::BrandID, t::ModelNo, t::SerialNumber, t::PMSeriesCode, t::Engine,
                        t::PowerType, t::IgnitionType, t::Transmission},
                       {{"C1", "U-88104", "TV", "7FBCU25", "7FBCU25-61234", "Z20E", "K25", "LPG", "HEI", "PS"}});
        namespace z = db::zcode;
        // Two TVN models, the second being FGC25N-MJ, the model the series list must show whole.
        db::insertRows(m_db, z::table, {z::OEM, z::ModelDesignation, z::PMcode},
                       {{"TVN", "7FBCU25", "Z20E"}, {"TVN", "FGC25N-MJ", "Z40G"}});
        db::insertRows(m_db, db::fluids::table, {db::fluids::PartNo, db::fluids::Description},
                       {{"00279-00G10-06", "Engine Oil 10W-30"}});
        namespace cap = db::pmcap;
        // The capacity row uses series Z20E, the truck's series code, so the capacity grid has a
        // line.
        db::insertRows(m_db, cap::table, {cap::Series, cap::Fluid, cap::Qty, cap::Measure}, {{"Z20E", "Hydraulic Oil", 8.5, "GAL"}});
        namespace g = db::pmjobtemplate;
        db::insertRows(m_db, g::table, {g::PMType, g::Mfr, g::PartNo, g::Description, g::PartType, g::Qty},
                       {{"B", "TVN", "G100", "Oil Filter", "P", 1}, {"P", "TVN", "G200", "Air Filter", "P", 1}});
        addBudgetLines(m_db);
        namespace a = db::appointments;
        db::insertRows(m_db, a::table, {a::AppointDate, a::AppointTime, a::AppointType, a::AppointNotes, a::Sched},
                       {{QDateTime(QDate(2026, 5, 13), QTime(0, 0)), "10:15 AM", 2, "Review the fleet's PM budget", 0}});
        namespace q = db::quoteindex;
        db::insertRows(m_db, q::table,
                       {q::ACCOUNT, q::Quote, q::QuoteDate, q::ContactDate, q::ContactType, q::Status, q::CustName, q::TruckSn},
                       {{"C1", "QK1205-0001", QDateTime(QDate(2026, 5, 3), QTime(8, 0)), QDateTime(QDate(2026, 5, 13), QTime(8, 0)),
                         1, 0, "MIDWEST WAREHOUSING AND DISTRIBUTION CO", "7FBCU25-61234"}});
        namespace c = db::tblcustomer;
        // A 55-character name in capitals, the widest kind of customer entry the customer list
        // gets.
        db::insertRows(m_db, c::table, {c::CustomerNo, c::CustomerName}, {{"C1", QString(55, QChar('W'))}});
        namespace r = db::xwplusreports;
        db::insertRows(m_db, r::table, {r::Description, r::ReportName, r::DatabaseName, r::CustomerFieldName, r::DateFieldName},
                       {{"Proposal Summary by Customer and Quote Date", "QuoteSummary", "Xwplus", "CustName", "Quote Date"}});
    }

    void cleanup()
    {
        // Every window still loaded is unloaded before the database goes, so none of them keeps
        // using it.
        for (const Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        // Pending events run out while the fakes and database still exist.
        qt::settle();
        m_fakes.reset();
        // The handle is dropped before the connection is closed, so no copy of it is still held
        // when the connection goes.
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void valueShowsWhole_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("value");
        // n eights, with any fraction cut off: 24.5 gives 24 digits and 9.375 gives 9.
        const auto digits = [](double n) { return QString(int(n), QChar('8')); };
        // At 90 twips per digit, 1600 twips gives 17 digits, 5900 gives 65, 1000 gives 11 and 450
        // gives 5.
        const auto twips = [&](double t) { return digits(t / 90); };
        // W is used as a wide capital, to test text columns against their widest likely content.
        const auto capitals = [](int n) { return QString(n, QChar('W')); };
        const auto row = [](const char* name, Window w, const QString& list, const QString& heading, const QString& value) {
            QTest::newRow(name) << w << list << heading << value;
        };
        // The budget window's truck list (characters) and parts grid (twips).
        const QList<std::pair<const char*, int>> trucks{{"Unit ID", 10}, {"Brand", 10}, {"Model", 20},       {"SN", 20},
                                                        {"Z Code", 20}, {"Engine", 12}, {"Fuel Type", 12}, {"Ignition", 12},
                                                        {"Transmission", 14}};
        // Widths in characters: "Model" is checked against 20 eights, then against the real model
        // and serial values below.
        for (const auto& [heading, width] : trucks)
            row(qPrintable(QString("frmBudgetPM fplstTrucks %1").arg(heading)), Window::frmBudgetPM, "fplstTrucks", heading,
                digits(width));
        row("frmBudgetPM fplstTrucks model 7FBCU25", Window::frmBudgetPM, "fplstTrucks", "Model", "7FBCU25");
        row("frmBudgetPM fplstTrucks serial 7FBCU25-61234", Window::frmBudgetPM, "fplstTrucks", "SN", "7FBCU25-61234");
        row("frmBudgetPM grdPMparts Part #", Window::frmBudgetPM, "grdPMparts", "Part #", twips(1600));
        row("frmBudgetPM grdPMparts Description", Window::frmBudgetPM, "grdPMparts", "Description", twips(5900));
        row("frmBudgetPM grdPMparts Qty", Window::frmBudgetPM, "grdPMparts", "Qty", twips(1000));
        row("frmBudgetPM grdPMparts part 23303-64010-71", Window::frmBudgetPM, "grdPMparts", "Part #", "23303-64010-71");

        // The PM job editor's three grids, their drop-down lists and the informational grids.
        for (const char* grid : {"ssgBasicGrid", "ssgPlusGrid", "ssgCompGrid"}) {
            const QList<std::pair<const char*, int>> columns{
                {"MFR", 700}, {"Part #", 2900}, {"Part Type", 1000}, {"Qty", 450}};
            for (const auto& [heading, width] : columns)
                row(qPrintable(QString("frmPMjob %1 %2").arg(grid, heading)), Window::frmPMjob, grid, heading, twips(width));
            // The description column is measured against a realistic description rather than a
            // count, as kDescription's comment explains.
            row(qPrintable(QString("frmPMjob %1 description").arg(grid)), Window::frmPMjob, grid, "Description", kDescription);
            row(qPrintable(QString("frmPMjob %1 Qty 12.5").arg(grid)), Window::frmPMjob, grid, "Qty", "12.5");
        }
        row("frmPMjob MFR list", Window::frmPMjob, "ssgBasicGrid/*", "MFR", "TVN");
        row("frmPMjob grdFluid Part#", Window::frmPMjob, "grdFluid", "Part#", twips(1500));
        row("frmPMjob grdFluid part 00279-00G10-06", Window::frmPMjob, "grdFluid", "Part#", "00279-00G10-06");
        row("frmPMjob grdFluid Description", Window::frmPMjob, "grdFluid", "Description", capitals(30));
        row("frmPMjob grdCapacity Fluid Description", Window::frmPMjob, "grdCapacity", "Fluid Description", capitals(30));
        row("frmPMjob grdCapacity Qty", Window::frmPMjob, "grdCapacity", "Qty", twips(1000));
        row("frmPMjob grdCapacity Measure", Window::frmPMjob, "grdCapacity", "Measure", twips(1000));
        const QList<std::pair<const char*, int>> kits{{"Engine", 1400}, {"Transmission", 1600}, {"S/N break", 2600}, {"Other", 2600}};
        for (const auto& [heading, width] : kits)
            row(qPrintable(QString("frmPMjob grdPMselect %1").arg(heading)), Window::frmPMjob, "grdPMselect", heading, twips(width));

        // The pricing window's parts list (characters; prices as the cells show them).
        const QList<std::pair<const char*, double>> parts{{"MFR", 6}, {"Part No.", 24.5}, {"Desc", 27.75}, {"Qty", 5}, {"Price", 9.375}};
        for (const auto& [heading, width] : parts)
            row(qPrintable(QString("frmPMselect vaSpread2 %1").arg(heading)), Window::frmPMselect, "vaSpread2", heading,
                digits(width));
        row("frmPMselect vaSpread2 price 1,562.50", Window::frmPMselect, "vaSpread2", "Price", "1,562.50");
        // The summary sheet's money and the detail sheet of a truck.
        row("frmPMselect vaSpread1 Unit ID", Window::frmPMselect, "vaSpread1", "#2", "U-88104");
        // The row names count columns from 1, while "#c" is 0-based. Only the listed columns are
        // checked.
        for (int c : {3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16})
            row(qPrintable(QString("frmPMselect vaSpread1 column %1").arg(c + 1)), Window::frmPMselect, "vaSpread1",
                QString("#%1").arg(c), "12,345.00");
        row("frmPMselect vaSpread1 yearly total", Window::frmPMselect, "vaSpread1", "#18", digits(14));
        const QList<int> details{13, 16, 16, 16, 13, 13, 13};
        // Widths per column of the detail sheet, paired by position: column 0 needs 13 digits and
        // columns 1 to 3 need 16.
        for (int c = 0; c < details.size(); ++c)
            row(qPrintable(QString("frmPMselect vaSpread3 column %1").arg(c + 1)), Window::frmPMselect, "vaSpread3",
                QString("#%1").arg(c), digits(details[c]));

        // The series code selector: makers and their models.
        row("frmPMSeries cboMFR", Window::frmPMSeries, "cboMFR", "", "MITSUBISHI CATERPILLAR");
        row("frmPMSeries lstSeries", Window::frmPMSeries, "lstSeries", "", "FGC25N-MJ");

        // The blank PM parts form.
        const QList<int> form{10, 10, 24, 10, 10};
        for (int c = 0; c < form.size(); ++c)
            row(qPrintable(QString("frmPMPartList F1PartList column %1").arg(c + 1)), Window::frmPMPartList, "F1PartList",
                QString("#%1").arg(c), digits(form[c]));

        // The dealer PM parts editor and its maker list.
        const QList<std::pair<const char*, int>> dealer{{"MFR", 800}, {"Part #", 2875}, {"Price", 1000}};
        row("frmDlrPMparts ssgPMparts description", Window::frmDlrPMparts, "ssgPMparts", "Description", kDescription);
    for (const auto& [heading, width] : dealer)
            row(qPrintable(QString("frmDlrPMparts ssgPMparts %1").arg(heading)), Window::frmDlrPMparts, "ssgPMparts", heading,
                twips(width));
        row("frmDlrPMparts ssgPMparts price 1,250.00", Window::frmDlrPMparts, "ssgPMparts", "Price", "1,250.00");
        row("frmDlrPMparts sslMFR", Window::frmDlrPMparts, "ssgPMparts/sslMFR", "MFR", "TVN");

        // The calendar: the days' grid and the day's list.
        for (const char* day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
            row(qPrintable(QString("frmF1Cal vaSpread1 %1").arg(day)), Window::frmF1Cal, "vaSpread1", day, digits(7));
        // An empty value selects the tab-stop check of the follow-up lines instead of a width
        // measure.
        row("frmF1Cal lstFollowUps", Window::frmF1Cal, "lstFollowUps", "", QString());

        // The appointment book's grid and its two drop-down lists.
        row("frmAppointment ssgAppointments2 Date", Window::frmAppointment, "ssgAppointments2", "Date", twips(1600));
        row("frmAppointment ssgAppointments2 date 12/31/2026", Window::frmAppointment, "ssgAppointments2", "Date", "12/31/2026");
        row("frmAppointment ssgAppointments2 Time", Window::frmAppointment, "ssgAppointments2", "Time", twips(1600));
        row("frmAppointment ssgAppointments2 Type", Window::frmAppointment, "ssgAppointments2", "Type", twips(900));
        row("frmAppointment ssgAppointments2 Appointment Description", Window::frmAppointment, "ssgAppointments2",
            "Appointment Description", "Prairie Foods Distribution: review the fleet's PM budget");
        // The two drop-downs the appointment grid opens in its Time and Type cells.
        row("frmAppointment sslTime2", Window::frmAppointment, "ssgAppointments2/sslTime2", "Time", "12:45 PM");
        row("frmAppointment sslType2", Window::frmAppointment, "ssgAppointments2/sslType2", "Type", "Birthday/Anniversary");

        // The weekly scheduler's drop-down lists.
        row("frmApptSchd cboTime", Window::frmApptSchd, "cboTime", "", "12:45 PM");
        row("frmApptSchd cboInterval", Window::frmApptSchd, "cboInterval", "", "Every 2 Weeks");
        row("frmApptSchd cboApptType", Window::frmApptSchd, "cboApptType", "", "0 Birthday/Anniversary");

        // The report wizard's lists.
        row("frmReportWizard lstReports", Window::frmReportWizard, "lstReports", "", "Proposal Summary by Customer and Quote Date");
        row("frmReportWizard lstCustomer", Window::frmReportWizard, "lstCustomer", "", digits(55));

        // The printed parts grid of the itemized listing (its own small font).
        const QList<std::pair<const char*, QString>> item{{"Part #", "23303-64010-71"},
                                                          {"Description", QString(30, ' ') + "Description"},
                                                          {"Qty", "12.5"},
                                                          {"Cost", "9,999.99"},
                                                          {"Total", "130,000.20"}};
        for (const auto& [heading, value] : item)
            row(qPrintable(QString("frmItemRpt grdParts %1").arg(heading)), Window::frmItemRpt, "grdParts", heading, value);
    }

    void valueShowsWhole()
    {
        QFETCH(Window, window);
        QFETCH(QString, list);
        QFETCH(QString, heading);
        QFETCH(QString, value);
        const QString problem = withWindow(window, [&](QWidget& w) -> QString {
            // Grids that a button fills or shows are prepared first, as a clerk would do before
            // reading them.
            if (window == Window::frmPMjob && list == "grdFluid")
                qobject_cast<frmPMjob*>(&w)->cmdFluids_Click();
            if (window == Window::frmPMjob && list == "grdCapacity")
                qobject_cast<frmPMjob*>(&w)->cmdCapacity_Click();
            // The summary and detail sheets are only measured after the budget saves. A failed
            // save reports the messages the fakes captured.
            if (window == Window::frmPMselect && list != "vaSpread2") {
                auto* pricing = qobject_cast<frmPMselect*>(&w);
                if (!pricing->mnuSaveAll_Click())
                    return "the budget was not saved: " + m_fakes->messages.texts().join("; ");
                if (list == "vaSpread3")
                    pricing->BuildDetailSheet(*Xwdeclr::PMTrucks.front());
            }
            if (window == Window::frmF1Cal)
                qobject_cast<frmF1Cal*>(&w)->vaSpread1->setFocus();
            if (window == Window::frmPMjob && list == "ssgCompGrid")
                qobject_cast<frmPMjob*>(&w)->cmdCompPM_Click();
            if (window == Window::frmAppointment)
                qobject_cast<frmAppointment*>(&w)->mnuAll_Click();
            // Choosing the customer option fills the customer list before it is looked up.
            if (window == Window::frmReportWizard && list == "lstCustomer")
                w.findChild<QRadioButton*>("optCustomer_2")->click();
            // Queued layout and paint events run, so the widths measured are the ones shown.
            qt::settle();
            QAbstractItemView* view = listView(&w, list, heading);
            if (!view)
                return "no list " + list;
            // A drop-down list of code and description shows the description.
            const int column = list.contains('/') || heading.isEmpty() ? view->model()->columnCount() - 1 : columnOf(view, heading);
            if (column < 0)
                return "no column " + heading;
            // A hidden column shows nothing, so it fails the row even if it is wide enough.
            if (auto* table = qobject_cast<QTableView*>(view); table && table->isColumnHidden(column))
                return "hidden column " + heading;
            // A view that is not a QListWidget gives null here, which reports "nothing listed".
            if (value.isEmpty())
                return tabbedFieldsFit(qobject_cast<QListWidget*>(view));
            const QString& shown = value;
            // The row fails when the pixels the view's font needs for the value exceed the cell's
            // text room. For example, 120 px needed against 93 px of room fails.
            if (const int need = needed(view->font(), shown), room = textRoom(view, column); need > room)
                return QString("%1 px for \"%2\", %3 px of room").arg(need).arg(shown).arg(room);
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The quantity or price right of a description is in view at the window's default size, also
    // while the budget window's counts panel stands beside its parts grid.
    void amountInView_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("heading");
        QTest::newRow("frmBudgetPM grdPMparts Qty") << Window::frmBudgetPM << "grdPMparts" << "Qty";
        // The "+counts" suffix asks for the counts panel to be opened first. It is cut off before
        // the grid is looked up.
        QTest::newRow("frmBudgetPM grdPMparts Qty beside the counts") << Window::frmBudgetPM << "grdPMparts+counts" << "Qty";
        for (const char* grid : {"ssgBasicGrid", "ssgPlusGrid", "ssgCompGrid"})
            QTest::newRow(qPrintable(QString("frmPMjob %1 Qty").arg(grid))) << Window::frmPMjob << grid << "Qty";
        QTest::newRow("frmPMjob grdCapacity Measure") << Window::frmPMjob << "grdCapacity" << "Measure";
        QTest::newRow("frmPMselect vaSpread2 Price") << Window::frmPMselect << "vaSpread2" << "Price";
        QTest::newRow("frmDlrPMparts ssgPMparts Price") << Window::frmDlrPMparts << "ssgPMparts" << "Price";
    }

    void amountInView()
    {
        QFETCH(Window, window);
        QFETCH(QString, list);
        QFETCH(QString, heading);
        const QString problem = withWindow(window, [&](QWidget& w) -> QString {
            if (list.endsWith("+counts"))
                qobject_cast<frmBudgetPM*>(&w)->optQtyLabor_Click();
            if (list == "ssgCompGrid")
                qobject_cast<frmPMjob*>(&w)->cmdCompPM_Click();
            if (list == "grdCapacity")
                qobject_cast<frmPMjob*>(&w)->cmdCapacity_Click();
            qt::settle();
            auto* view = w.findChild<QTableView*>(list.section('+', 0, 0));
            // A grid that exists but is not visible counts as missing.
            if (!view || !view->isVisible())
                return "no list " + list;
            const int column = columnOf(view, heading);
            if (column < 0)
                return "no column " + heading;
            // A column left of the viewport has a negative left edge, and its right edge is its
            // left edge plus its width. For example, a left of 400 and a width of 90 end at 490,
            // which fails in a 480 px viewport.
            const int left = view->columnViewportPosition(column);
            const int right = left + view->columnWidth(column);
            if (left < 0 || right > view->viewport()->width())
                return QString("the column spans %1 to %2 px of a view %3 px wide").arg(left).arg(right).arg(view->viewport()->width());
            return {};
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

XW_TEST_MAIN(tst_maintenanceColumnsFit, true)
#include "tst_maintenanceColumnsFit.moc"
