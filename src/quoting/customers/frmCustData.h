#pragma once
#include "CustomerLinks.h"
#include "FocusHighlight.h"
#include "XwChildWindow.h"
#include "forms/RecordBinding.h"
#include "forms/WindowControls.h"

namespace forms {
class FieldListModel;
}

// One customer: its addresses, service zone and comments, its contacts and trucks, and the way
// on to a proposal for one of its trucks, the truck and contact windows and the confidential terms.
class frmCustData : public XwChildWindow, public CustDataLink
{
    Q_OBJECT
public:
    explicit frmCustData(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QToolButton* imgKey = nullptr;
    QTabWidget* tabCustomer = nullptr;
    // "&Ship to:"
    QLineEdit* txtCustomerNo = nullptr;
    QLabel* lblCustomerName = nullptr;
    QLineEdit* txtCustomerName = nullptr;
    QLineEdit* txtShipAddr1 = nullptr;
    QLineEdit* txtShipAddr2 = nullptr;
    QLineEdit* txtShipCity = nullptr;
    QLineEdit* txtShipCounty = nullptr;
    QLineEdit* txtShipState = nullptr;
    QLineEdit* txtShipZip = nullptr;
    QLineEdit* txtServiceZone = nullptr;
    QPushButton* cmdChangeNo = nullptr;
    // "&Bill to:"
    QLineEdit* txtBillAddr1 = nullptr;
    QLineEdit* txtBillAddr2 = nullptr;
    QLineEdit* txtBillCity = nullptr;
    QLineEdit* txtBillCounty = nullptr;
    QLineEdit* txtBillState = nullptr;
    QLineEdit* txtBillZip = nullptr;
    QPushButton* cmdSameAsShip = nullptr;
    // "&Contacts"
    QTableView* grdContacts = nullptr;
    QPushButton* cmdAddContact = nullptr;
    QPushButton* cmdDeleteContact = nullptr;
    // "&Trucks"
    QTableView* grdTrucks = nullptr;
    QPushButton* cmdAddTruck = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdQuoteRepairs = nullptr;
    QPushButton* cmdTruckDetails = nullptr;
    QPushButton* cmdDeleteTruck = nullptr;
    // "Co&mments"
    QPlainTextEdit* txtComments = nullptr;
    // Below the pages
    QPushButton* cmdReturn = nullptr;
    QPushButton* cmdBudgetPM = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdForkInsp = nullptr;
    // The customer id, which the confidential terms read.
    QLineEdit* Text1 = nullptr;
    // The access-code panel.
    QWidget* fraPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdPassExit = nullptr;

    const db::RecordSet& record() const { return m_record.record(); }
    QVariant CustomerId() const override;

public:
    void Form_Load() override;

public slots:
    void Form_Activate();
    // Reads the customer of Xwdeclr::AccountNumber into the boxes.
    void GetCustomer();
    // Writes the boxes; false when nothing was written (the reason was shown).
    bool SaveCustomer();
    void RefreshContact();
    void RefreshTrucks();
    void Ask4RepID();

    void tabCustomer_Click(int index);
    void txtServiceZone_LostFocus();
    // False when the number is taken (the message was shown and the box has the focus again).
    bool txtCustomerNo_LostFocus();
    void cmdSameAsShip_Click();
    void cmdChangeNo_Click();
    void cmdUpdate_Click();
    void cmdReturn_Click();
    void cmdAddContact_Click();
    void cmdDeleteContact_Click();
    void grdContacts_DblClick();
    void cmdRefresh_Click();
    void cmdTruckDetails_Click();
    void cmdAddTruck_Click();
    void cmdQuoteRepairs_Click();
    void cmdDeleteTruck_Click();
    void cmdBudgetPM_Click();
    void cmdForkInsp_Click();
    void imgKey_Click();
    // False when the code was not accepted.
    bool txtPassword_LostFocus();
    void cmdPassExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escapePressed() override { cmdReturn_Click(); }

private:
    void bindBoxes();
    void loadTrucks(const QString& fuelHeading);
    QList<QLineEdit*> highlightedBoxes() const;
    QList<QWidget*> updatingBoxes() const;
    void enableWindowButtons();
    // Whether the window lists the trucks and contacts of that account.
    bool showsAccount(const QString& accountNo) const;

    forms::RecordBinding m_record;
    // The account whose trucks the list shows: the one it opened with or was saved under.
    QString m_accountNo;
    forms::FieldListModel* m_contacts = nullptr;
    forms::FieldListModel* m_trucks = nullptr;
    QWidget* m_content = nullptr;
    FocusHighlight m_highlight;
};
