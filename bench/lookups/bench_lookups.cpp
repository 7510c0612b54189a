// The OEM price lookup on a price list of 500,000 parts and the reman lookup on 50,000 parts,
// through the lookups' own code, each operation 100 times, beside the same statements run 100
// times by the engine's own shell (sqlite3 or psql, with its timer) on the same database.
//
//   bench_lookups [prices] [reman parts]   SQLite; with the XW_PG_* variables of scripts/pg-server
//                                          and XW_TEST_BACKEND=pg, PostgreSQL (bench/lookups/run)
#include "TestDatabase.h"

#include "LookupWindows.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "fakes/ScopedFakes.h"
#include "frmOEMparts.h"
#include "frmReman.h"
#include "db/PriceOEMTable.h"
#include "db/RemanTable.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"
#include "db/TempDataTable.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 100;
const char* const kMakers[] = {"BRK", "CAT", "CLK", "CRN", "DWR", "HYS", "JLG", "KLM", "KRV", "LND", "MIT", "NIS",
                               "OSL", "PRM", "QPL", "RAY", "STL", "TCM", "TVN", "YAL"};
constexpr int kMakerCount = int(sizeof(kMakers) / sizeof(kMakers[0]));

QString partNo(int maker, int i)
{
    // Half of the list is the maker's own, with seven-digit numbers.
    return maker == 18 ? QString("%1").arg(i, 7, 10, QChar('0')) : QString("%1-%2").arg(kMakers[maker]).arg(i, 6, 10, QChar('0'));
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
    for (int i = 0; i < remans; ++i)
        rows.append({QString("R%1").arg(1000000 + i * 7), "Reman part", QString("New P/N %1").arg(1000000 + i * 7),
                     double(rnd.bounded(100000)) / 100, double(rnd.bounded(10000)) / 100});
    db::insertRows(conn, r::table, {r::PN, r::Desc, r::StatusInfo, r::Cost, r::Core}, rows);
    tx.commit();
}

struct Figures
{
    std::vector<double> ms;
    double median() const
    {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty() ? -1 : v[v.size() / 2];
    }
    double slowest() const { return ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end()); }
};

// A statement with its values written in, for the shell, which cannot bind them.
QString withValues(QString sql, const QVariantList& params)
{
    for (const QVariant& v : params) {
        const qsizetype mark = sql.indexOf('?');
        const QString literal = v.typeId() == QMetaType::QString ? "'" + v.toString().replace("'", "''") + "'" : v.toString();
        sql.replace(mark, 1, literal);
    }
    return sql;
}

// Runs each group of statements kRuns times in one shell session with its timer on; a run's time
// is the sum of its statements' times.
Figures shell(const QSqlDatabase& conn, const QList<QStringList>& runs)
{
    QProcess p;
    QStringList args;
    QString script;
    const bool pg = db::backendOf(conn) == db::Backend::PostgreSQL;
    if (pg) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        args << "-X" << "-q" << "-A" << "-t" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p"
             << qEnvironmentVariable("XW_PG_PORT", "5432") << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d"
             << db::scalar(conn, "SELECT current_database()").toString() << "-f" << "-";
        script = "\\timing on\n";
        p.start("psql", args);
    } else {
        args << "-readonly" << db::select(conn, "PRAGMA database_list").text("file");
        script = ".timer on\n";
        p.start("sqlite3", args);
    }
    for (const QStringList& run : runs)
        for (const QString& statement : run)
            script += statement + ";\n";
    Figures f;
    if (!p.waitForStarted(10000))
        return f;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(600000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression sqliteTime("^Run Time: real ([0-9.]+)", QRegularExpression::MultilineOption);
    static const QRegularExpression pgTime("^Time: ([0-9.]+) ms", QRegularExpression::MultilineOption);
    std::vector<double> each;
    for (auto it = (pg ? pgTime : sqliteTime).globalMatch(out); it.hasNext();)
        each.push_back(it.next().captured(1).toDouble() * (pg ? 1 : 1000));
    size_t k = 0;
    for (const QStringList& run : runs) {
        double ms = 0;
        for (qsizetype s = 0; s < run.size() && k < each.size(); ++s)
            ms += each[k++];
        f.ms.push_back(ms);
    }
    return f;
}

void print(const char* backend, const char* what, const Figures& ours, const Figures& theirs, double target)
{
    std::printf("%s: %-24s median %7.2f ms, slowest %7.2f ms (target %3.0f ms)", backend, what, ours.median(),
                ours.slowest(), target);
    // The shells' timers show milliseconds at best: below that there is no ratio to give.
    if (theirs.median() > 0)
        std::printf(" | shell median %7.2f ms | ratio %5.1f\n", theirs.median(), ours.median() / theirs.median());
    else
        std::printf(" | shell: %s\n", theirs.ms.empty() ? "no such statement" : "below its timer's resolution");
}

double elapsedMs(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int prices = argc > 1 ? QString(argv[1]).toInt() : 500000;
    const int remans = argc > 2 ? QString(argv[2]).toInt() : 50000;
    QString why;
    if (!TestDatabase::available(&why)) {
        std::printf("skipped: %s\n", qPrintable(why));
        return 0;
    }
    TestDatabase::setUpEnvironment();
    const bool pg = TestDatabase::backend() == db::Backend::PostgreSQL;
    const char* backend = pg ? "PostgreSQL" : "SQLite";
    try {
        TestDatabase tdb;
        QSqlDatabase conn = tdb.open();
        fakes::ScopedFakes fakes; // no box waits for a person
        QElapsedTimer timer;
        timer.start();
        fill(conn, prices, remans);
        db::insertRows(conn, db::tempdata::table, {db::tempdata::Version, db::tempdata::Date},
                       {{"U.S.", QDateTime(fakes.clock.today(), QTime(0, 0))}});
        if (pg)
            db::exec(conn, "VACUUM ANALYZE");
        std::printf("%s: %d prices and %d reman parts written in %.1f s\n", backend, prices, remans, timer.nsecsElapsed() / 1e9);
        LookupWindows::registerWindows();
        Xwdeclr::MarkUpFactor = 1.25;
        QRandomGenerator rnd(7);

        // Opening: the age test and the maker list. The program has shown its frame and start
        // window before a lookup opens: one opening first, not counted, does the same here.
        XwWindows::show("frmOEMparts");
        XwWindows::unload("frmOEMparts");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Figures open, openShell;
        for (int run = 0; run < kRuns; ++run) {
            timer.restart();
            auto* w = qobject_cast<frmOEMparts*>(XwWindows::show("frmOEMparts"));
            open.ms.push_back(elapsedMs(timer));
            if (!w || w->cboMfr->count() != kMakerCount)
                throw std::runtime_error("the price lookup did not open with its makers");
            w->cboMfr->hidePopup();
            XwWindows::unload("frmOEMparts");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        const QStringList opening{db::sqlText(conn, "SELECT {Date} FROM {TempData}"),
                                  db::sqlText(conn, "SELECT DISTINCT {Mfr} FROM {PriceOEM} ORDER BY {Mfr}")};
        openShell = shell(conn, QList<QStringList>(kRuns, opening));

        // Search and type-ahead on one open window.
        auto* w = qobject_cast<frmOEMparts*>(XwWindows::show("frmOEMparts"));
        w->cboMfr->hidePopup();
        Figures search, keys;
        QList<QStringList> searches;
        for (int run = 0; run < kRuns; ++run) {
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
            searches << QStringList{withValues(db::sqlText(conn, "SELECT {Price}, {Description} FROM {PriceOEM} WHERE {Mfr} = ? AND ") + test, params)};

            w->cboMfr->setEditText(QString());
            w->cboMfr->lineEdit()->setFocus();
            timer.restart();
            QTest::keyClick(w->cboMfr->lineEdit(), Qt::Key(Qt::Key_A + int(rnd.bounded(26))));
            keys.ms.push_back(elapsedMs(timer));
        }
        const Figures searchShell = shell(conn, searches);
        XwWindows::unload("frmOEMparts");

        // Reman search by its number.
        Xwdeclr::AccountNumber = "1001";
        auto* reman = qobject_cast<frmReman*>(XwWindows::show("frmReman"));
        Figures remanSearch;
        QList<QStringList> remanStatements;
        for (int run = 0; run < kRuns; ++run) {
            const QString number = QString::number(1000000 + int(rnd.bounded(remans)) * 7);
            reman->txtReman->setText(number);
            timer.restart();
            reman->DoRemanSearch();
            remanSearch.ms.push_back(elapsedMs(timer));
            if (reman->grdReman->rowCount() < 1)
                throw std::runtime_error("a reman part was not found");
            remanStatements << QStringList{withValues(db::sqlText(conn, "SELECT * FROM {REMAN} WHERE {PN} LIKE ? ESCAPE '\\' ORDER BY {PN}"),
                                                      {db::StoredProcedures::likeContaining(number)})};
        }
        const Figures remanShell = shell(conn, remanStatements);
        XwWindows::unload("frmReman");

        print(backend, "OEM lookup opening:", open, openShell, 300);
        print(backend, "OEM search:", search, searchShell, 50);
        print(backend, "maker box keystroke:", keys, Figures(), 50);
        print(backend, "reman search:", remanSearch, remanShell, 50);
        conn = QSqlDatabase();
        db::closeConnection();
    } catch (const std::exception& e) {
        std::printf("%s: failed: %s\n", backend, e.what());
        return 1;
    }
    return 0;
}
