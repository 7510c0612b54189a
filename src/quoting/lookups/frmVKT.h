#pragma once
#include "XwChildWindow.h"
#include "links/VKTLink.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class Sheet;
class SheetView;
}

// The kit lookup: the maker's VKT kits of a brand, model range and kit type, a kit's contents,
// and the kit handed to the job window or PM job editor that opened it. Scrambled texts are
// shown unscrambled and searched for scrambled; the brand chosen stays the lookup's own.
class frmVKT : public XwChildWindow, public VKTLink
{
    Q_OBJECT
public:
    explicit frmVKT(QWidget* parent = nullptr);

    QList<QLabel*> lblInfo;
    QComboBox* cboBrand = nullptr;
    QComboBox* cboModels = nullptr;
    QComboBox* cboVKT = nullptr;
    platform::SheetView* grdKits = nullptr;
    QWidget* picContents = nullptr;
    QLabel* lblContents = nullptr;
    platform::SheetView* grdContents = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPNsearch = nullptr;
    QPushButton* cmdExit = nullptr;
    QToolButton* imgTruckInfo = nullptr;
    QLineEdit* txtSourceForm = nullptr;

    void setSourceForm(const QString& word) override;
    QString currentKit() const { return m_kit; }
    QString kitDescription() const { return m_description; }
    platform::Sheet& kitSheet() const;
    platform::Sheet& contentsSheet() const;

public:
    void Form_Load() override;

public slots:
    void cboBrand_GotFocus();
    void cboBrand_LostFocus();
    void LoadModelsCombo();
    void cboModels_GotFocus();
    void cboModels_LostFocus();
    void LoadVKTtypeCombo();
    void cboVKT_GotFocus();
    void cboVKT_Click();
    void cboVKT_LostFocus();
    void LoadKitGrid();
    void grdKits_GotFocus();
    void grdKits_Click(int row, int col);
    void cmdView_Click();
    void cmdPrint_Click();
    void cmdExit_Click();
    void cmdAdd_Click();
    void cmdPNsearch_Click();
    void imgTruckInfo_Click();

protected:
    void escapePressed() override { cmdExit_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupKitGrid();
    void hideContents();
    void dropDownLater(QComboBox* box);
    void addNamesSorted(QComboBox* box, QStringList names);

    QString m_rememberedBrand;
    QString m_rememberedModel;
    QString m_rememberedType;
    QString m_textAtEntry;
    QString m_kit;
    QString m_description;
    int m_lastRow = 0;
    int m_lastCol = 0;
    platform::Sheet* m_kits = nullptr;
    platform::Sheet* m_contents = nullptr;
};
