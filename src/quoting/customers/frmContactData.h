#pragma once
#include "CustomerLinks.h"
#include "FocusHighlight.h"
#include "XwChildWindow.h"
#include "db/RecordSet.h"
#include "forms/RecordBinding.h"
#include "forms/WindowControls.h"

// One contact person of a customer, new (Xwdeclr::ContactID empty) or the one of
// Xwdeclr::ContactID.
class frmContactData : public XwChildWindow, public ContactDataLink
{
    Q_OBJECT
public:
    explicit frmContactData(QWidget* parent = nullptr);

    QLineEdit* txtFirst = nullptr;
    QLineEdit* txtLast = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtPosition = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtFax = nullptr;
    QLineEdit* txtMobile = nullptr;
    // The customer's account number; the customer window sets it for a new contact.
    QLineEdit* txtCustNo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

    static QString emptyPhone() { return QStringLiteral("(   )    -"); }

public:
    void Form_Load() override;
    void SetCustomerNo(const QString& accountNo) override;

public slots:
    void Form_Activate();
    void cmdSave_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    forms::RecordBinding m_binding;
    db::RecordSet m_contact;
    FocusHighlight m_highlight;
};
