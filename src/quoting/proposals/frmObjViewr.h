#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "links/ObjViewrLink.h"

namespace forms {
class RecordSetModel;
}

// The review of the proposal being built (or recalled), job by job: each job's amounts, notes and
// part lists; from here a job is edited in the window that fits its kind, deleted or added, and the
// proposal goes on to its travel and transport charges.
class frmObjViewr : public XwChildWindow, public ObjViewrLink
{
    Q_OBJECT
public:
    explicit frmObjViewr(QWidget* parent = nullptr);

    QListWidget* lstServOp = nullptr;
    QLabel* lblCount[3] = {};
    QLineEdit* txtTime = nullptr;
    QLineEdit* txtRate = nullptr;
    QLineEdit* txtPartsTtl = nullptr;
    QLineEdit* txtSupply = nullptr;
    QLineEdit* txtEnviron = nullptr;
    QLineEdit* txtMounting = nullptr;
    // Recommended, additional, miscellaneous parts, notes.
    QRadioButton* optParts[4] = {};
    QTableView* grdParts = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

    void CalledByServOpForm() override;
    void showSave(bool shown) override;
    bool reviewOnly() const { return m_reviewOnly; }

public:
    void Form_Load() override;

public slots:
    // The window became active again: after "&Edit Job" it shows the edited job afresh.
    void Form_Activate();

    void LoadServiceJobList();
    void DisplayServiceJobCharges();
    void DisplayPartsGrid();
    void TestForCustomJob();
    void ClearPartsGrid();
    // The job at dest becomes a copy of the job at source.
    void CopyLastServiceJobTo(int dest, int source);

    void lstServOp_Click();
    void optParts_Click(int index);
    void cmdDelete_Click();
    void cmdEdit_Click();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdExit_Click();

private:
    int chosenOption() const;
    void choose(int option);
    void removeJob(int slot);

    bool m_reviewOnly = false;
    bool m_refresh = false;
    int m_rememberedOption = 0;
    forms::RecordSetModel* m_parts = nullptr;
};
