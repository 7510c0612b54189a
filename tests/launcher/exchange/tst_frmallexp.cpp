/*
 * Drives the export window against a test database that fillExchangeData fills once for the whole
 * run, through the connection initTestCase opens. Each test gets fresh fakes, a temporary data
 * folder and a new window, and cleanup tears them down in reverse order. Tests tick group boxes,
 * change the sub-table selection in txtImport and press one of the cmdExport buttons. They then
 * check the files left in the destination folder, the message label and the record counter. The
 * entries() and written() helpers turn the list widget and the folder into string lists for
 * comparison.
 */
#include "TestMain.h"

#include "ExchangeFixture.h"
#include "frmallexp.h"

#include "DbConnection.h"
#include "XwWindows.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace exchangefixture;

// The export window as a person uses it: the groups and their sub-tables, the folder, the run.
class tst_frmallexp : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    // Replaces the message boxes and the folder chooser while it lives; tests read the boxes shown
    // and set the chooser's answer through it.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<frmallexp> m_w;

    QStringList entries() const
    {
        QStringList out;
        // Each unselected entry gets a tag, so one comparison checks both the order of the list
        // and its selection.
        for (int i = 0; i < m_w->txtImport->count(); ++i)
            out << m_w->txtImport->item(i)->text() + (m_w->txtImport->item(i)->isSelected() ? "" : " (not selected)");
        return out;
    }
    // Reads the folder named in txtDest at call time, so it follows a folder picked through
    // cmdDesc.
    QStringList written() const { return QDir(m_w->txtDest->text()).entryList(QDir::Files); }

private slots:
    void initTestCase()
    {
        platform::setProgramTitle("TorvanSuite");
        m_tdb = std::make_unique<TestDatabase>();
        launcher::openDbConnection(m_tdb->dsn());
        fillExchangeData(launcher::DbConnection());
    }

    void init()
    {
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_dir = std::make_unique<QTemporaryDir>();
        // The data folder is set before the window is built and shown, since load() expects the
        // default destination under it.
        platform::setDataFolder(m_dir->filePath("data"));
        m_w = std::make_unique<frmallexp>();
        m_w->show();
    }

    void cleanup()
    {
        // The window goes first, while the data folder and the fakes are still alive; the
        // temporary folder is removed only after the data folder setting is cleared.
        m_w.reset();
        platform::setDataFolder({});
        m_dir.reset();
        m_fakes.reset();
    }

    void cleanupTestCase()
    {
        launcher::closeDbConnection();
        m_tdb.reset();
    }

    void load()
    {
        QCOMPARE(m_w->windowTitle(), QString("TorvanSuite Export"));
        // The default destination is Import_Export under the data folder, with a trailing slash,
        // and the folder exists once the window is open.
        QCOMPARE(m_w->txtDest->text(), QDir(m_dir->filePath("data")).filePath("Import_Export") + "/");
        QVERIFY(QDir(m_w->txtDest->text()).exists());
        QCOMPARE(m_w->LBLERR->text(), QString());
        QCOMPARE(m_w->lblMessage->text(), QString("Message Area"));
        QVERIFY(!m_w->lblSelctionExplaination[1]->isVisible());
        QCOMPARE(m_w->txtImport->count(), 0);
        for (QCheckBox* box : m_w->chkIESelection)
            QVERIFY(!box->isChecked());
        QCOMPARE(m_w->findChild<QPushButton*>("cmdExport_1")->text(), QString("&Replace"));
    }

    // Every click of a group box builds the list anew with every entry selected.
    void listRebuiltAtEachClick()
    {
        m_w->chkIESelection[2]->click();
        // Group 2 alone lists two sub-tables; clicking group 0 next rebuilds the whole list with
        // groups 0 and 2 in group order, and the deselected Job Code is selected again.
        QCOMPARE(entries(), (QStringList{"WO parts", "Job Code"}));
        m_w->txtImport->item(1)->setSelected(false);
        m_w->chkIESelection[0]->click();
        QCOMPARE(entries(), (QStringList{"Contact", "Department", "Applications", "Technicians", "DeptHours", "WO parts",
                                         "Job Code"}));
        m_w->txtImport->item(0)->setSelected(false);
        m_w->chkIESelection[3]->click(); // no sub-tables of its own, but the list is built again
        QCOMPARE(entries().first(), QString("Contact"));
        m_w->chkIESelection[0]->click();
        // Unticking group 0 and ticking group 1 leaves groups 1, 2 and 3 ticked; group 1's
        // Attachment and Warranty come ahead of group 2's entries.
        m_w->chkIESelection[1]->click();
        QCOMPARE(entries(), (QStringList{"Attachment", "Warranty", "WO parts", "Job Code"}));
    }

    void workOrderAloneAndDeselectedEntries()
    {
        m_w->chkIESelection[2]->click();
        m_w->txtImport->item(0)->setSelected(false); // WO parts
        m_w->cmdExport[1]->click();
        // With WO parts deselected, the run still writes three files for the work order group.
        QCOMPARE(written(), (QStringList{"JobCode.txt", "WO.txt", "WORate.txt"}));
        QCOMPARE(m_w->lblMessage->text(), QString("Export Complete"));
        QCOMPARE(m_w->txtRecords->text(), QString("1 out of 1")); // the last file's count
        QCOMPARE(m_fakes->messages.boxes().size(), 0);
    }

    void noBoxTicked()
    {
        // With no group ticked, the run writes nothing and still reports completion.
        m_w->cmdExport[0]->click();
        QCOMPARE(m_w->lblMessage->text(), QString("Export Complete"));
        QVERIFY(written().isEmpty());
    }

    // While a run goes nothing can be pressed; the window only redraws.
    void nothingWorksDuringARun()
    {
        m_w->chkIESelection[0]->click();
        QList<bool> enabled;
        // A zero-delay timer fires only when events are processed, so it runs inside the click,
        // while the export spins the event loop, and samples the controls mid-run.
        QTimer::singleShot(0, m_w.get(), [&] {
            enabled << m_w->cmdExport[0]->isEnabled() << m_w->cmdExit->isEnabled() << m_w->chkIESelection[1]->isEnabled();
        });
        m_w->cmdExport[0]->click();
        QCOMPARE(enabled, (QList<bool>{false, false, false}));
        // Both buttons are enabled again once the run returns.
        QVERIFY(m_w->cmdExport[0]->isEnabled() && m_w->cmdExit->isEnabled());
    }

    void destinationChooser()
    {
        const QString other = m_dir->filePath("elsewhere");
        QDir().mkpath(other);
        // The fake chooser answers with a trailing slash; the window shows the folder without it
        // and makes the second explanation label visible.
        m_fakes->files.answer(other + "/");
        m_w->cmdDesc->click();
        QVERIFY(m_w->lblSelctionExplaination[1]->isVisible());
        QCOMPARE(m_w->txtDest->text(), other);
        m_w->chkIESelection[4]->click();
        m_w->cmdExport[1]->click();
        // Group 4 exports its two quote files into the chosen folder, not into the default one.
        QCOMPARE(QDir(other).entryList(QDir::Files), (QStringList{"QUOTEINDEX.txt", "QUOTES.txt"}));
        m_fakes->files.answer(QString()); // cancelled: the folder stays
        m_w->cmdDesc->click();
        QCOMPARE(m_w->txtDest->text(), other);
    }

    void openedFromTheAdministration()
    {
        // Registering lets XwWindows::load build this window from its enum value.
        frmallexp::registerWindow();
        std::unique_ptr<QWidget> w(XwWindows::load(XwWindows::Window::frmallexp));
        QVERIFY(qobject_cast<frmallexp*>(w.get()));
    }
};

XW_TEST_MAIN(tst_frmallexp, true)
#include "tst_frmallexp.moc"
