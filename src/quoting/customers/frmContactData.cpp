/*
 * Edit window for one contact person of a customer. The constructor builds the boxes and binds
 * each to a contacts column, including a hidden box for the account number. Form_Load either loads
 * the contact named by Xwdeclr::ContactID through the binding or takes an empty record and blanks
 * the boxes. Saving copies the read boxes into that record, writes it through clsContactModifier,
 * closes the window and has the customer's contact list read again. Closing re-enables the
 * customer window, which the Add Contact button disabled, and brings it forward.
 */
#include "frmContactData.h"

#include "CustomerChanges.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsContactFetcher.h"
#include "clsContactModifier.h"
#include "db/ContactsTable.h"
#include "db/DbError.h"
#include "forms/BadBoxReport.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace k = db::tblcontacts;

frmContactData::frmContactData(QWidget* parent)
    : XwChildWindow("frmContactData", " Contact Information ", parent), m_binding(k::table)
{
    txtFirst = namedBox("txtFirst");
    txtLast = namedBox("txtLast");
    txtTitle = namedBox("txtTitle");
    txtPosition = namedBox("txtPosition");
    txtPhone = namedBox("txtPhone");
    txtFax = namedBox("txtFax");
    txtMobile = namedBox("txtMobile");
    txtCustNo = namedBox("txtCustNo");
    // Hidden yet bound, so the account number is read and written with the other columns.
    txtCustNo->hide();
    cmdSave = namedButton("cmdSave", "&Save Contact Data");
    cmdExit = namedButton("cmdExit", "E&XIT");
    connect(cmdSave, &QPushButton::clicked, this, &frmContactData::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmContactData::cmdExit_Click);

    auto* heading = new QLabel("Contact for ", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* grid = new QGridLayout;
    captionedBoxes(grid, {{"First Name", txtFirst, 0}, {"Last Name", txtLast, 1}, {"Title", txtTitle, 2},
                          {"Position", txtPosition, 3}, {"Phone", txtPhone, 4}, {"Fax", txtFax, 5},
                          {"Mobile", txtMobile, 6}});
    auto* main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addLayout(grid);
    main->addStretch();
    main->addLayout(buttonRow({cmdSave, cmdExit}));

    const struct
    {
        QLineEdit* box;
        QString column;
    } bound[] = {{txtFirst, k::ContactFirst}, {txtLast, k::ContactLast},   {txtTitle, k::ContactTitle},
                 {txtPosition, k::ContactPosition}, {txtPhone, k::ContactPhone}, {txtFax, k::ContactFax},
                 {txtMobile, k::ContactMobileNo},   {txtCustNo, k::CustNo}};
    // Each bound box becomes one column of the row that readOrReport builds when saving.
    for (const auto& b : bound)
        m_binding.bind(b.box, b.column);
    watchBoxes();
    m_highlight.setOwnColours(txtFirst->palette());
}

void frmContactData::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmContactData::Form_Activate);
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    // A non-empty ContactID means editing an existing contact; toInt turns text that is no number
    // into key 0.
    if (!Xwdeclr::ContactID.isEmpty()) {
        try {
            m_binding.load(conn, Xwdeclr::ContactID.toInt());
            // The loaded record keeps the row version the update procedure checks when saving.
            m_contact = m_binding.record();
        } catch (const db::DbError& e) {
            forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, "Error - frmContactData - GetContact", platform::Icon::None, {}});
        }
        // Editing ends here, so the boxes keep what the binding loaded.
        return;
    }
    try {
        // A new contact is saved through this empty record; if the read fails, m_contact stays
        // empty and saving reports a conflict.
        m_contact = clsContactFetcher(conn).GetEmpty();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    for (QLineEdit* b : {txtFirst, txtLast, txtTitle, txtPosition})
        b->clear();
    for (QLineEdit* b : {txtPhone, txtFax, txtMobile})
        b->setText(emptyPhone());
}

void frmContactData::Form_Activate()
{
    txtFirst->setFocus();
}

void frmContactData::cmdSave_Click()
{
    const QString accountNo = txtCustNo->text();
    // Both names are needed before anything is read; the window stays open and no list is
    // refreshed.
    if (txtFirst->text().isEmpty() || txtLast->text().isEmpty()) {
        platform::msgBox("First and Last Name required");
    } else if (const std::optional<forms::Row> row = forms::readOrReport(m_binding)) {
        try {
            bool saved = false;
            // An empty record, left by a failed read in Form_Load, writes nothing and is reported
            // as a conflict.
            if (!m_contact.isEmpty()) {
                for (int i = 0; i < row->columns().size(); ++i)
                    m_contact.setValue(row->columns()[i], row->values()[i]);
                // The account number is set again from the box, which SetCustomerNo filled for a
                // new contact.
                m_contact.setValue(k::CustNo, txtCustNo->text());
                saved = clsContactModifier(Xwdeclr::DbConnection()).Save(m_contact);
            }
            if (!saved)
                forms::showConflict(forms::Guarded::Contacts);
        } catch (const db::DbError& e) {
            forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, "Error - frmContactData - SaveContact", platform::Icon::None, {}});
        }
        // The window closes after a save, a conflict or a database error alike.
        cmdExit_Click();
    } else {
        // A box that could not be read was already reported by readOrReport: the window stays open
        // and the list is not refreshed.
        return;
    }
    // Whatever came of it, the customer's list is read again.
    CustomerChanges::contactsOf(accountNo);
}

void frmContactData::SetCustomerNo(const QString& accountNo)
{
    txtCustNo->setText(accountNo);
}

void frmContactData::cmdExit_Click()
{
    closeWindow();
}

void frmContactData::closeEvent(QCloseEvent* event)
{
    XwChildWindow::closeEvent(event);
    // The base close handling runs first; the customer window is re-enabled only when it is
    // loaded.
    if (QWidget* customer = XwWindows::loaded(XwWindows::Window::frmCustData)) {
        customer->setEnabled(true);
        // Back to the customer, not to whichever window was active before.
        if (!Xwdeclr::ProgramEnded())
            XwWindows::show(XwWindows::Window::frmCustData);
    }
}

bool frmContactData::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only the three phone boxes are formatted, when they take the focus and after each key.
    const bool phone = box == txtPhone || box == txtFax || box == txtMobile;
    if (event->type() == QEvent::FocusIn)
        m_highlight.moveTo(box);
    if (phone && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyRelease))
        Xwdeclr::FormatPhoneBox(box);
    // The base filter's answer is returned, so no event is swallowed by this filter.
    return XwChildWindow::eventFilter(watched, event);
}
