// The customer locator, the customer window and the contact window on a real database: what they
// show, what they write, and what they refuse.
#include "../RolloverTyping.h"
#include "../QuotingFixture.h"

#include "AccessCode.h"
#include "CustomerWindows.h"
#include "PasswordHash.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "clsContactFetcher.h"
#include "clsContactModifier.h"
#include "clsCustomerFetcher.h"
#include "clsCustomerModifier.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/BrandTable.h"
#include "db/ContactsTable.h"
#include "db/ControlTable.h"
#include "db/CustomerTable.h"
#include "db/TireBrandsTable.h"
#include "db/TorvanModelsTable.h"
#include "db/TruckTable.h"
#include "HiddenTable.h"
#include "fakes/ScopedFakes.h"
#include "forms/RecordSetModel.h"
#include "frmContactData.h"
#include "frmCustConfid.h"
#include "frmCustData.h"
#include "frmCustFind.h"
#include "frmTruckData.h"
#include "frmLogo.h"
#include "platform/Folders.h"
#include "platform/PrinterCanvas.h"
#include "platform/ProgramTitle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <optional>

namespace c = db::tblcustomer;
namespace k = db::tblcontacts;
namespace t = db::tbltruck;

namespace {

// Reads the header text of every column the view does not hide, in model order, so a hidden key
// column never shows up in the expected heading lists the tests compare against.
QStringList headings(const QTableView* list)
{
    QStringList out;
    // The count comes from the model, not the view, so hidden columns are visited too and only
    // skipped by the isColumnHidden check.
    for (int i = 0; i < list->model()->columnCount(); ++i)
        if (!list->isColumnHidden(i))
            out << list->model()->headerData(i, Qt::Horizontal).toString();
    return out;
}

// Gives the display text of one model column for every model row, in model order; rows the view
// hides are still returned, which is why the truck-delete test checks isRowHidden instead.
QStringList columnTexts(const QTableView* list, int column)
{
    // Stays empty when the model has no rows, so an empty list compares equal to QStringList().
    QStringList out;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, column).data().toString();
    return out;
}

} // namespace

class tst_customerWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Optional so that init can emplace a fresh database before each test and cleanup can destroy
    // it only after both connections are closed.
    std::optional<TestDatabase> m_tdb;
    // The connection every helper reads and writes through; cleanup empties it before closing the
    // connection so no handle is left open on it.
    QSqlDatabase m_db;
    // Built after the database in init and destroyed in cleanup only after the unused-answer
    // check, so queued answers are counted before they go.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // Windows that stand in for others; init adds the choice of operations, so Quick Proposal and
    // Quote Repairs have a window to show.
    std::unique_ptr<qt::StandIns> m_standIns;
    // The locator's threshold as the program starts with it; tests lower the static to 1 or 2 to
    // force the read beside the window, and cleanup writes this copy back so the next test gets
    // the normal value.
    const int m_readAsideFrom = frmCustFind::readAsideFrom;

    // Every message box and input box the windows raise lands here; tests read its texts, titles
    // and input prompts and queue answers for input boxes.
    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    // Writes a customer through the same fetcher and modifier the program uses, so the row has
    // every column the windows expect; state, ship address and a mark-up of 1.25 are fixed values
    // later tests check.
    qint32 addCustomer(const QString& no, const QVariant& name, const QString& city = QString())
    {
        // An empty record set carries the table's column layout, so the values below land in the
        // right columns.
        db::RecordSet rs = clsCustomerFetcher(m_db).GetEmptyRecordset();
        rs.setValue(c::CustomerNo, no);
        rs.setValue(c::CustomerName, name);
        rs.setValue(c::CusCity, city);
        rs.setValue(c::CusState, "TX");
        rs.setValue(c::ShipToAddr1, "1 Dock St");
        // The 1.25 mark-up is what the confidential terms window shows as $125.00 on $100, and
        // what the update test expects to survive untouched.
        rs.setValue(c::CusMarkUp, 1.25);
        // A failed write leaves no state to test, so the whole run stops rather than one test
        // failing on a missing row.
        if (!clsCustomerModifier(m_db).Save(rs))
            qFatal("customer not written");
        // The ID is read back from the same record set, so it relies on Save filling in the key it
        // was given.
        return rs.value(c::CustomerID).toInt();
    }

    // The first name defaults to Pat so that the contact window's check that both names are
    // present is met unless a test says otherwise.
    qint32 addContact(const QString& custNo, const QString& last, const QString& first = "Pat")
    {
        db::RecordSet rs = clsContactFetcher(m_db).GetEmpty();
        rs.setValue(k::CustNo, custNo);
        rs.setValue(k::ContactLast, last);
        rs.setValue(k::ContactFirst, first);
        if (!clsContactModifier(m_db).Save(rs))
            qFatal("contact not written");
        return rs.value(k::ContactID).toInt();
    }

    // The customer's own unit number is the serial with U in front, so truck SN2 gets USN2, which
    // Quote Repairs later hands on as the fleet number.
    qint32 addTruck(const QString& custNo, const QString& serial, const QString& model = "FG25")
    {
        db::RecordSet rs = clsTruckFetcher(m_db).GetEmpty();
        rs.setValue(t::CustNo, custNo);
        rs.setValue(t::SerialNumber, serial);
        rs.setValue(t::ModelNo, model);
        rs.setValue(t::CustomerSerialNo, "U" + serial);
        if (!clsTruckModifier(m_db).Save(rs))
            qFatal("truck not written");
        return rs.value(t::TruckID).toInt();
    }

    // Table and column names are quoted by the database's own rules and the value is bound as a
    // parameter, so a name such as O'Hara counts without breaking the statement.
    int count(const QString& table, const QString& col, const QString& value)
    {
        return db::scalar(m_db, "SELECT COUNT(*) FROM " + db::quoteName(m_db, table) + " WHERE "
                                    + db::quoteName(m_db, col) + " = ?", {value})
            .toInt();
    }

    // Fetches the row again on every call, so the result is what the database holds now, not what
    // a window last read.
    QVariant customerValue(qint32 id, const QString& col)
    {
        return clsCustomerFetcher(m_db).GetById(id).value(col);
    }

    // Loads the locator and runs its activation by hand, as showing it would, without needing a
    // visible window.
    frmCustFind& openLocator()
    {
        // A failed cast means the window registry did not give a locator, and nothing after this
        // could run.
        auto* w = qobject_cast<frmCustFind*>(XwWindows::load(XwWindows::Window::frmCustFind));
        if (!w)
            qFatal("no locator");
        w->Form_Activate();
        return *w;
    }

    // Column 4 of the locator's model holds the account number; a missing account gives -1, which
    // tests pass straight on to GetCustomerfplst.
    int locatorRow(frmCustFind& w, const QString& accountNo)
    {
        // Walks the model rows, not the view, so it works before the window is shown and while
        // rows are hidden.
        for (int r = 0; r < w.customers()->rowCount(); ++r)
            if (w.customers()->index(r, 4).data().toString() == accountNo)
                return r;
        return -1;
    }

    // The customer window reads the account number and name from these globals when it loads, so
    // they must be set before the load; an account number given with blanks, as in " C1 ", tests
    // the window's trimming.
    frmCustData& openCustomer(const QString& accountNo, const QString& name = "Acme Lift")
    {
        Xwdeclr::AccountNumber = accountNo;
        Xwdeclr::CustomerName = name;
        auto* w = qobject_cast<frmCustData*>(XwWindows::load(XwWindows::Window::frmCustData));
        if (!w)
            qFatal("no customer window");
        w->Form_Activate();
        return *w;
    }

    // Unlike addTruck, fills only customer and serial by default; every other column comes from
    // the hash, whose keys are column names, so a test can store older or odd values such as an
    // empty fuel type.
    qint32 addTruckRow(const QString& custNo, const QString& serial, const QVariantHash& more = {})
    {
        db::RecordSet rs = clsTruckFetcher(m_db).GetEmpty();
        rs.setValue(t::CustNo, custNo);
        rs.setValue(t::SerialNumber, serial);
        for (auto it = more.begin(); it != more.end(); ++it)
            rs.setValue(it.key(), it.value());
        if (!clsTruckModifier(m_db).Save(rs))
            qFatal("truck not written");
        return rs.value(t::TruckID).toInt();
    }

    // Six brands, the maker's own among them, in the list's order by name.
    void addBrands()
    {
        namespace br = db::tblbrand;
        // Six brands whose codes TR and TV share a first letter; a truck whose code is TX is
        // expected to come out as TR, the one of those two that is first by name.
        db::insertRows(m_db, br::table, {br::BrandId, br::MakeCode, br::BrandName, br::Brand},
                       {{1, "A", "Atlas", "AT"}, {2, "B", "Baker", "BK"}, {3, "C", "Clark", "CL"},
                        {4, "R", "Tarrant", "TR"}, {5, "T", "Torvan", "TV"}, {6, "Y", "Yale", "YL"}});
    }

    // The truck window as the customer window's Truck Details opens it.
    frmTruckData& showTruck(const QString& serial)
    {
        // ShowTruckData takes the serial from this global, as the customer window's Truck Details
        // does.
        Xwdeclr::TruckSerial = serial;
        Xwdeclr::ShowTruckData();
        // Looked up with loaded rather than load: a null here means ShowTruckData refused the
        // truck and no window was loaded.
        auto* w = qobject_cast<frmTruckData*>(XwWindows::loaded(XwWindows::Window::frmTruckData));
        if (!w)
            qFatal("truck window not shown");
        return *w;
    }

    // Unlike the other openers, no activation is run; the confidential window fills itself on load
    // from the customer window opened before it.
    frmCustConfid& openConfid()
    {
        auto* w = qobject_cast<frmCustConfid*>(XwWindows::load(XwWindows::Window::frmCustConfid));
        if (!w)
            qFatal("no confidential terms window");
        return *w;
    }

    // Null once the contact window has been unloaded, which is how the tests tell whether a save
    // closed it.
    frmContactData* contactWindow() { return qobject_cast<frmContactData*>(XwWindows::loaded(XwWindows::Window::frmContactData)); }

private slots:
    // Runs once for the whole run: settings go to a temporary home, the program title is set for
    // message box titles, and the customer windows are registered with the window registry.
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        customers::registerWindows();
    }

    // Settings are cleared first so a value saved by the previous test, such as the Quick Proposal
    // setting or the Rep. ID, cannot leak into this one.
    void init()
    {
        qt::clearSettings();
        // A new database per test, opened before the fakes so that nothing raised while opening
        // reaches a fake box.
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_standIns = std::make_unique<qt::StandIns>();
        m_standIns->add(XwWindows::Window::frmServOp);
        // The shown log is cleared so that shownLog comparisons see only the windows this test
        // brought up.
        XwWindows::clearShownLog();
        // Quote globals such as the account number and truck serial start empty in every test.
        XwSupprt::ResetQuoteGlobals();
    }

    void cleanup()
    {
        // Restored before windows unload, so a test that fails early still leaves the normal
        // threshold for the next one.
        frmCustFind::readAsideFrom = m_readAsideFrom;
        // Every window still loaded is unloaded while the database is still open.
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        m_standIns.reset();
        // Lets deferred deletes and queued events run so a window's closing work is done before
        // the unused answers are counted.
        qt::settle();
        // An answer queued for an input box that was never asked for fails the test here.
        QCOMPARE(messages().unusedAnswers(), 0);
        m_fakes.reset();
        m_db = QSqlDatabase();
        // Both the default connection and the second one that the concurrency tests open are
        // closed before the database goes.
        db::closeConnection();
        db::closeConnection("second");
        m_tdb.reset();
    }

    // ---- The box being typed in --------------------------------------------------------------

    // The box with the focus shows white on blue; the one it left gets its colours back, and a
    // button takes the highlight away.
    void focusHighlight_data()
    {
        // One row per window: the window, two boxes to move the focus between, and a button to
        // move it to last.
        QTest::addColumn<XwWindows::Window>("window");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("button");
        QTest::newRow("customer") << XwWindows::Window::frmCustData << "txtShipAddr1" << "txtBillCity" << "cmdReturn";
        QTest::newRow("contact") << XwWindows::Window::frmContactData << "txtFirst" << "txtPhone" << "cmdExit";
        // The truck row's second control is an option button, so the highlight is checked on
        // something other than a text box.
        QTest::newRow("truck, option button") << XwWindows::Window::frmTruckData << "txtTruckSN" << "optFuel_2" << "cmdAdd";
    }
    void focusHighlight()
    {
        QFETCH(XwWindows::Window, window);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, button);
        // Every row builds the same data: brands and a truck with brand TV so that the truck
        // window can be shown for SN1.
        addBrands();
        addCustomer("C1", "Acme Lift");
        addTruckRow("C1", "SN1", {{t::BrandID, "TV"}});
        // The customer window is opened in every row; the truck window is then shown through
        // ShowTruckData, the contact window through the registry.
        QWidget* w = &openCustomer("C1");
        if (window == XwWindows::Window::frmTruckData)
            w = &showTruck("SN1");
        else if (window != XwWindows::Window::frmCustData)
            w = XwWindows::show(window);
        // Sends a FocusIn event straight to the control instead of giving it focus, so the
        // highlight is tested without an active window; a missing control stops the run.
        auto focus = [w](const QString& name) {
            auto* control = w->findChild<QWidget*>(name);
            if (!control)
                qFatal("no control %s", qPrintable(name));
            QFocusEvent in(QEvent::FocusIn);
            QApplication::sendEvent(control, &in);
            return control;
        };
        // Counts as highlighted only when both the background is blue and the text white.
        auto highlighted = [](const QWidget* c) {
            return c->palette().color(QPalette::Base) == QColor(Qt::blue)
                   && c->palette().color(QPalette::Text) == QColor(Qt::white);
        };
        // The box's own background is taken before it ever gets focus, so the test can check that
        // leaving restores exactly that colour.
        const QColor own = w->findChild<QWidget*>(first)->palette().color(QPalette::Base);
        QWidget* a = focus(first);
        QVERIFY(highlighted(a));
        QWidget* b = focus(second);
        QVERIFY(highlighted(b));
        QVERIFY(!highlighted(a));
        QCOMPARE(a->palette().color(QPalette::Base), own);
        // A focus reaching a button must take the highlight from the box just left, while the
        // button itself is not highlighted.
        QWidget* c = focus(button);
        QVERIFY(!highlighted(b));
        QVERIFY(!highlighted(c));
    }

    // ---- Customer locator ----------------------------------------------------------------------

    void locatorListsEveryCustomerByName()
    {
        // Added in reverse alphabetical order, so Acme coming first proves the list is sorted by
        // name and not by insertion.
        addCustomer("C2", "Zenith Lift", "Waco");
        addCustomer("C1", "Acme Lift", "Dallas");
        frmCustFind& w = openLocator();
        QCOMPARE(w.windowTitle(), " Customer Locator form ");
        // Model columns here are 1 name, 2 city, 3 state and 4 account number.
        QCOMPARE(w.customers()->rowCount(), 2);
        QCOMPARE(w.customers()->index(0, 1).data().toString(), "Acme Lift");
        QCOMPARE(w.customers()->index(0, 2).data().toString(), "Dallas");
        QCOMPARE(w.customers()->index(0, 3).data().toString(), "TX");
        QCOMPARE(w.customers()->index(1, 4).data().toString(), "C2");
        // The header of the account number column is read from the combo box's own model.
        QCOMPARE(w.cboCustomer->model()->headerData(4, Qt::Horizontal).toString(), "Customer No.");
        // Nothing is chosen when the locator opens, so its box shows no text.
        QCOMPARE(w.cboCustomer->currentIndex(), -1);
        QVERIFY(w.cboCustomer->currentText().isEmpty());
        QCOMPARE(messages().count(), 0);
    }

    // Choosing a row makes its customer the proposal's; a customer without a name still brings
    // its own account number and empties the name box.
    void choosingACustomer_data()
    {
        // Three names for the second customer: a real one, an empty string, and a null string
        // value; the last one leaves the box empty but gives the global the fallback text Blank
        // Customer Name.
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("customerName");
        QTest::newRow("named") << QVariant("Zenith Lift") << "Zenith Lift" << "Zenith Lift";
        QTest::newRow("empty name") << QVariant("") << "" << "";
        QTest::newRow("no name") << QVariant(QMetaType(QMetaType::QString)) << "" << "Blank Customer Name";
    }
    void choosingACustomer()
    {
        QFETCH(QVariant, name);
        QFETCH(QString, box);
        QFETCH(QString, customerName);
        addCustomer("C1", "Acme Lift");
        addCustomer("C2", name);
        frmCustFind& w = openLocator();
        // C1 is chosen first so the box holds text; choosing C2 must then overwrite it, which
        // shows an empty or missing name empties the box instead of keeping the old name.
        w.GetCustomerfplst(locatorRow(w, "C1"));
        QCOMPARE(w.txtCustomer->text(), "Acme Lift");
        w.GetCustomerfplst(locatorRow(w, "C2"));
        QCOMPARE(w.txtCustomer->text(), box);
        // The account number follows the chosen row even when the name is missing.
        QCOMPARE(Xwdeclr::AccountNumber, "C2");
        QCOMPARE(Xwdeclr::CustomerName, customerName);
    }

    // Typing in the locator finds the customer by name (the ID column is hidden), in the closed
    // box as in the open list, and choosing it makes it the proposal's customer.
    // A dealer's many customers are read beside the open window ("aside"): what the clerk types
    // before they are in waits for them and finds as well.
    void typingANameInTheLocator_data()
    {
        // open chooses between typing into the dropped list and into the closed box; aside forces
        // the read beside the window.
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("aside");
        // A single letter finds the first name beginning with it, Baker Docks; typed letters match
        // regardless of case.
        QTest::newRow("closed box, a letter") << false << "b" << "Baker Docks" << false;
        QTest::newRow("closed box, a name") << false << "zen" << "Zenith Lift" << false;
        QTest::newRow("open list, a name") << true << "Zen" << "Zenith Lift" << false;
        QTest::newRow("aside, closed box, a name") << false << "zen" << "Zenith Lift" << true;
        QTest::newRow("aside, open list, a name") << true << "Zen" << "Zenith Lift" << true;
    }
    void typingANameInTheLocator()
    {
        QFETCH(bool, open);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, aside);
        addCustomer("C1", "Acme Lift");
        addCustomer("C2", "Baker Docks");
        addCustomer("C3", "Zenith Lift");
        // Lowered to 1 so these three customers are read beside the window and the typing may come
        // before the rows.
        if (aside)
            frmCustFind::readAsideFrom = 1;
        frmCustFind& w = openLocator();
        if (open) {
            // The list can only drop down from a shown window.
            w.show();
            w.cboCustomer->showPopup();
            // Keys go to the list's view while it is open; Return then takes the found row as the
            // choice.
            QTest::keyClicks(w.cboCustomer->view(), typed);
            QTest::keyClick(w.cboCustomer->view(), Qt::Key_Return);
        } else {
            // With the list closed the keys go to the combo box itself.
            QTest::keyClicks(w.cboCustomer, typed);
        }
        QCOMPARE(w.cboCustomer->currentText(), name);
        // The found customer is made the proposal's: the name box and the global follow the
        // choice.
        QCOMPARE(w.txtCustomer->text(), name);
        QCOMPARE(Xwdeclr::CustomerName, name);
    }

    // Read beside the window, the list fills by itself once the customers are in, in the same
    // order, with nothing chosen; the window was usable meanwhile.
    void locatorReadBesideTheWindow()
    {
        // Two customers with a threshold of 2 make the locator read them beside the window.
        addCustomer("C2", "Zenith Lift", "Waco");
        addCustomer("C1", "Acme Lift", "Dallas");
        frmCustFind::readAsideFrom = 2;
        frmCustFind& w = openLocator();
        // The five columns are there before any row is, so the view is laid out while the read
        // runs.
        QCOMPARE(w.customers()->columnCount(), 5);
        // Return works during the read, which is what lets the clerk leave at once.
        QVERIFY(w.cmdReturn->isEnabled());
        // QTRY waits for the rows to arrive by themselves; they must come in the same name order
        // as a direct read.
        QTRY_COMPARE(w.customers()->rowCount(), 2);
        QCOMPARE(w.customers()->index(0, 1).data().toString(), "Acme Lift");
        QCOMPARE(w.customers()->index(1, 4).data().toString(), "C2");
        QCOMPARE(w.cboCustomer->currentIndex(), -1);
        w.GetCustomerfplst(locatorRow(w, "C2"));
        QCOMPARE(Xwdeclr::AccountNumber, "C2");
        QCOMPARE(messages().count(), 0);
    }

    // Closed while the customers are still being read: the read is given up with the window.
    void locatorClosedWhileReading()
    {
        // Return is clicked straight after opening, while the read is still running; giving it up
        // must raise no message.
        addCustomer("C1", "Acme Lift");
        frmCustFind::readAsideFrom = 1;
        openLocator().cmdReturn->click();
        qt::settle();
        QVERIFY(!XwWindows::loadedNames().contains("frmCustFind"));
        QCOMPARE(messages().count(), 0);
    }

    // A dealer's customers still being read when New Quote is left: the locator goes at once.
    void locatorClosedMidFillReturnsAtOnce()
    {
        // Thirty thousand customers make the read beside the window take long enough to still be
        // running when Return is clicked.
        QList<QVariantList> rows;
        for (int i = 0; i < 30000; ++i)
            rows.append({QString("C%1").arg(i), QString("Customer %1 Lift Service").arg(i), "Waco", "TX"});
        db::insertRows(m_db, c::table, {c::CustomerNo, c::CustomerName, c::CusCity, c::CusState}, rows);
        frmCustFind::readAsideFrom = 1;
        frmCustFind& w = openLocator();
        QElapsedTimer t;
        t.start();
        w.cmdReturn->click();
        // Return must come back within 50 ms, so it does not wait for the read to finish; the
        // elapsed time is printed on failure.
        QVERIFY2(t.elapsed() < 50, qPrintable(QString::number(t.elapsed())));
        qt::settle();
        QVERIFY(!XwWindows::loadedNames().contains("frmCustFind"));
        QCOMPARE(messages().count(), 0);
    }

    // A locator that could not read the customers (the count, or the list read beside it) says
    // why and does not stay open with an empty list; the next New Quote lists them.
    void aLocatorWhoseReadFailedDoesNotOpen_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("counting them") << false;
        QTest::newRow("reading them beside the window") << true;
    }
    // beside chooses which read fails: the count on the window's own connection, or only the list
    // read beside the window.
    void aLocatorWhoseReadFailedDoesNotOpen()
    {
        QFETCH(bool, beside);
        addCustomer("C1", "Acme Lift");
        addCustomer("C2", "Zenith Lift");
        const QString table = db::quoteName(m_db, c::table);
        // The name the customer table is moved to while the read is made to fail.
        const QString away = db::quoteName(m_db, c::table + QString("_away"));
        if (beside) {
            frmCustFind::readAsideFrom = 1;
            // In this case the table stays readable on this connection, so only the read beside
            // the window can fail.
            hideFromOtherConnections(m_db, c::table);
        } else {
            // With the table renamed away, the locator's count of customers fails on its own
            // connection.
            db::exec(m_db, "ALTER TABLE " + table + " RENAME TO " + away);
        }
        // Shown through the registry, so the locator's own start-up path runs and decides whether
        // it stays.
        XwWindows::show(XwWindows::Window::frmCustFind);
        qt::settle();
        // Exactly one message must come, even though the failure may arrive from the read beside
        // the window; the second settle lets the unload complete.
        QTRY_COMPARE(messages().count(), 1);
        qt::settle();
        QVERIFY(!XwWindows::loadedNames().contains("frmCustFind"));

        // In the beside case a table stands under the customer name and must go before the
        // original can be renamed back.
        if (beside)
            db::exec(m_db, "DROP TABLE " + table);
        db::exec(m_db, "ALTER TABLE " + away + " RENAME TO " + table);
        // The next New Quote after a failed one must open normally and list both customers, with
        // no further message.
        XwWindows::show(XwWindows::Window::frmCustFind);
        auto* w = qobject_cast<frmCustFind*>(XwWindows::loaded(XwWindows::Window::frmCustFind));
        QVERIFY(w);
        QTRY_COMPARE(w->customers()->rowCount(), 2);
        QCOMPARE(messages().count(), 1);
    }

    // Prepare Proposal shows only the customer window, unloads the locator, and the customer
    // window shows the chosen account, its name in the title and its one truck.
    void prepareProposalOpensTheCustomerWindow()
    {
        addCustomer("C1", "Acme Lift");
        addTruck("C1", "SN1");
        frmCustFind& w = openLocator();
        w.GetCustomerfplst(locatorRow(w, "C1"));
        w.cmdPrepare_Click();
        QCOMPARE(XwWindows::shownLog(), QStringList{"frmCustData"});
        QVERIFY(!XwWindows::loadedNames().contains("frmCustFind"));
        auto* data = qobject_cast<frmCustData*>(XwWindows::loaded(XwWindows::Window::frmCustData));
        QVERIFY(data);
        QCOMPARE(data->txtCustomerNo->text(), "C1");
        QCOMPARE(data->lblTitle->text(), " Company Name: Acme Lift");
        QCOMPARE(data->grdTrucks->model()->rowCount(), 1);
    }

    // A chosen customer with an empty name cannot prepare a proposal: one message, no window
    // shown, and the locator stays loaded.
    void prepareProposalWantsAName()
    {
        addCustomer("C1", "");
        frmCustFind& w = openLocator();
        w.GetCustomerfplst(locatorRow(w, "C1"));
        w.cmdPrepare_Click();
        QCOMPARE(messages().texts(), QStringList{"Customer name must be entered first"});
        QVERIFY(XwWindows::shownLog().isEmpty());
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmCustFind));
    }

    // Quick Proposal sets up a quote without a customer or truck.
    void quickProposalLeavesTheCustomerOut()
    {
        addCustomer("C1", "Acme Lift");
        frmCustFind& w = openLocator();
        w.GetCustomerfplst(locatorRow(w, "C1"));
        // Old values are set first so that the test can see Quick Proposal empty them rather than
        // find them empty.
        Xwdeclr::QuoteHeading = "old heading";
        Xwdeclr::TruckModelNo = "old model";
        w.cmdQuick_Click();
        // The account number and truck serial become the placeholder 00000000, while the chosen
        // customer's name is kept.
        QCOMPARE(Xwdeclr::AccountNumber, "00000000");
        QCOMPARE(Xwdeclr::TruckSerial, "00000000");
        QVERIFY(Xwdeclr::QuoteHeading.isEmpty());
        QVERIFY(Xwdeclr::TruckModelNo.isEmpty());
        QCOMPARE(Xwdeclr::CustomerName, "Acme Lift");
        QCOMPARE(XwWindows::shownLog(), QStringList{"frmServOp"});
        QVERIFY(!XwWindows::loadedNames().contains("frmCustFind"));
    }

    // Return unloads the locator and shows no other window.
    void returnClosesTheLocator()
    {
        frmCustFind& w = openLocator();
        w.cmdReturn_Click();
        qt::settle();
        QVERIFY(!XwWindows::loadedNames().contains("frmCustFind"));
        QVERIFY(XwWindows::shownLog().isEmpty());
    }

    // Only the exact word hides Quick Proposal.
    void quickProposalSetting_data()
    {
        // A null setting means nothing is saved; only the exact text No hides the button, so no in
        // lower case and Yes leave it visible.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("visible");
        QTest::newRow("default") << QString() << true;
        QTest::newRow("No") << "No" << false;
        QTest::newRow("no") << "no" << true;
        QTest::newRow("Yes") << "Yes" << true;
    }
    void quickProposalSetting()
    {
        QFETCH(QString, setting);
        QFETCH(bool, visible);
        // isNull tells the default row apart from a saved value.
        if (!setting.isNull())
            XwSettings::save(XwSettings::QikQuote, setting);
        frmCustFind& w = openLocator();
        // Visibility is asked relative to the window, which is never shown here.
        QCOMPARE(w.cmdQuick->isVisibleTo(&w), visible);
    }

    // Without the choice of operations in the program there is nowhere to go.
    void quickProposalWaitsForTheChoiceOfOperations()
    {
        // The button is enabled while the choice of operations is registered.
        QVERIFY(openLocator().cmdQuick->isEnabled());
        // The locator must be unloaded so that the next open builds a new one that checks the
        // registry again.
        XwWindows::unload(XwWindows::Window::frmCustFind);
        XwWindows::unregisterWindow(XwWindows::Window::frmServOp);
        QVERIFY(!openLocator().cmdQuick->isEnabled());
    }

    // A digit typed into the name box leaves Prepare Proposal visible; a letter hides it; emptying
    // the box shows it again.
    void aLetterTypedIntoTheNameBoxHidesPrepare()
    {
        frmCustFind& w = openLocator();
        QTest::keyClicks(w.txtCustomer, "1");
        QVERIFY(w.cmdPrepare->isVisibleTo(&w));
        QTest::keyClicks(w.txtCustomer, "b");
        QVERIFY(!w.cmdPrepare->isVisibleTo(&w));
        w.txtCustomer->clear();
        QVERIFY(w.cmdPrepare->isVisibleTo(&w));
    }

    // ---- Customer window -----------------------------------------------------------------------

    void customerWindowShowsTheCustomer()
    {
        // C9's truck must not appear: the truck list holds only the opened customer's two trucks.
        addCustomer("C1", "Acme Lift", "Dallas");
        addContact("C1", "Smith", "Ann");
        addTruck("C1", "SN1", "FG25");
        addTruck("C1", "SN2", "FG30");
        addTruck("C9", "SN9");
        // The account number is given with blanks around it; the box and the global show it
        // trimmed.
        frmCustData& w = openCustomer(" C1 ");
        QCOMPARE(w.windowTitle(), " Customer Information ");
        QCOMPARE(w.txtCustomerNo->text(), "C1");
        QCOMPARE(Xwdeclr::AccountNumber, "C1");
        QCOMPARE(w.txtBillCity->text(), "Dallas");
        QCOMPARE(w.txtShipAddr1->text(), "1 Dock St");
        // Text1 must show the customer's ID: the ID found by account number is fetched again by ID
        // and its ID compared as a number.
        QCOMPARE(w.Text1->text(), QString::number(customerValue(clsCustomerFetcher(m_db).GetByNo("C1").value(c::CustomerID).toInt(), c::CustomerID).toInt()));
        // At open the account number cannot be edited and the name box, Update, Change Number and
        // Delete Truck are all hidden.
        QVERIFY(!w.txtCustomerNo->isEnabled());
        QVERIFY(w.txtCustomerName->isHidden());
        QVERIFY(!w.cmdUpdate->isVisibleTo(&w));
        QVERIFY(w.cmdChangeNo->isHidden());
        QVERIFY(w.cmdDeleteTruck->isHidden());
        // Seven visible contact headings; the model has hidden columns besides them, so model
        // column 3 is the last name.
        QCOMPARE(headings(w.grdContacts),
                 (QStringList{"Title", "First Name", "Last Name", "Position", "Phone No.", "Fax No.", "Mobile Phone"}));
        QCOMPARE(columnTexts(w.grdContacts, 3), QStringList{"Smith"});
        QCOMPARE(headings(w.grdTrucks), (QStringList{"Unit ID", "Brand", "Model", "SerialNumber", "ZCode", "Engine",
                                                     "FuelType", "IgnitionType", "Transmission"}));
        // Model column 3 of the truck list holds the serial numbers, in the order the trucks were
        // added.
        QCOMPARE(columnTexts(w.grdTrucks, 3), (QStringList{"SN1", "SN2"}));
        // A refresh rebuilds the truck list, after which model column 6 is headed Fuel Type with a
        // blank, unlike the FuelType of the first read.
        w.cmdRefresh_Click();
        QCOMPARE(w.grdTrucks->model()->headerData(6, Qt::Horizontal).toString(), "Fuel Type");
        QCOMPARE(messages().count(), 0);
    }

    // Which buttons each page shows; the window comes back on the Trucks page.
    void tabs()
    {
        // Five tabs with their accelerator captions; the window opens on the Trucks tab with one
        // truck row selected.
        addCustomer("C1", "Acme Lift");
        addTruck("C1", "SN1");
        frmCustData& w = openCustomer("C1");
        QCOMPARE(w.tabCustomer->count(), 5);
        const QStringList captions{"&Ship to:", "&Bill to:", "&Contacts", "&Trucks", "Co&mments"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w.tabCustomer->tabText(i), captions[i]);
        QCOMPARE(w.tabCustomer->currentIndex(), 3);
        QCOMPARE(w.grdTrucks->selectionModel()->selectedRows().size(), 1);
        // Update is shown before each switch so that the check sees whether the switch hides it:
        // Update stays only on the two address pages, while Budget PM and Fork Inspection show
        // only on Trucks.
        for (int i = 0; i < 5; ++i) {
            w.cmdUpdate->show();
            w.tabCustomer->setCurrentIndex(i);
            QCOMPARE(w.cmdBudgetPM->isVisibleTo(&w), i == 3);
            QCOMPARE(w.cmdForkInsp->isVisibleTo(&w), i == 3);
            QCOMPARE(w.cmdUpdate->isVisibleTo(&w), i < 2);
        }
        // Typing into an address box offers the update; the account number box is not such a box.
        w.cmdUpdate->hide();
        QTest::keyClicks(w.txtBillZip, "7");
        QVERIFY(w.cmdUpdate->isVisibleTo(&w));
        // Activating the window again brings it back to the Trucks page from any other page.
        w.tabCustomer->setCurrentIndex(0);
        w.Form_Activate();
        QCOMPARE(w.tabCustomer->currentIndex(), 3);
        QCOMPARE(w.cmdUpdate->text(), "&Update Customer");
        // Windows of later parts of the program are not there yet.
        QVERIFY(!w.cmdBudgetPM->isEnabled());
        QVERIFY(!w.cmdForkInsp->isEnabled());
        QVERIFY(w.cmdAddTruck->isEnabled());
    }

    void serviceZoneClamp_data()
    {
        // What the service zone box holds after it loses focus: -2 becomes 1 and 7 becomes 4,
        // while 0, 2.5, 4, an empty box and text are left as typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("below 0") << "-2" << "1";
        QTest::newRow("above 4") << "7" << "4";
        QTest::newRow("0 stays") << "0" << "0";
        QTest::newRow("fraction stays") << "2.5" << "2.5";
        QTest::newRow("empty stays") << "" << "";
        QTest::newRow("4 stays") << "4" << "4";
        QTest::newRow("text reads as 0") << "two" << "two";
    }
    void serviceZoneClamp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        // The text is set and the focus-lost handler called by hand, so no focus change is needed.
        w.txtServiceZone->setText(typed);
        w.txtServiceZone_LostFocus();
        QCOMPARE(w.txtServiceZone->text(), shown);
        // After the check the window is on the second tab, the Bill to page.
        QCOMPARE(w.tabCustomer->currentIndex(), 1);
    }

    void sameAsShipTo()
    {
        addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        // Ship and bill boxes are paired by position; each ship box gets its own text, s0 to s5,
        // so a copy into the wrong bill box shows up.
        const QList<QLineEdit*> ship{w.txtShipAddr1, w.txtShipAddr2, w.txtShipCity, w.txtShipCounty, w.txtShipState, w.txtShipZip};
        const QList<QLineEdit*> bill{w.txtBillAddr1, w.txtBillAddr2, w.txtBillCity, w.txtBillCounty, w.txtBillState, w.txtBillZip};
        for (int i = 0; i < ship.size(); ++i)
            ship[i]->setText(QStringLiteral("s%1").arg(i));
        w.cmdSameAsShip_Click();
        for (int i = 0; i < ship.size(); ++i)
            QCOMPARE(bill[i]->text(), QStringLiteral("s%1").arg(i));
    }

    // The update writes the boxes and reads the customer again, so that a second update works.
    void updateSavesAndRefetches()
    {
        // The update writes the edited bill city and comments to the database.
        const qint32 id = addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        w.txtBillCity->setText("Austin");
        w.txtComments->setPlainText("Pays late");
        w.cmdUpdate_Click();
        QCOMPARE(customerValue(id, c::CusCity).toString(), "Austin");
        QCOMPARE(customerValue(id, c::CusComments).toString(), "Pays late");
        // Columns the window does not show keep their values.
        QCOMPARE(customerValue(id, c::CusMarkUp).toDouble(), 1.25);
        // The second update succeeds only because the first one read the row again after saving.
        w.txtBillCity->setText("Houston");
        w.cmdUpdate_Click();
        QCOMPARE(customerValue(id, c::CusCity).toString(), "Houston");
        QCOMPARE(messages().count(), 0);
    }

    void anUpdateAfterAnotherWorkstationsSaveFails()
    {
        // Another connection saves the same customer after the window has read it, so the window's
        // copy is out of date.
        const qint32 id = addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        const QSqlDatabase other = m_tdb->open("second");
        db::RecordSet theirs = clsCustomerFetcher(other).GetById(id);
        theirs.setValue(c::CusCity, "Theirs");
        QVERIFY(clsCustomerModifier(other).Save(theirs));
        w.txtBillCity->setText("Mine");
        // The update is refused with the Save Failed message and the database keeps the other
        // connection's value.
        w.cmdUpdate_Click();
        QCOMPARE(messages().last().title, "Save Failed");
        QCOMPARE(messages().last().text, "The record may have been changed or deleted by another user.");
        QCOMPARE(customerValue(id, c::CusCity).toString(), "Theirs");
        // Read again: the next attempt works on the other version.
        QCOMPARE(w.txtBillCity->text(), "Theirs");
        // Typed again after the refusal, the update works because the refusal read the row again.
        w.txtBillCity->setText("Mine");
        w.cmdUpdate_Click();
        QCOMPARE(customerValue(id, c::CusCity).toString(), "Mine");
    }

    // A new account number goes with the customer's contacts and trucks; one that another
    // customer has is refused; the customer's own unchanged number is no conflict.
    void accountNumberChange()
    {
        // C2 holds the account number the test tries to take; C1 has one contact and one truck
        // that must follow the change.
        const qint32 id = addCustomer("C1", "Acme Lift");
        addCustomer("C2", "Other Lift");
        addContact("C1", "Smith");
        addTruck("C1", "SN1");
        frmCustData& w = openCustomer("C1");
        // Change Number enables the number box, shows the name box and Update, and hides itself.
        w.cmdChangeNo_Click();
        QVERIFY(w.txtCustomerNo->isEnabled());
        QVERIFY(!w.txtCustomerName->isHidden());
        QVERIFY(w.cmdUpdate->isVisibleTo(&w));
        QVERIFY(w.cmdChangeNo->isHidden());

        // The customer's own unchanged number passes the check and raises no message.
        QVERIFY(w.txtCustomerNo_LostFocus());
        QCOMPARE(messages().count(), 0);

        // C2 is taken: the check fails with the message asking for another account number.
        w.txtCustomerNo->setText("C2");
        QVERIFY(!w.txtCustomerNo_LostFocus());
        QCOMPARE(messages().texts(),
                 QStringList{"Please select another Account Number.  This Account Number is already used somewhere else"});
        // Updating with the taken number raises a second message and leaves the customer at C1.
        w.cmdUpdate_Click();
        QCOMPARE(messages().count(), 2);
        QCOMPARE(customerValue(id, c::CustomerNo).toString(), "C1");

        // A free number and a new name together are written with no new message; the contact and
        // truck are moved to C7, and the global and the box follow.
        w.txtCustomerNo->setText("C7");
        w.txtCustomerName->setText("Acme Lift Co");
        w.cmdUpdate_Click();
        QCOMPARE(messages().count(), 2);
        QCOMPARE(customerValue(id, c::CustomerNo).toString(), "C7");
        QCOMPARE(customerValue(id, c::CustomerName).toString(), "Acme Lift Co");
        QCOMPARE(count(k::table, k::CustNo, "C7"), 1);
        QCOMPARE(count(t::table, t::CustNo, "C7"), 1);
        QCOMPARE(Xwdeclr::AccountNumber, "C7");
        QCOMPARE(w.txtCustomerNo->text(), "C7");
        // Read again by key: a further update works.
        w.txtBillCity->setText("Austin");
        w.cmdUpdate_Click();
        QCOMPARE(customerValue(id, c::CusCity).toString(), "Austin");
        QCOMPARE(messages().count(), 2);
        // The truck list read again finds the truck under C7.
        w.RefreshTrucks();
        QCOMPARE(w.grdTrucks->model()->rowCount(), 1);
    }

    // ---- Contacts ------------------------------------------------------------------------------

    void addContact()
    {
        // The contact ID is set beforehand so that the test can see Add Contact empty it for a new
        // contact.
        addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        Xwdeclr::ContactID = "5";
        w.cmdAddContact_Click();
        // The customer window is disabled while the contact window is open.
        QVERIFY(!w.isEnabled());
        frmContactData* contact = contactWindow();
        QVERIFY(contact);
        QCOMPARE(contact->windowTitle(), " Contact Information ");
        QVERIFY(Xwdeclr::ContactID.isEmpty());
        QCOMPARE(contact->txtCustNo->text(), "C1");
        // Each phone box starts with the empty phone mask.
        for (QLineEdit* phone : {contact->txtPhone, contact->txtFax, contact->txtMobile})
            QCOMPARE(phone->text(), "(   )    -");
        QVERIFY(contact->txtFirst->text().isEmpty());

        // Both names are needed; the window stays and the list is read again.
        contact->txtFirst->setText("Ann");
        // With only a first name the save is refused with a message; the window stays and nothing
        // is written.
        contact->cmdSave_Click();
        QCOMPARE(messages().texts(), QStringList{"First and Last Name required"});
        QVERIFY(contactWindow());
        QCOMPARE(count(k::table, k::CustNo, "C1"), 0);

        // An apostrophe in the last name makes the save pass a quote through the database write.
        contact->txtLast->setText("O'Hara");
        contact->txtPhone->setText("(214) 555-0100");
        contact->cmdSave_Click();
        qt::settle();
        // A good save unloads the contact window, enables the customer window again and lists the
        // new contact; no second message is raised.
        QVERIFY(!contactWindow());
        QVERIFY(w.isEnabled());
        QCOMPARE(count(k::table, k::ContactLast, "O'Hara"), 1);
        QCOMPARE(columnTexts(w.grdContacts, 3), QStringList{"O'Hara"});
        // Model column 5 of the contact list holds the phone number as typed.
        QCOMPARE(columnTexts(w.grdContacts, 5), QStringList{"(214) 555-0100"});
        QCOMPARE(messages().count(), 1);
    }

    // Closing the contact window without saving enables the customer window and writes no contact.
    void closingTheContactWindowEnablesTheCustomerWindow()
    {
        addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        w.cmdAddContact_Click();
        QVERIFY(!w.isEnabled());
        contactWindow()->close();
        qt::settle();
        QVERIFY(w.isEnabled());
        QCOMPARE(count(k::table, k::CustNo, "C1"), 0);
    }

    void changeContact()
    {
        addCustomer("C1", "Acme Lift");
        const qint32 id = addContact("C1", "Smith", "Ann");
        frmCustData& w = openCustomer("C1");
        w.grdContacts->selectRow(0);
        // A double-click on the selected row puts that contact's ID in the global and opens the
        // contact window with its data.
        w.grdContacts_DblClick();
        QCOMPARE(Xwdeclr::ContactID, QString::number(id));
        frmContactData* contact = contactWindow();
        QVERIFY(contact);
        QCOMPARE(contact->txtLast->text(), "Smith");
        contact->txtLast->setText("Jones");
        contact->cmdSave_Click();
        qt::settle();
        // The edited last name is written, and the contact stays with customer C1.
        QCOMPARE(clsContactFetcher(m_db).GetById(id).text(k::ContactLast), "Jones");
        QCOMPARE(clsContactFetcher(m_db).GetById(id).text(k::CustNo), "C1");
        QCOMPARE(columnTexts(w.grdContacts, 3), QStringList{"Jones"});
        QCOMPARE(messages().count(), 0);
    }

    void changingAContactDeletedMeanwhileFails()
    {
        addCustomer("C1", "Acme Lift");
        const qint32 id = addContact("C1", "Smith", "Ann");
        frmCustData& w = openCustomer("C1");
        w.grdContacts->selectRow(0);
        w.grdContacts_DblClick();
        const QSqlDatabase other = m_tdb->open("second");
        // The other connection deletes the contact, passing the concurrency stamp it read, so the
        // row is gone before the contact window saves.
        QVERIFY(clsContactModifier(other).DeleteContact(id, clsContactFetcher(other).GetById(id).value("concur_ts")));
        contactWindow()->cmdSave_Click();
        qt::settle();
        // The save is refused, the contact window is unloaded, and the customer window's list is
        // read again and shows no rows.
        QCOMPARE(messages().last().title, "Save Failed");
        QVERIFY(!contactWindow());
        QCOMPARE(w.grdContacts->model()->rowCount(), 0);
    }

    void deleteContact()
    {
        addCustomer("C1", "Acme Lift");
        addContact("C1", "Smith");
        const qint32 second = addContact("C1", "Jones");
        frmCustData& w = openCustomer("C1");
        // Contacts are listed in the order they were added, Smith first.
        QCOMPARE(columnTexts(w.grdContacts, 3), (QStringList{"Smith", "Jones"}));
        w.grdContacts->selectRow(0);
        w.cmdDeleteContact_Click();
        QCOMPARE(columnTexts(w.grdContacts, 3), QStringList{"Jones"});
        // Delete stays enabled while a contact is left.
        QVERIFY(w.cmdDeleteContact->isEnabled());
        QCOMPARE(messages().count(), 0);

        // Changed by another workstation since the list was read: refused, the list read again.
        const QSqlDatabase other = m_tdb->open("second");
        db::RecordSet theirs = clsContactFetcher(other).GetById(second);
        theirs.setValue(k::ContactFirst, "Changed");
        QVERIFY(clsContactModifier(other).Save(theirs));
        w.grdContacts->selectRow(0);
        // The delete is refused with the Delete Failed message, and the list read again shows the
        // other connection's first name in model column 2.
        w.cmdDeleteContact_Click();
        QCOMPARE(messages().last().title, "Delete Failed");
        QCOMPARE(messages().last().text,
                 "The record may have been changed or deleted by another user.\nScreen will now refresh.");
        QCOMPARE(columnTexts(w.grdContacts, 2), QStringList{"Changed"});

        // Deleting again on the fresh list works; with no rows left the Delete button is disabled
        // and the table holds no C1 contact.
        w.grdContacts->selectRow(0);
        w.cmdDeleteContact_Click();
        QCOMPARE(w.grdContacts->model()->rowCount(), 0);
        QVERIFY(!w.cmdDeleteContact->isEnabled());
        QCOMPARE(count(k::table, k::CustNo, "C1"), 0);
    }

    // ---- Trucks --------------------------------------------------------------------------------

    void quoteRepairsTakesTheTruck()
    {
        addCustomer("C1", "Acme Lift");
        addTruck("C1", "SN1", "FG25");
        addTruck("C1", "SN2", "FG30");
        frmCustData& w = openCustomer("C1");
        // The second row is chosen, so the quote must take SN2 and not the first truck.
        w.grdTrucks->selectRow(1);
        QVERIFY(w.cmdQuoteRepairs->isEnabled());
        w.cmdQuoteRepairs_Click();
        // The truck's serial, model and own unit number become the quote's serial, heading and
        // fleet number; the choice of operations is shown and the customer window unloaded.
        QCOMPARE(Xwdeclr::TruckSerial, "SN2");
        QCOMPARE(Xwdeclr::QuoteHeading, "FG30");
        QCOMPARE(Xwdeclr::TruckFleetNo, "USN2");
        QCOMPARE(XwWindows::shownLog(), QStringList{"frmServOp"});
        QVERIFY(!XwWindows::loadedNames().contains("frmCustData"));
    }

    // Enter on the list's current row does what a double-click does: the truck opens in the
    // truck window, the contact in the contact window. The row is current but not yet marked, as
    // when the list is reached by Tab and walked with the arrows.
    void enterOnARow_data()
    {
        // Both lists respond to Return the same way.
        QTest::addColumn<QString>("list");
        QTest::newRow("trucks") << "grdTrucks";
        QTest::newRow("contacts") << "grdContacts";
    }
    void enterOnARow()
    {
        QFETCH(QString, list);
        addBrands();
        addCustomer("C1", "Acme Lift");
        addTruck("C1", "SN1", "FG25");
        addTruck("C1", "SN2", "FG30");
        addContact("C1", "Smith", "Ann");
        frmCustData& w = openCustomer("C1");
        QTableView* view = list == "grdTrucks" ? w.grdTrucks : w.grdContacts;
        // The trucks row is found by its serial, so the test does not depend on the row order; the
        // contacts list has a single row.
        const int row = list == "grdTrucks" ? int(columnTexts(view, 3).indexOf("SN2")) : 0;
        // The selection is cleared and the row made current with NoUpdate, so it is current but
        // not selected, as after moving with the arrow keys.
        view->clearSelection();
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 1), QItemSelectionModel::NoUpdate);
        // Return on that row must act on the current row, not on the (empty) selection.
        QTest::keyClick(view, Qt::Key_Return);
        if (list == "grdTrucks") {
            QCOMPARE(Xwdeclr::TruckSerial, "SN2");
            auto* truck = qobject_cast<frmTruckData*>(XwWindows::loaded(XwWindows::Window::frmTruckData));
            QVERIFY(truck);
            QCOMPARE(truck->txtTruckSN->text(), "SN2");
        } else {
            QVERIFY(contactWindow());
            QCOMPARE(contactWindow()->txtLast->text(), "Smith");
        }
    }

    // A truck or contact saved in its window is listed again by the customer window of its
    // customer, whatever customer was opened last; another customer's window is left as it is.
    // Each window here has a row written behind its back, which a refresh would show.
    void aSaveRefreshesOnlyItsCustomersWindow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("trucks") << "grdTrucks";
        QTest::newRow("contacts") << "grdContacts";
    }
    void aSaveRefreshesOnlyItsCustomersWindow()
    {
        QFETCH(QString, list);
        // The same steps run for trucks or for contacts.
        const bool trucks = list == "grdTrucks";
        addBrands();
        addCustomer("C1", "Acme Lift");
        addCustomer("C2", "Other Lift");
        frmCustData& mine = openCustomer("C1");
        // A second customer window built outside the registry, loaded for C2, stands for another
        // customer's open window.
        frmCustData other;
        // C2 is also left as the last opened customer in the global, so a refresh chosen by the
        // global would pick the wrong window.
        Xwdeclr::AccountNumber = "C2";
        other.Form_Load();
        // Both lists are compared by model column 3, the serial for trucks and the last name for
        // contacts.
        auto rows = [&](frmCustData& w) { return columnTexts(trucks ? w.grdTrucks : w.grdContacts, 3); };
        QCOMPARE(rows(other), QStringList());

        if (trucks) {
            mine.cmdAddTruck_Click();
            auto* truck = qobject_cast<frmTruckData*>(XwWindows::loaded(XwWindows::Window::frmTruckData));
            QVERIFY(truck);
            truck->txtTruckSN->setText("NEW1");
            truck->cboTruckModel->setEditText("FG25");
            // A C2 truck is written behind the other window's back just before the save; had that
            // window been refreshed, it would now list it.
            addTruck("C2", "THEIRS");
            truck->cmdAdd_Click();
        } else {
            mine.cmdAddContact_Click();
            QVERIFY(contactWindow());
            contactWindow()->txtFirst->setText("Ann");
            contactWindow()->txtLast->setText("Mine");
            // Likewise a C2 contact written just before the contact save.
            addContact("C2", "Theirs");
            contactWindow()->cmdSave_Click();
        }
        qt::settle();
        QCOMPARE(messages().texts(), QStringList());
        // Only the saving customer's window is read again, showing its new row; the other window
        // still shows nothing.
        QCOMPARE(rows(mine), QStringList{trucks ? "NEW1" : "Mine"});
        QCOMPARE(rows(other), QStringList());
    }

    // Delete Truck only hides the row in the list; the truck stays in the database.
    void deleteTruckOnlyLeavesTheList()
    {
        addCustomer("C1", "Acme Lift");
        addTruck("C1", "SN1");
        frmCustData& w = openCustomer("C1");
        w.grdTrucks->selectRow(0);
        w.cmdDeleteTruck_Click();
        QVERIFY(w.grdTrucks->isRowHidden(0));
        QCOMPARE(count(t::table, t::CustNo, "C1"), 1);
    }

    // ---- Access code ---------------------------------------------------------------------------

    void accessCode_data()
    {
        // The stored code is matched without regard to case, a quoted text is refused, two stored
        // codes refuse any code, and a missing password module is reported instead of a wrong
        // code.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("withoutModule");
        QTest::newRow("no code stored") << 0 << "Open Sesame" << false << false;
        QTest::newRow("one row") << 1 << "open sesame" << true << false;
        QTest::newRow("one row, wrong code") << 1 << "Open" << false << false;
        QTest::newRow("one row, quote") << 1 << "' OR '1'='1" << false << false;
        QTest::newRow("two rows") << 2 << "Open Sesame" << false << false;
        // The code cannot be checked: the clerk is told why, not that the code is wrong.
        QTest::newRow("no password module") << 1 << "open sesame" << false << true;
    }
    void accessCode()
    {
        QFETCH(int, rows);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QFETCH(bool, withoutModule);
        // AccessCode::set stores a single code.
        if (rows == 1)
            AccessCode::set(m_db, "Open Sesame");
        // Two equal codes are inserted straight into the control table, so there is more than one
        // stored row.
        if (rows == 2)
            db::insertRows(m_db, db::control::table, {db::control::Code},
                           {{PasswordHash::hash("OPEN SESAME")}, {PasswordHash::hash("OPEN SESAME")}});
        addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        // The key opens the password panel and hides the tabs and Return.
        w.imgKey_Click();
        QVERIFY(w.fraPassword->isVisibleTo(&w));
        QVERIFY(!w.tabCustomer->isVisibleTo(&w));
        QVERIFY(!w.cmdReturn->isVisibleTo(&w));
        w.txtPassword->setText(typed);
        // An empty temporary folder is made the program folder, so the password module cannot be
        // found there.
        QTemporaryDir programs;
        if (withoutModule)
            platform::setProgramFolder(programs.path());
        // The handler returns whether the confidential window was opened; the program folder is
        // reset straight after so later tests find the module.
        const bool opened = w.txtPassword_LostFocus();
        platform::setProgramFolder({});
        QCOMPARE(opened, opens);
        QCOMPARE(w.fraPassword->isVisibleTo(&w), !opens);
        QCOMPARE(XwWindows::shownLog(), opens ? QStringList{"frmCustConfid"} : QStringList{});
        // A refused code stays in the box as typed.
        if (!opens)
            QCOMPARE(w.txtPassword->text(), typed);
        QCOMPARE(messages().count(), withoutModule ? 1 : 0);
        // The one message names the module's full path in the program folder that was searched.
        if (withoutModule)
            QVERIFY2(messages().texts().first().contains(programs.filePath("libxwsodium.so")), qPrintable(messages().texts().first()));
        // Closing the panel shows every control, those hidden before too.
        w.cmdPassExit_Click();
        QVERIFY(w.tabCustomer->isVisibleTo(&w));
        QVERIFY(!w.cmdChangeNo->isHidden());
        QVERIFY(!w.cmdDeleteTruck->isHidden());
    }

    // ---- Confidential terms --------------------------------------------------------------------

    void confidentialPreviews_data()
    {
        // Labels preview the terms on $100: mark-up 1.25 shows $125.00 and discount 0.1 shows
        // $90.00; an empty or unreadable text counts as 0, giving $.00 and $100.00; a leading
        // dollar sign is read past, so $1.5 shows $150.00 and 0.25 shows $75.00.
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("markupShown");
        QTest::addColumn<QString>("discountShown");
        QTest::newRow("1.25 and 0.1") << "1.25" << "0.1" << " $125.00" << " $90.00";
        QTest::newRow("empty") << "" << "" << " $.00" << " $100.00";
        QTest::newRow("no amount") << "abc" << "x" << " $.00" << " $100.00";
        QTest::newRow("dollar text") << "$1.5" << "0.25" << " $150.00" << " $75.00";
    }
    void confidentialPreviews()
    {
        QFETCH(QString, markup);
        QFETCH(QString, discount);
        QFETCH(QString, markupShown);
        QFETCH(QString, discountShown);
        addCustomer("C1", "Acme Lift");
        openCustomer("C1");
        frmCustConfid& w = openConfid();
        // Setting the text is enough to update the previews; nothing is saved.
        w.txtMarkup->setText(markup);
        w.txtServDisc->setText(discount);
        w.txtPartsDisc->setText(discount);
        QCOMPARE(w.lblMarkup->text(), markupShown);
        QCOMPARE(w.lblServDisc->text(), discountShown);
        QCOMPARE(w.lblPartsDisc->text(), discountShown);
    }

    // The terms are read and written on their own copy of the customer row: the customer
    // window's copy is then out of date and its next update is refused.
    void confidentialTermsSave()
    {
        // The window starts from the customer's stored terms: mark-up 1.25 from addCustomer, and
        // no service discount, so $100.00.
        const qint32 id = addCustomer("C1", "Acme Lift");
        frmCustData& customer = openCustomer("C1");
        frmCustConfid& w = openConfid();
        QCOMPARE(w.windowTitle(), " Confidential Customer Data ");
        QCOMPARE(w.txtMarkup->text(), "1.25");
        QCOMPARE(w.lblMarkup->text(), " $125.00");
        QCOMPARE(w.lblServDisc->text(), " $100.00");
        w.txtMarkup->setText("1.4");
        w.txtServDisc->setText("0.1");
        // An empty parts discount is saved as 0.
        w.txtPartsDisc->setText("");
        w.txtReviewDate->setText("03/04/2026");
        w.txtComments->setPlainText("Net 30");
        // A successful save unloads the confidential window and writes every term and the
        // comments.
        w.cmdSave_Click();
        qt::settle();
        QVERIFY(!XwWindows::loadedNames().contains("frmCustConfid"));
        QCOMPARE(customerValue(id, c::CusMarkUp).toDouble(), 1.4);
        QCOMPARE(customerValue(id, c::CusServiceDiscount).toDouble(), 0.1);
        QCOMPARE(customerValue(id, c::CusPartsDiscount).toDouble(), 0.0);
        QCOMPARE(customerValue(id, c::CusLastReviewDate).toString(), "03/04/2026");
        QCOMPARE(customerValue(id, c::CusComments).toString(), "Net 30");
        QCOMPARE(messages().count(), 0);

        // The customer window's copy was read before the terms were saved, so its update is
        // refused and the terms stay.
        customer.txtBillCity->setText("Stale");
        customer.cmdUpdate_Click();
        QCOMPARE(messages().last().title, "Save Failed");
        QCOMPARE(customerValue(id, c::CusMarkUp).toDouble(), 1.4);
        // The refused update read the row again, so the customer window now shows the comments
        // written by the confidential window.
        QCOMPARE(customer.txtComments->toPlainText(), "Net 30");
    }

    // A term that cannot be read is refused, naming its box, and nothing is written; an empty
    // box is 0.
    void confidentialTermsUnreadable_data()
    {
        // The stored value after the save: a refused box keeps its old value, 1.25 for mark-up,
        // 0.05 for service discount set below and 0 for parts discount.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::addColumn<double>("stored");   // the column of that box afterwards
        QTest::newRow("letters as mark-up") << "txtMarkup" << "abc" << "Customer Markup: \"abc\" is not a number." << 1.25;
        QTest::newRow("two points") << "txtServDisc" << "0.1.5" << "Service Discount: \"0.1.5\" is not a number." << 0.05;
        QTest::newRow("number and words") << "txtPartsDisc" << "5 pct" << "Parts Discount: \"5 pct\" is not a number." << 0.0;
        QTest::newRow("empty is 0") << "txtMarkup" << "" << "" << 0.0;
        QTest::newRow("blanks are 0") << "txtServDisc" << "   " << "" << 0.0;
        QTest::newRow("dollar sign") << "txtMarkup" << "$1.5" << "" << 1.5;
        QTest::newRow("blanks around") << "txtPartsDisc" << " 0.2 " << "" << 0.2;
    }
    void confidentialTermsUnreadable()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(double, stored);
        const qint32 id = addCustomer("C1", "Acme Lift");
        // A service discount of 0.05 is stored first, so the row that refuses that box can show
        // the old value kept.
        db::RecordSet row = clsCustomerFetcher(m_db).GetById(id);
        row.setValue(c::CusServiceDiscount, 0.05);
        QVERIFY(clsCustomerModifier(m_db).Save(row));
        openCustomer("C1");
        frmCustConfid& w = openConfid();
        // Shown so that the focus can be checked after a refusal.
        w.show();
        // A second edit, to see that a refusal writes none of the window's other changes either.
        w.txtComments->setPlainText("Net 30");
        auto* edited = w.findChild<QLineEdit*>(box);
        QVERIFY(edited);
        edited->setText(text);
        w.cmdSave_Click();
        qt::settle();
        // Maps the edited box to the column it is saved in.
        const QString column = box == "txtMarkup" ? c::CusMarkUp : box == "txtServDisc" ? c::CusServiceDiscount : c::CusPartsDiscount;
        QCOMPARE(customerValue(id, column).toDouble(), stored);
        // An accepted text closes the window and writes the comments too.
        if (refusal.isEmpty()) {
            QCOMPARE(messages().count(), 0);
            QVERIFY(!XwWindows::loadedNames().contains("frmCustConfid"));
            QCOMPARE(customerValue(id, c::CusComments).toString(), "Net 30");
            return;
        }
        QCOMPARE(messages().count(), 1);
        // Only the end of the message is fixed; it names the box and quotes the text refused.
        QVERIFY2(messages().last().text.endsWith(refusal), qPrintable(messages().last().text));
        // The window stays with what was typed, the focus in the box; the other edits are not written.
        QVERIFY(XwWindows::loadedNames().contains("frmCustConfid"));
        QCOMPARE(edited->text(), text);
        QCOMPARE(w.focusWidget(), edited);
        QCOMPARE(customerValue(id, c::CusComments).toString(), QString());
    }

    void confidentialTermsChangedMeanwhile()
    {
        // The other connection changes the mark-up after the confidential window read it.
        const qint32 id = addCustomer("C1", "Acme Lift");
        openCustomer("C1");
        frmCustConfid& w = openConfid();
        const QSqlDatabase other = m_tdb->open("second");
        db::RecordSet theirs = clsCustomerFetcher(other).GetById(id);
        theirs.setValue(c::CusMarkUp, 2.0);
        QVERIFY(clsCustomerModifier(other).Save(theirs));
        w.txtMarkup->setText("1.1");
        // The save is refused with the refresh message, the window closes, and the other
        // connection's 2.0 stays.
        w.cmdSave_Click();
        qt::settle();
        QCOMPARE(messages().last().title, "Save Failed");
        QCOMPARE(messages().last().text, "The record may have been changed or deleted by another user.\nScreen will now refresh.");
        QVERIFY(!XwWindows::loadedNames().contains("frmCustConfid"));
        QCOMPARE(customerValue(id, c::CusMarkUp).toDouble(), 2.0);
    }

    // ---- Budget PM -----------------------------------------------------------------------------

    void representativeId_data()
    {
        // A Rep. ID of 12 is stored as given; 32000 and 32767 are stored as 31000, while 31999
        // stays; an empty answer, Cancel and letters store 0.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("12") << std::optional<QString>("12") << "12";
        QTest::newRow("32000") << std::optional<QString>("32000") << "31000";
        QTest::newRow("32767") << std::optional<QString>("32767") << "31000";
        QTest::newRow("31999") << std::optional<QString>("31999") << "31999";
        QTest::newRow("empty") << std::optional<QString>("") << "0";
        QTest::newRow("cancel") << std::optional<QString>() << "0";
        QTest::newRow("no number") << std::optional<QString>("abc") << "0";
    }
    void representativeId()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, stored);
        addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        // Started at 0 so a value from earlier cannot pass the check.
        Xwdeclr::CurrentRepID = 0;
        // The queued answer is what the input box returns; an empty optional stands for Cancel.
        messages().answerInput(answer);
        w.Ask4RepID();
        QCOMPARE(messages().inputs().last().title, "Enter Rep. ID code");
        // Both the saved setting and the global must hold the stored value.
        QCOMPARE(XwSettings::get(XwSettings::RepID), stored);
        QCOMPARE(QString::number(Xwdeclr::CurrentRepID), stored);
    }

    void budgetPMWantsTheDealersServiceTimes()
    {
        // With no dealer service times entered, Budget PM explains where to enter them and asks
        // for no Rep. ID.
        addCustomer("C1", "Acme Lift");
        frmCustData& w = openCustomer("C1");
        w.cmdBudgetPM_Click();
        QCOMPARE(messages().last().title, "Dealer information missing");
        QCOMPARE(messages().last().text, "You must enter the default service repair times first.\n"
                                         "Return to the startup form and select the Database menu\n"
                                         "then Dealer Rates & Info to program the default service times");
        QVERIFY(messages().inputs().isEmpty());
    }

    // ---- Truck window --------------------------------------------------------------------------

    // The option a stored value selects, older forms included; -2: the value is outside its list.
    void truckCodes_data()
    {
        // kind picks the helper; power is only used for fuel; option is the index expected, with
        // -1 for no option and -2 for a value outside its list.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("power");
        QTest::addColumn<int>("option");
        const QVariant none;
        QTest::newRow("fuel digit") << "fuel" << QVariant("2") << none << 2;
        QTest::newRow("fuel number") << "fuel" << QVariant(4) << none << 4;
        QTest::newRow("fuel 5") << "fuel" << QVariant("5") << none << -2;
        // An empty fuel falls back on the power type: dsl gives 1, any other text 4, and an empty
        // power none.
        QTest::newRow("fuel empty, power dsl") << "fuel" << QVariant("") << QVariant("dsl") << 1;
        QTest::newRow("fuel empty, power other") << "fuel" << QVariant("") << QVariant("Battery") << 4;
        QTest::newRow("fuel and power empty") << "fuel" << QVariant("") << QVariant("") << -1;
        // A fuel text is read on its own, whatever the power says, so lpg gives 2 even beside GAS.
        QTest::newRow("fuel text lpg") << "fuel" << QVariant("lpg") << QVariant("GAS") << 2;
        QTest::newRow("fuel name") << "fuel" << QVariant("Diesel") << none << 4;
        QTest::newRow("ignition hei") << "ignition" << QVariant("hei") << none << 0;
        QTest::newRow("ignition STD") << "ignition" << QVariant("STD") << none << 1;
        // Any ignition text other than hei counts as 1, but a digit must be 0 or 1.
        QTest::newRow("ignition other text") << "ignition" << QVariant("Magneto") << none << 1;
        QTest::newRow("ignition 0") << "ignition" << QVariant(0) << none << 0;
        QTest::newRow("ignition 1") << "ignition" << QVariant("1") << none << 1;
        QTest::newRow("ignition 2") << "ignition" << QVariant("2") << none << -2;
        QTest::newRow("ignition empty") << "ignition" << QVariant("") << none << -1;
        // Transmission PS gives 1 only in capitals; ps in lower case gives 0 like STD.
        QTest::newRow("transmission PS") << "transmission" << QVariant("PS") << none << 1;
        QTest::newRow("transmission ps") << "transmission" << QVariant("ps") << none << 0;
        QTest::newRow("transmission STD") << "transmission" << QVariant("STD") << none << 0;
        QTest::newRow("transmission 1") << "transmission" << QVariant("1") << none << 1;
        QTest::newRow("transmission 0") << "transmission" << QVariant(0) << none << 0;
        QTest::newRow("transmission 3") << "transmission" << QVariant("3") << none << -2;
    }
    void truckCodes()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, power);
        QFETCH(int, option);
        // -2 is both the start value and the value after out_of_range, so a -2 in the data stands
        // for a thrown value outside the list.
        int shown = -2;
        try {
            if (kind == "fuel")
                shown = frmTruckData::fuelOption(stored, power);
            else if (kind == "ignition")
                shown = frmTruckData::ignitionOption(stored);
            else
                shown = frmTruckData::transmissionOption(stored);
        } catch (const std::out_of_range&) {
            shown = -2;
        }
        QCOMPARE(shown, option);
    }

    // An older diesel row is shown in today's codes and saved in them; what the window does not
    // show stays as it was.
    void truckShownAndUpdated()
    {
        // An older diesel row: fuel empty with power dsl, ignition HEI, 36 volts, attachment 10,
        // transmission PS, and other columns the window shows or keeps.
        addBrands();
        addCustomer("C1", "Acme Lift");
        const qint32 id = addTruckRow("C1", "SN1",
                                      {{t::FuelType, ""}, {t::PowerType, "dsl"}, {t::IgnitionType, "HEI"},
                                       {t::Voltage, "36"}, {t::BrandID, "TV"}, {t::CustomerSerialNo, "A12"},
                                       {t::Transmission, "PS"}, {t::AttachmentCode, 10}, {t::SideShift, 1},
                                       {t::MastType, 2}, {t::DriveTireType, 3}, {t::XwIDcode, "X7"}, {t::ModelNo, "FG25"},
                                       {t::TransmissionSerialNo, "TX4471"}, {t::DriveTireSize, "18x7-12.1"}});
        frmTruckData& w = showTruck("SN1");
        QCOMPARE(w.windowTitle(), " Lift Truck Data Sheet ");
        QCOMPARE(w.txtTransSN->text(), "TX4471");
        QCOMPARE(w.txtDrvSize->text(), "18x7-12.1");
        // The empty fuel with power dsl selects fuel option 1.
        QVERIFY(w.optFuel[1]->isChecked());
        // The stored ignition is shown after the fuel, so it stays chosen, if disabled.
        QVERIFY(w.optIgnition[0]->isChecked());
        QVERIFY(!w.optIgnition[0]->isEnabled());
        // A diesel shows no voltage, and the voltage is saved empty.
        QVERIFY(w.txtVolts->text().isEmpty());
        QVERIFY(w.optTrans[1]->isChecked());
        // Attachment 10 selects its option and ticks the attachment box.
        QVERIFY(w.optAttach[10]->isChecked());
        QVERIFY(w.chkAttach->isChecked());
        QVERIFY(w.optMast[2]->isChecked());
        QVERIFY(w.optDrive[3]->isChecked());
        // The brand code is shown by the brand's name.
        QCOMPARE(w.fpcboTruckBrand->currentText(), "Torvan");
        QCOMPARE(w.txtFleetID->text(), "A12");
        // An existing truck's serial cannot be edited and the button reads Update.
        QVERIFY(!w.txtTruckSN->isEnabled());
        QCOMPARE(w.cmdAdd->text(), "&Update");
        w.txtMastSN->setText("M-1");
        w.optSteer[4]->click();
        // Saving closes the truck window.
        w.cmdAdd_Click();
        qt::settle();
        QVERIFY(!XwWindows::loadedNames().contains("frmTruckData"));
        const db::RecordSet saved = clsTruckFetcher(m_db).GetById(id, clsTruckFetcher::ByTruckId);
        // Stored in today's codes: fuel 1 and power DSL in capitals, while the ignition keeps HEI.
        QCOMPARE(saved.text(t::FuelType), "1");
        QCOMPARE(saved.text(t::PowerType), "DSL");
        QCOMPARE(saved.text(t::IgnitionType), "HEI");
        QVERIFY(saved.text(t::Voltage).isEmpty());
        // The customer's own unit number, shown in the fleet box, is saved as the fleet number,
        // and the columns the window does not show keep their values.
        QCOMPARE(saved.text(t::FleetNo), "A12");
        QCOMPARE(saved.text(t::MastSerialNo), "M-1");
        QCOMPARE(saved.value(t::SteerTireType).toInt(), 4);
        QCOMPARE(saved.text(t::XwIDcode), "X7");
        QCOMPARE(messages().count(), 0);
    }

    // Return closes the window without writing: the edited engine is not stored and the fleet
    // number stays empty.
    void returnStoresNothing()
    {
        addBrands();
        addCustomer("C1", "Acme Lift");
        const qint32 id = addTruckRow("C1", "SN1", {{t::CustomerSerialNo, "A12"}, {t::ModelNo, "FG25"}});
        frmTruckData& w = showTruck("SN1");
        w.txtEngineee->setText("Changed");
        w.cmdExit_Click();
        qt::settle();
        const db::RecordSet stored = clsTruckFetcher(m_db).GetById(id, clsTruckFetcher::ByTruckId);
        QVERIFY(stored.text(t::FleetNo).isEmpty());
        QVERIFY(stored.text(t::Engine).isEmpty());
    }

    // A truck that cannot be shown says why and the window does not appear.
    void truckThatCannotBeShown_data()
    {
        // An unknown serial gives a message titled with the program title; a truck with attachment
        // code 11 gives the data error; neither shows the window.
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("no such truck") << "NONE" << "Xwplus" << "Couldn't find truck with s/n NONE";
        QTest::newRow("attachment 11") << "SN11" << "Data Error Occured"
                                       << "A problem occured while setting up your truck.  Please go to Rigwell and "
                                          "Make sure a selection are made correctly.";
    }
    void truckThatCannotBeShown()
    {
        QFETCH(QString, serial);
        QFETCH(QString, title);
        QFETCH(QString, text);
        addCustomer("C1", "Acme Lift");
        // Both rows have the truck SN11; only the serial looked up changes.
        addTruckRow("C1", "SN11", {{t::AttachmentCode, 11}});
        Xwdeclr::TruckSerial = serial;
        Xwdeclr::ShowTruckData();
        qt::settle();
        QCOMPARE(messages().texts(), QStringList{text});
        QCOMPARE(messages().last().title, title);
        QVERIFY(!XwWindows::loadedNames().contains("frmTruckData"));
        QVERIFY(XwWindows::shownLog().isEmpty());
    }

    // TX is not a stored brand code; the window picks the first brand whose code shares its first
    // letter, and saving writes that brand's code TR.
    void aBrandCodeNotInTheListTakesTheFirstOfItsLetter()
    {
        addBrands();
        addCustomer("C1", "Acme Lift");
        const qint32 id = addTruckRow("C1", "SN1", {{t::BrandID, "TX"}, {t::ModelNo, "FG25"}});
        frmTruckData& w = showTruck("SN1");
        QCOMPARE(w.fpcboTruckBrand->currentText(), "Tarrant");
        w.cmdAdd_Click();
        QCOMPARE(clsTruckFetcher(m_db).GetById(id, clsTruckFetcher::ByTruckId).text(t::BrandID), "TR");
    }

    // A fuel 4 truck at 48 volts with ignition STD: the voltage is shown and transmission option 1
    // and ignition option 1 are disabled.
    void fuelChoice()
    {
        addBrands();
        addCustomer("C1", "Acme Lift");
        addTruckRow("C1", "SN1", {{t::FuelType, "4"}, {t::Voltage, "48"}, {t::IgnitionType, "STD"}});
        frmTruckData& w = showTruck("SN1");
        QCOMPARE(w.txtVolts->text(), "48");
        QVERIFY(!w.optTrans[1]->isEnabled());
        QVERIFY(!w.optIgnition[1]->isEnabled());
        // Choosing fuel 0 empties the voltage, enables those options again, and writes fuel 0 and
        // power GAS to the window's record at once.
        w.optFuel[0]->click();
        QVERIFY(w.txtVolts->text().isEmpty());
        QVERIFY(w.optTrans[1]->isEnabled());
        QVERIFY(w.optIgnition[1]->isEnabled());
        QCOMPARE(w.record().text(t::FuelType), "0");
        QCOMPARE(w.record().text(t::PowerType), "GAS");
        w.optIgnition[0]->click();
        QCOMPARE(w.record().text(t::IgnitionType), "HEI");
        // Choosing fuel 1 unchecks the ignition option, but the record keeps HEI.
        w.optFuel[1]->click();
        QVERIFY(!w.optIgnition[0]->isChecked());
        QCOMPARE(w.record().text(t::IgnitionType), "HEI");
    }

    // Reached through Add Truck, so the serial box can be typed into.
    void serialNumberTyping()
    {
        addBrands();
        addCustomer("C1", "Acme Lift");
        frmCustData& customer = openCustomer("C1");
        customer.cmdAddTruck_Click();
        auto* w = qobject_cast<frmTruckData*>(XwWindows::loaded(XwWindows::Window::frmTruckData));
        QVERIFY(w);
        // The truck serial is upper-cased with its blank turned into an underscore, so ab 1 gives
        // AB_1; the engine serial is upper-cased but keeps its blank.
        QTest::keyClicks(w->txtTruckSN, "ab 1");
        QCOMPARE(w->txtTruckSN->text(), "AB_1");
        QTest::keyClicks(w->txtEngineSN, "k2 x");
        QCOMPARE(w->txtEngineSN->text(), "K2 X");
        QTest::keyClicks(w->cboTruckModel, "fg30");
        QCOMPARE(w->cboTruckModel->currentText(), "FG30");
        // The engine text is stored as typed, in lower case.
        QTest::keyClicks(w->txtEngineee, "cat");
        QCOMPARE(w->txtEngineee->text(), "cat");
    }

    // A new truck: every identity field is needed, and a serial number that exists is asked for
    // again until a free one is typed; Cancel or nothing typed saves nothing.
    void addTruck_data()
    {
        // Each answer is queued for one input box in turn; stored is the serial saved, empty when
        // the save must store nothing.
        QTest::addColumn<QStringList>("answers"); // "<cancel>" for Cancel
        QTest::addColumn<QString>("stored");      // empty: nothing stored
        QTest::newRow("free at once") << QStringList{} << "NEW1";
        QTest::newRow("taken, then free") << QStringList{"SN1", "new2"} << "new2";
        QTest::newRow("cancel") << QStringList{"<cancel>"} << QString();
        QTest::newRow("nothing typed") << QStringList{"SN1", ""} << QString();
    }
    void addTruck()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, stored);
        addBrands();
        addCustomer("C1", "Acme Lift");
        // SN1 belongs to another customer, C9, yet still counts as taken.
        addTruckRow("C9", "SN1");
        frmCustData& customer = openCustomer("C1");
        customer.cmdAddTruck_Click();
        auto* w = qobject_cast<frmTruckData*>(XwWindows::loaded(XwWindows::Window::frmTruckData));
        QVERIFY(w);
        // A new truck window offers Add Truck, the default brand, the customer's account number
        // and an editable serial.
        QCOMPARE(w->cmdAdd->text(), "&Add Truck");
        QCOMPARE(w->fpcboTruckBrand->currentText(), "Torvan");
        QCOMPARE(w->txtCustomerN->text(), "C1");
        QVERIFY(w->txtTruckSN->isEnabled());

        // The first save with nothing filled in is refused with a message titled SerialNumber
        // naming all three required fields.
        w->cmdAdd_Click();
        QCOMPARE(messages().last().title, "SerialNumber");
        QCOMPARE(messages().last().text, "Required Field Empty: Serial Number, Brand, and Model are required Fields.");
        // A free serial when no answers are queued, else the taken SN1; the next save is refused
        // for the missing model, with no further message about the serial.
        w->txtTruckSN->setText(answers.isEmpty() ? "NEW1" : "SN1");
        w->cmdAdd_Click();
        QCOMPARE(messages().last().title, "ModelNo");
        QCOMPARE(messages().count(), 2);
        w->cboTruckModel->setEditText("FG25");

        // Answers are queued before the save; a taken serial is asked for again, so SN1 then new2
        // takes two prompts and stores new2.
        for (const QString& a : answers)
            messages().answerInput(a == "<cancel>" ? std::optional<QString>() : std::optional<QString>(a));
        w->cmdAdd_Click();
        qt::settle();
        // One prompt for each answer: Cancel or an empty answer ends the asking and stores
        // nothing.
        QCOMPARE(messages().inputs().size(), answers.size());
        if (!answers.isEmpty())
            QCOMPARE(messages().inputs().first().prompt,
                     "The Serial Number SN1 already exists in your records.\nPlease type in another Serial Number.");
        const db::RecordSet mine = clsTruckFetcher(m_db).GetById("C1", clsTruckFetcher::ByCustNo);
        // When nothing is stored the truck window stays loaded.
        if (stored.isEmpty()) {
            QCOMPARE(mine.rowCount(), 0);
            QVERIFY(XwWindows::loaded(XwWindows::Window::frmTruckData));
            return;
        }
        QCOMPARE(mine.rowCount(), 1);
        // A serial given in the input box is stored as typed, so new2 stays in lower case.
        QCOMPARE(mine.text(t::SerialNumber), stored);
        QCOMPARE(mine.text(t::BrandID), "TV");
        QCOMPARE(mine.text(t::ModelNo), "FG25");
        // A new truck gets the plan amounts 250, 1000 and 2000.
        QCOMPARE(mine.value(t::Basic).toInt(), 250);
        QCOMPARE(mine.value(t::Basicplus).toInt(), 1000);
        QCOMPARE(mine.value(t::Comprehensive).toInt(), 2000);
        QVERIFY(!XwWindows::loadedNames().contains("frmTruckData"));
        // Back in the customer window, the truck list shows the new truck and the customer window
        // is the last one shown.
        QCOMPARE(columnTexts(customer.grdTrucks, 3), QStringList{stored});
        QCOMPARE(XwWindows::shownLog().last(), "frmCustData");
    }

    // Enters a combo box of the truck window as a clerk does, by a click, and chooses a line of
    // the list that drops down.
    static void pick(QComboBox* box, const QString& text)
    {
        // A click's focus reason is what makes the box drop its list; QTRY waits until the list is
        // visible.
        box->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box->view()->isVisible());
        // The chosen line is made current in the open list at the box's model column, and Return
        // takes it as a clerk would.
        const int i = box->findText(text);
        QVERIFY2(i >= 0, qPrintable(text + " not in the list"));
        box->view()->setCurrentIndex(box->model()->index(i, box->modelColumn()));
        QTest::keyClick(box->view(), Qt::Key_Return);
        // The list must close and the box show the chosen text.
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), text);
    }

    // Opens the customer window, adds a truck and activates the truck window, since the drop-down
    // lists need an active window.
    frmTruckData& newTruckWindow(const QString& accountNo)
    {
        frmCustData& customer = openCustomer(accountNo);
        customer.cmdAddTruck_Click();
        auto* w = qobject_cast<frmTruckData*>(XwWindows::loaded(XwWindows::Window::frmTruckData));
        if (!w)
            qFatal("no truck window");
        w->window()->activateWindow();
        return *w;
    }

    // A new truck as a clerk adds one: the model and the drive and steer tire brands chosen from
    // the lists that drop down as their boxes are entered.
    void addTruckChoosingFromTheLists()
    {
        addBrands();
        addCustomer("C1", "Acme Lift");
        namespace m = db::torvanmodels;
        // Two models for the default brand, added out of order, and one for another brand; the
        // list must hold only the default brand's two, sorted.
        db::insertRows(m_db, m::table, {m::MODEL, m::BRAND, m::CODE},
                       {{"FG30", "TV", "2"}, {"FG25", "TV", "1"}, {"H50", "YL", "3"}});
        db::insertRows(m_db, db::tirebrands::table, {db::tirebrands::Brand}, {{"Michelin"}, {"Goodyear"}, {"Solideal"}});
        frmTruckData& w = newTruckWindow("C1");
        // Without window activation the drop-downs cannot be exercised, so the test is skipped
        // rather than failed.
        if (!QTest::qWaitForWindowActive(w.window()))
            QSKIP("no window activation on this platform");
        // Typed in lower case, stored as N100.
        QTest::keyClicks(w.txtTruckSN, "n100");
        pick(w.cboTruckModel, "FG30");
        // A failed check inside pick only leaves pick; this stops the test before later steps act
        // on a wrong state.
        if (QTest::currentTestFailed())
            return;
        // The maker's models of the chosen brand, sorted.
        QCOMPARE(w.cboTruckModel->count(), 2);
        QCOMPARE(w.cboTruckModel->itemText(0), "FG25");
        pick(w.cboDrvBrand, "Michelin");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.cboDrvBrand->count(), 3);
        w.txtDrvSize->setText("18x7-8");
        pick(w.cboStrBrand, "Goodyear");
        if (QTest::currentTestFailed())
            return;
        // Steer tire type 2 is chosen with the option button and saved as 2.
        w.optSteer[2]->click();
        QCOMPARE(messages().texts(), QStringList());
        // Clicked with the mouse so the save happens as from the screen, with no message.
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        qt::settle();
        QCOMPARE(messages().texts(), QStringList());
        QVERIFY(!XwWindows::loadedNames().contains("frmTruckData"));
        const db::RecordSet mine = clsTruckFetcher(m_db).GetById("C1", clsTruckFetcher::ByCustNo);
        QCOMPARE(mine.rowCount(), 1);
        QCOMPARE(mine.text(t::SerialNumber), "N100");
        QCOMPARE(mine.text(t::BrandID), "TV");
        QCOMPARE(mine.text(t::ModelNo), "FG30");
        QCOMPARE(mine.text(t::DriveTireMfg), "Michelin");
        QCOMPARE(mine.text(t::DriveTireSize), "18x7-8");
        QCOMPARE(mine.text(t::SteerTireMfg), "Goodyear");
        QCOMPARE(mine.value(t::SteerTireType).toInt(), 2);
    }

    // A brand typed into a tire-brand box completes from the list as the letters come, and the
    // letters after the first replace the completed part rather than follow it.
    void tireBrandTypedAhead_data()
    {
        // Run for both tire-brand boxes: Pneu completes to Pneumax, Road to Roadmark, lower-case
        // ste to Stellwerk, and a text not in the list stays as typed.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        for (const char* box : {"cboDrvBrand", "cboStrBrand"}) {
            QTest::addRow("%s, Pneu", box) << box << "Pneu" << "Pneumax";
            QTest::addRow("%s, Road", box) << box << "Road" << "Roadmark";
            QTest::addRow("%s, ste", box) << box << "ste" << "Stellwerk";
            QTest::addRow("%s, not listed", box) << box << "Qz9" << "Qz9";
        }
    }
    void tireBrandTypedAhead()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        addBrands();
        addCustomer("C1", "Acme Lift");
        db::insertRows(m_db, db::tirebrands::table, {db::tirebrands::Brand}, {{"Roadmark"}, {"Stellwerk"}, {"Pneumax"}});
        // An existing truck with a model, so the save passes the required fields.
        const qint32 id = addTruckRow("C1", "SN1", {{t::ModelNo, "FG25"}});
        frmTruckData& w = showTruck("SN1");
        auto* combo = w.findChild<QComboBox*>(box);
        QVERIFY(combo);
        // Focus is set and a Tab-reason FocusIn sent as well, so the box reads its list even where
        // the window is not active.
        combo->setFocus(Qt::TabFocusReason);
        QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(combo, &entered);
        qt::settle();
        // The dropped list is closed so the keys go to the box's line edit.
        combo->hidePopup();
        // A 20 ms delay between keys lets the completion happen between letters.
        QTest::keyClicks(combo->lineEdit(), typed, Qt::NoModifier, 20);
        QCOMPARE(combo->currentText(), stored);
        // The saved tire brand must be the completed text.
        w.cmdAdd_Click();
        qt::settle();
        const db::RecordSet saved = clsTruckFetcher(m_db).GetById(id, clsTruckFetcher::ByTruckId);
        QCOMPARE(saved.text(box == "cboDrvBrand" ? t::DriveTireMfg : t::SteerTireMfg), stored);
        QCOMPARE(messages().count(), 0);
    }

    // The truck window's type-ahead boxes as a fast typist meets them: entered, their list drops
    // down; the keys typed into it (each down before the one before it is up, in chunks; "^A" is
    // Ctrl+A let go letter last) go to the box; Tab in the open list moves on. What is stored is
    // the first entry that starts with what was typed, or the text typed when none does.
    void typedAheadWithOverlappingKeys_data()
    {
        // For the tire-brand boxes Stu goes past Stellwerke to Stumpf; Ctrl+A then Ste replaces
        // the stored Roadmark with Stellwerke; with no keys Tab keeps Roadmark. For the model, fd
        // gives FD40, and Ctrl+A after FD4 lets FG3 give FG30.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("stored");
        for (const char* box : {"cboDrvBrand", "cboStrBrand"}) {
            QTest::addRow("%s, overlapping", box) << box << QStringList{"Pneu"} << "Pneumax";
            QTest::addRow("%s, two overlapping, then two", box) << box << QStringList{"Pn", "eu"} << "Pneumax";
            QTest::addRow("%s, past the first entry", box) << box << QStringList{"Stu"} << "Stumpf";
            QTest::addRow("%s, Ctrl+A over the brand", box) << box << QStringList{"^A", "Ste"} << "Stellwerke";
            QTest::addRow("%s, not listed", box) << box << QStringList{"Qz", "9"} << "Qz9";
            QTest::addRow("%s, Tab in the open list", box) << box << QStringList{} << "Roadmark";
        }
        // A new truck's model.
        QTest::newRow("cboTruckModel, overlapping") << "cboTruckModel" << QStringList{"fd"} << "FD40";
        QTest::newRow("cboTruckModel, Ctrl+A over a model") << "cboTruckModel" << QStringList{"FD4", "^A", "FG3"} << "FG30";
    }
    void typedAheadWithOverlappingKeys()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, keys);
        QFETCH(QString, stored);
        addBrands();
        addCustomer("C1", "Acme Lift");
        namespace m = db::torvanmodels;
        db::insertRows(m_db, m::table, {m::MODEL, m::BRAND, m::CODE}, {{"FD40", "TV", "1"}, {"FG25", "TV", "2"}, {"FG30", "TV", "3"}});
        db::insertRows(m_db, db::tirebrands::table, {db::tirebrands::Brand},
                       {{"Roadmark"}, {"Stumpf"}, {"Pneumax"}, {"Stellwerke"}});
        // The model box is tried on a new truck; the tire-brand boxes on an existing truck whose
        // brands are both Roadmark.
        const bool model = box == "cboTruckModel";
        if (!model)
            addTruckRow("C1", "SN1", {{t::ModelNo, "FG25"}, {t::BrandID, "TV"}, {t::DriveTireMfg, "Roadmark"}, {t::SteerTireMfg, "Roadmark"}});
        frmTruckData& w = model ? newTruckWindow("C1") : showTruck("SN1");
        w.window()->activateWindow();
        if (!QTest::qWaitForWindowActive(w.window()))
            QSKIP("no window activation on this platform");
        if (model)
            QTest::keyClicks(w.txtTruckSN, "n100");
        auto* combo = w.findChild<QComboBox*>(box);
        QVERIFY(combo);
        // A Tab-reason focus drops the list; QTRY waits for it.
        combo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(combo->view()->isVisible());
        // Each chunk is either a select-all or letters typed with overlapping key presses.
        for (const QString& chunk : keys)
            chunk == "^A" ? rollover::selectAll(combo) : rollover::type(combo, chunk);
        // Tab goes to whatever widget takes the keys while the list is open, and must close the
        // list and move the focus on.
        QTest::keyClick(rollover::keyTarget(combo), Qt::Key_Tab);
        QVERIFY(!combo->view()->isVisible());
        QVERIFY(!combo->hasFocus());
        QCOMPARE(combo->currentText(), stored);
        w.cmdAdd_Click();
        qt::settle();
        QCOMPARE(messages().texts(), QStringList());
        // The customer has exactly one truck, new or existing, whose column for the box holds the
        // expected text.
        const db::RecordSet saved = clsTruckFetcher(m_db).GetById("C1", clsTruckFetcher::ByCustNo);
        QCOMPARE(saved.rowCount(), 1);
        const QString column = box == "cboDrvBrand" ? t::DriveTireMfg : box == "cboStrBrand" ? t::SteerTireMfg : t::ModelNo;
        QCOMPARE(saved.text(column), stored);
    }

    // A list that cannot be read says so once: the focus that the message box, or the box's own
    // list, hands back as it closes reads nothing again.
    void aListThatCannotBeReadSaysSoOnce()
    {
        // The tire-brand table is dropped, so reading that box's list fails.
        addBrands();
        addCustomer("C1", "Acme Lift");
        db::exec(m_db, db::sqlText(m_db, "DROP TABLE {TireBrands}"));
        frmTruckData& w = newTruckWindow("C1");
        QFocusEvent entered(QEvent::FocusIn, Qt::MouseFocusReason);
        // Entering the box by a click reads the list and raises one message naming the table.
        QApplication::sendEvent(w.cboStrBrand, &entered);
        QCOMPARE(messages().count(), 1);
        QVERIFY(messages().last().text.contains("TireBrands", Qt::CaseInsensitive));
        // Focus handed back as a message box or the box's own list closes must not read the list
        // again.
        for (Qt::FocusReason back : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent handedBack(QEvent::FocusIn, back);
            QApplication::sendEvent(w.cboStrBrand, &handedBack);
        }
        qt::settle();
        QCOMPARE(messages().count(), 1);
    }

    // The other connection changes the engine after the truck window read the row; the save is
    // refused, the window closes and the other value stays.
    void truckChangedMeanwhileFails()
    {
        addBrands();
        addCustomer("C1", "Acme Lift");
        const qint32 id = addTruckRow("C1", "SN1", {{t::ModelNo, "FG25"}, {t::BrandID, "TV"}});
        frmTruckData& w = showTruck("SN1");
        const QSqlDatabase other = m_tdb->open("second");
        db::RecordSet theirs = clsTruckFetcher(other).GetById(id, clsTruckFetcher::ByTruckId);
        theirs.setValue(t::Engine, "Theirs");
        QVERIFY(clsTruckModifier(other).Save(theirs));
        w.txtEngineee->setText("Mine");
        w.cmdAdd_Click();
        qt::settle();
        QCOMPARE(messages().last().title, "Save Failed");
        QVERIFY(!XwWindows::loadedNames().contains("frmTruckData"));
        QCOMPARE(clsTruckFetcher(m_db).GetById(id, clsTruckFetcher::ByTruckId).text(t::Engine), "Theirs");
    }

    void truckPrintsToPdf()
    {
        addBrands();
        addCustomer("C1", "Acme Lift");
        addTruckRow("C1", "SN1", {{t::ModelNo, "FG25"}, {t::BrandID, "TV"}});
        frmTruckData& w = showTruck("SN1");
        // A fixed size for the printed window.
        w.resize(900, 640);
        QTemporaryDir dir;
        platform::PrintSetup setup;
        setup.outputFile = dir.filePath("truck.pdf");
        // The print goes to a PDF in a temporary folder; the printer is cleared after the print so
        // later tests do not use it.
        platform::PrinterCanvas canvas(setup);
        platform::setPrinter(&canvas);
        w.imgPrint_Click();
        platform::setPrinter(nullptr);
        QCOMPARE(messages().count(), 0);
        // The PDF's image list is read with an external tool, waiting up to 30 seconds.
        QProcess images;
        images.start("pdfimages", {"-list", setup.outputFile});
        QVERIFY(images.waitForFinished(30000));
        const QString list = QString::fromUtf8(images.readAllStandardOutput());
        // The list must have a row for page 1, image 0, of type image with its size, so the window
        // was printed as a picture.
        QVERIFY2(list.contains(QRegularExpression(R"(\n\s*1\s+0\s+image\s+\d+\s+\d+\s)")), qPrintable(list));
        // After printing the boxes are grey like the window.
        QCOMPARE(w.txtTruckSN->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(!frmLogo::isLoaded());
    }
};


XW_TEST_MAIN(tst_customerWindows, true)
#include "tst_customerWindows.moc"
