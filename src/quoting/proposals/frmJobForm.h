#pragma once
#include "PartHandOff.h"
#include "XwChildWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
namespace platform {
class SheetView;
}

// The standard job window: one catalogue job of the proposal with its recommended, additional
// and miscellaneous parts, shop supplies, environmental charge, hours, rate and notes. Until
// SAVE only the environmental charge and the shop supplies reach the job. While open it takes
// the parts that lookups pick for "JobForm" into its miscellaneous grid.
class frmJobForm : public XwChildWindow, public PickedPartReceiver
{
    Q_OBJECT
public:
    explicit frmJobForm(QWidget* parent = nullptr);
    ~frmJobForm() override;

    enum Tab { Recommended, Additional, Miscellaneous, ShopSupplies, LaborNotes };

    QLabel* lblBrand = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblSN = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblJobOp = nullptr;
    QLabel* imgTruckInfo = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<QListWidget*, 3> lstJobDetail{};
    std::array<platform::SheetView*, 3> F1Book1{};
    std::array<QLabel*, 3> lblPartsTtl{};
    QLabel* lblParts = nullptr;
    QLineEdit* txtPartsRate = nullptr;
    QLabel* lblMiscParts = nullptr;
    QLineEdit* txtRate1 = nullptr;
    QLineEdit* txtHours1 = nullptr;
    QLabel* lblLaborTtl = nullptr;
    QLineEdit* txtLaborRate = nullptr;
    QLabel* lblMiscLabor = nullptr;
    QLineEdit* txtTtlSupply = nullptr;
    QLineEdit* txtEnviron = nullptr;
    QPushButton* cmdCopy = nullptr;
    QLineEdit* txtHours2 = nullptr;
    QLineEdit* txtRate2 = nullptr;
    QPlainTextEdit* txtInst = nullptr;
    QLabel* lblGrand = nullptr;
    QLabel* lblEnviro = nullptr;
    QLabel* lblLbrTotal = nullptr;
    QLabel* lblProcTotal = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdOops = nullptr;
    QPushButton* cmdDlrItem = nullptr;
    QPushButton* cmdPartSearch = nullptr;
    QPushButton* cmdVKT = nullptr;
    QPushButton* cmdReman = nullptr;
    QTimer* Timer1 = nullptr;

    // The guide hours read when the window opened (0 without a guide row).
    double guideHours() const { return m_guideHours; }

    // The hand-off's side: the miscellaneous grid.
    int FindEndOfList() override;
    int RowCount() const override;
    void AddItem2CustomList() override;
    void Recalculate() override;

public:
    void Form_Load() override;

public slots:
    void PresetPartsGrid(int grid);
    void FillPartsGrid(int grid);
    void PreFormatF1grid(int grid, int rows);
    void FillDetailList();
    void GetJobHours();
    void ReloadRecPartsPriceData();
    void ReloadAddPartsPriceData();
    void ReloadMiscPartsPriceData();
    void CalcLaborPercentage();
    void CalcPartsPercentage();
    void CalcProcedureTotal();
    void SaveRecParts();
    void SaveAddParts();
    void SaveMiscParts();
    // Stores changed hours as the job code's guide: raised at once, lowered after a question.
    void SaveJobHours();
    void AddLaborToProposedJob();
    void txtEnviron_LostFocus();
    void cmdCopy_Click();
    void SSTab1_Click();
    void Timer1_Timer();
    // SAVE: true when the job was written and the window closed.
    bool cmdExit_Click();
    void cmdOops_Click();
    void cmdDlrItem_Click();
    void cmdPartSearch_Click();
    void cmdVKT_Click();
    void cmdReman_Click();

protected:
    void escapePressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadPrices(int grid);
    void gridChanged(int grid);
    void partsTotalsChanged();

    double m_guideHours = 0;
    bool m_hasGuide = false;
};
