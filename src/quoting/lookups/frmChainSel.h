#pragma once
#include "SpecialJob.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

// The chain lookup of a chain job: chains found by truck maker and its part number, by the bulk
// chain part number or by ANSI standard, added to the current job by the foot.
class frmChainSel : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmChainSel(QWidget* parent = nullptr);

    QTabWidget* tabChainSel = nullptr;
    QComboBox* cboOEM = nullptr;
    QComboBox* cboOEMPart = nullptr;
    QPushButton* cmdOEMSearch = nullptr;
    QComboBox* cboCorvix = nullptr;
    QPushButton* cmdCorvixSearch = nullptr;
    QComboBox* cboANSI = nullptr;
    QPushButton* cmdANSISearch = nullptr;
    QGroupBox* fraResults = nullptr;
    QTableView* flxChains = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QLabel* lblNumChainsAdded = nullptr;
    QPushButton* cmdAddToProposal = nullptr;
    QPushButton* cmdClose = nullptr;

    // A chain quantity as the job keeps it: a whole number of feet from 1 to 32767; 0 otherwise.
    static int ChainQuantity(const QString& answer);

    enum SearchKind { ByOEM = 0, ByBulkPartNo = 1, ByANSI = 2 };

public:
    void Form_Load() override;

public slots:
    void cboOEM_Click();
    void SearchChains(int kind, const QString& value);
    void ClearChainsGrid();
    void ShowChainCount();
    void cmdAddToProposal_Click();
    void cmdClose_Click();

protected:
    void escapePressed() override { cmdClose_Click(); }

private:
    SpecialJob m_job{this};
    bool m_searched = false;
    int m_dataRows = 0; // rows of the last search still shown
};
