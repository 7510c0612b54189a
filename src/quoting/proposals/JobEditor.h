#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

class QTimer;
class ServiceJob;
namespace platform {
class Sheet;
}

// What the standard and the custom job windows do alike over one job of the proposal: the truck
// header, the shop-supply and labour boxes with their arithmetic (JobCalculator on the amounts the
// boxes show), Add to Job, the lookup buttons and the labour the job keeps. Each window makes and
// places these controls in its own pages, then calls wireCharges(). What the two do differently
// stays with the window: whether labour is worked out from rate and hours (a tire job's is its
// mounting charge), where a typed environmental charge goes, and what Add to Job does besides.
class JobEditor : public XwChildWindow
{
    Q_OBJECT
public:
    // sourceWord: the word under which lookups hand their picks to this window.
    JobEditor(const QString& name, const QString& caption, const QString& sourceWord, QWidget* parent);

    QLabel* lblBrand = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblSN = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblJobOp = nullptr;
    QLabel* imgTruckInfo = nullptr;
    QTabWidget* SSTab1 = nullptr; // the Labor / Notes tab is the last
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
    QLineEdit* txtEnviron = nullptr;
    QPushButton* cmdCopy = nullptr;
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

public slots:
    // After a key in txtRate1, txtHours1 or txtLaborRate: labour total, misc labour, shop supplies.
    void CalcLaborPercentage();
    // After a key in txtPartsRate: misc parts and shop supplies.
    void CalcPartsPercentage();
    // Labour total from the Labor / Notes boxes, and the procedure total.
    void CalcProcedureTotal();
    // Leaving txtEnviron: the charge in the cents it then shows.
    void txtEnviron_LostFocus();
    // "<--  Add to &Job": the shop supplies go to the job, the Labor / Notes tab follows.
    void cmdCopy_Click();
    void cmdDlrItem_Click();
    void cmdPartSearch_Click();
    void cmdVKT_Click();
    void cmdReman_Click();

protected:
    // Amount patterns of the figures: totals, and the charges of the Shop Supplies tab.
    static constexpr const char* TotalPattern = "##,##0.00";
    static constexpr const char* ChargePattern = "##,###.00";

    // Connects the boxes of the two tabs to the arithmetic, and the lookup buttons.
    void wireCharges();
    // lblParts and lblGrand.
    void showPartsTotal(double total);
    // lblEnviro = txtTtlSupply plus txtEnviron.
    void showEnviroSupplies(const char* pattern);
    // The Labor / Notes tab in front: hours to type, SAVE possible, totals brought up to date.
    void laborTabShown();
    // The job's rate, hours, notes and shop supplies as the boxes show them.
    void writeLabor(ServiceJob& job) const;
    // The job's miscellaneous parts into the first rows of a grid of five columns.
    static void showMiscParts(platform::Sheet& sheet);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether the labour total follows rate and hours.
    virtual bool laborEditable() const { return true; }
    // Where a typed environmental charge goes when its box is left.
    virtual void keepEnvironCharge(double charge) = 0;
    // What Add to Job does after the job took the shop supplies.
    virtual void suppliesAdded() {}

private:
    QString m_sourceWord;
};
