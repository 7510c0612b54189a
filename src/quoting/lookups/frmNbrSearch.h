#pragma once
#include "KitWindow.h"
#include "forms/WindowControls.h"
#include "links/PartLookupLink.h"

#include <QList>
#include <QStringList>

// The kit search by part numbers: the kits that hold up to three given part numbers, a kit's
// contents (also of a kit number typed in), and the kit handed to the job window that opened the
// kit lookup.
class frmNbrSearch : public KitWindow, public PartLookupLink
{
    Q_OBJECT
public:
    explicit frmNbrSearch(QWidget* parent = nullptr);

    QLabel* lblBanner = nullptr;
    QList<QLineEdit*> txtPN;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdKitNo = nullptr;
    QPushButton* cmdContents = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblHits = nullptr;
    QLineEdit* txtSourceForm = nullptr;
    // The kit lookup's word, handed on when it opens this window.
    void setSourceForm(const QString& word) override;

    int level() const { return m_level; }

public:
    void Form_Load() override;

public slots:
    void txtPN_GotFocus(int index);
    void txtPN_LostFocus();
    void cmdSearch_Click();
    bool DoLevel1Search();
    bool DoLevel2Search();
    bool DoLevel3Search();
    void LoadKitsGrid();
    void grdKits_Click(int row, int col) override;
    void cmdContents_Click();
    void cmdKitNo_Click();
    void cmdPrint_Click();
    void cmdExit_Click();
    void cmdAdd_Click();

protected:
    void escapePressed() override { cmdExit_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void kitContentsAsked() override { cmdContents_Click(); }

private:
    void SetupKitGrid();
    void EraseContentsGrid();
    int LoadKitsGridData(const QString& kit);
    bool findKits(int box, const char* notFound);

    QList<QStringList> m_lists{{}, {}, {}}; // lst1 .. lst3
    int m_level = 0;
    int m_count = 0;
};
