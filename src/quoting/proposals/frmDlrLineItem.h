#pragma once
#include "XwChildWindow.h"

#include <array>

class DealerLineItemsModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

// The dealer line-item editor: a grid on DealerLineItems whose changes go to the database when
// the user leaves a row, without a save command.
class frmDlrLineItem : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmDlrLineItem(QWidget* parent = nullptr);

    std::array<QLabel*, 2> lblInfo{};
    QTableView* ssgPMparts = nullptr;
    QPushButton* cmdExit = nullptr;
    QTimer* Timer1 = nullptr;

    DealerLineItemsModel* model() const { return m_model; }
    // The maker codes the MFR column offers.
    QStringList makerCodes() const { return m_makers; }
    // The MFR drop-down list while it is open, else nullptr.
    QComboBox* openMfrList() const;

public slots:
    void Form_Load();
    void SetupDlrLineItemGrid();
    // Writes the row the user is leaving, as the grid does on its own. True when written or
    // nothing to write.
    bool LeaveRow(int row);
    // Asks, then deletes the row.
    void DeleteRow(int row);
    void Timer1_Timer();
    void cmdExit_Click();

protected:
    void escapePressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    DealerLineItemsModel* m_model = nullptr;
    QStringList m_makers;
};
