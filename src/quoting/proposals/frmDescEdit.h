#pragma once
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/WindowControls.h"
#include "frmXwMDI.h"

class QAction;

// The job descriptions that the cover letter prints: found by operation code, stepped through in
// code order, and their title and text changed under the row version read. Rows are neither added
// nor deleted here.
class frmDescEdit : public XwChildWindow, public XwMenuOwner
{
    Q_OBJECT
public:
    explicit frmDescEdit(QWidget* parent = nullptr);
    ~frmDescEdit() override;

    static constexpr int DescriptionSize = 7850;

    QLineEdit* txtJobCode = nullptr;
    QLineEdit* txtSubCode = nullptr;
    QLineEdit* txtTitle = nullptr;
    QPlainTextEdit* txtDescrip = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnuNext = nullptr;
    QAction* mnuPrevious = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;

    QList<QMenu*> frameMenus() const override { return {}; }
    QList<QAction*> frameCommands() const override;

    // The row shown (from 0), and how many there are.
    int currentRow() const { return m_rows.position(); }
    int rowCount() const { return m_rows.rowCount(); }

public:
    // Reads the descriptions, shows the window and asks for a code.
    void Form_Load() override;

public slots:
    void LoadJobTextBoxes();
    void mnuFind_Click();
    void mnuNext_Click();
    void mnuPrevious_Click();
    void SaveJobData();

private:
    void readRows();

    db::RecordSet m_rows;
    // Whether the boxes show a row of what was read last; Save writes only then.
    bool m_shown = false;
};
