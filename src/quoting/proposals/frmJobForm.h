#pragma once
#include "JobEditor.h"
#include "PartHandOff.h"
#include "forms/WindowControls.h"

#include <array>

// The standard job window: one catalogue job of the proposal with its recommended, additional
// and miscellaneous parts, shop supplies, environmental charge, hours, rate and notes. Until
// SAVE only the environmental charge and the shop supplies reach the job. While open it takes
// the parts that lookups pick for "JobForm" into its miscellaneous grid.
class frmJobForm : public JobEditor, public PickedPartReceiver
{
    Q_OBJECT
public:
    explicit frmJobForm(QWidget* parent = nullptr);
    ~frmJobForm() override;

    enum Tab { Recommended, Additional, Miscellaneous, ShopSupplies, LaborNotes };

    std::array<QListWidget*, 3> lstJobDetail{};
    std::array<platform::SheetView*, 3> F1Book1{};
    std::array<QLabel*, 3> lblPartsTtl{};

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
    void SaveRecParts(ServiceJob& job);
    void SaveAddParts(ServiceJob& job);
    void SaveMiscParts(ServiceJob& job);
    // Stores changed hours as the job code's guide: raised at once, lowered after a question.
    void SaveJobHours(const QString& jobCode);
    void AddLaborToProposedJob(ServiceJob& job);
    void SSTab1_Click();
    void Timer1_Timer();
    // SAVE: true when the job was written and the window closed.
    bool cmdExit_Click();
    void cmdOops_Click();

protected:
    void escapePressed() override;

    void keepEnvironCharge(double charge) override;
    void suppliesAdded() override;

private:
    void reloadPrices(int grid);
    void gridChanged(int grid);
    void partsTotalsChanged();

    double m_guideHours = 0;
    bool m_hasGuide = false;
};
