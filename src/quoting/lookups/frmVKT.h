#pragma once
#include "KitWindow.h"
#include "forms/WindowControls.h"
#include "links/PartLookupLink.h"

#include <QList>

// The kit lookup: the maker's VKT kits of a brand, model range and kit type, a kit's contents,
// and the kit handed to the job window or PM job editor that opened it. Scrambled texts are
// shown unscrambled and searched for scrambled; the brand chosen stays the lookup's own.
class frmVKT : public KitWindow, public PartLookupLink
{
    Q_OBJECT
public:
    explicit frmVKT(QWidget* parent = nullptr);

    QList<QLabel*> lblInfo;
    QComboBox* cboBrand = nullptr;
    QComboBox* cboModels = nullptr;
    QComboBox* cboVKT = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPNsearch = nullptr;
    QPushButton* cmdExit = nullptr;
    QToolButton* imgTruckInfo = nullptr;
    QLineEdit* txtSourceForm = nullptr;

    void setSourceForm(const QString& word) override;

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
    void grdKits_Click(int row, int col) override;
    void cmdView_Click();
    void cmdPrint_Click();
    void cmdExit_Click();
    void cmdAdd_Click();
    void cmdPNsearch_Click();
    void imgTruckInfo_Click();

protected:
    void escapePressed() override { cmdExit_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void kitContentsAsked() override { cmdView_Click(); }

private:
    void SetupKitGrid();
    void hideContents();
    // Whether a box's activation is the clerk's choice from its list.
    bool chosenFromList(const QComboBox* box) const;
    // A choice from a box's list moves the focus on to the next control, as Tab does.
    void moveOnFrom(QComboBox* box, QWidget* next, void (frmVKT::*leave)());
    void dropDownLater(QComboBox* box);
    void addNamesSorted(QComboBox* box, QStringList names);

    QString m_rememberedBrand;
    QString m_rememberedModel;
    QString m_rememberedType;
    QString m_textAtEntry;
};
