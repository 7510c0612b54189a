/*
 * Exercises the import window over an ImportFixture, made fresh for each test, that holds the
 * source folder, the database, the fake message boxes and the import log. Helpers open a new
 * window, click group boxes with the mouse, read the sub-table list with selection marks, and
 * start a run after pointing txtDest at the fixture's folder. Tests write source files into that
 * folder and run Append or Replace. They then compare the boxes shown, the message label, the
 * record counter, table rows and the log. The window's session keeps its answers between runs on
 * the same window.
 */
#include "TestMain.h"

#include "ImportFixture.h"
#include "LauncherFixture.h"

#include "frmAdmin.h"
#include "frmallimp.h"

#include "db/Sql.h"
#include "platform/Folders.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

using platform::Answer;

// The import window as a person meets it: its controls, the sub-table list, the folder, the
// runs and their messages, and what it keeps from run to run.
class tst_frmallimp : public QObject
{
    Q_OBJECT

    std::unique_ptr<ImportFixture> f;
    // Reset in cleanup before the fixture, so the window never outlives the fixture it reads from.
    std::unique_ptr<frmallimp> w;

    frmallimp* open()
    {
        w = std::make_unique<frmallimp>();
        w->show();
        return w.get();
    }
    void tick(std::initializer_list<int> groups)
    {
        // Each index is clicked once, so a group that is already ticked gets unticked.
        for (int g : groups)
            QTest::mouseClick(w->chkIESelection[size_t(g)], Qt::LeftButton, {}, QPoint(5, 5));
    }
    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < w->txtImport->count(); ++i)
            items << w->txtImport->item(i)->text() + (w->txtImport->item(i)->isSelected() ? "" : " (not selected)");
        return items;
    }
    void run(bool replace = false)
    {
        // Each run first points the window at the fixture folder, overriding the default or a
        // chooser answer; replace picks cmdExport[1] (Replace) over cmdExport[0] (Append).
        w->txtDest->setText(f->folder());
        QTest::mouseClick(w->cmdExport[replace ? 1 : 0], Qt::LeftButton);
    }

private slots:
    void init() { f = std::make_unique<ImportFixture>(); }
    void cleanup()
    {
        w.reset();
        f.reset();
    }

    void controls()
    {
        open();
        QCOMPARE(w->windowTitle(), QString("TorvanSuite Import"));
        QCOMPARE(w->lblFormTitleTop->text(), QString("System File Import"));
        QCOMPARE(w->lblSystemExportMsg->text(), QString("This Import Utility will import all system data including the customer, fleet and workorder files."));
        const QStringList groups = {"Customer", "Truck - Fleet", "Work Order", "ZARN Quotes", "Xw Quotes"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w->chkIESelection[size_t(i)]->text(), groups[i]);
            QVERIFY(!w->chkIESelection[size_t(i)]->isChecked());
        }
        QCOMPARE(w->txtImport->count(), 0);
        QCOMPARE(w->txtDest->text(), QDir(platform::dataFolder()).filePath("Import_Export") + "/");
        QVERIFY(!w->lblSelctionExplaination[1]->isVisible());
        QCOMPARE(w->cmdExport[0]->text(), QString("&Append"));
        QCOMPARE(w->cmdExport[1]->text(), QString("&Replace"));
        QCOMPARE(w->cmdExit->text(), QString("E&xit"));
        QCOMPARE(w->lblMessage->text(), QString("Message Area"));
        // The sum checks in one comparison that a new window starts with the three session answers
        // at zero.
        QCOMPARE(w->session().FileAmountMode + w->session().AmountAnswer + w->session().DuplicateChoice, 0);
    }

    void openedFromTheAdministration()
    {
        frmallimp::registerWindow();
        launcherfixture::ModalRecorder modal;
        frmAdmin admin(" TorvanDemo ");
        admin.show();
        QVERIFY(admin.cmdImport->isEnabled());
        // The Import button is enabled only because registerWindow ran above; the click opens
        // exactly one window, modally, named frmallimp and parented to the administration window.
        QTest::mouseClick(admin.cmdImport, Qt::LeftButton);
        QCOMPARE(modal.seen.size(), 1);
        QCOMPARE(modal.seen[0].objectName, QString("frmallimp"));
        QCOMPARE(modal.seen[0].parent, static_cast<QWidget*>(&admin));
        // Clearing the registration keeps this test's window out of the other tests.
        frmAdmin::registerWindow(XwWindows::Window::frmallimp, {});
    }

    // Every click on a group box builds the list again and selects every entry.
    void subTableList()
    {
        open();
        tick({0, 1, 2});
        // Groups 0, 1 and 2 list their sub-tables in group order, all selected.
        QCOMPARE(listed(), (QStringList{"Contact", "Department", "Applications", "Technicians", "DeptHours", "Attachment", "Warranty", "WO parts",
                                        "Job Code"}));
        w->txtImport->item(0)->setSelected(false);
        // Ticking group 3 adds no entries and unticking group 1 drops its two; the rebuild selects
        // Contact again.
        tick({3, 1});
        QCOMPARE(listed(), (QStringList{"Contact", "Department", "Applications", "Technicians", "DeptHours", "WO parts", "Job Code"}));
        // Unticking 0 and 2 and ticking 4 leaves groups 3 and 4, and neither lists a sub-table.
        tick({0, 2, 4});
        QCOMPARE(listed(), QStringList{});
    }

    void folderChooserAndExit()
    {
        open();
        f->messages(); // no box expected
        QTest::mouseClick(w->cmdDesc, Qt::LeftButton); // cancelled: the folder stays
        QVERIFY(w->lblSelctionExplaination[1]->isVisible());
        QCOMPARE(w->txtDest->text(), frmallimp::defaultFolder());
        // Escape hides the window.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    void missingMainFiles_data()
    {
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("message");
        // Each row leaves a group's main file absent; the proposal row writes only QUOTEINDEX.txt,
        // and its message names both quote files.
        QTest::newRow("trucks") << QList<int>{1} << QStringList{} << "Truck.txt Not Found, Please select another path.";
        QTest::newRow("zarn quotes") << QList<int>{3} << QStringList{} << "QUOTE.txt Not Found, Please select another path.";
        QTest::newRow("proposal lines") << QList<int>{4} << QStringList{"QUOTEINDEX.txt"}
                                        << "QUOTEINDEX.txt or QUOTES.txt Not Found, Please select another path.";
    }

    // A missing main file ends the run at once: no clean-up, no completion text.
    void missingMainFiles()
    {
        QFETCH(QList<int>, groups);
        QFETCH(QStringList, files);
        QFETCH(QString, message);
        for (const QString& name : files)
            f->write(name, "");
        open();
        for (int g : groups)
            tick({g});
        run();
        QCOMPARE(f->messages().count(), 1);
        QCOMPARE(f->messages().last().text, message);
        // The single stop box is critical with a fixed title; lblMessage keeps its starting text
        // because the run never reaches completion.
        QCOMPARE(f->messages().last().title, QString("KVO"));
        QCOMPARE(f->messages().last().icon, platform::Icon::Critical);
        QCOMPARE(w->lblMessage->text(), QString("Message Area"));
    }

    // No group: straight to the clean-up and the completion text.
    void emptyRun()
    {
        open();
        run();
        QCOMPARE(f->messages().count(), 0);
        QCOMPARE(w->lblMessage->text(), QString("Import Execution Completed"));
        // The end of the run enables Append and Exit again.
        QVERIFY(w->cmdExport[0]->isEnabled() && w->cmdExit->isEnabled());
    }

    // The groups' files, then the selected sub-tables; a missing sub-table file is noted and the
    // next is read; the clean-up removes the contacts written twice; the log tells it all.
    void wholeRun()
    {
        // Written as cust.TXT, yet the log reports Cust.txt and the customer is imported, so this
        // file is found whatever the case of its name.
        f->write("cust.TXT", "C1,One,,,,,,,,45.50,0,0,0,0,0,0,0,,,,,,,,,,,1/1/00,0,0,0,1/1/00,0,,,,,,,,,,,,\r\n");
        // The same contact appears twice; after the clean-up only IDs 1 and 3 remain, so the
        // second copy, ID 2, is the one removed.
        f->write("Contact.txt", "C1,Smith,Al\r\nC1,Smith,Al\r\nC1,Jones,Bo\r\n");
        f->write("App.txt", "Warehouse\r\n");
        open();
        tick({0});
        w->txtImport->item(1)->setSelected(false); // Department: not read, though missing
        run();
        QCOMPARE(f->messages().texts(), QStringList{});
        QCOMPARE(w->lblMessage->text(), QString("Import Execution Completed"));
        QCOMPARE(f->rows("SELECT {CustomerNo} FROM {tblCustomer}"), QStringList{"C1"});
        QCOMPARE(f->rows("SELECT {ContactID}, {ContactLast} FROM {tblContacts} ORDER BY 1"), (QStringList{"1|Smith", "3|Jones"}));
        QCOMPARE(f->rows("SELECT {ApplicationName} FROM {tblApplications}"), QStringList{"Warehouse"});
        QStringList log = f->log();
        for (QString& e : log)
            e.remove(QRegularExpression(R"(^\d{1,2}/\d{1,2}/\d{4}(?: \d{1,2}:\d{2}:\d{2} [AP]M)?)"));
        // Two sub-table files are missing: each is only logged as not found, with no box, and the
        // run goes on to completion.
        QCOMPARE(log, (QStringList{"Now Importing Cust.txt", "Now Importing Contact.txt", "Now Importing App.txt", "FileName :Tech.txtNot Found",
                                   "FileName :Dept.txtNot Found"}));
    }

    // A missing "WO.txt" stops the run after the customers were read.
    void stopsAtAMissingWorkOrderFile()
    {
        f->write("Cust.txt", "C1,One,,,,,,,,45.50,0,0,0,0,0,0,0,,,,,,,,,,,1/1/00,0,0,0,1/1/00,0,,,,,,,,,,,,\r\n");
        open();
        tick({0, 2});
        // Deselecting every sub-table leaves only the groups' main files to read.
        for (int i = 0; i < w->txtImport->count(); ++i)
            w->txtImport->item(i)->setSelected(false);
        run();
        QCOMPARE(f->messages().texts(), QStringList{"WO.txt Not Found, Please select another path."});
        // Customers read before the stop stay in the table.
        QCOMPARE(f->rows("SELECT {CustomerNo} FROM {tblCustomer}"), QStringList{"C1"});
        QVERIFY(w->lblMessage->text() != "Import Execution Completed");
    }

    // While the duplicate question is on screen, the counter shows the lines done before the
    // line that asks, however fast they went.
    void counterWhileAsked()
    {
        // Quote 300 already exists, so the third of the five lines raises the duplicate question.
        db::insertRows(f->db(), "QuoteIndex", {"Quote #", "CustName"}, {{"300", "Acme"}});
        QString index;
        for (int i = 1; i <= 5; ++i)
            index += QString("A1|%1|3/5/2004|3/6/2004|1|0|%2|Acme|SN9|10|20|30|40|2\r\n").arg(i * 100).arg(i);
        f->write("QUOTEINDEX.txt", index);
        f->write("QUOTES.txt", "");
        open();
        tick({4});
        QStringList counted;
        // whileShown runs while the box is up and captures the counter at that moment.
        f->messages().whileShown([&](const fakes::FakeMessageBoxes::Box&) { counted << w->txtRecords->text(); });
        // With Yes answered, the run continues and the table ends with one row for each number,
        // 300 included once.
        f->messages().answer(Answer::Yes);
        run();
        QCOMPARE(f->messages().texts(), QStringList{ImportSession::duplicateQuestion()});
        QCOMPARE(counted, QStringList{"2 out of 5"});
        QCOMPARE(w->txtRecords->text(), QString("5 out of 5"));
        QCOMPARE(f->rows("SELECT {Quote #} FROM {QuoteIndex} ORDER BY 1"), (QStringList{"100", "200", "300", "400", "500"}));
    }

    // A failing duplicate test of the clean-up is told once the clean-up is over, and the run
    // still reaches its end.
    void failingDuplicateTest()
    {
        // Dropping summary makes the clean-up's duplicate test fail, even though no group is
        // ticked.
        f->exec("DROP TABLE {summary}");
        open();
        run();
        QCOMPARE(f->messages().count(), 1);
        QCOMPARE(f->messages().last().title, QString("Duplicate Checking Error"));
        QCOMPARE(f->messages().last().icon, platform::Icon::Critical);
        // Only the fixed first line is compared, because the rest of the text varies with the
        // database error.
        QVERIFY(f->messages().last().text.startsWith("An Error Has Occured While Attempting to Check for Duplciate\r\n"));
        QCOMPARE(w->lblMessage->text(), QString("Import Execution Completed"));
    }

    // The answers hold from run to run while the window is open; an error ends a run with its
    // description and leaves the file's table as it was.
    void answersKeptAndErrors()
    {
        f->write("Truck.txt", "SN1,C1\r\n");
        open();
        tick({1});
        for (int i = 0; i < w->txtImport->count(); ++i)
            w->txtImport->item(i)->setSelected(false);
        // Three runs on one window show a single box: the first run's answer is kept in the
        // session as DuplicateChoice 4 and reused, so the No set afterwards is never asked for.
        run();
        f->messages().answer(platform::Answer::No);
        run();
        run();
        QCOMPARE(f->messages().count(), 1);
        QCOMPARE(w->session().DuplicateChoice, 4);
        // After the three runs, one truck row remains, with ID 3.
        QCOMPARE(f->rows("SELECT {TruckID} FROM {tblTruck}"), QStringList{"3"});

        // Ticking group 4 adds the quote group to the truck group, whose file is still in place.
        tick({4});
        // The twelfth field holds text where a number belongs, which makes the quote import fail
        // with Type mismatch.
        f->write("QUOTEINDEX.txt", "A1|100|3/5/2004|3/6/2004|1|0|7|Acme|SN9|10|20|lots|40|2\r\n");
        f->write("QUOTES.txt", "");
        run(true);
        QCOMPARE(f->messages().count(), 2);
        QCOMPARE(f->messages().last().text, QString("Type mismatch"));
        // This Replace run reads the truck file again and leaves one row with ID 1, and the
        // failing quote file leaves QuoteIndex without rows.
        QCOMPARE(f->rows("SELECT {TruckID} FROM {tblTruck}"), QStringList{"1"});
        QCOMPARE(f->rows("SELECT {Quote #} FROM {QuoteIndex}"), QStringList{});
        QVERIFY(w->lblMessage->text() != "Import Execution Completed");
    }
};

XW_TEST_MAIN(tst_frmallimp, true)
#include "tst_frmallimp.moc"
