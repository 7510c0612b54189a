#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "frmXwMDI.h"

class QAction;
class QMenu;

// Every part of every custom job in one grid, priced again from the maker's price list and the
// dealer's line items; the prices and quantities can be changed there, and saving rewrites the
// whole library's parts in one transaction.
class frmCJupdate : public XwChildWindow, public XwMenuOwner
{
    Q_OBJECT
public:
    explicit frmCJupdate(QWidget* parent = nullptr);
    ~frmCJupdate() override;

    enum Column { IdCol = 1, MfrCol, PartCol, DescCol, QtyCol, PriceCol };

    QLabel* lblHeading = nullptr;
    QLabel* lblJob = nullptr;
    platform::SheetView* F1Book2 = nullptr;
    QLabel* lblUpdating = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuSaveChanges = nullptr;
    QAction* mnuReprice = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuQtyPrice = nullptr;
    QAction* mnuMfrPrice = nullptr;
    QAction* mnuShowJob = nullptr;

    QList<QMenu*> frameMenus() const override;
    QList<QAction*> frameCommands() const override;

    // Whether a row's price could not be found (its cell is yellow).
    bool isUnpriced(int row) const;

public:
    // Reads every part of the library into the grid and prices it.
    void Form_Load() override;

public slots:
    void SetupPartsGrid();
    // Prices every row again; a row that is not found is marked yellow, and a message says so.
    void UpdateCustomJobPartPrices();
    void mnuQtyPrice_Click();
    void mnuMfrPrice_Click();
    void mnuShowJob_Click();
    // Writes the grid back as the library's parts, all or nothing. True when written.
    bool mnuSaveChanges_Click();
    // After a person changed a cell.
    void F1Book2_LeaveCell(int row, int col);

private:
    void setEditMode(bool qtyAndPrice);
    void markPrice(int row, bool priced);
};
