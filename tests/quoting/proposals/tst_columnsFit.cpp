// Lists and grids on the road of a proposal, at their default widths: a value as long as the column
// is made for, in digits and capitals, shows whole, and so do the codes and amounts a clerk meets
// every day (a model and serial number, a six-figure price).
#include "ProposalRoad.h"
#include "../QuotingFixture.h"

#include "CustomerWindows.h"
#include "ProposalWindows.h"
#include "fakes/ScopedFakes.h"
#include "frmHelp.h"

#include <QHeaderView>
#include <QListView>
#include <QRegularExpression>

namespace {

enum class Stage { Locator, Customer, JobWindow };

// The room a cell of the column leaves for its text: its rectangle less the margin the style
// keeps on each side of an item's text.
int textRoom(const QAbstractItemView* view, const QModelIndex& index)
{
    QRect cell = view->visualRect(index);
    // A list's item reaches as far as its text; what shows of it is what the viewport shows.
    if (qobject_cast<const QListView*>(view))
        cell.setRight(std::min(cell.right(), view->viewport()->rect().right()));
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return cell.width() - 2 * margin;
}

int needed(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

int columnOf(const QAbstractItemView* view, const QString& heading)
{
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == heading)
            return c;
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(Stage)

class tst_columnsFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    QSqlDatabase conn() const { return m_db->conn(); }

    // Drives the road as far as the stage and gives the list or grid by name.
    QAbstractItemView* reach(Stage stage, const QString& list)
    {
        auto* start = new frmStart;
        XwWindows::adopt(XwWindows::Window::frmStart, start);
        start->cmdQuote_Click();
        auto* find = road::loaded<frmCustFind>(XwWindows::Window::frmCustFind);
        if (stage == Stage::Locator)
            return find->cboCustomer->view();
        QAbstractItemModel* customers = find->cboCustomer->model();
        for (int r = 0; r < customers->rowCount(); ++r)
            if (customers->index(r, 1).data().toString() == "Acme Warehousing")
                find->GetCustomerfplst(r);
        find->cmdPrepare_Click();
        auto* customer = road::loaded<frmCustData>(XwWindows::Window::frmCustData);
        if (stage == Stage::Customer)
            return customer->findChild<QAbstractItemView*>(list);

        QAbstractItemModel* trucks = customer->grdTrucks->model();
        const int serial = columnOf(customer->grdTrucks, "SerialNumber");
        for (int r = 0; r < trucks->rowCount(); ++r)
            if (trucks->index(r, serial).data().toString() == "SN100")
                customer->grdTrucks->selectRow(r);
        customer->cmdQuoteRepairs_Click();
        auto* servOp = road::loaded<frmServOp>(XwWindows::Window::frmServOp);
        road::chooseAdjustments(servOp);
        servOp->cmdJobs_Click();
        road::loaded<frmJobDescrip>(XwWindows::Window::frmJobDescrip)->grdDesc_Click(1);
        auto* job = road::loaded<frmJobForm>(XwWindows::Window::frmJobForm);
        // A price typed into the first row of every parts grid; the Total follows it.
        for (platform::SheetView* grid : job->F1Book1)
            grid->sheet().setNumber(1, columnOf(grid, "Price") + 1, 130000.2);
        return job->findChild<QAbstractItemView*>(list);
    }

private slots:
    void initTestCase()
    {
        customers::registerWindows();
        proposals::registerWindows();
        XwWindows::setModalRunner(road::answerAddressWindow);
    }
    void init()
    {
        qt::clearSettings();
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        road::addData(conn());
        pf::addTruck(conn(), "C1001", "7FBCU25-61234", "7FBCU25", {{db::tbltruck::CustomerSerialNo, "U-88104"}});
        road::startProgram();
        Xwdeclr::DsnName = m_db->test().dsn();
    }
    void cleanup()
    {
        jw::closeAll();
        m_fakes.reset();
        m_db.reset();
    }

    void valueShowsWhole_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("value");
        const auto digits = [](int n) { return QString(n, QChar('8')); };
        // A column of n characters holds n digits.
        QTest::newRow("frmCustFind Name") << Stage::Locator << "" << "Name" << digits(50);
        QTest::newRow("frmCustFind City") << Stage::Locator << "" << "City" << digits(35);
        QTest::newRow("frmCustFind State") << Stage::Locator << "" << "State" << digits(7);
        QTest::newRow("frmCustFind Customer No.") << Stage::Locator << "" << "Customer No." << digits(14);
        QTest::newRow("frmCustData trucks Unit ID") << Stage::Customer << "grdTrucks" << "Unit ID" << digits(10);
        QTest::newRow("frmCustData trucks Brand") << Stage::Customer << "grdTrucks" << "Brand" << digits(9);
        QTest::newRow("frmCustData trucks Model") << Stage::Customer << "grdTrucks" << "Model" << digits(10);
        QTest::newRow("frmCustData trucks SerialNumber") << Stage::Customer << "grdTrucks" << "SerialNumber" << digits(16);
        QTest::newRow("frmCustData trucks Engine") << Stage::Customer << "grdTrucks" << "Engine" << digits(10);
        QTest::newRow("frmCustData contacts Last Name") << Stage::Customer << "grdContacts" << "Last Name" << digits(25);
        QTest::newRow("frmCustData contacts Title") << Stage::Customer << "grdContacts" << "Title" << digits(7);
        QTest::newRow("frmCustData contacts Phone No.") << Stage::Customer << "grdContacts" << "Phone No." << digits(18);
        // What a clerk meets: the truck list's model and serial number in capitals and digits.
        QTest::newRow("frmCustData trucks model 7FBCU25") << Stage::Customer << "grdTrucks" << "Model" << "7FBCU25";
        QTest::newRow("frmCustData trucks serial 7FBCU25-61234")
            << Stage::Customer << "grdTrucks" << "SerialNumber" << "7FBCU25-61234";
        // Six-figure amounts in the job window's parts grids, as the cells show them.
        for (const char* grid : {"F1Book1_0", "F1Book1_1"})
            for (const char* heading : {"Price", "Total"})
                QTest::newRow(qPrintable(QString("frmJobForm %1 %2").arg(grid, heading)))
                    << Stage::JobWindow << grid << heading << QString();
    }

    void valueShowsWhole()
    {
        QFETCH(Stage, stage);
        QFETCH(QString, list);
        QFETCH(QString, heading);
        QFETCH(QString, value);
        QAbstractItemView* view = reach(stage, list);
        QVERIFY2(view, qPrintable(list));
        const int column = columnOf(view, heading);
        QVERIFY2(column >= 0, qPrintable(heading));
        if (auto* table = qobject_cast<QTableView*>(view))
            QVERIFY(!table->isColumnHidden(column));
        QVERIFY(view->model()->rowCount() > 0);
        const QModelIndex cell = view->model()->index(0, column);
        if (value.isEmpty()) {
            value = cell.data().toString();
            QVERIFY2(QRegularExpression("^[0-9]{6}\\.[0-9]{2}$").match(value).hasMatch(), qPrintable(value));
        }
        const QFont font = cell.data(Qt::FontRole).isValid() ? cell.data(Qt::FontRole).value<QFont>() : view->font();
        QVERIFY2(needed(font, value) <= textRoom(view, cell),
                 qPrintable(QString("%1 px for \"%2\", %3 px of room").arg(needed(font, value)).arg(value).arg(textRoom(view, cell))));
    }

    // The help window's topic list shows every topic's title whole.
    void helpTopicsShowWhole()
    {
        frmHelp help;
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        QVERIFY(help.lstTopics->count() > 0);
        for (int r = 0; r < help.lstTopics->count(); ++r) {
            const QModelIndex item = help.lstTopics->model()->index(r, 0);
            const QString title = item.data().toString();
            QVERIFY2(needed(help.lstTopics->font(), title) <= textRoom(help.lstTopics, item),
                     qPrintable(title));
        }
    }
};

XW_TEST_MAIN(tst_columnsFit, true)
#include "tst_columnsFit.moc"
