#pragma once
#include "ConversionRun.h"
#include "RunDialog.h"
#include "forms/WindowControls.h"

#include <QList>
#include <array>

// "Conversion": copies the tables of the suite's older desktop databases into the shared
// database through the launcher's connection. Opened modally by the administration window.
class frmConversion : public RunDialog
{
    Q_OBJECT

public:
    static constexpr int kFrames = 7;

    explicit frmConversion(QWidget* parent = nullptr);
    ~frmConversion() override;

    // Makes the administration window's "&Conversion" button open this window.
    static void registerWindow();
    // The folder below which the default paths lie: the installation settings'
    // [folders] conversion=, else the data folder.
    static QString defaultFolder();

    // Frames 0 to 5 are Frame1 of that index, frame 6 is Frame2.
    std::array<QGroupBox*, kFrames> frame{};
    std::array<QLabel*, kFrames> Label1{};
    std::array<QLineEdit*, kFrames> txtFile{};
    std::array<QPushButton*, kFrames> cmdBrowse{};
    // The check-box array of each frame: chkCustomer, chkTruck, chkZARN, chkKIRB, chkXw,
    // chkXwJobs, chkKelda.
    std::array<QList<QCheckBox*>, kFrames> chk{};
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblRows = nullptr; // source rows read in the run

    ConversionRun& run() { return m_run; }
    // Tells the error that ended a run, the part of the run named between number and description.
    static void showFailure(const ConversionRun::Failure& failure);

public slots:
    void cmdImport_Click();
    void cmdExit_Click();
    void cmdBrowse_Click(int index);

private:
    void setRunning(bool on);

    ConversionRun m_run;
};
