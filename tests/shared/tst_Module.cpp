// The libraries that few uses need are not loaded when a program starts: they sit in modules that
// the programs load from their folder on first use, and a module that cannot be loaded is named
// with the reason.
#include "TestMain.h"

#include "PasswordHash.h"
#include "platform/Folders.h"
#include "platform/Module.h"
#include "platform/Sheet.h"
#include "platform/SheetXlsx.h"

#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// The NEEDED entries of a program in the build's program folder.
QStringList neededBy(const QString& program)
{
    // readelf -d prints the program's dynamic section, where each NEEDED line ends with the
    // library's file name in square brackets; the expression below captures that name.
    QProcess readelf;
    readelf.start("readelf", {"-d", QDir(XW_BIN_DIR).filePath(program)});
    // If readelf cannot be started or fails, its output is empty and the list stays empty; the
    // libQt6Core check in the test then fails instead of passing with nothing to look at.
    readelf.waitForFinished();
    QStringList needed;
    // Static, so the expression is built once and shared by all eighteen data rows.
    static const QRegularExpression entry(R"(\(NEEDED\).*\[(.+)\])");
    for (const QString& line : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split('\n'))
        if (const QRegularExpressionMatch m = entry.match(line); m.hasMatch())
            needed << m.captured(1);
    return needed;
}

// Each use reaches a module by its own path: a direct function lookup, a spreadsheet export, a
// password hash and a password check.
enum class Use { Function, XlsxExport, PasswordHash, PasswordCheck };

// What the use reports; empty when it works.
QString errorOf(Use use, const QString& module, const QString& folder)
{
    // Filled either through the use's error out parameter or from a caught runtime_error; a use
    // that reports neither way leaves it empty.
    QString error;
    try {
        switch (use) {
        case Use::Function:
            // No module exports this name, so even when the file loads the lookup fails, which
            // gives the "has no function" reason.
            platform::Module(module).symbol("xwNoSuchFunction", &error);
            break;
        case Use::XlsxExport:
            // A one-cell sheet written inside the temporary folder, so a successful export leaves
            // nothing behind once that folder is removed.
            platform::writeSheetXlsx(platform::Sheet(1, 1), QDir(folder).filePath("out.xlsx"), &error);
            break;
        case Use::PasswordHash:
            // The password uses take no error parameter, so a module that cannot be loaded can
            // only surface as the runtime_error caught below.
            PasswordHash::hash("pw");
            break;
        case Use::PasswordCheck:
            PasswordHash::verify("$argon2id$v=19$m=19456,t=2,p=1$c2FsdHNhbHQ$aGFzaA", "pw");
            break;
        }
    } catch (const std::runtime_error& e) {
        // what() is a narrow string, hence the conversion to QString.
        error = QString::fromLocal8Bit(e.what());
    }
    return error;
}

} // namespace

class tst_Module : public QObject
{
    Q_OBJECT

private slots:
    // Three programs times six libraries gives 18 rows, each named by its pair so a failure says
    // which program needed which library.
    void programsStartWithoutRarelyUsedLibraries_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("library");
        for (const char* program : {"xwplus", "torvansuite", "torvaninstall"})
            for (const char* library : {"libQt6Charts", "libQt6OpenGL", "libxlsxwriter", "libminizip", "libcrypto", "libsodium"})
                QTest::addRow("%s %s", program, library) << program << library;
    }
    void programsStartWithoutRarelyUsedLibraries()
    {
        QFETCH(QString, program);
        QFETCH(QString, library);
        const QStringList needed = neededBy(program);
        // Guards against a vacuous pass: if readelf gave nothing, the loop below would find no
        // forbidden library.
        QVERIFY2(needed.contains("libQt6Core.so.6"), qPrintable(program + " read as: " + needed.join(' ')));
        for (const QString& n : needed)
            QVERIFY2(!n.startsWith(library), qPrintable(program + " needs " + n));
    }

    void unloadableModuleIsNamed_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QString>("reason");
        // The dynamic loader's own text for a file that is absent.
        const QString missing = "cannot open shared object file";
        QTest::newRow("module file missing") << int(Use::Function) << "libxwnosuch.so" << false << missing;
        QTest::newRow("xlsx export") << int(Use::XlsxExport) << "libxwxlsx.so" << false << missing;
        QTest::newRow("password hash") << int(Use::PasswordHash) << "libxwsodium.so" << false << missing;
        QTest::newRow("password check") << int(Use::PasswordCheck) << "libxwsodium.so" << false << missing;
        // A module of another version: the file is there, the function is not.
        QTest::newRow("function missing") << int(Use::Function) << "libxwxlsx.so" << true
                                          << "has no function xwNoSuchFunction";
    }
    void unloadableModuleIsNamed()
    {
        QFETCH(int, use);
        QFETCH(QString, module);
        QFETCH(bool, fileThere);
        QFETCH(QString, reason);
        // The temporary folder starts empty, so the only module that can be found there is the one
        // linked in below.
        QTemporaryDir programs;
        if (fileThere)
            QVERIFY(QFile::link(QDir(XW_BIN_DIR).filePath(module), programs.filePath(module)));
        platform::setProgramFolder(programs.path());
        const QString error = errorOf(Use(use), module, programs.path());
        // Reset before the checks, because a failing QVERIFY returns at once and would otherwise
        // leave later tests pointing at a folder that is about to be removed.
        platform::setProgramFolder({});
        // The message must carry the full path that was tried, not just the module's name.
        QVERIFY2(error.contains(programs.filePath(module)), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

XW_TEST_MAIN(tst_Module, false)
#include "tst_Module.moc"
