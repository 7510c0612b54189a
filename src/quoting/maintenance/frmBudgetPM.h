#pragma once
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/RecordBinding.h"
#include "forms/WindowControls.h"
#include "links/BudgetPMLink.h"

#include <QList>

class TruckPM;
namespace forms {
class RecordSetModel;
}

// The budget PM window: the customer's trucks, and for each truck picked its PM job (found, or
// built from a series template, the maker's kits or the generic template), its services per year
// and hours per service. Jobs are edited in frmPMjob and priced in frmPMselect.
class frmBudgetPM : public XwChildWindow, public BudgetPMLink
{
    Q_OBJECT
public:
    explicit frmBudgetPM(QWidget* parent = nullptr);

    QTableView* fplstTrucks = nullptr;
    QGroupBox* fraParts = nullptr;
    QList<QRadioButton*> optLevel; // Basic, Basic+, Comprehensive
    QRadioButton* optQtyLabor = nullptr;
    QTableView* grdPMparts = nullptr;
    QGroupBox* fraCounts = nullptr;
    QLineEdit* txtBqty = nullptr;
    QLineEdit* txtCqty = nullptr;
    QLineEdit* txtDqty = nullptr;
    QLineEdit* txtBhours = nullptr;
    QLineEdit* txtChours = nullptr;
    QLineEdit* txtDhours = nullptr;
    QLabel* lblPMrate = nullptr;
    QPushButton* cmdStoreQty = nullptr;
    QGroupBox* fraOptions = nullptr;
    QComboBox* cboEngineBrand = nullptr;
    QList<QRadioButton*> optFuel;       // gas, diesel, LPG, CNG, electric
    QList<QRadioButton*> optIgnition;   // 0 high energy, 1 standard
    QList<QRadioButton*> optTrans;      // 0 standard, 1 powershift
    QPushButton* cmdRecordChanges = nullptr;
    QGroupBox* fraOperations = nullptr;
    QPushButton* cmdDeleteJob = nullptr;
    QPushButton* cmdDeleteTemplate = nullptr;
    QPushButton* cmdExitOperations = nullptr;
    QPushButton* cmdEditPM = nullptr;
    QPushButton* cmdPriceJobs = nullptr;
    QPushButton* cmdOtherOps = nullptr;
    QPushButton* cmdExit = nullptr;

    // What the window holds of the truck picked last.
    int currentEntry() const { return m_current; }
    QString pmCode() const { return m_pmCode; }
    QString engine() const { return m_engine; }
    qint16 fuel() const { return m_fuel; }
    qint16 ignition() const { return m_ignition; }
    qint16 transmission() const { return m_transmission; }
    const db::RecordSet& truckRecord() const { return m_truck; }

    // The representative id prompt: a whole number from 1 to 32767 is stored, anything else not.
    static void AskForRepID();

public:
    void Form_Load() override;

public slots:
    void TripTruckTimer() override;
    void tmrTruck_Timer();
    // A truck picked in the list (its row).
    void fplstTrucks_Click(int row);
    void optLevel_Click(int level);
    void optQtyLabor_Click();
    void cmdStoreQty_Click();
    void optFuel_Click(int index);
    void cmdRecordChanges_Click();
    void cmdDeleteJob_Click();
    void cmdDeleteTemplate_Click();
    void cmdEditPM_Click();
    void cmdPriceJobs_Click();
    void cmdOtherOps_Click();
    void cmdExitOperations_Click();
    void cmdExit_Click();

private:
    // Finding or building the truck's job (frmBudgetPMChain.cpp).
    void SearchTruckJob();
    void BuildTruckJob();
    void CheckTruckOptions();
    void MatchTemplate();
    db::RecordSet LookUpTemplate() const;

    void bindBoxes();
    void fillTruckList();
    void showTruckList();
    void showCounts(const TruckPM& entry);
    void showPartsView(int level);
    void showOptionsPanel();
    // The saved truck's values into its row of the list's data.
    void keepTruckRow();

    int m_current = 0;
    int m_listIndex = -1;
    QString m_truckId;
    QString m_pmCode;
    QString m_engine;
    qint16 m_fuel = -1;
    qint16 m_ignition = -1;
    qint16 m_transmission = -1;
    db::RecordSet m_trucks; // the list's data
    db::RecordSet m_truck;  // the truck whose job is being defined
    forms::RecordSetModel* m_truckList = nullptr;
    forms::RecordSetModel* m_partsList = nullptr;
    // The options panel's boxes, which Record Changes writes into the truck.
    forms::RecordBinding m_binding;
};
