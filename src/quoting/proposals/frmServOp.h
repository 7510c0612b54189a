#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "links/ServOpLink.h"

#include <QStringList>
#include <vector>

// The operation window: the truck's brand and model range and the service operations wanted,
// the special jobs, and the way on to the review or to travel and transport.
class frmServOp : public XwChildWindow, public ServOpLink
{
    Q_OBJECT
public:
    explicit frmServOp(QWidget* parent = nullptr);

    QComboBox* cboBrand = nullptr;
    QListWidget* lstModel = nullptr;
    QWidget* picServOp = nullptr;
    std::vector<QCheckBox*> chkServOp; // one per operation area, in the order read
    QPlainTextEdit* txtQuote = nullptr;
    QLabel* lblBrand = nullptr;
    QLabel* lblModel = nullptr;
    QPushButton* cmdJobs = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdReview = nullptr;
    QPushButton* cmdCustJob = nullptr;
    QPushButton* cmdVKT = nullptr;
    QPushButton* cmdForks = nullptr;
    QPushButton* cmdChains = nullptr;
    QPushButton* cmdTires = nullptr;

    void CalledByObjectViewer() override;
    void EnableReview() override;
    bool addJobMode() const { return m_addJob; }
    // The operation letters of the chosen model.
    QStringList modelOperations() const { return m_ops; }

public:
    void Form_Load() override;

public slots:
    void CreateServOpCkBox();
    void FillBrandCombo();
    void FillModelListBox();
    void lstModel_Click(const QString& model);
    void DisplayJobSelections();
    int GetServiceOps();
    void GreyOutSelections();
    void cmdJobs_Click();
    void cmdExit_Click();
    void cmdReview_Click();
    void cmdCustJob_Click();
    void cmdVKT_Click();
    void cmdForks_Click();
    void cmdChains_Click();
    void cmdTires_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A brand taken from the box: on to its models.
    void brandChosen(int index);
    void specialJob(const QString& jobText, const QString& description, XwWindows::Window lookup);

    QString m_brand; // the brand text last accepted
    QStringList m_ops;
    bool m_addJob = false;
};
