// Every read-only list of the quoting program at the keyboard: Tab hands the focus on to the next
// control of its window rather than walking the list's cells, and typing finds a row by the
// first column the list shows.
#include "QuotingFixture.h"

#include "CalendarWindows.h"
#include "CustomerWindows.h"
#include "LookupWindows.h"
#include "MaintenanceWindows.h"
#include "ProposalWindows.h"
#include "ReportWindows.h"
#include "db/RecordSet.h"
#include "fakes/ScopedFakes.h"
#include "forms/RecordSetModel.h"
#include "frmHelp.h"
#include "platform/SheetView.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <optional>

namespace {

// The window of a case: one the program registers, or the help window (a window of its own).
QWidget* makeWindow(const QString& window)
{
    if (window == "frmHelp")
        return new frmHelp;
    for (int i = 0; i <= int(XwWindows::Window::frmallimp); ++i) {
        const auto w = XwWindows::Window(i);
        if (XwWindows::nameOf(w) == window)
            return XwWindows::create(w);
    }
    return nullptr;
}

// A few rows of names in a list that opens empty, so that its cells could be walked; the first
// column holds a key as the lists' hidden key columns do.
void giveRows(QAbstractItemView* list)
{
    const QStringList names{"Acme Lift", "Baker Docks", "Carter Freight"};
    // A list that takes its model with its first rows.
    if (!list->model())
        list->setModel(new forms::RecordSetModel(db::RecordSet({"Key", "Name"}), {}, {}, list));
    if (auto* plain = qobject_cast<QListWidget*>(list)) {
        if (plain->count() < 2)
            plain->addItems(names);
    } else if (auto* sheet = qobject_cast<platform::SheetView*>(list)) {
        platform::Sheet& s = sheet->sheet();
        if (s.columnCount() < 2)
            s.setColumnCount(2);
        if (s.rowCount() < 2) {
            s.setRowCount(int(names.size()));
            for (int r = 1; r <= names.size(); ++r) {
                s.setText(r, 1, names[r - 1]);
                s.setText(r, 2, QString::number(r));
            }
        }
    } else if (auto* model = qobject_cast<forms::RecordSetModel*>(list->model())) {
        if (model->rowCount() < 2) {
            QStringList fields = model->records().fieldNames();
            while (fields.size() < 3)
                fields << QStringLiteral("Column %1").arg(fields.size());
            QVector<QVariantList> rows;
            for (int r = 0; r < names.size(); ++r) {
                QVariantList row{r + 1, names[r]};
                while (row.size() < fields.size())
                    row << QStringLiteral("x%1").arg(r);
                rows << row;
            }
            model->setRecords(db::RecordSet(fields, rows));
        }
    }
}

// Shows the list as its window would once it has something to show: its page in front, its
// panels visible and enabled.
void reveal(QWidget* list, QWidget* window)
{
    for (QWidget* w = list; w && w != window; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
        if (w->isHidden())
            w->show();
        w->setEnabled(true);
    }
}

} // namespace

class tst_listKeys : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        customers::registerWindows();
        LookupWindows::registerWindows();
        maintenance::registerWindows();
        proposals::registerWindows();
        ReportWindows::registerWindows();
        CalendarWindows::registerWindows();
    }

    void init()
    {
        qt::clearSettings();
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
    }

    void cleanup()
    {
        qt::settle();
        m_fakes.reset();
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void tabLeavesTheList_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        const QList<std::pair<const char*, const char*>> lists{
            {"frmCustData", "grdContacts"},     {"frmCustData", "grdTrucks"},
            {"frmChainSel", "flxChains"},       {"frmForkInspection", "fplstTrucks"},
            {"frmReman", "grdReman"},
            {"frmTruckCapacity", "grdCapacity"}, {"frmForkSel", "lstForkSize"},
            {"frmForkSel", "lstLength"},        {"frmForkSel", "F1Book1"},
            {"frmTireSel", "lstType"},          {"frmTireSel", "lstTireSize"},
            {"frmTireSel", "lstRimSize"},       {"frmTireSel", "F1Book1"},
            {"frmPMSeries", "lstSeries"},       {"frmBudgetPM", "fplstTrucks"},
            {"frmBudgetPM", "grdPMparts"},      {"frmPMjob", "grdFluid"},
            {"frmPMjob", "grdCapacity"},        {"frmPMjob", "grdPMselect"},
            {"frmPMPartList", "F1PartList"},    {"frmJobForm", "lstJobDetail_0"},
            {"frmJobForm", "lstJobDetail_2"},   {"frmStatusGraph", "grdStatus"},
            {"frmObjViewr", "grdParts"},
            {"frmCustmJob", "lstCustJobs"},     {"frmJobCust", "lstCustJobs"},
            {"frmGetAddress", "lstContacts"},
            {"frmItemRpt", "grdParts"},         {"frmQuoteSel", "grdQuotes"},
            {"frmQuoteSel", "lstStatus"},       {"frmLineItem", "grdLineItems"},
            {"frmJobDescrip", "grdDesc"},       {"frmReportWizard", "lstReports"},
            {"frmReportWizard", "lstCustomer"}, {"frmHelp", "lstTopics"},
            {"frmAppointment", "lstAppt"},      {"frmF1Cal", "lstFollowUps"},
        };
        for (const auto& [window, list] : lists)
            QTest::addRow("%s %s", window, list) << QString(window) << QString(list);
    }
    void tabLeavesTheList()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        std::unique_ptr<QWidget> w(makeWindow(window));
        QVERIFY(w);
        auto* view = w->findChild<QAbstractItemView*>(list);
        QVERIFY2(view, qPrintable(list));
        giveRows(view);
        QVERIFY(view->model()->rowCount() > 1);
        w->show();
        reveal(view, w.get());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            view->setFocus(Qt::OtherFocusReason);
            QVERIFY(view->hasFocus());
            view->setCurrentIndex(view->model()->index(0, 0));
            QTest::keyClick(view, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* now = QApplication::focusWidget();
            QVERIFY2(now && now != view && !view->isAncestorOf(now),
                     qPrintable(QString("%1 keeps the focus").arg(list)));
            QVERIFY(w->isAncestorOf(now));
        }
    }

    // Lists whose row is chosen by a click: Enter on the current row is that click, so that the
    // keyboard can choose too.
    void enterClicksTheRow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        const QList<std::pair<const char*, const char*>> lists{
            {"frmQuoteSel", "grdQuotes"},
            {"frmLineItem", "grdLineItems"},
            {"frmCustmJob", "lstCustJobs"},
            {"frmJobCust", "lstCustJobs"},
            {"frmTireSel", "lstType"},
            {"frmTireSel", "lstTireSize"},
            {"frmTireSel", "lstRimSize"},
            {"frmForkSel", "lstForkSize"},
            {"frmForkSel", "lstLength"},
        };
        for (const auto& [window, list] : lists)
            QTest::addRow("%s %s", window, list) << QString(window) << QString(list);
    }
    void enterClicksTheRow()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        std::unique_ptr<QWidget> w(makeWindow(window));
        QVERIFY(w);
        auto* view = w->findChild<QAbstractItemView*>(list);
        QVERIFY2(view, qPrintable(list));
        giveRows(view);
        w->show();
        reveal(view, w.get());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QSignalSpy clicked(view, &QAbstractItemView::clicked);
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().value<QModelIndex>().row(), 1);
    }

    // Typing a name finds it in the first shown column, also when a key column comes first,
    // hidden; the same letter again walks on to the next row it begins, and a name typed on
    // goes on from the row found.
    void typingFindsByTheFirstShownColumn_data()
    {
        QTest::addColumn<bool>("keyHidden");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::newRow("a letter") << true << "b" << 1;
        QTest::newRow("a name, case aside") << true << "CARTER" << 3;
        QTest::newRow("the same letter again") << true << "bb" << 2;
        QTest::newRow("a name typed on") << true << "Bakes" << 1;
        QTest::newRow("nothing found keeps the row") << true << "z" << -1;
        QTest::newRow("a key column shown first") << false << "3" << 2;
    }
    void typingFindsByTheFirstShownColumn()
    {
        QFETCH(bool, keyHidden);
        QFETCH(QString, typed);
        QFETCH(int, row);
        // The customer window's contact list: the key column hidden, the names after it.
        std::unique_ptr<QWidget> w(makeWindow("frmCustData"));
        auto* view = w->findChild<QTableView*>("grdContacts");
        QVERIFY(view);
        auto* model = qobject_cast<forms::RecordSetModel*>(view->model());
        model->setRecords(db::RecordSet({"ContactID", "Last Name"}, {{1, "Acme"}, {2, "Baker"}, {3, "Bakeman"}, {4, "Carter"}}));
        view->setColumnHidden(0, keyHidden);
        w->show();
        reveal(view, w.get());
        view->setFocus();
        QTest::keyClicks(view, typed);
        QCOMPARE(view->currentIndex().row(), row);
        if (row >= 0)
            QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), row);
    }
};

XW_TEST_MAIN(tst_listKeys, true)
#include "tst_listKeys.moc"
