#pragma once
#include "SpecialJob.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

#include <QList>

// The fork lookup of a fork job: a size (in inches or metric), then a length, narrow the fork
// table; each fork added goes into the current job as a pair. Labels under the grid explain the
// chart's terms. Sizes the table does not hold come from the fork supplier.
class frmForkSel : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmForkSel(QWidget* parent = nullptr);

    QRadioButton* optForkSize_0 = nullptr; // inches
    QRadioButton* optForkSize_1 = nullptr; // metric
    QListWidget* lstForkSize = nullptr;
    QListWidget* lstLength = nullptr;
    QListWidget* lstMetric = nullptr; // over the length list in metric mode, same entries in cm
    QLabel* lblForkSize = nullptr;
    QLabel* lblLength = nullptr;
    platform::SheetView* F1Book1 = nullptr;
    QFrame* picTerms = nullptr;
    QList<QLabel*> lblTerms;
    QFrame* picInfo = nullptr;
    QLabel* imgInfo = nullptr;
    QPushButton* cmdClrPic = nullptr;
    QLabel* lblForkCount = nullptr;
    QLabel* lblAdded = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRestart = nullptr;
    QPushButton* cmdExit = nullptr;

    bool metric() const;

public:
    void Form_Load() override;

public slots:
    void GetForkSizes();
    void lstForkSize_Click(int row);
    void GetForkLengths();
    void lstLength_Click(int row);
    void lstMetric_Click(int row);
    void GetRemainingForkSpecs(const QString& length);
    void ShowCallCorvix();
    void ShowForkCount();
    void lblTerms_Click(int index);
    void cmdClrPic_Click();
    void cmdAdd_Click();
    void cmdRestart_Click();
    void cmdExit_Click();

protected:
    void escapePressed() override { cmdExit_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpecialJob m_job{this};
    void chooseLength(int row, QListWidget* list, const QString& metricPrefix);
    void showGrid(const QString& length);
    void showPicture(const QString& name);
};
