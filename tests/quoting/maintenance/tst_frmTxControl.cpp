// The agreements of a saved budget and their editor on a real database: the texts built from the
// dealer, the customer, the budget's summary rows and the numbered paragraphs; the editor's save
// names, its own file format and its printing.
#include "../QuotingFixture.h"

#include "LookupWindows.h"
#include "MaintenanceWindows.h"
#include "PdfText.h"
#include "TruckPM.h"
#include "TxDocument.h"
#include "XwFormat.h"
#include "XwSupprtAgreements.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/ForkInspectionTable.h"
#include "db/TruckTable.h"
#include "db/CustPMsummaryTable.h"
#include "db/CustomerTable.h"
#include "db/PMagreementTable.h"
#include "fakes/ScopedFakes.h"
#include "frmForkInspection.h"
#include "frmTxControl.h"
#include "platform/Folders.h"
#include "platform/PrinterCanvas.h"
#include "TxCharacterDialog.h"
#include "TxRuler.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextLayout>
#include <optional>

namespace s = db::custpmsummary;

namespace {

// The line break every agreement text is built with; expected strings join their lines with it,
// and CrLf.repeated(8) is the run of blank lines above the address block.
const QString CrLf = "\r\n";
// Twenty-one blanks: the indent before the second and third lines of both addresses in the address
// block, placed after the tab for the customer and before it for the dealer.
const QString B21(21, ' ');

} // namespace

// Each test works on a fresh database opened in init and released in cleanup; the helpers insert
// agreement paragraphs and budget summary rows, then read back the editor's document, its layout
// on screen or the words of its printed PDF.
class tst_frmTxControl : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Handed to platform::setDataFolder; the saved .Xw files (under "letters") and every printed
    // PDF are written here.
    QTemporaryDir m_data;
    // Optional so that init can emplace a new database for each test and cleanup can destroy it
    // after the connection is closed.
    std::optional<TestDatabase> m_tdb;
    // Connection to m_tdb's database; cleanup drops this handle before db::closeConnection and
    // before the database is destroyed.
    QSqlDatabase m_db;
    // Rebuilt for each test: its printer, message boxes and file dialogs record every call and
    // return answers set beforehand; cleanup fails the test if its messages report any problem.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    // Stores one row per line under the same paragraph number, in list order, so a paragraph of
    // three lines is three rows and an empty list stores nothing at all.
    void addParagraph(int number, const QStringList& lines)
    {
        // Each insert is a separate single-row call, so the rows go in in the order of the list.
        for (const QString& line : lines)
            db::insertRows(m_db, db::pmagreement::table, {db::pmagreement::paragraph, db::pmagreement::Information}, {{number, line}});
    }

    // A summary row of a saved budget and, when it belongs to this budget, its truck entry.
    void addSummary(const QString& unit, const QString& model, const QString& serial, bool inBudget = true,
                    QList<double> costs = {10, 5, 1, 20, 6, 2, 30, 7, 8}, double rate = 40)
    {
        // Every row gets budget key "9999" and customer 0, whatever the current account, so rows
        // of separate budgets share one key; the nine costs go in as parts, fluids and labour
        // hours of the B, C and D jobs, in that order.
        db::insertRows(m_db, s::table,
                       {s::QuoteNo, s::CustID, s::TruckID, s::TruckBrand, s::TruckModel, s::TruckSN, s::BjobPartsCost, s::BjobFluidsCost,
                        s::BjobLaborTime, s::CjobPartsCost, s::CjobFluidsCost, s::CjobLaborTime, s::DjobPartsCost, s::DjobFluidsCost,
                        s::DjobLaborTime, s::PMLaborRate, s::BjobQty, s::CjobQty, s::DjobQty},
                       {{"9999", 0, unit, "TV", model, serial, costs[0], costs[1], costs[2], costs[3], costs[4], costs[5], costs[6],
                         costs[7], costs[8], rate, 10, 1, 1}});
        // A row outside the budget gets no truck entry, so it exists only in the summary table.
        if (!inBudget)
            return;
        // The truck list always ends in an empty entry: the serial is written into that entry and
        // a new empty one is appended. After init the list is {empty}; addSummary(..., "SN-A")
        // makes it {SN-A, empty}, so entries follow the order of the calls.
        auto& trucks = Xwdeclr::PMTrucks;
        trucks.back()->TruckSN = serial;
        trucks.push_back(std::make_shared<TruckPM>());
    }

    // Loads the editor through the window registry; qobject_cast gives null if the registry
    // returns a window of another type.
    frmTxControl* editor() { return qobject_cast<frmTxControl*>(XwWindows::load(XwWindows::Window::frmTxControl)); }

    // The paragraphs with the table's stops; every other one has the eight stops of the agreement.
    static QList<int> tableBlocks(const QTextDocument& doc)
    {
        // Collects the numbers of the paragraphs whose stops equal the table's set; a paragraph
        // with neither set is only warned about, so callers catch it by comparing the whole
        // returned list.
        QList<int> out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            // Stops are read from each paragraph's own block format, not from the ruler.
            const QList<TxDocument::TabStop> stops = TxDocument::BlockTabStops(b.blockFormat());
            if (stops == TxDocument::AgreementTableTabStops())
                out << b.blockNumber();
            else if (stops != TxDocument::AgreementTabStops())
                qWarning() << "paragraph" << b.blockNumber() << "has other stops";
        }
        return out;
    }

    // The text of a paragraph in the unit columns' size.
    static QString smallText(const QTextBlock& block)
    {
        // Joins only the fragments at the unit columns' point size. On a unit row this gives
        // "\tU3\tFG25\tSN-C" without the prices; on the "Units Serviced" title row it gives an
        // empty string.
        QString out;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontPointSize() == TxDocument::UnitColumnsPoints)
                out += it.fragment().text();
        return out;
    }

    // Each price of the unit lines (rows "\tU<n>\t...") has its point on its level's stop and stands
    // under its level's heading, clear of its neighbours: on screen and on paper.
    void checkPriceColumns(frmTxControl& w, const QList<QStringList>& prices, const QString& pdfName)
    {
        // Table stops 4, 5 and 6 are the decimal stops of the Basic, *Basic + and **Comprehensive
        // prices, in twips.
        const QList<TxDocument::TabStop> table = TxDocument::AgreementTableTabStops();
        const double stops[] = {double(table[4].twips), double(table[5].twips), double(table[6].twips)};
        // Lets pending layout and events finish before positions are measured.
        qt::settle();

        // On screen: the point of each price at its stop (pixels of 96 to the inch).
        const QTextDocument& doc = *w.TXTextControl1->document();
        // Counts the unit rows found, which must match the expected price rows one for one and in
        // order.
        int row = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            // Only rows of the form "\tU<digit>\t..." are unit lines; the heading rows and every
            // other paragraph are skipped.
            if (!b.text().contains(QRegularExpression("^\\tU\\d\\t")))
                continue;
            // Asking the layout for the block's rectangle forces the block to be laid out, so
            // lineCount and cursorToX below work on real positions.
            doc.documentLayout()->blockBoundingRect(b);
            // A wrapped row would put its prices on a second line, where the x positions could not
            // be checked against the stops.
            QCOMPARE(b.layout()->lineCount(), 1);
            const QTextLine line = b.layout()->lineAt(0);
            // "\tU1\tFG30\tSN-A\t\t$55.00\t$106.00\t$357.00" splits into "", "U1", "FG30", "SN-A",
            // "" and the three prices, so the sections from index 5 on are the prices.
            const QStringList sections = b.text().split('\t');
            QVERIFY(row < prices.size());
            QCOMPARE(sections.mid(5), prices[row]);
            for (int level = 0; level < 3; ++level) {
                // The decimal point's index is where the price last occurs in the row plus the
                // dot's offset inside it: for "$55.00" the dot is 3 characters in.
                const int point = int(b.text().lastIndexOf(prices[row][level])) + int(prices[row][level].indexOf('.'));
                // Dividing by 15 turns twips into pixels at 96 to the inch (1440 / 96 = 15); the
                // point may be off its stop by less than 0.75 pixel, and the message reports its
                // position in twips again.
                QVERIFY2(qAbs(line.cursorToX(point) - stops[level] / 15) < 0.75,
                         qPrintable(QStringLiteral("%1 at %2").arg(prices[row][level]).arg(line.cursorToX(point) * 15)));
            }
            ++row;
        }
        // Fails if the document has fewer unit rows than expected price rows.
        QCOMPARE(row, prices.size());

        // On paper: the text starts 0.75 inch from the left edge (margin and the document's own).
        const QString pdf = printed(w, pdfName);
        // The printed words with their page and bounding boxes in points.
        const QList<pdftext::Word> words = pdftext::words(pdf);
        // A 1 by 1 image set to 1200 dots per inch makes the font metrics below measure 10-point
        // Arial in 1200-dpi pixels.
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(1200 / 0.0254));
        device.setDotsPerMeterY(qRound(1200 / 0.0254));
        const QFontMetricsF metrics(QFont("Arial", 10), &device);
        // Turns 1200-dpi pixels into points: 1200 pixels are one inch, that is 72 points.
        auto points = [](double pixels) { return pixels * 72 / 1200; };
        // A price stands under the heading nearest to it.
        QList<double> headings;
        // The middle of each column heading on paper; a missing heading fails at once.
        for (const char* name : {"Basic", "*Basic", "**Comprehensive"}) {
            const pdftext::Word* heading = pdftext::find(words, name);
            QVERIFY2(heading, name);
            headings << (heading->xMin + heading->xMax) / 2;
        }
        // Index of the heading whose middle lies nearest the word's middle; on a tie the lower
        // index stays.
        auto nearest = [&](const pdftext::Word& w) {
            const double middle = (w.xMin + w.xMax) / 2;
            int best = 0;
            for (int h = 1; h < 3; ++h)
                if (qAbs(headings[h] - middle) < qAbs(headings[best] - middle))
                    best = h;
            return best;
        };
        // The words of a unit's line, found by its unit number.
        auto lineOf = [&](int r) {
            // Words on the unit label's page whose bottom lies within 2 points of the label's
            // bottom; with no label the list is empty and the price checks below fail.
            const pdftext::Word* unit = pdftext::find(words, QStringLiteral("U%1").arg(r + 1));
            QList<pdftext::Word> out;
            for (const pdftext::Word& w : words)
                if (unit && w.page == unit->page && qAbs(w.yMax - unit->yMax) < 2)
                    out << w;
            return out;
        };
        for (int r = 0; r < prices.size(); ++r) {
            const QList<pdftext::Word> line = lineOf(r);
            for (int level = 0; level < 3; ++level) {
                // The stop's place on paper is 54 points (0.75 inch of margins) plus the stop in
                // points, twips / 20: a stop at 1440 twips lies at 54 + 72 = 126 points.
                const double stop = 54 + stops[level] / 20;
                const QString price = prices[r][level];
                const pdftext::Word* word = nullptr;
                // For Basic the first matching word is taken, for the other levels the one
                // farthest right, so when two columns print the same text each level still finds a
                // word in its own column.
                for (const pdftext::Word& w : line)
                    if (w.text == price && (!word || (level > 0 && w.xMin > word->xMin)))
                        word = &w;
                QVERIFY2(word, qPrintable(price));
                // The decimal point lies left of the word's right edge by the printed width of the
                // text from the dot on, e.g. ".00" of "$100.00".
                const double point = word->xMax - points(metrics.horizontalAdvance(price.mid(price.indexOf('.'))));
                QVERIFY2(qAbs(point - stop) < 1, qPrintable(QStringLiteral("%1: point at %2, stop at %3").arg(price).arg(point).arg(stop)));
                QVERIFY2(nearest(*word) == level, qPrintable(price));
            }
            // Apart from each other and from the serial before them.
            for (int i = 1; i < line.size(); ++i)
                QVERIFY2(line[i].xMin - line[i - 1].xMax > 4,
                         qPrintable(QStringLiteral("%1 too close to %2").arg(line[i].text, line[i - 1].text)));
        }
    }

    // The texts of all paragraphs in order, one entry per block, without line separators.
    static QStringList blocks(const QTextDocument& doc)
    {
        QStringList out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }

    // Looks only at the first image fragment: it reports that image's size when asked and is true
    // when the image resource is not null; with no image fragment it is false and the size is
    // untouched.
    static bool hasPicture(const QTextDocument& doc, QSize* size = nullptr)
    {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    const QImage image =
                        doc.resource(QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name())).value<QImage>();
                    if (size)
                        *size = image.size();
                    return !image.isNull();
                }
        return false;
    }

    // Prints through the editor's menu onto a PDF canvas, then restores the fake printer so later
    // printing in the test is recorded again; with XW_KEEP_PDF set a copy is kept under that
    // prefix for inspection.
    QString printed(frmTxControl& w, const QString& name)
    {
        platform::PrintSetup setup;
        setup.outputFile = m_data.filePath(name);
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        w.mnuPrint->trigger();
        platform::setPrinter(&m_fakes->printer);
        if (qEnvironmentVariableIsSet("XW_KEEP_PDF"))
            QFile::copy(setup.outputFile, qEnvironmentVariable("XW_KEEP_PDF") + "-" + name);
        return setup.outputFile;
    }

private slots:
    // Runs once before all tests: its own home folder, the data folder, and the registrations that
    // let XwWindows load and show the maintenance and lookup windows.
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        platform::setDataFolder(m_data.path());
        maintenance::registerWindows();
        LookupWindows::registerWindows();
    }

    // Fresh database and fakes for each test; the globals are reset, the truck list starts with
    // the one empty entry addSummary fills, and the account matches customer C1 inserted below.
    void init()
    {
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        Xwdeclr::reset();
        Xwdeclr::PMTrucks = {std::make_shared<TruckPM>()};
        Xwdeclr::AccountNumber = "C1";
        namespace d = db::dlrdata;
        // The one dealer row the address block and the agreements read.
        db::insertRows(m_db, d::table, {d::DEALERSHIP_NAME, d::Address, d::CITY, d::State, d::ZIP},
                       {{"Test Lift Trucks", "1 Dock Road", "Harbor", "OH", "44101"}});
        namespace c = db::tblcustomer;
        // Customer C1 for the account set above; the address tests switch to an account without a
        // row.
        db::insertRows(m_db, c::table, {c::CustomerNo, c::CustomerName, c::CusAddr1, c::CusCity, c::CusState, c::CusZipCode},
                       {{"C1", "Acme Lift", "5 Mill St", "Dayton", "OH", "45402"}});
    }

    // Windows are unloaded and pending events run first, so any message raised while closing is
    // counted in the problem check; the database handle is dropped before the connection closes
    // and the database goes last.
    void cleanup()
    {
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        QVERIFY2(m_fakes->messages.problems().isEmpty(), qPrintable(m_fakes->messages.problems().join("; ")));
        m_fakes.reset();
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    // ---- Texts ---------------------------------------------------------------------------------

    void paragraphs_data()
    {
        // A paragraph's lines are joined with CR LF, one more CR LF closes it, and ~ turns into a
        // tab; with no lines only the closing CR LF remains.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("lines in the order delivered") << QStringList{"First line", "Second line"} << "First line\r\nSecond line\r\n\r\n";
        QTest::newRow("~ is a tab") << QStringList{"Name~Date"} << "Name\tDate\r\n\r\n";
        QTest::newRow("no lines") << QStringList{} << "\r\n";
        QTest::newRow("an empty line") << QStringList{""} << "\r\n\r\n";
    }
    void paragraphs()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        addParagraph(7, lines);
        // A second paragraph proves that only the rows of number 7 are read.
        addParagraph(8, {"Not this one"});
        QCOMPARE(XwSupprt::GetAgreementParagraph(7), text);
    }

    void addressBlock_data()
    {
        QTest::addColumn<bool>("dealer");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("text");
        // On the customer's lines the tab comes before the 21 blanks, on the dealer's after them;
        // eight blank lines stand above both and one CR LF closes the block.
        const QString customer = "Customer:    \tAcme Lift\r\n\t" + B21 + "5 Mill St\r\n\t" + B21 + "Dayton, OH  45402\r\n\r\n";
        const QString dealer = "Dealer:         \tTest Lift Trucks\r\n" + B21 + "\t1 Dock Road\r\n" + B21 + "\tHarbor, OH  44101\r\n";
        const QString top = CrLf.repeated(8);
        QTest::newRow("both") << true << "C1" << top + customer + dealer + CrLf;
        QTest::newRow("no dealer") << false << "C1" << top + customer + CrLf;
        // Without a customer row the labels stay and the fields are empty: city, ", ", state, two
        // blanks and ZIP become ",   ".
        QTest::newRow("no customer") << true << "C9" << top + "Customer:    \t\r\n\t" + B21 + "\r\n\t" + B21 + ",   \r\n\r\n" + dealer + CrLf;
    }
    void addressBlock()
    {
        QFETCH(bool, dealer);
        QFETCH(QString, account);
        QFETCH(QString, text);
        // Without a dealer row the dealer's lines are left out entirely, unlike a missing
        // customer.
        if (!dealer)
            db::exec(m_db, db::sqlText(m_db, "DELETE FROM {DLRDATA}"));
        Xwdeclr::AccountNumber = account;
        QCOMPARE(XwSupprt::AgreementAddressText(), text);
    }

    // The summary rows of this budget only, in the order they were stored: the budget key is
    // shared with other customers' budgets made without a current proposal.
    void unitAndCostLines()
    {
        // U3's Basic price: 2 hours at 40 is 80, plus 15.50 parts and 4.50 fluids gives $100.00;
        // its D job parts of 1234.5 print as $1,234.50.
        addSummary("U3", "FG25", "SN-C", true, {15.5, 4.5, 2, 0, 0, 0, 1234.5, 0, 0});
        // Same budget key as the others, but its serial is not in the truck list, and the expected
        // serials and lines leave it out.
        addSummary("X1", "H50", "OTHER-CUSTOMER", false);
        addSummary("U1", "FG30", "SN-A");
        // The stored serial is "sn-b " while the truck list holds "SN-B"; the row is still
        // expected, and its line shows the stored text with its blank.
        addSummary("U2", "FD40", "sn-b ");
        Xwdeclr::PMTrucks[2]->TruckSN = "SN-B"; // as the budget window has it
        QCOMPARE(XwSupprt::BudgetSerials(), QStringList({"SN-C", "SN-A", "SN-B"}));
        QCOMPARE(XwSupprt::GetPMSummaryTrucks(), "\tU3\tFG25\tSN-C\r\n\tU1\tFG30\tSN-A\r\n\tU2\tFD40\tsn-b \r\n\r\n");
        // Three unit lines, the empty line after them and the empty piece after the last CR LF
        // make five pieces.
        const QStringList costs = XwSupprt::GetPMSummaryCosts().split(CrLf);
        QCOMPARE(costs.size(), 5);
        // Labour 2 hours at 40, parts 15.50, fluids 4.50; an amount without a whole part as ".00".
        QCOMPARE(costs[0], "\tU3\tFG25\tSN-C\t\t$100.00\t$.00\t$1,234.50");
        // Default costs: Basic 10 + 5 + 1 hour at 40 = 55, *Basic + 20 + 6 + 2 × 40 = 106,
        // **Comprehensive 30 + 7 + 8 × 40 = 357.
        QCOMPARE(costs[1], "\tU1\tFG30\tSN-A\t\t$55.00\t$106.00\t$357.00");
        QCOMPARE(costs[3], QString());
    }

    void budgetAgreement_data()
    {
        QTest::addColumn<QStringList>("charge");
        QTest::addColumn<QString>("line");
        // Paragraph 106 is followed by " _________." and a blank line; when it is missing or empty
        // only the blank remains, still led by its space.
        QTest::newRow("paragraph 106 ends in the blank") << QStringList{"The yearly charge is"} << "The yearly charge is _________.\r\n\r\n";
        QTest::newRow("paragraph 106 missing") << QStringList{} << " _________.\r\n\r\n";
        QTest::newRow("paragraph 106 empty") << QStringList{""} << " _________.\r\n\r\n";
    }
    void budgetAgreement()
    {
        QFETCH(QStringList, charge);
        QFETCH(QString, line);
        addSummary("U1", "FG30", "SN-A");
        addParagraph(103, {"BUDGET AGREEMENT"});
        addParagraph(106, charge);
        // Stored to show that the budget text leaves out the standard agreement's title.
        addParagraph(3, {"STANDARD AGREEMENT"});
        for (int p : {7, 9, 12, 113, 15, 16, 17, 18})
            addParagraph(p, {QStringLiteral("Paragraph %1").arg(p)});
        const QString text = XwSupprt::BudgetAgreementText();
        const QString units = "BUDGET AGREEMENT\r\n\r\n\t\t\tUnits Serviced\r\n\t   Unit #\t  Model\t   Serial Number\r\n"
                              "\tU1\tFG30\tSN-A\r\n\r\n";
        // Order in the budget text: its title, the units table, the charge line of paragraph 106,
        // then paragraph 7 and the fixed text after it.
        QVERIFY2(text.contains(units + line + "Paragraph 7\r\n\r\n______Customer will contact"), qPrintable(text));
        QVERIFY(!text.contains("STANDARD AGREEMENT"));
        QVERIFY(!text.contains("Paragraph 13"));
        // Paragraph 113 must follow 12 directly, ahead of the fixed text.
        QVERIFY(text.contains("Paragraph 12\r\n\r\nParagraph 113\r\n\r\nTorvan Company and CORVIX parts"));
        QVERIFY(text.contains("ADDITIONAL REPAIRS MAY BE AUTHORIZED BY: \r\n"));
        QVERIFY(text.endsWith("Paragraph 15\r\n\r\nParagraph 16\r\n\r\nParagraph 17\r\n\r\nParagraph 18\r\n\r\n"));
    }

    void standardAgreementInTheEditor()
    {
        addSummary("U1", "FG30", "SN-A");
        addSummary("U2", "FD40", "SN-B");
        // U3's prices come out as $100.00, $.00 and $.00: only its B job has costs.
        addSummary("U3", "FG25", "SN-C", true, {15.5, 4.5, 2, 0, 0, 0, 0, 0, 0});
        addParagraph(3, {"STANDARD AGREEMENT"});
        // The ~ turns into a tab, so the paragraph shows as "*\tBasic + includes Basic".
        addParagraph(6, {"*~Basic + includes Basic"});
        addParagraph(13, {"Rates are held"});
        frmTxControl* w = editor();
        w->LoadPMAgreement();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), " PM Agreement Editor ");
        const QTextDocument& doc = *w->TXTextControl1->document();
        const QStringList lines = blocks(doc);
        // The title row of the standard table, found by its whole text; the picture and the
        // address lines stand before it, so its index is above 0.
        const int heading = int(lines.indexOf("\tUnits Serviced\t\t\t\t\tService Type/Rate"));
        QVERIFY(heading > 0);
        QCOMPARE(lines[heading + 1], "\t   Unit #\t  Model\t   Serial Number\t\tBasic\t*Basic +\t**Comprehensive");
        QVERIFY(lines[heading + 2].startsWith("\tU1\tFG30\tSN-A"));
        QVERIFY(lines[heading + 3].startsWith("\tU2\tFD40\tSN-B"));
        QCOMPARE(lines[heading + 4], "\tU3\tFG25\tSN-C\t\t$100.00\t$.00\t$.00");
        QCOMPARE(lines[heading + 6], "*\tBasic + includes Basic");
        QVERIFY(lines.contains("Rates are held"));
        // The picture on the first line, the table of units with its own stops and its unit
        // columns smaller, every other paragraph with the eight stops.
        QVERIFY(hasPicture(doc));
        // The picture is the very first fragment of the document.
        QVERIFY(doc.begin().begin().fragment().charFormat().isImageFormat());
        // Five table rows: the title, the column headings and the three unit rows; the rows after
        // them keep the agreement's stops.
        QCOMPARE(tableBlocks(doc), QList<int>({heading, heading + 1, heading + 2, heading + 3, heading + 4}));
        QCOMPARE(smallText(doc.findBlockByNumber(heading + 4)), "\tU3\tFG25\tSN-C");
        QCOMPARE(smallText(doc.findBlockByNumber(heading + 1)), "\t   Unit #\t  Model\t   Serial Number");
        QCOMPARE(smallText(doc.findBlockByNumber(heading)), QString());
        // After loading, the ruler shows the agreement's eight stops.
        QCOMPARE(w->TXRuler1->shownStops(), TxDocument::AgreementTabStops());

        // The same window loads the budget agreement in place of the standard one.
        w->LoadPMBudgetAgreement();
        QCOMPARE(w->windowTitle(), " Budget PM Editor");
        // The budget table's title row; its five table rows are the title, the column headings and
        // U1 to U3.
        const int title = int(blocks(doc).indexOf("\t\t\tUnits Serviced"));
        QVERIFY(title > 0);
        QCOMPARE(tableBlocks(doc), QList<int>({title, title + 1, title + 2, title + 3, title + 4}));
        QCOMPARE(smallText(doc.findBlockByNumber(title + 2)), "\tU1\tFG30\tSN-A");
        QVERIFY(!blocks(doc).contains("STANDARD AGREEMENT"));
    }

    // The prices of the standard agreement stand in their columns, each with its point on its
    // level's decimal stop, under the level's heading: on screen and on paper.
    void pricesOnTheirDecimalStops()
    {
        addSummary("U1", "FG30", "SN-A");                                                     // 55.00 106.00 357.00
        addSummary("U2", "FG25", "SN-B", true, {15.5, 4.5, 2, 0, 0, 0, 1234.5, 0, 0});          // 100.00 .00 1,234.50
        addSummary("U3", "FG25", "SN-C", true, {1000, 0, 5, 0.5, 0, 0, 0, 0, 0.25});            // 1,200.00 .50 10.00
        frmTxControl* w = editor();
        w->LoadPMAgreement();
        // Each row's three prices, in the order of the headings; the printout goes to prices.pdf.
        checkPriceColumns(*w, {{"$55.00", "$106.00", "$357.00"}, {"$100.00", "$.00", "$1,234.50"}, {"$1,200.00", "$.50", "$10.00"}},
                          "prices.pdf");
        // pdftotext -layout keeps the columns, so the whole U2 row must read in order on one line.
        const QString text = pdftext::run("pdftotext", {"-layout", m_data.filePath("prices.pdf"), "-"});
        QVERIFY2(text.contains(QRegularExpression(R"(U2\s+FG25\s+SN-B\s+\$100\.00\s+\$\.00\s+\$1,234\.50)")), qPrintable(text));
    }

    // Models and serials as long as the truck table holds them keep every price under its heading,
    // on screen, on paper and in the saved agreement loaded again; the budget agreement's unit lines
    // keep their columns as well.
    void longSerialsKeepThePricesUnderTheirHeadings()
    {
        const QStringList serials{"7FBCU25-61230", "7FBCU25-61230ABC", "7FBCU25-61230ABCDE", "ABCDEFGHIJKLMNOPQR",
                                  "MMMMMMMMMMMMMMMMMM"};
        const QStringList models{"7FBCU25", "FGZN25T-LPG-XL16", "FGZN25T-LPG-XL16", "MWQOGDHNUCRBKPXV", "WWWWWWWWWWWWWWWW"};
        QList<QStringList> prices;
        for (int i = 0; i < serials.size(); ++i) {
            // The widest capitals before the largest price the columns make room for.
            const double extra = i == 4 ? 99999.99 - 55 : i * 1000;
            addSummary(QStringLiteral("U%1").arg(i + 1), models[i], serials[i], true, {10 + extra, 5, 1, 20, 6, 2, 30, 7, 8});
            // The other two levels keep the default costs, so they stay $106.00 and $357.00.
            prices << QStringList{XwFormat::number(55 + extra, "$#,###.00"), "$106.00", "$357.00"};
        }
        frmTxControl* w = editor();
        w->LoadPMAgreement();
        checkPriceColumns(*w, prices, "long.pdf");
        const QString text = pdftext::run("pdftotext", {"-layout", m_data.filePath("long.pdf"), "-"});
        for (const QString& serial : serials)
            QVERIFY2(text.contains(serial), qPrintable(text));

        // Saved through an answered dialog, then the window is unloaded and loaded again so the
        // checks run on a window that knows only the file.
        m_fakes->files.answer(m_data.filePath("letters/long.Xw"));
        w->mnuSave->trigger();
        XwWindows::unload(XwWindows::Window::frmTxControl);
        qt::settle();
        frmTxControl* again = editor();
        m_fakes->files.answer(m_data.filePath("letters/long.Xw"));
        again->mnuLoad->trigger();
        // Two heading rows plus one per unit keep the table's stops in the loaded file.
        QCOMPARE(tableBlocks(*again->TXTextControl1->document()).size(), 2 + serials.size());
        checkPriceColumns(*again, prices, "long-loaded.pdf");

        // The budget agreement: each serial starts in the serial column, after the whole model.
        again->LoadPMBudgetAgreement();
        const QString budget = printed(*again, "budget.pdf");
        const QList<pdftext::Word> words = pdftext::words(budget);
        const pdftext::Word* heading = pdftext::find(words, "Serial");
        QVERIFY(heading);
        // The serial column's stop on paper: 54 points of margins plus twips / 20.
        const double serialStop = 54 + TxDocument::AgreementTableTabStops()[2].twips / 20.0;
        // The heading "   Serial Number" starts with blanks, so its word begins right of the stop.
        QVERIFY(heading->xMin > serialStop);
        for (int i = 0; i < serials.size(); ++i) {
            const pdftext::Word* serial = pdftext::find(words, serials[i]);
            const pdftext::Word* model = pdftext::find(words, models[i]);
            QVERIFY2(serial && model, qPrintable(serials[i]));
            // Each serial starts on its stop within a point, and its model ends before it.
            QVERIFY2(qAbs(serial->xMin - serialStop) < 1, qPrintable(serials[i]));
            QVERIFY(model->xMax < serial->xMin);
        }
    }

    // The headings of both agreements with their leading blanks, each on the stop of its column:
    // where the text of a heading starts (or, on a decimal stop, ends) on screen.
    void headingsStandOverTheirColumns_data()
    {
        // stop indexes the table's stops; endsThere marks headings whose text ends on a decimal
        // stop.
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("stop"); // of the table's stops
        QTest::addColumn<bool>("endsThere");
        QTest::newRow("standard: Units Serviced on the unit column") << true << "Units Serviced" << 0 << false;
        QTest::newRow("standard: Service Type/Rate over the rates") << true << "Service Type/Rate" << 6 << true;
        QTest::newRow("standard: Unit #") << true << "   Unit #" << 0 << false;
        QTest::newRow("standard: Model") << true << "  Model" << 1 << false;
        QTest::newRow("standard: Serial Number") << true << "   Serial Number" << 2 << false;
        QTest::newRow("standard: Basic") << true << "Basic" << 4 << true;
        QTest::newRow("standard: Basic +") << true << "*Basic +" << 5 << true;
        QTest::newRow("standard: Comprehensive") << true << "**Comprehensive" << 6 << true;
        QTest::newRow("budget: Units Serviced") << false << "Units Serviced" << 2 << false;
        QTest::newRow("budget: Unit #") << false << "   Unit #" << 0 << false;
        QTest::newRow("budget: Model") << false << "  Model" << 1 << false;
        QTest::newRow("budget: Serial Number") << false << "   Serial Number" << 2 << false;
    }
    void headingsStandOverTheirColumns()
    {
        QFETCH(bool, standard);
        QFETCH(QString, heading);
        QFETCH(int, stop);
        QFETCH(bool, endsThere);
        // The widest model and serial, so the headings are checked against the longest unit row.
        addSummary("U1", "WWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMMM");
        frmTxControl* w = editor();
        standard ? w->LoadPMAgreement() : w->LoadPMBudgetAgreement();
        qt::settle();
        const QTextDocument& doc = *w->TXTextControl1->document();
        const TxDocument::TabStop at = TxDocument::AgreementTableTabStops()[stop];
        // The stop in pixels at 96 to the inch: twips / 15.
        const double stopX = at.twips / 15.0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QStringList parts = b.text().split('\t');
            // Only a table row holding the heading as a whole tab section counts.
            if (!parts.contains(heading) || TxDocument::BlockTabStops(b.blockFormat()) != TxDocument::AgreementTableTabStops())
                continue;
            doc.documentLayout()->blockBoundingRect(b);
            QCOMPARE(b.layout()->lineCount(), 1);
            const QTextLine line = b.layout()->lineAt(0);
            // The heading starts just after the tab that precedes it.
            const int start = int(b.text().indexOf('\t' + heading)) + 1;
            const double from = line.cursorToX(start), to = line.cursorToX(start + int(heading.size()));
            const QString where = QStringLiteral("%1 from %2 to %3, stop %4").arg(heading).arg(from * 15).arg(to * 15).arg(at.twips);
            // A heading on a decimal stop must end at it, on a centred stop straddle it, and on
            // any other start at it, each within 0.75 pixel.
            if (endsThere)
                QVERIFY2(qAbs(to - stopX) < 0.75, qPrintable(where));
            else if (at.kind == TxDocument::CenteredTab)
                QVERIFY2(from < stopX && to > stopX, qPrintable(where));
            else
                QVERIFY2(qAbs(from - stopX) < 0.75, qPrintable(where));
            // The first matching row decides; with none the test fails below.
            return;
        }
        QFAIL(qPrintable(heading + " not found"));
    }

    // A printout sets its own page: the agreement after the landscape fork report is portrait.
    void portraitAfterTheLandscapeForkReport()
    {
        namespace t = db::tbltruck;
        // The truck is saved through the modifier, and the fork row below matches its customer,
        // model and serial.
        db::RecordSet truck = clsTruckFetcher(m_db).GetEmpty();
        truck.setValue(t::CustNo, "C1");
        truck.setValue(t::SerialNumber, "FG25N-10442");
        truck.setValue(t::ModelNo, "FG25");
        QVERIFY(clsTruckModifier(m_db).Save(truck));
        namespace f = db::forkinspection;
        db::insertRows(m_db, f::table, {f::CustNo, f::Model, f::SerialNumber, f::OriginalRight, f::MeasuredRight},
                       {{"C1", "FG25", "FG25N-10442", 5, 4.8}});
        addSummary("U1", "FG30", "SN-A");
        Xwdeclr::CustomerName = "Acme Lift";

        // One PDF canvas serves both printouts, so whatever page setup the fork report leaves
        // behind is still in force when the agreement prints.
        platform::PrintSetup setup;
        setup.outputFile = m_data.filePath("forks.pdf");
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        XwWindows::show(XwWindows::Window::frmForkInspection);
        auto* forks = qobject_cast<frmForkInspection*>(XwWindows::loaded(XwWindows::Window::frmForkInspection));
        QVERIFY(forks);
        forks->cmdSpreadsheet_Click();
        forks->cmdPrint_Click();
        // The setup the fork report left is read back and kept, with only the output file changed.
        setup = paper.printSetup();
        setup.outputFile = m_data.filePath("after-forks.pdf");
        paper.setPrintSetup(setup);
        frmTxControl* w = editor();
        w->LoadPMAgreement();
        w->mnuPrint->trigger();
        platform::setPrinter(&m_fakes->printer);
        // pdfinfo reports the page size in points: 792 x 612 is a landscape letter page, 612 x 792
        // a portrait one.
        const QRegularExpression size(R"(Page size:\s+([\d.]+) x ([\d.]+))");
        const auto fork = size.match(pdftext::run("pdfinfo", {m_data.filePath("forks.pdf")}));
        QVERIFY(fork.hasMatch());
        QCOMPARE(fork.captured(1) + " x " + fork.captured(2), "792 x 612");
        const auto agreement = size.match(pdftext::run("pdfinfo", {m_data.filePath("after-forks.pdf")}));
        QVERIFY(agreement.hasMatch());
        QCOMPARE(agreement.captured(1) + " x " + agreement.captured(2), "612 x 792");
    }

    // ---- Saving and loading ----------------------------------------------------------------------

    void proposalFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        // The number after "Proposal # " names the file; trailing blanks before the line break are
        // dropped.
        QTest::newRow("number after Proposal #") << "Date\nProposal # 951234567 for you" << "951234567";
        QTest::newRow("shorter number") << "Proposal # 4711     \nDear" << "4711";
        QTest::newRow("absent") << "An agreement" << "";
        // A name reaching into another folder or naming "..", or an empty one, gives no name at
        // all.
        QTest::newRow("a folder above") << "Proposal # ../x.Xw\nDear" << "";
        QTest::newRow("a folder") << "Proposal # a/b" << "";
        QTest::newRow("runs into the next line") << "Proposal # 4711\nDear Sir" << "";
        QTest::newRow("dot dot") << "Proposal # .." << "";
        QTest::newRow("nothing after it") << "Proposal # " << "";
    }
    void proposalFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(frmTxControl::ProposalFileName(text), name);
    }

    void saveUnderItsNameOrAsked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("asked");
        // With a usable proposal number the file is written without a dialog; otherwise the dialog
        // asks, and an empty answer cancels with no file and no message.
        QTest::newRow("Proposal # present") << "Proposal # 951234567" << "" << "951234567.Xw" << false;
        QTest::newRow("Proposal # with ../") << "Proposal # ../../x\nmore" << "Acme plan" << "Acme plan.Xw" << true;
        QTest::newRow("absent") << "An agreement" << "Acme.Xw" << "Acme.Xw" << true;
        QTest::newRow("absent, cancelled") << "An agreement" << "" << "" << true;
    }
    void saveUnderItsNameOrAsked()
    {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(QString, file);
        QFETCH(bool, asked);
        const QString folder = m_data.filePath("letters");
        // The folder is removed first so its listing holds only this save.
        QDir(folder).removeRecursively();
        frmTxControl* w = editor();
        w->TXTextControl1->setPlainText(text);
        if (asked)
            m_fakes->files.answer(answer.isEmpty() ? QString() : folder + "/" + answer);
        w->mnuSave->trigger();
        QCOMPARE(m_fakes->files.calls().size(), asked ? 1 : 0);
        if (asked) {
            // The dialog starts in the letters folder, with a trailing slash, and offers only .Xw
            // files.
            QCOMPARE(m_fakes->files.calls().first().startDir, folder + "/");
            QCOMPARE(m_fakes->files.calls().first().filter, "Xwplus (*.Xw)|*.Xw");
        }
        const QStringList written = QDir(folder).entryList(QDir::Files);
        QCOMPARE(written, file.isEmpty() ? QStringList() : QStringList{file});
        // Nothing is written into the data folder itself.
        QCOMPARE(QDir(m_data.path()).entryList({"*.Xw"}, QDir::Files), QStringList()); // nothing outside the folder
        if (file.isEmpty())
            QCOMPARE(m_fakes->messages.count(), 0);
        else
            QCOMPARE(m_fakes->messages.last().text, "CoverLetter Saved Successfully as " + file);
    }

    // Every budget agreement carries the same number: the second customer's agreement replaces
    // the first one's file only when the clerk says so; No asks for another name in the folder.
    void saveAsksBeforeReplacingAnotherAgreement_data()
    {
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<QString>("otherName");
        QTest::addColumn<QString>("agrHolds");
        QTest::addColumn<QStringList>("files");
        // Yes puts Beta's text into the shared file; No with a name keeps Acme's file and adds
        // Beta's; No then Cancel keeps Acme's file alone.
        QTest::newRow("Yes replaces") << platform::Answer::Yes << "" << "Beta Forklifts" << QStringList{"AGR-00417.Xw"};
        QTest::newRow("No, another name") << platform::Answer::No << "Beta.Xw" << "Acme Lift"
                                          << QStringList{"AGR-00417.Xw", "Beta.Xw"};
        QTest::newRow("No, then Cancel") << platform::Answer::No << "" << "Acme Lift" << QStringList{"AGR-00417.Xw"};
    }
    void saveAsksBeforeReplacingAnotherAgreement()
    {
        QFETCH(platform::Answer, answer);
        QFETCH(QString, otherName);
        QFETCH(QString, agrHolds);
        QFETCH(QStringList, files);
        const QString folder = m_data.filePath("letters");
        QDir(folder).removeRecursively();
        namespace c = db::tblcustomer;
        db::insertRows(m_db, c::table, {c::CustomerNo, c::CustomerName}, {{"C2", "Beta Forklifts"}});
        addSummary("U1", "FG30", "SN-A");
        // The budget title carries the proposal number, so every budget agreement proposes the
        // same file name.
        addParagraph(103, {"Proposal # AGR-00417 of the balanced budget"});
        // Reads a saved file into a scratch document; a file that fails to load gives an empty
        // string.
        auto savedText = [&](const QString& file) {
            QTextDocument doc;
            return TxDocument::Load(doc, folder + "/" + file) ? doc.toPlainText() : QString();
        };

        frmTxControl* w = editor();
        w->LoadPMBudgetAgreement();
        // The first save finds no file of that name and writes it without a question.
        w->mnuSave->trigger();
        QCOMPARE(m_fakes->messages.count(), 1);
        QCOMPARE(m_fakes->messages.last().text, "CoverLetter Saved Successfully as AGR-00417.Xw");
        // Its own file again: saved without a question.
        w->mnuSave->trigger();
        QCOMPARE(m_fakes->messages.count(), 2);
        QCOMPARE(m_fakes->files.calls().size(), 0);

        // The next budget agreement is built for customer C2.
        Xwdeclr::AccountNumber = "C2";
        w->LoadPMBudgetAgreement();
        QVERIFY(w->TXTextControl1->toPlainText().contains("Beta Forklifts"));
        m_fakes->messages.answer(answer);
        if (answer == platform::Answer::No)
            m_fakes->files.answer(otherName.isEmpty() ? QString() : folder + "/" + otherName);
        w->mnuSave->trigger();
        // The third box: the two success messages came before the question.
        const auto question = m_fakes->messages.boxes().at(2);
        QCOMPARE(question.text, "\"AGR-00417.Xw\" already exists in the letters folder. Replace it?");
        QCOMPARE(question.buttons, platform::Buttons::YesNo);
        QCOMPARE(question.defaultButton, 1);
        QCOMPARE(m_fakes->files.calls().size(), answer == platform::Answer::No ? 1 : 0);
        if (answer == platform::Answer::No)
            QCOMPARE(m_fakes->files.calls().first().startDir, folder + "/");
        QCOMPARE(QDir(folder).entryList(QDir::Files), files);
        QVERIFY(savedText("AGR-00417.Xw").contains(agrHolds));
        if (!otherName.isEmpty())
            QVERIFY(savedText(otherName).contains("Beta Forklifts"));

        // A file the editor loaded is its own.
        m_fakes->files.answer(folder + "/AGR-00417.Xw");
        w->mnuLoad->trigger();
        const int boxes = m_fakes->messages.count();
        w->mnuSave->trigger();
        QCOMPARE(m_fakes->messages.count(), boxes + 1);
        QVERIFY(m_fakes->messages.last().text.startsWith("CoverLetter Saved Successfully"));
    }

    // Esc leaves the editor as it leaves the other windows; a changed text is not dropped unasked.
    void escapeCloses_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("unchanged") << false << platform::Answer::Ok << true;
        QTest::newRow("changed, No stays") << true << platform::Answer::No << false;
        QTest::newRow("changed, Yes leaves") << true << platform::Answer::Yes << true;
    }
    void escapeCloses()
    {
        QFETCH(bool, changed);
        QFETCH(platform::Answer, answer);
        QFETCH(bool, closed);
        addSummary("U1", "FG30", "SN-A");
        frmTxControl* w = editor();
        w->LoadPMAgreement();
        // Typing marks the text changed, which is what makes Esc ask.
        if (changed)
            QTest::keyClicks(w->TXTextControl1, "Dear ");
        // No box is expected on the unchanged row, so no answer is set.
        if (answer != platform::Answer::Ok)
            m_fakes->messages.answer(answer);
        QTest::keyClick(w->TXTextControl1, Qt::Key_Escape);
        qt::settle();
        QCOMPARE(m_fakes->messages.count(), changed ? 1 : 0);
        if (changed) {
            QCOMPARE(m_fakes->messages.last().text, "Exit without saving changes?");
            QCOMPARE(m_fakes->messages.last().title, "Discard Data");
            QCOMPARE(m_fakes->messages.last().defaultButton, 1);
        }
        // The editor is gone from the registry exactly when the row expects it closed.
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmTxControl) == nullptr, closed);
        if (!closed)
            QVERIFY(w->TXTextControl1->toPlainText().contains("Dear "));
    }

    // A saved agreement loads again with its text, formats, tab stops and picture.
    void saveAndLoadRoundTrip()
    {
        addSummary("U1", "FG30", "SN-A");
        addParagraph(6, {"Price~each"});
        frmTxControl* w = editor();
        w->LoadPMAgreement();
        QTextCursor cursor(w->TXTextControl1->document());
        cursor.movePosition(QTextCursor::End);
        // A bold paragraph at the end, then an extra left stop at 8640 twips (6 inches) on it, so
        // the file must keep formats and stops per paragraph.
        cursor.insertText("\nBold words");
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
        w->TXTextControl1->setTextCursor(cursor);
        w->TXRuler1->addStop(8640); // a sixth inch for the last paragraph
        const QStringList before = blocks(*w->TXTextControl1->document());
        QSize pictureSize;
        QVERIFY(hasPicture(*w->TXTextControl1->document(), &pictureSize));
        m_fakes->files.answer(m_data.filePath("letters/agreement.Xw"));
        w->mnuSave->trigger();
        QCOMPARE(m_fakes->messages.last().text, "CoverLetter Saved Successfully as agreement.Xw");

        XwWindows::unload(XwWindows::Window::frmTxControl);
        qt::settle();
        frmTxControl* again = editor();
        m_fakes->files.answer(m_data.filePath("letters/agreement.Xw"));
        again->mnuLoad->trigger();
        // The loading dialog carries the caption "Open".
        QCOMPARE(m_fakes->files.calls().last().caption, "Open");
        const QTextDocument& doc = *again->TXTextControl1->document();
        QCOMPARE(blocks(doc), before);
        QSize loadedSize;
        QVERIFY(hasPicture(doc, &loadedSize));
        QCOMPARE(loadedSize, pictureSize);
        QTextBlock last = doc.lastBlock();
        QCOMPARE(last.text(), "Bold words");
        QVERIFY(last.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
        // The last paragraph keeps the eight agreement stops with the added one after them; the
        // first paragraph is untouched.
        QList<TxDocument::TabStop> extended = TxDocument::AgreementTabStops();
        extended << TxDocument::TabStop{8640, TxDocument::LeftTab};
        QCOMPARE(TxDocument::BlockTabStops(last.blockFormat()), extended);
        QCOMPARE(TxDocument::BlockTabStops(doc.begin().blockFormat()), TxDocument::AgreementTabStops());

        // A file of another kind, or none, leaves the document as it is.
        QFile other(m_data.filePath("letters/other.Xw"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("plain text");
        other.close();
        for (const QString& path : {other.fileName(), m_data.filePath("letters/missing.Xw"), QString()}) {
            m_fakes->files.answer(path);
            again->mnuLoad->trigger();
            QCOMPARE(blocks(doc), before);
        }
    }

    void characterFormatThroughItsDialog()
    {
        frmTxControl* w = editor();
        w->TXTextControl1->setPlainText("Some words");
        w->TXTextControl1->selectAll();
        // Stands in for running modal dialogs: the character dialog gets Italic ticked and is
        // accepted, any other dialog is rejected; it is cleared after use so later dialogs run
        // normally.
        XwWindows::setModalRunner([](QDialog& d) {
            auto* dialog = qobject_cast<TxCharacterDialog*>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            dialog->chkItalic->setChecked(true);
            return int(QDialog::Accepted);
        });
        w->mnuCharacter->trigger();
        XwWindows::setModalRunner({});
        QTextCursor c(w->TXTextControl1->document());
        // A position inside the selected words, where the italic format must have been applied.
        c.setPosition(3);
        QVERIFY(c.charFormat().fontItalic());
    }

    // ---- Printing ------------------------------------------------------------------------------

    void printedPageByPage()
    {
        // Three units, each priced $100.00 on the Basic level.
        for (int i = 0; i < 3; ++i)
            addSummary(QStringLiteral("U%1").arg(i + 1), "FG25", QStringLiteral("SN-%1").arg(i + 1), true,
                       {15.5, 4.5, 2, 0, 0, 0, 0, 0, 0});
        addParagraph(3, {"PLANNED MAINTENANCE AGREEMENT"});
        QStringList longText;
        // Sixty lines in paragraph 15 push the agreement past one page.
        for (int i = 0; i < 60; ++i)
            longText << QStringLiteral("Condition line %1 of the agreement.").arg(i + 1);
        addParagraph(15, longText);
        addParagraph(18, {"ACCEPTED FOR THE DEALER:"});
        frmTxControl* w = editor();
        w->LoadPMAgreement();
        const QString pdf = printed(*w, "agreement.pdf");
        const QString text = pdftext::run("pdftotext", {"-layout", pdf, "-"});
        for (const char* word : {"PLANNED MAINTENANCE AGREEMENT", "Units Serviced", "Service Type/Rate", "$100.00", "SN-3",
                                 "Acme Lift", "Test Lift Trucks", "Condition line 60", "ACCEPTED FOR THE DEALER:"})
            QVERIFY2(text.contains(word), word);
        // The editor's page count must match the pages of the printed PDF.
        const int pages = w->pageCount();
        QVERIFY(pages >= 2);
        const QString info = pdftext::run("pdfinfo", {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))), qPrintable(info));
        // The picture is on the first page only.
        const QString images = pdftext::run("pdfimages", {"-list", pdf});
        // pdfimages -list prints two heading lines and one line per image, so three lines mean a
        // single picture in the whole document.
        QCOMPARE(images.split('\n', Qt::SkipEmptyParts).size(), 3); // two heading lines and one picture
        // Tab stops line the units up: the serial numbers stand one below the other.
        const QList<pdftext::Word> words = pdftext::words(pdf);
        const pdftext::Word* first = pdftext::find(words, "SN-1");
        const pdftext::Word* third = pdftext::find(words, "SN-3");
        QVERIFY(first && third);
        // Tab stops give the first and third serials the same left edge, within a point.
        QVERIFY(qAbs(first->xMin - third->xMin) < 1);
        // The page label counts the same pages as the printout.
        QCOMPARE(w->lblPage->text(), QStringLiteral("Page 1 of %1").arg(pages));
    }
};

XW_TEST_MAIN(tst_frmTxControl, true)
#include "tst_frmTxControl.moc"
