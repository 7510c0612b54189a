// Save and recall of a proposal of 40 jobs with 20 parts each (about 1,200 line rows), on SQLite
// and, when scripts/test's PostgreSQL server is up (the XW_PG_* variables), on PostgreSQL. Each in
// the harness's alternating pairs beside its reference:
//   - the lines alone (SaveProposalLines) beside the same line rows written one statement per row
//     in one transaction, as a record set adding row by row writes them,
//   - the whole save (ProposalStore::Write: index row and lines in one transaction, replacing the
//     proposal of the same number) beside the lines alone,
//   - the recall (LoadProposalLines) beside the same rows read through the driver.
//
//   bench_proposals [runs]
#include "ProposalBench.h"
#include "TestDatabase.h"

#include "ProposalJobs.h"
#include "ProposalLines.h"
#include "ProposalStore.h"
#include "ServiceJob.h"
#include "Xwdeclr.h"
#include "db/QuotesTable.h"
#include "db/Sql.h"
#include "Harness.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

namespace {

constexpr int kJobs = 40;
constexpr int kParts = 20;

void buildProposal()
{
    Xwdeclr::reset();
    XwSupprt::NewProposalJobs();
    Xwdeclr::TruckSerial = "SN123456";
    Xwdeclr::ProposalBrand = "TVN";
    Xwdeclr::ProposalModel = "FG25";
    Xwdeclr::AccountNumber = "C1001";
    Xwdeclr::CustomerName = "Acme Warehousing";
    for (int j = 0; j < kJobs; ++j) {
        XwSupprt::SelectProposalJob(QString("TVFG%1").arg(j, 3, 10, QChar('0')), "Job " + QString::number(j));
        ServiceJob& job = Xwdeclr::CurrentJob();
        for (int p = 0; p < kParts; ++p) {
            const QString line = QString("P%1-%2\tPart number %2 of job %1\t%3\t%4").arg(j).arg(p).arg(1 + p % 4).arg(10.25 + p);
            if (p % 3 == 0)
                job.AddItemRecParts(line);
            else if (p % 3 == 1)
                job.AddItemAddParts(line);
            else
                job.AddItemMiscParts(line);
        }
        job.EnviroCharge = 4;
        job.MiscSupply = 12.5;
        job.ServTime = 1.5;
        job.ServRate = 65;
        job.ServiceNotes = QString("Check the mast and the chains. ").repeated(6);
    }
}

int runOne(int runs)
{
    TestDatabase tdb;
    QSqlDatabase conn = tdb.open();
    buildProposal();

    XwSupprt::SaveProposalLines(1);
    const int lines = db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Quotes} WHERE {XwQuoteID} = 1")).toInt();
    const QList<QVariantList> rows = [&] {
        const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT * FROM {Quotes} WHERE {XwQuoteID} = 1 ORDER BY {LineItem}"));
        QList<QVariantList> out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QVariantList row = rs.row(r);
            row[0] = 2;
            out << row;
        }
        return out;
    }();

    const QString insert = db::sqlText(conn, "INSERT INTO {Quotes} ({XwQuoteID}, {LineItem}, {Part #}, {Description}, {Qty}, {Price}) "
                                             "VALUES (?, ?, ?, ?, ?, ?)");
    const auto saveLines = [] { return bench::seconds([] { XwSupprt::SaveProposalLines(1); }); };
    bench::Alternation lineSave(QString("  save of the lines (%1 rows)").arg(lines), bench::Ratio::Time);
    lineSave.ours("lines alone, multi-row inserts", saveLines);
    lineSave.reference("same rows, one statement a row", [&] {
        return bench::seconds([&] {
            db::Transaction tx(conn);
            db::exec(conn, db::sqlText(conn, "DELETE FROM {Quotes} WHERE {XwQuoteID} = 2"));
            for (const QVariantList& row : rows)
                db::exec(conn, insert, row);
            tx.commit();
        });
    });
    lineSave.run(runs);

    // The whole save beside the lines alone: what the index row and the replacing add.
    Xwdeclr::CurrentQuoteNumber = "250000001";
    const ProposalStore::IndexRow index = ProposalStore::IndexRowFromState("250000001", {}, 0, 1000, 500);
    bench::Alternation wholeSave("  save, index row and lines in one unit", bench::Ratio::Time);
    wholeSave.ours("whole save", [&] {
        return bench::seconds([&] {
            qint32 key = 0;
            ProposalStore::Write(conn, index, true, &key);
        });
    });
    wholeSave.reference("lines alone, multi-row inserts", saveLines);
    wholeSave.run(runs);

    // The recall beside the same rows read alone, without building the jobs from them.
    const qint32 key = db::scalar(conn, db::sqlText(conn, "SELECT {XwQuoteID} FROM {QuoteIndex}")).toInt();
    const QString readRows = db::sqlText(conn, "SELECT * FROM {Quotes} WHERE {XwQuoteID} = ? ORDER BY {LineItem}");
    bench::Alternation recall("  recall", bench::Ratio::Time);
    recall.ours("recall (LoadProposalLines)", [&] { return bench::seconds([&] { XwSupprt::LoadProposalLines(key); }); });
    recall.reference("the same rows read through the driver", [&] {
        return bench::seconds([&] { db::select(conn, readRows, {key}); });
    });
    recall.run(runs);
    if (Xwdeclr::ProposalJobCount != kJobs)
        std::printf("  recall gave %d jobs instead of %d\n", int(Xwdeclr::ProposalJobCount), kJobs);
    std::printf("  %d jobs x %d parts = %d line rows\n", kJobs, kParts, lines);
    conn = QSqlDatabase();
    db::closeConnection();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return bench::onEachBackend(app, runOne);
}
