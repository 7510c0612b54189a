// The customer locator as a user meets it, on a table of 200,000 customers: the time from "New
// Quote" until the window stands painted in the frame (its list fetched once), then the drop-down
// list opened and scrolled, alternating (bench::Alternation) with the same list query through the engine's own shell
// (sqlite3 or psql) in the same run.
//
//   bench_locator [customers]   SQLite; with the XW_PG_* variables of scripts/pg-server and
//                               XW_TEST_BACKEND=pg, PostgreSQL (bench/locator/run does both)
#include "CustomerBench.h"

#include "CustomerWindows.h"
#include "Harness.h"
#include "OwnFolders.h"
#include "XwWindows.h"
#include "clsCustomerFetcher.h"
#include "forms/RecordSetModel.h"
#include "frmCustFind.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPageSteps = 30;

double since(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e9;
}

// Lets the window system work off what is queued: layout, paint, the backing store's flush.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct Scrolling
{
    double popup = 0;   // the drop-down list opened and painted
    double end = 0;     // dragged to the last customer
    double middle = 0;  // back to the middle
    double page = 0;    // the slowest of the page-down steps
};

Scrolling scroll(frmCustFind& w)
{
    Scrolling s;
    QElapsedTimer t;
    t.start();
    w.cboCustomer->showPopup();
    settle();
    s.popup = since(t);
    QAbstractItemView* list = w.cboCustomer->view();
    QScrollBar* bar = list->verticalScrollBar();
    t.restart();
    bar->setValue(bar->maximum());
    list->viewport()->repaint();
    s.end = since(t);
    t.restart();
    bar->setValue(bar->maximum() / 2);
    list->viewport()->repaint();
    s.middle = since(t);
    for (int i = 0; i < kPageSteps; ++i) {
        t.restart();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
        list->viewport()->repaint();
        s.page = std::max(s.page, since(t));
    }
    w.cboCustomer->hidePopup();
    settle();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    useOwnFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    return bench::onCustomers(argc, argv, [](const QSqlDatabase& conn, const char* backend) {
        // The frame as the program has it, the locator maximised inside.
        QMainWindow frame;
        auto* area = new QMdiArea(&frame);
        frame.setCentralWidget(area);
        frame.resize(1024, 768);
        frame.show();
        settle();
        XwWindows::setMdiArea(area);
        customers::registerWindows();

        const QString sql = bench::locatorQuery(conn);
        std::vector<double> fetch;
        std::vector<Scrolling> scrolls;
        int listed = 0, shellRows = 0;
        QElapsedTimer timer;
        bench::Alternation pairs(QString("%1: locator opened and painted").arg(backend), bench::Ratio::Time);
        pairs.ours("locator", [&] {
            timer.start();
            auto* w = qobject_cast<frmCustFind*>(XwWindows::show(XwWindows::Window::frmCustFind));
            if (!w)
                throw std::runtime_error("the locator is not registered");
            settle();
            w->repaint();
            const double open = since(timer);
            listed = w->customers()->rowCount();
            scrolls.push_back(scroll(*w));
            XwWindows::unload(XwWindows::Window::frmCustFind);
            settle();

            timer.start();
            clsCustomerFetcher(conn).GetLocatorList();
            fetch.push_back(since(timer));
            return open;
        });
        pairs.reference(QString("same query through ") + bench::shellName(conn), [&] { return bench::shellSeconds(conn, sql, &shellRows); });
        const double open = pairs.run().front().oursMedianSeconds;
        auto worst = [&](double Scrolling::*field) {
            double m = 0;
            for (const Scrolling& s : scrolls)
                m = std::max(m, s.*field);
            return m * 1000;
        };
        std::printf("%s: locator opened and painted (%d customers, the shell's %d): median %.3f s  (target 1 s)\n", backend, listed, shellRows,
                    open);
        std::printf("%s:   of which the list fetch alone:               median %.3f s\n", backend,
                    bench::median(fetch));
        std::printf("%s: drop-down opened %.0f ms, to the last customer %.0f ms, to the middle %.0f ms, "
                    "slowest of %d page-downs %.0f ms (worst of %d runs)\n",
                    backend, worst(&Scrolling::popup), worst(&Scrolling::end), worst(&Scrolling::middle), kPageSteps,
                    worst(&Scrolling::page), int(scrolls.size()));
        XwWindows::setMdiArea(nullptr);
    });
}
