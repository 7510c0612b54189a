// The focus in the launcher's windows, driven at the keyboard: a window the administration window
// opens has the focus in it (in the control it names, else its first one) and draws it, Tab walks
// out of its lists and stays in the window, and when it closes the administration window has the
// focus back in the control that opened it.
#include "TestMain.h"

#include "LauncherFixture.h"

#include "DbConnection.h"
#include "frmAdmin.h"
#include "frmConversion.h"
#include "frmPerUpdates.h"
#include "frm_login.h"
#include "frmallexp.h"
#include "frmallimp.h"

#include "FocusDrawn.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace launcherfixture;

namespace {

QString describe(const QWidget* w)
{
    if (!w)
        return "nothing";
    return w->window()->objectName() + "/" + w->objectName();
}

} // namespace

class tst_launcherFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ModalRecorder> m_modal;
    std::unique_ptr<frmAdmin> m_admin;

private slots:
    void initTestCase()
    {
        platform::setProgramTitle("TorvanSuite");
        m_tdb = std::make_unique<TestDatabase>();
        const QSqlDatabase c = launcher::openDbConnection(m_tdb->dsn());
        addUser(c, "admin", "Admin", "root", {{"admin", 1}});
        addUser(c, "bea", "Amy", "beapw", {{"xwplus", 1}});
        addUser(c, "dan", "Moe", "danpw", {{"kelda", 1}});
        frmPerUpdates::registerWindow();
        frmConversion::registerWindow();
        frmallexp::registerWindow();
        frmallimp::registerWindow();
    }
    void init()
    {
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_dir = std::make_unique<QTemporaryDir>();
        platform::setDataFolder(m_dir->filePath("data"));
        m_modal = std::make_unique<ModalRecorder>();
    }
    void cleanup()
    {
        m_admin.reset();
        m_modal.reset();
        platform::setDataFolder({});
        m_dir.reset();
        m_fakes.reset();
    }
    void cleanupTestCase()
    {
        using XwWindows::Window;
        for (const Window window : {Window::frmConversion, Window::frmPerUpdates, Window::frmallimp, Window::frmallexp})
            frmAdmin::registerWindow(window, {});
        launcher::closeDbConnection();
        m_tdb.reset();
    }

    // Each window of the administration window: the control that opens it (a button pressed with
    // Space, or the menu's letter), the control its opening gives the focus to (empty: any of its
    // own), its lists, and the button that closes it (empty: Esc).
    void focusOnOpeningAndBackOnClosing_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QString>("closer");
        QTest::newRow("frmConversion") << "cmdConversion" << "frmConversion" << "" << QStringList() << "";
        QTest::newRow("frmPerUpdates") << "cmdUpdates" << "frmPerUpdates" << "cmdGo" << QStringList() << "";
        QTest::newRow("frmallimp") << "cmdImport" << "frmallimp" << "" << QStringList{"txtImport"} << "";
        QTest::newRow("frmallexp") << "cmdExport" << "frmallexp" << "" << QStringList{"txtImport"} << "";
        // Esc there is Edit or Cancel; Done closes it.
        QTest::newRow("frmUsers") << "Alt+U" << "frmUsers" << "" << QStringList{"lvwUsers"} << "cmdCommand_2";
    }
    void focusOnOpeningAndBackOnClosing()
    {
        QFETCH(QString, opener);
        QFETCH(QString, window);
        QFETCH(QString, named);
        QFETCH(QStringList, lists);
        QFETCH(QString, closer);
        m_admin = std::make_unique<frmAdmin>(m_tdb->dsn());
        m_admin->show();
        QApplication::setActiveWindow(m_admin.get());
        QVERIFY(QTest::qWaitForWindowActive(m_admin.get()));
        // The menu is reached from a button other than the first, where the focus must return.
        QWidget* had = m_admin->findChild<QPushButton*>(opener.startsWith("Alt+") ? "cmdImport" : opener);
        QVERIFY(had);
        had->setFocus(Qt::TabFocusReason);

        QStringList seen;
        m_modal->step = [&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            if (!QTest::qWaitForWindowActive(&d))
                seen << "not active";
            QWidget* f = QApplication::focusWidget();
            if (!f || !d.isAncestorOf(f))
                seen << "on opening: " + describe(f);
            else if (!named.isEmpty() && f->objectName() != named)
                seen << "on opening: " + describe(f) + " instead of " + named;
            else if (!drawsFocus(f))
                seen << "on opening: focus not drawn on " + describe(f);
            // Groups ticked, so the lists hold entries.
            for (QCheckBox* box : d.findChildren<QCheckBox*>(QRegularExpression("^chkIESelection_")))
                box->click();
            for (const QString& name : lists) {
                auto* list = d.findChild<QAbstractItemView*>(name);
                if (!list || !list->isEnabled() || list->model()->rowCount() == 0) {
                    seen << name + " missing, disabled or empty";
                    continue;
                }
                list->setFocus(Qt::TabFocusReason);
                list->setCurrentIndex(list->model()->index(0, 0));
                if (!drawsFocus(list))
                    seen << "focus not drawn on " + name;
                QTest::keyClick(list, Qt::Key_Tab);
                QWidget* next = QApplication::focusWidget();
                if (next == list || !next || !d.isAncestorOf(next))
                    seen << "Tab from " + name + ": " + describe(next);
            }
            // Esc, or Space on the button that closes the window.
            if (auto* button = d.findChild<QPushButton*>(closer)) {
                button->setFocus(Qt::TabFocusReason);
                QTest::keyClick(button, Qt::Key_Space);
            } else {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            if (d.isVisible())
                seen << "still open";
        };
        if (opener.startsWith("Alt+"))
            QTest::keyClick(m_admin.get(), Qt::Key_U, Qt::AltModifier);
        else
            QTest::keyClick(had, Qt::Key_Space);
        QCOMPARE(m_modal->seen.size(), 1);
        QCOMPARE(m_modal->seen.first().objectName, window);
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(" / ")));
        // The window manager hands the activation back to the administration window.
        QApplication::setActiveWindow(m_admin.get());
        QVERIFY(QTest::qWaitForWindowActive(m_admin.get()));
        QTRY_COMPARE(describe(QApplication::focusWidget()), describe(had));
    }

    // A run disables its window's buttons; when it ends, the button that started it has the focus
    // again, so the next key does not land in a box the run left it in.
    void focusBackOnTheButtonAfterARun_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::newRow("frmallexp Replace") << "frmallexp" << "cmdExport_1";
        QTest::newRow("frmallexp Append") << "frmallexp" << "cmdExport_0";
        QTest::newRow("frmallimp Replace") << "frmallimp" << "cmdExport_1";
        QTest::newRow("frmConversion Import") << "frmConversion" << "cmdImport";
        QTest::newRow("frmPerUpdates Execute") << "frmPerUpdates" << "cmdGo";
    }
    void focusBackOnTheButtonAfterARun()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        std::unique_ptr<QDialog> w;
        if (window == "frmallexp")
            w = std::make_unique<frmallexp>();
        else if (window == "frmallimp")
            w = std::make_unique<frmallimp>();
        else if (window == "frmConversion")
            w = std::make_unique<frmConversion>();
        else
            w = std::make_unique<frmPerUpdates>();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Nothing ticked: the run goes through its steps and writes nothing.
        auto* start = w->findChild<QPushButton*>(button);
        QVERIFY(start);
        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(start, Qt::Key_Space);
        QCoreApplication::processEvents();
        QCOMPARE(describe(QApplication::focusWidget()), describe(start));
    }

    // A refused log-in answered Yes empties both boxes: the focus is in the log-in box for the
    // clerk to type again, also once the window manager has handed the activation back after the
    // message.
    void refusedLogInTypesAgainInTheLogInBox()
    {
        // The real message box, answered Yes by the person in front of it.
        platform::setMessageBoxes(nullptr);
        frm_login login(m_tdb->dsn());
        login.show();
        QApplication::setActiveWindow(&login);
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.cmbApp->setCurrentIndex(login.cmbApp->findText("XWPLUS"));
        login.txt_login->setFocus();
        QTest::keyClicks(login.txt_login, "bea");
        QTest::keyClick(login.txt_login, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), login.txt_pwd);
        QTest::keyClicks(login.txt_pwd, "wrong");
        QString asked;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        QTest::keyClick(login.txt_pwd, Qt::Key_Return);
        platform::setMessageBoxes(&m_fakes->messages);
        QCOMPARE(asked, QString("Invalid user id/password.\nDo you want to try to login again?"));
        QVERIFY(login.isVisible());
        QCOMPARE(login.txt_login->text(), QString());
        QCOMPARE(login.txt_pwd->text(), QString());
        QApplication::setActiveWindow(&login);
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QCoreApplication::processEvents();
        QCOMPARE(describe(QApplication::focusWidget()), QString("frm_login/txt_login"));
        // The next keys type the log-in.
        QTest::keyClicks(QApplication::focusWidget(), "bea");
        QCOMPARE(login.txt_login->text(), QString("bea"));
    }
};

XW_TEST_MAIN(tst_launcherFocus, true)
#include "tst_launcherFocus.moc"
