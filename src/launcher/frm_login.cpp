/*
 * Checks a log-in against the Users table and starts the chosen application, or opens the
 * administration window. OK runs cmd_OK_Click, which needs an application chosen and then calls
 * ValidateLogin, StartChosen and Unload in that order. ValidateLogin opens a connection from the
 * command line, verifies the password hash and reads the right column named by the chosen item.
 * StartChosen then runs the administration window modally or starts the program, passing the
 * password or a one-time ticket as its secret. Unload ends the window. A refused right also
 * unloads it, while a wrong log-in can offer another try.
 */
#include "frm_login.h"

#include "DbConnection.h"
#include "XwWindows.h"
#include "TextBoxHabits.h"
#include "frmAdmin.h"

#include "LaunchTicket.h"
#include "PasswordHash.h"
#include "UserStore.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "db/UsersTable.h"
#include "platform/FocusReturn.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramStarter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace u = db::users;
using platform::Buttons;
using platform::Icon;

namespace {

struct Application
{
    const char* item;    // the list's text, also the name of its right column in Users
    const char* program; // empty: the administration window
    // The program takes a one-time ticket for the checked log-in in place of the password.
    bool ticket = false;
};

// The combo box lists these in this order, and StartChosen indexes this array by the combo's
// current index. The item text is also read as a Users column by ValidateLogin.
const Application kApplications[] = {
    {"ZARN", "zarn.exe"},
    {"KIRB", "kirb.exe"},
    {"KELDA", "kelda.exe"},
    {"XWPLUS", "xwplus.exe", true},
    {"ADMIN", ""},
};

} // namespace

frm_login::frm_login(const QString& commandLine, QWidget* parent)
    : QDialog(parent), m_commandLine(commandLine)
{
    setObjectName("frm_login");
    setWindowTitle("Torvan Suite Login");
    // No control box: the window closes only through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblLogin = new QLabel("Login ID:", this);
    txt_login = new QLineEdit(this);
    lblPassword = new QLabel("Password:", this);
    txt_pwd = new QLineEdit(this);
    txt_pwd->setEchoMode(QLineEdit::Password);
    lblApplication = new QLabel("Application:", this);
    cmbApp = new QComboBox(this);
    cmbApp->setEditable(false);
    for (const Application& a : kApplications)
        cmbApp->addItem(QString::fromLatin1(a.item));
    // No application is chosen at first, so OK is refused until the user picks one.
    cmbApp->setCurrentIndex(-1);
    cmd_OK = new QPushButton("&OK", this);
    cmd_cancel = new QPushButton("&Cancel", this);
    lblLogin->setBuddy(txt_login);
    lblPassword->setBuddy(txt_pwd);
    lblApplication->setBuddy(cmbApp);

    lblLogin->setObjectName("lblLogin");
    txt_login->setObjectName("txt_login");
    lblPassword->setObjectName("lblPassword");
    txt_pwd->setObjectName("txt_pwd");
    lblApplication->setObjectName("lblApplication");
    cmbApp->setObjectName("cmbApp");
    cmd_OK->setObjectName("cmd_OK");
    cmd_cancel->setObjectName("cmd_cancel");

    auto* fields = new QGridLayout;
    fields->addWidget(lblLogin, 0, 0);
    fields->addWidget(txt_login, 0, 1);
    fields->addWidget(lblPassword, 1, 0);
    fields->addWidget(txt_pwd, 1, 1);
    fields->addWidget(lblApplication, 2, 0);
    fields->addWidget(cmbApp, 2, 1);
    fields->setColumnMinimumWidth(1, 200);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_OK);
    buttons->addWidget(cmd_cancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addSpacing(8);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txt_login, txt_pwd);
    setTabOrder(txt_pwd, cmbApp);
    setTabOrder(cmbApp, cmd_OK);
    setTabOrder(cmd_OK, cmd_cancel);

    // Enter in either box presses OK.
    cmd_OK->setDefault(true);
    TextBoxHabits::selectTextOnEntry(txt_login);
    TextBoxHabits::selectTextOnEntry(txt_pwd);

    connect(cmd_OK, &QPushButton::clicked, this, &frm_login::cmd_OK_Click);
    connect(cmd_cancel, &QPushButton::clicked, this, &frm_login::cmd_cancel_Click);
}

bool frm_login::commandLineGiven(const QString& commandLine)
{
    // A command line of blanks alone counts as missing.
    if (!commandLine.trimmed().isEmpty())
        return true;
    platform::msgBox("Make sure the DSN to which you are attempting to login is passed as a parameter.", Buttons::Ok,
                     Icon::Critical, "Invalid Parameter");
    return false;
}

void frm_login::cmd_OK_Click()
{
    if (cmbApp->currentIndex() < 0) {
        platform::msgBox("Please select an Application to login to.", Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (!ValidateLogin())
        return;
    if (!StartChosen())
        return;
    // Reached after a program started or the administration window closed, so a successful log-in
    // always ends the launcher.
    Unload();
}

void frm_login::cmd_cancel_Click()
{
    Unload();
}

void frm_login::reject()
{
    cmd_cancel_Click();
}

void frm_login::Unload()
{
    m_unloaded = true;
    // Every unload closes with Rejected, so the exec() result tells nothing; isUnloaded() is the
    // record.
    done(QDialog::Rejected);
}

bool frm_login::ValidateLogin()
{
    const QString item = cmbApp->currentText();
    bool found = false;
    try {
        // Each attempt opens the connection again from the command line.
        const QSqlDatabase conn = launcher::openDbConnection(m_commandLine);
        const db::RecordSet rs = UserStore::byLogin(conn, txt_login->text().trimmed());
        // An unknown login and a wrong password both leave found false and get the same message.
        if (!rs.isEmpty() && PasswordHash::verify(rs.text(u::password), txt_pwd->text())) {
            found = true;
            // Kept for StartChosen, which issues the ticket for this user.
            m_userId = rs.value(u::ID).toInt();
            const QVariant right = rs.value(item);
            // A missing right unloads the window at once, with no retry.
            if (right.isNull() || right.toLongLong() == 0) {
                platform::msgBox("You are not authorized to use " + item + ".  Please see your administrator.",
                                 Buttons::Ok, Icon::Critical);
                Unload();
                return false;
            }
        }
    } catch (const db::DbError& e) {
        // Errors return false with the window left open, so the user can try again.
        forms::showDbError(e, {forms::DbErrorForm::Description, {}, platform::Icon::None, {}});
        return false;
    } catch (const std::exception& e) {
        platform::msgBox(QString::fromLocal8Bit(e.what()));
        return false;
    }
    if (found)
        return true;

    if (platform::msgBox("Invalid user id/password.\nDo you want to try to login again?", Buttons::YesNo,
                         Icon::Critical) == platform::Answer::Yes) {
        txt_pwd->clear();
        txt_login->clear();
        // Also once the window manager hands the activation back after the message, which would
        // otherwise give the focus back to the control that pressed OK.
        platform::focusOn(txt_login);
    } else {
        Unload();
    }
    return false;
}

bool frm_login::StartChosen()
{
    // The index is not negative here, since cmd_OK_Click refused a missing choice.
    const Application& app = kApplications[cmbApp->currentIndex()];
    if (!*app.program) {
        frmAdmin admin(m_commandLine, this);
        // Returns true once the administration window is closed, so the log-in window unloads
        // after it.
        XwWindows::runModal(admin);
        return true;
    }
    // Passed exactly as typed and received: the check above trimmed only its own copies. The
    // password, or the ticket, goes through the started program's standard input, never on its
    // command line, which every local user can read; its field holds "-" in its stead.
    QString secret = txt_pwd->text().isNull() ? QStringLiteral("") : txt_pwd->text();
    if (app.ticket) {
        try {
            // For a ticket program the ticket replaces the password as the secret; it is issued on
            // the connection ValidateLogin opened.
            secret = LaunchTicket::issue(launcher::DbConnection(), m_userId);
        } catch (const db::DbError& e) {
            forms::showDbError(e, {forms::DbErrorForm::Description, {}, platform::Icon::None, {}});
            return false;
        }
    }
    // The arguments are the login as typed, "-" in the password's place, and the data source
    // command line.
    const platform::StartResult started = platform::programStarter().startByName(
        QString::fromLatin1(app.program), {txt_login->text(), QStringLiteral("-"), m_commandLine}, {}, secret);
    if (!started) {
        // A ticket for a program that never started is withdrawn; a failure to withdraw it is
        // ignored.
        if (app.ticket) {
            try {
                LaunchTicket::withdraw(launcher::DbConnection(), secret);
            } catch (const db::DbError&) {
                // It lapses on its own.
            }
        }
        // The window stays open after the failure is shown, so the user can try again.
        platform::msgBox(started.error);
        return false;
    }
    return true;
}
