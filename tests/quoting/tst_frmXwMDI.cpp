// The frame: which child window comes to the front when one closes.
#include "TestMain.h"

#include "XwWindows.h"
#include "frmXwMDI.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

class tst_frmXwMDI : public QObject
{
    Q_OBJECT

    std::unique_ptr<frmXwMDI> m_frame;

    // The stand-in windows of the steps, each under a window of the registry.
    static const QList<std::pair<QString, XwWindows::Window>>& standIns()
    {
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
        qFatal("no stand-in %s", qPrintable(name));
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QString active() const
    {
        QMdiSubWindow* sub = m_frame->mdiArea()->activeSubWindow();
        return sub ? sub->widget()->objectName() : QString("none");
    }

private slots:
    void init()
    {
        for (const auto& standIn : standIns())
            XwWindows::registerWindow(standIn.second, XwWindows::Kind::Child, [name = standIn.first] {
                auto* w = new QWidget;
                w->setObjectName(name);
                return w;
            });
        m_frame = std::make_unique<frmXwMDI>();
        m_frame->show();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    }
    void cleanup()
    {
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
        QTest::newRow("picker opened again from a second window")
            << QStringList{"show Start", "show A", "show Picker", "go Start", "show B", "show Picker", "close Picker"} << "B";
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
            const QString name = step.section(' ', 1);
            if (verb == "show") {
                QVERIFY(XwWindows::show(windowOf(name)));
            } else {
                QWidget* w = XwWindows::loaded(windowOf(name));
                QVERIFY2(w, qPrintable(step));
                if (verb == "go")
                    m_frame->mdiArea()->setActiveSubWindow(XwWindows::subWindowOf(w));
                else
                    XwWindows::subWindowOf(w)->close();
            }
            settle();
        }
        QCOMPARE(active(), front);
    }
};

XW_TEST_MAIN(tst_frmXwMDI, false)
#include "tst_frmXwMDI.moc"
