// The status graph on a real database: the table of counts and sums per status, the series and
// titles of each graph, an empty index, an empty or short status table, printing, and the window
// without its charts module.
#include "ProposalFixture.h"

#include "XwWindows.h"
#include "db/QuoteIndexTable.h"
#include "db/StatusCodesTable.h"
#include "fakes/ScopedFakes.h"
#include "StatusGraphChart.h"
#include "frmStatusGraph.h"
#include "platform/Folders.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QLegend>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace q = db::quoteindex;

namespace {

// Each bar set as "legend: v1 v2 ...".
QStringList seriesOf(const QChart* chart)
{
    QStringList out;
    for (QAbstractSeries* s : chart->series()) {
        auto* bars = qobject_cast<QAbstractBarSeries*>(s);
        if (!bars)
            continue;
        for (const QBarSet* set : bars->barSets()) {
            QStringList values;
            for (int i = 0; i < set->count(); ++i)
                values << QString::number(set->at(i));
            out << set->label() + ": " + values.join(' ');
        }
    }
    return out;
}

QStringList valueLabels(const QChart* chart)
{
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
        if (auto* c = qobject_cast<QCategoryAxis*>(axis))
            return c->categoriesLabels();
    return {};
}

QStringList tableRow(const QTableView* grid, int row)
{
    const QAbstractItemModel* m = grid->model();
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c)
        out << (row < m->rowCount() ? m->index(row, c).data().toString() : QString("<none>"));
    return out;
}

} // namespace

// Each test gets its own database and fakes from init(), opens the status graph window through the
// XwWindows registry, and checks the figures it reads from the quote index and the status codes
// table.
class tst_frmStatusGraph : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    // Records the messages shown and the documents printed, which tests count to prove a message
    // appeared or did not.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    QSqlDatabase conn() const { return m_db->conn(); }

    // Inserts one quote index row under account C1, carrying the given status and the four amounts
    // that the table sums per status.
    void addProposal(const QString& number, int status, double parts, double labor, double travel, double trans)
    {
        db::insertRows(conn(), q::table, {q::ACCOUNT, q::Quote, q::Status, q::CustName, q::Parts, q::Labor, q::TravelChrg, q::TransChrg},
                       {{"C1", number, status, "Customer", parts, labor, travel, trans}});
    }

    // Open: two proposals; authorized: one; a lease lost to a competitor; parts unavailable; and
    // one with a status no view names.
    void addProposals()
    {
        // Status 0 sums to parts 1000.4 + 234.2 = 1234.6, shown as "1,235", labor 300.5 shown as
        // "301", and a total of 1234.6 + 300.5 + 50 + 25 = 1610.1, shown as "1,610".
        addProposal("1", 0, 1000.4, 200, 50, 25);
        addProposal("2", 0, 234.2, 100.5, 0, 0);
        addProposal("3", 1, 80, 20, 10, 5);
        addProposal("4", 10, 5000, 1500, 120, 75);
        addProposal("5", 32, 12, 0, 0, 0);
        // Status 11 has no row in the window's twelve, so these large amounts must appear in no
        // count or sum.
        addProposal("6", 11, 999, 999, 999, 999);
    }

    // Returns null without showing anything when the registry yields no frmStatusGraph, so callers
    // can QVERIFY the result.
    frmStatusGraph* open()
    {
        auto* w = qobject_cast<frmStatusGraph*>(XwWindows::load(XwWindows::Window::frmStatusGraph));
        if (w)
            w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        // The factory lets XwWindows::load build the window as a child window in every test.
        XwWindows::registerWindow(XwWindows::Window::frmStatusGraph, XwWindows::Kind::Child, [] { return new frmStatusGraph; });
    }

    void init()
    {
        // A fresh database and fresh fakes per test keep message and print counts starting from
        // zero.
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
    }

    void cleanup()
    {
        // The window is unloaded and its deferred deletion is flushed before the fakes and
        // database are released, so it is destroyed while what it was built on still exists.
        XwWindows::unload(XwWindows::Window::frmStatusGraph);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_fakes.reset();
        m_db.reset();
    }

    void tableOfFigures()
    {
        addProposals();
        frmStatusGraph* w = open();
        QVERIFY(w);
        QCOMPARE(w->GridRows, 12);
        const QTableView* grid = w->grdStatus;
        const QAbstractItemModel* m = grid->model();
        // The graph is shown first, so the table exists but starts hidden.
        QVERIFY(!grid->isVisible());
        QCOMPARE(m->rowCount(), 12);
        QStringList headings;
        for (int c = 0; c < m->columnCount(); ++c)
            headings << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, QStringList({"Proposal Status", "Count", "Parts", "Labor", "Travel", "Trans.", "Total"}));
        // Amounts are rounded to whole units with thousands separators, and the status column
        // joins the name with the zero-padded three-digit code.
        QCOMPARE(tableRow(grid, 0), QStringList({"Open Proposals - 000", "2", "1,235", "301", "50", "25", "1,610"}));
        QCOMPARE(tableRow(grid, 1), QStringList({"Authorized Proposals - 001", "1", "80", "20", "10", "5", "115"}));
        // A status with no proposals still gets a row, filled with zeros.
        QCOMPARE(tableRow(grid, 2), QStringList({"Sold Replacement - 002", "0", "0", "0", "0", "0", "0"}));
        QCOMPARE(tableRow(grid, 10), QStringList({"Competitor sold Lease - 010", "1", "5,000", "1,500", "120", "75", "6,695"}));
        QCOMPARE(tableRow(grid, 11), QStringList({"Parts Unavailable - 032", "1", "12", "0", "0", "0", "12"}));
        // Amount cells are right aligned and the count column is centred.
        QCOMPARE(m->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(m->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));

        // A status outside the twelve is counted nowhere.
        int counted = 0;
        for (int r = 0; r < m->rowCount(); ++r)
            counted += m->index(r, 1).data().toInt();
        // Six proposals were inserted, but the one with status 11 falls outside every row, leaving
        // 2 + 1 + 1 + 1 = 5.
        QCOMPARE(counted, 5);
    }

    void countGraph()
    {
        addProposals();
        frmStatusGraph* w = open();
        // The first menu entry, the count graph, is checked when the window opens.
        QVERIFY(w->mnuGraph[0]->isChecked());
        QCOMPARE(chartOf(w)->title(), "Proposal Status Counts");
        const QStringList series = seriesOf(chartOf(w));
        QCOMPARE(series.size(), 12);
        // Each status is its own bar set with one value per status position, so only its own slot
        // is nonzero; its legend is prefixed with its 1-based row number.
        QCOMPARE(series[0], "1. - Open Proposals - 000: 2 0 0 0 0 0 0 0 0 0 0 0");
        QCOMPARE(series[1], "2. - Authorized Proposals - 001: 0 1 0 0 0 0 0 0 0 0 0 0");
        QCOMPARE(series[11], "12. - Parts Unavailable - 032: 0 0 0 0 0 0 0 0 0 0 0 1");
        // Counts use a whole-number format, so the value axis starts at a plain "0".
        QCOMPARE(w->valueFormat(), "##0");
        QCOMPARE(valueLabels(chartOf(w)).first(), "0");
        // Twelve names in a small font beside the bars.
        QCOMPARE(chartOf(w)->legend()->alignment(), Qt::AlignRight);
        // The count graph's twelve long names go in a 7.5-point legend aligned to the right.
        QCOMPARE(chartOf(w)->legend()->font().pointSizeF(), 7.5);
    }

    // Each row names a menu entry, the chart title expected after triggering it, the bar sets with
    // their parts, labor, travel and transport sums, the value format and the first value-axis
    // label.
    void amountGraphs_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("series");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("firstLabel");

        QTest::newRow("open / authorized") << 1 << "Open / Authorized Proposals"
                                           << QStringList{"Open: 1235 301 50 25", "Authorized: 80 20 10 5"} << "$##,##0"
                                           << "$0";
        // Every sum here is zero, and the expected format is the cents one that
        // amountsUpTo100ShowCents shows for amounts up to 100.
        QTest::newRow("favourable losses")
            << 2 << "Lost Proposals (Favorable)"
            << QStringList{"New Unit: 0 0 0 0", "Lease: 0 0 0 0", "Removed: 0 0 0 0", "Cust Serv: 0 0 0 0"} << "$##.00"
            << "$.00";
        // Status 10, the lease lost to a competitor, feeds the last set, Lease, with 5000 1500 120
        // 75.
        QTest::newRow("competitor losses")
            << 3 << "Lost Proposals (Competitor)"
            << QStringList{"Lower $: 0 0 0 0", "Closer: 0 0 0 0", "Brand Dlr: 0 0 0 0", "Replaced: 0 0 0 0",
                           "Lease: 5000 1500 120 75"}
            << "$##,##0" << "$0";
    }

    void amountGraphs()
    {
        QFETCH(int, entry);
        QFETCH(QString, title);
        QFETCH(QStringList, series);
        QFETCH(QString, format);
        QFETCH(QString, firstLabel);
        addProposals();
        frmStatusGraph* w = open();
        w->mnuGraph[entry]->trigger();
        QCOMPARE(chartOf(w)->title(), title);
        QCOMPARE(seriesOf(chartOf(w)), series);
        QCOMPARE(w->valueFormat(), format);
        QCOMPARE(valueLabels(chartOf(w)).first(), firstLabel);
        // Amount graphs use the window's own font for the legend, unlike the small legend font of
        // the count graph.
        QCOMPARE(chartOf(w)->legend()->font(), w->font());
        // Triggering an entry leaves only that entry checked.
        for (int i = 0; i < w->mnuGraph.size(); ++i)
            QCOMPARE(w->mnuGraph[i]->isChecked(), i == entry);
    }

    void amountsUpTo100ShowCents()
    {
        // The largest amount is 100, so values switch to the cents format and the axis shows
        // "$100.00".
        addProposal("1", 1, 100, 40, 0, 0);
        frmStatusGraph* w = open();
        w->mnuGraph[1]->trigger();
        QCOMPARE(w->valueFormat(), "$##.00");
        QVERIFY(valueLabels(chartOf(w)).contains("$100.00"));
    }

    void noProposalsGiveTwelveRowsOfZeros()
    {
        frmStatusGraph* w = open();
        QCOMPARE(w->GridRows, 12);
        for (int r = 0; r < 12; ++r)
            QCOMPARE(tableRow(w->grdStatus, r).mid(1), QStringList({"0", "0", "0", "0", "0", "0"}));
        const QStringList series = seriesOf(chartOf(w));
        QCOMPARE(series.size(), 12);
        for (const QString& s : series)
            QVERIFY2(s.endsWith(": 0 0 0 0 0 0 0 0 0 0 0 0"), qPrintable(s));
        // An empty index is not an error, so no message is shown.
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void emptyStatusTable()
    {
        addProposals();
        // Removing every status code leaves the window nothing to name rows or series by.
        db::exec(conn(), db::sqlText(conn(), "DELETE FROM {StatusCodes}"));
        frmStatusGraph* w = open();
        QCOMPARE(w->gridRows(), 1);
        // The missing codes are reported once, and the chart is left with no series.
        QCOMPARE(m_fakes->messages.texts(), QStringList{"The Status Code table is empty, can not generate the graph"});
        QVERIFY(chartOf(w)->series().isEmpty());
    }

    // A shorter status table names fewer rows and graphs fewer counts; nothing breaks.
    void shortStatusTable()
    {
        addProposals();
        // Only codes 0 to 2 remain, so three rows are named and each count set has three values.
        db::exec(conn(), db::sqlText(conn(), "DELETE FROM {StatusCodes} WHERE {StatusCode} > 2"));
        frmStatusGraph* w = open();
        QCOMPARE(w->GridRows, 3);
        // Rows past the named ones stay in the table with a blank status name.
        QCOMPARE(tableRow(w->grdStatus, 3).first(), "");
        // Row 11 still carries status 32's figures even though its name was deleted.
        QCOMPARE(tableRow(w->grdStatus, 11), QStringList({"", "1", "12", "0", "0", "0", "12"}));
        QCOMPARE(seriesOf(chartOf(w)),
                 QStringList({"1. - Open Proposals - 000: 2 0 0", "2. - Authorized Proposals - 001: 0 1 0",
                              "3. - Sold Replacement - 002: 0 0 0"}));
        // The competitor graph still shows the status 10 lease sums without a status code row for
        // 10.
        w->mnuGraph[3]->trigger();
        QCOMPARE(seriesOf(chartOf(w)).last(), "Lease: 5000 1500 120 75");
    }

    // Without its charts module the window says why in place of the chart; the figures, the
    // menu and the table still work.
    void withoutChartModule()
    {
        addProposals();
        // An empty temporary folder becomes the program folder, so the window cannot find the
        // charts library there; the folder setting is cleared right after opening so later tests
        // are unaffected.
        QTemporaryDir programs;
        platform::setProgramFolder(programs.path());
        frmStatusGraph* w = open();
        platform::setProgramFolder({});
        // In place of the chart, grfProposals is a visible label whose text names the library path
        // it looked for.
        const auto* reason = qobject_cast<QLabel*>(w->grfProposals);
        QVERIFY(reason && reason->isVisible());
        QVERIFY2(reason->text().contains(programs.filePath("libxwcharts.so")), qPrintable(reason->text()));
        w->mnuGraph[3]->trigger();
        QCOMPARE(w->valueFormat(), "$##,##0");
        // The data button still switches to the table, which shows the same figures as with
        // charts.
        w->cmdData->click();
        QCOMPARE(tableRow(w->grdStatus, 10), QStringList({"Competitor sold Lease - 010", "1", "5,000", "1,500", "120", "75", "6,695"}));
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    void showDataAndBack()
    {
        addProposals();
        frmStatusGraph* w = open();
        // The button's caption names the view it switches to, so it swaps between "&Show Data" and
        // "&Show Graph".
        QCOMPARE(w->cmdData->text(), "&Show Data");
        w->cmdData->click();
        QVERIFY(w->grdStatus->isVisible());
        QVERIFY(!w->grfProposals->isVisible());
        QCOMPARE(w->cmdData->text(), "&Show Graph");
        // Clicking a table row selects exactly that whole row.
        w->grdStatus_Click(1);
        QCOMPARE(w->grdStatus->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(w->grdStatus->selectionModel()->selectedRows().first().row(), 1);
        // A graph entry brings the graph back.
        w->mnuGraph[2]->trigger();
        QVERIFY(!w->grdStatus->isVisible());
        QVERIFY(w->grfProposals->isVisible());
        QCOMPARE(w->cmdData->text(), "&Show Data");
    }

    void printsTableAndGraph()
    {
        addProposals();
        frmStatusGraph* w = open();
        // Printing from the graph view and then from the table view each ends one printed
        // document, giving a count of 1 and then 2.
        w->imgPrint->click();
        QCOMPARE(m_fakes->printer.documentsEnded(), 1);
        w->cmdData->click();
        w->imgPrint->click();
        QCOMPARE(m_fakes->printer.documentsEnded(), 2);
        // The print button stays visible after printing, and the window keeps its grey background.
        QVERIFY(w->imgPrint->isVisible());
        QCOMPARE(w->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    }
};

XW_TEST_MAIN(tst_frmStatusGraph, true)
#include "tst_frmStatusGraph.moc"
