#pragma once
#include "XwChildWindow.h"
#include "forms/RecordBinding.h"
#include "forms/WindowControls.h"

// A customer's commercial terms: parts mark-up, labour and parts discounts and the date they were
// last reviewed. Opens from the customer window once the access code was accepted.
class frmCustConfid : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmCustConfid(QWidget* parent = nullptr);

    QLineEdit* txtMarkup = nullptr;
    QLineEdit* txtServDisc = nullptr;
    QLineEdit* txtPartsDisc = nullptr;
    QLineEdit* txtReviewDate = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    // What 100 dollars come to under each term.
    QLabel* lblMarkup = nullptr;
    QLabel* lblServDisc = nullptr;
    QLabel* lblPartsDisc = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReturn = nullptr;

public:
    // Reads the customer whose id the customer window holds.
    void Form_Load() override;

public slots:
    void GetCustomer();
    void cmdSave_Click();
    void cmdReturn_Click();
    void showPreviews();

protected:
    void escapePressed() override { cmdReturn_Click(); }

private:
    forms::RecordBinding m_record;
    QVariant m_customerId;
};
