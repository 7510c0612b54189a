#pragma once
#include "JobEditor.h"
#include "PartHandOff.h"
#include "forms/WindowControls.h"
#include "links/JobCustLink.h"

class CustPartsGrid;

// The custom and special job window: a job from the dealer's custom-job library, or a kit, fork,
// chain or tire job, whose parts are all miscellaneous parts of the current job, with its shop
// supplies, environmental charge, labour and notes. A tire job's labour is its mounting charge.
// While open it takes picked parts under the source word "JobCust".
class frmJobCust : public JobEditor, public CustomJobReceiver, public JobCustLink
{
    Q_OBJECT
public:
    explicit frmJobCust(QWidget* parent = nullptr);
    ~frmJobCust() override;

    static constexpr int DefaultRows = 100;
    enum Tab { PartsTab = 0, SuppliesTab = 1, LaborTab = 2 };

    QLabel* lblTitle = nullptr;
    QListWidget* lstCustJobs = nullptr;
    // "&Parts List"
    CustPartsGrid* F1Book1 = nullptr;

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
    // While the library list lies over the window, the list: a title is chosen first.
    QWidget* firstFocus() const override;

public slots:
    // Shapes the grid: headings, widths, and per row the number cells and the Total formula.
    void PreloadCustGrid();
    // Fills the grid from the library job of that title and works out the parts total.
    void LoadCustomJobParts(const QString& title);
    // A click on a title of the custom-job list.
    void lstCustJobs_Click(const QString& title);
    // Reads the grid into the current job's miscellaneous list (its charges are zeroed); throws
    // XwSupprt::BadPartsCell, leaving the job as it was, for a cell the job cannot take.
    void SaveMiscParts(ServiceJob& job);
    void cmdExit_Click();
    void cmdOops_Click();
    void SSTab1_Click(int tab);
    // What the window's timer does once, 100 ms after a tab was chosen.
    void Timer1_Timer();

protected:
    void escapePressed() override { cmdExit_Click(); }
    void closeEvent(QCloseEvent* event) override;

    // A tire job's labour is its mounting charge while its rate and hours boxes are disabled.
    bool laborEditable() const override;
    bool editsJob() const override { return !m_listMode; }
    // The job gets the environmental charge at SAVE.
    void keepEnvironCharge(double charge) override { m_enviro = charge; }

private:
    void shapeRows(int firstRow, int lastRow);
    void setRowCount(int rows);
    void partsTotalChanged();
    void showLookupButtons(bool on);
    void reviewMayOpen();

    bool m_listMode = false;
    double m_enviro = 0;
    double m_tireMount = 0;
    int m_customJobNumber = 0;
    QString m_customJobCode;
    QString m_customJobName;
};
