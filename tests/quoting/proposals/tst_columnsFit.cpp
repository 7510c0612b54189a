// Lists and grids on the road of a proposal, at their default widths: a value as long as the column
// is made for, in digits and capitals, shows whole, and so do the codes and amounts a clerk meets
// every day (a model and serial number, a six-figure price).
#include "ColumnRoom.h"
#include "ProposalRoad.h"
#include "../QuotingFixture.h"

#include "CustomerWindows.h"
#include "ProposalWindows.h"
#include "fakes/ScopedFakes.h"
#include "frmHelp.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QRegularExpression>

using columnroom::columnOf;
using columnroom::needed;
using columnroom::textRoom;

namespace {

// How far the road is driven before the list is looked at.
enum class Stage { Locator, Customer, Truck, Operations, JobList, JobWindow, Review, Travel, Address };

} // namespace

Q_DECLARE_METATYPE(Stage)

class tst_columnsFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    QSqlDatabase conn() const { return m_db->conn(); }

    std::unique_ptr<frmGetAddress> m_address;

    // Drives the road as far as the stage and gives the window that shows the list.
    QWidget* reach(Stage stage)
    {
        if (stage == Stage::Address) {
            Xwdeclr::AccountNumber = "C1001";
            m_address = std::make_unique<frmGetAddress>();
            m_address->Form_Load();
            m_address->show();
            return m_address.get();
        }
        auto* start = new frmStart;
        XwWindows::adopt(XwWindows::Window::frmStart, start);
        start->cmdQuote_Click();
        auto* find = road::loaded<frmCustFind>(XwWindows::Window::frmCustFind);
        if (stage == Stage::Locator)
            return find;
        QAbstractItemModel* customers = find->cboCustomer->model();
        for (int r = 0; r < customers->rowCount(); ++r)
            if (customers->index(r, 1).data().toString() == "Acme Warehousing")
                find->GetCustomerfplst(r);
        find->cmdPrepare_Click();
        auto* customer = road::loaded<frmCustData>(XwWindows::Window::frmCustData);
        if (stage == Stage::Customer)
            return customer;

        QAbstractItemModel* trucks = customer->grdTrucks->model();
        const int serial = columnOf(customer->grdTrucks, "SerialNumber");
        for (int r = 0; r < trucks->rowCount(); ++r)
            if (trucks->index(r, serial).data().toString() == "SN100")
                customer->grdTrucks->selectRow(r);
        if (stage == Stage::Truck) {
            customer->cmdTruckDetails_Click();
            return road::loaded<QWidget>(XwWindows::Window::frmTruckData);
        }
        customer->cmdQuoteRepairs_Click();
        auto* servOp = road::loaded<frmServOp>(XwWindows::Window::frmServOp);
        road::chooseAdjustments(servOp);
        if (stage == Stage::Operations)
            return servOp;
        servOp->cmdJobs_Click();
        auto* list = road::loaded<frmJobDescrip>(XwWindows::Window::frmJobDescrip);
        if (stage == Stage::JobList)
            return list;
        list->grdDesc_Click(1);
        auto* job = road::loaded<frmJobForm>(XwWindows::Window::frmJobForm);
        // A six-figure price typed into the first row of the parts grids; the Total follows it.
        // The miscellaneous grid only while the job window is looked at: a price without a part
        // number is not saved.
        for (platform::SheetView* grid : job->F1Book1)
            if (stage == Stage::JobWindow || grid == job->F1Book1[frmJobForm::Recommended]) {
                grid->sheet().setNumber(1, columnOf(grid, "Qty") + 1, 3);
                grid->sheet().setNumber(1, columnOf(grid, "Price") + 1, 130000.2);
            }
        if (stage == Stage::JobWindow)
            return job;
        job->SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        job->txtHours2->setText("2");
        if (!job->cmdExit_Click())
            qFatal("the job was not saved");
        list->cmdExit_Click();
        servOp->cmdReview_Click();
        auto* review = road::loaded<frmObjViewr>(XwWindows::Window::frmObjViewr);
        if (stage == Stage::Review)
            return review;
        review->cmdExit_Click();
        servOp->cmdExit_Click();
        return road::loaded<frmTrvlTran>(XwWindows::Window::frmTrvlTran);
    }

    // The list or grid by name; a combo box gives its drop-down list, opened.
    static QAbstractItemView* viewNamed(QWidget* window, const QString& name)
    {
        if (auto* combo = window->findChild<QComboBox*>(name)) {
            combo->showPopup();
            return combo->view();
        }
        auto* view = window->findChild<QAbstractItemView*>(name);
        // A grid on a tab is looked at with its tab in front, as the clerk sees it.
        for (QWidget* w = view; w && w != window; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
                tabs->setCurrentWidget(w);
                QCoreApplication::processEvents();
            }
        return view;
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
        m_address.reset();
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
        // An empty value: the first row's amount as the cell shows it, six figures.
        const QString amount;
        // Every row's own text, for lists whose data has no width of its own.
        const QString everyRow = "*";
        const auto row = [](const QString& name, Stage stage, const QString& list, const QString& heading,
                            const QString& value) {
            QTest::newRow(qPrintable(name)) << stage << list << heading << value;
        };
        // A column of n characters holds n digits.
        row("frmCustFind Name", Stage::Locator, "cboCustomer", "Name", digits(50));
        row("frmCustFind City", Stage::Locator, "cboCustomer", "City", digits(35));
        row("frmCustFind State", Stage::Locator, "cboCustomer", "State", digits(7));
        row("frmCustFind Customer No.", Stage::Locator, "cboCustomer", "Customer No.", digits(14));
        row("frmCustData trucks Unit ID", Stage::Customer, "grdTrucks", "Unit ID", digits(10));
        row("frmCustData trucks Brand", Stage::Customer, "grdTrucks", "Brand", digits(9));
        row("frmCustData trucks Model", Stage::Customer, "grdTrucks", "Model", digits(10));
        row("frmCustData trucks SerialNumber", Stage::Customer, "grdTrucks", "SerialNumber", digits(16));
        row("frmCustData trucks Engine", Stage::Customer, "grdTrucks", "Engine", digits(10));
        row("frmCustData contacts Last Name", Stage::Customer, "grdContacts", "Last Name", digits(25));
        row("frmCustData contacts Title", Stage::Customer, "grdContacts", "Title", digits(7));
        row("frmCustData contacts Phone No.", Stage::Customer, "grdContacts", "Phone No.", digits(18));
        row("frmCustData trucks ZCode", Stage::Customer, "grdTrucks", "ZCode", digits(16));
        row("frmCustData trucks FuelType", Stage::Customer, "grdTrucks", "FuelType", digits(10));
        row("frmCustData trucks IgnitionType", Stage::Customer, "grdTrucks", "IgnitionType", digits(16));
        row("frmCustData trucks Transmission", Stage::Customer, "grdTrucks", "Transmission", digits(16));
        row("frmCustData contacts First Name", Stage::Customer, "grdContacts", "First Name", digits(15));
        row("frmCustData contacts Position", Stage::Customer, "grdContacts", "Position", digits(10));
        row("frmCustData contacts Fax No.", Stage::Customer, "grdContacts", "Fax No.", digits(18));
        row("frmCustData contacts Mobile Phone", Stage::Customer, "grdContacts", "Mobile Phone", digits(18));
        // What a clerk meets: the truck list's model and serial number in capitals and digits.
        row("frmCustData trucks model 7FBCU25", Stage::Customer, "grdTrucks", "Model", "7FBCU25");
        row("frmCustData trucks serial 7FBCU25-61234", Stage::Customer, "grdTrucks", "SerialNumber", "7FBCU25-61234");

        // The truck window's brand list: a brand key, a maker's name, a two-letter code.
        row("frmTruckData brands ID.", Stage::Truck, "fpcboTruckBrand", "ID.", digits(4));
        row("frmTruckData brands Name", Stage::Truck, "fpcboTruckBrand", "Name", digits(15));
        row("frmTruckData brands Brand", Stage::Truck, "fpcboTruckBrand", "Brand", "WW");

        // The choice of operations: brands and model ranges, as the demo's catalogue names them.
        row("frmServOp cboBrand", Stage::Operations, "cboBrand", "", everyRow);
        row("frmServOp lstModel", Stage::Operations, "lstModel", "", everyRow);
        row("frmServOp lstModel TV40-50 Internal combustion", Stage::Operations, "lstModel", "",
            "TV40-50 Internal combustion");
        // The job list's two halves.
        row("frmJobDescrip Job Description", Stage::JobList, "grdDesc", "Job Description", everyRow);
        row("frmJobDescrip Job Description reline", Stage::JobList, "grdDesc", "Job Description", "Reline service brakes");
        row("frmJobDescrip Job Comments", Stage::JobList, "grdDesc", "Job Comments", everyRow);

        // The job window's grids, their columns given in characters.
        const struct {
            const char* grid;
            QList<std::pair<const char*, int>> columns;
        } grids[] = {
            {"F1Book1_0", {{"Part #", 20}, {"Description", 17}, {"Comment", 14}, {"Xw", 3}, {"Qty", 3}, {"Price", 7}, {"Total", 6}}},
            {"F1Book1_1", {{"Part #", 20}, {"Description", 17}, {"Comment", 14}, {"Xw", 3}, {"Qty", 3}, {"Price", 7}, {"Total", 6}}},
            {"F1Book1_2", {{"Part #", 24}, {"Description", 24}, {"Qty", 4}, {"Price", 9}, {"Total", 10}}},
        };
        for (const auto& g : grids)
            for (const auto& [heading, width] : g.columns)
                row(QString("frmJobForm %1 %2").arg(g.grid, heading), Stage::JobWindow, g.grid, heading, digits(width));
        // Six-figure amounts in the parts grids, as the cells show them.
        for (const char* grid : {"F1Book1_0", "F1Book1_1", "F1Book1_2"})
            for (const char* heading : {"Price", "Total"})
                row(QString("frmJobForm %1 %2 amount").arg(grid, heading), Stage::JobWindow, grid, heading, amount);
        row("frmJobForm lstJobDetail_0", Stage::JobWindow, "lstJobDetail_0", "", everyRow);

        // The review's jobs and its parts grid, its columns given in twips.
        row("frmObjViewr lstServOp", Stage::Review, "lstServOp", "", everyRow);
        row("frmObjViewr grdParts Part #", Stage::Review, "grdParts", "Part #", digits(30));
        row("frmObjViewr grdParts Description", Stage::Review, "grdParts", "Description", digits(55));
        row("frmObjViewr grdParts Qty", Stage::Review, "grdParts", "Qty", digits(5));
        row("frmObjViewr grdParts Price", Stage::Review, "grdParts", "Price", digits(10));
        row("frmObjViewr grdParts Price amount", Stage::Review, "grdParts", "Price", amount);

        // The travel window's zone and follow-up type lists.
        row("frmTrvlTran cboZone", Stage::Travel, "cboZone", "", everyRow);
        row("frmTrvlTran cboType", Stage::Travel, "cboType", "", everyRow);

        // The address window's contacts: title, first and last name as long as their fields.
        row("frmGetAddress lstContacts", Stage::Address, "lstContacts", "", everyRow);
        row("frmGetAddress lstContacts longest name", Stage::Address, "lstContacts", "",
            digits(4) + " " + digits(10) + " " + digits(25));
    }

    void valueShowsWhole()
    {
        QFETCH(Stage, stage);
        QFETCH(QString, list);
        QFETCH(QString, heading);
        QFETCH(QString, value);
        QWidget* window = reach(stage);
        QAbstractItemView* view = viewNamed(window, list);
        QVERIFY2(view, qPrintable(list));
        const int column = heading.isEmpty() ? 0 : columnOf(view, heading);
        QVERIFY2(column >= 0, qPrintable(heading));
        if (auto* table = qobject_cast<QTableView*>(view))
            QVERIFY(!table->isColumnHidden(column));
        QVERIFY(view->model()->rowCount() > 0);
        QList<std::pair<QModelIndex, QString>> cells;
        if (value == "*") {
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QModelIndex cell = view->model()->index(r, column);
                cells.append({cell, cell.data().toString()});
            }
        } else {
            const QModelIndex cell = view->model()->index(0, column);
            if (value.isEmpty()) {
                value = cell.data().toString();
                QVERIFY2(QRegularExpression("^[0-9]{3},?[0-9]{3}\\.[0-9]{2}$").match(value).hasMatch(), qPrintable(value));
            }
            cells.append({cell, value});
        }
        for (const auto& [cell, text] : cells) {
            const QFont font = cell.data(Qt::FontRole).isValid() ? cell.data(Qt::FontRole).value<QFont>() : view->font();
            QVERIFY2(needed(font, text) <= textRoom(view, cell),
                     qPrintable(QString("%1 px for \"%2\", %3 px of room").arg(needed(font, text)).arg(text).arg(textRoom(view, cell))));
        }
    }

    // A combo box shows each of its entries whole when it is chosen.
    void comboShowsEveryEntry_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<QString>("combo");
        QTest::newRow("frmTruckData fpcboTruckBrand") << Stage::Truck << "fpcboTruckBrand";
        QTest::newRow("frmServOp cboBrand") << Stage::Operations << "cboBrand";
        QTest::newRow("frmTrvlTran cboZone") << Stage::Travel << "cboZone";
        QTest::newRow("frmTrvlTran cboType") << Stage::Travel << "cboType";
    }

    void comboShowsEveryEntry()
    {
        QFETCH(Stage, stage);
        QFETCH(QString, combo);
        auto* box = reach(stage)->findChild<QComboBox*>(combo);
        QVERIFY2(box, qPrintable(combo));
        QVERIFY(box->count() > 0);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->itemText(i);
            QVERIFY2(needed(box->font(), text) <= field.width() - 4,
                     qPrintable(QString("%1 px for \"%2\", %3 px of room").arg(needed(box->font(), text)).arg(text).arg(field.width() - 4)));
        }
    }

    // The job list's two columns share the grid's whole width, at any width of the window.
    void jobListHalvesFillTheGrid()
    {
        QWidget* list = reach(Stage::JobList);
        auto* grid = list->findChild<platform::SheetView*>("grdDesc");
        QVERIFY(grid);
        list->show();
        for (int width : {1000, 860, 640}) {
            list->resize(width, list->height());
            QCoreApplication::processEvents();
            const int room = grid->viewport()->width();
            const int used = grid->columnWidth(0) + grid->columnWidth(1);
            QVERIFY2(used <= room && used >= room - 4, qPrintable(QString("%1 px of %2 at %3").arg(used).arg(room).arg(width)));
        }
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
