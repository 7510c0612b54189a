// The OEM price lookup on a price list of 500,000 parts and the reman lookup on 500,000 parts,
// through the lookups' own code, each operation 100 times in alternating pairs with the same
// statements run by the engine's own shell (sqlite3 or psql, with its timer) on the same database.
//
//   bench_lookups [prices] [reman parts]   SQLite; with the XW_PG_* variables of scripts/pg-server
//                                          and XW_TEST_BACKEND=pg, PostgreSQL (bench/lookups/run)
#include "LookupBench.h"
#include "Settle.h"

#include "XwWindows.h"
#include "Xwdeclr.h"
#include "fakes/ScopedFakes.h"
#include "frmOEMparts.h"
#include "frmReman.h"
#include "OemPriceStore.h"
#include "RemanStore.h"
#include "db/PriceOEMTable.h"
#include "db/RemanTable.h"
#include "db/Sql.h"
#include "db/TempDataTable.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <cstdio>

namespace {

using namespace lookupbench;

const char* const kMakers[] = {"BRK", "CAT", "CLK", "CRN", "DWR", "HYS", "JLG", "KLM", "KRV", "LND", "MIT", "NIS",
                               "OSL", "PRM", "QPL", "RAY", "STL", "TCM", "TVN", "YAL"};
constexpr int kMakerCount = int(sizeof(kMakers) / sizeof(kMakers[0]));

QString partNo(int maker, int i)
{
    // Half of the list is the maker's own, with seven-digit numbers.
    return maker == 18 ? QString("%1").arg(i, 7, 10, QChar('0')) : QString("%1-%2").arg(kMakers[maker]).arg(i, 6, 10, QChar('0'));
}

// Seven-digit numbers spread over the range, so that a piece of four digits is in a few hundred.
qint64 remanNumber(int i)
{
    return 1000000 + (qint64(i) * 7919) % 9000000;
}

int makerOf(int i)
{
    return i % 2 ? 18 : (i / 2) % kMakerCount;
}

void fill(const QSqlDatabase& conn, int prices, int remans)
{
    namespace p = db::priceoem;
    namespace r = db::reman;
    QRandomGenerator rnd(2026);
    db::Transaction tx(conn);
    QList<QVariantList> rows;
    for (int i = 0; i < prices; ++i) {
        rows.append({kMakers[makerOf(i)], partNo(makerOf(i), i), double(rnd.bounded(100000)) / 100,
                     QString("Part %1 of the list").arg(i)});
        if (rows.size() == 20000) {
            db::insertRows(conn, p::table, {p::Mfr, p::PartNo, p::Price, p::Description}, rows);
            rows.clear();
        }
    }
    db::insertRows(conn, p::table, {p::Mfr, p::PartNo, p::Price, p::Description}, rows);
    rows.clear();
    for (int i = 0; i < remans; ++i) {
        rows.append({QString("R%1").arg(remanNumber(i)), "Reman part", QString("New P/N %1").arg(remanNumber(i) + 13),
                     double(rnd.bounded(100000)) / 100, double(rnd.bounded(10000)) / 100});
        if (rows.size() == 20000) {
            db::insertRows(conn, r::table, {r::PN, r::Desc, r::StatusInfo, r::Cost, r::Core}, rows);
            rows.clear();
        }
    }
    db::insertRows(conn, r::table, {r::PN, r::Desc, r::StatusInfo, r::Cost, r::Core}, rows);
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    return onDatabase(argc, argv, [](const QSqlDatabase& conn, const char* backend, fakes::ScopedFakes& fakes) {
        const QStringList args = QCoreApplication::arguments();
        const int prices = args.size() > 1 ? args[1].toInt() : 500000;
        const int remans = args.size() > 2 ? args[2].toInt() : 500000;
        QElapsedTimer timer;
        timer.start();
        fill(conn, prices, remans);
        db::insertRows(conn, db::tempdata::table, {db::tempdata::Version, db::tempdata::Date},
                       {{"U.S.", QDateTime(fakes.clock.today(), QTime(0, 0))}});
        bench::settle(conn);
        std::printf("%s: %d prices and %d reman parts written in %.1f s\n", backend, prices, remans, timer.nsecsElapsed() / 1e9);
        Xwdeclr::MarkUpFactor = 1.25;
        QRandomGenerator rnd(7);

        // Opening: the age test and the maker list. The program has shown its frame and start
        // window before a lookup opens: one opening first, not counted, does the same here.
        XwWindows::show(XwWindows::Window::frmOEMparts);
        XwWindows::unload(XwWindows::Window::frmOEMparts);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Figures open;
        const QString opening = (QStringList{db::sqlText(conn, "SELECT {Date} FROM {TempData}")} + OemPriceStore::makersStatements(conn)).join(";\n");
        alternate(conn, QString("%1: OEM lookup opening, %2 prices").arg(backend).arg(prices), kRuns, [&](int, QStringList& sql) {
            timer.restart();
            auto* w = qobject_cast<frmOEMparts*>(XwWindows::show(XwWindows::Window::frmOEMparts));
            open.ms.push_back(elapsedMs(timer));
            if (!w || w->cboMfr->count() != kMakerCount)
                throw std::runtime_error("the price lookup did not open with its makers");
            w->cboMfr->hidePopup();
            XwWindows::unload(XwWindows::Window::frmOEMparts);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            sql << opening;
        });

        // Search and type-ahead on one open window.
        auto* w = qobject_cast<frmOEMparts*>(XwWindows::show(XwWindows::Window::frmOEMparts));
        w->cboMfr->hidePopup();
        Figures search, keys;
        alternate(conn, QString("%1: OEM search and maker keystroke").arg(backend), kRuns, [&](int, QStringList& sql) {
            const int i = int(rnd.bounded(prices));
            const QString maker = kMakers[makerOf(i)];
            const QString part = partNo(makerOf(i), i);
            w->cboMfr->setEditText(maker);
            w->txtPartNum->setText(part);
            timer.restart();
            w->Search4Part();
            search.ms.push_back(elapsedMs(timer));
            if (w->txtDescrip->text() != QString("Part %1 of the list").arg(i))
                throw std::runtime_error("a price was not found");
            QVariantList params{maker};
            const QString test = db::keyEquals(conn, db::priceoem::PartNo, part, params);
            sql << withValues(db::sqlText(conn, "SELECT {Price}, {Description} FROM {PriceOEM} WHERE {Mfr} = ? AND ") + test, params);

            w->cboMfr->setEditText(QString());
            w->cboMfr->lineEdit()->setFocus();
            timer.restart();
            QTest::keyClick(w->cboMfr->lineEdit(), Qt::Key(Qt::Key_A + int(rnd.bounded(26))));
            keys.ms.push_back(elapsedMs(timer));
        });
        XwWindows::unload(XwWindows::Window::frmOEMparts);

        // Reman search by its number, and the new-part search, four to seven digits of a number
        // from anywhere in it.
        Xwdeclr::AccountNumber = "1001";
        auto* reman = qobject_cast<frmReman*>(XwWindows::show(XwWindows::Window::frmReman));
        Figures remanSearch, newSearch;
        alternate(conn, QString("%1: reman searches, %2 parts").arg(backend).arg(remans), kRuns, [&](int, QStringList& sql) {
            const QString number = QString::number(remanNumber(int(rnd.bounded(remans))));
            const int length = 4 + int(rnd.bounded(4));
            QString piece;
            while (piece.isEmpty() || piece.startsWith('0')) // a leading zero is not part of a search number
                piece = number.mid(int(rnd.bounded(int(number.size()) - length + 1)), length);
            reman->txtNew->clear();
            reman->txtReman->setText(piece);
            timer.restart();
            reman->DoRemanSearch();
            remanSearch.ms.push_back(elapsedMs(timer));
            if (reman->grdReman->model()->rowCount() < 1)
                throw std::runtime_error("a reman part was not found");
            const QString searched = frmReman::RemanSearchNumber(piece);
            RemanStore::Statement s = RemanStore::containingStatement(conn, RemanStore::Column::RemanNumber, searched);
            QString run = withValues(s.sql, s.params);

            reman->txtReman->clear();
            reman->txtNew->setText(piece);
            timer.restart();
            reman->DoNewSearch();
            newSearch.ms.push_back(elapsedMs(timer));
            s = RemanStore::containingStatement(conn, RemanStore::Column::NewPartNumber, frmReman::NewPartSearchNumber(piece));
            sql << run + ";\n" + withValues(s.sql, s.params);
        });
        XwWindows::unload(XwWindows::Window::frmReman);

        print(backend, "OEM lookup opening:", open, 50);
        print(backend, "OEM search:", search, 50);
        print(backend, "maker box keystroke:", keys, 50);
        print(backend, "reman search:", remanSearch, 50);
        print(backend, "new-part search:", newSearch, 50);
    });
}
