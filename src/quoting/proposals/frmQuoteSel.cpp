/*
 * Lists stored proposals by status in a grid and acts on the chosen row: recall it into the
 * review, record a new status, delete it, or print it again under a chosen stamp. A view reads its
 * first rows at once and hands the rest to a db::ReadAside reader. Those rows replace the grid
 * when they are in, or sooner when the clerk scrolls or keys past what is shown. Clicking a row
 * copies its number, customer and key into Xwdeclr globals and its version into m_rowVersion,
 * which recall, print, status and delete then use. Status and delete writes carry that version,
 * and a mismatch reloads the view; the first view is read on the first show, not at load.
 */
#include "frmQuoteSel.h"

#include "CoverLetter.h"
#include "ProposalIndex.h"
#include "ProposalJobs.h"
#include "XwSupprt.h"
#include "ProposalLines.h"
#include "ProposalStore.h"
#include "XwVersion.h"
#include "XwWindows.h"
#include "WaitCursor.h"
#include "Xwdeclr.h"
#include "db/BlockSelect.h"
#include "db/DbError.h"
#include "db/ReadAside.h"
#include "db/QuoteIndexTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "frmLogo.h"
#include "links/ItemRptLink.h"
#include "platform/MessageBoxes.h"
#include "platform/ColumnStretch.h"
#include "platform/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QShowEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace q = db::quoteindex;

namespace {

// Header texts of the grid, one per Column below; the hidden concur_ts column carries each row's
// version for the guarded writes.
const QStringList Headings{"Quote #", "Customer", "Date", "ID #", "concur_ts"};
// Positions in each row as read; ColKey is the proposal's ID used by recall, print, status and
// delete.
enum Column { ColNumber, ColCustomer, ColDate, ColKey, ColVersion };
// The "ALL Proposals" entry's index in mnuProp: separators sit between the views, so view n is at
// 2n and the thirteenth view, n = 12, is at 24.
constexpr int AllView = 24;

// Copies every row of a record set into plain value lists, the form m_rows and the grid are filled
// from.
QVector<QVariantList> rowsOf(const db::RecordSet& rs)
{
    QVector<QVariantList> rows;
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << rs.row(r);
    return rows;
}

} // namespace

// Example: a view of 2500 rows shows 1000 at once; the other 1500 come with the background read.
int frmQuoteSel::firstRows = 1000;

// The rows of a view read beside the window, with the widths and alignments they give the list.
struct frmQuoteSel::WholeList
{
    QVector<QVariantList> rows;
    Xwdeclr::QuotesGridLook look;
};

frmQuoteSel::frmQuoteSel(QWidget* parent)
    : XwChildWindow("frmQuoteSel", " Proposal Selection ", parent)
{
    grdQuotes = new QTableView(this);
    grdQuotes->setObjectName("grdQuotes");
    grdQuotes->verticalHeader()->setVisible(false);
    grdQuotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdQuotes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdQuotes->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Enter on a row is its click: the proposal is chosen from the keyboard too.
    forms::ListKeys::readOnly(grdQuotes, forms::ListKeys::Enter::AsDoubleClick);
    // Moving past the rows shown so far waits for the rest of a long view (eventFilter).
    grdQuotes->installEventFilter(this);
    // Queued, the check runs later from the event loop, after the scroll has been handled;
    // reaching the bottom of the shown rows while the rest is still being read waits for it.
    connect(
        grdQuotes->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this](int value) {
            if (m_aside && value >= grdQuotes->verticalScrollBar()->maximum())
                showWholeList();
        },
        Qt::QueuedConnection);
    // A click chooses by row number into m_rows, which holds the rows in grid order.
    connect(grdQuotes, &QTableView::clicked, this, [this](const QModelIndex& i) { grdQuotes_Click(i.row()); });

    lblCount = new QLabel(this);
    lblCount->setObjectName("lblCount");

    lstStatus = new QListWidget(this);
    lstStatus->setObjectName("lstStatus");
    // The status list stays hidden until Change Status lays it over the grid.
    lstStatus->setVisible(false);
    connect(lstStatus, &QListWidget::itemClicked, this, &frmQuoteSel::lstStatus_Click);
    connect(lstStatus, &QListWidget::itemDoubleClicked, this, &frmQuoteSel::lstStatus_DblClick);
    forms::ListKeys::readOnly(lstStatus, forms::ListKeys::Enter::AsDoubleClick);

    picBkgdText = new QFrame(this);
    picBkgdText->setObjectName("picBkgdText");
    picBkgdText->setFrameShape(QFrame::Box);
    picBkgdText->setAutoFillBackground(true);
    // The light grey stamps show on white.
    QPalette paper = picBkgdText->palette();
    paper.setColor(QPalette::Window, Qt::white);
    picBkgdText->setPalette(paper);
    picBkgdText->setVisible(false);
    auto* stamps = new QGridLayout(picBkgdText);
    auto* stampTitle = new QLabel("Select Back Ground text", picBkgdText);
    stampTitle->setAlignment(Qt::AlignCenter);
    stamps->addWidget(stampTitle, 0, 0, 1, 5);
    // Captions and texts run in step with the stamp list in imgBkgd_Click: either button at
    // position i passes i there.
    const QStringList captions{"&None", "&Duplicate", "&Approved", "&Parts Order", "&Shop Order"};
    const QStringList texts{"", "Duplicate", "Approved", "Parts Order", "Shop Order"};
    for (int i = 0; i < captions.size(); ++i) {
        auto* img = new QToolButton(picBkgdText);
        img->setObjectName("imgBkgd");
        // The entry with no text takes the default stamp picture.
        const QString file = texts[i].isEmpty() ? frmLogo::defaultStampFile() : frmLogo::stampFile(texts[i]);
        img->setIcon(QIcon(file));
        img->setIconSize(QSize(64, 96));
        img->setAutoRaise(true);
        auto* caption = new QPushButton(captions[i], picBkgdText);
        caption->setObjectName("lblBkgd");
        caption->setFlat(true);
        connect(img, &QToolButton::clicked, this, [this, i] { imgBkgd_Click(i); });
        connect(caption, &QPushButton::clicked, this, [this, i] { imgBkgd_Click(i); });
        stamps->addWidget(img, 1, i, Qt::AlignCenter);
        stamps->addWidget(caption, 2, i, Qt::AlignCenter);
        imgBkgd << img;
        lblBkgd << caption;
    }

    cmdRecall = namedButton("cmdRecall", "&Recall");
    cmdPrint = namedButton("cmdPrint", "Re-&Print ");
    cmdStatus = namedButton("cmdStatus", "Change &Status");
    cmdDelete = namedButton("cmdDelete", "&Delete");
    cmdExit = namedButton("cmdExit", "E&XIT");
    connect(cmdRecall, &QPushButton::clicked, this, &frmQuoteSel::cmdRecall_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmQuoteSel::cmdPrint_Click);
    connect(cmdStatus, &QPushButton::clicked, this, &frmQuoteSel::cmdStatus_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmQuoteSel::cmdDelete_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmQuoteSel::cmdExit_Click);

    // The menus' letters are the ones no button of the window has: Alt+P is "Re-&Print ", Alt+S
    // "Change &Status".
    mnuView = new QMenu("Pr&oposals", this);
    mnuView->setObjectName("mnuView");
    const QStringList views{"&0. -  Open Proposals",
                            "&1. - Authorized Proposals",
                            "&2. - Sold Replacement",
                            "&3. - Lease Agreement",
                            "&4. - Truck Removed from service",
                            "&5. - Customer serviced truck",
                            "&6. - Competitor serviced ( Lower $ )",
                            "&7. - Competitor serviced ( Closer )",
                            "&8. - Competitor serviced ( Brand Dealer )",
                            "&9. - Competitor Sold Replacement",
                            "&A. - Competitor sold Lease",
                            "&B. - Parts Unavailable",
                            "&C. - ALL Proposals"};
    // Separators are stored in mnuProp too, so each view's action sits at twice its position;
    // mnuProp_Click gets that index and viewStatus halves it back.
    for (int i = 0; i < views.size(); ++i) {
        if (i > 0)
            mnuProp << mnuView->addSeparator();
        QAction* a = mnuView->addAction(views[i]);
        a->setObjectName("mnuProp");
        a->setCheckable(true);
        // Example: "&3. - Lease Agreement" is view 3, stored at and passed as 6.
        const int index = 2 * i;
        connect(a, &QAction::triggered, this, [this, index] { mnuProp_Click(index); });
        mnuProp << a;
    }
    mnuSort = new QMenu("Sor&t", this);
    mnuSort->setObjectName("mnuSort");
    mnuNewest = mnuSort->addAction("Newest Proposal First");
    mnuNewest->setObjectName("mnuNewest");
    mnuNewest->setCheckable(true);
    // Newest first starts checked to match m_sortOrder's starting "DESC".
    mnuNewest->setChecked(true);
    mnuOldest = mnuSort->addAction("Oldest Proposal First");
    mnuOldest->setObjectName("mnuOldest");
    mnuOldest->setCheckable(true);
    connect(mnuNewest, &QAction::triggered, this, &frmQuoteSel::mnuNewest_Click);
    connect(mnuOldest, &QAction::triggered, this, &frmQuoteSel::mnuOldest_Click);

    auto* main = new QVBoxLayout(this);
    main->addWidget(grdQuotes, 1);
    main->addWidget(lblCount);
    main->addLayout(buttonRow({cmdRecall, cmdPrint, cmdStatus, cmdDelete, cmdExit}));
    // No row is chosen yet, so the row commands start disabled; Exit stays on.
    DisableFunctions();
    watchBoxes();
}

frmQuoteSel::~frmQuoteSel() = default;

int frmQuoteSel::viewStatus(int view)
{
    // Halves the mnuProp index back to the view's position; views 0 to 10 use that position as the
    // status code, and view 11, "Parts Unavailable", maps to its own constant. Example: index 6
    // gives 3; index 22 gives 11 and so q::StatusPartsUnavailable. The ALL entry never reaches
    // here: mnuProp_Click passes -1 for it.
    const int code = view / 2;
    return code == 11 ? q::StatusPartsUnavailable : code;
}

void frmQuoteSel::setFrameCaption(const QString& caption)
{
    // Without a frame window the caption is not set.
    if (frmXwMDI* frame = frmXwMDI::instance())
        frame->setWindowTitle(caption);
}

void frmQuoteSel::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, true);
    LoadStatusCodes();
    // Kept in step with mnuNewest, checked in the constructor.
    m_sortOrder = QStringLiteral("DESC");
    if (QMdiArea* area = XwWindows::mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this)
                Form_Activate();
        });
    // Reading is put off to the first show; a view chosen in between clears this flag through
    // ClearQuoteGrid.
    m_loadView = true;
}

void frmQuoteSel::showEvent(QShowEvent* event)
{
    XwChildWindow::showEvent(event);
    // std::exchange clears the flag as it reads it, so only the first show reads the All view.
    if (std::exchange(m_loadView, false) && ShowAllQuotes() == 0)
        platform::msgBox(QStringLiteral("No Proposals stored in the database"));
}

void frmQuoteSel::Form_Activate()
{
    // mid(6) drops the menu text's access key and number: "&1. - Authorized Proposals" gives
    // "Authorized Proposals". An empty caption, as while a single requested proposal is shown,
    // leaves the frame's caption as it is.
    if (!m_viewCaption.isEmpty())
        setFrameCaption(XwVersion::ProductName + " ( " + m_viewCaption.mid(6) + " - " + m_sortOrder + " )");
}

void frmQuoteSel::closeEvent(QCloseEvent* event)
{
    setFrameCaption(XwVersion::ProductName);
    // Dropping m_aside abandons any rows still being read, so nothing arrives for a closed window.
    m_aside.reset();
    m_rows.clear();
    XwChildWindow::closeEvent(event);
}

bool frmQuoteSel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdQuotes && m_aside && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The row height is at least 1 so the page size never divides by zero. Example: a
        // 400-pixel viewport with 20-pixel rows gives a page of 21 rows.
        const int rowHeight = std::max(1, grdQuotes->verticalHeader()->defaultSectionSize());
        const int page = grdQuotes->viewport()->height() / rowHeight + 1;
        // With 1000 rows shown and that page of 21, a current row of 979 or later counts as past
        // them, since 979 + 21 reaches 1000.
        const bool pastShown = grdQuotes->currentIndex().row() + page >= m_rows.size();
        // End always needs the whole list; Down and Page Down only near the end of the shown rows.
        // The key is not consumed, so it then moves within the whole list.
        if (key == Qt::Key_End || ((key == Qt::Key_Down || key == Qt::Key_PageDown) && pastShown)) {
            WaitCursor wait;
            showWholeList();
        }
    }
    // Space chooses the status under the cursor, as a click does.
    if (watched == lstStatus && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && lstStatus->currentItem()) {
            lstStatus->currentItem()->setSelected(true);
            lstStatus_Click();
            // Consumed, so the list does not also handle the space.
            return true;
        }
    }
    return XwChildWindow::eventFilter(watched, event);
}

void frmQuoteSel::setRequestedQuote(const QString& number)
{
    // m_requested makes ShowAllQuotes show only this number; it is cleared there.
    m_requested = number;
    // The calendar names its proposal after this window loaded: it is shown alone at once.
    if (ShowAllQuotes() == 0)
        platform::msgBox(QStringLiteral("No Proposals stored in the database"));
}

void frmQuoteSel::ShowExpiredProposals()
{
    // Marks the window so that a write conflict reloads this view rather than ALL.
    m_expired = true;
    // Oldest first before the view is read: one reading, not one per step.
    m_sortOrder = QStringLiteral("ASC");
    mnuOldest->setChecked(true);
    mnuNewest->setChecked(false);
    // View 0 is "Open Proposals".
    mnuProp_Click(0);
}

void frmQuoteSel::LoadStatusCodes()
{
    // An empty result leaves the list empty, which cmdStatus_Click reports as a blank status
    // table.
    db::RecordSet rs = ProposalIndex::StatusNames(Xwdeclr::DbConnection());
    lstStatus->clear();
    if (rs.isEmpty())
        return;
    int gap = 5;
    Xwdeclr::FillTabbedList(this, lstStatus, rs, gap);
}

void frmQuoteSel::showRows(const QVector<QVariantList>& rows, const Xwdeclr::QuotesGridLook* look)
{
    // m_rows is what clicks, deletes and counts go by; the grid only shows it.
    m_rows = rows;
    db::RecordSet rs(Headings, rows);
    Xwdeclr::FillQuotesGrid(this, grdQuotes, rs, look);
    // Widths in twips for the first four columns; a column keeps the width the fill gave it when
    // that is wider.
    const QList<double> widths{1200, 4400, 2500, 800};
    for (int c = 0; c < widths.size(); ++c)
        grdQuotes->setColumnWidth(c, std::max(grdQuotes->columnWidth(c), Twips::columnWidthTwips(grdQuotes, widths[c])));
    // The version column is read but never shown.
    grdQuotes->setColumnHidden(ColVersion, true);
    // The proposal's ID stays in view; the customer's name takes what is left.
    platform::stretchColumn(grdQuotes, ColCustomer);
    // Row numbers into the old rows mean nothing in the new ones, so no row stays chosen.
    m_selectedRow = -1;
}

void frmQuoteSel::showCount()
{
    // Counts m_rows, so after a partial read it gives the whole view's count only once
    // showWholeList has run; readView shows a counted total meanwhile.
    lblCount->setText(QString::number(m_rows.size()) + " Quotes");
}

void frmQuoteSel::ClearQuoteGrid()
{
    // What was being read for the list is no longer wanted.
    m_loadView = false;
    m_aside.reset();
    // The emptied grid holds one row of nulls, one per heading; ShowAllQuotes and grdQuotes_Click
    // tell it from a real row by its null key.
    showRows({QVariantList(Headings.size())});
}

int frmQuoteSel::ShowAllQuotes()
{
    ClearQuoteGrid();
    if (m_requested.isEmpty()) {
        mnuProp_Click(AllView);
        // Returns 0 when only the null row of an emptied grid is left, that is when the All view
        // read nothing; otherwise the number of rows shown, which after a partial read is at most
        // firstRows.
        return int(m_rows.size()) == 1 && m_rows[0].value(ColKey).isNull() ? 0 : int(m_rows.size());
    }
    // No view is current: Form_Activate then leaves the caption naming the requested number, and
    // ReclickViewSelection finds nothing to read again.
    m_viewCaption.clear();
    for (QAction* a : mnuProp)
        a->setChecked(false);
    setFrameCaption(XwVersion::ProductName + " ( " + m_requested + " )");
    const db::RecordSet rs = ProposalIndex::ListNumber(Xwdeclr::DbConnection(), m_requested);
    // Cleared before the lookup's result is used, so the next ShowAllQuotes shows the All view
    // again.
    m_requested.clear();
    if (rs.isEmpty()) {
        lblCount->clear();
        return 0;
    }
    showRows(rowsOf(rs));
    grdQuotes->setEnabled(true);
    showCount();
    // The found proposal is chosen at once, as if clicked.
    grdQuotes_Click(0);
    return rs.rowCount();
}

void frmQuoteSel::readView(int status)
{
    ClearQuoteGrid();
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    // Any order other than "ASC" reads newest first.
    const bool newestFirst = m_sortOrder != QLatin1String("ASC");
    // A screenful and more at once; a dealer's years of proposals take seconds to read and
    // measure, which go on beside the window.
    QVector<QVariantList> rows = rowsOf(ProposalIndex::List(conn, status, newestFirst, firstRows + 1));
    // The grid keeps the null row from ClearQuoteGrid.
    if (rows.isEmpty()) {
        lblCount->clear();
        return;
    }
    // The one extra row read tells whether more exist. Example: with firstRows 1000, 1001 rows
    // back means more: the extra is dropped, 1000 show, the count comes from a query and the rest
    // is read aside; 700 rows back are the whole view.
    const bool more = rows.size() > firstRows;
    if (more)
        rows.removeLast();
    showRows(rows);
    grdQuotes->setEnabled(true);
    if (!more) {
        showCount();
        return;
    }
    lblCount->setText(QString::number(ProposalIndex::Count(conn, status)) + " Quotes");
    // The same view and order without a limit, so the rows shown lead the whole list.
    const ProposalIndex::Statement all = ProposalIndex::ListStatement(conn, status, newestFirst);
    readAside(all.sql, all.params);
}

void frmQuoteSel::readAside(const QString& sql, const QVariantList& params)
{
    // Font and widths are read here from the window; the reading function copies them and touches
    // no widget.
    const QFont font = this->font();
    const int start = Xwdeclr::QuotesGridStartWidth(grdQuotes);
    const int margin = Xwdeclr::QuotesGridMargin();
    auto read = [sql, params, font, start, margin](const QSqlDatabase& conn, const std::atomic<bool>& stop) {
        WholeList whole;
        db::BlockReader reader(conn, sql, params);
        // Reads in blocks of 500 until a block comes back empty or the stop flag is set, as when
        // m_aside is reset.
        while (!stop) {
            const db::FetchedRows block = reader.next(500);
            if (block.isEmpty())
                break;
            const db::RecordSet rs = block.toRecordSet();
            for (int r = 0; r < rs.rowCount(); ++r)
                whole.rows << rs.row(r);
        }
        // A stopped read is not measured; measuring also watches the flag.
        if (!stop)
            whole.look = Xwdeclr::MeasureQuotesGrid(font, start, margin, db::RecordSet(Headings, whole.rows), true, &stop);
        return whole;
    };
    // When the reading is done, showWholeList takes its result.
    m_aside = std::make_unique<db::ReadAside<WholeList>>(Xwdeclr::DbConnection(), read, this, [this] { showWholeList(); });
}

void frmQuoteSel::showWholeList()
{
    if (!m_aside)
        return;
    WholeList whole;
    try {
        // m_aside is emptied before take(), so a call that arrives while this one waits, such as
        // from the scroll bar as the rows are replaced, returns at the null check. A DbError from
        // the reading leaves the rows shown so far in place.
        whole = std::exchange(m_aside, {})->take();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        return;
    }
    // The rows shown so far lead the whole list: the clerk's place and choice in them stay.
    const int current = grdQuotes->currentIndex().row();
    const int scrolled = grdQuotes->verticalScrollBar()->value();
    // The chosen row is found again by its key, the current row and scroll position by number,
    // since the new list begins with the same rows.
    const QVariant chosen = m_selectedRow >= 0 ? m_rows.value(m_selectedRow).value(ColKey) : QVariant();
    showRows(whole.rows, &whole.look);
    grdQuotes->setEnabled(true);
    showCount();
    if (current >= 0 && current < m_rows.size())
        grdQuotes->selectionModel()->setCurrentIndex(grdQuotes->model()->index(current, 0), QItemSelectionModel::NoUpdate);
    if (!chosen.isNull()) {
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].value(ColKey) == chosen) {
                m_selectedRow = r;
                grdQuotes->selectRow(r);
                break;
            }
    }
    // The scroll position is restored last, after the new rows and the selection.
    grdQuotes->verticalScrollBar()->setValue(scrolled);
}

void frmQuoteSel::mnuProp_Click(int index)
{
    WaitCursor wait;
    // Every entry is unchecked, separators included, so only the chosen view shows checked.
    for (QAction* a : mnuProp)
        a->setChecked(false);
    mnuProp[index]->setChecked(true);
    m_viewCaption = mnuProp[index]->text();
    setFrameCaption(XwVersion::ProductName + " ( " + m_viewCaption.mid(6) + " - " + m_sortOrder + " )");
    // Any chosen row belongs to the list about to be replaced.
    DisableFunctions();
    // -1 reads every status.
    readView(index == AllView ? -1 : viewStatus(index));
}

void frmQuoteSel::ReclickViewSelection()
{
    // Steps over the views only; when none is checked, as after a requested proposal, nothing is
    // read again.
    for (int i = 0; i <= AllView; i += 2)
        if (mnuProp[i]->isChecked()) {
            mnuProp_Click(i);
            return;
        }
}

void frmQuoteSel::mnuNewest_Click()
{
    m_sortOrder = QStringLiteral("DESC");
    mnuNewest->setChecked(true);
    mnuOldest->setChecked(false);
    // The current view is read again in the new order.
    ReclickViewSelection();
}

void frmQuoteSel::mnuOldest_Click()
{
    m_sortOrder = QStringLiteral("ASC");
    mnuOldest->setChecked(true);
    mnuNewest->setChecked(false);
    ReclickViewSelection();
}

void frmQuoteSel::EnableFunctions()
{
    // Exit is never among these.
    for (QPushButton* b : {cmdRecall, cmdPrint, cmdStatus, cmdDelete})
        b->setEnabled(true);
}

void frmQuoteSel::DisableFunctions()
{
    for (QPushButton* b : {cmdRecall, cmdPrint, cmdStatus, cmdDelete})
        b->setEnabled(false);
}

void frmQuoteSel::grdQuotes_Click(int row)
{
    try {
        // The null row of an emptied grid and row numbers outside m_rows choose nothing.
        if (row < 0 || row >= m_rows.size() || m_rows[row].value(ColKey).isNull())
            return;
        // While a job window is open it comes to the front and the row is not taken.
        if (XwSupprt::BringJobWindowToFront())
            return;
        // The jobs are emptied for the chosen proposal: a window opened for the one before (the
        // job list) must write nothing into it.
        Xwdeclr::beginProposal();
        XwSupprt::NewProposalJobs();
        cmdDelete->setEnabled(true);
        m_selectedRow = row;
        grdQuotes->selectRow(row);
        // The values as read: the grid shows numbers and names tidied.
        const QVariantList& values = m_rows[row];
        // These globals and m_rowVersion are what recall, print, status and delete use for the
        // chosen proposal.
        Xwdeclr::CurrentQuoteNumber = values.value(ColNumber).toString();
        Xwdeclr::CustomerName = values.value(ColCustomer).toString();
        Xwdeclr::CurrentQuoteKey = values.value(ColKey).toInt();
        // The version goes with the status and delete writes, which fail when the row has changed
        // since it was read.
        m_rowVersion = values.value(ColVersion).toByteArray();
        // Enabled first: the focus then moves on to "Recall", not past it.
        EnableFunctions();
        focusNextChild();
    } catch (...) {
        // A row that cannot be taken leaves the window as it was.
    }
}

void frmQuoteSel::cmdRecall_Click()
{
    // The stored proposal would replace the one a job window is still building.
    if (XwSupprt::BringJobWindowToFront())
        return;
    WaitCursor wait;
    setFrameCaption(XwVersion::ProductName + ' ');
    try {
        // A DbError is shown and nothing opens.
        XwSupprt::LoadProposalLines(Xwdeclr::CurrentQuoteKey);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        return;
    }
    // Loading the lines sets the job count; none means the index entry has no proposal data.
    if (Xwdeclr::ProposalJobCount >= 1)
        XwWindows::show(XwWindows::Window::frmObjViewr);
    else
        platform::msgBox(QStringLiteral("No proposal data found for this entry - recommend deleting entry"));
}

void frmQuoteSel::overGrid(QWidget* w)
{
    // The widget covers the grid exactly and sits above it.
    w->setGeometry(grdQuotes->geometry());
    w->raise();
    w->setVisible(true);
}

void frmQuoteSel::cmdStatus_Click()
{
    // An empty status list means LoadStatusCodes found no codes; the button is disabled so it is
    // not tried again.
    if (lstStatus->count() == 0) {
        platform::msgBox(QStringLiteral("Status Code table is blank"), platform::Buttons::Ok, platform::Icon::Information,
                         QStringLiteral("Database Error"));
        cmdStatus->setEnabled(false);
        return;
    }
    // First press: the list is shown and the row commands wait until a status is recorded.
    if (!lstStatus->isVisible()) {
        overGrid(lstStatus);
        DisableFunctions();
        lstStatus->setFocus(Qt::TabFocusReason);
        return;
    }
    const QListWidgetItem* chosen = lstStatus->currentItem();
    // A second press with no status chosen does nothing.
    if (!chosen)
        return;
    WaitCursor wait;
    QString entry = chosen->text();
    // Trailing tabs are dropped and the last three characters parsed as the code. Example: an
    // entry ending in "  3\t" gives "  3" and code 3.
    while (entry.endsWith('\t'))
        entry.chop(1);
    const int code = int(Xwdeclr::ParseAmount(entry.right(3)));
    bool updated = false;
    try {
        // false means another write changed the proposal since it was read: the conflict is shown
        // and the view reloaded.
        updated = ProposalIndex::SetStatus(Xwdeclr::DbConnection(), Xwdeclr::CurrentQuoteKey, m_rowVersion, code);
        if (!updated) {
            forms::showConflict(forms::Guarded::Proposals, forms::Write::Update);
            reloadAfterConflict();
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    // The list and buttons go back to their first state whatever the outcome.
    cmdStatus->setText("Change &Status");
    lstStatus->setVisible(false);
    lstStatus->setCurrentRow(-1);
    lstStatus->clearSelection();
    grdQuotes->clearSelection();
    cmdStatus->setEnabled(false);
    // The proposal no longer has the status shown.
    if (updated && !mnuProp[AllView]->isChecked())
        RemoveGridLine();
}

void frmQuoteSel::lstStatus_Click()
{
    if (!lstStatus->currentItem())
        return;
    // The button now writes the chosen status.
    cmdStatus->setText("Record &Status");
    cmdStatus->setEnabled(true);
}

void frmQuoteSel::lstStatus_DblClick()
{
    // Chooses and records at once: the list is visible, so cmdStatus_Click goes straight to the
    // write.
    lstStatus_Click();
    cmdStatus_Click();
}

void frmQuoteSel::reloadAfterConflict()
{
    // An expired-proposals window returns to its oldest-first open view; any other to the All
    // view.
    if (m_expired) {
        m_sortOrder = QStringLiteral("ASC");
        mnuOldest->setChecked(true);
        mnuNewest->setChecked(false);
        mnuProp_Click(0);
    } else {
        mnuProp_Click(AllView);
    }
}

void frmQuoteSel::RemoveGridLine()
{
    // The row goes from the whole list.
    showWholeList();
    // showWholeList above also ends any background read, so no later result can bring back the
    // rows as they were before the removal.
    if (m_selectedRow >= 0 && m_selectedRow < m_rows.size()) {
        QVector<QVariantList> rows = m_rows;
        rows.removeAt(m_selectedRow);
        // Removing the last row leaves the null row and a disabled grid.
        if (rows.isEmpty()) {
            rows << QVariantList(Headings.size());
            showRows(rows);
            grdQuotes->setEnabled(false);
            lblCount->clear();
        } else {
            showRows(rows);
            showCount();
        }
    }
    // The removed row's number now points at another proposal, so no row stays chosen.
    m_selectedRow = -1;
    grdQuotes->clearSelection();
    DisableFunctions();
}

void frmQuoteSel::cmdDelete_Click()
{
    if (m_selectedRow < 0 || m_selectedRow >= m_rows.size())
        return;
    // The number is taken before the row goes, because the letter file is named after it.
    const QString number = m_rows[m_selectedRow].value(ColNumber).toString();
    if (DeleteQuoteNumber(m_rows[m_selectedRow].value(ColKey).toString())) {
        // The proposal's saved letter goes with it, failures passed over.
        QFile::remove(XwSupprt::LetterFilePath(number));
        RemoveGridLine();
    }
}

bool frmQuoteSel::DeleteQuoteNumber(const QString& key)
{
    // Asked before anything is deleted: no other workstation waits on the proposal's rows while
    // the user decides.
    const platform::Answer answer =
        platform::msgBox("Records for Proposal # " + key + " successfully deleted\n\nMake the deletion Permanent?",
                         platform::Buttons::OkCancel, platform::Icon::None, QStringLiteral("Recover deletions?"));
    if (answer != platform::Answer::Ok)
        return false;
    WaitCursor wait;
    try {
        // The version read with the row guards the delete; false means another write changed it.
        if (!ProposalStore::Delete(Xwdeclr::DbConnection(), key.toInt(), m_rowVersion)) {
            forms::showConflict(forms::Guarded::Proposals, forms::Write::Update);
            reloadAfterConflict();
            return false;
        }
        return true;
    } catch (const db::DbError&) {
        // The DbError itself is not shown; the message names the key.
        platform::msgBox("Error occured - Records for Proposal # " + key + " not deleted");
        return false;
    }
}

void frmQuoteSel::cmdPrint_Click()
{
    if (XwSupprt::BringJobWindowToFront())
        return;
    WaitCursor wait;
    setFrameCaption(XwVersion::ProductName + ' ');
    // The buttons stay off until the print finishes or another row is clicked.
    DisableFunctions();
    // The stored proposal's serial, charges and account replace those of the one being built.
    Xwdeclr::beginProposal();
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet row = ProposalIndex::PrintRow(conn, Xwdeclr::CurrentQuoteKey);
        // A missing row, or a proposal without lines, stops here before the stamps show.
        if (row.isEmpty()) {
            platform::msgBox(QStringLiteral("Unable to recall Quote, Bad ID code"));
            return;
        }
        Xwdeclr::TruckSerial = row.text(q::TruckSn);
        Xwdeclr::TravelCharge = row.value(q::TravelChrg).toDouble();
        Xwdeclr::TransportCharge = row.value(q::TransChrg).toDouble();
        Xwdeclr::AccountNumber = row.text(q::ACCOUNT);
        if (ProposalIndex::LineCount(conn, Xwdeclr::CurrentQuoteKey) == 0) {
            platform::msgBox(QStringLiteral("Unable to recall Quote, Data missing"));
            return;
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        return;
    }
    // The stamp chosen there prints through imgBkgd_Click.
    overGrid(picBkgdText);
}

void frmQuoteSel::imgBkgd_Click(int index)
{
    // Same order as the stamp buttons; index 0 prints with no stamp text.
    static const QStringList stamps{"", "Duplicate", "Approved", "Parts Order", "Shop Order"};
    if (XwSupprt::BringJobWindowToFront())
        return;
    {
        WaitCursor wait;
        picBkgdText->setVisible(false);
        Xwdeclr::BackgroundText = stamps.value(index);
        try {
            // The lines are loaded so the printing window finds the proposal it prints.
            XwSupprt::LoadProposalLines(Xwdeclr::CurrentQuoteKey);
            // The printing window prints while it loads; what stopped it is shown here.
            QString failure;
            // The failure is read before the printing window is unloaded.
            if (auto* printing = XwWindows::loadAs<ItemRptLink>(XwWindows::Window::frmItemRpt))
                failure = printing->PrintFailure();
            XwWindows::unload(XwWindows::Window::frmItemRpt);
            if (!failure.isEmpty())
                platform::msgBox(failure);
        } catch (const db::DbError& e) {
            forms::showDbError(e);
        }
    }
    // The wait cursor ends with the block above; the window closes after a print, a print failure
    // or a database error alike.
    closeWindow();
}

void frmQuoteSel::cmdExit_Click()
{
    closeWindow();
}
