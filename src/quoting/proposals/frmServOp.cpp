/*
 * Builds a proposal's job choices: the clerk picks a truck brand, then a model range, then ticks
 * the service operation areas the catalogue offers for that model, and Jobs opens the job
 * description window for them. Brand and model lookups store their codes and names in Xwdeclr
 * globals, and the ticked areas' first letters go to Xwdeclr::SelectedServiceOps. After Jobs,
 * brand and model stay fixed as labels and the sent ticks turn grey, so a later Jobs sends only
 * new ones. Side buttons start custom, kit, fork, chain and tire jobs. m_addJob, set when the
 * review window opens this one, sends Return and Review back there.
 */
#include "frmServOp.h"

#include "JobEditor.h"
#include "ProposalJobs.h"
#include "ServiceCatalog.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/BrandTable.h"
#include "db/DbError.h"
#include "db/JobAreaTable.h"
#include "db/JobsTable.h"
#include "db/ModelTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "links/JobCustLink.h"
#include "links/ObjViewrLink.h"
#include "platform/Beeper.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Added to the messages about gaps in the catalogue.
const QString kHelpDesk = QStringLiteral("Contact TORVAN Co. Help Desk");

} // namespace

frmServOp::frmServOp(QWidget* parent)
    : XwChildWindow("frmServOp", " Service Operation Selection Form ", parent)
{
    cboBrand = new QComboBox(this);
    cboBrand->setObjectName("cboBrand");
    cboBrand->setEditable(true);
    // Typed text never becomes a new brand; a brand is only ever one from the list.
    cboBrand->setInsertPolicy(QComboBox::NoInsert);
    // m_brand holds the brand text the box goes back to when it loses the focus.
    XwSupprt::AttachTypeAhead(cboBrand, &m_brand);
    lstModel = new QListWidget(this);
    lstModel->setObjectName("lstModel");
    forms::ListKeys::readOnly(lstModel);
    // Models show sorted whatever order the catalogue returns.
    lstModel->setSortingEnabled(true);
    picServOp = new QWidget(this);
    picServOp->setObjectName("picServOp");
    // The layout is filled with one check box per service area in CreateServOpCkBox.
    new QVBoxLayout(picServOp);
    txtQuote = new QPlainTextEdit(this);
    txtQuote->setObjectName("txtQuote");
    txtQuote->setReadOnly(true);
    // Four text lines high at most.
    txtQuote->setMaximumHeight(txtQuote->fontMetrics().height() * 4);
    lblBrand = new QLabel(this);
    lblBrand->setObjectName("lblBrand");
    // Hidden until Jobs fixes the brand and model.
    lblBrand->hide();
    lblModel = new QLabel(this);
    lblModel->setObjectName("lblModel");
    lblModel->hide();

    cmdJobs = namedButton("cmdJobs", "&Jobs");
    cmdExit = namedButton("cmdExit", "&Return");
    cmdReview = namedButton("cmdReview", "Review &Proposal");
    cmdCustJob = namedButton("cmdCustJob", "&Custom Job");
    cmdVKT = namedButton("cmdVKT", "&VKT Kits");
    cmdForks = namedButton("cmdForks", "&Forks");
    cmdChains = namedButton("cmdChains", "C&hains");
    cmdTires = namedButton("cmdTires", "&Tires");
    connect(cmdJobs, &QPushButton::clicked, this, &frmServOp::cmdJobs_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmServOp::cmdExit_Click);
    connect(cmdReview, &QPushButton::clicked, this, &frmServOp::cmdReview_Click);
    connect(cmdCustJob, &QPushButton::clicked, this, &frmServOp::cmdCustJob_Click);
    connect(cmdVKT, &QPushButton::clicked, this, &frmServOp::cmdVKT_Click);
    connect(cmdForks, &QPushButton::clicked, this, &frmServOp::cmdForks_Click);
    connect(cmdChains, &QPushButton::clicked, this, &frmServOp::cmdChains_Click);
    connect(cmdTires, &QPushButton::clicked, this, &frmServOp::cmdTires_Click);

    // Letters typed into the brand box are upper case; after each key the box completes.
    Xwdeclr::InstallKeyFilter(cboBrand, "1");
    connect(cboBrand, &QComboBox::activated, this, &frmServOp::brandChosen);
    // A model is chosen by selecting it: the current row a list takes on getting the focus is no choice.
    connect(lstModel, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = lstModel->selectedItems();
        if (!chosen.isEmpty())
            lstModel_Click(chosen.first()->text());
    });

    // Once brand and model are fixed, the labels take the places of their boxes, under the
    // headings.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Brand", this), 0, 0);
    grid->addWidget(cboBrand, 1, 0);
    // Same cell as cboBrand: only one of the two shows at a time.
    grid->addWidget(lblBrand, 1, 0);
    grid->addWidget(new QLabel("Model Range", this), 2, 0);
    grid->addWidget(lstModel, 3, 0);
    grid->addWidget(lblModel, 3, 0, Qt::AlignTop);
    grid->addWidget(new QLabel("Service Operations", this), 0, 1);
    grid->addWidget(picServOp, 1, 1, 3, 1, Qt::AlignTop);
    auto* special = new QVBoxLayout;
    for (QPushButton* b : {cmdCustJob, cmdVKT, cmdForks, cmdChains, cmdTires})
        special->addWidget(b);
    special->addStretch();
    grid->addLayout(special, 0, 2, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(txtQuote);
    main->addLayout(grid, 1);
    main->addLayout(buttonRow({cmdJobs, cmdReview, cmdExit}));
    watchBoxes();
    // Typing goes to the combo's line edit, so its focus changes are watched there too.
    if (cboBrand->lineEdit())
        cboBrand->lineEdit()->installEventFilter(this);
}

void frmServOp::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    // A window reused for a new proposal starts outside the review's add-job mode.
    m_addJob = false;
    try {
        // A DbError from either is shown; if the areas fail, the brands are not filled.
        CreateServOpCkBox();
        FillBrandCombo();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    if (Xwdeclr::QuoteHeading.isEmpty()) {
        txtQuote->hide();
    } else {
        txtQuote->setPlainText("Preparing Quote on:\n" + Xwdeclr::QuoteHeading);
        txtQuote->show();
    }
    cboBrand->setFocus();
    // Review is offered only once the review window calls CalledByObjectViewer or EnableReview.
    cmdReview->setEnabled(false);
}

void frmServOp::CalledByObjectViewer()
{
    // Opened from the review window: Return and Review go back to it.
    m_addJob = true;
    cmdReview->setEnabled(true);
}

void frmServOp::EnableReview()
{
    cmdReview->setEnabled(true);
}

void frmServOp::CreateServOpCkBox()
{
    namespace a = db::jobarea;
    const db::RecordSet rs = ServiceCatalog::AreaNames(Xwdeclr::DbConnection());
    // Boxes from an earlier load are deleted so reloading does not add them twice.
    for (QCheckBox* box : chkServOp)
        delete box;
    chkServOp.clear();
    for (int r = 0; r < rs.rowCount(); ++r) {
        // A box's caption is the area's description; its first letter is what DisplayJobSelections
        // and GetServiceOps match and pass on.
        auto* box = new QCheckBox(rs.value(r, a::DESCRIPTION).toString(), picServOp);
        box->setObjectName(QStringLiteral("chkServOp_%1").arg(r));
        box->installEventFilter(this);
        picServOp->layout()->addWidget(box);
        chkServOp.push_back(box);
    }
    // Boxes made after the window's controls would come last in the Tab order: put them between
    // the model list and Jobs, where the clerk goes next.
    QWidget* previous = lstModel;
    for (QCheckBox* box : chkServOp) {
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, cmdJobs);
}

void frmServOp::FillBrandCombo()
{
    const db::RecordSet rs = ServiceCatalog::BrandNames(Xwdeclr::DbConnection());
    QStringList names;
    for (int r = 0; r < rs.rowCount(); ++r)
        names << rs.value(r, db::tblbrand::BrandName).toString();
    // Case-insensitive order.
    names.sort(Qt::CaseInsensitive);
    cboBrand->clear();
    cboBrand->addItems(names);
    // No brand shows as chosen until the clerk picks one.
    cboBrand->setEditText(QString());
}

void frmServOp::FillModelListBox()
{
    lstModel->clear();
    // Leading and trailing spaces do not stop a match.
    const QString brand = cboBrand->currentText().trimmed();
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet found = ServiceCatalog::BrandCode(conn, brand);
        // An unknown brand clears both the box and m_brand, so focus-out restores nothing, and
        // sends the clerk back to the box.
        if (found.isEmpty()) {
            platform::beep();
            platform::msgBox("Select Truck Brand from List", platform::Buttons::Ok, platform::Icon::Information);
            m_brand.clear();
            cboBrand->setEditText(QString());
            cboBrand->setFocus();
            return;
        }
        Xwdeclr::BrandCode = found.value(0, db::tblbrand::Brand).toString();
        Xwdeclr::ProposalBrand = cboBrand->currentText();
        const db::RecordSet models = ServiceCatalog::Models(conn, Xwdeclr::BrandCode);
        // Filling the list emits no selection signals, so filling alone chooses no model.
        const QSignalBlocker quiet(lstModel);
        for (int r = 0; r < models.rowCount(); ++r)
            lstModel->addItem(models.value(r, db::model::MODEL).toString());
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmServOp::lstModel_Click(const QString& model)
{
    namespace m = db::model;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet rows = ServiceCatalog::ModelRows(conn, model);
        if (rows.isEmpty()) {
            platform::msgBox("Couldn't find Service Operations for " + model + "\n" + kHelpDesk);
            // Nothing can be chosen for a model the catalogue does not know.
            m_ops.clear();
            DisplayJobSelections();
            return;
        }
        Xwdeclr::ModelCode = rows.value(0, m::CODE).toString();
        Xwdeclr::ProposalModel = model;
        // The job types are keyed on brand and model code joined: brand "AB" with code "12" gives
        // "AB12".
        const QString key = rows.value(0, m::BRAND).toString() + rows.value(0, m::CODE).toString();
        const db::RecordSet types = ServiceCatalog::JobTypes(conn, key);
        if (types.isEmpty()) {
            platform::msgBox("Couldn't find Service Jobs for " + key + "\n" + kHelpDesk);
            m_ops = QStringList{" ", " "};
            DisplayJobSelections();
            platform::msgBox("Contact TORVAN Co. about parts status of:\n\n" + cboBrand->currentText() + "\n" + model);
            return;
        }
        m_ops.clear();
        // Each job type gives its first letter; the boxes whose captions start with one of those
        // letters show.
        for (int r = 0; r < types.rowCount(); ++r)
            m_ops << types.value(r, db::jobs::TYPE).toString().left(1);
        DisplayJobSelections();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmServOp::DisplayJobSelections()
{
    for (QCheckBox* box : chkServOp) {
        // Every box is cleared first, so ticks from the previous model do not carry over.
        box->setCheckState(Qt::Unchecked);
        box->hide();
        const QString first = box->text().left(1);
        // Case-sensitive: a box "Brakes" shows for "B", not for "b".
        if (!first.isEmpty() && m_ops.contains(first, Qt::CaseSensitive))
            box->show();
    }
}

int frmServOp::GetServiceOps()
{
    // Every ticked operation: the window shows as many areas as the catalogue has.
    Xwdeclr::SelectedServiceOps.clear();
    // Only fully checked boxes count; the grey ones sent by an earlier Jobs are left out. Example:
    // with A sent and greyed, ticking C and pressing Jobs sends only C.
    for (QCheckBox* box : chkServOp)
        if (box->checkState() == Qt::Checked)
            Xwdeclr::SelectedServiceOps << box->text().left(1);
    return int(Xwdeclr::SelectedServiceOps.size());
}

void frmServOp::GreyOutSelections()
{
    // Grey marks the operations already sent to the job window.
    for (QCheckBox* box : chkServOp)
        if (box->checkState() == Qt::Checked)
            box->setCheckState(Qt::PartiallyChecked);
}

void frmServOp::cmdJobs_Click()
{
    // After a first Jobs the boxes are hidden and the labels stand for the choices.
    const bool haveBrand = !cboBrand->currentText().isEmpty() || lblBrand->isVisible();
    const bool haveModel = !lstModel->selectedItems().isEmpty() || lblModel->isVisible();
    if (haveBrand && haveModel) {
        if (GetServiceOps() == 0) {
            platform::msgBox("Service Operations must be selected");
            // The window is activated again after the message.
            activateWindow();
            return;
        }
        // The labels are set only the first time, so brand and model stay fixed for later Jobs.
        if (!lblBrand->isVisible()) {
            lblModel->setText(lstModel->selectedItems().first()->text());
            lblBrand->setText(cboBrand->currentText());
        }
        cboBrand->hide();
        lstModel->hide();
        lblModel->show();
        lblBrand->show();
        // A job list still open from the last Jobs starts over on the new operations.
        XwWindows::unload(XwWindows::Window::frmJobDescrip);
        XwWindows::show(XwWindows::Window::frmJobDescrip);
        GreyOutSelections();
    } else if (haveBrand) {
        platform::msgBox("Truck Model Range must be selected");
        lstModel->setFocus();
    } else {
        platform::msgBox("Truck Manufacturer must be selected");
        cboBrand->setFocus();
    }
}

void frmServOp::cmdExit_Click()
{
    // Opened from the review, Return goes back to it as Review does.
    if (m_addJob) {
        cmdReview_Click();
        return;
    }
    // Otherwise the travel and transport window follows.
    XwWindows::show(XwWindows::Window::frmTrvlTran);
    closeWindow();
}

void frmServOp::cmdReview_Click()
{
    // Null when the review window cannot be loaded.
    auto* review = XwWindows::loadAs<ObjViewrLink>(XwWindows::Window::frmObjViewr);
    if (m_addJob) {
        if (review) {
            XwWindows::show(XwWindows::Window::frmObjViewr);
            // In add-job mode the review shows with saving offered and this window closes.
            review->showSave(true);
        }
        closeWindow();
        return;
    }
    if (!review)
        return;
    // Otherwise the review learns it was opened from here and shows without saving, while this
    // window stays open.
    review->CalledByServOpForm();
    review->showSave(false);
    XwWindows::show(XwWindows::Window::frmObjViewr);
}

void frmServOp::cmdCustJob_Click()
{
    // Each special job becomes the current job: not while a job window edits another.
    if (JobEditor::bringLoadedToFront())
        return;
    auto* custom = XwWindows::loadAs<JobCustLink>(XwWindows::Window::frmJobCust);
    if (!custom)
        return;
    XwWindows::show(XwWindows::Window::frmJobCust);
    custom->ShowCustomJobList();
}

void frmServOp::cmdVKT_Click()
{
    // Pressed again while its window is open, the kit job goes on.
    if (JobEditor::editsAnotherJob("*VKT") || !XwWindows::isRegistered(XwWindows::Window::frmJobCust))
        return;
    // The kit job first: the window holds the job that is current as it opens.
    XwSupprt::SelectProposalJob("*VKT", "Kit Proposal");
    auto* custom = XwWindows::loadAs<JobCustLink>(XwWindows::Window::frmJobCust);
    if (!custom)
        return;
    XwWindows::show(XwWindows::Window::frmJobCust);
    custom->ProposeVKTjob();
}

void frmServOp::specialJob(const QString& jobText, const QString& description, XwWindows::Window lookup)
{
    if (!XwWindows::isRegistered(XwWindows::Window::frmJobCust) || JobEditor::editsAnotherJob(jobText))
        return;
    // A lookup left open by an earlier job window was opened for that window: this one gets its own.
    if (!XwWindows::loaded(XwWindows::Window::frmJobCust))
        XwWindows::unload(lookup);
    XwSupprt::SelectProposalJob(jobText, description);
    XwWindows::show(XwWindows::Window::frmJobCust);
    XwWindows::show(lookup);
}

void frmServOp::cmdForks_Click()
{
    specialJob("*Fork", "Proposal", XwWindows::Window::frmForkSel);
}

void frmServOp::cmdChains_Click()
{
    specialJob("*Chain", "Proposal", XwWindows::Window::frmChainSel);
}

void frmServOp::cmdTires_Click()
{
    specialJob("*Tire", "Proposal", XwWindows::Window::frmTireSel);
}

void frmServOp::brandChosen(int index)
{
    // m_brand takes the chosen text so focus-out keeps it.
    m_brand = cboBrand->itemText(index);
    // A brand completed as Tab leaves the box is taken when the focus is on the models already.
    QWidget* focus = QApplication::focusWidget();
    // Chosen from the box or its drop-down, the focus moves on to the model list, whose focus
    // event fills it.
    if (focus && (focus == cboBrand || cboBrand->isAncestorOf(focus) || focus->window()->windowType() == Qt::Popup))
        focusNextChild();
    else if (focus == lstModel)
        FillModelListBox();
}

bool frmServOp::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* brandEdit = cboBrand->lineEdit();
    if (watched == cboBrand || watched == brandEdit) {
        // Entering the brand box drops the models of the earlier brand; the list drops down only
        // when a person moved the focus.
        if (event->type() == QEvent::FocusIn) {
            lstModel->clear();
            if (cboBrand->count() > 0 && Xwdeclr::FocusMovedByPerson(event))
                Xwdeclr::DropDownCombo(cboBrand);
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Leaving the box, other than for its own drop-down, puts back the last brand chosen
            // and discards unmatched typing.
            cboBrand->setEditText(m_brand);
        }
    }
    // The models are read when a person brings the focus to the list.
    if (watched == lstModel && event->type() == QEvent::FocusIn && Xwdeclr::FocusMovedByPerson(event))
        FillModelListBox();
    // Enter moves on from the model list to the operations, as from every box of the window.
    if (watched == lstModel && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain Enter, or Enter on the keypad; with other modifiers the key passes through.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)) {
            focusNextChild();
            return true;
        }
    }
    return XwChildWindow::eventFilter(watched, event);
}
