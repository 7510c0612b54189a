#pragma once
#include "XwWindows.h"
#include "forms/WindowControls.h"
#include <QDialog>

// The address window of the printing: the address and contact of the documents, and what to
// produce (parts list, cover letter or both). Shown modally by the printing window.
class frmGetAddress : public QDialog, public XwWindows::Loadable
{
    Q_OBJECT
public:
    explicit frmGetAddress(QWidget* parent = nullptr);

    QRadioButton* optShipAddress = nullptr;
    QRadioButton* optBillAddress = nullptr;
    QLabel* lblShipAdd = nullptr;
    QLabel* lblBillAdd = nullptr;
    QListWidget* lstContacts = nullptr;
    QPushButton* cmdBoth = nullptr;
    QPushButton* cmdLetter = nullptr;
    QPushButton* cmdParts = nullptr;
    QPushButton* cmdExit = nullptr;

public:
    void Form_Load() override;
    // Builds the cover letter, writes it and opens it for editing, telling the clerk on the way.
    void makeCoverLetter();

public slots:
    void Form_Activate();

    void optShipAddress_Click();
    void optBillAddress_Click();
    void lstContacts_Click();
    void cmdBoth_Click();
    void cmdLetter_Click();
    void cmdParts_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void takeAddress(const QString& block);
    void fillContacts();

    // The ContactID of each entry of the contact list, in its order.
    QStringList m_contactIds;
};
