#pragma once
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

#include <memory>

namespace db {
class DbError;
class RecordSet;
template <class Rows>
class ReadAside;
}
namespace forms {
class FieldListModel;
class RecordSetModel;
}

// The customer locator: the first step of a new service proposal. The user picks the customer
// from the list of all customers and goes on to the customer window, or leaves the customer out
// (Quick Proposal).
class frmCustFind : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmCustFind(QWidget* parent = nullptr);
    ~frmCustFind() override;

    // Customers up to which the list is read before the window shows; more are read beside it,
    // and the list is filled when they are in, or as soon as the clerk opens or types in it.
    static int readAsideFrom;

    QLabel* lblHeading = nullptr;
    // Drop-down list of every customer: ID (hidden), Name, City, State, Customer No.
    QComboBox* cboCustomer = nullptr;
    QLineEdit* txtCustomer = nullptr;
    QPushButton* cmdPrepare = nullptr;
    QPushButton* cmdQuick = nullptr;
    QPushButton* cmdReturn = nullptr;

    forms::RecordSetModel* customers() const;

public:
    // Places the window and fetches every customer once.
    void Form_Load() override;

public slots:
    void Form_Activate();
    // Waits for the customers being read and fills the list with them (nothing when none are read).
    // False when they could not be read: the window has shown why and closes.
    bool fillList();
    // The customer of the list's row becomes the proposal's customer.
    void GetCustomerfplst(int row);
    void cmdPrepare_Click();
    void cmdQuick_Click();
    void cmdReturn_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void failed(const db::DbError& error);
    forms::FieldListModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    std::unique_ptr<db::ReadAside<db::RecordSet>> m_aside;
};
