#pragma once
#include "PartHandOff.h"
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/WindowControls.h"
#include "frmXwMDI.h"

class QAction;
class QMenu;
namespace platform {
class Sheet;
}

// The dealer's custom-job library: a job's title, long description (for the cover letter) and
// parts, made, changed and deleted here; the part lookups fill its grid under the source word
// "CustmJob". Its menu opens the re-pricing of the whole library.
class frmCustmJob : public XwChildWindow, public XwMenuOwner, public PickedPartReceiver
{
    Q_OBJECT
public:
    explicit frmCustmJob(QWidget* parent = nullptr);
    ~frmCustmJob() override;

    static constexpr int DefaultRows = 100;
    enum Column { MfrCol = 1, PartCol, DescCol, QtyCol, PriceCol };

    QLineEdit* txtJobName = nullptr;
    platform::SheetView* F1Book1 = nullptr;
    QPlainTextEdit* txtLongDesc = nullptr;
    QListWidget* lstCustJobs = nullptr;
    QPushButton* cmdCvrLtr = nullptr;
    QPushButton* cmdDlrItem = nullptr;
    QPushButton* cmdPartSearch = nullptr;
    QPushButton* cmdVKT = nullptr;
    QPushButton* cmdReman = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuClear = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuUpdate = nullptr;

    QList<QMenu*> frameMenus() const override;
    QList<QAction*> frameCommands() const override;

    // The job shown: 0 for a new one not saved yet.
    int jobNumber() const { return m_jobNumber; }
    bool longDescriptionShown() const;

    // The hand-off (PartHandOff.h): the first row whose part number is empty.
    int FindEndOfList() override;
    int RowCount() const override;
    void AddItem2CustomList() override;

    // Whether every non-empty cell of both columns reads as a number; a message per column that
    // does not.
    bool ScanNumericColumns(int qtyCol, int priceCol);

public:
    void Form_Load() override;

public slots:
    void SetupCustomGrid();
    void ClearGridData(platform::Sheet& grid);
    // Shows the job of m_jobNumber: its title and parts.
    void RecallGridData();
    void mnuLoad_Click();
    // A click on an entry of the library list.
    void lstCustJobs_Click(int row);
    void cmdCvrLtr_Click();
    void mnuSave_Click();
    // True when the title was written (a new job gets its number); false when another workstation
    // changed or deleted the job since it was read. The title must not be empty.
    bool SaveJobTitleName();
    void SaveJobParts();
    void mnuDelete_Click();
    void mnuClear_Click();
    void mnuUpdate_Click();
    void EnableButtons();
    void DisableButtons();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showGrid(bool on);
    void readIndexRow(int number);

    int m_jobNumber = 0;
    db::RecordSet m_index; // the job's CustJobIndex row as read, with its row version
};
