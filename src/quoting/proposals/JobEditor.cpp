/*
 * Makes the job window itself the Figures that JobCalculator reads and writes. figureWidget maps
 * each Figure to its label or box, and figureText and showFigure go through it. wireCharges, run
 * once the window has built its controls, sends typing to the Calc slots, mirrors rate and hours
 * between the tabs, and sets m_entered. m_entered, the notes' modified flag and holdsWork decide
 * whether exit or a proposal save gives the job up. The static members look at whichever of
 * frmJobForm and frmJobCust is loaded. Lookups opened here are kept in m_pickers and unloaded on
 * close.
 */
#include "JobEditor.h"

#include "JobBoxes.h"
#include "JobCalculator.h"
#include "JobPicks.h"
#include "ProposalJobs.h"
#include "XwSupprt.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "platform/Sheet.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

using JobBoxes::amount;

JobEditor::JobEditor(const QString& name, const QString& caption, const QString& sourceWord, QWidget* parent)
    : XwChildWindow(name, caption, parent), m_sourceWord(sourceWord)
{
}

void JobEditor::wireCharges()
{
    // The two tabs show one rate and one number of hours: a key in either box copies its text to
    // the other, then the totals of its own tab follow.
    const auto mirror = [this](QLineEdit* from, QLineEdit* to, void (JobEditor::*then)()) {
        // textEdited fires only for the user's edits, not for setText, so copying into the other
        // box does not set off that box's own mirror and loop back.
        connect(from, &QLineEdit::textEdited, this, [this, to, then](const QString& t) {
            to->setText(t);
            (this->*then)();
        });
    };
    mirror(txtRate1, txtRate2, &JobEditor::CalcLaborPercentage);
    mirror(txtHours1, txtHours2, &JobEditor::CalcLaborPercentage);
    connect(txtLaborRate, &QLineEdit::textEdited, this, &JobEditor::CalcLaborPercentage);
    connect(txtPartsRate, &QLineEdit::textEdited, this, &JobEditor::CalcPartsPercentage);
    // Typing on the Labor / Notes tab copies back to the first tab, but updates only the procedure
    // total.
    mirror(txtRate2, txtRate1, &JobEditor::CalcProcedureTotal);
    mirror(txtHours2, txtHours1, &JobEditor::CalcProcedureTotal);
    // editingFinished comes on Enter or when the box loses focus, which is when the charge is
    // rounded and kept.
    connect(txtEnviron, &QLineEdit::editingFinished, this, &JobEditor::txtEnviron_LostFocus);
    for (QLineEdit* typed : {txtRate1, txtRate2, txtHours1, txtHours2, txtEnviron})
        connect(typed, &QLineEdit::textEdited, this, [this] { m_entered = true; });
    connect(cmdCopy, &QPushButton::clicked, this, &JobEditor::cmdCopy_Click);
    connect(cmdDlrItem, &QPushButton::clicked, this, &JobEditor::cmdDlrItem_Click);
    connect(cmdPartSearch, &QPushButton::clicked, this, &JobEditor::cmdPartSearch_Click);
    connect(cmdVKT, &QPushButton::clicked, this, &JobEditor::cmdVKT_Click);
    connect(cmdReman, &QPushButton::clicked, this, &JobEditor::cmdReman_Click);
}

QString JobEditor::figureText(JobCalculator::Figure figure) const
{
    const QWidget* w = figureWidget(figure);
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    // Anything that is not a QLabel is taken to be a QLineEdit, so figureWidget must map each
    // Figure to one of the two.
    return static_cast<const QLineEdit*>(w)->text();
}

void JobEditor::showFigure(JobCalculator::Figure figure, const QString& text)
{
    QWidget* w = figureWidget(figure);
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else
        static_cast<QLineEdit*>(w)->setText(text);
}

QWidget* JobEditor::figureWidget(JobCalculator::Figure figure) const
{
    using F = JobCalculator::Figure;
    switch (figure) {
    case F::Parts: return lblParts;
    case F::PartsPercent: return txtPartsRate;
    case F::MiscParts: return lblMiscParts;
    case F::Rate1: return txtRate1;
    case F::Hours1: return txtHours1;
    case F::LaborTotal: return lblLaborTtl;
    case F::LaborPercent: return txtLaborRate;
    case F::MiscLabor: return lblMiscLabor;
    case F::ShopSupplies: return txtTtlSupply;
    case F::Environ: return txtEnviron;
    case F::Rate2: return txtRate2;
    case F::Hours2: return txtHours2;
    case F::Grand: return lblGrand;
    case F::EnviroSupplies: return lblEnviro;
    case F::LaborCharge: return lblLbrTotal;
    case F::ProcedureTotal: return lblProcTotal;
    }
    return nullptr;
}

void JobEditor::CalcLaborPercentage()
{
    JobCalculator::laborPercentage(*this);
}

void JobEditor::CalcPartsPercentage()
{
    JobCalculator::partsPercentage(*this);
}

void JobEditor::CalcProcedureTotal()
{
    JobCalculator::procedureTotal(*this);
}

void JobEditor::showPartsTotal(double total)
{
    JobCalculator::partsTotal(*this, total);
}

void JobEditor::showEnviroSupplies(const char* pattern)
{
    // Uses the charge txtEnviron shows now, whereas Add to Job uses the charge the job keeps.
    JobCalculator::enviroSupplies(*this, amount(txtEnviron), pattern);
}

void JobEditor::txtEnviron_LostFocus()
{
    keepEnvironCharge(JobCalculator::environLeft(*this));
}

void JobEditor::cmdCopy_Click()
{
    // A null job means the clerk has already been told and the window closed, so there is nothing
    // to do.
    ServiceJob* job = m_job.write();
    if (!job)
        return;
    // Uses job->EnviroCharge, the charge keepEnvironCharge stored, not the box's current text.
    JobCalculator::enviroSupplies(*this, job->EnviroCharge, TotalPattern);
    // txtTtlSupply is read after enviroSupplies, so the job takes the shop supplies as shown.
    job->MiscSupply = amount(txtTtlSupply);
    m_entered = true;
    suppliesAdded();
    // Moves to the last tab, Labor / Notes.
    SSTab1->setCurrentIndex(SSTab1->count() - 1);
    Timer1->start(100);
}

void JobEditor::laborTabShown()
{
    txtHours2->setFocus();
    cmdExit->setEnabled(true);
    // Recomputes from Rate2 and Hours2 and the figures already shown, so the totals match the tab
    // the clerk now sees.
    CalcProcedureTotal();
}

void JobEditor::writeLabor(ServiceJob& job) const
{
    job.ServRate = amount(txtRate2);
    job.ServTime = amount(txtHours2);
    job.ServiceNotes = txtInst->toPlainText();
    job.MiscSupply = amount(txtTtlSupply);
}

void JobEditor::showMiscParts(platform::Sheet& sheet) const
{
    const ServiceJob* held = m_job.read();
    if (!held)
        return;
    const ServiceJob& job = *held;
    for (int i = 1; i <= job.MiscItemCount(); ++i) {
        sheet.setText(i, 1, job.MiscPNcode(i));
        sheet.setText(i, 2, job.MiscPNDesc(i));
        sheet.setText(i, 3, XwFormat::number(job.MiscPNQty(i), "##0.#"));
        sheet.setText(i, 4, XwFormat::number(job.MiscPNPrice(i), "#,###.00"));
    }
}

bool JobEditor::holdsWork(const ServiceJob& job)
{
    // Example: a job whose only content is a MiscSupply of 12.50 holds work, though it was not
    // saved before.
    return savedBefore(job) || job.MiscSupply != 0 || job.EnviroCharge != 0;
}

bool JobEditor::savedBefore(const ServiceJob& job)
{
    return job.ServRate != 0 || job.ServTime != 0 || !job.ServiceNotes.isEmpty() || job.RecItemCount() > 0
           || job.AddItemCount() > 0 || job.MiscItemCount() > 0 || job.TireMount != 0;
}

bool JobEditor::givenUpOnExit() const
{
    const ServiceJob* job = m_job.read();
    if (!job || holdsWork(*job))
        return false;
    // Typing notes counts as entered through the document's modified flag, since txtInst has no
    // textEdited connection.
    const bool entered = m_entered || txtInst->document()->isModified();
    // The job is given up when nothing was entered, or when what was entered leaves lblProcTotal
    // at 0. A procedure total of 191.25 keeps it.
    return !entered || amount(lblProcTotal) == 0;
}

bool JobEditor::bringLoadedToFront()
{
    return XwSupprt::BringJobWindowToFront();
}

bool JobEditor::anyLoaded()
{
    return XwWindows::loaded(XwWindows::Window::frmJobForm) || XwWindows::loaded(XwWindows::Window::frmJobCust);
}

void JobEditor::giveUpUntouchedJobs()
{
    for (const XwWindows::Window window : {XwWindows::Window::frmJobForm, XwWindows::Window::frmJobCust}) {
        auto* editor = qobject_cast<JobEditor*>(XwWindows::loaded(window));
        // The custom window, while its list is shown, edits no job and is skipped.
        const ServiceJob* job = editor && editor->editsJob() ? editor->m_job.read() : nullptr;
        if (!job || editor->m_entered || editor->txtInst->document()->isModified())
            continue;
        // The travel window gives every job the zone's rate: a rate alone is no work.
        ServiceJob work = *job;
        // Works on a copy with the rate zeroed, so a job holding only the zone rate counts as
        // holding no work.
        work.ServRate = 0;
        if (!holdsWork(work))
            editor->giveUpJob();
    }
}

int JobEditor::editedSlot()
{
    for (const XwWindows::Window window : {XwWindows::Window::frmJobForm, XwWindows::Window::frmJobCust}) {
        QWidget* loaded = XwWindows::loaded(window);
        if (!loaded)
            continue;
        const auto* editor = qobject_cast<const JobEditor*>(loaded);
        // Returns from the first loaded window, checking frmJobForm first. If that window edits no
        // job, the result is -1 without frmJobCust being looked at.
        return editor && editor->editsJob() ? editor->m_job.handle().slot() : -1;
    }
    return -1;
}

bool JobEditor::editsAnotherJob(const QString& jobCode)
{
    const int slot = editedSlot();
    // The same job is being edited when the slot is valid and its JobCode equals the first seven
    // characters of jobCode, so nothing stands in the way.
    if (slot >= 0 && slot < Xwdeclr::ProposalSlots() && Xwdeclr::ProposalJob(slot).JobCode == jobCode.left(7))
        return false;
    // Otherwise the loaded window comes to the front. The result is false only when no job window
    // is loaded.
    return bringLoadedToFront();
}

void JobEditor::openPicker(XwWindows::Window picker)
{
    // Each picker is recorded once, so closeEvent unloads it once.
    if (!m_pickers.contains(picker))
        m_pickers << picker;
    // The kit lookup opens its number search for the same window.
    if (picker == XwWindows::Window::frmVKT && !m_pickers.contains(XwWindows::Window::frmNbrSearch))
        m_pickers << XwWindows::Window::frmNbrSearch;
    if (picker == XwWindows::Window::frmLineItem)
        JobPicks::openLineItems(m_sourceWord);
    else
        JobPicks::openLookup(picker, m_sourceWord);
}

void JobEditor::cmdDlrItem_Click()
{
    openPicker(XwWindows::Window::frmLineItem);
}

void JobEditor::cmdPartSearch_Click()
{
    openPicker(XwWindows::Window::frmOEMparts);
}

void JobEditor::cmdVKT_Click()
{
    openPicker(XwWindows::Window::frmVKT);
}

void JobEditor::cmdReman_Click()
{
    openPicker(XwWindows::Window::frmReman);
}

void JobEditor::closeEvent(QCloseEvent* event)
{
    // The lookups are unloaded before the base closeEvent runs, so none outlives the window it
    // hands picks to.
    for (const XwWindows::Window picker : std::as_const(m_pickers))
        XwWindows::unload(picker);
    m_pickers.clear();
    XwChildWindow::closeEvent(event);
}

bool JobEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgTruckInfo && event->type() == QEvent::MouseButtonRelease) {
        Xwdeclr::ShowTruckData();
        // The release is consumed, so the base filter never sees a click on the truck image.
        return true;
    }
    return XwChildWindow::eventFilter(watched, event);
}
