/*
 * Exercises the platform's message boxes, input box, print dialog and file dialogs, both the real
 * Qt ones and their scripted doubles. Tests of real dialogs call whenDialogShows before the
 * blocking call; its timer fires inside the dialog's own event loop and acts on the dialog as a
 * person would, and the test then checks what the call returned and what the callback recorded.
 * Tests of doubles hold a fakes::ScopedFakes, which while alive puts its members behind the
 * platform accessors such as messageBoxes, printer, clock and printDialog, and puts the real ones
 * back when it leaves scope. init sets the program title before every test, and the default titles
 * below are compared with it.
 */
#include "OwnFolders.h"
#include "fakes/ScopedFakes.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtPrintDialog.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Runs `act` on the modal dialog once it is up: what a person would do.
void whenDialogShows(std::function<void(QDialog*)> act)
{
    // The closure reaches itself through the shared pointer so it can rearm the timer. Each copy
    // handed to singleShot holds that pointer, which keeps the closure alive between polls.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll]() {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            // act runs once, and polling stops after it.
            act(dialog);
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    // The first check waits for the event loop, which by then is the dialog's own exec loop. For
    // that reason this must be called before the call that shows the dialog.
    QTimer::singleShot(0, *poll);
}

// Notes the reason of every focus a control takes.
class FocusInWatcher : public QObject
{
public:
    // The watcher filters the control's events and keeps only the pointer to reasons, so the list
    // must outlive the watcher.
    FocusInWatcher(QWidget* control, QList<Qt::FocusReason>* reasons)
        : m_reasons(reasons)
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_reasons->append(static_cast<QFocusEvent*>(event)->reason());
        // Returning false lets the focus event reach the control as usual.
        return false;
    }

private:
    QList<Qt::FocusReason>* m_reasons;
};

} // namespace

class tst_Dialogs : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from the same program title, which boxes given an empty title are expected
    // to show.
    void init() { platform::setProgramTitle("Xwplus"); }

    // The real boxes: every button set shows exactly its buttons with the right default,
    // and the button pressed comes back as its answer.
    void realBoxShowsButtonsAndReturnsThePressedOne_data()
    {
        // defaultButton and press are indexes into shown, the standard buttons expected in order.
        // For example, YesNoCancel with defaultButton 1 expects No as the default.
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("shown");
        QTest::addColumn<int>("press");
        QTest::addColumn<Answer>("expected");
        using B = QMessageBox;
        QTest::newRow("Ok") << Buttons::Ok << 0 << QList{B::Ok} << 0 << Answer::Ok;
        QTest::newRow("OkCancel, Cancel") << Buttons::OkCancel << 0 << QList{B::Ok, B::Cancel} << 1 << Answer::Cancel;
        QTest::newRow("AbortRetryIgnore, Retry") << Buttons::AbortRetryIgnore << 0
                                                 << QList{B::Abort, B::Retry, B::Ignore} << 1 << Answer::Retry;
        QTest::newRow("YesNoCancel, No default") << Buttons::YesNoCancel << 1 << QList{B::Yes, B::No, B::Cancel}
                                                 << 1 << Answer::No;
        QTest::newRow("YesNo, Yes") << Buttons::YesNo << 0 << QList{B::Yes, B::No} << 0 << Answer::Yes;
        QTest::newRow("RetryCancel, Retry") << Buttons::RetryCancel << 0 << QList{B::Retry, B::Cancel} << 0
                                            << Answer::Retry;
    }

    void realBoxShowsButtonsAndReturnsThePressedOne()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, defaultButton);
        QFETCH(QList<QMessageBox::StandardButton>, shown);
        QFETCH(int, press);
        QFETCH(Answer, expected);

        QString title;
        QString text;
        QList<QMessageBox::StandardButton> seen;
        QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
        whenDialogShows([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            title = box->windowTitle();
            text = box->text();
            // seen collects those of the expected buttons the box really has, so comparing it with
            // shown checks that none is missing.
            for (QMessageBox::StandardButton b : shown) {
                if (box->button(b))
                    seen.append(b);
            }
            // standardButton maps the default push button back to its standard value for the
            // comparison.
            seenDefault = box->standardButton(box->defaultButton());
            // Clicking closes the box, so show() returns the answer for that button.
            box->button(shown.at(press))->click();
        });
        platform::QtMessageBoxes boxes;
        // The empty title passed here must turn into the program title.
        QCOMPARE(boxes.show("Save changes?", buttons, Icon::Question, {}, defaultButton), expected);
        QCOMPARE(title, QString("Xwplus"));
        QCOMPARE(text, QString("Save changes?"));
        QCOMPARE(seen, shown);
        QCOMPARE(seenDefault, shown.at(defaultButton));
    }

    // The focus a closed box hands back is the window's own coming back, not a clerk's move into
    // the control (a control that searches on entry would open the box again); and a control the
    // program chooses before the window is active again keeps the focus.
    void realBoxHandsTheFocusBackAsTheWindowsOwn()
    {
        QWidget window;
        auto* entry = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(entry);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus is placed before the watcher is installed, so this Tab focus is not recorded.
        entry->setFocus(Qt::TabFocusReason);
        QList<Qt::FocusReason> entered;
        FocusInWatcher watcher(entry, &entered);

        platform::QtMessageBoxes boxes;
        // The window manager hands the activation back once the box has gone.
        auto closedBox = [&](const std::function<void()>& before) {
            // closedBox answers the box with Return and runs before while the window is not yet
            // active again. It then reactivates the window as the window manager would and waits
            // for it.
            whenDialogShows([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
            boxes.show("Part not located in database", Buttons::Ok, Icon::Exclamation, {});
            before();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
        };
        closedBox([] {});
        // QTRY_COMPARE retries until focus is back in the entry or the wait times out.
        QTRY_COMPARE(QApplication::focusWidget(), entry);
        QVERIFY(!entered.isEmpty());
        // Each focus the entry took since the box must carry ActiveWindowFocusReason; on failure
        // the reason is printed as a number.
        for (Qt::FocusReason reason : entered)
            QVERIFY2(reason == Qt::ActiveWindowFocusReason, qPrintable(QString("reason %1").arg(int(reason))));

        // Before the window is active again the program puts the clerk into the other box.
        closedBox([other] { other->setFocus(); });
        QTRY_COMPARE(QApplication::focusWidget(), other);
        // The short wait and second check catch a late restore that would move focus back to the
        // entry after the first match.
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), other);
    }

    void realBoxEscapeMeansCancel()
    {
        whenDialogShows([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        platform::QtMessageBoxes boxes;
        // Escape on a box that has Cancel answers Cancel.
        QCOMPARE(boxes.show("Quit?", Buttons::YesNoCancel, Icon::Exclamation, "Printing Error"), Answer::Cancel);
    }

    // A title longer than the text is not cut by the window manager: the box leaves room for the
    // title in the title bar's bold type beside its icon and three buttons.
    void realBoxIsAsWideAsItsTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("short text") << "Not found" << "Invaid Part Number";
        QTest::newRow("one word") << "?" << "Printing Error";
    }

    void realBoxIsAsWideAsItsTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        int width = 0;
        QFont bold;
        // The font is read from the dialog and made bold only afterwards, so the measure uses the
        // box's own family and size.
        whenDialogShows([&](QDialog* dialog) {
            width = dialog->width();
            bold = dialog->font();
            dialog->accept();
        });
        platform::QtMessageBoxes boxes;
        boxes.show(text, Buttons::Ok, Icon::Information, title);
        bold.setBold(true);
        const QFontMetrics fm(bold);
        // The box must be at least as wide as the bold title's advance plus four line heights,
        // which is the room for the icon and three title-bar buttons. The width is printed on
        // failure.
        QVERIFY2(width >= fm.horizontalAdvance(title) + 4 * fm.height(), qPrintable(QString::number(width)));
    }

    // A box without Cancel and with more than one button is answered by a button only: Esc and
    // the window manager's close box do nothing.
    void realBoxWithoutCancelIgnoresEscAndTheCloseBox_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Answer>("pressed");
        // The button in each row is clicked only after Escape and the close box have been tried,
        // and show() must return it.
        QTest::newRow("YesNo") << Buttons::YesNo << Answer::Yes;
        QTest::newRow("AbortRetryIgnore") << Buttons::AbortRetryIgnore << Answer::Retry;
    }

    void realBoxWithoutCancelIgnoresEscAndTheCloseBox()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Answer, pressed);
        bool stayedOpen = false;
        whenDialogShows([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            // Escape goes first to the box and then to whatever widget holds its focus, so it
            // reaches the one that receives keys.
            QTest::keyClick(box, Qt::Key_Escape);
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            // What the window manager's close box does.
            box->windowHandle()->close();
            // processEvents lets the box act on the close request before its visibility is read.
            QCoreApplication::processEvents();
            stayedOpen = box->isVisible();
            // A real button closes the box so show() returns; Retry serves for the
            // AbortRetryIgnore row.
            box->button(pressed == Answer::Yes ? QMessageBox::Yes : QMessageBox::Retry)->click();
        });
        platform::QtMessageBoxes boxes;
        QCOMPARE(boxes.show("Invalid user id/password.\nDo you want to try to login again?", buttons, Icon::Critical),
                 pressed);
        QVERIFY(stayedOpen);
    }

    void realInputBoxReturnsTextOrNothing()
    {
        platform::QtMessageBoxes boxes;
        QString title;
        whenDialogShows([&](QDialog* dialog) {
            title = dialog->windowTitle();
            auto* edit = dialog->findChild<QLineEdit*>();
            // The box offers the default text passed as the third argument.
            QCOMPARE(edit->text(), QString("1"));
            edit->setText("3 copies");
            dialog->accept();
        });
        // On accept the edited text comes back, and an empty title again becomes the program
        // title.
        QCOMPARE(boxes.input("How many?", {}, "1"), std::optional<QString>("3 copies"));
        QCOMPARE(title, QString("Xwplus"));

        whenDialogShows([](QDialog* dialog) { dialog->reject(); });
        // On reject nothing comes back, even though the field still holds text.
        QCOMPARE(boxes.input("How many?", "Copies", "1"), std::nullopt);
    }

    // The double never blocks: without a script each box gets its default button.
    void fakeAnswersDefaultButtonWithoutScript_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("Ok") << Buttons::Ok << 0 << Answer::Ok;
        QTest::newRow("OkCancel") << Buttons::OkCancel << 0 << Answer::Ok;
        QTest::newRow("AbortRetryIgnore") << Buttons::AbortRetryIgnore << 0 << Answer::Abort;
        QTest::newRow("YesNoCancel") << Buttons::YesNoCancel << 0 << Answer::Yes;
        QTest::newRow("YesNo second default") << Buttons::YesNo << 1 << Answer::No;
        QTest::newRow("RetryCancel") << Buttons::RetryCancel << 0 << Answer::Retry;
        // An index past the buttons falls back to the first one, Ok.
        QTest::newRow("default out of range") << Buttons::OkCancel << 5 << Answer::Ok;
    }

    void fakeAnswersDefaultButtonWithoutScript()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, defaultButton);
        QFETCH(Answer, expected);
        fakes::ScopedFakes fakes;
        // msgBox goes through the installed double, which records each box together with the
        // answer it gave.
        QCOMPARE(platform::msgBox("text", buttons, Icon::None, {}, defaultButton), expected);
        QCOMPARE(fakes.messages.last().answer, expected);
    }

    void fakeRecordsBoxesAndFollowsScript()
    {
        fakes::ScopedFakes fakes;
        // Answers are used in order, one per box: Retry, then Cancel. The input script gives
        // nullopt for the first input box.
        fakes.messages.answer({Answer::Retry, Answer::Cancel});
        fakes.messages.answerInput(std::nullopt);

        QCOMPARE(platform::msgBox("Printer offline", Buttons::RetryCancel, Icon::Information, "Printing Error"),
                 Answer::Retry);
        QCOMPARE(platform::msgBox("Printer offline", Buttons::RetryCancel, Icon::Information, "Printing Error"),
                 Answer::Cancel);
        // With the script used up, the third box gets its default, Ok.
        QCOMPARE(platform::msgBox("Done."), Answer::Ok);
        QCOMPARE(platform::inputBox("Proposal number?"), std::nullopt);
        // An unscripted input box returns its default text.
        QCOMPARE(platform::inputBox("Proposal number?", {}, "100"), std::optional<QString>("100"));

        // count and texts cover message boxes only; input boxes are kept apart in inputs.
        QCOMPARE(fakes.messages.count(), 3);
        QCOMPARE(fakes.messages.texts(), QStringList({"Printer offline", "Printer offline", "Done."}));
        QCOMPARE(fakes.messages.boxes().at(0).title, QString("Printing Error"));
        QCOMPARE(fakes.messages.boxes().at(0).icon, Icon::Information);
        QCOMPARE(fakes.messages.last().title, QString("Xwplus")); // the program's title
        QCOMPARE(fakes.messages.inputs().size(), 2);
        QCOMPARE(fakes.messages.inputs().at(0).title, QString("Xwplus"));
        QCOMPARE(fakes.messages.unusedAnswers(), 0);
        QVERIFY(fakes.messages.problems().isEmpty());

        // Scripting an answer the box cannot give is the test's mistake: it is reported.
        fakes.messages.answer(Answer::Yes);
        // ignoreMessage both expects the warning and keeps it out of the log, and the test fails
        // if the warning is not emitted.
        QTest::ignoreMessage(QtWarningMsg, "Scripted answer Yes is not a button of the box \"Saved.\"");
        platform::msgBox("Saved.", Buttons::Ok);
        // The mismatch is also kept in problems for the test to check.
        QCOMPARE(fakes.messages.problems().size(), 1);
    }

    void scopedFakesRestoreTheRealOnes()
    {
        {
            fakes::ScopedFakes fakes;
            // While fakes lives, each accessor hands out its fake, the same object compared by
            // address.
            QCOMPARE(&platform::messageBoxes(), &fakes.messages);
            QCOMPARE(&platform::printer(), static_cast<platform::PageCanvas*>(&fakes.printer));
            QCOMPARE(platform::clock().today(), QDate(2004, 3, 15));
            platform::beep();
            QCOMPARE(fakes.beeper.count(), 1);
        }
        // After the scope the real implementations are back: Qt message boxes, a printer that is
        // not a recording canvas, and a clock within five seconds of the system's.
        QVERIFY(dynamic_cast<platform::QtMessageBoxes*>(&platform::messageBoxes()));
        QVERIFY(!dynamic_cast<platform::RecordingCanvas*>(&platform::printer()));
        QVERIFY(qAbs(platform::clock().now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    // The real print dialog starts from the set-up and hands back what the person chose.
    void realPrintDialogEditsTheSetup()
    {
        platform::PrintSetup setup;
        setup.outputFile = QDir::temp().filePath("parts-list.pdf");
        setup.copies = 2;
        QString title;
        int offeredCopies = 0;
        whenDialogShows([&](QDialog* dialog) {
            title = dialog->windowTitle();
            // The copies spin box, found by object name, shows the set-up's 2 before it is changed
            // to 4.
            auto* copies = dialog->findChild<QSpinBox*>("copies");
            offeredCopies = copies->value();
            copies->setValue(4);
            dialog->accept();
        });
        platform::QtPrintDialog dialog;
        // run returns true on accept and writes the choice back into setup, while fields left
        // untouched, such as outputFile, stay as they were.
        QVERIFY(dialog.run(setup, "Parts List Printing Options"));
        QCOMPARE(title, QString("Parts List Printing Options"));
        QCOMPARE(offeredCopies, 2);
        QCOMPARE(setup.copies, 4);
        QCOMPARE(setup.outputFile, QDir::temp().filePath("parts-list.pdf"));

        whenDialogShows([](QDialog* dialog) {
            dialog->findChild<QSpinBox*>("copies")->setValue(9);
            dialog->reject();
        });
        // On reject run returns false and leaves setup as it was, even though the spin box was set
        // to 9.
        QVERIFY(!dialog.run(setup));
        QCOMPARE(setup.copies, 4);
    }

    // A print to a file, then another: the dialog proposes a name beside the first printout that
    // no file has yet, so that the clerk who only presses OK never overwrites the first.
    void realPrintDialogProposesAnUnusedFile()
    {
        QTemporaryDir dir;
        platform::PrintSetup setup;
        setup.outputFile = dir.filePath("parts-list.pdf");
        platform::QtPrintDialog dialog;
        QStringList proposed;
        for (int print = 0; print < 3; ++print) {
            QString shown;
            whenDialogShows([&shown](QDialog* d) {
                // The proposed name is read from the dialog's filename field before the dialog is
                // rejected.
                if (auto* file = d->findChild<QLineEdit*>("filename"))
                    shown = file->text();
                d->reject();
            });
            QVERIFY(!dialog.run(setup));
            proposed << QFileInfo(shown).fileName();
            // The print writes the file proposed.
            setup.outputFile = QFileInfo(dir.path(), QFileInfo(shown).fileName()).filePath();
            // Creating the proposed file makes that name taken for the next run. setup now names
            // the newest printout, so the third run counts on from parts-list-2 to parts-list-3.
            QFile printout(setup.outputFile);
            QVERIFY(printout.open(QIODevice::WriteOnly));
            printout.write("%PDF-1.4");
        }
        QCOMPARE(proposed, QStringList({"parts-list.pdf", "parts-list-2.pdf", "parts-list-3.pdf"}));
    }

    // The name a file would get when its own is taken.
    void unusedFilePath_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("given");
        // Files are created empty because only whether a name exists matters. A free name comes
        // back as it is, a taken one gets -2, and the count goes past numbers already taken.
        QTest::newRow("free") << QStringList{} << "parts.pdf" << "parts.pdf";
        QTest::newRow("taken") << QStringList{"parts.pdf"} << "parts.pdf" << "parts-2.pdf";
        QTest::newRow("numbers taken") << QStringList{"parts.pdf", "parts-2.pdf", "parts-3.pdf"} << "parts.pdf"
                                       << "parts-4.pdf";
        // Asking for a name that already has a number counts on from that number rather than
        // adding another.
        QTest::newRow("a numbered one counts on") << QStringList{"parts.pdf", "parts-2.pdf"} << "parts-2.pdf"
                                                  << "parts-3.pdf";
        // A name ending in its own long number is not counted on; -2 is appended after it.
        QTest::newRow("a number of its own stays") << QStringList{"printout-20040315-093005.pdf"}
                                                   << "printout-20040315-093005.pdf"
                                                   << "printout-20040315-093005-2.pdf";
        QTest::newRow("no extension") << QStringList{"report"} << "report" << "report-2";
    }
    void unusedFilePath()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, asked);
        QFETCH(QString, given);
        QTemporaryDir dir;
        for (const QString& name : existing) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Both sides are full paths within the temporary folder.
        QCOMPARE(platform::unusedFilePath(dir.filePath(asked)), dir.filePath(given));
    }

    void fakePrintDialogIsScripted()
    {
        fakes::ScopedFakes fakes;
        // Scripted outcomes are used in order: confirm with 3 copies, then cancel. Later runs are
        // unscripted.
        fakes.printDialog.confirm(3);
        fakes.printDialog.cancel();

        platform::PrintSetup setup;
        setup.copies = 2;
        QVERIFY(platform::printDialog().run(setup, "Parts List Printing Options"));
        QCOMPARE(setup.copies, 3);
        QVERIFY(!platform::printDialog().run(setup));
        QCOMPARE(setup.copies, 3); // cancel leaves the set-up alone
        QVERIFY(platform::printDialog().run(setup)); // unscripted: confirmed as offered

        // calls records each run with its title, the set-up as offered before any change, and
        // whether it was accepted. The second run got the program title because it gave none.
        QCOMPARE(fakes.printDialog.calls().size(), 3);
        QCOMPARE(fakes.printDialog.calls().at(0).title, QString("Parts List Printing Options"));
        QCOMPARE(fakes.printDialog.calls().at(0).offered.copies, 2);
        QCOMPARE(fakes.printDialog.calls().at(1).title, QString("Xwplus"));
        QVERIFY(!fakes.printDialog.calls().at(1).accepted);
    }

    void fileFiltersBecomeQtFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // A description|pattern pair becomes "description (patterns)", pairs are joined with ;;,
        // and *.* becomes *.
        QTest::newRow("pairs") << "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"
                               << "Text Files (*.txt);;All Files (*)";
        QTest::newRow("no parentheses in description") << "Databases|*.mdb" << "Databases (*.mdb)";
        // Semicolons between patterns become spaces inside the parentheses.
        QTest::newRow("several patterns") << "Pictures|*.bmp;*.png" << "Pictures (*.bmp *.png)";
        // A parenthesised list already in the description is replaced by the entry's real
        // patterns.
        QTest::newRow("description lists other patterns") << "Logs (*.*)|*.log" << "Logs (*.log)";
        // Text already in Qt form passes through unchanged.
        QTest::newRow("already Qt") << "Text (*.txt);;All (*)" << "Text (*.txt);;All (*)";
        QTest::newRow("empty") << "" << "";
        // The <executable> entry is written as (*); which files it shows is checked by
        // openDialogOffersRunnableFilesUnderTheExecutableEntry.
        QTest::newRow("executable files") << "Executable Files|<executable>|Text Files (*.txt)|*.txt"
                                          << "Executable Files (*);;Text Files (*.txt)";
    }

    // The executable entry offers the files that may be run and the folders; the other entries
    // filter by name as always.
    void openDialogOffersRunnableFilesUnderTheExecutableEntry()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // Both files get the same contents, so only the owner execute permission set on run below
        // tells them apart.
        for (const char* name : {"run", "notes.txt"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
        }
        QVERIFY(QFile(dir.filePath("run")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QStringList underExecutables;
        QStringList underText;
        whenDialogShows([&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            // The listing is read through the dialog's proxy model, which holds the filtered rows,
            // starting from the file system model's index of the folder.
            QAbstractProxyModel* proxy = files->proxyModel();
            auto* model = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
            auto shown = [&] {
                QStringList names;
                const QModelIndex root = proxy->mapFromSource(model->index(dir.path()));
                for (int r = 0; r < proxy->rowCount(root); ++r)
                    names << proxy->index(r, 0, root).data().toString();
                names.sort();
                return names;
            };
            // Folders load and filters apply in the background: wait for the listing expected,
            // and compare below what was there in the end.
            auto settled = [&](const QStringList& expected) {
                // The wait's result is dropped on purpose. shown() is taken again and compared
                // after the dialog closes, so a mismatch reports what was really listed.
                static_cast<void>(QTest::qWaitFor([&] { return shown() == expected; }));
                return shown();
            };
            underExecutables = settled({"run", "sub"});
            // Choosing the next entry as a person does.
            auto* types = files->findChild<QComboBox*>("fileTypeCombo");
            // Down in the file type box selects the next entry, Text Files.
            QTest::keyClick(types, Qt::Key_Down);
            underText = settled({"notes.txt", "sub"});
            dialog->reject();
        });
        platform::QtFileDialogs dialogs;
        // Because the dialog is rejected, openFile returns an empty path.
        const QString chosen = dialogs.openFile("Locate Dealer Programs", dir.path(),
                                                "Executable Files|<executable>|Text Files (*.txt)|*.txt");
        QVERIFY(chosen.isEmpty());
        QCOMPARE(underExecutables, QStringList({"run", "sub"}));
        QCOMPARE(underText, QStringList({"notes.txt", "sub"}));
    }

    // QtTest pairs this with fileFiltersBecomeQtFilters_data by name, not by where it stands in
    // the class.
    void fileFiltersBecomeQtFilters()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(platform::FileDialogs::qtFilter(filter), expected);
    }
};

XW_PLAIN_TEST_MAIN(tst_Dialogs)
#include "tst_Dialogs.moc"
