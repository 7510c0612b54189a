// A proposal from New Quote to paper on a real database, through the real windows: what the
// index row and the lines hold, and what the printed pages say.
#include "ProposalRoad.h"
#include "../QuotingFixture.h"
#include "PdfText.h"

#include "ProposalWindows.h"
#include "CustomerWindows.h"
#include "XwSettings.h"
#include "db/QuoteIndexTable.h"
#include "fakes/ScopedFakes.h"
#include "platform/PrinterCanvas.h"

namespace qi = db::quoteindex;

class tst_proposalRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    QSqlDatabase conn() const { return m_db->conn(); }

private slots:
    void initTestCase()
    {
        customers::registerWindows();
        proposals::registerWindows();
        // Any modal window the program opens during the drive is handed to
        // road::answerAddressWindow, so the drive does not stop to wait for a clerk.
        XwWindows::setModalRunner(road::answerAddressWindow);
    }
    void init()
    {
        qt::clearSettings();
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // The clock is fixed at 15 March 2004, 9:30. The printed date and the contact date checked
        // below both come from this clock.
        m_fakes->clock.set(QDateTime(QDate(2004, 3, 15), QTime(9, 30)));
        road::addData(conn());
        road::startProgram();
        // The DSN is set after road::startProgram, so the windows the drive opens use this test's
        // fresh database.
        Xwdeclr::DsnName = m_db->test().dsn();
    }
    void cleanup()
    {
        // Windows are closed before the fakes and the database go, because open windows may still
        // use them.
        jw::closeAll();
        m_fakes.reset();
        m_db.reset();
    }

    void newQuoteToPaper()
    {
        QTemporaryDir dir;
        platform::PrintSetup setup;
        // The real printer canvas writes into a temporary PDF. The fake printer is put back once
        // the drive is done, so nothing keeps pointing at `paper` after this method.
        setup.outputFile = dir.filePath("proposal.pdf");
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        // The "Printer" type is the case named below, where no empty page is added at the end.
        XwSettings::save(XwSettings::PrnType, "Printer");
        auto* start = new frmStart;
        XwWindows::adopt(XwWindows::Window::frmStart, start);
        // road::drive walks the proposal from the start window to print and returns the proposal
        // number stored in the index row.
        const QString number = road::drive(start);
        platform::setPrinter(&m_fakes->printer);

        const db::RecordSet index = db::select(conn(), db::sqlText(conn(), "SELECT * FROM {QuoteIndex}"));
        QCOMPARE(index.rowCount(), 1);
        QCOMPARE(index.text(qi::Quote), number);
        QCOMPARE(index.text(qi::ACCOUNT), "C1001");
        QCOMPARE(index.text(qi::CustName), "Acme Warehousing");
        QCOMPARE(index.text(qi::TruckSn), "SN100");
        QCOMPARE(index.value(qi::ServZone).toInt(), 2);
        QCOMPARE(index.value(qi::Status).toInt(), 0);
        QCOMPARE(index.value(qi::ContactType).toInt(), 0);
        // The contact date is fourteen days after the fixed clock: 15 March + 14 = 29 March, at
        // the same 9:30.
        QCOMPARE(index.value(qi::ContactDate).toDateTime(), QDateTime(QDate(2004, 3, 29), QTime(9, 30)));
        // Travel is 1.5 h × 65 = 97.5. Labor is the two jobs' hours, 2 + 1.5 = 3.5, at 90, which
        // is 315.
        QCOMPARE(exact(index.value(qi::TravelChrg).toDouble()), exact(1.5 * 65));
        QCOMPARE(exact(index.value(qi::Labor).toDouble()), exact(3.5 * 90));
        // Job one's parts are 1×3.25 + 2×10 + 4×2.5 = 33.25, plus 3×1.5 + 7 = 11.5, plus 64.9,
        // giving 109.65. Job two adds 45 chain parts at 2 each, which is 90.
        QCOMPARE(exact(index.value(qi::Parts).toDouble()), exact(109.65 + 90));
        // XwQuoteID is the key that ties the line rows to this index row.
        const qint32 key = index.value(qi::XwQuoteID).toInt();

        // Each row reads part|description|qty|price. The truck row comes first, then each job in
        // turn: its operation, the three part titles with their parts, shop supplies, labor and
        // notes.
        QStringList expected{"Truck|SN100 TORVAN FG25 Series|0|0",
                             "ServOp|TV12A01 Adjust Mast|0|0",
                             "Title|TV12A01 Recommended Parts|0|0",
                             "R-200|PIN|1|3.25",
                             "R-100|ROLLER|2|10",
                             "R-300|SHIM|4|2.5",
                             "Title|TV12A01 Additional Parts|0|0",
                             "A-200|GASKET|3|1.5",
                             "A-100|SEAL|1|7",
                             "Title|TV12A01 Miscellaneous Parts|0|0",
                             "HY-46|Hydraulic oil 5 gal|1|64.9",
                             "supply|Miscellaneous shop supplies|1|0",
                             "Labor|TV12A01 Labor|2|90",
                             "Notes|Mast rollers worn.|0|0",
                             "ServOp|TV12A02 Check Chains|0|0",
                             "Title|TV12A02 Recommended Parts|0|0"};
        // The chain parts are numbered with three digits, CH-001 up to the last, each at quantity
        // 1 and price 2.
        for (int i = 1; i <= road::LongJobParts; ++i)
            expected << QString("CH-%1|CHAIN PART %1|1|2").arg(i, 3, 10, QChar('0'));
        expected << "Title|TV12A02 Additional Parts|0|0"
                 << "Title|TV12A02 Miscellaneous Parts|0|0"
                 << "supply|Miscellaneous shop supplies|1|0"
                 << "Labor|TV12A02 Labor|1.5|90"
                 << "Notes|Mast rollers worn.|0|0";
        QCOMPARE(pf::lineRows(conn(), key), expected);

        // Paper: the first job on a page, the job of 45 lines on a continued page of 37 and a
        // last page of 8 with its totals; no empty page at the end with "Printer".
        const QStringList pages = pdftext::run("pdftotext", {"-layout", setup.outputFile, "-"}).split('\f');
        QCOMPARE(pages.size(), 4);
        QCOMPARE(pages[3].trimmed(), QString());
        // Each of the three printed pages repeats the full heading: company, proposal and account
        // numbers, date, customer, truck, and its own page number.
        for (int p = 0; p < 3; ++p) {
            for (const QString& text : {QString("Service Repair Proposal"), QString("Torvan Lift Service"),
                                        "Proposal # " + number, QString("Account # C1001"), QString("March 15, 2004"),
                                        QString("Acme Warehousing"), QString("PO Box 77"), QString("Model: FG25"),
                                        QString("Serial: SN100"), QString("Brand: TORVAN"),
                                        "Page - " + QString::number(p + 1)})
                QVERIFY2(pages[p].contains(text), qPrintable(QString("page %1: %2").arg(p + 1).arg(text)));
        }
        QVERIFY(pages[0].contains("Service Operation: TV12A01 Adjust Mast"));
        QVERIFY(pages[0].contains("Service Note: Mast rollers worn."));
        // $180.00 is job one's 2 h × 90 of labor, and $109.65 is its parts total.
        for (const char* part : {"R-200", "R-100", "R-300", "A-200", "A-100", "HY-46", "64.90", "$180.00", "$109.65"})
            QVERIFY2(pages[0].contains(part), part);
        // partsOn gives the numbers of the chain parts that appear on a page.
        auto partsOn = [](const QString& page) {
            QStringList out;
            for (int i = 1; i <= road::LongJobParts; ++i)
                if (page.contains(QString("CH-%1").arg(i, 3, 10, QChar('0'))))
                    out << QString::number(i);
            return out;
        };
        QVERIFY(pages[1].contains("Service Operation: TV12A02 Check Chains"));
        QVERIFY(pages[1].contains("Continued on next page"));
        // The second page holds parts 1 to 37, so the break falls after part 37 and parts 38–45
        // move to the last page.
        QCOMPARE(partsOn(pages[1]).size(), 37);
        QCOMPARE(partsOn(pages[1]).last(), "37");
        QCOMPARE(partsOn(pages[2]), QStringList({"38", "39", "40", "41", "42", "43", "44", "45"}));
        QVERIFY(!pages[1].contains("Labor Total"));
        // The last page carries job two's totals: $135.00 is 1.5 h × 90, and $90.00 is 45 × 2.
        QVERIFY(pages[2].contains("$135.00"));
        QVERIFY(pages[2].contains("$90.00"));
        QVERIFY(!pages[2].contains("Mast rollers worn."));
    }

    // After "&Save and Print" nothing can add to the proposal just stored: the job list and a job
    // window left open close with the review.
    // The save closes the job list and the job window left open beside them; the job that window
    // was opened for is stored only when it holds work, as e&Xit without save would keep it.
    void jobListAndJobWindowCloseWithTheSave_data()
    {
        QTest::addColumn<bool>("supplies");
        QTest::newRow("job window untouched") << false;
        QTest::newRow("shop supplies added to its job") << true;
    }
    void jobListAndJobWindowCloseWithTheSave()
    {
        QFETCH(bool, supplies);
        auto* start = new frmStart;
        XwWindows::adopt(XwWindows::Window::frmStart, start);
        // The steps run New Quote, then the customer finder with Acme Warehousing picked, then
        // Prepare, then the customer's first truck, then Quote Repairs.
        start->cmdQuote_Click();
        auto* find = road::loaded<frmCustFind>(XwWindows::Window::frmCustFind);
        QAbstractItemModel* customers = find->cboCustomer->model();
        for (int r = 0; r < customers->rowCount(); ++r)
            if (customers->index(r, 1).data().toString() == "Acme Warehousing")
                find->GetCustomerfplst(r);
        find->cmdPrepare_Click();
        auto* customer = road::loaded<frmCustData>(XwWindows::Window::frmCustData);
        customer->grdTrucks->selectRow(0);
        customer->cmdQuoteRepairs_Click();
        auto* servOp = road::loaded<frmServOp>(XwWindows::Window::frmServOp);
        road::chooseAdjustments(servOp);
        servOp->cmdJobs_Click();
        auto* list = road::loaded<frmJobDescrip>(XwWindows::Window::frmJobDescrip);
        road::saveJob(list, 1, "2", false);
        // The list stays open, and a second job's window with it.
        list->grdDesc_Click(2);
        auto* second = road::loaded<frmJobForm>(XwWindows::Window::frmJobForm);
        // The second job's code is kept now, because later steps may make another job current.
        const QString secondCode = Xwdeclr::CurrentJobCode;
        if (supplies) {
            // Typing 7 as the supply total and pressing Copy gives the second job some work to
            // store.
            second->SSTab1->setCurrentIndex(frmJobForm::ShopSupplies);
            second->txtTtlSupply->selectAll();
            QTest::keyClicks(second->txtTtlSupply, "7");
            QTest::mouseClick(second->cmdCopy, Qt::LeftButton);
        }
        servOp->cmdReview_Click();
        road::loaded<frmObjViewr>(XwWindows::Window::frmObjViewr);
        // Leaving the operation window leads to the travel window, and its Continue stores the
        // proposal.
        servOp->cmdExit_Click();
        auto* travel = road::loaded<frmTrvlTran>(XwWindows::Window::frmTrvlTran);
        QTest::mouseClick(travel->cmdContinue, Qt::LeftButton);
        // Deferred deletes are flushed so the windows closed by the save are really gone before
        // they are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto window : {XwWindows::Window::frmJobDescrip, XwWindows::Window::frmJobForm, XwWindows::Window::frmObjViewr})
            QVERIFY2(!XwWindows::loaded(window), qPrintable(XwWindows::nameOf(window)));
        const QStringList lines = pf::lineRows(conn(), Xwdeclr::CurrentQuoteKey);
        // One ServOp row comes from the saved first job; a second appears only when the open job
        // held supplies.
        QCOMPARE(lines.filter("ServOp|").size(), supplies ? 2 : 1);
        QCOMPARE(lines.filter(secondCode).isEmpty(), !supplies);
    }
};

XW_TEST_MAIN(tst_proposalRoad, true)
#include "tst_proposalRoad.moc"
