#pragma once
#include "PartHandOff.h"
#include "XwChildWindow.h"
#include "links/JobCustLink.h"

class CustPartsGrid;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// The custom and special job window: a job from the dealer's custom-job library, or a kit, fork,
// chain or tire job, whose parts are all miscellaneous parts of the current job, with its shop
// supplies, environmental charge, labour and notes. A tire job's labour is its mounting charge.
// While open it takes picked parts under the source word "JobCust".
class frmJobCust : public XwChildWindow, public CustomJobReceiver, public JobCustLink
{
    Q_OBJECT
public:
    explicit frmJobCust(QWidget* parent = nullptr);
    ~frmJobCust() override;

    static constexpr int DefaultRows = 100;
    enum Tab { PartsTab = 0, SuppliesTab = 1, LaborTab = 2 };

    QLabel* lblTitle = nullptr;
    QListWidget* lstCustJobs = nullptr;
    QLabel* lblBrand = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblSN = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblJobOp = nullptr;
    QLabel* imgTruckInfo = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // "&Parts List"
    CustPartsGrid* F1Book1 = nullptr;
    // "&Shop Supplies"
    QLabel* lblParts = nullptr;
    QLineEdit* txtPartsRate = nullptr;
    QLabel* lblMiscParts = nullptr;
    QLineEdit* txtRate1 = nullptr;
    QLineEdit* txtHours1 = nullptr;
    QLabel* lblLaborTtl = nullptr;
    QLineEdit* txtLaborRate = nullptr;
    QLabel* lblMiscLabor = nullptr;
    QLineEdit* txtTtlSupply = nullptr;
    QPushButton* cmdCopy = nullptr;
    QLineEdit* txtEnviron = nullptr;
    // "&Labor / Notes"
    QLineEdit* txtHours2 = nullptr;
    QLineEdit* txtRate2 = nullptr;
    QPlainTextEdit* txtInst = nullptr;
    QLabel* lblGrand = nullptr;
    QLabel* lblEnviro = nullptr;
    QLabel* lblLbrTotal = nullptr;
    QLabel* lblProcTotal = nullptr;
    // Buttons
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdOops = nullptr;
    QPushButton* cmdDlrItem = nullptr;
    QPushButton* cmdPartSearch = nullptr;
    QPushButton* cmdVKT = nullptr;
    QPushButton* cmdReman = nullptr;
    QTimer* Timer1 = nullptr;

    bool listShown() const { return m_listMode; }
    double enviroCharge() const { return m_enviro; }
    double tireMountCharge() const { return m_tireMount; }

    // The hand-off (PartHandOff.h).
    int FindEndOfList() override;
    int RowCount() const override;
    void AddItem2CustomList() override;
    void Recalculate() override;
    void SetJobOp(const QString& caption) override;
    void DisableLaborEntries() override;
    void ReloadCustPartsData() override;

    void ShowCustomJobList() override;
    void ProposeVKTjob() override;

public:
    void Form_Load() override;

public slots:
    // Shapes the grid: headings, widths, and per row the number cells and the Total formula.
    void PreloadCustGrid();
    // Fills the grid from the library job of that title and works out the parts total.
    void LoadCustomJobParts(const QString& title);
    // A click on a title of the custom-job list.
    void lstCustJobs_Click(const QString& title);
    void CalcLaborPercentage();
    void CalcProcedureTotal();
    // Reads the grid into the current job's miscellaneous list (its charges are zeroed); throws
    // XwSupprt::BadPartsCell, leaving the job as it was, for a cell the job cannot take.
    void SaveMiscParts();
    void cmdExit_Click();
    void cmdOops_Click();
    void cmdCopy_Click();
    void cmdDlrItem_Click();
    void SSTab1_Click(int tab);
    // What the window's timer does once, 100 ms after a tab was chosen.
    void Timer1_Timer();

protected:
    void escapePressed() override { cmdExit_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void shapeRows(int firstRow, int lastRow);
    void setRowCount(int rows);
    void partsTotalChanged();
    void partsRateChanged();
    void showLookupButtons(bool on);
    void reviewMayOpen();
    bool laborEditable() const;

    bool m_listMode = false;
    double m_enviro = 0;
    double m_tireMount = 0;
    int m_customJobNumber = 0;
    QString m_customJobCode;
    QString m_customJobName;
};
