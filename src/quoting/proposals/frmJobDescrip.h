#pragma once
#include "HeldJob.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

// The job list: the catalogue jobs of the chosen model, one ticked operation after the other. A
// click on a job makes it the proposal's current job and opens the standard job window.
class frmJobDescrip : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmJobDescrip(QWidget* parent = nullptr);

    QLabel* lblBrand = nullptr;
    QLabel* lblModel = nullptr;
    QLabel* lblSN = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblJobOp = nullptr;
    platform::SheetView* grdDesc = nullptr; // title, comments, then the hidden type and job code
    QLabel* imgTruckInfo = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdJobDetail = nullptr;

    int position() const { return m_pos; }
    QString jobText() const { return m_jobText; }

public:
    void Form_Load() override;

public slots:
    void FillDescriptionList();
    // A click on a job row (grid rows from 1).
    void grdDesc_Click(int row);
    void cmdJobDetail_Click();
    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdExit_Click();

protected:
    void escapePressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The proposal the list was opened for: its jobs are made only in that one.
    HeldJob m_proposal{this};
    // Title and comments share the grid's width.
    void fitColumns();

    int m_pos = 0;
    bool m_lastOp = false;
    QString m_jobText;
    QString m_jobTitle;
};
