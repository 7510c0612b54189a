#pragma once
#include "OwnFolders.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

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
    QApplication app(argc, argv);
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
    return QTest::qExec(&test, argc, argv);
}

#define XW_TEST_MAIN(TestClass, needsDatabase)                                                   \
    int main(int argc, char** argv)                                                              \
    {                                                                                            \
        TestClass tc;                                                                            \
        return xwTestMain(argc, argv, tc, needsDatabase);                                        \
    }

