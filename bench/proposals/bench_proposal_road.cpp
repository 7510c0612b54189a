// The whole road of a service proposal driven through the real windows in one process, from New
// Quote on the start window to the proposal saved and printed to a PDF file (two catalogue jobs,
// one of 45 parts: three pages), on SQLite and, when scripts/test's PostgreSQL server is up (the
// XW_PG_* variables), on PostgreSQL. The road alternates (bench::Alternation) with its two heavy
// steps alone, on the same proposal: the save (ProposalStore::Save: index row and
// lines in one transaction) and the printing (the printing window's load, PDF written).
//
//   bench_proposal_road [runs]
#include "Harness.h"
#include "ProposalBench.h"
#include "ProposalRoad.h"
#include "Settle.h"

#include "CustomerWindows.h"
#include "PdfText.h"
#include "ProposalStore.h"
#include "ProposalWindows.h"
#include "QuoteNumber.h"
#include "XwSettings.h"
#include "fakes/ScopedFakes.h"
#include "platform/PrinterCanvas.h"

#include <QTemporaryDir>
#include <cstdio>

namespace {

int runOne(int runs)
{
    int pages = 0;
    {
        TestDatabase tdb;
        QSqlDatabase conn = tdb.open();
        fakes::ScopedFakes fakes;
        road::addData(conn);
        bench::settle(conn);
        road::startProgram();
        customers::registerWindows();
        proposals::registerWindows();
        XwWindows::setModalRunner(road::answerAddressWindow);
        XwSettings::save(XwSettings::PrnType, "Printer");
        QTemporaryDir dir;
        platform::PrintSetup setup;
        setup.outputFile = dir.filePath("proposal.pdf");
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);

        int serial = 0;
        const auto whole = [&] {
            // Each proposal gets a number of its own.
            fakes.clock.advanceSeconds(60);
            road::startProgram();
            auto* start = new frmStart;
            XwWindows::adopt(XwWindows::Window::frmStart, start);
            road::drive(start);
            XwWindows::unload(XwWindows::Window::frmStart);
            jw::closeAll();
            ++serial;
        };
        // The last proposal again, its steps alone.
        const auto save = [&] {
            fakes.clock.advanceSeconds(60);
            Xwdeclr::CurrentQuoteNumber.clear();
            // A fresh number: nothing to replace, nothing asked.
            ProposalStore::Save(ProposalStore::IndexRowFromState(Xwdeclr::NewQuoteNumber(), fakes.clock.now(), 0, 1, 1),
                                [](const QString&) { return false; });
        };
        const auto print = [&] {
            XwWindows::load(XwWindows::Window::frmItemRpt);
            XwWindows::unload(XwWindows::Window::frmItemRpt);
            jw::closeAll();
        };
        bench::Alternation pairs("  a proposal of 2 jobs, New Quote to PDF, beside its heavy steps alone", bench::Ratio::Time);
        pairs.ours("whole road", [&] { return bench::seconds(whole); });
        pairs.reference("save alone (index row and lines)", [&] { return bench::seconds(save); });
        pairs.reference("printing alone, to PDF", [&] { return bench::seconds(print); });
        pairs.run(runs);
        pages = QString(pdftext::run("pdfinfo", {setup.outputFile})).section("Pages:", 1).trimmed().section('\n', 0, 0).toInt();
        platform::setPrinter(nullptr);
        std::printf("  %d proposals of 2 jobs, %d pages in the last PDF\n", serial, pages);
        conn = QSqlDatabase();
        db::closeConnection();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::windowsMain(argc, argv, runOne);
}
