#pragma once
#include "XwChildWindow.h"

#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Sheet;
class SheetView;
}

// The kit search by part numbers: the kits that hold up to three given part numbers, a kit's
// contents (also of a kit number typed in), and the kit handed to the job window that opened the
// kit lookup.
class frmNbrSearch : public XwChildWindow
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
    platform::SheetView* grdKits = nullptr;
    QWidget* picContents = nullptr;
    QLabel* lblContents = nullptr;
    platform::SheetView* grdContents = nullptr;
    QLineEdit* txtSourceForm = nullptr;

    platform::Sheet& kitSheet() const;
    platform::Sheet& contentsSheet() const;
    QString currentKit() const { return m_kit; }
    QString kitDescription() const { return m_description; }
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
    void grdKits_Click(int row, int col);
    void cmdContents_Click();
    void cmdKitNo_Click();
    void cmdPrint_Click();
    void cmdExit_Click();
    void cmdAdd_Click();

protected:
    void escapePressed() override { cmdExit_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupKitGrid();
    void EraseContentsGrid();
    int LoadKitsGridData(const QString& kit);
    QStringList kitsHolding(int box);

    QList<QStringList> m_lists{{}, {}, {}}; // lst1 .. lst3
    int m_level = 0;
    int m_count = 0;
    QString m_kit;
    QString m_description;
    int m_lastRow = 0;
    int m_lastCol = 0;
    platform::Sheet* m_kits = nullptr;
    platform::Sheet* m_contents = nullptr;
};
