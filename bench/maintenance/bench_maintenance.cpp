// The budget PM window's truck pick (search of the truck's PM lines among 200,000, its counts and
// its Basic parts view) and the PM job editor's save of a 60-line job (delete and rewrite in one
// transaction), each run 100 times through the windows, beside the same statements run by the
// engine's own shell (sqlite3 or psql) on the same database, alternating (bench::Alternation).
// Prints the pairs' ratios, median and spread, and the windows' median and slowest.
//
//   bench_maintenance [runs]   SQLite; with the XW_PG_* variables of scripts/pg-server and
//                              XW_TEST_BACKEND=pg, PostgreSQL (bench/maintenance/run does both)
#include "MaintenanceBench.h"
#include "Settle.h"
#include "TestDatabase.h"

#include "MaintenanceWindows.h"
#include "XwSettings.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/CustPMdataTable.h"
#include "db/CustPMsummaryTable.h"
#include "db/DlrDataTable.h"
#include "db/Sql.h"
#include "db/TruckTable.h"
#include "frmBudgetPM.h"
#include "frmPMjob.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// 200,000 lines over 10,000 trucks gives 20 consecutive lines per truck: line i belongs to truck i
// / 20.
constexpr int kLines = 200000;
constexpr int kTrucks = 10000; // 20 lines each
// kSerial lies outside "SN0000000" to "SN0009999", so none of the filled lines or summaries share
// it.
constexpr const char* kSerial = "SN9999999"; // beside the 10,000 trucks of the table

// Truck 42 gives "SN0000042".
QString serial(int i)
{
    return QString("SN%1").arg(i, 7, 10, QChar('0'));
}

void fill(const QSqlDatabase& conn)
{
    namespace c = db::custpmdata;
    namespace s = db::custpmsummary;
    QList<QVariantList> rows;
    rows.reserve(kLines);
    const QDateTime created(QDate(2026, 1, 5), QTime(9, 0));
    // XwCustID i % 7 spreads the lines over seven customer keys. PMtype cycles B, P, C, and every
    // PartNo "P" plus i is distinct.
    for (int i = 0; i < kLines; ++i) {
        const int truck = i / (kLines / kTrucks);
        rows.append({i % 7, serial(truck), 3, created, QString("BPC").mid(i % 3, 1), "TVN", QString("P%1").arg(i),
                     QString("Part %1 of the truck's planned maintenance").arg(i), i % 4 ? "P" : "F", 1 + i % 3, 0});
    }
    // Every filled truck gets one summary under customer 0, with the same job counts, labor times
    // and rate.
    QList<QVariantList> summary;
    for (int t = 0; t < kTrucks; ++t)
        summary.append({0, serial(t), 10, 1, 1, 1.5, 2.5, 8, 62.5});
    // Lines and summaries share one transaction. The dealer row and the truck are written after
    // the commit.
    db::Transaction tx(conn);
    db::insertRows(conn, c::table,
                   {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                    c::PartType, c::Qty, c::Price},
                   rows);
    db::insertRows(conn, s::table,
                   {s::CustID, s::TruckSN, s::BjobQty, s::CjobQty, s::DjobQty, s::BjobLaborTime, s::CjobLaborTime,
                    s::DjobLaborTime, s::PMLaborRate},
                   summary);
    tx.commit();
    namespace d = db::dlrdata;
    db::insertRows(conn, d::table, {d::DEALERSHIP_NAME, d::ServRate(1), d::BasicPMTime, d::PlusPMTime, d::CompPMTime},
                   {{"Bench Lift Trucks", 62.5, 1.5, 2.5, 8}});
    // The truck is built from the fetcher's empty record and saved through the modifier. Its
    // customer C1 is the account set below, and it is the truck the budget window must list.
    db::RecordSet truck = clsTruckFetcher(conn).GetEmpty();
    truck.setValue(db::tbltruck::CustNo, "C1");
    truck.setValue(db::tbltruck::SerialNumber, kSerial);
    clsTruckModifier(conn).Save(truck);
}

} // namespace

using namespace bench;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const Start start(argc, argv, 100);
    if (!start.ready)
        return 0;
    const int runs = start.runs;
    const char* backend = TestDatabase::backend() == db::Backend::PostgreSQL ? "PostgreSQL" : "SQLite";
    TestDatabase tdb;
    QSqlDatabase conn = tdb.open();
    QElapsedTimer timer;
    timer.start();
    fill(conn);
    bench::settle(conn);
    std::printf("%s: %d PM lines of %d trucks written in %.1f s; %d runs each\n", backend, kLines, kTrucks,
                timer.nsecsElapsed() / 1e9, runs);

    // A truck with 60 lines of its own: the pick reads them, the save rewrites them.
    {
        namespace c = db::custpmdata;
        // The 60 lines cycle B, P, C, so 20 of them are of type B, which is the count the Basic
        // view check expects.
        QList<QVariantList> rows;
        for (int i = 0; i < 60; ++i)
            rows.append({0, kSerial, 3, Xwdeclr::NoPMJobTime, QString("BPC").mid(i % 3, 1), "TVN", QString("K%1").arg(i),
                         QString("Line %1").arg(i), "P", 1, 0});
        db::insertRows(conn, c::table,
                       {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                        c::PartType, c::Qty, c::Price},
                       rows);
    }
    // The saved rep 3 is the same value every inserted line carries in RepID.
    XwSettings::save(XwSettings::RepID, "3");
    maintenance::registerWindows();
    Xwdeclr::AccountNumber = "C1";
    auto* budget = qobject_cast<frmBudgetPM*>(XwWindows::show(XwWindows::Window::frmBudgetPM));
    // Every pick clicks row 0, so without exactly one listed truck there is nothing to measure,
    // and the run exits with 1.
    if (!budget || budget->fplstTrucks->model()->rowCount() != 1) {
        std::printf("  the budget window did not list the truck\n");
        return 1;
    }
    const QString pickSql = db::sqlText(conn, QString("SELECT * FROM {CustPMdata} WHERE {TruckSN} = '%1'; "
                                                      "SELECT {BjobQty}, {CjobQty}, {DjobQty}, {BjobLaborTime}, {CjobLaborTime}, "
                                                      "{DjobLaborTime}, {PMLaborRate} FROM {CustPMsummary} WHERE {TruckSN} = '%1'; "
                                                      "SELECT {PMtype}, {PartNo}, {Description}, {Qty} FROM {CustPMdata} "
                                                      "WHERE {TruckSN} = '%1';")
                                                  .arg(kSerial));
    // Each run clicks the same truck. The shell runs the three selects the pick stands for,
    // against a 50 ms target.
    alternate("truck pick (search, counts, view)", runs, [&] { return ms([&] { budget->fplstTrucks_Click(0); }); }, conn, pickSql, 50);
    if (budget->grdPMparts->model()->rowCount() != 20)
        std::printf("  the Basic view shows %d lines instead of 20\n", budget->grdPMparts->model()->rowCount());

    // The shell's save deletes and rewrites kSerial's lines under customer 0 in one transaction.
    QString saveSql = db::sqlText(conn, QString("BEGIN; DELETE FROM {CustPMdata} WHERE {XwCustID} = 0 AND {TruckSN} = '%1'; "
                                                "INSERT INTO {CustPMdata} ({XwCustID}, {TruckSN}, {RepID}, {CreationTime}, "
                                                "{PMtype}, {Mfr}, {PartNo}, {Description}, {PartType}, {Qty}, {Price}) VALUES ")
                                            .arg(kSerial));
    // The tuples K0 to K59 repeat the PMtype cycle of the lines inserted above. Only the first
    // tuple has no leading comma.
    for (int i = 0; i < 60; ++i)
        saveSql += QString("%1(0, '%2', 3, '1900-01-01 00:00:00', '%3', 'TVN', 'K%4', 'Line %4', 'P', 1, 0)")
                       .arg(i ? ", " : "", kSerial, QString("BPC").mid(i % 3, 1))
                       .arg(i);
    saveSql += "; COMMIT;";
    alternate(
        "editor save of 60 lines", runs,
        [&] {
            // Each run loads a fresh editor and loads the job with cmdCompPM_Click outside the
            // timing, so only cmdSave_Click is measured.
            auto* editor = qobject_cast<frmPMjob*>(XwWindows::load(XwWindows::Window::frmPMjob));
            editor->LoadCustPMJob("TV", "FG25", kSerial, "Z1", "K21");
            editor->cmdCompPM_Click();
            const double taken = ms([&] { editor->cmdSave_Click(); });
            // Deletions that were posted are delivered after the measurement, so they are not
            // counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return taken;
        },
        conn, saveSql, 200);
    // Both kinds of save replace the same 60 lines, so after all runs the serial should still hold
    // exactly 60.
    const int saved = db::scalar(conn, db::sqlText(conn, "SELECT COUNT(*) FROM {CustPMdata} WHERE {TruckSN} = ?"), {kSerial}).toInt();
    if (saved != 60)
        std::printf("  the save left %d lines instead of 60\n", saved);
    XwWindows::unload(XwWindows::Window::frmBudgetPM);
    conn = QSqlDatabase();
    db::closeConnection();
    return 0;
}
