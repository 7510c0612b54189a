/*
 * Shows the catalogue jobs of the proposal's brand and model code one ticked operation at a time,
 * and opens the job window for the job clicked. Form_Load holds the proposal, starts at position 0
 * of Xwdeclr::SelectedServiceOps and fills the grid; Next and Prev move m_pos and refill it. A
 * click keeps the model code plus the row's hidden columns as the job text and opens the job
 * through cmdJobDetail_Click. m_lastOp records that the last operation has been shown, and it
 * decides whether Return is hidden when a job opens. The two visible columns split the grid's
 * width on every resize of the window or viewport.
 */
#include "frmJobDescrip.h"

#include "JobEditor.h"
#include "ProposalJobs.h"
#include "ServiceCatalog.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/JobAreaTable.h"
#include "db/JobsTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "links/ServOpLink.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"
#include "platform/Twips.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The help-desk line added to both not-found messages of FillDescriptionList.
const QString kHelpDesk = QStringLiteral("contact TORVAN Co. Help Desk");

// A bold header label with an object name, so it can be found by name.
QLabel* headerLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Prev, Next and Job Details start hidden. Form_Load shows Next only when more than one operation
// is ticked.
frmJobDescrip::frmJobDescrip(QWidget* parent)
    : XwChildWindow("frmJobDescrip", " Job Description Form ", parent)
{
    lblBrand = headerLabel(this, "lblBrand");
    lblModel = headerLabel(this, "lblModel");
    lblSN = headerLabel(this, "lblSN");
    lblCode = headerLabel(this, "lblCode");
    lblJobOp = headerLabel(this, "lblJobOp");
    grdDesc = new platform::SheetView(nullptr, this);
    grdDesc->setObjectName("grdDesc");
    grdDesc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDesc->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list has no double click: Enter on a job does what its click does.
    forms::ListKeys::readOnly(grdDesc, forms::ListKeys::Enter::AsDoubleClick);
    grdDesc->verticalHeader()->hide();
    // The halves follow the grid's own width: when the window resizes, the grid's viewport has
    // not taken its new size yet.
    grdDesc->viewport()->installEventFilter(this);
    imgTruckInfo = new QLabel(this);
    imgTruckInfo->setObjectName("imgTruckInfo");
    imgTruckInfo->setPixmap(QPixmap(":/images/truck.svg").scaledToHeight(48, Qt::SmoothTransformation));
    imgTruckInfo->setToolTip("Truck information");
    imgTruckInfo->installEventFilter(this);

    cmdExit = namedButton("cmdExit", "&Return");
    cmdPrev = namedButton("cmdPrev", "&Prev Job");
    cmdNext = namedButton("cmdNext", "&Next Job");
    cmdJobDetail = namedButton("cmdJobDetail", "&Job Details");
    cmdPrev->hide();
    cmdNext->hide();
    cmdJobDetail->hide();
    connect(cmdExit, &QPushButton::clicked, this, &frmJobDescrip::cmdExit_Click);
    connect(cmdPrev, &QPushButton::clicked, this, &frmJobDescrip::cmdPrev_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmJobDescrip::cmdNext_Click);
    connect(cmdJobDetail, &QPushButton::clicked, this, &frmJobDescrip::cmdJobDetail_Click);
    // View rows count from 0, while grdDesc_Click takes sheet rows from 1, hence the +1.
    connect(grdDesc, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { grdDesc_Click(i.row() + 1); });

    auto* header = new QGridLayout;
    header->addWidget(lblBrand, 0, 0);
    header->addWidget(lblModel, 0, 1);
    header->addWidget(lblSN, 0, 2);
    header->addWidget(lblCode, 1, 0);
    header->addWidget(lblJobOp, 1, 1, 1, 2);
    header->addWidget(imgTruckInfo, 0, 3, 2, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(header);
    main->addWidget(grdDesc, 1);
    main->addLayout(buttonRow({cmdPrev, cmdJobDetail, cmdNext, cmdExit}));
    watchBoxes();
}

void frmJobDescrip::Form_Load()
{
    // Holds the proposal first, so the jobs opened from this list are made in that proposal.
    m_proposal.takeProposal();
    Xwdeclr::PlaceChildForm(this, false);
    m_pos = 0;
    FillDescriptionList();
    // With a single operation there is nothing to step through: m_lastOp is set at once, so
    // opening a job never hides Return.
    if (Xwdeclr::SelectedServiceOps.size() > 1) {
        m_lastOp = false;
        cmdNext->show();
    } else {
        m_lastOp = true;
    }
    lblBrand->setText(Xwdeclr::ProposalBrand);
    lblModel->setText(Xwdeclr::ProposalModel);
    // A quick proposal has no truck serial, so no s/n is shown and the truck image is hidden.
    if (Xwdeclr::TruckSerial != Xwdeclr::QuickProposalMarker)
        lblSN->setText("s/n " + Xwdeclr::TruckSerial);
    else
        imgTruckInfo->hide();
}

void frmJobDescrip::FillDescriptionList()
{
    namespace j = db::jobs;
    platform::Sheet& grid = grdDesc->sheet();
    // The grid has four columns. Columns 3 and 4 are hidden and hold the job type and code that
    // grdDesc_Click reads.
    grid.setRowCount(0);
    grid.setColumnCount(4);
    grid.setHeadings({"Job Description", "Job Comments"});
    fitColumns();
    grid.setColumnHidden(3, true);
    grid.setColumnHidden(4, true);
    grid.setCentred({{0, 1}, {0, 2}}, true);
    // Clears the chosen job, so Job Details cannot open a job from the previous operation's list.
    m_jobText.clear();
    const QString op = Xwdeclr::SelectedServiceOps.value(m_pos);
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet area = ServiceCatalog::Area(conn, op);
        if (area.isEmpty()) {
            // Nothing can be chosen for an operation the catalogue does not describe.
            platform::msgBox("Couldn't locate job description\n" + kHelpDesk);
            return;
        }
        // The area title is kept globally as well as shown in the header.
        Xwdeclr::JobAreaTitle = area.value(0, db::jobarea::DESCRIPTION).toString();
        lblJobOp->setText(Xwdeclr::JobAreaTitle);
        // The brand and model code heads the job text that grdDesc_Click builds.
        const QString code = Xwdeclr::BrandCode + Xwdeclr::ModelCode;
        lblCode->setText(code);
        db::RecordSet jobs = ServiceCatalog::Jobs(conn, code, op);
        if (jobs.isEmpty()) {
            platform::msgBox("Couldn't locate jobs for " + code + op + "\n" + kHelpDesk);
            return;
        }
        Xwdeclr::FillDescGrid(this, grid, jobs, true);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmJobDescrip::grdDesc_Click(int row)
{
    platform::Sheet& grid = grdDesc->sheet();
    // Ignores rows outside the grid and rows with an empty column 3, which are not jobs.
    if (row < 1 || row > grid.rowCount() || grid.text(row, 3).isEmpty())
        return;
    // The job text is the model code plus columns 3 and 4. cmdJobDetail_Click takes its first
    // seven characters as the current job code.
    m_jobText = lblCode->text() + grid.text(row, 3) + grid.text(row, 4);
    m_jobTitle = grid.text(row, 1);
    grdDesc->setActiveCell(row, 1);
    // setActiveCell counts rows from 1 and selectRow from 0, hence row - 1.
    grdDesc->selectRow(row - 1);
    cmdJobDetail_Click();
}

void frmJobDescrip::cmdJobDetail_Click()
{
    // Empty until a job row has been clicked in the current operation's list.
    if (m_jobText.isEmpty()) {
        platform::msgBox("Select Job Item");
        return;
    }
    // One job window at a time: the proposal's current job must stay the one it edits.
    if (JobEditor::bringLoadedToFront())
        return;
    // If the held proposal cannot be written, no job window opens.
    if (!m_proposal.proposalForWrite())
        return;
    // While later operations remain unvisited, Return is hidden so the user steps on through them.
    // Example: with 3 operations at m_pos 0, 0 < 2 and m_lastOp is false, so Return hides.
    if (m_pos < int(Xwdeclr::SelectedServiceOps.size()) - 1 && !m_lastOp)
        cmdExit->hide();
    // The job becomes the proposal's current job before the job window opens, because that
    // window's Form_Load takes the current job.
    XwSupprt::SelectProposalJob(m_jobText, m_jobTitle);
    Xwdeclr::CurrentJobCode = m_jobText.left(7);
    XwWindows::show(XwWindows::Window::frmJobForm);
}

// The new area's list shows no highlight, yet Enter opens its first job: that row is current.
static void firstJobCurrent(platform::SheetView* grid)
{
    const platform::Sheet& sheet = grid->sheet();
    // Sheet rows count from 1 and model rows from 0. NoUpdate makes the row current without
    // selecting it.
    for (int row = 1; row <= sheet.rowCount(); ++row)
        if (!sheet.text(row, 3).isEmpty()) {
            grid->selectionModel()->setCurrentIndex(grid->model()->index(row - 1, 0), QItemSelectionModel::NoUpdate);
            return;
        }
}

void frmJobDescrip::cmdNext_Click()
{
    if (m_pos >= int(Xwdeclr::SelectedServiceOps.size()) - 1)
        return;
    ++m_pos;
    FillDescriptionList();
    grdDesc->clearSelection();
    firstJobCurrent(grdDesc);
    // Reaching the last operation shows Return. m_lastOp then stays true after Prev, so opening
    // later jobs no longer hides Return.
    if (m_pos == int(Xwdeclr::SelectedServiceOps.size()) - 1) {
        cmdNext->hide();
        cmdExit->show();
        m_lastOp = true;
    }
    cmdPrev->show();
}

void frmJobDescrip::cmdPrev_Click()
{
    if (m_pos == 0)
        return;
    --m_pos;
    FillDescriptionList();
    grdDesc->clearSelection();
    firstJobCurrent(grdDesc);
    // Back at the first operation there is nothing before it, so Prev hides.
    if (m_pos == 0)
        cmdPrev->hide();
    cmdNext->show();
}

void frmJobDescrip::cmdExit_Click()
{
    // Review on the service-operation window is re-enabled only if that window is loaded.
    if (auto* ops = dynamic_cast<ServOpLink*>(XwWindows::loaded(XwWindows::Window::frmServOp)))
        ops->EnableReview();
    closeWindow();
}

void frmJobDescrip::escapePressed()
{
    // Escape leaves only while Return is visible, so it cannot skip the operations that are still
    // unvisited.
    if (!cmdExit->isHidden())
        cmdExit_Click();
}

bool frmJobDescrip::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the truck image shows the truck data. Returning true consumes the release.
    if (watched == imgTruckInfo && event->type() == QEvent::MouseButtonRelease) {
        Xwdeclr::ShowTruckData();
        return true;
    }
    // A viewport resize refits the halves, and the event still goes on to the base filter.
    if (watched == grdDesc->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return XwChildWindow::eventFilter(watched, event);
}

void frmJobDescrip::fitColumns()
{
    // Each column is half the viewport in pixels; a column's width is kept in characters of the
    // grid's font beside its fixed margins.
    const int margins = Twips::columnWidth(grdDesc, 0);
    const double character = Twips::characterWidth(grdDesc->font());
    // Half the viewport, less the margins and 1 pixel, in characters truncated to 2 decimals, and
    // never under 10. Example: viewport 800, margins 10, character 7 gives (400-10-1)/7 = 55.571…,
    // so 55.57.
    const double half = std::max(10.0, std::floor((grdDesc->viewport()->width() / 2 - margins - 1) / character * 100) / 100);
    grdDesc->sheet().setColumnWidth(1, half);
    grdDesc->sheet().setColumnWidth(2, half);
}

void frmJobDescrip::resizeEvent(QResizeEvent* event)
{
    XwChildWindow::resizeEvent(event);
    // Also refits here after the base handling. The viewport filter catches the viewport's later
    // size.
    fitColumns();
}
