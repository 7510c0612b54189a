// The installation tool: creates or upgrades the shared database behind a data source name and
// keeps the log-ins that the installation owns. Passwords come on standard input, never as
// arguments, so they do not show in the process list.
#include "Installer.h"

#include "AccessCode.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/UsersTable.h"
#include "platform/Folders.h"
#include "platform/InstallationSettings.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

// Printed to standard output, with exit code 0, when help is asked for. Printed to standard error,
// with code 2, on any argument list no command matches.
static const char* kUsage =
    "usage: torvaninstall COMMAND DSN [LOGIN]\n"
    "  schema DSN               create the tables, or add what an older database lacks\n"
    "  admin DSN                create the \"admin\" log-in with every right\n"
    "  set-password DSN LOGIN   set a log-in's password\n"
    "  add-user DSN LOGIN RIGHT...  add a log-in with the rights named (zarn kirb kelda xwplus admin)\n"
    "  set-access-code DSN      set the code that opens the confidential customer terms\n"
    "  --help                   show this text\n"
    "Passwords and the access code are read from standard input (one line; empty ones are\n"
    "refused). The database user and password come from the installation settings file\n"
    "(torvansuite.conf beside the programs, or TORVANSUITE_CONF).\n";

// Reads one line from standard input. Echo is turned off only when that input is a terminal, so a
// password piped in is read the same way without the terminal calls.
static QString readPassword(const QString& prompt)
{
    const bool tty = isatty(STDIN_FILENO);
    termios old{};
    if (tty) {
        // The prompt goes to standard error, so standard output carries only the command's result.
        std::fprintf(stderr, "%s", qPrintable(prompt));
        // The settings saved here are put back once the line has been read.
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    // At the end of input this gives an empty string, which every caller refuses.
    const QString line = in.readLine();
    if (tty) {
        // The user's Enter was not echoed, so a newline is written to keep later output off the
        // prompt's line.
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    return line;
}

static int fail(const QString& message)
{
    // simplified joins a message of several lines, such as a driver's error, into one line. The
    // exit code is 1.
    std::fprintf(stderr, "torvaninstall: %s\n", qPrintable(message.simplified()));
    return 1;
}

// A new password: one line, not empty (blanks alone count as empty, as at a log-in).
static bool readNewPassword(const QString& prompt, QString& password)
{
    password = readPassword(prompt);
    // Only the emptiness test trims. The password itself keeps any leading or trailing blanks.
    return !password.trimmed().isEmpty();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    platform::protectNewFiles();
    // Drops the program's own name, leaving the command first and the DSN second.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const QString command = args[0];
    const QString dsn = args[1];
    // The log-in length and the rights are checked before the settings are read or a connection is
    // opened. A bad right therefore fails with code 1 and never touches the database.
    if (command == "add-user" && args.size() >= 3) {
        if (args[2].trimmed().size() > 8)
            return fail("a log-in has at most 8 characters");
        // Rights are matched in any letter case against db::users::rights; the message lists the
        // accepted names.
        for (const QString& right : args.mid(3)) {
            if (!db::users::rights.contains(right, Qt::CaseInsensitive))
                return fail("unknown right \"" + right + "\"; the rights are " + db::users::rights.join(' '));
        }
    }
    platform::InstallationSettings settings;
    settings.load();
    // Settings warnings are printed but do not stop the command.
    for (const QString& w : settings.warnings())
        std::fprintf(stderr, "torvaninstall: warning: %s\n", qPrintable(w));

    // Closed before the program ends, with the statements it kept, which the driver would refuse
    // to let go of at exit.
    struct CloseAtEnd
    {
        // The destructor runs on every return after this point, including the early fail returns
        // inside try and the returns from the catch blocks.
        ~CloseAtEnd() { db::closeConnection(); }
    } closeAtEnd;
    try {
        // A refused database user or password names the settings file to correct, as the programs do.
        QSqlDatabase conn = db::openInstallationConnection(dsn);
        // A command whose argument count does not fit, such as set-password without a log-in,
        // falls through to the usage text and code 2.
        if (command == "schema") {
            const QStringList done = Installer::installSchema(conn);
            std::printf("%s\n", done.isEmpty() ? "schema up to date; nothing changed"
                                               : qPrintable("added: " + done.join(", ")));
        } else if (command == "admin") {
            QString pw;
            if (!readNewPassword("Password for admin: ", pw))
                return fail("the admin password must not be empty");
            std::printf("%s\n", Installer::createAdmin(conn, pw) ? "admin created" : "admin exists; unchanged");
        } else if (command == "set-password" && args.size() == 3) {
            QString pw;
            if (!readNewPassword("New password for " + args[2] + ": ", pw))
                return fail("the password must not be empty");
            if (!Installer::setPassword(conn, args[2], pw))
                return fail("no log-in \"" + args[2] + "\"");
            std::printf("password set\n");
        } else if (command == "add-user" && args.size() >= 3) {
            QString pw;
            if (!readNewPassword("Password for " + args[2] + ": ", pw))
                return fail("the password must not be empty");
            // The trimmed log-in also serves as the user's name.
            std::printf("%s\n", Installer::addUser(conn, args[2].trimmed(), args[2].trimmed(), pw, args.mid(3))
                                    ? "user created" : "user exists; unchanged");
        } else if (command == "set-access-code" && args.size() == 2) {
            const QString code = readPassword("Access code for the confidential customer terms: ");
            if (code.trimmed().isEmpty())
                return fail("the access code must not be empty");
            // Only the emptiness test trims; the code is passed on exactly as typed.
            AccessCode::set(conn, code);
            std::printf("access code set\n");
        } else {
            std::fprintf(stderr, "%s", kUsage);
            return 2;
        }
    } catch (const db::DbError& e) {
        // A database error reports its own description. Any other standard exception reports its
        // what() text, read in the local 8-bit encoding.
        return fail(e.description());
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
