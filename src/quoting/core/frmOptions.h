#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

// The program options an administrator edits: follow-up days and notice, backup frequency,
// printing, the word processor and the dealer's own programs.
class frmOptions : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    QLabel* lblHeading = nullptr;
    QTabWidget* tabOptions = nullptr;
    // "&General"
    QLineEdit* txtFollowup = nullptr;
    QComboBox* cboFollowupNotify = nullptr;
    QLineEdit* txtDays = nullptr;
    QLineEdit* txtBkUpFreq = nullptr;
    QLabel* lblScreenPrint = nullptr;
    QComboBox* cboNumLock = nullptr;
    QComboBox* cboQproposal = nullptr;
    // "&Printing"
    QComboBox* cboCvrLtr = nullptr;
    QComboBox* cboItemize = nullptr;
    QComboBox* cboCopies = nullptr;
    QComboBox* cboColor = nullptr;
    QComboBox* cboSpool = nullptr;
    QComboBox* cboPMlogo = nullptr;
    QComboBox* cboXwWP = nullptr;
    QLabel* lblWPpath = nullptr;
    QLineEdit* txtWPpath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    // " &Dealer Programs"
    QList<QLineEdit*> txtDlrPrg; // 0 to 9
    QPushButton* cmdDlrPrg = nullptr;
    QPushButton* cmdDlrHelp = nullptr;
    // Below the pages
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

    // The program line the dealer-program browse button works on.
    int currentProgramLine() const { return m_programLine; }

public:
    void Form_Load() override;

public slots:
    void LoadOptions();
    void SaveOptions();
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdBrowse_Click();
    void cmdDlrPrg_Click();
    void lblScreenPrint_Click();
    void cboXwWP_Change();
    // The backup-frequency check of leaving its box; false (and the focus back) when refused.
    bool txtBkUpFreq_Validate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void programLineEntered(int index);
    // The number boxes in page order; false (with a message naming the box, and the focus
    // there) at the first one whose number no one means.
    bool numbersOK();
    bool dayCountOK(QLineEdit* box, const QString& caption);

    int m_programLine = 0;
};
