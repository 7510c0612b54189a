#include "CalendarWindows.h"
#include "CustomerWindows.h"
#include "LookupWindows.h"
#include "MaintenanceWindows.h"
#include "ProposalWindows.h"
#include "ReportWindows.h"
#include "Xwdeclr.h"
#include "XwdeclrStartup.h"

#include "db/Connection.h"
#include "platform/Folders.h"
#include "platform/GuardedApplication.h"
#include "platform/MessageBoxes.h"
#include "platform/TimeZone.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <cstdio>
#include <fontconfig/fontconfig.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

// Start-up probe for the start-up benchmark (bench/startup). With XWPLUS_STARTUP_PROBE set the
// program runs its start-up as always, message boxes included, but no box waits for a person:
// each is written to standard error and answered with its default button. Once the start window
// is up and its notices are done, the program prints one line
//     xwplus-startup-done <milliseconds since main() began> <milliseconds since the epoch>
// to standard output and ends, closing everything as EXIT does.
class ProbeMessageBoxes : public platform::MessageBoxes
{
public:
    platform::Answer show(const QString& text, platform::Buttons buttons, platform::Icon, const QString& title,
                          int defaultButton) override
    {
        std::fprintf(stderr, "xwplus message [%s]: %s\n", qPrintable(resolveTitle(title)),
                     qPrintable(QString(text).replace('\n', " | ")));
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override
    {
        return defaultText;
    }
};

// Everything on standard input, where the launcher hands over its ticket; nothing from a
// terminal, which no launcher is.
QString ticketFromLauncher()
{
    if (isatty(STDIN_FILENO))
        return {};
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(in.readAll());
}

// Reads the system's font configuration on a thread of its own from the start, and fills Qt's font
// database from it once the application object is there (start()), until waited for. The thread
// is made before anything else: no thread can be made while another one loads a library, which
// the opening's thread does for a while (the data source's driver).
class FontsAhead
{
public:
    FontsAhead() : m_thread([this] {
        // Needs no application object; Qt's font database then finds it read.
        FcInit();
        if (m_go.get_future().get())
            QFontDatabase::families();
    })
    {
    }
    ~FontsAhead() { wait(); }
    void start() { decide(true); }
    void wait()
    {
        decide(false);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void decide(bool fill)
    {
        if (!m_decided) {
            m_decided = true;
            m_go.set_value(fill);
        }
    }
    std::promise<bool> m_go;
    bool m_decided = false;
    std::thread m_thread;
};

} // namespace

int main(int argc, char** argv)
{
    platform::nameLocalTimeZone();
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The command line is the launcher's (log-in, "-", data source) and is read before Qt sees
    // it: Qt would take a log-in such as "-reverse" or "-style" for one of its own options.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The font database's first filling (reading the system's font configuration) is a good part
    // of start-up: it runs beside Qt's start and the connection; the first text waits for it.
    FontsAhead fonts;
    // New files are the user's alone from here on, the connection's included.
    platform::protectNewFiles();
    // The connection, the log-in's check and the first reads start before Qt's own start.
    std::unique_ptr<Xwdeclr::Opening> opening = Xwdeclr::StartOpening(arguments, ticketFromLauncher);
    int qtArgc = 1;
    platform::GuardedApplication app(qtArgc, argv);
    app.setApplicationName("Xwplus");
    fonts.start();

    const bool probe = qEnvironmentVariableIsSet("XWPLUS_STARTUP_PROBE");
    ProbeMessageBoxes probeBoxes;
    if (probe)
        platform::setMessageBoxes(&probeBoxes);

    CalendarWindows::registerWindows();
    customers::registerWindows();
    maintenance::registerWindows();
    proposals::registerWindows();
    ReportWindows::registerWindows();
    LookupWindows::registerWindows();
    const bool started = Xwdeclr::Main(arguments, ticketFromLauncher, std::move(opening));
    fonts.wait();
    if (!started) {
        db::closeConnection();
        return 1;
    }
    if (probe) {
        std::printf("xwplus-startup-done %lld %lld\n", static_cast<long long>(sinceStart.elapsed()),
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        Xwdeclr::EndProgram();
        db::closeConnection();
        return 0;
    }
    const int status = app.exec();
    // Closing the frame ends the program too; the connection goes with it.
    db::closeConnection();
    return status;
}
