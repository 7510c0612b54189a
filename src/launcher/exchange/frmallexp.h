#pragma once
#include <QDialog>
#include <array>
#include "forms/WindowControls.h"

// The export window: the groups and sub-tables to export, the exchange folder, Append or Replace.
class frmallexp : public QDialog
{
    Q_OBJECT

public:
    static void registerWindow();
    // "Import_Export" in the data folder, with a trailing "/".
    static QString defaultFolder();

    explicit frmallexp(QWidget* parent = nullptr);

    QLabel* lblFormTitleTop = nullptr;
    QLabel* lblSystemExportMsg = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, 5> chkIESelection{};
    QListWidget* txtImport = nullptr;
    std::array<QLabel*, 2> lblSelctionExplaination{};
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optFileType = nullptr;
    QPushButton* cmdDesc = nullptr;
    QLineEdit* txtDest = nullptr;
    std::array<QPushButton*, 2> cmdExport{};
    QPushButton* cmdExit = nullptr;
    QLabel* LBLERR = nullptr;
    QLineEdit* txtRecords = nullptr;
    QLabel* lblMessage = nullptr;
    QProgressBar* ProgressGauge = nullptr;
    std::array<QLabel*, 3> lblProgress{};

public slots:
    void chkIESelection_Click();
    void cmdDesc_Click();
    // 0 Append, 1 Replace.
    void cmdExport_Click(int index);
    void cmdExit_Click();

private:
    void setRunning(bool running);
};
