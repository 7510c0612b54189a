// The proposal selection on a real database: its views and sort orders, a requested proposal,
// recall, status changes and deletion with row versions (a second connection changing the row in
// between), the deletion's question, and the re-print's stamp.
#include "PrintingFixture.h"
#include "../QuotingFixture.h"
#include "PdfText.h"
#include "HiddenTable.h"

#include "CoverLetter.h"
#include "ProposalLines.h"
#include "ProposalWindows.h"
#include "XwSettings.h"
#include "XwWindows.h"
#include "db/QuoteIndexTable.h"
#include "fakes/ScopedFakes.h"
#include "frmQuoteSel.h"
#include "frmXwMDI.h"
#include "links/ItemRptLink.h"
#include "platform/Folders.h"
#include "platform/PrinterCanvas.h"
#include "platform/Twips.h"
#include "XwFormat.h"
#include "XwdeclrKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QImage>

namespace q = db::quoteindex;

namespace {

// The exact text the window shows when a row's stored version no longer matches the one it read;
// the status-change and deletion cases compare the last message against it, title "Update Failed".
const QString Changed = QStringLiteral("The record may have been changed or deleted by another user.\nScreen will now refresh.");

// Makes every deletion of proposal lines fail, as a lost connection would halfway.
void refuseLineDeletes(const QSqlDatabase& conn)
{
    // PostgreSQL needs a separate trigger function, while the other branch puts the abort in the
    // trigger body with RAISE(ABORT). Either way the trigger sits only on the lines table, so the
    // index row can still be deleted until the first line delete aborts;
    // deletionFailingHalfwayKeepsBoth then expects both kept.
    if (db::backendOf(conn) == db::Backend::PostgreSQL) {
        // The function raises for every row, and the BEFORE DELETE FOR EACH ROW trigger below runs
        // it, so the first line a DELETE touches aborts the whole statement.
        db::exec(conn, "CREATE FUNCTION refuse_delete() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                       "LANGUAGE plpgsql");
        db::exec(conn, "CREATE TRIGGER refuse_delete BEFORE DELETE ON quotes FOR EACH ROW EXECUTE FUNCTION refuse_delete()");
    } else {
        db::exec(conn, "CREATE TRIGGER refuse_delete BEFORE DELETE ON Quotes BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
}

// Pixels of the stamps' light grey in the middle of the first page, as pdftoppm renders it:
// the stamp is a picture, not text that pdftotext would find.
int stampPixels(const QString& pdf)
{
    // The directory and the PNG inside it are removed when this function returns, so the image is
    // loaded and counted before then.
    QTemporaryDir dir;
    const QString base = dir.filePath("page");
    // PNG, 72 dpi, grey, first page only; pdftoppm adds the page suffix to the base name, and the
    // image is loaded from base + "-1.png".
    pdftext::run("pdftoppm", {"-png", "-r", "72", "-gray", "-f", "1", "-l", "1", pdf, base});
    const QImage page(base + "-1.png");
    int count = 0;
    // Only the middle of the page is counted: rows from 45% to 85% of the height and the middle
    // half of the width. For a 612 by 792 pixel page that is y from 356 to 672 and x from 153 to
    // 458, in integer arithmetic.
    for (int y = page.height() * 45 / 100; y < page.height() * 85 / 100; ++y)
        for (int x = page.width() / 4; x < page.width() * 3 / 4; ++x)
            count += std::abs(qGray(page.pixel(x, y)) - 200) <= 12 ? 1 : 0;
    // reprintOnPaper treats more than 1000 such pixels as a stamp being present.
    return count;
}

// The printing window as its callers see it: what the program-wide state held when it loaded.
class PrintingStandIn : public QWidget, public ItemRptLink
{
public:
    static inline QString stamp = QStringLiteral("<not printed>");
    static inline int jobs = -1;
    // Set by each data row of reprintStamp and returned from PrintFailure; when it is non-empty,
    // the selection is expected to show it as the one message.
    static inline QString failure;
    // The constructor records the program-wide stamp text and job count at the moment the printing
    // window loads, which is what the selection set up before loading it.
    PrintingStandIn()
    {
        stamp = Xwdeclr::BackgroundText;
        jobs = Xwdeclr::ProposalJobCount;
    }
    void SelectBoth() override {}
    void SelectPartList() override {}
    void SelectCoverLetter() override {}
    QString PrintFailure() const override { return failure; }
};

} // namespace

// init builds a fresh database, fakes, frame and data folder for every test function, and cleanup
// tears them down in reverse, so no proposal or window carries over between tests.
class tst_frmQuoteSel : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    // Message boxes and the printer are fakes. Answers are queued on messages before the click
    // that asks, and every shown box is recorded for comparison.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // The frame whose title the selection window sets to its caption; several tests compare that
    // title.
    std::unique_ptr<frmXwMDI> m_frame;
    std::unique_ptr<qt::StandIns> m_standIns;
    // A temporary data folder handed to platform::setDataFolder, so files the program writes under
    // it, such as cover letters, disappear with each test.
    std::unique_ptr<QTemporaryDir> m_data;
    // Maps each proposal number to the key addProposal got back; addListProposals does not fill
    // it.
    QMap<QString, qint32> m_keys;
    // Captures frmQuoteSel::firstRows before any test lowers it; cleanup writes it back so the
    // next test reads views whole again.
    const int m_firstRows = frmQuoteSel::firstRows;

    QSqlDatabase conn() const { return m_db->conn(); }

    // A saved proposal: its index row and the lines of one standard job.
    qint32 addProposal(const QString& number, int status, bool withLines = true)
    {
        // The generated XwQuoteID comes back from the insert. The fixed values (account, serial,
        // travel 45.5, transport 20) are what recall and reprintChecks later expect to find in the
        // program-wide state.
        const qint32 key = qint32(db::insertReturningKey(
            conn(), q::table, {q::ACCOUNT, q::Quote, q::QuoteDate, q::Status, q::CustName, q::TruckSn, q::TravelChrg, q::TransChrg},
            {"C1", number, QDateTime(QDate(2004, 3, 1), QTime(0, 0)), status, "ACME-LIFT CO", "SN100", 45.5, 20}, q::XwQuoteID));
        // Without lines, only the index row exists, which is the case behind "No proposal data
        // found" and "Data missing".
        if (withLines) {
            // The proposal is first built in program-wide state, as one standard job, and only
            // then written as lines under the new key; the order matters because
            // WriteProposalLines writes what that state holds.
            pf::newProposal();
            pf::standardJob();
            XwSupprt::WriteProposalLines(conn(), key);
        }
        // A repeated number overwrites the earlier key here, though both index rows stay.
        m_keys[number] = key;
        return key;
    }

    // Open 977000001 and 977000003 and the lettered ABC-1, authorized 977000002, parts unavailable
    // 977000010, and 977000020 with a status no view names.
    void addProposals()
    {
        // All six share one date, so the orders expected in views_data match the numbers compared
        // as text, with "ABC-1" after every digit string. Status 0 rows make up the open view, 1
        // the authorized one, 32 parts unavailable, and 11 appears only under all.
        addProposal("977000001", 0);
        addProposal("977000003", 0);
        addProposal("ABC-1", 0);
        addProposal("977000002", 1);
        addProposal("977000010", 32);
        addProposal("977000020", 11);
    }

    int statusOf(const QString& number)
    {
        // A number with no row reads as an invalid variant, which toInt turns into 0, the same as
        // an open proposal; tests of deleted rows therefore use indexRows, not this.
        return db::scalar(conn(), db::sqlText(conn(), "SELECT {Status} FROM {QuoteIndex} WHERE {Quote #} = ?"), {number}).toInt();
    }

    int indexRows(const QString& number)
    {
        // Counts index rows for a number: 0 after a kept deletion, 1 otherwise.
        return db::scalar(conn(), db::sqlText(conn(), "SELECT COUNT(*) FROM {QuoteIndex} WHERE {Quote #} = ?"), {number}).toInt();
    }

    int lineRows(qint32 key)
    {
        // Counts line rows by key, not by number, so the lines under an old key can be checked
        // after a save gives the number a new key.
        return db::scalar(conn(), db::sqlText(conn(), "SELECT COUNT(*) FROM {Quotes} WHERE {XwQuoteID} = ?"), {key}).toInt();
    }

    // Another workstation writes the row in between.
    void changeElsewhere(const QString& number)
    {
        {
            // A second named connection to the same test database plays the other workstation. The
            // tests that call this expect the window's next write with its stored version to be
            // refused.
            QSqlDatabase other = m_db->test().open("other");
            db::exec(other, db::sqlText(other, "UPDATE {QuoteIndex} SET {CustName} = ? WHERE {Quote #} = ?"), {"Changed", number});
            // The handle is closed and destroyed inside the inner block, because Qt's
            // removeDatabase warns that the connection is still in use while any QSqlDatabase copy
            // is alive.
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    }

    frmQuoteSel* open()
    {
        // load only creates the window; tests that must set something before the first read, such
        // as requestedProposal, call load and show themselves instead of this.
        auto* w = qobject_cast<frmQuoteSel*>(XwWindows::load(XwWindows::Window::frmQuoteSel));
        if (w)
            XwWindows::show(XwWindows::Window::frmQuoteSel);
        return w;
    }

    static QStringList numbers(const frmQuoteSel* w)
    {
        QStringList out;
        // Column 0 of each row is the proposal number. An empty view still has one row of nulls,
        // which is why the data rows expect QStringList{""} for it.
        for (const QVariantList& row : w->rows())
            out << row.value(0).toString();
        return out;
    }

    // Clicks a row by its proposal number; false when it is not shown.
    static bool select(frmQuoteSel* w, const QString& number)
    {
        // The first row with that number wins. The row index goes straight to grdQuotes_Click,
        // which does what a mouse click on the row would.
        const int row = int(numbers(w).indexOf(number));
        if (row < 0)
            return false;
        w->grdQuotes_Click(row);
        return true;
    }

    // The same button first opens the status list and, once a status is chosen, records it, so two
    // clicks with the choice in between record the status at listRow.
    void recordStatus(frmQuoteSel* w, int listRow)
    {
        w->cmdStatus->click();
        w->lstStatus->setCurrentRow(listRow);
        w->lstStatus_Click();
        w->cmdStatus->click();
    }


    // What the list shows a clerk: each cell's text, each column's width and alignment, the count.
    struct Shown
    {
        // One string list per model row, with every column's display text including the hidden
        // one.
        QList<QStringList> cells;
        QList<int> widths;
        QList<int> alignments;
        QString count;
        // Defaulted equality compares all four members, so one QCOMPARE covers texts, widths,
        // alignments and the count.
        bool operator==(const Shown&) const = default;
    };

    static Shown shownList(const frmQuoteSel* w)
    {
        Shown s;
        const QAbstractItemModel* m = w->grdQuotes->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < m->columnCount(); ++c)
                row << m->index(r, c).data().toString();
            s.cells << row;
        }
        for (int c = 0; c < m->columnCount(); ++c) {
            s.widths << w->grdQuotes->columnWidth(c);
            // Alignment is read from the first row and its vertical bits are masked off, while
            // expectedList derives it from a column's last text; the two agree only when the model
            // gives a column one alignment for all its rows.
            s.alignments << int(m->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask);
        }
        s.count = w->lblCount->text();
        return s;
    }

    // The list's rule, cell by cell: each value's text (tidied where it is no amount); a column
    // as wide as its heading's room, widened by every text wider than it so far to that text and
    // 60 twips; aligned right when its last text is an amount above 0 or "0".
    static Shown expectedList(const frmQuoteSel* w, const QList<QVariantList>& rows)
    {
        // Room in twips for the four visible headings; it is applied below as a minimum after the
        // rows have widened the columns, not as the starting width.
        const QList<int> room{1200, 4400, 2500, 800};
        const QFontMetrics fm(w->font());
        Shown s;
        // Every column starts at the header's default section size, in pixels.
        QList<int> widths(5, w->grdQuotes->horizontalHeader()->defaultSectionSize());
        QList<QString> last(5);
        for (const QVariantList& values : rows) {
            QStringList row;
            for (int c = 0; c < 5; ++c) {
                // The hidden fifth column is the row version as "0x" followed by uppercase hex, so
                // two bytes 00 0A become "0x000A"; the others are formatted by
                // XwFormat::fieldText.
                QString text = c == 4 ? "0x" + values[c].toByteArray().toHex().toUpper() : XwFormat::fieldText(values[c]);
                // Texts that do not parse as an amount above zero are tidied in place by
                // FormatDescription; amounts are left as they are.
                if (c < 4 && Xwdeclr::ParseAmount(text) == 0)
                    Xwdeclr::FormatDescription(text);
                row << text;
                // A column widens only when a text is strictly wider than its current width, and
                // then to that text plus 60 twips. If 60 twips are 4 pixels, a width of 100 and a
                // 150-pixel text give 154, and a later 152-pixel text leaves it at 154.
                if (fm.horizontalAdvance(text) > widths[c])
                    widths[c] = fm.horizontalAdvance(text) + Twips::toPixelsX(60);
                // Only the last row's text per column is kept, and it alone decides that column's
                // alignment below.
                last[c] = text;
            }
            s.cells << row;
        }
        for (int c = 0; c < 5; ++c) {
            if (c < 4)
                widths[c] = std::max(widths[c], Twips::columnWidthTwips(w->grdQuotes, room[c]));
            // Right-aligned when the last text is an amount above zero or exactly "0"; negative
            // amounts and all other texts are left-aligned.
            const bool right = Xwdeclr::ParseAmount(last[c]) > 0 || last[c] == "0";
            s.alignments << int(right ? Qt::AlignRight : Qt::AlignLeft);
        }
        s.widths = widths;
        s.widths[4] = 0; // hidden
        // The label reads "N Quotes" for any count, including "1 Quotes".
        s.count = QString::number(rows.size()) + " Quotes";
        return s;
    }

    // The window on the proposals below, in the view and order of the test's data row.
    frmQuoteSel* openListView()
    {
        // Both values come from the calling test's data table, so only tests whose _data defines
        // view and oldestFirst may call this.
        QFETCH(int, view);
        QFETCH(bool, oldestFirst);
        addListProposals();
        frmQuoteSel* w = open();
        // The order is chosen before the view so the view's read already uses it; with no view
        // ticked, an order only waits for the next view.
        if (oldestFirst)
            w->mnuOldest->trigger();
        w->mnuProp[view]->trigger();
        // Lets the part of the view read beside the window finish before anything is measured.
        qt::settle();
        return w;
    }

    // Proposals whose texts differ in width and kind: names tidied or left as they are, a number
    // for a name, dates with and without a time, numbers of letters.
    void addListProposals()
    {
        // Only index rows, with no lines and no keys kept. Three have status 0, so the open view
        // shows 3 rows and all shows 6; the status 2 row appears only under all.
        const QList<std::tuple<QString, QString, QDateTime, int>> rows{
            {"977000001", "ACME-LIFT CO", QDateTime(QDate(2004, 3, 1), QTime(0, 0)), 0},
            {"977000002", "NORTHERN DISTRIBUTION AND WAREHOUSING CO", QDateTime(QDate(2011, 12, 28), QTime(13, 45, 10)), 1},
            {"12", "O'BRIEN & SONS", QDateTime(QDate(1999, 7, 4), QTime(9, 5)), 0},
            {"ABC-1", "75", QDateTime(QDate(2020, 1, 31), QTime(23, 59, 59)), 0},
            {"977000010", "wide WWWWWWWWWWWWWWWW", QDateTime(QDate(2015, 6, 15), QTime(12, 0)), 32},
            {"0", "Beta", QDateTime(QDate(2001, 2, 3), QTime(0, 0)), 2},
        };
        for (const auto& [number, name, date, status] : rows)
            db::insertRows(conn(), q::table, {q::ACCOUNT, q::Quote, q::QuoteDate, q::Status, q::CustName},
                           {{"C1", number, date, status, name}});
    }

private slots:
    void initTestCase()
    {
        // Registered once for the run. Each load then builds a new frmQuoteSel as a child of the
        // frame.
        XwWindows::registerWindow(XwWindows::Window::frmQuoteSel, XwWindows::Kind::Child, [] { return new frmQuoteSel; });
    }

    void init()
    {
        // The database and fakes exist before the frame is shown. Xwdeclr::reset clears the
        // program-wide proposal state so that values chosen in the previous test cannot decide
        // this one.
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_frame = std::make_unique<frmXwMDI>();
        m_frame->show();
        m_standIns = std::make_unique<qt::StandIns>();
        m_data = std::make_unique<QTemporaryDir>();
        platform::setDataFolder(m_data->path());
        Xwdeclr::reset();
        XwWindows::clearShownLog();
        m_keys.clear();
    }

    void cleanup()
    {
        frmQuoteSel::firstRows = m_firstRows;
        XwWindows::unload(XwWindows::Window::frmQuoteSel);
        m_standIns.reset();
        qt::settle();
        m_frame.reset();
        platform::setDataFolder({});
        m_fakes.reset();
        m_db.reset();
    }

    // view indexes mnuProp; views() checks the ticks of the even entries from 0 to 24.
    void views_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("oldestFirst");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("caption");

        QTest::newRow("open, newest first") << 0 << false << QStringList{"ABC-1", "977000003", "977000001"}
                                            << "Vi Doza (  Open Proposals - DESC )";
        QTest::newRow("open, oldest first") << 0 << true << QStringList{"977000001", "977000003", "ABC-1"}
                                            << "Vi Doza (  Open Proposals - ASC )";
        QTest::newRow("authorized") << 2 << false << QStringList{"977000002"} << "Vi Doza ( Authorized Proposals - DESC )";
        QTest::newRow("parts unavailable is 32") << 22 << false << QStringList{"977000010"}
                                                 << "Vi Doza ( Parts Unavailable - DESC )";
        // No proposal has this status, so the list holds only the empty row and the count label
        // stays empty.
        QTest::newRow("competitor lease: none") << 20 << false << QStringList{""} << "Vi Doza ( Competitor sold Lease - DESC )";
        QTest::newRow("all") << 24 << false
                             << QStringList{"ABC-1", "977000020", "977000010", "977000003", "977000002", "977000001"}
                             << "Vi Doza ( ALL Proposals - DESC )";
    }

    void views()
    {
        QFETCH(int, view);
        QFETCH(bool, oldestFirst);
        QFETCH(QStringList, shown);
        QFETCH(QString, caption);
        addProposals();
        frmQuoteSel* w = open();
        QVERIFY(w);
        // Right after opening, "all" (24) is the ticked view.
        QVERIFY(w->mnuProp[24]->isChecked());
        if (oldestFirst)
            w->mnuOldest->trigger();
        w->mnuProp[view]->trigger();
        QCOMPARE(numbers(w), shown);
        QCOMPARE(m_frame->windowTitle(), caption);
        QCOMPARE(w->lblCount->text(), shown == QStringList{""} ? QString() : QString::number(shown.size()) + " Quotes");
        // Exactly the chosen entry is ticked and every other even entry is cleared.
        for (int i = 0; i <= 24; i += 2)
            QCOMPARE(w->mnuProp[i]->isChecked(), i == view);
        // Choosing a view leaves no row chosen, so Recall and Delete start disabled.
        QVERIFY(!w->cmdRecall->isEnabled());
        QVERIFY(!w->cmdDelete->isEnabled());
        QCOMPARE(m_fakes->messages.count(), 0);
    }


    // The list as a clerk sees it after each view and order: the rows, their texts, the columns'
    // widths and alignments, and the count.
    void listShowsEveryRowByItsRule_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("oldestFirst");
        QTest::newRow("all, newest first") << 24 << false;
        QTest::newRow("all, oldest first") << 24 << true;
        QTest::newRow("open, newest first") << 0 << false;
        QTest::newRow("open, oldest first: a number decides") << 0 << true;
    }

    void listShowsEveryRowByItsRule()
    {
        QFETCH(int, view);
        frmQuoteSel* w = openListView();
        const Shown shown = shownList(w);
        // The expectation is computed from the window's own rows, so this checks how rows are
        // presented, not which rows a view selects.
        const Shown expected = expectedList(w, w->rows());
        QCOMPARE(shown.cells, expected.cells);
        QCOMPARE(shown.alignments, expected.alignments);
        QCOMPARE(shown.count, expected.count);
        // The name takes what the window leaves.
        for (int c : {0, 2, 3, 4})
            QCOMPARE(shown.widths[c], expected.widths[c]);
        // 6 under all and 3 under the open view, from the three status 0 rows of addListProposals.
        QCOMPARE(w->rows().size(), view == 24 ? 6 : 3);
    }

    // A view longer than the rows read at once shows those and the whole count at once; the other
    // rows are read beside the open window, and the list is then what the view read at once shows.
    void longViewReadBesideTheWindow_data()
    {
        // The same views and orders as the list test, so the whole list can be compared with the
        // one read in two parts.
        listShowsEveryRowByItsRule_data();
    }

    void longViewReadBesideTheWindow()
    {
        QFETCH(int, view);
        frmQuoteSel* w = openListView();
        const Shown whole = shownList(w);
        // Lowered only after the whole list has been measured; triggering the same view again then
        // shows two rows at once and reads the rest beside the window.
        frmQuoteSel::firstRows = 2;
        w->mnuProp[view]->trigger();
        QCOMPARE(w->rows().size(), 2);
        // The count already gives the view's total even though only two rows are in.
        QCOMPARE(w->lblCount->text(), whole.count);
        QCOMPARE(shownList(w).cells, whole.cells.mid(0, 2));
        // QTRY_COMPARE keeps the event loop running until the rest has arrived or its timeout
        // passes.
        QTRY_COMPARE(w->rows().size(), qsizetype(whole.cells.size()));
        qt::settle();
        // Widths and alignments are compared too, so columns measured over two parts must come out
        // as for one read.
        QCOMPARE(shownList(w), whole);
    }

    // The row chosen among the first rows stays chosen when the rest comes in, and the keyboard
    // goes on from it into the rows read beside.
    void aRowChosenWhileTheRestIsReadStaysChosen()
    {
        addListProposals();
        // Set before open, because the first read happens when the window is shown.
        frmQuoteSel::firstRows = 2;
        frmQuoteSel* w = open();
        const QString number = numbers(w).value(1);
        QVERIFY(select(w, number));
        // Waits until all six rows are in, the chosen second row among them.
        QTRY_COMPARE(w->rows().size(), 6);
        QCOMPARE(numbers(w).value(1), number);
        // The selection model still marks row 1 after rows have been appended below it.
        QCOMPARE(w->grdQuotes->selectionModel()->selectedRows().value(0).row(), 1);
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, number);
        QVERIFY(w->cmdDelete->isEnabled());
        w->grdQuotes->setFocus();
        // Two Downs from row 1 reach row 3, and Return chooses it as a click would.
        QTest::keyClick(w->grdQuotes, Qt::Key_Down);
        QTest::keyClick(w->grdQuotes, Qt::Key_Down);
        QTest::keyClick(w->grdQuotes, Qt::Key_Return);
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, numbers(w).value(3));
    }

    // The keyboard leaving the rows shown so far waits for the rest: Down goes on into it, End
    // goes to the whole list's last row.
    void theKeyboardGoesOnIntoTheRest()
    {
        addListProposals();
        frmQuoteSel::firstRows = 2;
        frmQuoteSel* w = open();
        w->grdQuotes->setFocus();
        // Row 1 is the last of the two rows shown so far.
        w->grdQuotes->setCurrentIndex(w->grdQuotes->model()->index(1, 0));
        // Down past the rows shown makes the window take in the rest before the key is handled:
        // the six rows are checked at once, without QTRY.
        QTest::keyClick(w->grdQuotes, Qt::Key_Down);
        QCOMPARE(w->rows().size(), 6);
        QCOMPARE(w->grdQuotes->currentIndex().row(), 2);
        // Ctrl+End goes to row 5, the last of the six.
        QTest::keyClick(w->grdQuotes, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w->grdQuotes->currentIndex().row(), 5);

        // Choosing all again with firstRows still 2 starts a new two-row read; Ctrl+End from row 0
        // must also bring in the whole list first.
        w->mnuProp[24]->trigger();
        QCOMPARE(w->rows().size(), 2);
        w->grdQuotes->setCurrentIndex(w->grdQuotes->model()->index(0, 0));
        QTest::keyClick(w->grdQuotes, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w->rows().size(), 6);
        QCOMPARE(w->grdQuotes->currentIndex().row(), 5);
    }

    // A proposal deleted before the rest of the list is in is gone from the whole list.
    void deletingWhileTheRestIsRead()
    {
        addListProposals();
        frmQuoteSel::firstRows = 2;
        frmQuoteSel* w = open();
        const QString number = numbers(w).value(0);
        QVERIFY(select(w, number));
        // The answer is queued before the click, because the deletion asks its question while the
        // click is being handled.
        m_fakes->messages.answer(platform::Answer::Ok);
        w->cmdDelete->click();
        QCOMPARE(indexRows(number), 0);
        // The row leaves the list and the count drops at once, before the rest has been read.
        QCOMPARE(w->rows().size(), 5);
        QVERIFY(!numbers(w).contains(number));
        QCOMPARE(w->lblCount->text(), "5 Quotes");
        qt::settle();
        // After the pending read ends, the deleted proposal has not come back with it.
        QCOMPARE(w->rows().size(), 5);
    }

    // Closed, or another view chosen, before the rest is in: that read is given up.
    void leavingAViewWhileTheRestIsRead()
    {
        addListProposals();
        frmQuoteSel::firstRows = 2;
        frmQuoteSel* w = open();
        // Switching to the open view while all is still being read; the new view's rows and count
        // must not mix with the old read.
        w->mnuProp[0]->trigger();
        QTRY_COMPARE(w->rows().size(), 3);
        qt::settle();
        QCOMPARE(w->lblCount->text(), "3 Quotes");
        w->cmdExit->click();
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmQuoteSel));
        // No message means the abandoned read reported no error when the window closed.
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    // A dealer's years of proposals still being read or measured beside the window: leaving the
    // view, or the window, at any moment of it does not wait for them.
    void leavingWhileTheRestIsReadReturnsAtOnce_data()
    {
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("close");
        // Waits of 0, 15, 60 and 200 ms catch the 20000-row read at different stages.
        for (int ms : {0, 15, 60, 200}) {
            QTest::addRow("another view after %d ms", ms) << ms << false;
            QTest::addRow("closed after %d ms", ms) << ms << true;
        }
    }
    void leavingWhileTheRestIsReadReturnsAtOnce()
    {
        QFETCH(int, after);
        QFETCH(bool, close);
        QList<QVariantList> rows;
        // 20000 rows spread over 700 accounts and 3000 days, with statuses cycling 0, 1, 2. Status
        // 1 falls on i % 3 == 1, from 1 to 19999, which is 6667 rows.
        for (int i = 0; i < 20000; ++i)
            rows.append({QString("C%1").arg(i % 700), QString::number(500000 + i), QDateTime(QDate(2004, 3, 1).addDays(i % 3000), QTime(9, 0)),
                         i % 3, QString("Customer %1 Lift Service").arg(i % 700)});
        db::insertRows(conn(), q::table, {q::ACCOUNT, q::Quote, q::QuoteDate, q::Status, q::CustName}, rows);
        frmQuoteSel* w = open();
        // Right after opening, only the first firstRows rows are in.
        QCOMPARE(w->rows().size(), m_firstRows);
        QTest::qWait(after);
        QElapsedTimer t;
        t.start();
        // Every view chosen first clears the list, giving up what was read for it.
        if (close)
            w->cmdExit->click();
        else
            w->ClearQuoteGrid();
        // The clear or close must return within 50 ms; the elapsed time is printed on failure.
        QVERIFY2(t.elapsed() < 50, qPrintable(QString::number(t.elapsed())));
        if (!close) {
            w->mnuProp[2]->trigger();
            // The authorized view is status 1, the 6667 rows counted above.
            QCOMPARE(w->lblCount->text(), "6667 Quotes");
        }
        qt::settle();
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    // The rest of a view cannot be read: the error is shown, the rows already shown stay, and
    // the window goes on working.
    void aFailingReadBesideLeavesTheWindowUsable()
    {
        addListProposals();
        frmQuoteSel::firstRows = 2;
        // From here on, the test expects the first two rows still to be read and the rest to fail
        // with one error message.
        hideFromOtherConnections(conn(), q::table);
        frmQuoteSel* w = open();
        QCOMPARE(w->rows().size(), 2);
        QCOMPARE(w->lblCount->text(), "6 Quotes");
        // The error arrives later, from the read beside the window, so it is waited for.
        QTRY_COMPARE(m_fakes->messages.count(), 1);
        qt::settle();
        QCOMPARE(w->rows().size(), 2);
        const QString number = numbers(w).value(1);
        QVERIFY(select(w, number));
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, number);
        // With the full count read at once, the open view needs no read beside the window, and no
        // second error appears.
        frmQuoteSel::firstRows = m_firstRows;
        w->mnuProp[0]->trigger();
        QCOMPARE(w->rows().size(), 3);
        QCOMPARE(w->lblCount->text(), "3 Quotes");
        QCOMPARE(m_fakes->messages.count(), 1);
        w->cmdExit->click();
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmQuoteSel));
    }

    void gridShowsHeadingsAndHidesVersion()
    {
        addProposals();
        frmQuoteSel* w = open();
        QStringList headings;
        // Only the four visible columns have headings; the fifth is hidden and holds the row
        // version text beginning with "0x".
        for (int c = 0; c < 4; ++c)
            headings << w->grdQuotes->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headings, QStringList({"Quote #", "Customer", "Date", "ID #"}));
        QVERIFY(w->grdQuotes->isColumnHidden(4));
        QVERIFY(w->grdQuotes->model()->index(0, 4).data().toString().startsWith("0x"));
    }

    void selectingARow()
    {
        addProposals();
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000002"));
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, "977000002");
        QCOMPARE(Xwdeclr::CustomerName, "ACME-LIFT CO");
        QCOMPARE(Xwdeclr::CurrentQuoteKey, m_keys["977000002"]);
        // The version stored for the chosen row is 8 bytes.
        QCOMPARE(w->selectedRowVersion().size(), 8);
        QCOMPARE(Xwdeclr::ProposalJobs.size(), size_t(2));
        // Choosing a row enables all four buttons.
        for (QPushButton* b : {w->cmdRecall, w->cmdPrint, w->cmdStatus, w->cmdDelete})
            QVERIFY(b->isEnabled());
    }

    // Down and Enter choose a proposal as a click does.
    void choosingARowFromTheKeyboard()
    {
        addProposals();
        frmQuoteSel* w = open();
        QVERIFY(!w->cmdRecall->isEnabled());
        w->grdQuotes->setFocus();
        w->grdQuotes->setCurrentIndex(w->grdQuotes->model()->index(0, 0));
        QTest::keyClick(w->grdQuotes, Qt::Key_Down);
        QTest::keyClick(w->grdQuotes, Qt::Key_Return);
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, numbers(w).value(1));
        for (QPushButton* b : {w->cmdRecall, w->cmdPrint, w->cmdStatus, w->cmdDelete})
            QVERIFY(b->isEnabled());
    }

    // At the keyboard alone: Enter on a row enables the four buttons and moves the focus on to
    // "&Recall", not past it to "&Delete"; "Change &Status" puts the focus into the status list,
    // where Space chooses a status as a click does ("Record &Status" enabled) and Enter records it.
    void statusChangeAtTheKeyboard()
    {
        addProposals();
        frmQuoteSel* w = open();
        // The frame is activated and waited for, because focus checks against
        // QApplication::focusWidget only hold in an active window.
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        // The open view, so recording status 1 takes the row out of the list at the end.
        w->mnuProp[0]->trigger();
        w->grdQuotes->setFocus(Qt::TabFocusReason);
        w->grdQuotes->setCurrentIndex(w->grdQuotes->model()->index(0, 0));
        const QString number = numbers(w).value(0);
        QTest::keyClick(w->grdQuotes, Qt::Key_Return);
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, number);
        QCOMPARE(QApplication::focusWidget(), w->cmdRecall);
        for (QPushButton* b : {w->cmdRecall, w->cmdPrint, w->cmdStatus, w->cmdDelete})
            QVERIFY(b->isEnabled());

        // Two Tabs from Recall reach Change Status in the window's tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->cmdStatus);
        QTest::keyClick(w->cmdStatus, Qt::Key_Space);
        QVERIFY(w->lstStatus->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->lstStatus);
        QTest::keyClick(w->lstStatus, Qt::Key_Down);
        QCOMPARE(w->lstStatus->currentRow(), 1);
        // Moving with Down in the list chooses nothing yet, so the button stays disabled until
        // Space.
        QVERIFY(!w->cmdStatus->isEnabled());
        QTest::keyClick(w->lstStatus, Qt::Key_Space);
        QCOMPARE(w->cmdStatus->text(), "Record &Status");
        QVERIFY(w->cmdStatus->isEnabled());
        // Nothing is written until Return records the choice.
        QCOMPARE(statusOf(number), 0);
        QTest::keyClick(w->lstStatus, Qt::Key_Return);
        QCOMPARE(statusOf(number), 1);
        QVERIFY(!numbers(w).contains(number));
        QCOMPARE(m_fakes->messages.count(), 0);
    }

    // A look into the "Pr&oposals" menu left with Escape: its title stays lit while the menu bar
    // has the keys, and the next Escape hands them back to "&Recall" ("Change &Status" answers).
    void keysAfterTheMenuIsLeft()
    {
        addProposals();
        frmQuoteSel* w = open();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        w->grdQuotes->setFocus(Qt::TabFocusReason);
        w->grdQuotes->setCurrentIndex(w->grdQuotes->model()->index(0, 0));
        QTest::keyClick(w->grdQuotes, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->cmdRecall);

        // Alt+O opens the menu with that shortcut, which is mnuView.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(w->mnuView->isVisible());
        QTest::keyClick(w->mnuView, Qt::Key_Escape);
        QTRY_VERIFY(!w->mnuView->isVisible());
        // The menu's title stays lit while the menu bar has the keys; Escape again leaves it.
        QMenuBar* bar = m_frame->menuBar();
        QCOMPARE(QApplication::focusWidget(), bar);
        QCOMPARE(bar->activeAction(), w->mnuView->menuAction());
        // Counts pixels of exactly the palette's highlight colour inside the menu title's
        // rectangle: more than zero means lit.
        const auto litPixels = [bar, w] {
            const QImage image = bar->grab(bar->actionGeometry(w->mnuView->menuAction())).toImage();
            const QRgb lit = bar->palette().color(QPalette::Highlight).rgb();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixel(x, y) == lit ? 1 : 0;
            return count;
        };
        QVERIFY(litPixels() > 0);
        QTest::keyClick(bar, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), w->cmdRecall);
        QCOMPARE(litPixels(), 0);
        // Alt+S reaching Change Status and opening the status list shows the keys are back in the
        // window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(w->lstStatus->isVisible());
    }

    void noProposalsAtAll()
    {
        // On an empty database the window still loads, and the one message is the only sign of it.
        frmQuoteSel* w = open();
        QVERIFY(w);
        QCOMPARE(m_fakes->messages.texts(), QStringList{"No Proposals stored in the database"});
    }

    void requestedProposal_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("found") << "977000002" << QStringList{"977000002"} << QStringList{};
        QTest::newRow("missing") << "977999999" << QStringList{""} << QStringList{"No Proposals stored in the database"};
    }

    void requestedProposal()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, messages);
        addProposals();
        m_standIns->add(XwWindows::Window::frmF1Cal);
        // As the calendar does: load, name the proposal, show.
        auto* w = qobject_cast<frmQuoteSel*>(XwWindows::load(XwWindows::Window::frmQuoteSel));
        // Set between load and show so the first read is that proposal alone instead of a view.
        w->setRequestedQuote(number);
        XwWindows::show(XwWindows::Window::frmQuoteSel);
        QCOMPARE(numbers(w), shown);
        QCOMPARE(m_fakes->messages.texts(), messages);
        // The caption names the requested number, and no view is ticked.
        QCOMPARE(m_frame->windowTitle(), "Vi Doza ( " + number + " )");
        for (int i = 0; i <= 24; i += 2)
            QVERIFY(!w->mnuProp[i]->isChecked());
        // When found, the single row is chosen without a click: the current number is set and
        // Recall enabled.
        if (messages.isEmpty()) {
            QCOMPARE(w->lblCount->text(), "1 Quotes");
            QCOMPARE(Xwdeclr::CurrentQuoteNumber, number);
            QVERIFY(w->cmdRecall->isEnabled());
        }
        // With no view ticked, a sort order only waits for the next view.
        w->mnuOldest->trigger();
        QCOMPARE(numbers(w), shown);
        // The order is stored, and sortOrder already reports "ASC".
        QCOMPARE(w->sortOrder(), "ASC");
    }

    void expiredProposals()
    {
        addProposals();
        auto* w = qobject_cast<frmQuoteSel*>(XwWindows::load(XwWindows::Window::frmQuoteSel));
        // Called on a loaded but unshown window; it ticks the open view and oldest first, giving
        // the three open proposals in ascending order.
        w->ShowExpiredProposals();
        QVERIFY(w->mnuProp[0]->isChecked());
        QVERIFY(w->mnuOldest->isChecked());
        QCOMPARE(numbers(w), QStringList({"977000001", "977000003", "ABC-1"}));
    }

    void closingResetsFrameCaption()
    {
        addProposals();
        frmQuoteSel* w = open();
        w->mnuProp[2]->trigger();
        QCOMPARE(m_frame->windowTitle(), "Vi Doza ( Authorized Proposals - DESC )");
        // The title is changed by hand as another window would; Form_Activate must put the view's
        // caption back.
        m_frame->setWindowTitle("Vi Doza ");
        w->Form_Activate();
        QCOMPARE(m_frame->windowTitle(), "Vi Doza ( Authorized Proposals - DESC )");
        w->cmdExit->click();
        qt::settle();
        // Closing sets the frame title back to its base, without the trailing space written above.
        QCOMPARE(m_frame->windowTitle(), "Vi Doza");
    }

    void recall()
    {
        addProposals();
        m_standIns->add(XwWindows::Window::frmObjViewr);
        // The same standard job addProposal wrote, described now so the recalled proposal can be
        // compared with it.
        pf::newProposal();
        pf::standardJob();
        const QStringList saved = pf::describeProposal();
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000002"));
        QCOMPARE(Xwdeclr::ProposalSlots(), 1); // the selection starts a new job array
        // Cleared so the serial checked below can only have come from the recalled index row.
        Xwdeclr::TruckSerial.clear();
        w->cmdRecall->click();
        QCOMPARE(XwWindows::shownLog().last(), "frmObjViewr");
        QCOMPARE(Xwdeclr::ProposalJobCount, 1);
        // All entries but the first must match the proposal built before opening.
        QCOMPARE(pf::describeProposal().mid(1), saved.mid(1));
        QCOMPARE(Xwdeclr::TruckSerial, "SN100");
        // The selection stays open behind the review.
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmQuoteSel));
    }

    void recallWithoutLines()
    {
        // An index row with no lines: Recall must warn and not open frmObjViewr.
        addProposal("977000005", 0, false);
        m_standIns->add(XwWindows::Window::frmObjViewr);
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000005"));
        w->cmdRecall->click();
        QCOMPARE(m_fakes->messages.texts(), QStringList{"No proposal data found for this entry - recommend deleting entry"});
        QVERIFY(!XwWindows::shownLog().contains("frmObjViewr"));
    }

    void statusChange_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("rowStays");
        QTest::newRow("from the open view the row goes") << 0 << false;
        QTest::newRow("from all it stays") << 24 << true;
    }

    void statusChange()
    {
        QFETCH(int, view);
        QFETCH(bool, rowStays);
        addProposals();
        frmQuoteSel* w = open();
        w->mnuProp[view]->trigger();
        QVERIFY(select(w, "977000003"));
        // The version read when the row was chosen, compared with the stored one after recording.
        const QByteArray before = w->selectedRowVersion();

        w->cmdStatus->click();
        QVERIFY(w->lstStatus->isVisible());
        // The status list offers 12 codes, and while it is open neither Status nor Recall can be
        // pressed.
        QCOMPARE(w->lstStatus->count(), 12);
        QVERIFY(!w->cmdStatus->isEnabled());
        QVERIFY(!w->cmdRecall->isEnabled());
        w->lstStatus->setCurrentRow(11); // parts unavailable, code 32
        w->lstStatus_Click();
        QCOMPARE(w->cmdStatus->text(), "Record &Status");
        QVERIFY(w->cmdStatus->isEnabled());
        // The second click records the chosen code.
        w->cmdStatus->click();

        QCOMPARE(statusOf("977000003"), 32);
        QCOMPARE(m_fakes->messages.count(), 0);
        // Status 32 takes the row out of the open view but not out of all.
        QCOMPARE(numbers(w).contains("977000003"), rowStays);
        QCOMPARE(w->cmdStatus->text(), "Change &Status");
        QVERIFY(!w->lstStatus->isVisible());
        QVERIFY(!w->cmdStatus->isEnabled());
        // Read straight from the table: recording must give the row a new version, so a later
        // write using the old one would be refused.
        const QByteArray after =
            db::scalar(conn(), db::sqlText(conn(), "SELECT {concur_ts} FROM {QuoteIndex} WHERE {Quote #} = ?"), {"977000003"})
                .toByteArray();
        QVERIFY(after != before);
    }

    void statusChangeDoubleClickRecords()
    {
        addProposals();
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000001"));
        w->cmdStatus->click();
        w->lstStatus->setCurrentRow(1);
        // A double click records at once, without the second button click.
        w->lstStatus_DblClick();
        QCOMPARE(statusOf("977000001"), 1);
    }

    void statusChangeAfterAnotherWorkstation_data()
    {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QStringList>("reloaded");
        // After the refused update the list is read again. With the open view picked from the menu
        // the data row expects all six back, and after ShowExpiredProposals the open view oldest
        // first.
        QTest::newRow("all proposals again") << false
                                             << QStringList{"ABC-1", "977000020", "977000010", "977000003", "977000002", "977000001"};
        QTest::newRow("expired: open, oldest first") << true << QStringList{"977000001", "977000003", "ABC-1"};
    }

    void statusChangeAfterAnotherWorkstation()
    {
        QFETCH(bool, expired);
        QFETCH(QStringList, reloaded);
        addProposals();
        // Loaded but not shown, so the view is chosen before the first read.
        auto* w = qobject_cast<frmQuoteSel*>(XwWindows::load(XwWindows::Window::frmQuoteSel));
        if (expired)
            w->ShowExpiredProposals();
        else
            w->mnuProp[0]->trigger();
        XwWindows::show(XwWindows::Window::frmQuoteSel);
        QVERIFY(select(w, "977000003"));
        // The other connection's write comes between choosing the row and recording, so the stored
        // version no longer matches.
        changeElsewhere("977000003");
        recordStatus(w, 1);

        // Still 0: the update did not apply.
        QCOMPARE(statusOf("977000003"), 0);
        QCOMPARE(m_fakes->messages.count(), 1);
        QCOMPARE(m_fakes->messages.last().text, Changed);
        QCOMPARE(m_fakes->messages.last().title, "Update Failed");
        QCOMPARE(m_fakes->messages.last().icon, platform::Icon::Exclamation);
        QCOMPARE(numbers(w), reloaded);
        QVERIFY(!w->cmdStatus->isEnabled());
    }

    void blankStatusTable()
    {
        addProposals();
        // With the status table emptied, opening the status list finds nothing to offer.
        db::exec(conn(), db::sqlText(conn(), "DELETE FROM {StatusCodes}"));
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000001"));
        w->cmdStatus->click();
        QCOMPARE(m_fakes->messages.last().text, "Status Code table is blank");
        QCOMPARE(m_fakes->messages.last().title, "Database Error");
        QCOMPARE(m_fakes->messages.last().icon, platform::Icon::Information);
        QVERIFY(!w->cmdStatus->isEnabled());
        QVERIFY(!w->lstStatus->isVisible());
    }

    void deletion_data()
    {
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("OK makes it permanent") << platform::Answer::Ok << true;
        QTest::newRow("Cancel takes it back") << platform::Answer::Cancel << false;
    }

    void deletion()
    {
        QFETCH(platform::Answer, answer);
        QFETCH(bool, deleted);
        addProposals();
        const qint32 key = m_keys["977000003"];
        const int lines = lineRows(key);
        // The standard job writes more than five lines, so any partial deletion would show in the
        // count.
        QVERIFY(lines > 5);
        // An empty cover letter at the program's path for this number, so its removal can be seen.
        const QString letter = XwSupprt::LetterFilePath("977000003");
        QDir().mkpath(QFileInfo(letter).absolutePath());
        // The temporary QFile creates the file and closes it at the end of the statement.
        QFile(letter).open(QIODevice::WriteOnly);
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000003"));
        // Queued for the "Recover deletions?" question asked during the click.
        m_fakes->messages.answer(answer);
        w->cmdDelete->click();

        QCOMPARE(m_fakes->messages.count(), 1);
        // The question names the key, not the proposal number.
        QCOMPARE(m_fakes->messages.last().text,
                 "Records for Proposal # " + QString::number(key) + " successfully deleted\n\nMake the deletion Permanent?");
        QCOMPARE(m_fakes->messages.last().title, "Recover deletions?");
        QCOMPARE(m_fakes->messages.last().buttons, platform::Buttons::OkCancel);
        // Cancel keeps the index row, every line and the letter; OK removes all three.
        QCOMPARE(indexRows("977000003"), deleted ? 0 : 1);
        QCOMPARE(lineRows(key), deleted ? 0 : lines);
        QCOMPARE(numbers(w).contains("977000003"), !deleted);
        QCOMPARE(QFile::exists(letter), !deleted);
        // After a permanent deletion Delete is disabled; after Cancel this line checks nothing.
        QVERIFY(!w->cmdDelete->isEnabled() || !deleted);
        // The other proposals are untouched.
        QCOMPARE(lineRows(m_keys["977000001"]), lines);
    }

    void deletionAfterAnotherWorkstation()
    {
        addProposals();
        const qint32 key = m_keys["977000003"];
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000003"));
        // The other workstation's write comes before the click: the question still comes first,
        // followed by the Changed message, and nothing is deleted.
        changeElsewhere("977000003");
        w->cmdDelete->click();
        QCOMPARE(m_fakes->messages.texts(),
                 (QStringList{"Records for Proposal # " + QString::number(key) + " successfully deleted\n\nMake the deletion Permanent?", Changed}));
        QCOMPARE(m_fakes->messages.last().title, "Update Failed");
        QCOMPARE(indexRows("977000003"), 1);
        QVERIFY(lineRows(key) > 0);
        QVERIFY(numbers(w).contains("977000003"));
    }

    // The question comes before anything is deleted: another workstation changes the proposal
    // while it is shown, at once, and the deletion then finds the change and deletes nothing.
    void theDeletionQuestionHoldsNoRows()
    {
        addProposals();
        const qint32 key = m_keys["977000003"];
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000003"));
        qint64 waited = -1;
        // The callback runs while each box is open and acts only on the deletion question; the
        // other connection's write must finish in under 2000 ms, so it must not wait for the
        // question to close.
        m_fakes->messages.whileShown([&](const fakes::FakeMessageBoxes::Box& box) {
            if (box.title != "Recover deletions?")
                return;
            QElapsedTimer clock;
            clock.start();
            changeElsewhere("977000003");
            waited = clock.elapsed();
        });
        w->cmdDelete->click();
        // waited stays -1 if the question was never shown.
        QVERIFY2(waited >= 0 && waited < 2000, qPrintable(QString::number(waited)));
        QCOMPARE(m_fakes->messages.last().text, Changed);
        QCOMPARE(indexRows("977000003"), 1);
        QVERIFY(lineRows(key) > 0);
    }

    void deletionFailingHalfwayKeepsBoth()
    {
        addProposals();
        const qint32 key = m_keys["977000003"];
        const int lines = lineRows(key);
        // Installed before opening, so the first line delete of this proposal aborts.
        refuseLineDeletes(conn());
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000003"));
        w->cmdDelete->click();
        // The question comes first, then the error naming the key; the index row and every line
        // must remain.
        QCOMPARE(m_fakes->messages.texts(),
                 (QStringList{"Records for Proposal # " + QString::number(key) + " successfully deleted\n\nMake the deletion Permanent?",
                              "Error occured - Records for Proposal # " + QString::number(key) + " not deleted"}));
        QCOMPARE(indexRows("977000003"), 1);
        QCOMPARE(lineRows(key), lines);
        QVERIFY(numbers(w).contains("977000003"));
        // The connection is usable afterwards.
        QCOMPARE(statusOf("977000003"), 0);
    }

    void deletingTheLastRowOfAView()
    {
        addProposals();
        frmQuoteSel* w = open();
        // The authorized view holds only 977000002, so deleting it empties the view.
        w->mnuProp[2]->trigger();
        QVERIFY(select(w, "977000002"));
        m_fakes->messages.answer(platform::Answer::Ok);
        w->cmdDelete->click();
        // An empty view leaves one row of nulls and a disabled grid; a click on that row enables
        // nothing.
        QCOMPARE(w->rows().size(), 1);
        QVERIFY(w->rows()[0].value(3).isNull());
        QVERIFY(!w->grdQuotes->isEnabled());
        w->grdQuotes_Click(0);
        QVERIFY(!w->cmdRecall->isEnabled());
        // Choosing another view with rows enables the grid again.
        w->mnuProp[0]->trigger();
        QVERIFY(w->grdQuotes->isEnabled());
        QCOMPARE(w->rows().size(), 3);
    }

    void reprintChecks_data()
    {
        // indexRow false deletes the index row after the row is chosen and before Print; lines
        // false saves the proposal without lines.
        QTest::addColumn<bool>("indexRow");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("index row gone") << false << true << QStringList{"Unable to recall Quote, Bad ID code"};
        QTest::newRow("no lines") << true << false << QStringList{"Unable to recall Quote, Data missing"};
        QTest::newRow("stamp chooser") << true << true << QStringList{};
    }

    void reprintChecks()
    {
        QFETCH(bool, indexRow);
        QFETCH(bool, lines);
        QFETCH(QStringList, messages);
        const qint32 key = addProposal("977000005", 0, lines);
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000005"));
        if (!indexRow)
            db::exec(conn(), db::sqlText(conn(), "DELETE FROM {QuoteIndex} WHERE {XwQuoteID} = ?"), {key});
        w->cmdPrint->click();
        QCOMPARE(m_fakes->messages.texts(), messages);
        // The stamp chooser appears only when both checks pass.
        QCOMPARE(w->picBkgdText->isVisible(), messages.isEmpty());
        // Print is disabled after the click either way.
        QVERIFY(!w->cmdPrint->isEnabled());
        if (messages.isEmpty()) {
            // The values written by addProposal, read back by Print from the index row.
            QCOMPARE(Xwdeclr::TruckSerial, "SN100");
            QCOMPARE(exact(Xwdeclr::TravelCharge), exact(45.5));
            QCOMPARE(exact(Xwdeclr::TransportCharge), exact(20));
            QCOMPARE(Xwdeclr::AccountNumber, "C1");
        }
    }

    void reprintStamp_data()
    {
        // stamp picks a chooser entry; text is the stamp the printing window must find; failure is
        // what PrintFailure returns and the selection must show.
        QTest::addColumn<int>("stamp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("failure");
        QTest::newRow("none") << 0 << "" << "";
        QTest::newRow("duplicate") << 1 << "Duplicate" << "";
        QTest::newRow("approved") << 2 << "Approved" << "";
        QTest::newRow("parts order") << 3 << "Parts Order" << "";
        QTest::newRow("shop order, printing failed") << 4 << "Shop Order" << "482\nPrinter out of paper\nXwplus\n";
    }

    void reprintStamp()
    {
        QFETCH(int, stamp);
        QFETCH(QString, text);
        QFETCH(QString, failure);
        addProposals();
        PrintingStandIn::stamp = "<not printed>";
        PrintingStandIn::jobs = -1;
        PrintingStandIn::failure = failure;
        // Registered only for this test and removed after the click, so other tests keep whatever
        // frmItemRpt registration they use.
        XwWindows::registerWindow(XwWindows::Window::frmItemRpt, XwWindows::Kind::Child, [] { return new PrintingStandIn; });
        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000002"));
        w->cmdPrint->click();
        (stamp % 2 ? static_cast<QAbstractButton*>(w->imgBkgd[stamp]) : w->lblBkgd[stamp])->click();
        XwWindows::unregisterWindow(XwWindows::Window::frmItemRpt);
        qt::settle();
        QCOMPARE(PrintingStandIn::stamp, text);
        // One job was in place when the printing window loaded, from the proposal chosen above.
        QCOMPARE(PrintingStandIn::jobs, 1);
        QCOMPARE(m_fakes->messages.texts(), failure.isEmpty() ? QStringList() : QStringList{failure});
        // Both windows are closed after printing, whether or not it failed.
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmItemRpt));
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmQuoteSel));
    }

    // The re-print on paper, through the real printing and address windows: the stamp is across
    // the page.
    void reprintOnPaper_data()
    {
        QTest::addColumn<int>("stamp");
        QTest::addColumn<QString>("word");
        QTest::newRow("approved") << 2 << "Approved";
        QTest::newRow("shop order") << 4 << "Shop Order";
        QTest::newRow("none") << 0 << "";
    }

    void reprintOnPaper()
    {
        QFETCH(int, stamp);
        QFETCH(QString, word);
        proposals::registerWindows();
        // The dealer and customer rows the printed page draws on.
        pf::addDealer(conn());
        pf::addCustomer(conn(), "C1", "ACME-LIFT CO");
        addProposals();
        // Each modal dialog is shown without its own event loop, has cmdParts clicked if it has
        // one, and returns its result at once.
        XwWindows::setModalRunner([](QDialog& d) {
            d.show();
            if (auto* parts = d.findChild<QPushButton*>("cmdParts"))
                parts->click();
            return d.result();
        });
        QTemporaryDir dir;
        platform::PrintSetup setup;
        setup.outputFile = dir.filePath("reprint.pdf");
        // The canvas writes to the PDF file and serves as the program's printer until the fake
        // printer is put back below.
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        // The printer type setting sends the output to the printer.
        XwSettings::save(XwSettings::PrnType, "Printer");

        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000002"));
        w->cmdPrint->click();
        // Here every stamp, including 0, 2 and 4, is clicked through imgBkgd.
        w->imgBkgd[stamp]->click();
        qt::settle();
        platform::setPrinter(&m_fakes->printer);
        XwWindows::setModalRunner(nullptr);

        // pdftotext keeps the layout and writes to standard output ("-"); the whole text is
        // printed if the first check fails.
        const QString all = pdftext::run("pdftotext", {"-layout", setup.outputFile, "-"});
        QVERIFY2(all.contains("Proposal # 977000002"), qPrintable(all));
        QVERIFY(all.contains("Service Repair Proposal"));
        // Over 1000 light grey pixels mid-page appear only when a stamp word was chosen.
        QCOMPARE(stampPixels(setup.outputFile) > 1000, !word.isEmpty());
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmQuoteSel));
        QCOMPARE(m_fakes->messages.count(), 0);
        // The stamp text is cleared once printing ends.
        QCOMPARE(Xwdeclr::BackgroundText, QString());
    }

    // Recalled into the real review and saved again from the travel and transport window: the
    // same number with a new key and the same lines, open again; the selection closes.
    void recallIntoReviewAndSaveAgain()
    {
        proposals::registerWindows();
        pf::addDealer(conn());
        pf::addCustomer(conn(), "C1", "ACME-LIFT CO");
        addProposals();
        const qint32 oldKey = m_keys["977000002"];
        // The lines stored under the old key, taken before anything is recalled.
        const QStringList lines = pf::lineRows(conn(), oldKey);
        XwWindows::setModalRunner([](QDialog& d) {
            d.show();
            d.reject(); // the address window left without a choice: nothing printed
            return d.result();
        });

        frmQuoteSel* w = open();
        QVERIFY(select(w, "977000002"));
        w->cmdRecall->click();
        auto* review = XwWindows::loaded(XwWindows::Window::frmObjViewr);
        QVERIFY(review);
        // As the user does: a job looked at in its window, then "&Save / Print".
        auto* jobs = review->findChild<QListWidget*>("lstServOp");
        QVERIFY(jobs && jobs->count() >= 1);
        jobs->setCurrentRow(0);
        // Invoked by name, which needs lstServOp_Click to be a slot or invokable; the call's
        // boolean result is not checked.
        QMetaObject::invokeMethod(review, "lstServOp_Click");
        review->findChild<QPushButton*>("cmdEdit")->click();
        auto* save = review->findChild<QPushButton*>("cmdSave");
        QVERIFY(save->isVisible() && save->isEnabled());
        save->click();
        QWidget* travel = XwWindows::loaded(XwWindows::Window::frmTrvlTran);
        QVERIFY(travel);
        // Reuse keeps the proposal's travel and transport values; OK is queued for the replace
        // question asked on Continue.
        travel->findChild<QPushButton*>("cmdReuse")->click();
        m_fakes->messages.answer(platform::Answer::Ok);
        travel->findChild<QPushButton*>("cmdContinue")->click();
        qt::settle();
        // Put back so later dialogs run normally.
        XwWindows::setModalRunner(nullptr);

        QCOMPARE(m_fakes->messages.texts(), QStringList{"Replace proposal #977000002\nwith updated information?"});
        // Still one index row for the number, now under a new key.
        QCOMPARE(indexRows("977000002"), 1);
        const qint32 newKey =
            db::scalar(conn(), db::sqlText(conn(), "SELECT {XwQuoteID} FROM {QuoteIndex} WHERE {Quote #} = ?"), {"977000002"}).toInt();
        QVERIFY(newKey != oldKey);
        QCOMPARE(lineRows(oldKey), 0);
        // The same lines, the labour priced again at the rate of the proposal's zone (1: 80.00).
        QStringList expected = lines;
        // Only the labour line's rate changes; the inequality below confirms the replacement
        // matched a line.
        expected.replaceInStrings("Labor|TVFGB10 Labor|1.5|65", "Labor|TVFGB10 Labor|1.5|80");
        QVERIFY(expected != lines);
        QCOMPARE(pf::lineRows(conn(), newKey), expected);
        QCOMPARE(statusOf("977000002"), 0);
        // All three windows must be closed; the failing window's name is printed.
        for (const XwWindows::Window window : {XwWindows::Window::frmQuoteSel, XwWindows::Window::frmObjViewr, XwWindows::Window::frmTrvlTran})
            QVERIFY2(!XwWindows::loaded(window), qPrintable(XwWindows::nameOf(window)));
    }
};

XW_TEST_MAIN(tst_frmQuoteSel, true)
#include "tst_frmQuoteSel.moc"
