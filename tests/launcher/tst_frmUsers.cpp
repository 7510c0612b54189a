/*
 * Drives the user maintenance dialog through its buttons, keys and boxes against a real users
 * table, then checks the table, the list and the message boxes the fakes captured. Each test
 * builds a fresh database with an admin and three users in init. It opens the window and tears
 * everything down again in cleanup. The private helpers read the list by column or login and
 * assert the enabled state of view and editing modes. A second named connection stands in for
 * another workstation, changing or deleting rows behind the form to test the row-version checks on
 * save and delete.
 */
#include "TestMain.h"
#include "WriteBetween.h"
#include "MessageBoxChecks.h"

#include "LauncherFixture.h"

#include "DbConnection.h"
#include "frmUsers.h"

#include "PasswordHash.h"
#include "TextBoxHabits.h"
#include "db/DbError.h"
#include "db/VersionedWrite.h"
#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "modDBFunctionsBrindlow.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>
#include <memory>

using namespace launcherfixture;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {
// Text the form is expected to show when a save or delete finds its row changed or gone since it
// was loaded.
const QString kConcurrency = "This record has either been updated or deleted.\nForm will now refresh.";
// Text expected when a login is already taken, whether by a listed user, by a case variant, or by
// the unlisted admin.
const QString kDuplicate = "A user with this login already exists.\nPlease change it and save again.";
} // namespace

// User maintenance against a real users table; a second connection plays the other workstation.
class tst_frmUsers : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    // Created first in init and destroyed last in cleanup, so every message box the form raises
    // during a test is captured in m_fakes->messages.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<frmUsers> m_window;

    // The connection opened in init; tests read and write through it to see what the form stored.
    QSqlDatabase conn() { return launcher::DbConnection(); }

    // Replaces any earlier window, shows the new one and makes it active so focus and key checks
    // see it as a user would.
    frmUsers* open()
    {
        m_window = std::make_unique<frmUsers>();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        return m_window.get();
    }

    // Texts of column c for every top-level row, in display order, so sort order and tick marks
    // can be compared as one list.
    QStringList column(frmUsers* w, int c)
    {
        QStringList out;
        for (int i = 0; i < w->lvwUsers->topLevelItemCount(); ++i)
            out << w->lvwUsers->topLevelItem(i)->text(c);
        return out;
    }

    // First row whose login column matches exactly (case-sensitive), or nullptr when no row has
    // that login.
    QTreeWidgetItem* rowOf(frmUsers* w, const QString& login)
    {
        for (int i = 0; i < w->lvwUsers->topLevelItemCount(); ++i)
            if (w->lvwUsers->topLevelItem(i)->text(0) == login)
                return w->lvwUsers->topLevelItem(i);
        return nullptr;
    }

    // A missing login fails the test through QVERIFY, which only returns from this helper; the
    // caller goes on, but the failure is recorded.
    void select(frmUsers* w, const QString& login)
    {
        QTreeWidgetItem* row = rowOf(w, login);
        QVERIFY(row);
        w->lvwUsers->setCurrentItem(row);
    }

    // Reads concur_ts straight from the table and formats it the way the form does, so it can be
    // compared with the version a list row carries.
    QString rowVersionOf(const QString& login)
    {
        return modDBFunctionsBrindlow::RowVersionToHex(readUser(conn(), login).value("concur_ts"));
    }

    // View mode: every field and tick box locked, the list usable, the first two buttons labelled
    // Add and Edit, Add and Done always enabled.
    void checkViewMode(frmUsers* w)
    {
        QCOMPARE(w->mode(), int(frmUsers::ViewMode));
        for (QLineEdit* box : w->txtText)
            QVERIFY(!box->isEnabled());
        for (QCheckBox* c : {w->chkAdmin, w->chkXwPlus, w->chkKelda, w->chkZARN, w->chkKIRB})
            QVERIFY(!c->isEnabled());
        QVERIFY(w->lvwUsers->isEnabled());
        QCOMPARE(w->cmdCommand[0]->text(), QString("&Add"));
        QCOMPARE(w->cmdCommand[1]->text(), QString("&Edit"));
        QVERIFY(w->cmdCommand[0]->isEnabled());
        QVERIFY(w->cmdCommand[2]->isEnabled());
        // Edit and Delete are enabled only when the list has at least one row; with zero rows only
        // Add and Done remain.
        const bool any = w->lvwUsers->topLevelItemCount() > 0;
        QCOMPARE(w->cmdCommand[1]->isEnabled(), any);
        QCOMPARE(w->cmdCommand[3]->isEnabled(), any);
    }

    // Add and edit modes share one layout: all inputs open, the list locked, the first two buttons
    // relabelled Save and Cancel, Done and Delete disabled.
    void checkEditingMode(frmUsers* w, int mode)
    {
        QCOMPARE(w->mode(), mode);
        for (QLineEdit* box : w->txtText)
            QVERIFY(box->isEnabled());
        for (QCheckBox* c : {w->chkAdmin, w->chkXwPlus, w->chkKelda, w->chkZARN, w->chkKIRB})
            QVERIFY(c->isEnabled());
        QVERIFY(!w->lvwUsers->isEnabled());
        QCOMPARE(w->cmdCommand[0]->text(), QString("&Save"));
        QCOMPARE(w->cmdCommand[1]->text(), QString("&Cancel"));
        QVERIFY(!w->cmdCommand[2]->isEnabled());
        QVERIFY(!w->cmdCommand[3]->isEnabled());
    }

    // Tick states in the same order as list columns 2 to 6: Admin, Xw+, Kelda, ZARN, KIRB.
    QList<bool> ticks(frmUsers* w)
    {
        return {w->chkAdmin->isChecked(), w->chkXwPlus->isChecked(), w->chkKelda->isChecked(),
                w->chkZARN->isChecked(), w->chkKIRB->isChecked()};
    }

private slots:
    // The title that expected message boxes carry in their title bar.
    void initTestCase() { platform::setProgramTitle("TorvanSuite"); }

    // Listed by name: Amy (bea), Moe (dan), Zed (carl).
    void init()
    {
        // Fakes go in before the database is made and the connection opened, so nothing from setup
        // reaches a real dialog.
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_tdb = std::make_unique<TestDatabase>();
        const QSqlDatabase c = launcher::openDbConnection(m_tdb->dsn());
        // The admin login holds every right; tests expect it to be absent from the list but still
        // count as a taken login.
        addUser(c, "admin", "Admin", "root",
                {{"admin", 1}, {"xwplus", 1}, {"kelda", 1}, {"zarn", 1}, {"kirb", 1}});
        addUser(c, "carl", "Zed", "carlpw", {{"xwplus", 1}});
        addUser(c, "bea", "Amy", "beapw", {{"admin", 1}, {"kelda", 1}});
        // A right stored as 2 rather than 1, used to check how such values are shown and later
        // rewritten.
        addUser(c, "dan", "Moe", "danpw", {{"zarn", 2}, {"kirb", 1}});
    }

    // Teardown runs in reverse of init: window first, then the second and main connections, then
    // the database, with the fakes outliving all of them.
    void cleanup()
    {
        m_window.reset();
        db::closeConnection("second");
        launcher::closeDbConnection();
        m_tdb.reset();
        m_fakes.reset();
    }

    // Checks the window's setup, the list's content and order, the hidden data each row carries,
    // and the view-mode state after opening.
    void listsEveryUserButAdminByName()
    {
        frmUsers* w = open();
        QCOMPARE(w->windowTitle(), QString("User Maintenance"));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QStringList headers;
        for (int c = 0; c < w->lvwUsers->columnCount(); ++c)
            headers << w->lvwUsers->headerItem()->text(c);
        QCOMPARE(headers, QStringList({"Login", "Name", "Admin", "Xw+", "Kelda", "ZARN", "KIRB"}));
        // Column widths are given in twips and converted per list, so the comparison holds
        // whatever the screen's resolution.
        const int twips[] = {1500, 1500, 800, 1000, 1000, 1000, 1000};
        for (int c = 0; c < 7; ++c)
            QCOMPARE(w->lvwUsers->columnWidth(c), Twips::columnWidthTwips(w->lvwUsers, twips[c]));

        // Sorted by the Name column, not by login: Amy, Moe, Zed gives bea, dan, carl.
        QCOMPARE(column(w, 0), QStringList({"bea", "dan", "carl"}));
        QCOMPARE(column(w, 1), QStringList({"Amy", "Moe", "Zed"}));
        QCOMPARE(column(w, 2), QStringList({"X", "", ""}));
        QCOMPARE(column(w, 3), QStringList({"", "", "X"}));
        QCOMPARE(column(w, 4), QStringList({"X", "", ""}));
        QCOMPARE(column(w, 5), QStringList({"", "X", ""})); // a right of 2 is granted
        QCOMPARE(column(w, 6), QStringList({"", "X", ""}));
        for (const QString login : {"bea", "dan", "carl"}) {
            const QTreeWidgetItem* row = rowOf(w, login);
            // Each row must carry the version it was loaded with, formatted as 0x plus 16
            // uppercase hex digits, and the id of its table row.
            QCOMPARE(frmUsers::rowVersionText(row), rowVersionOf(login));
            QVERIFY(QRegularExpression("^0x[0-9A-F]{16}$").match(frmUsers::rowVersionText(row)).hasMatch());
            QCOMPARE(frmUsers::rowId(row), readUser(conn(), login).value("id").toInt());
            // Neither the password nor its hash is kept with the row.
            for (int role = Qt::UserRole; role < Qt::UserRole + 8; ++role)
                QVERIFY(!row->data(0, role).toString().startsWith("$argon2"));
        }

        // The first row is shown; a stored password never is.
        checkViewMode(w);
        // The first row is selected on open and its fields fill the boxes; the password box stays
        // empty and masked.
        QCOMPARE(w->lvwUsers->currentItem(), rowOf(w, "bea"));
        QCOMPARE(w->txtText[0]->text(), QString("bea"));
        QCOMPARE(w->txtText[1]->text(), QString("Amy"));
        QVERIFY(w->txtText[2]->text().isEmpty());
        QCOMPARE(w->txtText[2]->echoMode(), QLineEdit::Password);
        QCOMPARE(ticks(w), QList<bool>({true, false, true, false, false}));

        select(w, "dan");
        QCOMPARE(w->txtText[0]->text(), QString("dan"));
        QCOMPARE(w->txtText[1]->text(), QString("Moe"));
        QCOMPARE(ticks(w), QList<bool>({false, false, false, true, true}));
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    // With only admin in the table the list is empty, so only Add and Done work.
    void emptyListLeavesOnlyAdd()
    {
        db::exec(conn(), db::sqlText(conn(), "DELETE FROM {Users} WHERE {login} <> 'admin'"));
        frmUsers* w = open();
        QCOMPARE(w->lvwUsers->topLevelItemCount(), 0);
        checkViewMode(w);
        // Esc presses the disabled Edit: nothing happens.
        QTest::keyClick(w->lvwUsers, Qt::Key_Escape);
        QCOMPARE(w->mode(), int(frmUsers::ViewMode));
        w->cmdCommand[0]->click();
        checkEditingMode(w, frmUsers::AddMode);
    }

    // A full add: empty boxes, focus on the login, length limits, Enter moving fields, then the
    // stored values.
    void addsAUser()
    {
        frmUsers* w = open();
        w->cmdCommand[0]->click();
        checkEditingMode(w, frmUsers::AddMode);
        for (QLineEdit* box : w->txtText)
            QVERIFY(box->text().isEmpty());
        QCOMPARE(ticks(w), QList<bool>({false, false, false, false, false}));
        QCOMPARE(w->focusWidget(), w->txtText[0]);
        // Login and name accept at most 8 typed characters; a limit of 0 means none is applied.
        QCOMPARE(TextBoxHabits::typingLimit(w->txtText[0]), 8);
        QCOMPARE(TextBoxHabits::typingLimit(w->txtText[1]), 8);
        // The password box has no limit: the stored value is a hash.
        QCOMPARE(TextBoxHabits::typingLimit(w->txtText[2]), 0);

        // Blanks around login, name and password are expected to be trimmed before saving: " eve "
        // is stored as login eve.
        QTest::keyClicks(w->txtText[0], " eve ");
        // Enter moves on to the next field.
        QTest::keyClick(w->txtText[0], Qt::Key_Return);
        QCOMPARE(w->focusWidget(), w->txtText[1]);
        QTest::keyClicks(w->txtText[1], "  Eve");
        QTest::keyClicks(w->txtText[2], " Pass Word ");
        w->chkXwPlus->setChecked(true);
        w->chkKelda->setChecked(true);
        w->cmdCommand[0]->click();

        XW_VERIFY_NO_BOXES(m_fakes->messages);
        checkViewMode(w);
        const QVariantMap eve = readUser(conn(), "eve");
        QCOMPARE(eve.value("name").toString(), QString("Eve"));
        QVERIFY(!eve.value("password").toString().contains("pass", Qt::CaseInsensitive));
        // The stored value is a hash that must not contain the typed text; it verifies against
        // "pass word", so trimming and a change of case still match.
        QVERIFY(PasswordHash::verify(eve.value("password").toString(), "pass word"));
        QCOMPARE(eve.value("admin").toInt(), 0);
        QCOMPARE(eve.value("xwplus").toInt(), 1);
        QCOMPARE(eve.value("kelda").toInt(), 1);
        QCOMPARE(eve.value("zarn").toInt(), 0);
        QCOMPARE(eve.value("kirb").toInt(), 0);
        // Reloaded in name order, the first row selected.
        QCOMPARE(column(w, 0), QStringList({"bea", "eve", "dan", "carl"}));
        QCOMPARE(column(w, 3), QStringList({"", "X", "", "X"}));
        QCOMPARE(w->txtText[0]->text(), QString("bea"));
    }

    // Each row names the mode, the three box values, the expected message and the index of the box
    // that should get focus afterwards.
    void requiredFields_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const int add = frmUsers::AddMode, edit = frmUsers::EditMode;
        QTest::newRow("all empty") << add << "" << "" << "" << "Login is a required field." << 0;
        // A login of only blanks counts as empty once trimmed.
        QTest::newRow("log-in of blanks") << add << "   " << "Eve" << "pw" << "Login is a required field." << 0;
        QTest::newRow("name missing") << add << "eve" << "" << "pw" << "Name is a required field." << 1;
        QTest::newRow("password of blanks") << add << "eve" << "Eve" << "  " << "Password is a required field." << 2;
        // In edit mode the password may stay empty, so only the blank name is refused.
        QTest::newRow("editing, name missing") << edit << "bea" << " " << "" << "Name is a required field." << 1;
    }
    void requiredFields()
    {
        QFETCH(int, mode);
        QFETCH(QString, login);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, focus);
        // Counts and bea's version are taken before the save so the test can prove no insert and
        // no update reached the table.
        const int before = userCount(conn());
        const QString beaVersion = rowVersionOf("bea");
        frmUsers* w = open();
        // Add is button 0 and Edit is button 1 in view mode.
        w->cmdCommand[mode == frmUsers::AddMode ? 0 : 1]->click();
        w->txtText[0]->setText(login);
        w->txtText[1]->setText(name);
        w->txtText[2]->setText(password);
        w->cmdCommand[0]->click();

        QCOMPARE(m_fakes->messages.count(), 1);
        QCOMPARE(m_fakes->messages.last().text, message);
        QCOMPARE(m_fakes->messages.last().icon, Icon::Exclamation);
        QCOMPARE(m_fakes->messages.last().title, QString("TorvanSuite"));
        QCOMPARE(w->focusWidget(), w->txtText[focus]);
        checkEditingMode(w, mode);
        QCOMPARE(userCount(conn()), before);
        QCOMPARE(rowVersionOf("bea"), beaVersion);
        // The check removed the blanks in the boxes themselves.
        QCOMPARE(w->txtText[0]->text(), login.trimmed());
    }

    // Editing keeps the row in place and the hash unchanged unless a password is typed; a second
    // edit works without a reload.
    void editsInPlaceAndKeepsThePassword()
    {
        const QString oldHash = readUser(conn(), "bea").value("password").toString();
        frmUsers* w = open();
        w->cmdCommand[1]->click();
        checkEditingMode(w, frmUsers::EditMode);
        QCOMPARE(w->txtText[0]->text(), QString("bea"));
        QCOMPARE(w->txtText[1]->text(), QString("Amy"));
        QVERIFY(w->txtText[2]->text().isEmpty());
        QCOMPARE(ticks(w), QList<bool>({true, false, true, false, false}));
        QCOMPARE(w->focusWidget(), w->txtText[0]);

        // " Zoe " is expected to be saved trimmed, while Kelda, untouched, keeps its stored 1.
        w->txtText[1]->setText(" Zoe ");
        w->chkAdmin->setChecked(false);
        w->chkKIRB->setChecked(true);
        w->cmdCommand[0]->click();
        XW_VERIFY_NO_BOXES(m_fakes->messages);
        checkViewMode(w);
        QVariantMap bea = readUser(conn(), "bea");
        QCOMPARE(bea.value("name").toString(), QString("Zoe"));
        QCOMPARE(bea.value("admin").toInt(), 0);
        QCOMPARE(bea.value("kelda").toInt(), 1);
        QCOMPARE(bea.value("kirb").toInt(), 1);
        QCOMPARE(bea.value("password").toString(), oldHash);
        // The row keeps its place and carries the new version.
        QCOMPARE(column(w, 0), QStringList({"bea", "dan", "carl"}));
        QCOMPARE(column(w, 1), QStringList({"Zoe", "Moe", "Zed"}));
        QCOMPARE(w->lvwUsers->topLevelItem(0)->text(2), QString(""));
        QCOMPARE(w->lvwUsers->topLevelItem(0)->text(6), QString("X"));
        // The in-place row must take the version written by this save, or the next save from the
        // list would be refused as changed elsewhere.
        QCOMPARE(frmUsers::rowVersionText(w->lvwUsers->topLevelItem(0)), rowVersionOf("bea"));
        QCOMPARE(w->txtText[1]->text(), QString("Zoe"));

        // A second change without a reload; a typed password replaces the old one.
        w->cmdCommand[1]->click();
        QTest::keyClicks(w->txtText[2], "New Pass");
        w->cmdCommand[0]->click();
        QCOMPARE(m_fakes->messages.count(), 0);
        bea = readUser(conn(), "bea");
        QVERIFY(PasswordHash::verify(bea.value("password").toString(), "NEW PASS"));
        QVERIFY(!PasswordHash::verify(bea.value("password").toString(), "beapw"));

        // A right stored as 2 is saved as 1 at the next change.
        select(w, "dan");
        w->cmdCommand[1]->click();
        w->cmdCommand[0]->click();
        QCOMPARE(readUser(conn(), "dan").value("zarn").toInt(), 1);

        // The next load sorts by name.
        w->LoadUsers();
        QCOMPARE(column(w, 0), QStringList({"dan", "carl", "bea"}));
    }

    // The duplicate check is case-insensitive and covers the hidden admin login; the edit case
    // renames bea to an existing user's login.
    void secondLogInIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("login");
        QTest::newRow("new user, same log-in") << int(frmUsers::AddMode) << "carl";
        QTest::newRow("new user, other case") << int(frmUsers::AddMode) << "CARL";
        QTest::newRow("new user named admin") << int(frmUsers::AddMode) << "admin";
        QTest::newRow("changed to another's log-in") << int(frmUsers::EditMode) << "Dan";
    }
    void secondLogInIsRefused()
    {
        QFETCH(int, mode);
        QFETCH(QString, login);
        const int before = userCount(conn());
        const QString beaVersion = rowVersionOf("bea");
        frmUsers* w = open();
        w->cmdCommand[mode == frmUsers::AddMode ? 0 : 1]->click();
        w->txtText[0]->setText(login);
        w->txtText[1]->setText("Newname");
        w->txtText[2]->setText("pw");
        w->chkZARN->setChecked(true);
        w->cmdCommand[0]->click();

        // A single box with OK, an exclamation icon and its own title; nothing else may be shown.
        XW_COMPARE_BOXES(m_fakes->messages, {{kDuplicate, Buttons::Ok, Icon::Exclamation, "Invalid Login"}});
        // The form stays in the same mode with every input kept, and the login box is focused with
        // its whole text selected for retyping.
        checkEditingMode(w, mode);
        QCOMPARE(w->txtText[0]->text(), login);
        QCOMPARE(w->txtText[1]->text(), QString("Newname"));
        QVERIFY(w->chkZARN->isChecked());
        QCOMPARE(w->focusWidget(), w->txtText[0]);
        QCOMPARE(w->txtText[0]->selectedText(), login);
        QCOMPARE(userCount(conn()), before);
        QCOMPARE(rowVersionOf("bea"), beaVersion);
    }

    // The other workstation either updates or deletes bea after this form entered edit mode but
    // before it saves.
    void rowChangedElsewhereIsNotOverwritten_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("changed") << false;
        QTest::newRow("deleted") << true;
    }
    void rowChangedElsewhereIsNotOverwritten()
    {
        QFETCH(bool, deleted);
        frmUsers* w = open();
        w->cmdCommand[1]->click(); // bea
        w->txtText[1]->setText("Mine");

        // A separate named connection, so the change does not go through the form's own
        // connection.
        QSqlDatabase other = m_tdb->open("second");
        if (deleted)
            db::exec(other, db::sqlText(other, "DELETE FROM {Users} WHERE {login} = 'bea'"));
        else
            db::exec(other, db::sqlText(other, "UPDATE {Users} SET {name} = 'Theirs' WHERE {login} = 'bea'"));
        w->cmdCommand[0]->click();

        QCOMPARE(m_fakes->messages.count(), 1);
        QCOMPARE(m_fakes->messages.last().text, kConcurrency);
        QCOMPARE(m_fakes->messages.last().icon, Icon::Exclamation);
        QCOMPARE(m_fakes->messages.last().title, QString("TorvanSuite"));
        // After the concurrency message the form leaves editing and reloads from the table.
        checkViewMode(w);
        if (deleted) {
            QVERIFY(readUser(other, "bea").isEmpty());
            QCOMPARE(column(w, 0), QStringList({"dan", "carl"}));
        } else {
            QCOMPARE(readUser(other, "bea").value("name").toString(), QString("Theirs"));
            // The reload re-sorts by name: Moe, Theirs, Zed, and bea's row now carries the version
            // the other writer left.
            QCOMPARE(column(w, 1), QStringList({"Moe", "Theirs", "Zed"}));
            QCOMPARE(frmUsers::rowVersionText(rowOf(w, "bea")), rowVersionOf("bea"));
        }
    }

    void writeBetweenSaveAndVersionRead()
    {
        // Another workstation changes the row right after this save's write: the next save from the
        // list must be refused, not overwrite that change with the other writer's version.
        frmUsers* w = open();
        // The action runs between the save's write and the form's reading of the new version, so
        // the version read back belongs to the other writer.
        WriteBetween other([this] {
            const QSqlDatabase second = m_tdb->openOtherWorkstation("second");
            db::exec(second, db::sqlText(second, "UPDATE {Users} SET {name} = 'Theirs' WHERE {login} = 'bea'"));
        });
        w->cmdCommand[1]->click(); // bea
        w->txtText[1]->setText("Mine");
        w->cmdCommand[0]->click();
        // Waits for the other workstation's write to end before the checks below.
        other.finish();
        // The first save itself succeeded, so no message yet.
        QCOMPARE(m_fakes->messages.count(), 0);

        w->cmdCommand[1]->click();
        w->chkKIRB->setChecked(true);
        w->cmdCommand[0]->click();
        // The second save must be refused, as the list's version is not the one this form wrote.
        QCOMPARE(m_fakes->messages.count(), 1);
        QCOMPARE(m_fakes->messages.last().text, kConcurrency);
        QCOMPARE(readUser(conn(), "bea").value("name").toString(), QString("Theirs"));
        // Theirs and the unset KIRB show the refused save wrote nothing.
        QCOMPARE(readUser(conn(), "bea").value("kirb").toInt(), 0);
    }

    // Pasting 300 characters: login and name keep the first 8, the password box keeps all 300.
    void pastedTextKeepsToTheWidth_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("kept");
        QTest::newRow("login") << 0 << 8;
        QTest::newRow("name") << 1 << 8;
        QTest::newRow("password") << 2 << 300;
    }
    void pastedTextKeepsToTheWidth()
    {
        QFETCH(int, box);
        QFETCH(int, kept);
        frmUsers* w = open();
        w->cmdCommand[0]->click();
        QGuiApplication::clipboard()->setText(QString(300, 'q'));
        w->txtText[box]->paste();
        QCOMPARE(w->txtText[box]->text(), QString(kept, 'q'));
    }

    // A 300-character password must be typed in full, saved and verified, with no limit cutting it
    // short.
    void longPasswordWorks()
    {
        const QString password = QString(300, 'p');
        frmUsers* w = open();
        w->cmdCommand[1]->click(); // bea
        QTest::keyClicks(w->txtText[2], password);
        QCOMPARE(w->txtText[2]->text(), password);
        w->cmdCommand[0]->click();
        QCOMPARE(m_fakes->messages.count(), 0);
        QVERIFY(PasswordHash::verify(readUser(conn(), "bea").value("password").toString(), password.toUpper()));
    }

    // A stored name of 11 characters, longer than the 8 that may be typed, survives loading into
    // the box and saving another change: the limit acts on typing and pasting, not on loaded
    // values.
    void storedLoginLongerThanTheBoxIsKept()
    {
        db::exec(conn(), db::sqlText(conn(), "UPDATE {Users} SET {name} = 'Bartholomew' WHERE {login} = 'bea'"));
        frmUsers* w = open();
        select(w, "bea");
        w->cmdCommand[1]->click();
        QCOMPARE(w->txtText[1]->text(), QString("Bartholomew"));
        w->chkZARN->setChecked(true);
        w->cmdCommand[0]->click();
        QCOMPARE(readUser(conn(), "bea").value("name").toString(), QString("Bartholomew"));
    }

    // Runs the delete once declined and once confirmed.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("No") << Answer::No;
        QTest::newRow("Yes") << Answer::Yes;
    }
    void deleteAsksFirst()
    {
        QFETCH(Answer, answer);
        frmUsers* w = open();
        select(w, "dan");
        // Sets the answer the fake returns to the next question box.
        m_fakes->messages.answer(answer);
        w->cmdCommand[3]->click();

        QCOMPARE(m_fakes->messages.count(), 1);
        const auto box = m_fakes->messages.last();
        // The confirmation has no exclamation icon and its own title; the default is button index
        // 1.
        QCOMPARE(box.text, QString("Are you sure you want to delete user dan"));
        QCOMPARE(box.buttons, Buttons::YesNo);
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(box.icon, Icon::None);
        QCOMPARE(box.title, QString("Confirm Delete"));
        checkViewMode(w);
        // Declining leaves the row in the table and still selected.
        if (answer == Answer::No) {
            QVERIFY(!readUser(conn(), "dan").isEmpty());
            QCOMPARE(w->lvwUsers->currentItem(), rowOf(w, "dan"));
            return;
        }
        QVERIFY(readUser(conn(), "dan").isEmpty());
        QCOMPARE(column(w, 0), QStringList({"bea", "carl"}));
        // After a confirmed delete the list reloads and shows its first row.
        QCOMPARE(w->txtText[0]->text(), QString("bea"));

        // Deleting the last ones leaves nothing on show.
        for (int i = 0; i < 2; ++i) {
            m_fakes->messages.answer(Answer::Yes);
            w->cmdCommand[3]->click();
        }
        QCOMPARE(userCount(conn()), 1);
        checkViewMode(w);
        // With no row left to show, the boxes are cleared.
        QVERIFY(w->txtText[0]->text().isEmpty());
    }

    void deleteOfARowChangedElsewhereDeletesNothing_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("changed") << false;
        QTest::newRow("deleted") << true;
    }
    // The other workstation changes or deletes carl after the list was loaded; the confirmed
    // delete must touch nothing.
    void deleteOfARowChangedElsewhereDeletesNothing()
    {
        QFETCH(bool, deleted);
        frmUsers* w = open();
        select(w, "carl");
        QSqlDatabase other = m_tdb->open("second");
        if (deleted)
            db::exec(other, db::sqlText(other, "DELETE FROM {Users} WHERE {login} = 'carl'"));
        else
            db::exec(other, db::sqlText(other, "UPDATE {Users} SET {kirb} = 1 WHERE {login} = 'carl'"));
        m_fakes->messages.answer(Answer::Yes);
        w->cmdCommand[3]->click();

        // Two boxes: the confirmation, then the concurrency message.
        QCOMPARE(m_fakes->messages.count(), 2);
        QCOMPARE(m_fakes->messages.last().text, kConcurrency);
        QCOMPARE(m_fakes->messages.last().icon, Icon::Exclamation);
        QCOMPARE(m_fakes->messages.last().title, QString("TorvanSuite"));
        checkViewMode(w);
        if (deleted) {
            QCOMPARE(column(w, 0), QStringList({"bea", "dan"}));
        } else {
            QCOMPARE(readUser(other, "carl").value("kirb").toInt(), 1);
            // The changed row is kept and reloaded, now showing its new KIRB tick.
            QCOMPARE(column(w, 0), QStringList({"bea", "dan", "carl"}));
            QCOMPARE(rowOf(w, "carl")->text(6), QString("X"));
        }
    }

    // Esc means Edit in view mode and Cancel while editing; Cancel in add mode writes nothing;
    // Done closes.
    void cancelEscAndDone()
    {
        frmUsers* w = open();
        // Esc in view mode edits the selected user.
        QTest::keyClick(w->lvwUsers, Qt::Key_Escape);
        checkEditingMode(w, frmUsers::EditMode);
        w->txtText[1]->setText("Changed");
        w->chkXwPlus->setChecked(true);
        // Esc while editing cancels: nothing written, the row shown again.
        QTest::keyClick(w->txtText[1], Qt::Key_Escape);
        checkViewMode(w);
        QCOMPARE(w->txtText[1]->text(), QString("Amy"));
        QCOMPARE(ticks(w), QList<bool>({true, false, true, false, false}));
        QCOMPARE(readUser(conn(), "bea").value("name").toString(), QString("Amy"));

        // Add, type a login, then Cancel: the boxes show bea again and the table still holds admin
        // and the three users.
        w->cmdCommand[0]->click();
        w->txtText[0]->setText("zed");
        w->cmdCommand[1]->click();
        checkViewMode(w);
        QCOMPARE(w->txtText[0]->text(), QString("bea"));
        QCOMPARE(userCount(conn()), 4);

        // Done closes the window.
        w->cmdCommand[2]->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    // The window manager's close box is Done: it closes in view mode, and does nothing while
    // adding or editing, where Done is disabled.
    void closeBoxActsAsDone_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("closes");
        QTest::newRow("view") << int(frmUsers::ViewMode) << true;
        QTest::newRow("edit") << int(frmUsers::EditMode) << false;
        QTest::newRow("add") << int(frmUsers::AddMode) << false;
    }

    // SetMode forces the mode without clicking, so the close box is tested in each mode directly.
    void closeBoxActsAsDone()
    {
        QFETCH(int, mode);
        QFETCH(bool, closes);
        frmUsers* w = open();
        // Waits until the window is shown on screen so its window handle receives the close
        // request.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->SetMode(mode);
        w->windowHandle()->close();
        QCOMPARE(w->isVisible(), !closes);
        if (!closes) {
            checkEditingMode(w, mode);
            // Cancel returns to view mode, where the close box now works.
            w->cmdCommand[1]->click();
            w->windowHandle()->close();
            QVERIFY(!w->isVisible());
        }
        // Closing by the close box ends the dialog as accepted, the same result in every mode.
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    // No button is a default button: Enter in the list does not start adding, Enter on a check
    // box does not save.
    void enterPressesNoButton()
    {
        // No push button may be a default or auto-default, or Enter in a list or a tick box could
        // press one.
        frmUsers* w = open();
        for (QPushButton* b : w->cmdCommand)
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
        w->lvwUsers->setFocus();
        QTest::keyClick(w->lvwUsers, Qt::Key_Return);
        checkViewMode(w);

        w->cmdCommand[1]->click();
        w->txtText[1]->setText("Changed");
        w->chkKIRB->setFocus();
        QTest::keyClick(w->chkKIRB, Qt::Key_Return);
        // Both the main Return key and the keypad Enter are tried.
        QTest::keyClick(w->chkKIRB, Qt::Key_Enter);
        checkEditingMode(w, frmUsers::EditMode);
        QCOMPARE(readUser(conn(), "bea").value("name").toString(), QString("Amy"));
        QCOMPARE(m_fakes->messages.count(), 0);

        // On a button Enter presses that button.
        w->cmdCommand[0]->setFocus();
        QTest::keyClick(w->cmdCommand[0], Qt::Key_Return);
        checkViewMode(w);
        QCOMPARE(readUser(conn(), "bea").value("name").toString(), QString("Changed"));
    }

    // Without the password module a new password cannot be hashed: the reason is shown and nothing
    // is written.
    void passwordModuleMissingIsShown()
    {
        frmUsers* w = open();
        w->cmdCommand[0]->click();
        w->txtText[0]->setText("eve");
        w->txtText[1]->setText("Eve");
        w->txtText[2]->setText("pw");
        // An empty temporary folder given as the program folder, so the library is not found where
        // the form looks for it.
        QTemporaryDir programs;
        platform::setProgramFolder(programs.path());
        w->cmdCommand[0]->click();
        // Restored straight after the click so later tests find the library again.
        platform::setProgramFolder({});
        QCOMPARE(m_fakes->messages.count(), 1);
        // The message must name the full path that was searched, so the user can see where the
        // file is missing.
        QVERIFY2(m_fakes->messages.last().text.contains(programs.filePath("libxwsodium.so")),
                 qPrintable(m_fakes->messages.last().text));
        checkEditingMode(w, frmUsers::AddMode);
        QVERIFY(readUser(conn(), "eve").isEmpty());
    }

    // With the connection closed, a save failure must be shown with its own text, not mistaken for
    // a duplicate login.
    void otherFailuresAreShownAsTheyAre()
    {
        frmUsers* w = open();
        w->cmdCommand[0]->click();
        w->txtText[0]->setText("eve");
        w->txtText[1]->setText("Eve");
        w->txtText[2]->setText("pw");
        // The connection is gone: saving fails, but not because of the log-in.
        launcher::closeDbConnection();
        w->cmdCommand[0]->click();
        QCOMPARE(m_fakes->messages.count(), 1);
        QVERIFY(m_fakes->messages.last().text != kDuplicate);
        QVERIFY(!m_fakes->messages.last().text.isEmpty());
        checkEditingMode(w, frmUsers::AddMode);
        QCOMPARE(w->txtText[0]->text(), QString("eve"));

        // A failing load leaves an empty list that still lets the user leave.
        w->cmdCommand[1]->click();
        w->LoadUsers();
        QCOMPARE(m_fakes->messages.count(), 2);
        QCOMPARE(w->lvwUsers->topLevelItemCount(), 0);
        checkViewMode(w);
    }
};

XW_TEST_MAIN(tst_frmUsers, true)
#include "tst_frmUsers.moc"
