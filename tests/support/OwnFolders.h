#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Every test process gets a home, settings and runtime folder of its own: test programs run side
// by side, and the test mode of QStandardPaths alone puts them all into one ~/.qttest.
inline void useOwnFolders()
{
    static QTemporaryDir home(QDir::tempPath() + "/xwhome-XXXXXX");
    if (!home.isValid())
        qFatal("cannot create a home folder for the test");
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    const QString runtime = home.path() + "/run";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}


#ifdef QT_WIDGETS_LIB
#include <QApplication>
// For tests that need neither database nor fixed locale, only folders of their own.
#define XW_PLAIN_TEST_MAIN(TestClass)                                                            \
    int main(int argc, char** argv)                                                              \
    {                                                                                            \
        useOwnFolders();                                                                         \
        QApplication app(argc, argv);                                                            \
        TestClass tc;                                                                            \
        return QTest::qExec(&tc, argc, argv);                                                    \
    }
#endif
