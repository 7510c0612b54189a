#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "frmXwMDI.h"

#include <memory>

class QAction;
class QMenu;
class QStackedWidget;
class TruckPM;
namespace platform {
class Sheet;
}

// Budget PM calculation: every stored PM line of the budget's trucks in one parts list, priced from
// the maker's price list or the dealer's own; saved, it becomes the summary sheet of the budget,
// per truck and level the cost of one service, the services per year and the yearly totals. The
// budget sheet, the parts details and the spreadsheet file are printed or written from here
// (frmPMselectPrint.cpp).
class frmPMselect : public XwChildWindow, public XwMenuOwner
{
    Q_OBJECT
public:
    explicit frmPMselect(QWidget* parent = nullptr);
    ~frmPMselect() override;

    // Parts list columns, in the order of the stored lines.
    enum PartsColumn { ColCustID = 1, ColTruckSN, ColRepID, ColCreationTime, ColPMType, ColMfr, ColPartNo, ColDesc,
                       ColType, ColQty, ColPrice, PartsColumns = ColPrice };
    // Summary sheet: the first truck's row; the level totals and the truck's total.
    static constexpr int FirstTruckRow = 3;
    static constexpr int SummaryColumns = 19;
    // Detail sheet: where each truck's first section begins.
    static constexpr int FirstSectionRow = 5;

    QLabel* lblInfo = nullptr;
    QLabel* lblCustName = nullptr;
    QLabel* lblUpdate = nullptr;
    platform::SheetView* vaSpread1 = nullptr; // summary
    platform::SheetView* vaSpread2 = nullptr; // parts list
    platform::SheetView* vaSpread3 = nullptr; // detail sheet of one truck

    QMenu* mnuPrint = nullptr;
    QAction* mnuPrintBudget = nullptr;
    QAction* mnuPrintDetails = nullptr;
    QAction* mnuPrintBudgetAgreement = nullptr;
    QAction* mnuPrintStandardAgreement = nullptr;
    QMenu* mnuSaveData = nullptr;
    QAction* mnuSaveAll = nullptr;
    QAction* mnuSaveExcel = nullptr;
    QMenu* mnuColumns = nullptr;
    QAction* mnuTruckModel = nullptr;
    QAction* mnuTruckSN = nullptr;
    QAction* mnuPMTotals = nullptr;
    QMenu* mnuExit = nullptr;
    QAction* mnuExitCalc = nullptr;

    platform::Sheet& partsList() const;
    platform::Sheet& summary() const;
    platform::Sheet& details() const;
    // The customer's name as the sheets' headers show it.
    QString sheetCustomerName() const { return m_sheetName; }
    bool saved() const { return m_saved; }
    // Rows the last pricing could not price (1-based rows of the parts list).
    const QList<int>& flaggedRows() const { return m_flagged; }

    QList<QMenu*> frameMenus() const override;

    // The customer's name cut before its last run of three blanks.
    static QString SheetName(const QString& customerName);

public:
    void Form_Load() override;

public slots:
    void PriceParts();
    // Stores the priced lines and the per-truck summary in one transaction; false when nothing
    // was stored (a zero price, or the database refused it).
    bool mnuSaveAll_Click();
    void mnuTruckModel_Click();
    void mnuTruckSN_Click();
    void mnuPMTotals_Click();
    void mnuExitCalc_Click();
    // Printouts and the spreadsheet file (frmPMselectPrint.cpp).
    void mnuPrintBudget_Click();
    void mnuPrintDetails_Click();
    void mnuSaveExcel_Click();
    void mnuPrintBudgetAgreement_Click();
    void mnuPrintStandardAgreement_Click();

    // The detail sheet of one truck entry; returns its last used row.
    int BuildDetailSheet(const TruckPM& truck);

protected:
    void escapePressed() override { mnuExitCalc_Click(); }

private:
    void setUpPartsList();
    void setUpSummary(int trucks);
    void fillSummary();
    void showSheet(platform::SheetView* view);
    void toggleColumns(QAction* item, const QList<int>& columns);
    bool storeBudget();
    // Spans of the detail sheet's texts, down to its last row.
    void spanDetailRows();

    QStackedWidget* m_sheets = nullptr;
    QString m_sheetName;
    bool m_saved = false;
    QList<int> m_flagged;
    // The truck entries the last save stored; the sheet and the detail printouts show these.
    std::vector<std::size_t> m_stored;
};
