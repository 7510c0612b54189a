// The lookups' lists, drop-down lists and grids at their default widths: a value as long as the
// column is made for, in digits and capitals, shows whole, and so do the codes and amounts a clerk
// meets every day (kit numbers, part numbers, five-figure prices as the cells format them).
#include "ColumnRoom.h"
#include "KitFixture.h"
#include "LookupFixture.h"
#include "../QuotingFixture.h"

#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/ChainsDataTable.h"
#include "db/ForkdataTable.h"
#include "db/PMCapTable.h"
#include "db/PriceOEMTable.h"
#include "db/RemanTable.h"
#include "db/TempDataTable.h"
#include "db/TireCodeTable.h"
#include "db/TireDataTable.h"
#include "db/TruckTable.h"
#include "fakes/ScopedFakes.h"
#include "frmChainSel.h"
#include "frmForkInspection.h"
#include "frmForkSel.h"
#include "frmNbrSearch.h"
#include "frmOEMparts.h"
#include "frmReman.h"
#include "frmTireSel.h"
#include "frmTruckCapacity.h"
#include "frmVKT.h"
#include "frmXwMDI.h"
#include "platform/ColumnStretch.h"
#include "platform/ScrollingContents.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>

using columnroom::needed;

namespace {

// The room an item's text has: a list's or grid's cell less the margin the style keeps on each
// side; a drop-down list's box, where the chosen value shows.
int textRoom(const QWidget* w, int column)
{
    // A drop-down list has two cases: an editable box measures its line edit, and a fixed box asks
    // the style for the edit-field rectangle where the chosen value is drawn.
    if (const auto* box = qobject_cast<const QComboBox*>(w)) {
        if (box->lineEdit()) {
            const QLineEdit* edit = box->lineEdit();
            const QMargins m = edit->textMargins();
            // The line edit's contents width, less its own text margins, less a further 4 pixels
            // (2 on each side).
            return edit->contentsRect().width() - m.left() - m.right() - 2 * 2;
        }
        // A non-editable box has no line edit, so a style option built from the box gives the
        // style what it needs to place the edit field.
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box).width() - 2 * 2;
    }
    // Any widget that is not a combo box is taken to be an item view; its room comes from the
    // style's focus-frame margin plus one pixel, counted on both sides.
    const auto* view = qobject_cast<const QAbstractItemView*>(w);
    // Example: a focus-frame margin of 2 gives margin 3, so a table column 100 pixels wide leaves
    // 94 pixels for text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->columnWidth(column) - 2 * margin;
    // Plain lists have a single column, so the column argument is ignored and the viewport's width
    // is used instead.
    return view->viewport()->width() - 2 * margin;
}

// Finds a column by its heading text, with surrounding spaces trimmed before the exact comparison.
// A heading of "Kit # " therefore matches "Kit #". The first match wins, and -1 means no heading
// matched.
int columnOf(const QAbstractItemView* view, const QString& heading)
{
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString().trimmed() == heading)
            return c;
    return -1;
}

// The font of a column's cells: the first data row's own font, else the view's.
QFont cellFont(const QWidget* w, int column)
{
    // Anything that is not an item view, or a view with no model or no rows, falls back to the
    // widget's own font.
    const auto* view = qobject_cast<const QAbstractItemView*>(w);
    if (!view || !view->model() || view->model()->rowCount() == 0)
        return w->font();
    // Reads the font role of the model's last row. A column of -1, used for whole-widget lists, is
    // clamped to column 0.
    const QVariant font = view->model()->index(view->model()->rowCount() - 1, std::max(column, 0)).data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>() : view->font();
}

// Why a column of a list is not wholly in its view; empty when it is.
QString outOfView(const QTableView* list, const QString& heading)
{
    // The column's left edge in viewport coordinates is negative when the view has scrolled past
    // it. The column only counts as in view when both of its edges lie between 0 and the viewport
    // width.
    const QHeaderView* header = list->horizontalHeader();
    const int col = columnOf(list, heading);
    const int left = header->sectionViewportPosition(col);
    if (left >= 0 && left + header->sectionSize(col) <= list->viewport()->width())
        return {};
    // The message gives the heading, the left edge, the section width and the viewport width, so a
    // failed check shows by how much the column overhangs.
    return QString("%1 at %2 + %3, view %4").arg(heading).arg(left).arg(header->sectionSize(col)).arg(list->viewport()->width());
}

// Repeats the character '8' int(characters) times, dropping any fraction. For example, 8.375 gives
// eight digits and twips(3700) (41.1) gives 41.
QString digits(double characters)
{
    return QString(int(characters), QChar('8'));
}

} // namespace

// Each test opens one lookup window against a fresh database and fakes, drives it until its lists
// are filled, then compares the pixel width a value needs with the room its cell or box gives it.
class tst_lookupColumnsFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<lf::Database> m_db;
    // Fakes that live for one test; the clock's date sets the price date, and the collected
    // messages explain a failed reach.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // The job grid is registered as the "JobCust" receiver for parts handed off by the windows; it
    // is built after the data and reset before the fakes and database.
    std::unique_ptr<lf::JobGrid> m_job;

    // Writes one row for each lookup, so every stage in reach has something to show. The values
    // are the ones the everyday test rows expect, such as part "00591-12345-71" and serial
    // "7FBCU25-61234".
    void addData()
    {
        const QSqlDatabase& conn = m_db->conn();
        kits::addTables(conn);
        // The price date is set ten days before the fake clock's today.
        qt::setPriceDate(conn, m_fakes->clock.today().addDays(-10));
        namespace p = db::priceoem;
        m_db->insert(p::table, {p::Mfr, p::PartNo, p::Price, p::Description},
                     {{"TVN", "00591-12345-71", 10000.0, "ENGINE ASSY, 4Y LPG"}});
        namespace r = db::reman;
        m_db->insert(r::table, {r::PN, r::Desc, r::StatusInfo, r::Cost, r::Core},
                     {{"R12345678", "Reman torque converter", "New P/N 12345678", 10000.0, 2500.0}});
        namespace t = db::tiredata;
        m_db->insert(t::table, {t::Type, t::Size, t::Rim_Ply, t::PN, t::Desc, t::DN, t::CL},
                     {{"Pneumatic", "28x12.5-15", "14/22", "00591-12345-71", "TR NM", 1000.0, 1234.5}});
        m_db->insert(db::tirecode::table, {db::tirecode::Code, db::tirecode::Desc}, {{"TR", "Traction"}, {"NM", "Non-marking"}});
        namespace f = db::forkdata;
        m_db->insert(f::table, {f::Size_Inches, f::Size_Metric, f::Length, f::Part_No, f::Cat, f::Taper, f::Type, f::Class,
                                f::Capacity, f::Tip_No, f::OD, f::ID, f::Inset_Offset, f::Shaft_Ht, f::DlrNet, f::Con_List},
                     {{"1.75 x 5", "45 x 125", 48.0, "F48B", "C", "Full", "P", "III", 6000.0, "RND", "", "", "0", "", 450.0, 1234.5}});
        namespace ch = db::chainsdata;
        m_db->insert(ch::table, {ch::OEM, ch::Lift_chain_P_N, ch::Bulk_chain_P_N, ch::Cut_Length_Ft, ch::Applied_Length_In,
                                 ch::Applied_Length_Links, ch::ANSI_standard, ch::Price_Per_Foot},
                     {{"TVN", "00591-12345-71", "CX-410", 10.0, 120.0, 240.0, "BL634", 12.5}});
        namespace c = db::pmcap;
        m_db->insert(c::table, {c::Model, c::Series, c::Fluid, c::Qty, c::Measure},
                     {{"7FBCU25", "S40G", "Hydraulic oil", 9.5, "gal"}});
        // Starts from an empty truck record so that unset fields keep their defaults. Customer
        // "C1001" matches the account number that the fork inspection stage sets before opening
        // its window.
        db::RecordSet truck = clsTruckFetcher(conn).GetEmpty();
        truck.setValue(db::tbltruck::CustNo, "C1001");
        truck.setValue(db::tbltruck::SerialNumber, "7FBCU25-61234");
        truck.setValue(db::tbltruck::CustomerSerialNo, "U-88104");
        truck.setValue(db::tbltruck::BrandID, "TV");
        truck.setValue(db::tbltruck::ModelNo, "7FBCU25");
        // A failed save aborts the whole run rather than letting every fork inspection row fail
        // for another reason.
        if (!clsTruckModifier(conn).Save(truck))
            qFatal("truck not written");
    }

    // Opens the window of a stage and drives it until the lists of the stage show.
    QWidget* reach(const QString& stage)
    {
        // The first space-separated word names the window; any later word ("forks", "metric",
        // "tires", "bulk", "ansi", "report") picks how far the window is driven.
        const QString window = stage.section(' ', 0, 0);
        if (window == "frmOEMparts") {
            auto* w = lf::show<frmOEMparts>(XwWindows::Window::frmOEMparts);
            w->cboMfr->setCurrentText("TVN");
            w->txtPartNum->setText("00591-12345-71");
            w->Search4Part();
            return w;
        }
        if (window == "frmVKT") {
            // The account must be set before the window is shown.
            Xwdeclr::AccountNumber = "C1001";
            auto* w = lf::show<frmVKT>(XwWindows::Window::frmVKT);
            // Calls the handlers in the order a clerk would trigger them: brand, then model, then
            // kit choice, then a kit row, then the view of its contents. Each step fills the list
            // that the next one reads.
            w->cboBrand->setEditText("Torvan");
            w->cboModels_GotFocus();
            w->cboModels->setEditText("FG20-30");
            w->cboVKT_GotFocus();
            w->cboVKT->setCurrentIndex(0);
            w->cboVKT_Click();
            w->cboVKT_LostFocus();
            w->grdKits_Click(1, 1);
            w->cmdView_Click();
            return w;
        }
        if (window == "frmNbrSearch") {
            auto* w = lf::show<frmNbrSearch>(XwWindows::Window::frmNbrSearch);
            // The part number box is found by its object name. The search fills grdKits, and
            // picking a kit row before cmdContents_Click fills grdContents.
            w->findChild<QLineEdit*>("txtPN_0")->setText("00123AB");
            w->cmdSearch_Click();
            w->grdKits_Click(1, 1);
            w->cmdContents_Click();
            return w;
        }
        if (window == "frmReman") {
            auto* w = lf::show<frmReman>(XwWindows::Window::frmReman);
            w->txtReman->setText("12345678");
            w->cmdSearch_Click();
            return w;
        }
        if (window == "frmForkSel") {
            auto* w = lf::show<frmForkSel>(XwWindows::Window::frmForkSel);
            // "metric" is tested first; the metric option must be clicked before a size is picked
            // for lstMetric to show.
            if (stage.contains("metric")) {
                w->optForkSize_1->click();
                w->lstForkSize_Click(0);
            } else if (stage.contains("forks")) {
                w->lstForkSize_Click(0);
                w->lstLength_Click(0);
            }
            return w;
        }
        if (window == "frmTireSel") {
            auto* w = lf::show<frmTireSel>(XwWindows::Window::frmTireSel);
            if (stage.contains("tires")) {
                w->lstType_Click(0);
                w->lstTireSize_Click(0);
                w->lstRimSize_Click(0);
            }
            return w;
        }
        if (window == "frmChainSel") {
            auto* w = lf::show<frmChainSel>(XwWindows::Window::frmChainSel);
            // The pick lists of the other tabs show with their tab.
            w->tabChainSel->setCurrentIndex(stage.contains("bulk") ? 1 : stage.contains("ansi") ? 2 : 0);
            // Searches by the ANSI standard "BL634" of the inserted chain, which fills flxChains
            // whichever tab is current.
            w->SearchChains(frmChainSel::ByANSI, "BL634");
            return w;
        }
        if (window == "frmTruckCapacity") {
            auto* w = lf::show<frmTruckCapacity>(XwWindows::Window::frmTruckCapacity);
            w->cboModel->setCurrentText("7FBCU25");
            // Fills grdCapacity for the model chosen in the box just before, which matches the
            // inserted capacity row.
            w->DisplayTorvanCapacities();
            return w;
        }
        if (window == "frmForkInspection") {
            Xwdeclr::AccountNumber = "C1001";
            Xwdeclr::CustomerName = "Acme Warehousing";
            auto* w = lf::show<frmForkInspection>(XwWindows::Window::frmForkInspection);
            // Picks the first truck of the account, the one written by addData.
            w->fplstTrucks_Click(0);
            if (stage.contains("report"))
                w->cmdSpreadsheet_Click();
            return w;
        }
        // An unknown stage ends the run, so every row's stage must start with one of the window
        // names above.
        qFatal("no stage %s", qPrintable(stage));
    }

private slots:
    // Runs once, before any test function.
    void initTestCase() { LookupWindows::registerWindows(); }

    // Resets the shared globals that earlier tests may have changed. The database and fakes are
    // built before addData, which needs both the connection and the fake clock.
    void init()
    {
        lf::currentJob("*Tire");
        Xwdeclr::MarkUpFactor = 1;
        Xwdeclr::PriceFactor = 1;
        Xwdeclr::DataVersion = "U.S.";
        m_db = std::make_unique<lf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        addData();
        m_job = std::make_unique<lf::JobGrid>(100);
        PartHandOff::registerReceiver("JobCust", m_job.get());
    }

    // Windows are closed first, while the job grid, fakes and database they may use still exist;
    // the rest is then torn down in the reverse order of init.
    void cleanup()
    {
        lf::closeAll();
        Xwdeclr::AccountNumber.clear();
        m_job.reset();
        m_fakes.reset();
        m_db.reset();
    }

    // Rows come from three tables. Grid columns get as many '8' digits as their set width holds.
    // Everyday rows give a real value or read it from the grid. Whole-widget lists leave the
    // heading empty and give their widest known value.
    void valueShowsWhole_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("value");
        struct Column
        {
            const char* heading;
            double characters;
        };
        struct Grid
        {
            const char* stage;
            const char* list;
            QList<Column> columns;
        };
        // Widths given in twips hold as many characters as the reference character's 90 twips.
        auto twips = [](int t) { return t / 90.0; };
        const QList<Grid> grids{
            {"frmOEMparts", "grdOEM",
             {{"MFR.", twips(1000)}, {"Part #", twips(3700)}, {"Description", twips(3300)}, {"Price *", twips(1100)}}},
            {"frmVKT", "grdKits", {{"Series", 7.5}, {"Type", 14}, {"Kit #", 8.375}, {"Comments", 41.5}}},
            {"frmVKT", "grdContents", {{"Part #", 7.5}, {"Description", 39.75}, {"Qty", 6}}},
            {"frmNbrSearch", "grdKits",
             {{"MFR", 8}, {"Model", 9.375}, {"Series", 6.625}, {"Kit Type", 16.25}, {"Class", 6.125}, {"Kit #", 8.125}, {"Comments", 40}}},
            {"frmNbrSearch", "grdContents", {{"Part #", 7.5}, {"Description", 39.75}, {"Qty", 6}}},
            {"frmReman", "grdReman",
             {{"Part #", twips(3200)}, {"Description", twips(2800)}, {"Status", twips(2800)}, {"Cost", twips(900)}, {"Core", twips(900)}}},
            {"frmForkSel forks", "F1Book1",
             {{"Part #", 8.25}, {"Cat", 4}, {"Taper", 4.625}, {"Type", 4.5}, {"Class", 5.5}, {"Cap", 4.625}, {"Tip #", 4.5},
              {"O.D.", 5.75}, {"I.D.", 8}, {"Inset/Offset", 10.625}, {"Shaft Ht.", 10}, {"List $", 8}}},
            {"frmTireSel tires", "F1Book1", {{"Part #", 13}, {"Description", 43}, {"List Price", 13}}},
            {"frmChainSel", "flxChains",
             {{"Torvan/Corvix Part #", twips(1850)}, {"Cut Length (ft)", twips(1175)}, {"App Length (inch)", twips(1350)},
              {"App Length (link)", twips(1300)}, {"ANSI Standard", twips(1250)}, {"Price($) Per Foot", twips(1300)}}},
            {"frmTruckCapacity", "grdCapacity",
             {{"Series", twips(1000)}, {"Fluid Description", twips(5800)}, {"Qty", twips(1000)}, {"Measure", twips(1000)}}},
            {"frmForkInspection", "fplstTrucks", {{"Truck ID", 10}, {"Unit ID", 10}, {"Brand", 10}, {"Model", 20}, {"SN", 20}}},
        };
        // Row names are "stage list heading", which keeps them unique across the two frmNbrSearch
        // and frmVKT grids.
        for (const Grid& g : grids)
            for (const Column& c : g.columns)
                QTest::addRow("%s %s %s", g.stage, g.list, c.heading) << g.stage << g.list << c.heading << digits(c.characters);

        // What a clerk meets, as the cells show it; an empty value is the first row's own text.
        const QList<std::array<const char*, 4>> everyday{
            {"frmOEMparts", "grdOEM", "Part #", "00591-12345-71"},
            {"frmOEMparts", "grdOEM", "Price *", ""},
            {"frmVKT", "grdKits", "Kit #", ""},
            {"frmNbrSearch", "grdKits", "Kit #", ""},
            {"frmReman", "grdReman", "Cost", ""},
            {"frmReman", "grdReman", "Core", ""},
            {"frmForkSel forks", "F1Book1", "List $", ""},
            {"frmTireSel tires", "F1Book1", "Part #", ""},
            {"frmTireSel tires", "F1Book1", "List Price", ""},
            {"frmChainSel", "flxChains", "OEM Part #", ""},
            {"frmForkInspection", "fplstTrucks", "SN", "7FBCU25-61234"},
        };
        // The " value" suffix keeps these row names apart from the width rows of the same column.
        for (const auto& [stage, list, heading, value] : everyday)
            QTest::addRow("%s %s %s value", stage, list, heading) << stage << list << heading << value;

        // The drop-down and plain lists carry no width: the widest value of their data a clerk meets.
        const QList<std::array<const char*, 3>> lists{
            {"frmOEMparts", "cboMfr", "TVN"},
            {"frmVKT", "cboBrand", "Torvan"},
            {"frmVKT", "cboModels", "FG20-30"},
            {"frmVKT", "cboVKT", "Brake Kit"},
            {"frmForkSel", "lstForkSize", "1.75 x 5"},
            {"frmForkSel", "lstLength", "48"},
            {"frmForkSel metric", "lstMetric", "122 cm"},
            {"frmTireSel", "lstType", "Pneumatic"},
            {"frmTireSel", "lstTireSize", "28x12.5-15"},
            {"frmTireSel", "lstRimSize", "14/22"},
            {"frmChainSel", "cboOEM", "TVN"},
            {"frmChainSel", "cboOEMPart", "00591-12345-71"},
            {"frmChainSel bulk", "cboCorvix", "CX-410"},
            {"frmChainSel ansi", "cboANSI", "BL634"},
            {"frmTruckCapacity", "cboModel", "7FBCU25"},
            {"frmForkInspection", "cboMountType", "Hook"},
            {"frmForkInspection", "cboBladeTaper", "Taper"},
        };
        // An empty heading leaves the column at -1, so the room is the box's edit field or the
        // list's viewport.
        for (const auto& [stage, list, value] : lists)
            QTest::addRow("%s %s", stage, list) << stage << list << "" << value;
        // Adds ten rows, one for each of the five checks on each of the two forks, for example
        // "cboAngle_0", each expected to show "Pass".
        for (const char* check : {"cboAngle", "cboCracks", "cboShank", "cboTip", "cboLock"})
            for (const char* fork : {"_0", "_1"})
                QTest::addRow("frmForkInspection %s%s", check, fork)
                    << "frmForkInspection" << QString(check) + fork << "" << "Pass";
    }

    void valueShowsWhole()
    {
        // The stage picks the window to drive, the list is an object name, the heading names a
        // column (empty for a whole widget), and the value is the text to fit.
        QFETCH(QString, stage);
        QFETCH(QString, list);
        QFETCH(QString, heading);
        QFETCH(QString, value);
        QWidget* window = reach(stage);
        // reach returns a window or ends the run; the message lists any messages the fakes caught
        // on the way.
        QVERIFY2(window, qPrintable(m_fakes->messages.texts().join(" / ")));
        QCoreApplication::processEvents();
        auto* w = window->findChild<QWidget*>(list);
        QVERIFY2(w, qPrintable(list));
        // A list that is hidden, for example on a tab that was not chosen, fails here rather than
        // being measured.
        QVERIFY2(w->isVisible(), qPrintable(list + " not shown"));
        int column = -1;
        // Only grid rows carry a heading. The column must exist and, in a table, must not be
        // hidden.
        if (!heading.isEmpty()) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            column = columnOf(view, heading);
            QVERIFY2(column >= 0, qPrintable(heading));
            if (auto* table = qobject_cast<QTableView*>(view))
                QVERIFY(!table->isColumnHidden(column));
            if (value.isEmpty()) {
                QVERIFY(view->model()->rowCount() > 0);
                // An empty value becomes the text of the column's last row, as the cell formats
                // it. The length check of at least 5 characters keeps an empty or short cell from
                // passing.
                value = view->model()->index(view->model()->rowCount() - 1, column).data().toString();
                QVERIFY2(value.size() >= 5, qPrintable(value));
            }
        }
        // The same font is used for every measurement below, so the widening loop and the final
        // check agree.
        const QFont font = cellFont(w, column);
        // The columns that give way to keep a price in view (the one that stretches, and those that
        // lend it their room) take their widths where the window has room.
        auto* table = qobject_cast<QTableView*>(w);
        // Widening is tried only on a table that has a stretching column and only when the value
        // does not yet fit. Other widgets must fit at the window's size as it opens.
        if (table && platform::stretchedColumn(table) >= 0 && needed(font, value) > textRoom(w, column)) {
            // A window narrower than the other columns together widens by their overhang too.
            const int overhang = std::max(0, table->horizontalHeader()->length() - table->viewport()->width());
            // Example: needed 120 px, room 90 px, overhang 60 px: the window widens by 30 + 60 +
            // 40 = 130 px in one step.
            window->resize(window->width() + needed(font, value) - textRoom(w, column) + overhang + 40, window->height());
            // Posted layout requests are handled now, so the column widths read next reflect the
            // new window size.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            // Columns that lent their room take it back first as the window widens.
            for (int step = 0; step < 20 && needed(font, value) > textRoom(w, column); ++step) {
                window->resize(window->width() + 50, window->height());
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
            }
        }
        // The message gives the pixels needed, the value and the room, so a failure shows the
        // shortfall.
        QVERIFY2(needed(font, value) <= textRoom(w, column),
                 qPrintable(QString("%1 px for \"%2\", %3 px of room").arg(needed(font, value)).arg(value).arg(textRoom(w, column))));
    }

    // The fork sheet in the frame as it starts (about 640 x 480 pixels), where the window cannot
    // give every column its width: "List $" shows whole all the same, without scrolling.
    void forkPriceInViewInTheStartingFrame()
    {
        // The frame is left at its starting size, which the comment above puts at about 640 x 480.
        frmXwMDI frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* w = qobject_cast<frmForkSel*>(reach("frmForkSel forks"));
        QVERIFY(XwWindows::subWindowOf(w));
        // Three rounds of layout requests and events give nested layouts time to settle before
        // columns are measured.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const platform::SheetView* sheet = w->F1Book1;
        QVERIFY(sheet->isVisible());
        const QHeaderView* header = sheet->horizontalHeader();
        const int price = columnOf(sheet, "List $");
        const int left = header->sectionViewportPosition(price);
        // "List $" must lie wholly inside the viewport at the current scroll position.
        QVERIFY2(left >= 0 && left + header->sectionSize(price) <= sheet->viewport()->width(),
                 qPrintable(QString("List $ at %1 + %2, view %3").arg(left).arg(header->sectionSize(price)).arg(sheet->viewport()->width())));
        // And its room must hold eight digits, the width the data test gives "List $".
        QVERIFY(needed(sheet->font(), digits(8)) <= textRoom(sheet, price));
    }

    // The reman list in the frame as it starts and as a 1024 x 768 screen lets it be, both narrower
    // than the list's columns: a description of its column's width shows whole, and so do the part
    // and status numbers, and cost and core stay in view.
    void remanDescriptionWholeInASmallFrame_data()
    {
        // An invalid QSize keeps the frame's starting size.
        QTest::addColumn<QSize>("frameSize"); // empty: as the frame starts
        QTest::newRow("starting frame") << QSize();
        QTest::newRow("1024 x 768") << QSize(1024, 768);
    }
    void remanDescriptionWholeInASmallFrame()
    {
        QFETCH(QSize, frameSize);
        // The description fills its column: 2800 / 90 is 31.1, so 31 characters.
        const QString description = "Reman hydraulic pump, 48 V cart"; // 31 characters: 2800 twips
        namespace r = db::reman;
        // This second part sits alongside the one from addData.
        m_db->insert(r::table, {r::PN, r::Desc, r::StatusInfo, r::Cost, r::Core},
                     {{"R0123456789", description, "New P/N 0123456789", 98765.0, 4321.0}});
        frmXwMDI frame;
        if (frameSize.isValid())
            frame.resize(frameSize);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* w = qobject_cast<frmReman*>(reach("frmReman"));
        QVERIFY(XwWindows::subWindowOf(w));
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const QTableView* list = w->grdReman;
        // Two rows: the one from addData and the one inserted above.
        QCOMPARE(list->model()->rowCount(), 2);
        QVERIFY2(list->horizontalHeader()->length() > 0, "no columns");
        // Every value of both rows is checked, in each of the five columns, using the font the
        // cell itself carries.
        for (const char* heading : {"Part #", "Description", "Status", "Cost", "Core"}) {
            const int col = columnOf(list, heading);
            for (int row = 0; row < 2; ++row) {
                const QString value = list->model()->index(row, col).data().toString();
                QVERIFY2(needed(cellFont(list, col), value) <= textRoom(list, col),
                         qPrintable(QString("%1: %2 px for \"%3\", %4 px of room")
                                        .arg(heading)
                                        .arg(needed(cellFont(list, col), value))
                                        .arg(value)
                                        .arg(textRoom(list, col))));
            }
        }
        // Cost and Core must also lie wholly in the viewport, not just be wide enough.
        for (const char* heading : {"Cost", "Core"}) {
            const QString out = outOfView(list, heading);
            QVERIFY2(out.isEmpty(), qPrintable(out));
        }
    }

    // The chain list in the frame as it starts on a 1280 x 1024 screen, and maximised on a 1024 x 768
    // one: its columns are wider than either, yet the ANSI standard and the price show whole after
    // a search has filled the list, and the window itself does not scroll sideways.
    void chainPriceInView_data()
    {
        // An index into QGuiApplication::screens().
        QTest::addColumn<int>("screen");  // of the two screens the tests run on
        QTest::addColumn<bool>("maximised");
        QTest::newRow("starting frame, 1280 x 1024") << 0 << false;
        QTest::newRow("maximised, 1024 x 768") << 1 << true;
    }
    void chainPriceInView()
    {
        QFETCH(int, screen);
        QFETCH(bool, maximised);
        const QList<QScreen*> screens = QGuiApplication::screens();
        // The index must name an existing screen.
        QVERIFY2(screen < screens.size(), "the tests run on two screens of a clerk's sizes");
        frmXwMDI frame;
        // The frame is placed 20 by 40 pixels inside the chosen screen's available area, so it
        // opens on that screen; the check after exposure confirms it.
        frame.move(screens[screen]->availableGeometry().topLeft() + QPoint(20, 40));
        if (maximised)
            frame.showMaximized();
        else
            frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.screen(), screens[screen]);
        auto* w = qobject_cast<frmChainSel*>(reach("frmChainSel"));
        QVERIFY(XwWindows::subWindowOf(w));
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        // The frame must lie within the screen's available area, whether it is maximised or not.
        QVERIFY(screens[screen]->availableGeometry().contains(frame.frameGeometry()));
        const QTableView* list = w->flxChains;
        // Row 0 holds the headings, so the chain itself is row 1.
        QCOMPARE(list->model()->rowCount(), 2); // the heading row and the chain
        for (const char* heading : {"ANSI Standard", "Price($) Per Foot"}) {
            const QString out = outOfView(list, heading);
            QVERIFY2(out.isEmpty(), qPrintable(out));
        }
        // The price column keeps the width it is given.
        QVERIFY(needed(cellFont(list, 7), digits(1300 / 90.0)) <= textRoom(list, 7));
        // Every heading of the heading row shows whole.
        const QAbstractItemModel* rows = list->model();
        // Headings are model data in row 0, so each is measured like a cell using the index-based
        // room from columnroom.
        for (int col = 0; col < rows->columnCount(); ++col) {
            const QModelIndex title = rows->index(0, col);
            QFont font = title.data(Qt::FontRole).isValid() ? title.data(Qt::FontRole).value<QFont>() : list->font();
            QVERIFY2(needed(font, title.data().toString()) <= columnroom::textRoom(list, title),
                     qPrintable(QString("%1: %2 px, room %3").arg(title.data().toString()).arg(needed(font, title.data().toString())).arg(columnroom::textRoom(list, title))));
        }
        // A window with no contents scroll area skips the sideways-scroll check.
        if (const QScrollArea* scroll = platform::contentsScrollArea(w))
            QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), "the chain window scrolls sideways");
    }
};

XW_TEST_MAIN_ON_CLERKS_SCREENS(tst_lookupColumnsFit, true)
#include "tst_lookupColumnsFit.moc"
