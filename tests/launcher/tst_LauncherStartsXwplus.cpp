// The real launcher window starting the real xwplus: the password stays in the launcher, xwplus
// gets a one-time ticket through its standard input, and neither shows in its argv or environment.
#include "TestMain.h"
#include "MessageBoxChecks.h"

#include "LauncherFixture.h"

#include "DbConnection.h"
#include "frm_login.h"

#include "db/DlrDataTable.h"
#include "db/Sql.h"
#include "db/TempDataTable.h"
#include "fakes/ScopedFakes.h"
#include "platform/DetachedProgramStarter.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <fcntl.h>
#include <unistd.h>

using namespace launcherfixture;

namespace {

// The real starter, remembering the process it started.
class RecordingStarter : public platform::DetachedProgramStarter
{
public:
    platform::StartResult startPath(const QString& path, const QStringList& arguments, const QString& secret) override
    {
        last = DetachedProgramStarter::startPath(path, arguments, secret);
        return last;
    }
    platform::StartResult last;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sends this process's standard output and error to a file while it lives, so that a program
// started meanwhile writes there.
class OutputTo
{
public:
    explicit OutputTo(const QString& path)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        m_out = ::dup(STDOUT_FILENO);
        m_err = ::dup(STDERR_FILENO);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~OutputTo()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_out, STDOUT_FILENO);
        ::dup2(m_err, STDERR_FILENO);
        ::close(m_out);
        ::close(m_err);
    }

private:
    int m_out = -1;
    int m_err = -1;
};

} // namespace

class tst_LauncherStartsXwplus : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        platform::setProgramTitle("TorvanSuite");
        m_tdb = std::make_unique<TestDatabase>();
        QSqlDatabase seed = m_tdb->open("seed");
        namespace d = db::dlrdata;
        namespace t = db::tempdata;
        db::insertRows(seed, d::table, {d::DEALERSHIP_NAME, d::MARK_UP_FACTOR}, {{"Test Lift Trucks", 1.0}});
        db::insertRows(seed, t::table, {t::Version, t::Date},
                       {{"U.S.", QDateTime(QDate::currentDate().addDays(-5), QTime(0, 0))}});
        seed = QSqlDatabase();
        db::closeConnection("seed");
        // xwplus reports its start-up instead of waiting for a person (see src/quoting/main.cpp).
        qputenv("XWPLUS_STARTUP_PROBE", "1");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    }

    void cleanupTestCase() { m_tdb.reset(); }

    void ticketTravelsThroughThePipe_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("blank inside") << "blank" << "two words";
        QTest::newRow("blanks at the ends") << "padded" << "  Padded ";
        QTest::newRow("quotes") << "quotes" << "it's \"so\"";
        QTest::newRow("non-ASCII") << "accents" << QString::fromUtf8("Grüße ñ €");
        QTest::newRow("looks like an option") << "option" << "-reverse";
        QTest::newRow("empty") << "empty" << "";
        // Qt would take these log-ins for its own options were xwplus to let it see them.
        QTest::newRow("log-in -reverse") << "-reverse" << "Secret7";
        QTest::newRow("log-in -style") << "-style" << "Secret7";
    }
    void ticketTravelsThroughThePipe()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        {
            QSqlDatabase seed = m_tdb->open("seed");
            addUser(seed, login, login, password, {{"xwplus", 1}});
        }
        db::closeConnection("seed");

        fakes::ScopedFakes fakes;
        // The ticket's time is the launcher's; xwplus reads the real clock.
        fakes.clock.set(QDateTime::currentDateTime());
        RecordingStarter starter;
        platform::setProgramStarter(&starter);
        platform::setProgramFolder(QString(XW_BIN_DIR));
        QTemporaryDir run;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run.path()));
        const QString output = run.filePath("xwplus.out");

        frm_login window(m_tdb->dsn());
        window.show();
        window.txt_login->setText(login);
        window.txt_pwd->setText(password);
        window.cmbApp->setCurrentIndex(window.cmbApp->findText("XWPLUS"));
        {
            OutputTo redirect(output);
            QTest::mouseClick(window.cmd_OK, Qt::LeftButton);
        }
        platform::setProgramStarter(nullptr);
        platform::setProgramFolder({});
        launcher::closeDbConnection();
        XW_VERIFY_NO_BOXES(fakes.messages);
        QVERIFY2(starter.last.ok, qPrintable(starter.last.error));
        QVERIFY(window.isUnloaded());

        // What every local user sees of the running program.
        const QString proc = "/proc/" + QString::number(starter.last.pid);
        const QByteArray cmdline = readAll(proc + "/cmdline");
        QCOMPARE(cmdline, QFile::encodeName(QString(XW_BIN_DIR) + "/xwplus") + '\0' + login.toLocal8Bit() + '\0' + "-"
                              + '\0' + m_tdb->dsn().toLocal8Bit() + '\0');
        if (password.trimmed().size() > 1) {
            QVERIFY(!cmdline.contains(password.toUtf8()));
            QVERIFY(!readAll(proc + "/environ").contains(password.toUtf8()));
        }

        // xwplus redeemed the ticket it read and came up to its start window.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(output).contains("xwplus-startup-done"), 30000);
        QVERIFY2(!readAll(output).contains("xwplus message"), readAll(output).constData());
        {
            QSqlDatabase seed = m_tdb->open("seed");
            QCOMPARE(db::scalar(seed, db::sqlText(seed, "SELECT count(*) FROM {LaunchTickets}")).toInt(), 0);
        }
        db::closeConnection("seed");
    }
};

XW_TEST_MAIN(tst_LauncherStartsXwplus, true)
#include "tst_LauncherStartsXwplus.moc"
