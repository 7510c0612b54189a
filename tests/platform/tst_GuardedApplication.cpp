// The last resort of both programs: an exception that escapes a slot is shown and the program
// goes on.
#include "OwnFolders.h"

#include "fakes/ScopedFakes.h"
#include "platform/GuardedApplication.h"

#include <QPushButton>
#include <QTimer>
#include <stdexcept>

class tst_GuardedApplication : public QObject
{
    Q_OBJECT

private slots:
    void escapedExceptionIsShownAndTheProgramGoesOn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("standard exception") << 0 << "Disk full";
        QTest::newRow("anything else") << 1 << "An unexpected error occurred.";
    }

    void escapedExceptionIsShownAndTheProgramGoesOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        // fakes collects every message the program would show, with its text and icon, so the test
        // can count and read them.
        fakes::ScopedFakes fakes;
        QPushButton button("Save");
        QObject::connect(&button, &QPushButton::clicked, [kind] {
            if (kind == 0)
                throw std::runtime_error("Disk full");
            throw 42;
        });
        bool ranAfter = false;
        // Both zero-delay timers are queued in this order. The second runs only if the event loop
        // survives the exception thrown from the click's slot, so ranAfter proves the program went
        // on.
        QTimer::singleShot(0, &button, [&] { button.click(); });
        QTimer::singleShot(0, &button, [&] { ranAfter = true; });
        QTRY_VERIFY(ranAfter);
        QCOMPARE(fakes.messages.count(), 1);
        QCOMPARE(fakes.messages.last().text, shown);
        QCOMPARE(fakes.messages.last().icon, platform::Icon::Critical);
    }
};

int main(int argc, char** argv)
{
    useOwnFolders();
    // The exception is caught by GuardedApplication, so this test's checks depend on its being the
    // application object.
    platform::GuardedApplication app(argc, argv);
    tst_GuardedApplication tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_GuardedApplication.moc"
