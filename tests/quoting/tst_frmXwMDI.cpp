// The frame: which child window comes to the front when one closes, what its caption names, and
// the room it gives a placed child.
#include "TestMain.h"

#include "XwWindows.h"
#include "XwdeclrKeys.h"
#include "frmXwMDI.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

class tst_frmXwMDI : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmXwMDI> m_frame;

    // The stand-in windows of the steps, each under a window of the registry.
    static const QList<std::pair<QString, XwWindows::Window>>& standIns()
    {
        // A function-local static, built on the first call; the loops walk it in this order.
        static const QList<std::pair<QString, XwWindows::Window>> windows = {
            {"Start", XwWindows::Window::frmStart},
            {"A", XwWindows::Window::frmCustFind},
            {"B", XwWindows::Window::frmCustData},
            {"Picker", XwWindows::Window::frmLineItem}};
        return windows;
    }
    static XwWindows::Window windowOf(const QString& name)
    {
        for (const auto& [n, window] : standIns())
            if (n == name)
                return window;
        // qFatal ends the whole run, so a misspelt name in a data row stops everything rather than
        // failing that row.
        qFatal("no stand-in %s", qPrintable(name));
    }

    static void settle()
    {
        // Repeated so that events posted while earlier ones are handled, such as activation after
        // a deferred deletion, also land before the caller checks anything.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QString active() const
    {
        QMdiSubWindow* sub = m_frame->mdiArea()->activeSubWindow();
        // The name is the one the factory in init gave the widget; "none" lets a comparison with
        // no active child fail readably instead of dereferencing null.
        return sub ? sub->widget()->objectName() : QString("none");
    }

private slots:
    void init()
    {
        for (const auto& standIn : standIns())
            XwWindows::registerWindow(standIn.second, XwWindows::Kind::Child, [name = standIn.first] {
                auto* w = new QWidget;
                w->setObjectName(name);
                // The title is padded with a space on each side, which is why the caption rows
                // read "Vi Doza  - [ A ]": the frame's own caption "Vi Doza ", then " - [", then "
                // A ", then "]".
                w->setWindowTitle(" " + name + " ");
                return w;
            });
        m_frame = std::make_unique<frmXwMDI>();
        m_frame->show();
        m_frame->activateWindow();
        // activeSubWindow, which active() reads, reports a child only while the frame's window is
        // active, so every comparison depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    }
    void cleanup()
    {
        // The frame goes first and its deferred deletions run before unregistering.
        m_frame.reset();
        settle();
        for (const auto& [name, window] : standIns())
            XwWindows::unregisterWindow(window);
    }

    // Steps: "show X" opens X from the window in front, "go X" is the user clicking X, "close X"
    // closes it; afterwards the window in front is compared.
    void closedWindowHandsTheFrontBack_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("front");
        QTest::newRow("to the window it was opened from")
            << QStringList{"show Start", "show A", "show B", "close B"} << "A";
        QTest::newRow("back along the way") << QStringList{"show Start", "show A", "show B", "close B", "close A"} << "Start";
        QTest::newRow("to where the user was last")
            << QStringList{"show Start", "show A", "show B", "go Start", "go B", "close B"} << "Start";
        // Picker is opened first from A and then again from B, and closing it returns to B, the
        // window it was opened from the second time.
        QTest::newRow("picker opened again from a second window")
            << QStringList{"show Start", "show A", "show Picker", "go Start", "show B", "show Picker", "close Picker"} << "B";
        // B was opened from A, but A closed first, so closing B falls back to Start, the window A
        // had been opened from.
        QTest::newRow("its opener closed meanwhile")
            << QStringList{"show Start", "show A", "show B", "go A", "close A", "go B", "close B"} << "Start";
        QTest::newRow("its opener closed and opened again")
            << QStringList{"show Start", "show A", "show B", "go A", "close A", "show A", "go B", "close B"} << "A";
    }
    void closedWindowHandsTheFrontBack()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, front);
        for (const QString& step : steps) {
            const QString verb = step.section(' ', 0, 0);
            // section(' ', 1) takes everything after the first space.
            const QString name = step.section(' ', 1);
            if (verb == "show") {
                QVERIFY(XwWindows::show(windowOf(name)));
            } else {
                // loaded gives the already open widget; null means the step names a window that is
                // not open, and the failure message shows that step.
                QWidget* w = XwWindows::loaded(windowOf(name));
                QVERIFY2(w, qPrintable(step));
                // setActiveSubWindow stands in for the user's click.
                if (verb == "go")
                    m_frame->mdiArea()->setActiveSubWindow(XwWindows::subWindowOf(w));
                else
                    XwWindows::subWindowOf(w)->close();
            }
            // Settling after each step lets a close finish its deletion and hand the front on
            // before the next step reads the state.
            settle();
        }
        QCOMPARE(active(), front);
    }

    // A maximised child is named in the frame's caption, also when it came to the front because
    // the maximised window over it closed; a frame without one shows its own caption.
    void captionNamesTheMaximisedChild_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("caption");
        QTest::newRow("maximised") << QStringList{"show Start", "max A"} << "Vi Doza  - [ A ]";
        QTest::newRow("the next window opened over it") << QStringList{"show Start", "max A", "show B"} << "Vi Doza  - [ B ]";
        QTest::newRow("back from the window over it")
            << QStringList{"show Start", "max A", "show B", "close B"} << "Vi Doza  - [ A ]";
        QTest::newRow("the window under it closed first")
            << QStringList{"show Start", "max A", "show B", "close A"} << "Vi Doza  - [ B ]";
        // With every child closed, only the frame's own caption "Vi Doza " is left.
        QTest::newRow("all closed") << QStringList{"show Start", "max A", "show B", "close B", "close A", "close Start"}
                                    << "Vi Doza ";
    }
    void captionNamesTheMaximisedChild()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, caption);
        for (const QString& step : steps) {
            const QString verb = step.section(' ', 0, 0);
            const XwWindows::Window window = windowOf(step.section(' ', 1));
            // Both "show" and "max" open the window through show; the if's init-statement keeps
            // the widget so that "max" can then maximise its subwindow.
            if (verb == "close")
                XwWindows::subWindowOf(XwWindows::loaded(window))->close();
            else if (QWidget* w = XwWindows::show(window); verb == "max")
                XwWindows::subWindowOf(w)->showMaximized();
            settle();
        }
        QCOMPARE(m_frame->windowTitle(), caption);
    }

    // A placed window whose contents need more than the frame's area gets the room, as far as the
    // screen has it: it shows without scrolling and the frame stays on the screen.
    void placedChildGetsRoom()
    {
        const QRect screen = m_frame->screen()->availableGeometry();
        // 120 by 60 pixels more than the MDI viewport, so the frame must grow for the contents to
        // fit.
        const QSize needs = m_frame->mdiArea()->viewport()->size() + QSize(120, 60);
        // Needs a spare 100 pixels beyond the requirement in each direction, or the growth could
        // not stay on the screen.
        if (screen.width() < needs.width() + 100 || screen.height() < needs.height() + 100)
            QSKIP("the screen is too small to grow the frame");
        QWidget* w = XwWindows::show(XwWindows::Window::frmCustFind);
        auto* contents = new QWidget(w);
        contents->setMinimumSize(needs);
        (new QVBoxLayout(w))->addWidget(contents);
        Xwdeclr::PlaceChildForm(w, false);
        settle();
        // Placement is expected to have wrapped the contents in a scroll area; both bars hidden
        // means enough room was given.
        const QScrollArea* scroll = w->findChild<QScrollArea*>();
        QVERIFY(scroll);
        QVERIFY2(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible(),
                 qPrintable(QString("frame %1 x %2").arg(m_frame->width()).arg(m_frame->height())));
        // frameGeometry includes the window decoration, so the whole frame must lie within the
        // available area.
        QVERIFY(screen.contains(m_frame->frameGeometry()));
    }

    // On a screen too small for the contents, the frame grows to the screen's edge and no further.
    void placedChildGetsNoMoreThanTheScreen()
    {
        const QRect screen = m_frame->screen()->availableGeometry();
        // Shrinks the frame to at most the screen less 40 pixels each way, so it starts clear of
        // the edges.
        m_frame->resize(m_frame->size().boundedTo(screen.size() - QSize(40, 40)));
        settle();
        QWidget* w = XwWindows::show(XwWindows::Window::frmCustFind);
        auto* contents = new QWidget(w);
        // 200 pixels larger than the screen both ways, so no growth can fit the contents.
        contents->setMinimumSize(screen.size() + QSize(200, 200));
        (new QVBoxLayout(w))->addWidget(contents);
        Xwdeclr::PlaceChildForm(w, false);
        settle();
        QVERIFY2(m_frame->frameGeometry().width() <= screen.width() && m_frame->frameGeometry().height() <= screen.height(),
                 qPrintable(QString("frame %1 x %2 on a screen of %3 x %4").arg(m_frame->frameGeometry().width())
                                .arg(m_frame->frameGeometry().height()).arg(screen.width()).arg(screen.height())));
        QVERIFY(screen.contains(m_frame->frameGeometry()));
        // The width that cannot be given is left to the scroll area's horizontal bar.
        QVERIFY(w->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
    }
};

XW_TEST_MAIN_ON_CLERKS_SCREENS(tst_frmXwMDI, false)
#include "tst_frmXwMDI.moc"
