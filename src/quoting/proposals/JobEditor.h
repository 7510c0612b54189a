#pragma once
#include "HeldJob.h"
#include "JobCalculator.h"
#include "XwChildWindow.h"
#include "XwWindows.h"
#include "forms/WindowControls.h"

#include <QList>

class QTimer;
class ServiceJob;
namespace platform {
class Sheet;
}

// What the standard and the custom job windows do alike over one job of the proposal: the truck
// header, the shop-supply and labour boxes with their arithmetic (the steps of JobCalculator on
// the texts the boxes show), Add to Job, the lookup buttons and the labour the job keeps. Each window makes and
// places these controls in its own pages, then calls wireCharges(). What the two do differently
// stays with the window: whether labour is worked out from rate and hours (a tire job's is its
// mounting charge), where a typed environmental charge goes, and what Add to Job does besides.
class JobEditor : public XwChildWindow, public JobCalculator::Figures
{
    Q_OBJECT
public:
    // sourceWord: the word under which lookups hand their picks to this window.
    JobEditor(const QString& name, const QString& caption, const QString& sourceWord, QWidget* parent);

    // A job window edits the job it was opened for, wherever that job moves; once the job is gone
    // its writes add nothing. So that the clerk rarely meets that, nothing makes another job
    // current while one is loaded: this brings the loaded job window (or the lookup it waits for)
    // to the front and returns true; false when no job window is loaded.
    static bool bringLoadedToFront();
    // Whether a job window is loaded.
    static bool anyLoaded();
    // The proposal is saved while job windows are open: the job of each window the clerk entered
    // nothing into, and which holds no work, leaves the proposal instead of being stored empty.
    static void giveUpUntouchedJobs();
    // The slot of the job a loaded job window edits; -1 when none does.
    static int editedSlot();
    // Whether a loaded job window stands in the way of making the job of that code current: it
    // edits another job (or none yet), and comes to the front as bringLoadedToFront() brings it.
    static bool editsAnotherJob(const QString& jobCode);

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
    static constexpr const char* TotalPattern = JobCalculator::TotalPattern;
    static constexpr const char* ChargePattern = JobCalculator::ChargePattern;

    // The boxes and figures the arithmetic reads and writes.
    QString figureText(JobCalculator::Figure figure) const override;
    void showFigure(JobCalculator::Figure figure, const QString& text) override;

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
    void showMiscParts(platform::Sheet& sheet) const;
    // A job that holds work: hours, a rate, notes, parts, shop supplies, an environmental or a
    // tire-mounting charge, as a SAVE, Add to Job (or a tire, fork or chain lookup) leaves it.
    static bool holdsWork(const ServiceJob& job);
    // A job saved before (or recalled): hours, a rate, notes, parts or a tire-mounting charge.
    static bool savedBefore(const ServiceJob& job);
    // Exit without save with nothing worth keeping: the job leaves the proposal.
    void giveUpJob() { XwSupprt::GiveUpJob(m_job.handle()); }
    // The clerk changed a part cell or picked a part into the window.
    void partsEntered() { m_entered = true; }
    // Exit without save gives the job up when it holds no work and the clerk entered nothing into
    // the window (the totals it works out as it opens count for nothing), or what was entered
    // leaves a procedure total of 0.
    bool givenUpOnExit() const;
    // Whether the window edits a job (the custom job window does not while its list is shown).
    virtual bool editsJob() const { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The lookups and the picker opened from this window hand their picks into its grid: they
    // close with it.
    void closeEvent(QCloseEvent* event) override;

    // The job this window was opened for.
    HeldJob m_job{this};

    // Whether the labour total follows rate and hours.
    bool laborEditable() const override { return true; }
    // Where a typed environmental charge goes when its box is left.
    virtual void keepEnvironCharge(double charge) = 0;
    // What Add to Job does after the job took the shop supplies.
    virtual void suppliesAdded() {}

private:
    QWidget* figureWidget(JobCalculator::Figure figure) const;

    void openPicker(XwWindows::Window picker);

    QString m_sourceWord;
    bool m_entered = false;
    QList<XwWindows::Window> m_pickers;
};
