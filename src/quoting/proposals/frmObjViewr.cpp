/*
 * Shows the proposal's jobs, taken from Xwdeclr's proposal slots, as a list. Choosing a row fills
 * the amount boxes, the notes and a parts grid for the chosen option. lstServOp_Click drives the
 * display, running DisplayServiceJobCharges, TestForCustomJob and DisplayPartsGrid in that order;
 * TestForCustomJob limits jobs marked with '*' to the miscellaneous parts and notes. Delete moves
 * the last job into the freed slot. Edit opens the standard job window, or the custom job window
 * (with the fork or tire lookup when needed) for codes starting "*C", "*VKT", "*F" or "*T".
 * m_refresh asks for the list to be read again on the next activation, and m_reviewOnly makes
 * Delete close the window afterwards.
 */
#include "frmObjViewr.h"

#include "JobEditor.h"
#include "PartHandOff.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "platform/Twips.h"
#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"
#include "links/ServOpLink.h"
#include "platform/ColumnStretch.h"
#include "platform/MessageBoxes.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The values are the ids given to the radio buttons and their indices in optParts, so chosenOption
// returns the index directly.
enum Option { Recommended = 0, Additional = 1, Miscellaneous = 2, Notes = 3 };

// The columns take the first four tab-separated fields of a parts line, in order.
const QStringList kPartHeadings{"Part #", "Description", "Qty", "Price"};

QLineEdit* amountBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

frmObjViewr::frmObjViewr(QWidget* parent)
    : XwChildWindow("frmObjViewr", " Xw Service Job Viewer ", parent)
{
    lstServOp = new QListWidget(this);
    lstServOp->setObjectName("lstServOp");
    forms::ListKeys::readOnly(lstServOp);
    // The guard skips -1, which the list reports while it is empty.
    connect(lstServOp, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstServOp_Click();
    });

    // DisplayServiceJobCharges fills labels 0 and 2 with the position and the count, e.g. "Job 2
    // of 5".
    const char* const counts[] = {"", "of", ""};
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel("Job", this));
    for (int i = 0; i < 3; ++i) {
        lblCount[i] = new QLabel(counts[i], this);
        lblCount[i]->setObjectName(QString("lblCount_%1").arg(i));
        countRow->addWidget(lblCount[i]);
    }
    countRow->addStretch();

    txtTime = amountBox(this, "txtTime");
    txtRate = amountBox(this, "txtRate");
    txtPartsTtl = amountBox(this, "txtPartsTtl");
    txtSupply = amountBox(this, "txtSupply");
    txtEnviron = amountBox(this, "txtEnviron");
    txtMounting = amountBox(this, "txtMounting");
    auto* amounts = new QFormLayout;
    amounts->addRow("Service Hours", txtTime);
    amounts->addRow("Service Rate", txtRate);
    amounts->addRow("Parts Total", txtPartsTtl);
    amounts->addRow("Misc. Supplies", txtSupply);
    amounts->addRow("Environmental", txtEnviron);
    amounts->addRow("Tire Mounting", txtMounting);

    const char* const options[] = {" &Recommended Parts", " &Additional Parts", " &Miscellaneous Parts", " &Notes"};
    auto* group = new QButtonGroup(this);
    auto* optionRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        optParts[i] = new QRadioButton(options[i], this);
        optParts[i]->setObjectName(QString("optParts_%1").arg(i));
        group->addButton(optParts[i], i);
        optionRow->addWidget(optParts[i]);
    }
    // A button is checked from the start, so chosenOption has an answer before Form_Load chooses
    // one.
    optParts[Recommended]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &frmObjViewr::optParts_Click);

    // The grid starts with one empty row, as ClearPartsGrid leaves it.
    m_parts = new forms::RecordSetModel(db::RecordSet(kPartHeadings, {QVariantList(kPartHeadings.size())}), {}, {}, this);
    m_parts->setColumnAlignment(2, Qt::AlignCenter);
    m_parts->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    grdParts = new QTableView(this);
    grdParts->setObjectName("grdParts");
    grdParts->setModel(m_parts);
    grdParts->verticalHeader()->hide();
    grdParts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    forms::ListKeys::readOnly(grdParts);
    grdParts->setSelectionMode(QAbstractItemView::NoSelection);
    const double widths[] = {2775, 4950, 500, 900};
    for (int c = 0; c < 4; ++c)
        grdParts->setColumnWidth(c, Twips::columnWidthTwips(grdParts, widths[c]));
    platform::stretchColumn(grdParts, 1);
    grdParts->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // The notes box and the parts grid share the space below the options; optParts_Click shows one
    // and hides the other.
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName("txtNotes");
    txtNotes->setReadOnly(true);
    txtNotes->hide();

    cmdDelete = namedButton("cmdDelete", "&Delete Job");
    cmdEdit = namedButton("cmdEdit", "&Edit Job");
    cmdAdd = namedButton("cmdAdd", "&Add Job");
    cmdSave = namedButton("cmdSave", "&Save / Print");
    cmdExit = namedButton("cmdExit", "E&XIT");
    // These buttons stay off until a job is chosen. lstServOp_Click turns on Delete and Edit; Save
    // comes on after a delete, an edit or showSave(true).
    for (QPushButton* b : {cmdDelete, cmdEdit, cmdSave})
        b->setEnabled(false);
    connect(cmdDelete, &QPushButton::clicked, this, &frmObjViewr::cmdDelete_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmObjViewr::cmdEdit_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmObjViewr::cmdAdd_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmObjViewr::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmObjViewr::cmdExit_Click);

    auto* right = new QVBoxLayout;
    right->addLayout(countRow);
    right->addLayout(amounts);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(lstServOp, 1);
    top->addLayout(right);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 2);
    main->addLayout(optionRow);
    main->addWidget(grdParts, 3);
    main->addWidget(txtNotes, 3);
    main->addLayout(buttonRow({cmdDelete, cmdEdit, cmdAdd, cmdSave, cmdExit}));
    watchBoxes();
}

void frmObjViewr::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    // Each activation calls Form_Activate, which only does work while m_refresh is set.
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmObjViewr::Form_Activate);
    ClearPartsGrid();
    LoadServiceJobList();
    // A proposal whose first job text starts with '*' opens on miscellaneous parts.
    const bool custom = lstServOp->count() > 0 && lstServOp->item(0)->text().startsWith('*');
    choose(custom ? Miscellaneous : Recommended);
    // This clears review-only mode, so that mode holds only if CalledByServOpForm runs after
    // Form_Load.
    m_reviewOnly = false;
}

void frmObjViewr::Form_Activate()
{
    if (!m_refresh)
        return;
    m_refresh = false;
    // The job window may have given its job up: the list is read again, keeping the place.
    const int row = lstServOp->currentRow();
    LoadServiceJobList();
    // The reload already selects row 0, so only a later row needs to be restored. If the list
    // shrank, e.g. from 4 jobs to 3 while row 3 was current, the selection stays on row 0.
    if (row > 0 && row < lstServOp->count())
        lstServOp->setCurrentRow(row);
}

void frmObjViewr::CalledByServOpForm()
{
    m_reviewOnly = true;
    cmdAdd->setEnabled(false);
}

void frmObjViewr::showSave(bool shown)
{
    cmdSave->setVisible(shown);
    // Hiding the button leaves its enabled state alone; showing it also enables it.
    if (shown)
        cmdSave->setEnabled(true);
}

void frmObjViewr::LoadServiceJobList()
{
    // Blocking signals stops clear and addItem from running lstServOp_Click for each row. The
    // selection of row 0 then runs it once, by hand.
    const QSignalBlocker quiet(lstServOp);
    lstServOp->clear();
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot) {
        const ServiceJob& job = Xwdeclr::ProposalJob(slot);
        // The text is the code, a space, then the description, so a '*' in the code appears in the
        // text that TestForCustomJob checks.
        lstServOp->addItem(job.JobCode + ' ' + job.JobDesc);
    }
    if (lstServOp->count() > 0) {
        lstServOp->setCurrentRow(0);
        lstServOp_Click();
    }
}

void frmObjViewr::lstServOp_Click()
{
    DisplayServiceJobCharges();
    TestForCustomJob();
    DisplayPartsGrid();
    cmdDelete->setEnabled(true);
    cmdEdit->setEnabled(true);
}

void frmObjViewr::DisplayServiceJobCharges()
{
    const int row = lstServOp->currentRow();
    if (row < 0)
        return;
    const ServiceJob& job = Xwdeclr::ProposalJob(row);
    txtTime->setText(XwFormat::number(job.ServTime, "##.#"));
    txtRate->setText(XwFormat::money(job.ServRate));
    // The parts total is the sum of the recommended, additional and miscellaneous costs.
    txtPartsTtl->setText(XwFormat::money(job.ReCpartsCost() + job.AdDpartsCost() + job.MisCpartsCost()));
    txtSupply->setText(XwFormat::money(job.MiscSupply));
    txtEnviron->setText(XwFormat::money(job.EnviroCharge));
    txtMounting->setText(XwFormat::money(job.TireMount));
    txtNotes->setPlainText(job.ServiceNotes);
    // The position counts from 1. The total is the number of proposal slots.
    lblCount[0]->setText(QString::number(row + 1));
    lblCount[2]->setText(QString::number(Xwdeclr::ProposalSlots()));
}

void frmObjViewr::TestForCustomJob()
{
    const int row = lstServOp->currentRow();
    if (row < 0)
        return;
    // A '*' anywhere in the row text marks a custom job. A standard job shows the option
    // remembered at the last custom job, which is Recommended until a custom job has been shown.
    if (!lstServOp->item(row)->text().contains('*')) {
        choose(m_rememberedOption);
        optParts[Recommended]->setEnabled(true);
        optParts[Additional]->setEnabled(true);
        return;
    }
    // The option is remembered before the buttons are disabled. Recommended or Additional falls
    // back to Miscellaneous; Miscellaneous or Notes is kept.
    m_rememberedOption = chosenOption();
    optParts[Recommended]->setEnabled(false);
    optParts[Additional]->setEnabled(false);
    if (m_rememberedOption == Recommended || m_rememberedOption == Additional)
        choose(Miscellaneous);
}

void frmObjViewr::ClearPartsGrid()
{
    // One empty row while there is no line.
    m_parts->setRecords(db::RecordSet(kPartHeadings, {QVariantList(kPartHeadings.size())}));
}

void frmObjViewr::DisplayPartsGrid()
{
    // The single empty row stays for Notes, for no selection and for a job with no lines of this
    // kind.
    ClearPartsGrid();
    const int row = lstServOp->currentRow();
    const int option = chosenOption();
    if (row < 0 || option == Notes)
        return;
    const ServiceJob& job = Xwdeclr::ProposalJob(row);
    // Part lines are numbered from 1 to count. Missing fields come out empty through value(), and
    // fields past the fourth are dropped.
    const int count = option == Recommended ? job.RecItemCount() : option == Additional ? job.AddItemCount() : job.MiscItemCount();
    QVector<QVariantList> lines;
    for (int i = 1; i <= count; ++i) {
        const QString line = option == Recommended ? job.GetItemRecParts(i)
                             : option == Additional ? job.GetItemAddParts(i)
                                                    : job.GetItemMiscParts(i);
        const QStringList fields = line.split('\t');
        lines << QVariantList{fields.value(0), fields.value(1), fields.value(2), fields.value(3)};
    }
    // The empty row goes once a line is there.
    if (!lines.isEmpty())
        m_parts->setRecords(db::RecordSet(kPartHeadings, lines));
}

int frmObjViewr::chosenOption() const
{
    for (int i = 0; i < 4; ++i)
        if (optParts[i]->isChecked())
            return i;
    // With no button checked, the answer falls back to Recommended.
    return Recommended;
}

void frmObjViewr::choose(int option)
{
    optParts[option]->setChecked(true);
    // setChecked does not emit idClicked, so the display is updated by calling optParts_Click
    // directly.
    optParts_Click(option);
}

void frmObjViewr::optParts_Click(int index)
{
    const bool notes = index == Notes;
    txtNotes->setVisible(notes);
    grdParts->setVisible(!notes);
    if (!notes)
        DisplayPartsGrid();
}

void frmObjViewr::CopyLastServiceJobTo(int dest, int source)
{
    // The whole job moves, object and all: a window or lookup holding it follows it there.
    Xwdeclr::ProposalJob(source);
    // Both slots hold the same job until removeJob empties the source slot.
    Xwdeclr::ProposalJobs[size_t(dest)] = Xwdeclr::ProposalJobs[size_t(source)];
}

void frmObjViewr::removeJob(int slot)
{
    // n is the number of jobs. For example, with jobs A, B, C, D (n = 4), deleting slot 1 moves D
    // there and leaves A, D, C, so the order is not kept.
    const int n = Xwdeclr::ProposalSlots();
    if (slot != n - 1) {
        CopyLastServiceJobTo(slot, n - 1);
        // The current job stays current in its new place.
        if (Xwdeclr::CurrentJobIndex == n - 1)
            Xwdeclr::CurrentJobIndex = qint16(slot);
    }
    // The last job's slot becomes the empty spare.
    Xwdeclr::ProposalJobs.resize(size_t(n));
    Xwdeclr::ProposalJobs[size_t(n - 1)] = nullptr;
    // The count drops by one, which is the range LoadServiceJobList reads.
    Xwdeclr::ProposalJobCount = qint16(n - 1);
}

void frmObjViewr::cmdDelete_Click()
{
    const int row = lstServOp->currentRow();
    // The job window's SAVE would write into the job that took the place of its job.
    if (row >= 0 && row == JobEditor::editedSlot()) {
        platform::msgBox("This job is open in its job window.\nSave it or leave it without saving, then delete it.",
                         platform::Buttons::Ok, platform::Icon::Information);
        // Back from the job window, the list shows what was saved there.
        m_refresh = true;
        JobEditor::bringLoadedToFront();
        return;
    }
    // In review-only mode, the last remaining job resets the proposal's jobs through
    // NewProposalJobs; otherwise the row is removed. Either way the window closes without
    // reloading.
    if (m_reviewOnly) {
        if (lstServOp->count() < 2)
            XwSupprt::NewProposalJobs();
        else if (row >= 0)
            removeJob(row);
        closeWindow();
        return;
    }
    // In normal mode, the last job stays and the window closes.
    if (lstServOp->count() < 2) {
        // A proposal's last job goes only with the proposal itself.
        platform::msgBox("Click on Delete to Remove Proposal");
        closeWindow();
        return;
    }
    if (row < 0)
        return;
    removeJob(row);
    // The reload selects row 0 after any delete.
    LoadServiceJobList();
    // A job window still open saves later: the review must show its job as that SAVE leaves it.
    m_refresh = JobEditor::anyLoaded();
    cmdSave->setEnabled(true);
}

void frmObjViewr::cmdEdit_Click()
{
    const int row = lstServOp->currentRow();
    if (row < 0)
        return;
    // The flag is set before the check, so that both an existing job window and a newly opened one
    // lead to a reload on return.
    m_refresh = true;
    // One job window at a time, as in the job list: the one loaded keeps its job.
    if (JobEditor::bringLoadedToFront())
        return;
    // Edit stays off until the next row choice turns it on again.
    cmdEdit->setEnabled(false);
    // The current index and code are set before any job window is shown.
    Xwdeclr::CurrentJobIndex = qint16(row);
    Xwdeclr::CurrentJobCode = Xwdeclr::ProposalJob(row).JobCode;
    const QString code = Xwdeclr::CurrentJobCode;
    // A kit job is a list of parts like a custom job: the standard job window would reset its
    // notes and keep its hours as a guide under the kit's code.
    const bool fork = code.startsWith("*F"), tire = code.startsWith("*T");
    // These code prefixes open the custom job window; every other code opens the standard one.
    if (code.startsWith("*C") || code.startsWith("*VKT") || fork || tire) {
        // A fork or tire job's window shows the job behind its lookup, as when the operation
        // window starts it: a hidden one could not be saved. A lookup left open by an earlier job
        // window was opened for that one: this window gets its own.
        for (const XwWindows::Window lookup : {XwWindows::Window::frmForkSel, XwWindows::Window::frmTireSel})
            XwWindows::unload(lookup);
        if (auto* job = XwWindows::loadAs<CustomJobReceiver>(XwWindows::Window::frmJobCust)) {
            XwWindows::show(XwWindows::Window::frmJobCust);
            job->ReloadCustPartsData();
        }
        if (fork)
            XwWindows::show(XwWindows::Window::frmForkSel);
        else if (tire)
            XwWindows::show(XwWindows::Window::frmTireSel);
    } else {
        XwWindows::show(XwWindows::Window::frmJobForm);
    }
    cmdSave->setEnabled(true);
}

void frmObjViewr::cmdAdd_Click()
{
    // Adding goes through the operation window, which is told it was called from here. The viewer
    // closes even if that window does not load.
    if (auto* servOp = XwWindows::loadAs<ServOpLink>(XwWindows::Window::frmServOp)) {
        servOp->CalledByObjectViewer();
        XwWindows::show(XwWindows::Window::frmServOp);
    }
    closeWindow();
}

void frmObjViewr::cmdSave_Click()
{
    // The proposal goes on to the travel and transport window, and this window stays open.
    XwWindows::show(XwWindows::Window::frmTrvlTran);
}

void frmObjViewr::cmdExit_Click()
{
    closeWindow();
}
