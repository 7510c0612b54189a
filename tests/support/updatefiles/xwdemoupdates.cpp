// Writes a folder of update databases with a little reference data, and with a data source name
// loads them into that database through the periodic updates' own run, as the administration
// window does:
//
//   xwdemoupdates FOLDER [DSN]
//
// The messages that the window would show are printed.
#include "UpdateFiles.h"

#include "PeriodicUpdateRun.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QApplication>
#include <QDateTime>
#include <cstdio>

namespace {

class PrintedMessages : public platform::MessageBoxes
{
public:
    platform::Answer show(const QString& text, platform::Buttons buttons, platform::Icon, const QString& title,
                          int defaultButton) override
    {
        std::printf("%s: %s\n", qPrintable(resolveTitle(title)), qPrintable(QString(text).replace("\r\n", " / ")));
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: xwdemoupdates FOLDER [DSN]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setProgramTitle("TorvanSuite");
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        updatefiles::writeDemoFiles(folder, 2000, QDateTime(QDate::currentDate().addDays(-10), QTime(0, 0)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xwdemoupdates: %s\n", e.what());
        return 1;
    }
    std::printf("Update databases written to %s\n", qPrintable(folder));
    if (argc < 3)
        return 0;

    PrintedMessages messages;
    platform::setMessageBoxes(&messages);
    try {
        bool finished = false;
        {
            // The run holds the connection: it goes before the connection is closed.
            PeriodicUpdateRun run(db::openInstallationConnection(QString::fromLocal8Bit(argv[2])));
            run.status = [](const QString& text) { std::printf("%s\n", qPrintable(text)); };
            const platform::Outcome<bool> told = run.run(folder, {true, true, true});
            platform::msgBoxes(told.boxes);
            finished = told.result;
        }
        platform::setMessageBoxes(nullptr);
        db::closeConnection();
        return finished ? 0 : 1;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "xwdemoupdates: %s\n", qPrintable(e.text()));
        return 1;
    }
}
