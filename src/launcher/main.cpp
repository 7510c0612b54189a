#include "DbConnection.h"
#include "frm_login.h"
#include "frmConversion.h"
#include "frmPerUpdates.h"
#include "frmallexp.h"
#include "frmallimp.h"

#include "platform/Folders.h"
#include "platform/GuardedApplication.h"
#include "platform/InstallationSettings.h"
#include "platform/InstallationWarnings.h"
#include "platform/ProgramTitle.h"
#include "platform/TimeZone.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>

// The launcher's command line is the data source name, whole and untrimmed:
//
//   torvansuite TorvanDemo
//
// A shell splits a command line at blanks into separate arguments; they are joined again here
// with single blanks. A name that then holds a blank is refused when it is opened, as xwplus
// could not take it whole.
int main(int argc, char** argv)
{
    platform::nameLocalTimeZone();
    // Taken before QApplication, which removes the options it knows from argv.
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const QString commandLine = words.join(QLatin1Char(' '));

    platform::GuardedApplication app(argc, argv);
    platform::protectNewFiles();
    platform::setProgramTitle("TorvanSuite");
    for (const QString& warning : platform::installation().warnings())
        std::fprintf(stderr, "torvansuite: %s\n", qPrintable(warning));

    frmPerUpdates::registerWindow();
    frmConversion::registerWindow();
    frmallexp::registerWindow();
    frmallimp::registerWindow();

    if (!frm_login::commandLineGiven(commandLine))
        return 1;
    platform::showInstallationWarnings();
    {
        frm_login login(commandLine);
        login.exec();
    }
    launcher::closeDbConnection();
    return 0;
}
