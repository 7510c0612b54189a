#include "JobEditor.h"

#include "JobBoxes.h"
#include "JobCalculator.h"
#include "JobPicks.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "platform/Sheet.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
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
        connect(from, &QLineEdit::textEdited, this, [this, to, then](const QString& t) {
            to->setText(t);
            (this->*then)();
        });
    };
    mirror(txtRate1, txtRate2, &JobEditor::CalcLaborPercentage);
    mirror(txtHours1, txtHours2, &JobEditor::CalcLaborPercentage);
    connect(txtLaborRate, &QLineEdit::textEdited, this, &JobEditor::CalcLaborPercentage);
    connect(txtPartsRate, &QLineEdit::textEdited, this, &JobEditor::CalcPartsPercentage);
    mirror(txtRate2, txtRate1, &JobEditor::CalcProcedureTotal);
    mirror(txtHours2, txtHours1, &JobEditor::CalcProcedureTotal);
    connect(txtEnviron, &QLineEdit::editingFinished, this, &JobEditor::txtEnviron_LostFocus);
    connect(cmdCopy, &QPushButton::clicked, this, &JobEditor::cmdCopy_Click);
    connect(cmdDlrItem, &QPushButton::clicked, this, &JobEditor::cmdDlrItem_Click);
    connect(cmdPartSearch, &QPushButton::clicked, this, &JobEditor::cmdPartSearch_Click);
    connect(cmdVKT, &QPushButton::clicked, this, &JobEditor::cmdVKT_Click);
    connect(cmdReman, &QPushButton::clicked, this, &JobEditor::cmdReman_Click);
}

void JobEditor::CalcLaborPercentage()
{
    using namespace JobCalculator;
    if (laborEditable())
        lblLaborTtl->setText(XwFormat::number(laborTotal(amount(txtRate1), amount(txtHours1)), ChargePattern));
    lblMiscLabor->setText(XwFormat::number(percentOf(amount(lblLaborTtl), amount(txtLaborRate)), ChargePattern));
    txtTtlSupply->setText(XwFormat::number(sum(amount(lblMiscLabor), amount(lblMiscParts)), ChargePattern));
}

void JobEditor::CalcPartsPercentage()
{
    using namespace JobCalculator;
    lblMiscParts->setText(XwFormat::number(percentOf(amount(lblParts), amount(txtPartsRate)), ChargePattern));
    txtTtlSupply->setText(XwFormat::number(sum(amount(lblMiscLabor), amount(lblMiscParts)), ChargePattern));
}

void JobEditor::CalcProcedureTotal()
{
    using namespace JobCalculator;
    if (laborEditable())
        lblLbrTotal->setText(XwFormat::number(laborTotal(amount(txtRate2), amount(txtHours2)), TotalPattern));
    lblProcTotal->setText(XwFormat::number(sum(amount(lblLbrTotal), amount(lblGrand), amount(lblEnviro)), TotalPattern));
}

void JobEditor::showPartsTotal(double total)
{
    lblParts->setText(XwFormat::number(total, TotalPattern));
    lblGrand->setText(lblParts->text());
}

void JobEditor::showEnviroSupplies(const char* pattern)
{
    lblEnviro->setText(XwFormat::number(JobCalculator::sum(amount(txtTtlSupply), amount(txtEnviron)), pattern));
}

void JobEditor::txtEnviron_LostFocus()
{
    const double charge = JobCalculator::enteredCharge(amount(txtEnviron));
    txtEnviron->setText(XwFormat::number(charge, "###.00"));
    keepEnvironCharge(charge);
}

void JobEditor::cmdCopy_Click()
{
    ServiceJob& job = Xwdeclr::CurrentJob();
    lblEnviro->setText(XwFormat::number(JobCalculator::sum(amount(txtTtlSupply), job.EnviroCharge), TotalPattern));
    job.MiscSupply = amount(txtTtlSupply);
    suppliesAdded();
    SSTab1->setCurrentIndex(SSTab1->count() - 1);
    Timer1->start(100);
}

void JobEditor::laborTabShown()
{
    txtHours2->setFocus();
    cmdExit->setEnabled(true);
    CalcProcedureTotal();
}

void JobEditor::writeLabor(ServiceJob& job) const
{
    job.ServRate = amount(txtRate2);
    job.ServTime = amount(txtHours2);
    job.ServiceNotes = txtInst->toPlainText();
    job.MiscSupply = amount(txtTtlSupply);
}

void JobEditor::showMiscParts(platform::Sheet& sheet)
{
    const ServiceJob& job = Xwdeclr::CurrentJob();
    for (int i = 1; i <= job.MiscItemCount(); ++i) {
        sheet.setText(i, 1, job.MiscPNcode(i));
        sheet.setText(i, 2, job.MiscPNDesc(i));
        sheet.setText(i, 3, XwFormat::number(job.MiscPNQty(i), "##0.#"));
        sheet.setText(i, 4, XwFormat::number(job.MiscPNPrice(i), "#,###.00"));
    }
}

void JobEditor::cmdDlrItem_Click()
{
    JobPicks::openLineItems(m_sourceWord);
}

void JobEditor::cmdPartSearch_Click()
{
    JobPicks::openLookup(XwWindows::Window::frmOEMparts, m_sourceWord);
}

void JobEditor::cmdVKT_Click()
{
    JobPicks::openLookup(XwWindows::Window::frmVKT, m_sourceWord);
}

void JobEditor::cmdReman_Click()
{
    JobPicks::openLookup(XwWindows::Window::frmReman, m_sourceWord);
}

bool JobEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgTruckInfo && event->type() == QEvent::MouseButtonRelease) {
        Xwdeclr::ShowTruckData();
        return true;
    }
    return XwChildWindow::eventFilter(watched, event);
}
