/*
 * An editor for one custom job at a time: its title, a long description and a parts grid.
 * m_jobNumber 0 means a job not yet stored; otherwise m_index holds the job's index row, whose
 * concurrency timestamp guards updates and deletes. Load fills a list of jobs, and a click on one
 * reads its index row and parts into the form. Parts picked in the lookup windows arrive through
 * PartHandOff, which Form_Load registers this window with; AddItem2CustomList then writes the
 * picked part at the end of the list. Saving writes the title and the parts inside one transaction
 * and restores the job number and index row if that fails.
 */
#include "frmCustmJob.h"

#include "CustomJobStore.h"
#include "JobBoxes.h"
#include "JobPicks.h"
#include "PartsGrids.h"
#include "TextBoxHabits.h"
#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/Connection.h"
#include "db/CustJobIndexTable.h"
#include "db/CustomJobTable.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace c = db::custjobindex;
namespace p = db::customjob;

namespace {

// Written into the shared account number before the kit and reman lookups open. Nothing in this
// file clears it afterwards.
const QString kEditorWord = QStringLiteral("Custom Job Editor");

// Trims first, then keeps at most size characters. Saving uses 3 for Mfr, 16 for part number and
// 50 for description.
QString cut(const QString& text, int size)
{
    return text.trimmed().left(size);
}

} // namespace

frmCustmJob::frmCustmJob(QWidget* parent) : XwChildWindow("frmCustmJob", " Custom Job Editor ", parent)
{
    txtJobName = new QLineEdit(this);
    txtJobName->setObjectName("txtJobName");
    TextBoxHabits::limitTyping(txtJobName, 50);
    Xwdeclr::SelectTextOnEntry(txtJobName);

    auto* area = new QWidget(this);
    F1Book1 = new platform::SheetView(nullptr, area);
    F1Book1->setObjectName("F1Book1");
    txtLongDesc = new QPlainTextEdit(area);
    txtLongDesc->setObjectName("txtLongDesc");
    txtLongDesc->hide();
    lstCustJobs = JobBoxes::customJobList(area);
    {
        // The grid, the long description and the job list share one cell of this layout. Which of
        // them shows is decided by hiding the others.
        auto* g = new QGridLayout(area);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(F1Book1, 0, 0);
        g->addWidget(txtLongDesc, 0, 0);
        g->addWidget(lstCustJobs, 0, 0);
    }

    cmdCvrLtr = namedButton("cmdCvrLtr", "&Cover Letter");
    cmdDlrItem = namedButton("cmdDlrItem", "&Dealer Items");
    cmdPartSearch = namedButton("cmdPartSearch", "OEM P&arts");
    cmdVKT = namedButton("cmdVKT", "VK&T's");
    cmdReman = namedButton("cmdReman", "&Reman");

    auto* top = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = new QLabel("Job Title", this);
    titleLabel->setBuddy(txtJobName);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(txtJobName, 1);
    top->addLayout(titleRow);
    auto* body = new QHBoxLayout;
    body->addWidget(area, 1);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {cmdCvrLtr, cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman})
        side->addWidget(b);
    side->addStretch();
    body->addLayout(side);
    top->addLayout(body, 1);

    mnuFile = new QMenu(" &File" + QString(25, ' '), this);
    mnuFile->setObjectName("mnuFile");
    auto entry = [this](const char* name, const QString& caption) {
        QAction* a = mnuFile->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mnuLoad = entry("mnuLoad", "&Load");
    mnuFile->addSeparator();
    mnuSave = entry("mnuSave", "&Save");
    mnuFile->addSeparator();
    mnuClear = entry("mnuClear", "&Clear Form");
    mnuFile->addSeparator();
    mnuDelete = entry("mnuDelete", "&Delete Job");
    // Delete stays off until a job has been loaded from the list or saved, because it needs
    // m_jobNumber and m_index.
    mnuDelete->setEnabled(false);
    mnuFile->addSeparator();
    mnuExit = entry("mnuExit", "E&xit");
    mnuUpdate = new QAction("&Update Custom Job Prices", this);
    mnuUpdate->setObjectName("mnuUpdate");

    connect(mnuLoad, &QAction::triggered, this, &frmCustmJob::mnuLoad_Click);
    connect(mnuSave, &QAction::triggered, this, &frmCustmJob::mnuSave_Click);
    connect(mnuClear, &QAction::triggered, this, &frmCustmJob::mnuClear_Click);
    connect(mnuDelete, &QAction::triggered, this, &frmCustmJob::mnuDelete_Click);
    connect(mnuExit, &QAction::triggered, this, &frmCustmJob::closeWindow);
    connect(mnuUpdate, &QAction::triggered, this, &frmCustmJob::mnuUpdate_Click);
    connect(lstCustJobs, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstCustJobs_Click(lstCustJobs->row(item)); });
    connect(cmdCvrLtr, &QPushButton::clicked, this, &frmCustmJob::cmdCvrLtr_Click);
    // Picks made in the dealer item and OEM part windows are handed to whichever window is
    // registered as CustmJob.
    connect(cmdDlrItem, &QPushButton::clicked, this, [] { JobPicks::openLineItems(PartHandOff::CustmJob); });
    connect(cmdPartSearch, &QPushButton::clicked, this, [] { JobPicks::openLookup(XwWindows::Window::frmOEMparts, PartHandOff::CustmJob); });
    // A non-empty account makes the kit and reman lookups offer their add buttons.
    connect(cmdVKT, &QPushButton::clicked, this, [] {
        Xwdeclr::AccountNumber = kEditorWord;
        JobPicks::openLookup(XwWindows::Window::frmVKT, PartHandOff::CustmJob);
    });
    connect(cmdReman, &QPushButton::clicked, this, [] {
        Xwdeclr::AccountNumber = kEditorWord;
        JobPicks::openLookup(XwWindows::Window::frmReman, PartHandOff::CustmJob);
    });
    // When editing ends, the typed title is replaced by its FormatDescription form.
    connect(txtJobName, &QLineEdit::editingFinished, this, [this] {
        QString text = txtJobName->text();
        txtJobName->setText(Xwdeclr::FormatDescription(text));
    });

    watchBoxes();
}

frmCustmJob::~frmCustmJob()
{
    // The receiver is unregistered on close and again on destruction, so a window that is
    // destroyed without being closed does not stay registered.
    PartHandOff::unregisterReceiver(PartHandOff::CustmJob, this);
}

void frmCustmJob::closeEvent(QCloseEvent* event)
{
    PartHandOff::unregisterReceiver(PartHandOff::CustmJob, this);
    XwChildWindow::closeEvent(event);
}

QList<QMenu*> frmCustmJob::frameMenus() const
{
    return {mnuFile};
}

QList<QAction*> frmCustmJob::frameCommands() const
{
    return {mnuUpdate};
}

// Registering here is what lets picks from the lookup windows reach AddItem2CustomList. The number
// 0 starts the form as a new job.
void frmCustmJob::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, true);
    SetupCustomGrid();
    PartHandOff::registerReceiver(PartHandOff::CustmJob, this);
    m_jobNumber = 0;
    EnableButtons();
}

// Reads the hidden flag rather than visibility, so the answer holds even while the window itself
// is not shown.
bool frmCustmJob::longDescriptionShown() const
{
    return !txtLongDesc->isHidden();
}

// ---- The grid ------------------------------------------------------------------------------------

void frmCustmJob::SetupCustomGrid()
{
    Xwdeclr::InitSpreadLook(F1Book1);
    platform::Sheet& s = F1Book1->sheet();
    platform::Sheet::Batch batch(s);
    s.setColumnCount(5);
    // DefaultRows is also the smallest row count RecallGridData sets.
    s.setRowCount(DefaultRows);
    s.setHeadings({"Mfr", "Part #", "Description", "Qty", "Price"});
    const double widths[] = {7.1, 20, 30, 7, 10};
    for (int col = 1; col <= 5; ++col)
        s.setColumnWidth(col, widths[col - 1]);
    F1Book1->setStretchColumn(3);
    F1Book1->setActiveCell(1, 1);
}

void frmCustmJob::ClearGridData(platform::Sheet& grid)
{
    grid.clearData();
}

int frmCustmJob::FindEndOfList()
{
    return JobPicks::findEndOfList(F1Book1, PartCol);
}

int frmCustmJob::RowCount() const
{
    return F1Book1->sheet().rowCount();
}

// The row is the first free one FindEndOfList finds by the Part # column. Mfr is written from the
// picked part here, and JobPicks writes the remaining fields from the part column on.
void frmCustmJob::AddItem2CustomList()
{
    const int row = FindEndOfList();
    platform::Sheet& s = F1Book1->sheet();
    platform::Sheet::Batch batch(s);
    s.setText(row, MfrCol, Xwdeclr::PickedPart.Mfr);
    JobPicks::writePickedPart(s, row, PartCol);
}

// ---- Loading -------------------------------------------------------------------------------------

void frmCustmJob::EnableButtons()
{
    for (QPushButton* b : {cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman})
        b->setEnabled(true);
}

void frmCustmJob::DisableButtons()
{
    for (QPushButton* b : {cmdDlrItem, cmdPartSearch, cmdVKT, cmdReman})
        b->setEnabled(false);
}

// With no jobs stored, the message is shown and the current list and form stay as they are. Each
// list item keeps its job number in Qt::UserRole for lstCustJobs_Click.
void frmCustmJob::mnuLoad_Click()
{
    const db::RecordSet rs = CustomJobStore::List(db::programConnection());
    if (rs.isEmpty()) {
        platform::msgBox("No Custom Jobs listed in database");
        return;
    }
    lstCustJobs->clear();
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto* item = new QListWidgetItem(rs.value(r, c::JobDescrip).toString(), lstCustJobs);
        item->setData(Qt::UserRole, rs.value(r, c::JobNum).toInt());
    }
    lstCustJobs->show();
    lstCustJobs->raise();
    lstCustJobs->setFocus();
    // The lookup buttons stay off while the list covers the grid. Picking a job turns them back
    // on.
    DisableButtons();
}

void frmCustmJob::readIndexRow(int number)
{
    m_index = CustomJobStore::Index(db::programConnection(), number);
}

// m_jobNumber must be set before RecallGridData, which reads the index row again for that number.
// If the long description was showing, the form switches back to the grid.
void frmCustmJob::lstCustJobs_Click(int row)
{
    QListWidgetItem* item = lstCustJobs->item(row);
    if (!item)
        return;
    m_jobNumber = item->data(Qt::UserRole).toInt();
    readIndexRow(m_jobNumber);
    txtLongDesc->setPlainText(m_index.isEmpty() ? QString() : XwFormat::fieldText(m_index.value(c::JobLongDesc)));
    lstCustJobs->hide();
    RecallGridData();
    EnableButtons();
    mnuDelete->setEnabled(true);
    if (longDescriptionShown())
        showGrid(true);
}

void frmCustmJob::RecallGridData()
{
    platform::Sheet& s = F1Book1->sheet();
    ClearGridData(s);
    readIndexRow(m_jobNumber);
    // With no index row, the grid stays cleared and the title keeps its old text.
    if (m_index.isEmpty())
        return;
    txtJobName->setText(m_index.text(c::JobDescrip));
    const db::RecordSet rs = CustomJobStore::Parts(db::programConnection(), m_jobNumber);
    platform::Sheet::Batch batch(s);
    // A job with more parts than the grid has rows makes the grid longer.
    s.setRowCount(std::max(DefaultRows, rs.rowCount() + 20));
    for (int r = 0; r < rs.rowCount(); ++r) {
        s.setText(r + 1, MfrCol, rs.value(r, p::Mfr).toString().trimmed());
        s.setText(r + 1, PartCol, rs.value(r, p::PartNum).toString().trimmed());
        s.setText(r + 1, DescCol, XwFormat::fieldText(rs.value(r, p::Descrip)));
        s.setText(r + 1, QtyCol, XwFormat::fieldText(rs.value(r, p::Qty)));
        s.setText(r + 1, PriceCol, XwFormat::number(rs.value(r, p::Price).toDouble(), "####.00"));
    }
}

// Shows either the grid or the long description. The button's caption names the view it will
// switch to, and the lookup buttons are usable only with the grid in view.
void frmCustmJob::showGrid(bool on)
{
    F1Book1->setVisible(on);
    txtLongDesc->setVisible(!on);
    cmdCvrLtr->setText(on ? "&Cover Letter" : "&Parts Grid");
    on ? EnableButtons() : DisableButtons();
}

void frmCustmJob::cmdCvrLtr_Click()
{
    showGrid(longDescriptionShown());
}

// ---- Saving --------------------------------------------------------------------------------------

bool frmCustmJob::ScanNumericColumns(int qtyCol, int priceCol)
{
    const platform::Sheet& s = F1Book1->sheet();
    bool allNumbers = true;
    // Each column stops at its first non-number, so at most two messages appear. Every row is
    // checked, blank ones included.
    for (const auto& [col, message] : {std::pair{qtyCol, "Qty Column must be numeric"}, std::pair{priceCol, "Price Column must be numeric"}}) {
        for (int r = 1; r <= s.rowCount(); ++r) {
            if (!XwSupprt::ReadGridNumber(s.text(r, col))) {
                platform::msgBox(message);
                allNumbers = false;
                break;
            }
        }
    }
    return allNumbers;
}

// A new job is inserted and takes its key as m_jobNumber. A stored job is updated only if its
// concurrency version still matches. False means the update did not write; the caller reports this
// as a conflict.
bool frmCustmJob::SaveJobTitleName()
{
    const QString title = txtJobName->text().trimmed();
    const QSqlDatabase conn = db::programConnection();
    if (m_jobNumber == 0) {
        const auto made = CustomJobStore::Insert(conn, title, txtLongDesc->toPlainText());
        m_jobNumber = made.key.toInt();
        // The row as its insert wrote it: a read of its own could take another workstation's
        // change to it for this one's.
        m_index = db::RecordSet({c::JobNum, c::JobDescrip, c::JobLongDesc, db::kConcurTs},
                                {{made.key, title, txtLongDesc->toPlainText(), made.concurTs}});
        return true;
    }
    // Without an index row, a null version is passed.
    const QVariant version = m_index.isEmpty() ? QVariant() : m_index.value(db::kConcurTs);
    const auto written = CustomJobStore::Update(conn, m_jobNumber, txtJobName->text(), txtLongDesc->toPlainText(), version);
    if (!written)
        return false;
    // The new timestamp is kept so that a second save from this form is not taken for a conflict.
    m_index.setValue(db::kConcurTs, *written);
    return true;
}

void frmCustmJob::SaveJobParts()
{
    const platform::Sheet& s = F1Book1->sheet();
    CustomJobStore::PartRows rows;
    for (int r = 1; r <= s.rowCount(); ++r) {
        const QString mfr = cut(s.text(r, MfrCol), 3);
        // A row with a blank Mfr is skipped, so a part must have a maker to be saved. The job's
        // parts are replaced as a whole by the rows collected here.
        if (mfr.isEmpty())
            continue;
        rows << QVariantList{m_jobNumber,
                             mfr,
                             cut(s.text(r, PartCol), 16),
                             cut(s.text(r, DescCol), 50),
                             // Read as the job windows read them; ScanNumericColumns refused what is no number.
                             XwSupprt::ReadGridNumber(s.text(r, QtyCol)).value_or(0),
                             XwSupprt::ReadGridNumber(s.text(r, PriceCol)).value_or(0)};
    }
    CustomJobStore::ReplaceParts(db::programConnection(), m_jobNumber, rows);
}

void frmCustmJob::mnuSave_Click()
{
    if (!ScanNumericColumns(QtyCol, PriceCol))
        return;
    if (txtJobName->text().trimmed().isEmpty()) {
        platform::msgBox("Custom Job must have a descriptive name");
        return;
    }
    // SaveJobTitleName changes m_jobNumber and m_index before the parts are written. These copies
    // put both back if a later step fails, so the form does not point at a row that was never
    // committed.
    const int number = m_jobNumber;
    const db::RecordSet index = m_index;
    bool titleSaved = false;
    try {
        // The title and the parts are one change: a failure leaves the library job as it was.
        db::Transaction tx(db::programConnection());
        titleSaved = SaveJobTitleName();
        // When the title was not written, the parts are not written either and the transaction is
        // never committed.
        if (titleSaved) {
            SaveJobParts();
            tx.commit();
        }
    } catch (const db::DbError& e) {
        m_jobNumber = number;
        m_index = index;
        forms::showDbError(e);
        return;
    }
    // Told with the transaction ended, so that no other workstation waits while it is read.
    if (!titleSaved) {
        forms::showConflict(forms::Guarded::CustomJob, forms::Write::Save);
        return;
    }
    mnuDelete->setEnabled(true);
    platform::msgBox("Custom Job data saved");
}

// ---- Deleting and clearing -----------------------------------------------------------------------

void frmCustmJob::mnuDelete_Click()
{
    // On a conflict or a database error, the form is still cleared below and returns to the
    // new-job state. The long description, unlike in mnuClear_Click, is left as it is.
    try {
        const QVariant version = m_index.isEmpty() ? QVariant() : m_index.value(db::kConcurTs);
        if (!CustomJobStore::Delete(db::programConnection(), m_jobNumber, version))
            forms::showConflict(forms::Guarded::CustomJob, forms::Write::Delete);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    ClearGridData(F1Book1->sheet());
    txtJobName->clear();
    mnuDelete->setEnabled(false);
    DisableButtons();
    m_jobNumber = 0;
    m_index = {};
}

// Returns the form to a new job: an empty grid, title and long description, job number 0 and no
// index row.
void frmCustmJob::mnuClear_Click()
{
    ClearGridData(F1Book1->sheet());
    txtJobName->clear();
    txtLongDesc->clear();
    mnuDelete->setEnabled(false);
    DisableButtons();
    m_jobNumber = 0;
    m_index = {};
}

void frmCustmJob::mnuUpdate_Click()
{
    const auto answer = platform::msgBox("Update the Custom Job Parts Prices from\nPrice OEM database and the Dealer Line Item Table?",
                                         platform::Buttons::OkCancel, platform::Icon::Information, "Update Parts Prices");
    if (answer != platform::Answer::Ok)
        return;
    // The wait cursor covers only the opening of the price update window, which loads and prices
    // every library part.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    XwWindows::show(XwWindows::Window::frmCJupdate);
    QApplication::restoreOverrideCursor();
}
