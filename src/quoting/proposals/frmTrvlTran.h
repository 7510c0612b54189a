#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

#include <QDateTime>

namespace db {
class DbError;
}

// The last step of a proposal: prices it with the dealer's rates of one zone, adds travel and
// transport, shows the total, takes the follow-up and the proposal number, and saves and prints it.
class frmTrvlTran : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmTrvlTran(QWidget* parent = nullptr);

    QLabel* lblCustomer = nullptr;
    QComboBox* cboZone = nullptr;
    QLineEdit* txtDays = nullptr;
    QLabel* lblFollowup = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cboType = nullptr;
    QLabel* lblParts = nullptr;
    QLabel* lblTireMntg = nullptr;
    QLabel* lblEnviron = nullptr;
    QLabel* lblSupply = nullptr;
    QLabel* lblServHrs = nullptr;
    QLabel* lblLaborRate = nullptr;
    QLabel* lblLaborTtl = nullptr;
    QLineEdit* txtTrvHours = nullptr;
    QLineEdit* txtTrvlRate = nullptr;
    QLineEdit* txtTransHours = nullptr;
    QLineEdit* txtTransRate = nullptr;
    QLabel* lblTravelChrg = nullptr;
    QLabel* lblTransChrg = nullptr;
    QLabel* lblProposalTtl = nullptr;
    QLabel* lblInfo7 = nullptr; // "Old ID #"
    QLabel* lblQuoteID = nullptr;
    QLabel* lblInfo8 = nullptr; // "New ID #"
    QLineEdit* txtQuoteID = nullptr;
    QPushButton* cmdReuse = nullptr;
    QPushButton* cmdContinue = nullptr;
    QPushButton* cmdExit = nullptr;

    // The planned follow-up: now plus the days of the box when it last held a number.
    QDateTime followUp() const { return m_followUp; }

public:
    void Form_Load() override;

public slots:
    // Nothing to save (a total of .00): the window closes.
    void Form_Activate();

    void SetObjectLaborRates();
    double GetProposedLaborCosts() const;
    void CalcTravelCharge();
    void CalcTransCharge();
    void DisplayProposalTotal();
    void RetrievePriorTravelTransCharge();

    void cboZone_Click();
    void txtDays_Change();
    void cmdReuse_Click();
    void cmdContinue_Click();
    void cmdExit_Click();

private:
    QLabel* amountLabel(const QString& name);
    QLineEdit* numberBox(const QString& name, const QString& mask);
    // Shows a failure of the save road; the window stays open.
    void showFailure(const db::DbError& error);
    void closeProposalWindows();

    QDateTime m_followUp;
};
