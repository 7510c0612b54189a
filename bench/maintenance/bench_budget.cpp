// The budget pricing window on a budget of 50 trucks with 1,500 PM lines, beside 500,000 price
// list rows and 50,000 lines of other customers' budgets under the same key: its opening (the
// budget's lines read, every line priced) and its save (lines and summary in one transaction),
// each run 10 times through the window. Beside them, in the same run, the same lookups as one
// join, and the same save statements, through the engine's shell (sqlite3 or psql), timed by the
// shell, alternating with the window's (bench::Alternation). Prints the pairs' ratios, median and
// spread, and the window's median and slowest.
//
//   bench_budget [runs]   SQLite; with the XW_PG_* variables of scripts/pg-server and
//                         XW_TEST_BACKEND=pg, PostgreSQL (bench/maintenance/run does both)
#include "MaintenanceBench.h"
#include "Settle.h"
#include "TestDatabase.h"

#include "MaintenanceWindows.h"
#include "TruckPM.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/CustPMdataTable.h"
#include "db/CustPMsummaryTable.h"
#include "db/DealerPMPartsTable.h"
#include "db/PriceOEMTable.h"
#include "db/Sql.h"
#include "frmPMselect.h"
#include "platform/Sheet.h"

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

namespace {

// The 500,000 price rows split as 300,000 TVN rows, 150,000 QPL rows and a remaining 50,000 HYS
// rows whose "H" part numbers no budget line asks for, so those rows only make the table bigger.
constexpr int kPriceRows = 500000;
constexpr int kTvnRows = 300000;   // "0000000" to "0299999"
constexpr int kQplRows = 150000;   // "Q000000" ...
constexpr int kDealerRows = 2000;  // "D00000" ...
constexpr int kTrucks = 50;
// 50 trucks of 30 lines make the 1,500 budget lines that the checks after each alternation expect.
constexpr int kLinesPerTruck = 30;
constexpr int kOtherLines = 50000; // other customers' budgets under key 0

// Truck 7 gives "BUD0007". The other customers' lines are renamed to "OTH" serials, so an IN list
// of these serials never matches them.
QString serial(int truck)
{
    return QString("BUD%1").arg(truck, 4, 10, QChar('0'));
}

// A line of the budget: 18 maker parts, 3 short maker numbers that need their zeros, 6 parts of
// other makers (priced from the PM list) and 3 of the dealer's own.
QVariantList budgetLine(int truck, int i)
{
    const int n = truck * kLinesPerTruck + i;
    QString mfr = "TVN", part;
    if (i < 18) {
        part = QString("%1").arg((n * 7919) % kTvnRows, 7, 10, QChar('0'));
    } else if (i < 21) {
        // These parts have four digits with no leading zeros (n = 18 gives "1018"). They miss the
        // seven-digit TVN rows directly, so they are priced only through the padded lookup.
        part = QString::number(1000 + n % 9000);
    } else if (i < 27) {
        // The maker is HYS or CAT, but the part number follows the QPL rows' "Q" + six digits
        // form, so the direct lookup must go to QPL for these lines.
        mfr = i % 2 ? "HYS" : "CAT";
        part = QString("Q%1").arg((n * 104729) % kQplRows, 6, 10, QChar('0'));
    } else {
        // There is no DLR row in the price list, so these lines are priced from the dealer parts
        // table, whose 2,000 numbers n % 2,000 always hits.
        mfr = "DLR";
        part = QString("D%1").arg(n % kDealerRows, 5, 10, QChar('0'));
    }
    // The values follow kLineColumns. PMtype cycles B, P, C with i % 3, PartType is "F" on every
    // fifth line, Qty runs 1 to 4, and Price is 0, so every price the window shows is looked up.
    return {0, serial(truck), 3, QDateTime(QDate(2026, 1, 5), QTime(9, 0)), QString("BPC").mid(i % 3, 1), mfr, part,
            "Planned maintenance part " + part, i % 5 ? "P" : "F", 1 + i % 4, 0};
}

// The order is shared by fill's inserts and by the save SQL below, which reads l[1] and l[4] to
// l[9] by these positions.
const QStringList kLineColumns{db::custpmdata::XwCustID, db::custpmdata::TruckSN,     db::custpmdata::RepID,
                               db::custpmdata::CreationTime, db::custpmdata::PMtype,  db::custpmdata::Mfr,
                               db::custpmdata::PartNo,   db::custpmdata::Description, db::custpmdata::PartType,
                               db::custpmdata::Qty,      db::custpmdata::Price};

// All three tables are written in one transaction, so the 550,000 price rows and 51,500 lines are
// committed once.
void fill(const QSqlDatabase& conn)
{
    namespace p = db::priceoem;
    namespace d = db::dealerpmparts;
    QList<QVariantList> prices;
    prices.reserve(kPriceRows);
    for (int i = 0; i < kPriceRows; ++i) {
        // TVN parts run "0000000" to "0299999" at prices 1 to 200. QPL parts run "Q000000" to
        // "Q149999" at prices 2 to 51.
        if (i < kTvnRows)
            prices.append({"TVN", QString("%1").arg(i, 7, 10, QChar('0')), 1 + i % 200, "Maker part"});
        else if (i < kTvnRows + kQplRows)
            prices.append({"QPL", QString("Q%1").arg(i - kTvnRows, 6, 10, QChar('0')), 2 + i % 50, "PM part"});
        else
            prices.append({"HYS", QString("H%1").arg(i, 7, 10, QChar('0')), 3, "Other maker"});
    }
    QList<QVariantList> dealer;
    for (int i = 0; i < kDealerRows; ++i)
        dealer.append({"DLR", QString("D%1").arg(i, 5, 10, QChar('0')), "Dealer part", 4.5 + i % 10});
    QList<QVariantList> lines;
    for (int t = 0; t < kTrucks; ++t)
        for (int i = 0; i < kLinesPerTruck; ++i)
            lines.append(budgetLine(t, i));
    // The other lines repeat the budget's patterns and also sit under XwCustID 0. Only their
    // serials differ: "OTH" plus i / 30, so each block of 30 shares a serial, from OTH00000 to
    // OTH01666. The reads and saves must therefore filter by serial.
    for (int i = 0; i < kOtherLines; ++i) {
        QVariantList other = budgetLine(i % kTrucks, i % kLinesPerTruck);
        other[1] = QString("OTH%1").arg(i / 30, 5, 10, QChar('0'));
        lines.append(other);
    }
    db::Transaction tx(conn);
    db::insertRows(conn, p::table, {p::Mfr, p::PartNo, p::Price, p::Description}, prices);
    db::insertRows(conn, d::table, {d::MFR, d::PartNo, d::Descrip, d::Price}, dealer);
    db::insertRows(conn, db::custpmdata::table, kLineColumns, lines);
    tx.commit();
}

// The window's truck list is the global Xwdeclr::PMTrucks. It gets the 50 serials of the budget
// lines, the job counts and times, and the labor rate 62.5.
void setUpBudget()
{
    Xwdeclr::PMTrucks.clear();
    for (int t = 0; t < kTrucks; ++t) {
        auto truck = std::make_shared<TruckPM>();
        truck->TruckSN = serial(t);
        truck->TruckID = QString("U%1").arg(t);
        truck->TruckBrand = "TV";
        truck->TruckModel = "FG25";
        truck->PMcode = "Z1";
        truck->BjobCount = 10;
        truck->CjobCount = 1;
        truck->DjobCount = 1;
        truck->BJobTime = 1.5;
        truck->CJobTime = 2.5;
        truck->DJobTime = 8;
        truck->PMLaborRate = 62.5;
        Xwdeclr::PMTrucks.push_back(truck);
    }
    Xwdeclr::PMTrucks.push_back(std::make_shared<TruckPM>());
}

// The result is ('BUD0000', 'BUD0001', ..., 'BUD0049'), used in the IN clauses of the shell's join
// and save.
QString serialList()
{
    QStringList quoted;
    for (int t = 0; t < kTrucks; ++t)
        quoted << "'" + serial(t) + "'";
    return "(" + quoted.join(", ") + ")";
}

// No event loop runs in this program. Delivering the posted deferred deletions here destroys an
// unloaded window now, before the next step opens one.
void closeWindow()
{
    XwWindows::unload(XwWindows::Window::frmPMselect);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

using namespace bench;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The default is 10 runs. When no test database is available, Start has already printed why
    // and the benchmark exits with 0.
    const Start start(argc, argv, 10);
    if (!start.ready)
        return 0;
    const int runs = start.runs;
    const bool pg = TestDatabase::backend() == db::Backend::PostgreSQL;
    TestDatabase tdb;
    QSqlDatabase conn = tdb.open();
    QElapsedTimer timer;
    // The reported write time covers the fill and the settle together.
    timer.start();
    fill(conn);
    bench::settle(conn);
    std::printf("%s: %d price rows, %d dealer parts, %d budget lines of %d trucks, %d other lines; written in "
                "%.1f s; %d runs each\n",
                pg ? "PostgreSQL" : "SQLite", kPriceRows, kDealerRows, kTrucks * kLinesPerTruck, kTrucks, kOtherLines,
                timer.nsecsElapsed() / 1e9, runs);

    maintenance::registerWindows();
    Xwdeclr::CustomerName = "Bench Lift Customer";
    Xwdeclr::MarkUpFactor = 1.25;
    Xwdeclr::PriceFactor = 1;
    setUpBudget();
    // One opening first, uncounted: the first statements of a connection pay for its start.
    XwWindows::show(XwWindows::Window::frmPMselect);
    // The opening above is not counted, and this closes it.
    closeWindow();

    // Both the opening and the save steps set this pointer, and the checks after each alternation
    // read it.
    frmPMselect* window = nullptr;
    // A step as the alternation runs it: the window closed first, then the work timed.
    using Figures = std::function<double()>;
    // A timed step closes the previous window outside the timing, then measures only the work.
    // work is captured by value because the lambda passed in is a temporary that ends before the
    // step runs.
    auto timed = [&](const std::function<void()>& work) -> Figures {
        return [&, work] {
            closeWindow();
            return ms(work);
        };
    };
    const Figures open = timed([&] { window = qobject_cast<frmPMselect*>(XwWindows::show(XwWindows::Window::frmPMselect)); });
    // Short TVN numbers are zero-padded to seven characters on either engine. In SQLite, '0000000'
    // || '1018' keeps its last seven characters, '0001018'.
    const QString pad = pg ? "lpad(d.{PartNo}, 7, '0')" : "substr('0000000' || d.{PartNo}, -7)";
    // COALESCE takes the first price found. The first is the direct row: TVN and DLR under their
    // own maker, the rest under QPL. Next comes the padded TVN row, only when the direct lookup
    // missed a part shorter than seven characters. Last comes the dealer row, for DLR lines the
    // direct lookup missed.
    const QString joinSql = db::sqlText(
        conn, "SELECT d.{XwCustID}, d.{TruckSN}, d.{RepID}, d.{CreationTime}, d.{PMtype}, d.{Mfr}, d.{PartNo}, "
              "d.{Description}, d.{PartType}, d.{Qty}, COALESCE(p.{Price}, z.{Price}, o.{Price}) "
              "FROM {CustPMdata} d "
              "LEFT JOIN {PriceOEM} p ON p.{Mfr} = (CASE WHEN d.{Mfr} IN ('TVN', 'DLR') THEN d.{Mfr} ELSE 'QPL' END) "
              "AND p.{PartNo} = d.{PartNo} "
              "LEFT JOIN {PriceOEM} z ON p.{PartNo} IS NULL AND d.{Mfr} = 'TVN' AND length(d.{PartNo}) < 7 "
              "AND z.{Mfr} = 'TVN' AND z.{PartNo} = " + pad + " "
              "LEFT JOIN {DealerPMParts} o ON p.{PartNo} IS NULL AND d.{Mfr} = 'DLR' AND o.{PartNo} = d.{PartNo} "
              "WHERE d.{XwCustID} = 0 AND d.{TruckSN} IN " + serialList() + ";");
    alternate("opening (read, price 1,500 lines)", runs, open, conn, joinSql, 1000);
    std::printf("  %-34s\n", "  (the shell: the same lookups as one join)");
    // After the last opening, the list should hold all 1,500 lines, none of them flagged. The
    // message reports a flagged row as unpriced.
    if (!window || window->partsList().rowCount() != kTrucks * kLinesPerTruck || !window->flaggedRows().isEmpty())
        std::printf("  the list holds %d lines, %lld unpriced\n", window ? window->partsList().rowCount() : 0,
                    window ? qlonglong(window->flaggedRows().size()) : 0LL);

    // The save needs a freshly opened window, so it does not use timed. It closes and shows the
    // window outside the timing and measures only mnuSaveAll_Click. A refused save is still timed,
    // and is printed.
    const auto save = [&] {
            closeWindow();
            window = qobject_cast<frmPMselect*>(XwWindows::show(XwWindows::Window::frmPMselect));
            return ms([&] {
                if (!window->mnuSaveAll_Click())
                    std::printf("  the save was refused\n");
            });
    };

    // The save's statements: the budget's lines and summaries replaced in one transaction.
    QString saveSql = db::sqlText(conn, "BEGIN; DELETE FROM {CustPMdata} WHERE {XwCustID} = 0 AND {TruckSN} IN "
                                            + serialList() + "; INSERT INTO {CustPMdata} ({XwCustID}, {TruckSN}, {RepID}, "
                                            "{CreationTime}, {PMtype}, {Mfr}, {PartNo}, {Description}, {PartType}, {Qty}, "
                                            "{Price}) VALUES ");
    // The tuples come from the same budgetLine rows. Only the first tuple, t = 0 and i = 0, has no
    // leading comma. The creation time and the price 12.5 are fixed literals.
    for (int t = 0; t < kTrucks; ++t)
        for (int i = 0; i < kLinesPerTruck; ++i) {
            const QVariantList l = budgetLine(t, i);
            saveSql += QString("%1(0, '%2', 3, '2026-01-05 09:00:00', '%3', '%4', '%5', '%6', '%7', %8, 12.5)")
                           .arg(t || i ? ", " : "", l[1].toString(), l[4].toString(), l[5].toString(), l[6].toString(),
                                l[7].toString(), l[8].toString())
                           .arg(l[9].toInt());
        }
    // The summaries of the 50 serials under customer 0 are deleted and written again, inside the
    // same BEGIN and COMMIT as the lines.
    saveSql += db::sqlText(conn, "; DELETE FROM {CustPMsummary} WHERE {CustID} = 0 AND {TruckSN} IN " + serialList()
                                     + "; INSERT INTO {CustPMsummary} ({QuoteNo}, {CustID}, {TruckID}, {TruckSN}, "
                                       "{BjobPartsCost}, {BjobQty}, {PMLaborRate}) VALUES ");
    // There is one summary per truck, with TruckID "U" plus t as setUpBudget names them.
    for (int t = 0; t < kTrucks; ++t)
        saveSql += QString("%1('1', 0, 'U%2', '%3', 12.5, 10, 62.5)").arg(t ? ", " : "").arg(t).arg(serial(t));
    saveSql += "; COMMIT;";
    alternate("save (lines and summary)", runs, save, conn, saveSql, 1000);
    // fill writes no summaries. The window's saves and the shell's saves both replace only the
    // budget's rows, so the end state should be 50 summaries and 1,500 + 50,000 lines.
    const int summaries = db::scalar(conn, db::sqlText(conn, "SELECT COUNT(*) FROM {CustPMsummary}")).toInt();
    const int stored = db::scalar(conn, db::sqlText(conn, "SELECT COUNT(*) FROM {CustPMdata}")).toInt();
    if (summaries != kTrucks || stored != kTrucks * kLinesPerTruck + kOtherLines)
        std::printf("  the save left %d summary rows and %d lines\n", summaries, stored);
    closeWindow();
    // The local handle is released before db::closeConnection, so this function holds no copy of
    // the connection while it is closed.
    conn = QSqlDatabase();
    db::closeConnection();
    return 0;
}
