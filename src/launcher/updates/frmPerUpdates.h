#pragma once
#include "PeriodicUpdateRun.h"
#include "RunDialog.h"
#include "forms/WindowControls.h"

#include <array>

// "Periodic Updates": loads the maker's reference data from the update databases in a folder into
// the shared database, through the launcher's connection. Opened modally by the administration
// window.
class frmPerUpdates : public RunDialog
{
    Q_OBJECT

public:
    explicit frmPerUpdates(QWidget* parent = nullptr);
    ~frmPerUpdates() override;

    // Makes the administration window's "&Periodic Updates" button open this window.
    static void registerWindow();
    // The folder the path box shows when the window opens: the installation settings'
    // [folders] updates=, else "Data Updates" in the data folder.
    static QString defaultFolder();

    QLabel* Label2 = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdBrowse = nullptr; // the folder chooser
    std::array<QCheckBox*, PeriodicUpdateRun::kGroups> chkProcess{};
    QLabel* lblStatus = nullptr;
    QPushButton* cmdGo = nullptr;
    QPushButton* cmdClose = nullptr;

    PeriodicUpdateRun& run() { return m_run; }

public slots:
    void cmdGo_Click();
    void cmdClose_Click();
    void cmdBrowse_Click();

private:
    void setRunning(bool on);

    PeriodicUpdateRun m_run;
};
