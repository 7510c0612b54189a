#pragma once
#include "OwnFolders.h"
#include "TestDatabase.h"

#include <QLocale>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
// Tests of the data layer run as its users without windows do (the installation tool): with no
// GUI library in the process at all.
using TestApplication = QCoreApplication;

inline bool guiLibraryLoaded()
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Gui");
}
#endif

// A number as its exact text: QCOMPARE on two doubles is fuzzy and lets a wrong cent pass, so
// amounts are compared as QCOMPARE(exact(a), exact(b)).
inline QString exact(double v)
{
    return QString::number(v, 'g', 17);
}

// Exit status that CTest reads as "skipped".
inline constexpr int kSkipped = 77;

inline int xwTestMain(int argc, char** argv, QObject& test, bool needsDatabase)
{
    useOwnFolders();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("TZ", "America/Chicago");
    TestApplication app(argc, argv);
#ifndef QT_WIDGETS_LIB
    if (guiLibraryLoaded()) {
        std::printf("FAIL: the data layer pulled Qt's GUI library into a program without windows\n");
        return 1;
    }
#endif
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QStandardPaths::setTestModeEnabled(true);
    if (needsDatabase) {
        QString why;
        if (!TestDatabase::available(&why)) {
            std::printf("SKIP: %s\n", qPrintable(why));
            return kSkipped;
        }
    }
    TestDatabase::setUpEnvironment();
    db::setCheckSqlNames(true);
    db::setCheckThreads(true);
    const int failed = QTest::qExec(&test, argc, argv);
    try {
        TestDatabase::dropTemplate();
    } catch (const std::exception& e) {
        std::printf("could not drop the template database: %s\n", e.what());
    }
    return failed;
}

// Windows that grow into the screen are tried on screens of a clerk's sizes, not on the offscreen
// platform's one of 800 x 600: the first 1280 x 1024, the second, right of it, 1024 x 768. Their
// description is written into dir, which must outlive the application.
inline void useClerksScreens(const QTemporaryDir& dir)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!dir.isValid() || !(platform.isEmpty() || platform == "offscreen"))
        return;
    QFile config(dir.filePath("screens.json"));
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(R"({"screens": [
        {"name": "Clerk", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Small", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

#define XW_TEST_MAIN_ON_CLERKS_SCREENS(TestClass, needsDatabase)                                 \
    int main(int argc, char** argv)                                                              \
    {                                                                                            \
        QTemporaryDir dir;                                                                       \
        useClerksScreens(dir);                                                                   \
        TestClass tc;                                                                            \
        return xwTestMain(argc, argv, tc, needsDatabase);                                        \
    }

#define XW_TEST_MAIN(TestClass, needsDatabase)                                                   \
    int main(int argc, char** argv)                                                              \
    {                                                                                            \
        TestClass tc;                                                                            \
        return xwTestMain(argc, argv, tc, needsDatabase);                                        \
    }

