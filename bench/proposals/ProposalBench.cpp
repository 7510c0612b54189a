/*
 * Runs a proposal benchmark on each backend. Without --one, the program starts itself twice, once
 * with XW_TEST_BACKEND set to sqlite and once with pg, and forwards each child's output. With
 * --one, it measures in place on the backend the environment selects. Before that, windowsMain
 * sets up the Qt side: the program's own folders, a message filter, the offscreen platform unless
 * another is set, test-mode paths and US English.
 */
#include "ProposalBench.h"
#include "OwnFolders.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>

namespace bench {

int onEachBackend(const QCoreApplication& app, const std::function<int(int runs)>& measure)
{
    const QStringList args = app.arguments();
    // "bench 3" gives 3 runs, and each child gets "--one 3", read back as args[2]. Without a count
    // the default is 7, and the count is never below 1.
    const int runs = args.size() > 1 && args[1] != "--one" ? qMax(1, args[1].toInt()) : 7;
    if (args.contains("--one")) {
        QString why;
        if (!TestDatabase::available(&why)) {
            std::printf("  skipped: %s\n", qPrintable(why));
            return 0;
        }
        TestDatabase::setUpEnvironment();
        return measure(args.size() > 2 ? qMax(1, args[2].toInt()) : runs);
    }
    for (const char* backend : {"sqlite", "pg"}) {
        std::printf("%s:\n", backend);
        std::fflush(stdout);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XW_TEST_BACKEND", backend);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(app.applicationFilePath(), {"--one", QString::number(runs)});
        // Each child is awaited without a time limit. Its exit code is not checked, and the parent
        // always returns 0.
        p.waitForFinished(-1);
    }
    return 0;
}

namespace {

// The offscreen platform's notes on what it cannot do with windows are no figures.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    qt_message_output(type, context, message);
}

} // namespace

int windowsMain(int argc, char** argv, const std::function<int(int runs)>& measure)
{
    useOwnFolders();
    qInstallMessageHandler(quietHandler);
    // A platform already set in QT_QPA_PLATFORM is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return onEachBackend(app, measure);
}

} // namespace bench
