// Printing a proposal: the address window, copies, pages of 37 priced lines, the truck block, the
// note box, the page head and foot, on the recording printer and on paper (PDF).
#include "PrintingFixture.h"
#include "../QuotingFixture.h"
#include "PdfText.h"

#include "XwFormat.h"
#include "XwSettings.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "frmGetAddress.h"
#include "frmItemRpt.h"
#include "platform/PrinterCanvas.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::CanvasRecord;
namespace t = db::tbltruck;

namespace {

// Fixed time that the fake clock is set to in init; the heading date checked in headAndFootOfAPage
// comes from this clock.
const QDateTime kNow(QDate(2004, 3, 15), QTime(9, 30));

// A job with n priced lines P-001... spread over the three lists, and one line of no cost.
void jobWithLines(const QString& code, int n)
{
    // Each call adds one more job to the current proposal, so tests that call this twice get two
    // jobs, each printed on pages of its own.
    XwSupprt::SelectProposalJob(code, "Job with " + QString::number(n) + " lines");
    ServiceJob& job = Xwdeclr::CurrentJob();
    // The free line goes in first and must never reach the page: partsOnPage and pagesOf37Lines
    // count only the P- lines, and pagesOf37Lines checks that "No charge" is absent.
    job.AddItemRecParts("FREE\tNo charge\t1\t0");
    for (int i = 1; i <= n; ++i) {
        // The number is zero-padded to three digits, so P-001 … P-075 sort and match as printOrder
        // builds them; each line is quantity 2 at 1.25, so each adds 2.50 to the parts total.
        const QString line = QString("P-%1\tPart %1\t2\t1.25").arg(i, 3, 10, QChar('0'));
        // i % 3 deals the lines round-robin: 1, 4, 7 … recommended, 2, 5, 8 … additional, 3, 6, 9
        // … miscellaneous.
        if (i % 3 == 1)
            job.AddItemRecParts(line);
        else if (i % 3 == 2)
            job.AddItemAddParts(line);
        else
            job.AddItemMiscParts(line);
    }
    // Labour of 2 × 80 = 160 plus the mounting charge of 15 gives the 175.00 that pagesOf37Lines
    // and onPaper expect as the labour total.
    job.ServTime = 2;
    job.ServRate = 80;
    // A short note, so it fits on one line and "Service Note: Check" can be matched as a whole
    // text.
    job.ServiceNotes = "Check";
    job.TireMount = 15;
}

// The part numbers of jobWithLines in the order they print: recommended, additional, miscellaneous.
QStringList printOrder(int n)
{
    QStringList out;
    // List 3 matches i % 3 == 0 because 3 % 3 is 0. For n = 5 the result is P-001, P-004, P-002,
    // P-005, P-003.
    for (int list = 1; list <= 3; ++list)
        for (int i = 1; i <= n; ++i)
            if (i % 3 == list % 3)
                out << QString("P-%1").arg(i, 3, 10, QChar('0'));
    return out;
}

} // namespace

// Each slot gets a fresh database and fake set from init, and the address window is driven by the
// modal runner installed once in initTestCase.
class tst_frmItemRpt : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    // Destroyed before m_db in cleanup, so the fakes are checked and torn down while the database
    // still exists.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // The address window's button that the person clicks; empty: none (the window is closed).
    QString m_addressButton = "cmdParts";
    // Runs inside the modal runner after the address window is shown and before its button is
    // clicked, so a test can inspect or operate the window and the printing window behind it.
    std::function<void(frmGetAddress&)> m_inAddressWindow;
    // Counts the times the modal runner ran, to prove that printing opens the address window once.
    int m_addressWindows = 0;

    QSqlDatabase conn() const { return m_db->conn(); }
    platform::RecordingCanvas& printer() { return m_fakes->printer; }
    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    // Loads and unloads the printing window, as its callers do; returns its failure text.
    QString print()
    {
        QString failure;
        // When the window fails to load, the returned failure stays empty, the same as a
        // successful print.
        if (auto* w = XwWindows::loadAs<ItemRptLink>(XwWindows::Window::frmItemRpt))
            failure = w->PrintFailure();
        // The window is unloaded in either case, and settle lets queued events and deletions
        // finish before the test reads the printer.
        XwWindows::unload(XwWindows::Window::frmItemRpt);
        qt::settle();
        return failure;
    }

    // Part numbers printed on a page.
    QStringList partsOnPage(int page)
    {
        QStringList out;
        // Only texts starting with "P-" count, so headings, totals and the free line are left out
        // and the result can be compared with a slice of printOrder.
        for (const QString& text : printer().textsOnPage(page))
            if (text.startsWith("P-"))
                out << text;
        return out;
    }
    QStringList pageNumbers()
    {
        QStringList out;
        for (const CanvasRecord& r : printer().texts())
            if (r.text.startsWith("Page - "))
                out << QString::number(r.page) + ":" + r.text.mid(7);
        return out;
    }

private slots:
    void initTestCase()
    {
        // Registering the two windows in the registry lets XwWindows::loadAs and the printing code
        // open them by enum, without the test constructing them.
        XwWindows::registerWindow(XwWindows::Window::frmItemRpt, XwWindows::Kind::Child, [] { return new frmItemRpt; });
        XwWindows::registerWindow(XwWindows::Window::frmGetAddress, XwWindows::Kind::Modal, [] { return new frmGetAddress; });
        // Replaces the blocking exec of any modal dialog with this lambda, so printing runs to its
        // end without a person.
        XwWindows::setModalRunner([this](QDialog& d) {
            ++m_addressWindows;
            auto& address = static_cast<frmGetAddress&>(d);
            d.show();
            if (m_inAddressWindow)
                m_inAddressWindow(address);
            // The button is looked up by object name in m_addressButton, and clicking it gives the
            // dialog the result that the printing window acts on.
            if (auto* b = d.findChild<QPushButton*>(m_addressButton))
                b->click();
            else
                d.reject();
            // Returned as the dialog's exec result, so the caller sees the result set by the click
            // or the reject.
            return d.result();
        });
    }
    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // Pins the clock so the dated heading is the same on every run.
        m_fakes->clock.set(kNow);
        // Cleared settings mean PrnType, Copies and SkipLetter start unset unless a test saves
        // them.
        qt::clearSettings();
        pf::addDealer(conn());
        pf::addCustomer(conn(), "C1001", "Acme Warehousing");
        // This truck, with serial SN100, is the one truckBlock expects to see for the serials
        // SN100 and N10.
        pf::addTruck(conn(), "C1001", "SN100", "FG25", {{t::Engine, "4Y"}, {t::MastType, 1}, {t::FleetNo, "F-7"},
                                                        {t::Transmission, "PS"}, {t::Voltage, "48"},
                                                        {t::MastLiftHeight, "189"}});
        pf::newProposal();
        Xwdeclr::AccountNumber = "C1001";
        Xwdeclr::CustomerName = "Acme Warehousing";
        // The proposal number that headAndFootOfAPage and onPaper find as "Proposal # 245678901".
        Xwdeclr::CurrentQuoteNumber = "245678901";
        // These three are reset here because earlier slots change them and the modal runner reads
        // them on every print.
        m_addressButton = "cmdParts";
        m_inAddressWindow = {};
        m_addressWindows = 0;
    }
    void cleanup()
    {
        qt::settle();
        // Answers queued with messages().answer that no message box took mean a question the test
        // expected was never asked.
        QVERIFY2(messages().unusedAnswers() == 0, "a question the test expected was not asked");
        m_fakes.reset();
        m_db.reset();
    }

    void pagesOf37Lines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("perPage");

        QTest::newRow("one line") << 1 << QList<int>{1};
        QTest::newRow("37: one page") << 37 << QList<int>{37};
        // 38 lines is one more than a page holds, so the second page carries the single line
        // P-038's place in print order, that is order[37].
        QTest::newRow("38: a continued page and one line") << 38 << QList<int>{37, 1};
        QTest::newRow("45") << 45 << QList<int>{37, 8};
        // 75 lines fill two whole pages and leave one line for the third.
        QTest::newRow("75") << 75 << QList<int>{37, 37, 1};
    }
    void pagesOf37Lines()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, perPage);
        // Set to "Printer" so no closing empty page is added; the page count must equal the number
        // of entries in perPage.
        XwSettings::save(XwSettings::PrnType, "Printer");
        jobWithLines("TVFGB10", lines);
        QCOMPARE(print(), QString());

        QCOMPARE(printer().pageCount(), int(perPage.size()));
        const QStringList order = printOrder(lines);
        int n = 0;
        for (int page = 1; page <= perPage.size(); ++page) {
            // Each page must hold the next perPage[page - 1] part numbers of printOrder, so the
            // order is checked across page breaks as well as the counts.
            QCOMPARE(partsOnPage(page), order.mid(n, perPage[page - 1]));
            n += perPage[page - 1];
            const QStringList texts = printer().textsOnPage(page);
            const bool last = page == perPage.size();
            QCOMPARE(texts.contains("Continued on next page"), !last);
            // The totals print on the last page only, and the parts total is 2.50 per line: 45
            // lines give "112.50" through XwFormat.
            QCOMPARE(texts.contains("Labor Total  \t$175.00\t\tParts Total\t$" + XwFormat::number(2.5 * lines, "##,###.00")), last);
            QVERIFY(!texts.contains("No charge"));
            // The notes print on a job's first page only.
            QCOMPARE(texts.contains("Service Note: Check"), page == 1);
        }
        QVERIFY(messages().boxes().isEmpty());
    }

    // Page numbers run on over the jobs of a copy and start again with the next copy; "Fax"
    // ends with an empty page.
    void copiesAndPageNumbers()
    {
        // Two jobs with parts and one labour-only job: the first makes 1 page, the second 2 pages
        // (37 + 1), the third none, so a copy is 3 pages.
        jobWithLines("TVFGB10", 3);
        jobWithLines("TVFGC20", 38);
        XwSupprt::SelectProposalJob("TVFGD30", "Labour only");
        Xwdeclr::CurrentJob().ServTime = 1;
        // Two copies: the page numbers 1–3 repeat on physical pages 4–6.
        m_fakes->printDialog.confirm(2);
        print();
        QCOMPARE(pageNumbers(), QStringList({"1:1", "2:2", "3:3", "4:1", "5:2", "6:3"}));
        // Six numbered pages plus a seventh that carries no text at all, and one document ending
        // for both copies together.
        QCOMPARE(printer().pageCount(), 7);
        QVERIFY(printer().textsOnPage(7).isEmpty());
        QCOMPARE(printer().documentsEnded(), 1);
    }

    void copiesAsked_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("offered");
        // 0 here stands for the dialog being cancelled rather than a copy count.
        QTest::addColumn<int>("chosen"); // 0: cancelled
        QTest::addColumn<int>("printed");

        QTest::newRow("default") << "" << 1 << 1 << 1;
        QTest::newRow("setting 3") << "3" << 3 << 3 << 3;
        // Eight copies chosen but only five pages come out: the program prints at most five copies
        // of this one-page job.
        QTest::newRow("8 chosen print 5") << "" << 1 << 8 << 5;
        QTest::newRow("cancelled") << "2" << 2 << 0 << 0;
        // A Copies setting that is not a number falls back to offering one copy.
        QTest::newRow("setting not a number") << "many" << 1 << 1 << 1;
    }
    void copiesAsked()
    {
        QFETCH(QString, setting);
        QFETCH(int, offered);
        QFETCH(int, chosen);
        QFETCH(int, printed);
        if (!setting.isEmpty())
            XwSettings::save(XwSettings::Copies, setting);
        XwSettings::save(XwSettings::PrnType, "Printer");
        jobWithLines("TVFGB10", 2);
        if (chosen == 0)
            m_fakes->printDialog.cancel();
        else
            m_fakes->printDialog.confirm(chosen);
        QCOMPARE(print(), QString());
        QCOMPARE(m_fakes->printDialog.calls().size(), 1);
        QCOMPARE(m_fakes->printDialog.calls()[0].title, "Parts List Printing Options");
        QCOMPARE(m_fakes->printDialog.calls()[0].offered.copies, offered);
        // The job has two lines, one page per copy, so the page count equals the number of copies
        // printed.
        QCOMPARE(printer().pageCount(), printed);
        // The copies are the program's: the printer makes one of each page.
        QCOMPARE(printer().copies(), 1);
        QVERIFY(messages().boxes().isEmpty());
    }

    // A proposal with no part line of a cost (labour only, or lines of 0) has no page to print:
    // the clerk is told, before the print dialog, and no file is written, whatever "PrnType" says.
    void nothingToPrint_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prnType");
        QTest::addColumn<bool>("freeLines");
        QTest::newRow("labour only, Parts Lists, Fax") << "cmdParts" << "Fax" << false;
        QTest::newRow("labour only, Print Both, Fax") << "cmdBoth" << "Fax" << false;
        QTest::newRow("labour only, no PrnType") << "cmdParts" << "" << false;
        QTest::newRow("lines of no cost, Printer") << "cmdParts" << "Printer" << true;
    }
    void nothingToPrint()
    {
        QFETCH(QString, button);
        QFETCH(QString, prnType);
        QFETCH(bool, freeLines);
        // A real PDF printer writing into a temporary folder, to prove that no file is created
        // when there is nothing to print.
        QTemporaryDir dir;
        platform::PrintSetup setup;
        setup.outputFile = dir.filePath("proposal.pdf");
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        if (!prnType.isEmpty())
            XwSettings::save(XwSettings::PrnType, prnType);
        m_addressButton = button;
        // With freeLines, a job holding only the no-cost line is added before the labour-only job.
        if (freeLines)
            jobWithLines("TVFGB10", 0);
        XwSupprt::SelectProposalJob("TVFGD30", "Labour only");
        Xwdeclr::CurrentJob().ServTime = 1.5;
        Xwdeclr::CurrentJob().ServRate = 80;
        const QString failure = print();
        // The recording printer is put back before any check, so a failing QCOMPARE cannot leave
        // the global printer pointing at the local paper object.
        platform::setPrinter(&m_fakes->printer);
        QCOMPARE(failure, QString());
        // The notice is given instead of the print dialog, which the next check proves was never
        // called.
        QVERIFY(messages().texts().contains(frmItemRpt::NothingToPrint));
        QCOMPARE(m_fakes->printDialog.calls().size(), 0);
        QVERIFY(!paper.isPrinting());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    // Every page given up at its logo: nothing printed, the document thrown away, and said.
    void everyPageGivenUp()
    {
        XwSettings::save(XwSettings::PrnType, "Fax");
        jobWithLines("TVFGB10", 2);
        m_fakes->printDialog.confirm(2);
        // Every page fails with this text; each failure asks a question, and Cancel gives that
        // page up.
        printer().setFailure("Out of paper");
        // Two Cancels for the two copies' pages; cleanup fails if either is not used.
        messages().answer({platform::Answer::Cancel, platform::Answer::Cancel});
        QCOMPARE(print(), QString());
        printer().setFailure({});
        // Three messages: the two questions and then the final notice that nothing was printed.
        QCOMPARE(messages().texts().size(), 3);
        QCOMPARE(messages().texts().last(), frmItemRpt::NothingPrinted);
        QVERIFY(!printer().isPrinting());
        // No document was ended, so nothing was handed to the printer.
        QCOMPARE(printer().documentsEnded(), 0);
    }

    void nothingChosenPrintsNothing_data()
    {
        QTest::addColumn<QString>("button");
        // The exit button, or no button found: in both cases the address window gives no choice to
        // print.
        QTest::newRow("E&XIT") << "cmdExit";
        QTest::newRow("closed") << "";
    }
    void nothingChosenPrintsNothing()
    {
        QFETCH(QString, button);
        m_addressButton = button;
        jobWithLines("TVFGB10", 2);
        print();
        QCOMPARE(m_fakes->printDialog.calls().size(), 0);
        QCOMPARE(printer().pageCount(), 0);
    }

    // Both letter buttons make the cover letter and open it; only "&Print Both" prints the parts list.
    void letterButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("printed");
        QTest::newRow("&Print Both") << "cmdBoth" << true;
        QTest::newRow("&Cover Letter") << "cmdLetter" << false;
    }
    void letterButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, printed);
        // The letters folder and the cover letter file are removed first, so the existence check
        // below proves that this run made the file.
        QDir(platform::dataFolder() + "/letters").removeRecursively();
        QFile::remove(platform::dataFile("CVRLTR.TXT"));
        m_addressButton = button;
        jobWithLines("TVFGB10", 2);
        print();
        QCOMPARE(printer().pageCount() > 0, printed);
        QVERIFY(QFile::exists(platform::dataFile("CVRLTR.TXT")));
        QVERIFY(messages().texts().contains("Attention - Modify Cover Letter\njob descriptions to match the\njob operations being proposed"));
        // The last program started is the editor, opened on the new cover letter.
        QCOMPARE(m_fakes->starter.starts().last().requested, "Xweditor.exe");
    }

    void truckBlock_data()
    {
        QTest::addColumn<QString>("serial");
        // Row-specific truck added after the table is emptied; when its serial differs from the
        // proposal's, the SN100 truck is added after it.
        QTest::addColumn<QVariantMap>("truck"); // a further truck added before the proposal's
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("customer");

        // Ten boxes in txtInfo order; the empty seventh box belongs to a field shown only for the
        // quick proposal.
        const QStringList sn100{"Model: FG25", "Serial: SN100", "Engine: 4Y", "Mast: Standard", "Transmission: PS",
                                "Brand: TVN", "", "Fleet #: F-7", "Voltage: 48", "Lift Height: 189"};
        // ASN1009 contains "SN100" and is added first, so a lookup by containment would find the
        // wrong truck; the exact serial must win.
        QTest::newRow("the truck of that serial, not one containing it")
            << "SN100" << QVariantMap{{t::SerialNumber, "ASN1009"}, {t::ModelNo, "WRONG"}} << sn100 << "Acme Warehousing";
        // No serial equals "N10", so the truck whose serial contains it, SN100, is used.
        QTest::newRow("a containing serial when none equals")
            << "N10" << QVariantMap{} << sn100 << "Acme Warehousing";
        QTest::newRow("no mast type, no fleet number")
            << "SN200" << QVariantMap{{t::SerialNumber, "SN200"}, {t::ModelNo, "7FBE"}, {t::CustomerSerialNo, "U-12"}}
            << QStringList{"Model: 7FBE", "Serial: SN200", "Engine: ", "Mast: 3 stage", "Transmission: ", "Brand: TVN", "",
                           "Fleet #: U-12", "Voltage: ", "Lift Height: "}
            << "Acme Warehousing";
        // The stored text, whatever it is: not the truck window's option for it.
        QTest::newRow("transmission as stored")
            << "SN300" << QVariantMap{{t::SerialNumber, "SN300"}, {t::ModelNo, "8FG"}, {t::Transmission, "1"}, {t::FleetNo, "F-9"}}
            << QStringList{"Model: 8FG", "Serial: SN300", "Engine: ", "Mast: 3 stage", "Transmission: 1", "Brand: TVN", "",
                           "Fleet #: F-9", "Voltage: ", "Lift Height: "}
            << "Acme Warehousing";
        // A serial not in the table leaves every box empty and adds a line under the customer
        // name.
        QTest::newRow("truck gone") << "SN999" << QVariantMap{} << QStringList(10, QString())
                                    << "Acme Warehousing\nTruck Data Deleted";
        // The all-zero serial gets labels with no values and shows the attachment box.
        QTest::newRow("quick proposal")
            << "00000000" << QVariantMap{}
            << QStringList{"Model: ", "Serial: ", "Engine: ", "Mast: ", "Transmission: ", "Brand: ", "Attachment: ",
                           "Fleet #: ", "Voltage: ", "Lift Height: "}
            << "Acme Warehousing";
    }
    void truckBlock()
    {
        QFETCH(QString, serial);
        QFETCH(QVariantMap, truck);
        QFETCH(QStringList, boxes);
        QFETCH(QString, customer);
        if (!truck.isEmpty()) {
            // The truck from init is removed so that the truck added from the row data is the only
            // one, or comes before SN100.
            db::exec(conn(), db::sqlText(conn(), "DELETE FROM {tblTruck}"));
            QVariantMap more = truck;
            const QString sn = more.take(t::SerialNumber).toString();
            const QString model = more.take(t::ModelNo).toString();
            pf::addTruck(conn(), "C1001", sn, model, more);
            if (sn != serial)
                pf::addTruck(conn(), "C1001", "SN100", "FG25", {{t::Engine, "4Y"}, {t::MastType, 1}, {t::FleetNo, "F-7"},
                                                                {t::Transmission, "PS"}, {t::Voltage, "48"},
                                                                {t::MastLiftHeight, "189"}});
        }
        Xwdeclr::TruckSerial = serial;
        jobWithLines("TVFGB10", 1);
        // The lambda captures boxes and customer by reference; this is sound only because it runs
        // within print() below, while both are alive.
        m_inAddressWindow = [&](frmGetAddress&) {
            auto* w = qobject_cast<frmItemRpt*>(XwWindows::loaded(XwWindows::Window::frmItemRpt));
            QStringList shown;
            for (QLineEdit* box : w->txtInfo)
                shown << box->text();
            QCOMPARE(shown, boxes);
            // The customer box shows text only when it differs from the plain customer name, as in
            // the truck gone row.
            QCOMPARE(w->txtCustName->toPlainText(), customer == "Acme Warehousing" ? QString() : customer);
        };
        print();
        // Printed: the boxes that hold a text, and the customer block line by line.
        const QStringList page = printer().textsOnPage(1);
        // Empty boxes are skipped since an empty text cannot be looked for on the page.
        for (const QString& box : boxes)
            if (!box.isEmpty())
                QVERIFY2(page.contains(box), qPrintable(box));
        for (const QString& line : customer.split("\n"))
            QVERIFY2(page.contains(line), qPrintable(line));
    }

    void noteLines_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("lines");

        // Forty repeats of "word " give 200 characters with a blank after every word.
        const QString words = QString("word ").repeated(40); // 200 characters with blanks
        QTest::newRow("short") << "Check the brakes" << QStringList{"Service Note: Check the brakes"};
        // Both CRLF and a lone LF break the note into separate lines.
        QTest::newRow("line breaks go") << "First\r\nSecond\nThird" << QStringList{"Service Note: First", "Second", "Third"};
        // "Service Note: " and 200 characters: the first line ends at the first blank from the 120th.
        const QString all = "Service Note: " + words;
        // The first blank at or after index 119. The prefix is 14 characters, and the blanks of
        // the words fall at 18, 23, 28 …, so the first one from 119 is 123; the first line is
        // left(124), blank included.
        const int blank = all.indexOf(' ', 119);
        QTest::newRow("200 with blanks") << words << QStringList{all.left(blank + 1), all.mid(blank + 1)};
        const QString solid(200, 'x');
        // With no blank to break at, the first line is exactly 120 characters and the remaining 94
        // follow.
        QTest::newRow("200 without a blank: cut at 120")
            << solid << QStringList{("Service Note: " + solid).left(120), ("Service Note: " + solid).mid(120)};
        QTest::newRow("a line break after the 120th, blanks before it")
            << words + "\r\nEnd" << QStringList{all.left(blank + 1), all.mid(blank + 1, all.size() - blank - 1), "End"};
        // An empty note still prints the prefix alone.
        QTest::newRow("empty") << "" << QStringList{"Service Note: "};
    }
    void noteLines()
    {
        QFETCH(QString, notes);
        QFETCH(QStringList, lines);
        QCOMPARE(frmItemRpt::NoteLines(notes), lines);
    }

    void noteBoxOnThePage()
    {
        jobWithLines("TVFGB10", 1);
        // 300 characters with no blank: the first line is the 14-character prefix and 106 n (120
        // characters), the second 120 n, the rest 74 n.
        Xwdeclr::CurrentJob().ServiceNotes = QString(300, 'n');
        print();
        const CanvasRecord* first = printer().findText("Service Note: " + QString(106, 'n'));
        QVERIFY(first);
        QCOMPARE(first->rect.x(), 1050.0);
        QCOMPARE(first->rect.y(), 3655.0);
        const CanvasRecord* second = printer().findText(QString(120, 'n'));
        QVERIFY(second);
        QCOMPARE(second->rect.x(), 1050.0);
        QVERIFY(second->rect.y() > first->rect.y());
        bool box = false;
        for (const CanvasRecord& r : printer().records(CanvasRecord::Kind::Box))
            box = box || r.rect == QRectF(1000, 3555, 10228, 835);
        QVERIFY(box);
    }

    // Heading right-aligned at 11300 twips, titles centred, footer lines in their places.
    void headAndFootOfAPage()
    {
        jobWithLines("TVFGB10", 1);
        print();
        // Right edge of a text record, for checking right alignment against a margin.
        auto endsAt = [](const CanvasRecord* r) { return r->rect.x() + r->rect.width(); };
        const CanvasRecord* date = printer().findText("March 15, 2004");
        QVERIFY(date);
        QCOMPARE(date->rect.y(), 300.0);
        // Right alignment is checked within 2 twips, allowing for rounding of the text width.
        QVERIFY(qAbs(endsAt(date) - 11300) < 2);
        const CanvasRecord* number = printer().findText("Proposal # 245678901");
        QVERIFY(number);
        QCOMPARE(number->rect.y(), 600.0);
        QCOMPARE(number->font.size, 10.0);
        QVERIFY(printer().findText("Account # C1001"));
        const CanvasRecord* code = printer().findText("TVFGB10");
        QVERIFY(code && code->rect.y() == 1500.0);
        const CanvasRecord* title = printer().findText("Service Repair Proposal");
        QVERIFY(title && title->rect.y() == 1100.0 && title->font.size == 24.0);
        QVERIFY(printer().findText("Required Parts List*"));
        const CanvasRecord* dealer = printer().findText("Torvan Lift Service");
        QVERIFY(dealer && dealer->rect.y() == 200.0 && dealer->font.size == 12.0);
        QVERIFY(printer().findText("Springfield, IL  62701"));
        QVERIFY(printer().findText("(555) 010-1000    Fax (555) 010-2000"));
        QVERIFY(printer().findText("Service Operation: TVFGB10 Job with 1 lines"));
        const CanvasRecord* taxes = printer().findText("*Does not include applicable taxes, environmental, travel or transportation charges");
        QVERIFY(taxes && taxes->rect.y() == 13500.0);
        const CanvasRecord* page = printer().findText("Page - 1");
        QVERIFY(page && page->rect.y() == 14100.0);
        // The version text is right-aligned at 11200, a little inside the heading's edge.
        const CanvasRecord* version = printer().findText("4.2.7");
        QVERIFY(version && qAbs(endsAt(version) - 11200) < 2);
        // The parts table's headings.
        for (const char* heading : {"Part #", "Description", "Qty", "Cost", "Total"})
            QVERIFY2(printer().findText(heading), heading);
        // One line at quantity 2 and price 1.25 shows a line total of 2.50.
        QVERIFY(printer().findText("2.50"));
    }

    void noDealerRecord()
    {
        // With the dealer table emptied, the dealer lines are left off the page and the missing
        // data is reported.
        db::exec(conn(), db::sqlText(conn(), "DELETE FROM {DLRDATA}"));
        jobWithLines("TVFGB10", 40);
        print();
        // 40 lines break into 37 and 3.
        QCOMPARE(printer().pageCount(), 3); // two pages and the closing empty one
        // The missing dealer is reported twice in this run, and the test expects exactly those two
        // messages.
        QCOMPARE(messages().texts(), QStringList(2, "Dealer information couldn't be found for\r\nthe parts list"));
        QVERIFY(!printer().findText("Torvan Lift Service"));
    }

    void addressWindow()
    {
        pf::addContact(conn(), "C1001", "Mr.", "Zed", "Brown");
        // The contact id is kept to check ContactID after this contact is picked.
        const qint32 ann = pf::addContact(conn(), "C1001", "", "Ann", "Adams");
        // A contact of another account, which must not appear in the list.
        pf::addContact(conn(), "C9999", "Ms.", "Other", "Aaron");
        // Stale values that opening the address window must clear, as the first two checks in the
        // lambda prove.
        Xwdeclr::AddressChoice = "old";
        Xwdeclr::ContactName = "old";
        jobWithLines("TVFGB10", 1);
        m_inAddressWindow = [&](frmGetAddress& a) {
            QCOMPARE(Xwdeclr::AddressChoice, QString());
            QCOMPARE(Xwdeclr::ContactName, QString());
            QCOMPARE(a.lblShipAdd->text(), "Acme Warehousing\r\n1 Dock St\r\nPeoria, IL  61602");
            QCOMPARE(a.lblBillAdd->text(), "Acme Warehousing\r\nPO Box 77\r\nAccounts Payable\r\nPeoria, IL  61601");
            QVERIFY(!a.optShipAddress->isChecked() && !a.optBillAddress->isChecked());
            QVERIFY(a.cmdBoth->isEnabled() && a.cmdLetter->isEnabled());
            QCOMPARE(a.lstContacts->count(), 2);
            // Ann Adams comes first although she was added after Zed Brown.
            QCOMPARE(a.lstContacts->item(0)->text(), "Ann Adams");
            QCOMPARE(a.lstContacts->item(1)->text(), "Mr. Zed Brown");
            a.optBillAddress->click();
            QCOMPARE(Xwdeclr::AddressChoice, "USE BILLING ADDRESS");
            QCOMPARE(Xwdeclr::CustomerName, "Acme Warehousing");
            QCOMPARE(Xwdeclr::CustomerAddress, "PO Box 77\r\nAccounts Payable\r\nPeoria, IL  61601");
            a.lstContacts->setCurrentRow(0);
            // setCurrentRow does not emit the list's click, so the click handler is called
            // directly.
            a.lstContacts_Click();
            QCOMPARE(Xwdeclr::ContactName, "Ann Adams");
            QCOMPARE(Xwdeclr::ContactID, QString::number(ann));
            a.optShipAddress->click();
            // Going back to the shipping address clears the choice and puts the shipping lines in
            // CustomerAddress.
            QCOMPARE(Xwdeclr::AddressChoice, QString());
            QCOMPARE(Xwdeclr::CustomerAddress, "1 Dock St\r\nPeoria, IL  61602");
        };
        print();
        QCOMPARE(m_addressWindows, 1);
        // The parts list names the customer with the address chosen.
        QVERIFY(printer().findText("1 Dock St"));
        QVERIFY(printer().findText("Peoria, IL  61602"));
    }

    // A contact chosen with the arrow keys is the contact, as if it had been clicked; moving on
    // to another contact chooses that one.
    void addressContactChosenByKeys()
    {
        pf::addContact(conn(), "C1001", "Mr.", "Zed", "Brown");
        const qint32 ann = pf::addContact(conn(), "C1001", "", "Ann", "Adams");
        jobWithLines("TVFGB10", 1);
        m_inAddressWindow = [&](frmGetAddress& a) {
            // Down from no current row selects the first entry, and the key alone updates the
            // contact without a click.
            QTest::keyClick(a.lstContacts, Qt::Key_Down);
            QCOMPARE(Xwdeclr::ContactName, "Ann Adams");
            QCOMPARE(Xwdeclr::ContactID, QString::number(ann));
            QTest::keyClick(a.lstContacts, Qt::Key_Down);
            QCOMPARE(Xwdeclr::ContactName, "Mr. Zed Brown");
        };
        print();
        QCOMPARE(m_addressWindows, 1);
    }

    void addressWindowEdges_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("skipLetter");
        QTest::addColumn<bool>("lettersEnabled");
        QTest::addColumn<bool>("lettersShown");
        QTest::addColumn<QStringList>("messages");

        // A customer account with no record: the letter buttons stay visible but disabled, and the
        // missing address is reported.
        QTest::newRow("customer gone") << "C4040" << "No" << false << true
                                       << QStringList{"Couldn't locate data for customer # C4040\r\nFor cover letter address"};
        QTest::newRow("quick proposal") << "00000000" << "No" << true << true << QStringList{};
        QTest::newRow("SkipLetter Yes") << "C1001" << "Yes" << true << false << QStringList{};
        // Only the exact text "Yes" hides the letter buttons; the lower-case form does not.
        QTest::newRow("SkipLetter yes is not Yes") << "C1001" << "yes" << true << true << QStringList{};
    }
    void addressWindowEdges()
    {
        QFETCH(QString, account);
        QFETCH(QString, skipLetter);
        QFETCH(bool, lettersEnabled);
        QFETCH(bool, lettersShown);
        QFETCH(QStringList, messages);
        XwSettings::save(XwSettings::SkipLetter, skipLetter);
        Xwdeclr::AccountNumber = account;
        m_addressButton = "cmdExit";
        m_inAddressWindow = [&](frmGetAddress& a) {
            QCOMPARE(a.cmdBoth->isEnabled(), lettersEnabled);
            QCOMPARE(a.cmdLetter->isEnabled(), lettersEnabled);
            QCOMPARE(a.cmdBoth->isVisible(), lettersShown);
            QCOMPARE(a.cmdLetter->isVisible(), lettersShown);
            QVERIFY(a.cmdParts->isVisible() && a.cmdExit->isVisible());
        };
        print();
        // this-> is needed because the local QStringList named messages hides the member function.
        QCOMPARE(this->messages().texts(), messages);
    }

    void aCustomerWithoutCity()
    {
        pf::addCustomer(conn(), "C3003", "No City Co", "");
        Xwdeclr::AccountNumber = "C3003";
        m_addressButton = "cmdExit";
        m_inAddressWindow = [](frmGetAddress& a) {
            // An empty city leaves the comma at the start of the last address line.
            QCOMPARE(a.lblShipAdd->text(), "No City Co\r\n1 Dock St\r\n, IL  61602");
            QVERIFY(a.lblBillAdd->text().startsWith("No City Co\r\nPO Box 77\r\n"));
        };
        print();
    }

    void stampAcrossThePage()
    {
        // A non-empty BackgroundText is drawn as a picture across each page at a fixed rectangle.
        Xwdeclr::BackgroundText = "Duplicate";
        jobWithLines("TVFGB10", 1);
        print();
        const auto pictures = printer().records(CanvasRecord::Kind::Picture);
        bool stamp = false;
        for (const CanvasRecord& r : pictures)
            stamp = stamp || r.rect == QRectF(2800, 5000, 5800, 8700);
        QVERIFY(stamp);
        // Closing the printing window forgets the stamp.
        QCOMPARE(Xwdeclr::BackgroundText, QString());
    }

    // On paper: a job of 45 lines breaks after 37; heading, numbers, totals and page numbers.
    void onPaper()
    {
        QTemporaryDir dir;
        platform::PrintSetup setup;
        setup.outputFile = dir.filePath("proposal.pdf");
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        XwSettings::save(XwSettings::PrnType, "Printer");
        jobWithLines("TVFGB10", 45);
        Xwdeclr::CurrentJob().ServiceNotes = "Replace the worn parts";
        const QString failure = print();
        platform::setPrinter(&m_fakes->printer);
        QCOMPARE(failure, QString());

        // pdftotext with -layout writes the text of each PDF page followed by a form feed, so the
        // pages can be split on '\f'.
        const QString all = pdftext::run("pdftotext", {"-layout", setup.outputFile, "-"});
        const QStringList pages = all.split('\f');
        // Two pages give three parts, since the split leaves an empty tail after the last form
        // feed.
        QCOMPARE(pages.size(), 3); // two pages and what follows the last form feed
        QVERIFY(pages[0].contains("Service Repair Proposal"));
        QVERIFY(pages[0].contains("Proposal # 245678901"));
        QVERIFY(pages[0].contains("Account # C1001"));
        QVERIFY(pages[0].contains("Service Note: Replace the worn parts"));
        const QStringList order = printOrder(45);
        // order[36] is the 37th line, the last on page one; order[37] is the first on page two.
        QVERIFY(pages[0].contains(order[36]));
        QVERIFY(!pages[0].contains(order[37]));
        QVERIFY(pages[0].contains("Continued on next page"));
        QVERIFY(pages[0].contains("Page - 1"));
        QVERIFY(pages[1].contains(order[37]));
        QVERIFY(pages[1].contains(order[44]));
        QVERIFY(pages[1].contains("Labor Total"));
        QVERIFY(pages[1].contains("$175.00"));
        // 45 lines at 2.50 each.
        QVERIFY(pages[1].contains("$112.50"));
        QVERIFY(pages[1].contains("Page - 2"));
        QVERIFY(!pages[1].contains("Replace the worn parts"));
    }
};

XW_TEST_MAIN(tst_frmItemRpt, true)
#include "tst_frmItemRpt.moc"
