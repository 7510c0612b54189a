// Lists and grids of the windows that follow a proposal up and keep the dealer's own data (the
// proposal selection, the status graph, the custom-job windows, the line-item windows), at their
// default widths inside the frame: a value as long as the column is made for, in digits and
// capitals, shows whole, and so do the amounts and codes a clerk meets every day.
#include "ColumnRoom.h"
#include "../QuotingFixture.h"
#include "ProposalFixture.h"

#include "ProposalWindows.h"
#include "CustPartsGrid.h"
#include "XwWindows.h"
#include "db/CustJobIndexTable.h"
#include "db/CustomJobTable.h"
#include "db/DealerLineItemsTable.h"
#include "db/QuoteIndexTable.h"
#include "db/StoredProcedures.h"
#include "fakes/ScopedFakes.h"
#include "frmCJupdate.h"
#include "frmCustmJob.h"
#include "frmDlrLineItem.h"
#include "frmJobCust.h"
#include "frmLineItem.h"
#include "frmQuoteSel.h"
#include "StatusGraphChart.h"
#include "frmStatusGraph.h"
#include "frmXwMDI.h"
#include "links/ServOpLink.h"
#include "platform/ColumnStretch.h"
#include "platform/ProgramTitle.h"
#include "platform/SheetView.h"

#include <QAction>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QHeaderView>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using columnroom::columnOf;
using columnroom::needed;
using columnroom::textRoom;

namespace {

// A column the original gave in twips holds this many characters of its font.
int charsOfTwips(int twips)
{
    // Integer division drops the remainder: 1200 twips gives 13 characters, 4400 gives 48 and 450
    // gives 5.
    return twips / 90;
}

// The job library's one title: addData inserts it, and reach clicks it by this text in
// frmJobCust's list.
const QString kJob = QStringLiteral("Annual safety inspection");

// The operation window under the custom job window, as far as the job window talks to it.
class ServOpStandIn : public QWidget, public ServOpLink
{
public:
    // Both calls do nothing. reach registers this widget as frmServOp before frmJobCust opens, so
    // the job window has an operation window to call.
    void CalledByObjectViewer() override {}
    void EnableReview() override {}
};

} // namespace

// Each test row opens one window inside a fresh MDI frame over a fresh database. It finds a column
// by its heading and measures whether a value fits the cell in the font the cell uses.
class tst_followUpColumnsFit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // The frame the windows open in. It is made in init and shown before any window, and cleanup
    // releases it only after every loaded window is unloaded.
    std::unique_ptr<frmXwMDI> m_frame;

    QSqlDatabase conn() const { return m_db->conn(); }

    // Sample rows sized to stress the columns: a quote with six-figure parts, labor and travel
    // amounts, one library job whose part has quantity 12 and price 130000.2, and a dealer line
    // item at 99999.99.
    void addData()
    {
        namespace q = db::quoteindex;
        db::insertRows(conn(), q::table,
                       {q::ACCOUNT, q::Quote, q::QuoteDate, q::Status, q::CustName, q::TruckSn, q::Parts, q::Labor,
                        q::TravelChrg, q::TransChrg},
                       {{"C1001", "977000123", QDateTime(QDate(2026, 12, 14), QTime(21, 56, 13)), 0,
                         "Prairie Foods Distribution", "7FBCU25-61234", 130000.2, 98765.4, 12345.6, 4321}});
        namespace c = db::custjobindex;
        // The stored procedure gives the new job's key, and the custom job's part row is tied to
        // it through JobNum.
        const int job = db::StoredProcedures::call(conn(), "kv_CustJobIndex_INSERT",
                                                   {{c::JobDescrip, kJob}, {c::JobLongDesc, QString("Brakes, mast, chains.")}})
                            .key.toInt();
        namespace cj = db::customjob;
        db::insertRows(conn(), cj::table, {cj::JobNum, cj::Mfr, cj::PartNum, cj::Descrip, cj::Qty, cj::Price},
                       {{job, "TVN", "7FBCU25-61234", "Seat belt retrofit kit", 12, 130000.2}});
        namespace li = db::dealerlineitems;
        db::insertRows(conn(), li::table, {li::Mfr, li::PartNum, li::Descrip, li::Price},
                       {{"DLR", "SEAT-03", "Seat belt retrofit kit", 99999.99}});
    }

    // Fails the whole run when the window does not open. It settles pending events so that layout
    // and column widths are final before anything is measured.
    QWidget* show(XwWindows::Window window)
    {
        QWidget* w = XwWindows::show(window);
        if (!w)
            qFatal("window not shown");
        qt::settle();
        return w;
    }

    // Opens the window as a clerk reaches it and gives the list or grid by name.
    QAbstractItemView* reach(const QString& window, const QString& list)
    {
        // The status list opens only from a chosen proposal: the first row is clicked, then the
        // Status button.
        if (window == "frmQuoteSel") {
            auto* w = static_cast<frmQuoteSel*>(show(XwWindows::Window::frmQuoteSel));
            if (list == "lstStatus") {
                w->grdQuotes_Click(0);
                w->cmdStatus->click();
                qt::settle();
            }
            return w->findChild<QAbstractItemView*>(list);
        }
        if (window == "frmStatusGraph") {
            auto* w = static_cast<frmStatusGraph*>(show(XwWindows::Window::frmStatusGraph));
            w->cmdData->click();
            qt::settle();
            return w->grdStatus;
        }
        if (window == "frmJobCust") {
            XwWindows::registerWindow(XwWindows::Window::frmServOp, XwWindows::Kind::Child, [] {
                auto* servOp = new ServOpStandIn;
                servOp->setObjectName("frmServOp");
                return servOp;
            });
            XwWindows::load(XwWindows::Window::frmServOp);
            pf::newProposal("SN100", "Torvan", "FG25");
            auto* w = static_cast<frmJobCust*>(show(XwWindows::Window::frmJobCust));
            w->ShowCustomJobList();
            qt::settle();
            if (list == "lstCustJobs")
                return w->lstCustJobs;
            // The parts grid fills only once a job is chosen, here by its title.
            w->lstCustJobs_Click(kJob);
            qt::settle();
            return w->F1Book1;
        }
        if (window == "frmCustmJob") {
            auto* w = static_cast<frmCustmJob*>(show(XwWindows::Window::frmCustmJob));
            // The library loads from the menu, and the first job then fills the parts grid.
            w->mnuLoad->trigger();
            qt::settle();
            if (list == "lstCustJobs")
                return w->lstCustJobs;
            w->lstCustJobs_Click(0);
            qt::settle();
            return w->F1Book1;
        }
        if (window == "frmCJupdate")
            return static_cast<frmCJupdate*>(show(XwWindows::Window::frmCJupdate))->F1Book2;
        if (window == "frmLineItem")
            return static_cast<frmLineItem*>(show(XwWindows::Window::frmLineItem))->grdLineItems;
        if (window == "frmDlrLineItem")
            return static_cast<frmDlrLineItem*>(show(XwWindows::Window::frmDlrLineItem))->ssgPMparts;
        // Unknown window names give null, which the callers' checks catch.
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        proposals::registerWindows();
    }
    // Each test gets its own database, fakes and frame, and the frame must be exposed before
    // windows open in it. The globals are reset after the frame loads, and both factors are then
    // set to 1.
    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_frame = std::make_unique<frmXwMDI>();
        m_frame->Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        Xwdeclr::reset();
        Xwdeclr::MarkUpFactor = 1;
        Xwdeclr::PriceFactor = 1;
        addData();
    }
    void cleanup()
    {
        // Every loaded window is unloaded and events are settled first, so the windows close while
        // the frame, fakes and database still exist. Those are released in the reverse order of
        // init.
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        m_frame.reset();
        m_fakes.reset();
        m_db.reset();
    }

    // Each row names a window, a list in it, a column heading and the value to fit. Values are
    // runs of the digit 8, one for each character the column was made for.
    void valueShowsWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("heading"); // empty: a list without columns
        QTest::addColumn<QString>("value"); // empty: the first row's cell as the window shows it
        const auto digits = [](int n) { return QString(n, QChar('8')); };
        struct Column
        {
            const char* window;
            const char* list;
            const char* heading;
            int chars;
        };
        // Columns the original gave in twips hold as many characters as it put there at 90 twips
        // each; the sheets' widths are given in characters. The columns that take the room left
        // (the descriptions, the status names) are in stretchedColumnsTakeTheRoom.
        const QList<Column> columns{
            {"frmQuoteSel", "grdQuotes", "Quote #", charsOfTwips(1200)},
            {"frmQuoteSel", "grdQuotes", "Customer", charsOfTwips(4400)},
            {"frmQuoteSel", "grdQuotes", "Date", charsOfTwips(2500)},
            {"frmQuoteSel", "grdQuotes", "ID #", charsOfTwips(800)},
            {"frmStatusGraph", "grdStatus", "Count", charsOfTwips(700)},
            {"frmStatusGraph", "grdStatus", "Parts", charsOfTwips(1000)},
            {"frmStatusGraph", "grdStatus", "Labor", charsOfTwips(1000)},
            {"frmStatusGraph", "grdStatus", "Travel", charsOfTwips(1000)},
            {"frmStatusGraph", "grdStatus", "Trans.", charsOfTwips(1000)},
            {"frmStatusGraph", "grdStatus", "Total", charsOfTwips(1200)},
            {"frmLineItem", "grdLineItems", "MFR", charsOfTwips(450)},
            {"frmLineItem", "grdLineItems", "Part #", charsOfTwips(3200)},
            {"frmLineItem", "grdLineItems", "Price", charsOfTwips(950)},
            {"frmDlrLineItem", "ssgPMparts", "MFR", charsOfTwips(800)},
            {"frmDlrLineItem", "ssgPMparts", "Part #", charsOfTwips(2900)},
            {"frmDlrLineItem", "ssgPMparts", "Price", charsOfTwips(1000)},
            {"frmJobCust", "F1Book1", "Part #", 7},
            {"frmJobCust", "F1Book1", "Qty", 5},
            {"frmJobCust", "F1Book1", "Price", 8},
            {"frmJobCust", "F1Book1", "Total", 11},
            {"frmCustmJob", "F1Book1", "Mfr", 7},
            {"frmCustmJob", "F1Book1", "Part #", 20},
            {"frmCustmJob", "F1Book1", "Qty", 7},
            {"frmCustmJob", "F1Book1", "Price", 10},
            {"frmCJupdate", "F1Book2", "ID", 7},
            {"frmCJupdate", "F1Book2", "MFR", 5},
            {"frmCJupdate", "F1Book2", "Part No.", 23},
            {"frmCJupdate", "F1Book2", "Qty", 4},
            {"frmCJupdate", "F1Book2", "Price", 8},
        };
        // Each row is named by window, list and heading, for example "frmQuoteSel grdQuotes Date".
        for (const Column& c : columns)
            QTest::newRow(qPrintable(QString("%1 %2 %3").arg(c.window, c.list, c.heading)))
                << c.window << c.list << c.heading << digits(c.chars);
        // The job library's titles (50 characters in the table) in the lists that offer them.
        for (const char* window : {"frmJobCust", "frmCustmJob"})
            QTest::newRow(qPrintable(QString("%1 lstCustJobs title").arg(window)))
                << window << "lstCustJobs" << "" << digits(50);
        // Codes in capitals and digits as a clerk meets them: a maker's part number, a truck's
        // serial number kept as a part number, a customer's name in capitals.
        QTest::newRow("frmQuoteSel grdQuotes Customer in capitals")
            << "frmQuoteSel" << "grdQuotes" << "Customer" << QString("PRAIRIE FOODS DISTRIBUTION OF SPRINGFIELD");
        QTest::newRow("frmLineItem grdLineItems Part # code") << "frmLineItem" << "grdLineItems" << "Part #" << "7FBCU25-61234-WXYZ";
        QTest::newRow("frmDlrLineItem ssgPMparts Part # code") << "frmDlrLineItem" << "ssgPMparts" << "Part #" << "7FBCU25-61234-WXYZ";
        QTest::newRow("frmJobCust F1Book1 Part # maker's code") << "frmJobCust" << "F1Book1" << "Part #" << "F000101";
        QTest::newRow("frmCustmJob F1Book1 Part # code") << "frmCustmJob" << "F1Book1" << "Part #" << "7FBCU25-61234";
        QTest::newRow("frmCJupdate F1Book2 Part No. code") << "frmCJupdate" << "F1Book2" << "Part No." << "7FBCU25-61234";
        // What the windows show of the sample rows: six-figure amounts as the cells format them,
        // a general date, a serial number as a part number.
        const QList<std::array<const char*, 3>> shown{
            {"frmQuoteSel", "grdQuotes", "Date"},
            {"frmStatusGraph", "grdStatus", "Parts"},
            {"frmStatusGraph", "grdStatus", "Total"},
            {"frmLineItem", "grdLineItems", "Price"},
            {"frmDlrLineItem", "ssgPMparts", "Price"},
            {"frmJobCust", "F1Book1", "Price"},
            {"frmJobCust", "F1Book1", "Total"},
            {"frmCustmJob", "F1Book1", "Part #"},
            {"frmCustmJob", "F1Book1", "Price"},
            {"frmCJupdate", "F1Book2", "Part No."},
            {"frmCJupdate", "F1Book2", "Price"},
        };
        // An empty value makes the test read the first row's cell as the window formats it.
        for (const auto& s : shown)
            QTest::newRow(qPrintable(QString("%1 %2 %3 as shown").arg(s[0], s[1], s[2]))) << s[0] << s[1] << s[2] << QString();
    }

    // Fits one value in the first row's cell of one column. The column must be shown and, in a
    // table, lie wholly in the viewport. Then the pixels the text needs in the cell's font must
    // not exceed the cell's room for text.
    void valueShowsWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QString, heading);
        QFETCH(QString, value);
        QAbstractItemView* view = reach(window, list);
        QVERIFY2(view, qPrintable(list));
        QVERIFY(view->isVisible());
        // A list without headings is measured in its only column, 0.
        const int column = heading.isEmpty() ? 0 : columnOf(view, heading);
        QVERIFY2(column >= 0, qPrintable(heading));
        if (auto* table = qobject_cast<QTableView*>(view)) {
            QVERIFY(!table->isColumnHidden(column));
            // In view without scrolling.
            QVERIFY2(table->columnViewportPosition(column) >= 0
                         && table->columnViewportPosition(column) + table->columnWidth(column) <= table->viewport()->width(),
                     qPrintable(QString("column at %1, %2 px wide, in %3 px")
                                    .arg(table->columnViewportPosition(column))
                                    .arg(table->columnWidth(column))
                                    .arg(table->viewport()->width())));
        }
        QVERIFY(view->model()->rowCount() > 0);
        const QModelIndex cell = view->model()->index(0, column);
        if (value.isEmpty()) {
            value = cell.data().toString();
            // A cell read back must have at least seven characters, so an empty or cut-short cell
            // cannot pass by being short.
            QVERIFY2(value.size() >= 7, qPrintable(value));
        }
        // Uses the cell's own font when the model gives one, else the view's.
        const QFont font = cell.data(Qt::FontRole).isValid() ? cell.data(Qt::FontRole).value<QFont>() : view->font();
        QVERIFY2(needed(font, value) <= textRoom(view, cell),
                 qPrintable(QString("%1 px for \"%2\", %3 px of room").arg(needed(font, value)).arg(value).arg(textRoom(view, cell))));
    }

    // The columns that take the room the others leave: at the default size the longest value of
    // the sample rows shows whole; on a frame as wide as a 1024 x 768 screen, a value as long as
    // the column's field (the descriptions: 50 characters).
    void stretchedColumnsTakeTheRoom_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("frameWidth"); // 0: the default size
        QTest::addColumn<QString>("value"); // empty: the longest value of the column
        // A full field of 50 characters, tested only on the wide frame.
        const QString fifty(50, QChar('8'));
        // The status names are tested at the default size only, with their longest sample value.
        QTest::newRow("frmStatusGraph grdStatus Proposal Status") << "frmStatusGraph" << "grdStatus" << "Proposal Status" << 0 << QString();
        const QList<std::array<const char*, 3>> descriptions{
            {"frmLineItem", "grdLineItems", "Description"},
            {"frmDlrLineItem", "ssgPMparts", "Description"},
            {"frmJobCust", "F1Book1", "Description"},
            {"frmCustmJob", "F1Book1", "Description"},
            {"frmCJupdate", "F1Book2", "Desc"},
        };
        for (const auto& d : descriptions) {
            const QString name = QString("%1 %2 %3").arg(d[0], d[1], d[2]);
            QTest::newRow(qPrintable(name + " default size")) << d[0] << d[1] << d[2] << 0 << QString();
            QTest::newRow(qPrintable(name + " on 1024")) << d[0] << d[1] << d[2] << 1024 << fifty;
        }
    }

    void stretchedColumnsTakeTheRoom()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QString, heading);
        QFETCH(int, frameWidth);
        QFETCH(QString, value);
        if (frameWidth > 0) {
            // Sets the frame's outer width, window borders included, to frameWidth. With 8 px of
            // border on each side, 1024 makes the inner width 1024 - 16 = 1008.
            m_frame->resize(frameWidth - (m_frame->frameGeometry().width() - m_frame->width()), m_frame->height());
            qt::settle();
        }
        auto* view = qobject_cast<QTableView*>(reach(window, list));
        QVERIFY(view && view->isVisible());
        const int column = columnOf(view, heading);
        QVERIFY2(column >= 0, qPrintable(heading));
        // The heading must be the very column the view stretches.
        QCOMPARE(platform::stretchedColumn(view), column);
        int row = 0;
        // The longest text by character count wins. On a tie the first such row stays, because
        // only a longer text replaces it.
        if (value.isEmpty())
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QString text = view->model()->index(r, column).data().toString();
                if (text.size() > value.size()) {
                    value = text;
                    row = r;
                }
            }
        QVERIFY(!value.isEmpty());
        const QModelIndex cell = view->model()->index(row, column);
        // Measured with the view's font, not a per-cell font.
        QVERIFY2(needed(view->font(), value) <= textRoom(view, cell),
                 qPrintable(QString("%1 px for \"%2\", %3 px of room").arg(needed(view->font(), value)).arg(value).arg(textRoom(view, cell))));
        // The columns right of it stay in view.
        const int last = view->model()->columnCount() - 1;
        // Finds the last column not hidden, searching leftward but no further than the stretched
        // column itself. Its right edge must stay within the viewport, so stretching pushes
        // nothing out of view.
        int right = last;
        while (right > column && view->isColumnHidden(right))
            --right;
        QVERIFY(view->columnViewportPosition(right) + view->columnWidth(right) <= view->viewport()->width());
    }

    // The status graph's legend names every bar whole, in each of its graphs.
    void graphLegendShowsWhole()
    {
        // Each graph is chosen from its menu action in turn, and the legend is read after events
        // settle.
        auto* w = static_cast<frmStatusGraph*>(show(XwWindows::Window::frmStatusGraph));
        for (int graph = 0; graph < w->mnuGraph.size(); ++graph) {
            w->mnuGraph[graph]->trigger();
            qt::settle();
            QStringList labels;
            // The names the legend holds, compared below with the texts its graphics items show.
            for (QLegendMarker* marker : chartOf(w)->legend()->markers())
                labels << marker->label();
            QVERIFY(!labels.isEmpty());
            QStringList shown;
            // Walks the legend's item tree and collects the visible text items. A label shown
            // shortened, or hidden, is not found whole among them.
            std::function<void(QGraphicsItem*)> collect = [&](QGraphicsItem* item) {
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                    shown << text->toPlainText();
                for (QGraphicsItem* child : item->childItems())
                    collect(child);
            };
            collect(chartOf(w)->legend());
            for (const QString& label : labels)
                QVERIFY2(shown.contains(label), qPrintable(QString("graph %1: \"%2\" shows as %3").arg(graph).arg(label, shown.join(" | "))));
        }
    }

    // Every status the selection offers shows whole in its list.
    void statusListShowsWhole()
    {
        // Needs at least twelve statuses. Each one's text, with tabs expanded, is laid out inside
        // its item's rectangle and must be no wider than the room for text.
        QAbstractItemView* view = reach("frmQuoteSel", "lstStatus");
        auto* list = qobject_cast<QListWidget*>(view);
        QVERIFY(list && list->isVisible());
        QVERIFY(list->count() >= 12);
        for (int r = 0; r < list->count(); ++r) {
            const QModelIndex item = list->model()->index(r, 0);
            const QFont font = item.data(Qt::FontRole).isValid() ? item.data(Qt::FontRole).value<QFont>() : list->font();
            const QRect room = list->visualRect(item);
            const QString text = list->item(r)->text();
            QVERIFY2(QFontMetrics(font).boundingRect(room, Qt::TextExpandTabs, text).width() <= textRoom(list, item),
                     qPrintable(text));
        }
    }
};

XW_TEST_MAIN(tst_followUpColumnsFit, true)
#include "tst_followUpColumnsFit.moc"
