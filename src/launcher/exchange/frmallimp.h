#pragma once
#include "ImportRun.h"
#include "ImportSession.h"
#include "RunDialog.h"
#include "forms/WindowControls.h"

#include <array>

// "TorvanSuite Import": loads the exchange files of a folder into the shared database through
// the launcher's connection. Opened modally by the administration window.
class frmallimp : public RunDialog
{
    Q_OBJECT

public:
    explicit frmallimp(QWidget* parent = nullptr);
    ~frmallimp() override;

    // Makes the administration window's "&Import" button open this window.
    static void registerWindow();
    // The folder the window proposes: "Import_Export" in the data folder.
    static QString defaultFolder();
    // Makes the session ask and tell through this window's message boxes.
    static void speakFor(ImportSession& session);

    QLabel* lblFormTitleTop = nullptr;
    QLabel* lblSystemExportMsg = nullptr;
    QGroupBox* fraImportSeletion = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, ImportRun::kGroups> chkIESelection{};
    QListWidget* txtImport = nullptr;
    std::array<QLabel*, 2> lblSelctionExplaination{};
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optFileType = nullptr;
    QLabel* lblSource = nullptr;
    QLineEdit* txtDest = nullptr;
    QPushButton* cmdDesc = nullptr; // the folder chooser
    std::array<QPushButton*, 2> cmdExport{}; // "&Append", "&Replace"
    QPushButton* cmdExit = nullptr;
    QProgressBar* ProgressGauge = nullptr;
    QLineEdit* txtRecords = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* LBLERR = nullptr;

    // The three answers kept from run to run while the window is open.
    ImportSession& session() { return m_session; }

public slots:
    void chkIESelection_Click();
    void cmdDesc_Click();
    void cmdExport_Click(int index);
    void cmdExit_Click();

private:
    void setRunning(bool on);

    ImportSession m_session;
};
