/*
 * Customer window with tabs for the ship-to and bill-to addresses, contacts, trucks and comments,
 * plus an access-code panel that takes the place of the content and opens the confidential terms.
 * Form_Load reads the customer of Xwdeclr::AccountNumber into a record binding, fills the truck
 * and contact lists, and writes the shown number back to Xwdeclr::AccountNumber and m_accountNo,
 * which later list reads and change notices follow. Typing in an address or comment box shows
 * Update, which checks an edited account number and saves through clsCustomerModifier, then
 * reloads by key. Contact, truck, quote and budget windows are opened through XwWindows; written
 * contacts and trucks come back as CustomerChanges notices.
 */
#include "frmCustData.h"

#include "AccessCode.h"
#include "CustomerChanges.h"
#include "CustomerLinks.h"
#include "CustomerTrucks.h"
#include "WaitCursor.h"
#include "XwSettings.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsContactFetcher.h"
#include "clsContactModifier.h"
#include "clsCustomerFetcher.h"
#include "clsCustomerModifier.h"
#include "db/ContactsTable.h"
#include "db/CustomerTable.h"
#include "db/DbError.h"
#include "db/DlrDataTable.h"
#include "db/TruckTable.h"
#include "forms/BadBoxReport.h"
#include "forms/DbErrorBox.h"
#include "forms/FieldList.h"
#include "platform/MessageBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace c = db::tblcustomer;
namespace k = db::tblcontacts;
namespace t = db::tbltruck;

namespace {

// Tab indices, in the order the tabs are added in the constructor.
enum Tab { ShipTo, BillTo, Contacts, Trucks, Comments };

const QList<forms::ListColumn> contactColumns{
    {k::ContactID, "Contact ID", 10, true}, {k::ContactTitle, "Title", 7},      {k::ContactFirst, "First Name", 15},
    {k::ContactLast, "Last Name", 25},      {k::ContactPosition, "Position", 10}, {k::ContactPhone, "Phone No.", 18},
    {k::ContactFax, "Fax No.", 18},         {k::ContactMobileNo, "Mobile Phone", 18}};

// The fuel's heading is worded as each refresh words it.
const QList<forms::ListColumn> truckColumns{
    {t::CustomerSerialNo, "Unit ID", 10},  {t::BrandID, "Brand", 9},        {t::ModelNo, "Model", 10},
    {t::SerialNumber, "SerialNumber", 16}, {t::SeriesCode, "ZCode", 16},    {t::Engine, "Engine", 10},
    {t::PowerType, "FuelType", 10},        {t::IgnitionType, "IgnitionType", 16},
    {t::Transmission, "Transmission", 16}, {t::TruckID, "Truck ID", 16, true}};

} // namespace

frmCustData::frmCustData(QWidget* parent)
    : XwChildWindow("frmCustData", " Customer Information ", parent), m_record(c::table)
{
    // Everything but the access-code panel lives in m_content, so imgKey_Click can hide it all at
    // once.
    m_content = new QWidget(this);
    lblTitle = new QLabel(m_content);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setFrameShape(QFrame::Panel);
    lblTitle->setFrameShadow(QFrame::Sunken);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblTitle->setFont(bold);
    imgKey = new QToolButton(m_content);
    imgKey->setObjectName("imgKey");
    imgKey->setIcon(QIcon(":/images/wrench.svg"));
    imgKey->setAutoRaise(true);
    connect(imgKey, &QToolButton::clicked, this, &frmCustData::imgKey_Click);

    tabCustomer = new QTabWidget(m_content);
    tabCustomer->setObjectName("tabCustomer");

    // The six address boxes of the Ship to and Bill to tabs, from a row of the tab's grid down.
    auto address = [this](QGridLayout* l, int row, const QString& side, QLineEdit*& addr1, QLineEdit*& addr2,
                          QLineEdit*& city, QLineEdit*& county, QLineEdit*& state, QLineEdit*& zip) {
        QWidget* page = l->parentWidget();
        // Any side other than "Ship to" gets the txtBill names.
        const QString prefix = side == "Ship to" ? "txtShip" : "txtBill";
        addr1 = namedBox(prefix + "Addr1", page);
        addr2 = namedBox(prefix + "Addr2", page);
        city = namedBox(prefix + "City", page);
        county = namedBox(prefix + "County", page);
        state = namedBox(prefix + "State", page);
        zip = namedBox(prefix + "Zip", page);
        captionedBoxes(l, {{side + " Add1:", addr1, row, 0, 3},
                           {side + " Add2:", addr2, row + 1, 0, 3},
                           {"City", city, row + 2},
                           {"County", county, row + 2, 2},
                           {"State", state, row + 3},
                           {"Zip", zip, row + 3, 2}});
    };

    // "&Ship to:"
    auto* ship = new QWidget;
    txtCustomerNo = namedBox("txtCustomerNo", ship);
    lblCustomerName = new QLabel("Company Name", ship);
    txtCustomerName = namedBox("txtCustomerName", ship);
    {
        auto* l = new QGridLayout(ship);
        // The ship-to address starts at row 2, under the account number on row 0 and the name on
        // row 1.
        address(l, 2, "Ship to", txtShipAddr1, txtShipAddr2, txtShipCity, txtShipCounty, txtShipState, txtShipZip);
        txtServiceZone = namedBox("txtServiceZone", ship);
        cmdChangeNo = namedButton("cmdChangeNo", "Change Account Number / Name", ship);
        captionedBoxes(l, {{"Account Number", txtCustomerNo, 0}, {"Service Zone", txtServiceZone, 6}});
        l->addWidget(cmdChangeNo, 0, 2, 1, 2);
        l->addWidget(lblCustomerName, 1, 0);
        l->addWidget(txtCustomerName, 1, 1, 1, 3);
        l->addWidget(new QLabel("( 1 - 4 )", ship), 6, 2);
        l->setRowStretch(7, 1);
    }
    tabCustomer->addTab(ship, "&Ship to:");

    // "&Bill to:"
    auto* bill = new QWidget;
    {
        auto* l = new QGridLayout(bill);
        address(l, 0, "Bill to", txtBillAddr1, txtBillAddr2, txtBillCity, txtBillCounty, txtBillState, txtBillZip);
        cmdSameAsShip = namedButton("cmdSameAsShip", "Same as Ship to:", bill);
        l->addWidget(cmdSameAsShip, 4, 1);
        l->setRowStretch(5, 1);
    }
    tabCustomer->addTab(bill, "&Bill to:");

    // "&Contacts"
    auto* contacts = new QWidget;
    // Both lists open their row on a double-click, and on Enter.
    grdContacts = forms::newFieldList(contacts, "grdContacts", contactColumns, k::ContactID,
                                      forms::ListKeys::Enter::AsDoubleClick);
    // Kept as a FieldListModel so the list can be given rows and headings directly.
    m_contacts = static_cast<forms::FieldListModel*>(grdContacts->model());
    // Any selection enables Delete Contact, which starts disabled.
    connect(grdContacts->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { cmdDeleteContact->setEnabled(true); });
    cmdAddContact = namedButton("cmdAddContact", "Add Contact", contacts);
    cmdDeleteContact = namedButton("cmdDeleteContact", "Delete Contact", contacts);
    cmdDeleteContact->setEnabled(false);
    {
        auto* l = new QVBoxLayout(contacts);
        l->addWidget(grdContacts, 1);
        auto* b = new QHBoxLayout;
        b->addWidget(cmdAddContact);
        b->addWidget(cmdDeleteContact);
        b->addStretch();
        l->addLayout(b);
    }
    tabCustomer->addTab(contacts, "&Contacts");

    // "&Trucks"
    auto* trucks = new QWidget;
    grdTrucks = forms::newFieldList(trucks, "grdTrucks", truckColumns, t::TruckID, forms::ListKeys::Enter::AsDoubleClick);
    m_trucks = static_cast<forms::FieldListModel*>(grdTrucks->model());
    // Selecting a truck re-evaluates the truck buttons, two of which need a chosen row.
    connect(grdTrucks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmCustData::enableWindowButtons);
    cmdAddTruck = namedButton("cmdAddTruck", "Add Truck", trucks);
    cmdRefresh = namedButton("cmdRefresh", "Refresh", trucks);
    cmdQuoteRepairs = namedButton("cmdQuoteRepairs", "Quote Repairs", trucks);
    cmdTruckDetails = namedButton("cmdTruckDetails", "Truck Details", trucks);
    cmdDeleteTruck = namedButton("cmdDeleteTruck", "Delete Truck", trucks);
    cmdQuoteRepairs->setEnabled(false);
    cmdTruckDetails->setEnabled(false);
    {
        auto* l = new QVBoxLayout(trucks);
        l->addWidget(grdTrucks, 1);
        auto* b = new QHBoxLayout;
        for (QPushButton* w : {cmdAddTruck, cmdRefresh, cmdQuoteRepairs, cmdTruckDetails, cmdDeleteTruck})
            b->addWidget(w);
        b->addStretch();
        l->addLayout(b);
    }
    tabCustomer->addTab(trucks, "&Trucks");

    // "Co&mments"
    auto* comments = new QWidget;
    txtComments = new QPlainTextEdit(comments);
    txtComments->setObjectName("txtComments");
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(comments))->addWidget(txtComments);
    tabCustomer->addTab(comments, "Co&mments");

    cmdReturn = namedButton("cmdReturn", "&Return", m_content);
    cmdBudgetPM = namedButton("cmdBudgetPM", "Budget  &PM", m_content);
    cmdUpdate = namedButton("cmdUpdate", "&Update Customer", m_content);
    cmdForkInsp = namedButton("cmdForkInsp", "&Fork Insp.", m_content);
    // Hidden yet bound to CustomerID, so CustomerId reads the loaded customer's key from it.
    Text1 = namedBox("Text1", m_content);
    Text1->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(lblTitle, 1);
    top->addWidget(imgKey);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->addLayout(top);
    content->addWidget(tabCustomer, 1);
    content->addLayout(buttonRow({cmdReturn, cmdBudgetPM, cmdUpdate, cmdForkInsp}));

    // The access-code panel.
    fraPassword = new QWidget(this);
    fraPassword->setObjectName("fraPassword");
    auto* caption = new QLabel("Enter Password", fraPassword);
    caption->setAutoFillBackground(true);
    QPalette blue = caption->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    blue.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(blue);
    txtPassword = namedBox("txtPassword", fraPassword);
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdPassExit = namedButton("cmdPassExit", "E&XIT", fraPassword);
    {
        auto* l = new QVBoxLayout(fraPassword);
        l->addStretch();
        l->addWidget(caption, 0, Qt::AlignCenter);
        l->addWidget(txtPassword, 0, Qt::AlignCenter);
        l->addWidget(cmdPassExit, 0, Qt::AlignCenter);
        l->addStretch();
    }
    // The panel shares the window's layout with the content but starts hidden; imgKey_Click and
    // cmdPassExit_Click show only one of them at a time.
    fraPassword->hide();

    auto* main = new QVBoxLayout(this);
    main->addWidget(m_content, 1);
    main->addWidget(fraPassword, 1);

    // Change Account Number, Delete Truck and Update start hidden; closing the access-code panel
    // shows all three.
    cmdChangeNo->hide();
    cmdDeleteTruck->hide();
    cmdUpdate->hide();
    // The confidential terms are reached by Tab too, after the buttons below the tabs.
    setTabOrder(cmdForkInsp, imgKey);

    connect(tabCustomer, &QTabWidget::currentChanged, this, &frmCustData::tabCustomer_Click);
    connect(cmdSameAsShip, &QPushButton::clicked, this, &frmCustData::cmdSameAsShip_Click);
    connect(cmdChangeNo, &QPushButton::clicked, this, &frmCustData::cmdChangeNo_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmCustData::cmdUpdate_Click);
    connect(cmdReturn, &QPushButton::clicked, this, &frmCustData::cmdReturn_Click);
    connect(cmdAddContact, &QPushButton::clicked, this, &frmCustData::cmdAddContact_Click);
    connect(cmdDeleteContact, &QPushButton::clicked, this, &frmCustData::cmdDeleteContact_Click);
    connect(grdContacts, &QTableView::doubleClicked, this, &frmCustData::grdContacts_DblClick);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmCustData::cmdRefresh_Click);
    connect(cmdTruckDetails, &QPushButton::clicked, this, &frmCustData::cmdTruckDetails_Click);
    connect(grdTrucks, &QTableView::doubleClicked, this, &frmCustData::cmdTruckDetails_Click);
    connect(cmdAddTruck, &QPushButton::clicked, this, &frmCustData::cmdAddTruck_Click);
    connect(cmdQuoteRepairs, &QPushButton::clicked, this, &frmCustData::cmdQuoteRepairs_Click);
    connect(cmdDeleteTruck, &QPushButton::clicked, this, &frmCustData::cmdDeleteTruck_Click);
    connect(cmdBudgetPM, &QPushButton::clicked, this, &frmCustData::cmdBudgetPM_Click);
    connect(cmdForkInsp, &QPushButton::clicked, this, &frmCustData::cmdForkInsp_Click);
    connect(cmdPassExit, &QPushButton::clicked, this, &frmCustData::cmdPassExit_Click);

    // A truck or contact written in another window: the lists of its customer are read again.
    connect(&CustomerChanges::instance(), &CustomerChanges::trucksChanged, this, [this](const QString& accountNo) {
        if (showsAccount(accountNo))
            RefreshTrucks();
    });
    connect(&CustomerChanges::instance(), &CustomerChanges::contactsChanged, this, [this](const QString& accountNo) {
        if (showsAccount(accountNo))
            RefreshContact();
    });

    bindBoxes();
    watchBoxes();
    m_highlight.setOwnColours(txtShipAddr1->palette());
}

QVariant frmCustData::CustomerId() const
{
    // The key is read back from the bound box, so an empty or non-numeric box gives 0.
    return Text1->text().toInt();
}

bool frmCustData::showsAccount(const QString& accountNo) const
{
    // The number being typed over the account's own counts too, as it did before.
    return CustomerChanges::sameAccount(accountNo, m_accountNo)
           || CustomerChanges::sameAccount(accountNo, txtCustomerNo->text());
}

void frmCustData::bindBoxes()
{
    const struct
    {
        QWidget* box;
        QString column;
    } boxes[] = {{txtCustomerNo, c::CustomerNo},     {txtCustomerName, c::CustomerName}, {txtShipAddr1, c::ShipToAddr1},
                 {txtShipAddr2, c::ShipToAddr2},     {txtShipCity, c::ShipToCity},       {txtShipCounty, c::ShipToCounty},
                 {txtShipState, c::ShipToState},     {txtShipZip, c::ShipToZip},         {txtServiceZone, c::CusServiceCode},
                 {txtBillAddr1, c::CusAddr1},        {txtBillAddr2, c::CusAddr2},        {txtBillCity, c::CusCity},
                 {txtBillCounty, c::CusCounty},      {txtBillState, c::CusState},        {txtBillZip, c::CusZipCode},
                 {txtComments, c::CusComments},      {Text1, c::CustomerID}};
    // Text1 binds the key column too; SaveCustomer skips that column when copying the read row
    // into the record.
    for (const auto& b : boxes)
        m_record.bind(b.box, b.column);
}

QList<QLineEdit*> frmCustData::highlightedBoxes() const
{
    // Boxes that move the highlight when they take the focus; the comments and the hidden boxes do
    // not.
    return {txtCustomerNo, txtCustomerName, txtShipAddr1, txtShipAddr2, txtShipCity,  txtShipCounty, txtShipState,
            txtShipZip,    txtServiceZone,  txtBillAddr1, txtBillAddr2, txtBillCity,  txtBillCounty, txtBillState,
            txtBillZip};
}

QList<QWidget*> frmCustData::updatingBoxes() const
{
    // Typing in one of these shows Update; the account number and name boxes are not among them
    // and show Update through Change Account Number.
    return {txtShipAddr1, txtShipAddr2, txtShipCity, txtShipCounty, txtShipState, txtShipZip,  txtServiceZone,
            txtBillAddr1, txtBillAddr2, txtBillCity, txtBillCounty, txtBillState, txtBillZip, txtComments};
}

void frmCustData::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this)) {
        sub->setWindowFlag(Qt::WindowCloseButtonHint, false);
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmCustData::Form_Activate);
    }
    // Set before the truck read, which fetches by m_accountNo; it is set again below from the
    // loaded box.
    m_accountNo = Xwdeclr::AccountNumber;
    GetCustomer();
    try {
        // An empty account number loads no trucks, and the contacts are read only when a customer
        // was loaded into the box.
        if (!Xwdeclr::AccountNumber.isEmpty())
            loadTrucks("FuelType");
        if (!txtCustomerNo->text().isEmpty())
            RefreshContact();
    } catch (const db::DbError& e) {
        // One error box covers both list reads; the rest of the load still runs.
        forms::showDbError(e, CustomerTrucks::listErrorBox());
    }
    lblTitle->setText(" Company Name: " + Xwdeclr::CustomerName);
    // The number as loaded replaces the one asked for; the two can differ by surrounding blanks,
    // which GetByNo does not count.
    Xwdeclr::AccountNumber = txtCustomerNo->text();
    m_accountNo = Xwdeclr::AccountNumber;
    enableWindowButtons();
}

// Buttons of windows that are not part of the program yet stay disabled.
void frmCustData::enableWindowButtons()
{
    cmdBudgetPM->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmBudgetPM));
    cmdForkInsp->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmForkInspection));
    cmdAddTruck->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmTruckData));
    // selectedRow is negative with no selection, so Quote Repairs and Truck Details need a chosen
    // row as well as their window.
    const bool chosen = forms::selectedRow(grdTrucks) >= 0;
    cmdQuoteRepairs->setEnabled(chosen && XwWindows::isRegistered(XwWindows::Window::frmServOp));
    cmdTruckDetails->setEnabled(chosen && XwWindows::isRegistered(XwWindows::Window::frmTruckData));
}

void frmCustData::Form_Activate()
{
    // Each activation, the return from a contact or truck window included, locks the number again,
    // hides the name box, reloads the trucks and turns to the Trucks tab.
    txtCustomerNo->setEnabled(false);
    txtCustomerName->hide();
    lblCustomerName->hide();
    cmdUpdate->setText("&Update Customer");
    try {
        loadTrucks("FuelType");
    } catch (const db::DbError& e) {
        forms::showDbError(e, CustomerTrucks::listErrorBox());
    }
    // The first truck is selected so the truck buttons have a row to act on.
    if (grdTrucks->model() && grdTrucks->model()->rowCount() > 0)
        grdTrucks->selectRow(0);
    enableWindowButtons();
    tabCustomer->setCurrentIndex(Trucks);
}

void frmCustData::GetCustomer()
{
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        // The row is found by number, then loaded by its key, which the binding keeps for saving
        // and reloading.
        const db::RecordSet found = clsCustomerFetcher(conn).GetByNo(Xwdeclr::AccountNumber);
        if (!found.isEmpty())
            m_record.load(conn, found.value(c::CustomerID));
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

bool frmCustData::SaveCustomer()
{
    // A box that could not be read was reported; nothing is written and the globals keep their
    // values.
    const std::optional<forms::Row> row = forms::readOrReport(m_record);
    if (!row)
        return false;
    db::RecordSet customer = m_record.record();
    bool saved = false;
    try {
        if (!customer.isEmpty()) {
            // The key read from Text1 is not copied, so the record keeps the key it was loaded
            // with.
            for (int i = 0; i < row->columns().size(); ++i)
                if (row->columns()[i] != c::CustomerID)
                    customer.setValue(row->columns()[i], row->values()[i]);
            saved = clsCustomerModifier(Xwdeclr::DbConnection()).Save(customer);
        }
        // On a conflict Save has left the record as it was; the reload below runs either way.
        if (!saved)
            forms::showConflict(forms::Guarded::Customer);
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        // A database error returns before the reload and before the globals change.
        return false;
    }
    // Read again by key, so that the next save carries the new row version, also after the
    // account number changed.
    try {
        // m_record.key() is the loaded key, so the row is found even though its number changed.
        m_record.load(Xwdeclr::DbConnection(), m_record.key());
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    // The saved number becomes the one the lists and change notices follow.
    Xwdeclr::AccountNumber = txtCustomerNo->text();
    m_accountNo = Xwdeclr::AccountNumber;
    return saved;
}

void frmCustData::loadTrucks(const QString& fuelHeading)
{
    // Read by m_accountNo rather than the box, so a number being typed does not change the truck
    // list.
    db::RecordSet trucks = CustomerTrucks::fetch(m_accountNo);
    m_trucks->setHeading(t::PowerType, fuelHeading);
    m_trucks->setRows(std::move(trucks));
    forms::showColumns(grdTrucks, *m_trucks);
    enableWindowButtons();
}

void frmCustData::RefreshTrucks()
{
    try {
        loadTrucks("Fuel Type");
    } catch (const db::DbError& e) {
        forms::showDbError(e, CustomerTrucks::listErrorBox());
    }
}

void frmCustData::RefreshContact()
{
    try {
        // Contacts are read by the number in the box, unlike the trucks.
        m_contacts->setRows(clsContactFetcher(Xwdeclr::DbConnection()).GetByNo(txtCustomerNo->text()));
        forms::showColumns(grdContacts, *m_contacts);
    } catch (const db::DbError& e) {
        forms::showDbError(e, CustomerTrucks::listErrorBox());
    }
    // Delete Contact is enabled after every refresh, also when the list came back empty or the
    // read failed.
    cmdDeleteContact->setEnabled(true);
}

void frmCustData::tabCustomer_Click(int index)
{
    // Budget PM and Fork Insp. show only on the Trucks tab; Update is hidden on the three tabs
    // without customer boxes and no tab change shows it again.
    cmdBudgetPM->setVisible(index == Trucks);
    cmdForkInsp->setVisible(index == Trucks);
    if (index == Contacts || index == Trucks || index == Comments)
        cmdUpdate->hide();
}

void frmCustData::txtServiceZone_LostFocus()
{
    // A zone above 4 becomes 4 and one below 0 becomes 1; example: 7 turns into 4 and -2 into 1.
    const double zone = Xwdeclr::ParseAmount(txtServiceZone->text());
    if (zone < 0)
        txtServiceZone->setText("1");
    else if (zone > 4)
        txtServiceZone->setText("4");
    // Leaving the zone moves on to Bill to; its first box takes the focus unless Update is
    // showing.
    tabCustomer->setCurrentIndex(BillTo);
    if (!cmdUpdate->isVisible())
        txtBillAddr1->setFocus();
}

bool frmCustData::txtCustomerNo_LostFocus()
{
    // Starts as taken, so a failed check refuses the number as well.
    bool taken = true;
    try {
        // The customer's own row does not count.
        taken = clsCustomerFetcher(Xwdeclr::DbConnection()).NoUsedByOther(txtCustomerNo->text(), m_record.key().toInt());
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    if (taken) {
        platform::msgBox("Please select another Account Number.  This Account Number is already used somewhere else");
        // The focus goes back to the number on the Ship to tab.
        tabCustomer->setCurrentIndex(ShipTo);
        txtCustomerNo->setFocus();
    }
    // True when the number may be kept; cmdUpdate_Click stops the save on false.
    return !taken;
}

void frmCustData::cmdSameAsShip_Click()
{
    txtBillAddr1->setText(txtShipAddr1->text());
    txtBillAddr2->setText(txtShipAddr2->text());
    txtBillCity->setText(txtShipCity->text());
    txtBillCounty->setText(txtShipCounty->text());
    txtBillState->setText(txtShipState->text());
    txtBillZip->setText(txtShipZip->text());
}

void frmCustData::cmdChangeNo_Click()
{
    cmdChangeNo->hide();
    // The number box is enabled only in this mode, which cmdUpdate_Click and the focus check rely
    // on; Form_Activate disables it again.
    txtCustomerNo->setEnabled(true);
    txtCustomerNo->setFocus();
    lblCustomerName->show();
    txtCustomerName->show();
    cmdUpdate->show();
}

void frmCustData::cmdUpdate_Click()
{
    // A number typed and then saved at once is tested as when the box is left.
    if (txtCustomerNo->isEnabled() && !txtCustomerNo_LostFocus())
        return;
    // The result is not used; a conflict or error was already shown.
    SaveCustomer();
}

void frmCustData::cmdReturn_Click()
{
    closeWindow();
}

void frmCustData::cmdAddContact_Click()
{
    // The customer window stays disabled until the contact window closes, or until loading that
    // window fails.
    setEnabled(false);
    // An empty ContactID tells the contact window to start a new contact.
    Xwdeclr::ContactID.clear();
    auto* contact = XwWindows::loadAs<ContactDataLink>(XwWindows::Window::frmContactData);
    if (!contact) {
        setEnabled(true);
        return;
    }
    XwWindows::show(XwWindows::Window::frmContactData);
    // The account number goes into the contact window's hidden box only after the window is shown.
    contact->SetCustomerNo(txtCustomerNo->text());
}

void frmCustData::grdContacts_DblClick()
{
    const int row = forms::selectedRow(grdContacts);
    if (row < 0)
        return;
    // The key role of column 0 gives the ContactID the contact window loads; unlike adding, this
    // leaves the customer window enabled.
    Xwdeclr::ContactID = grdContacts->model()->index(row, 0).data(forms::RecordSetModel::KeyRole).toString();
    XwWindows::show(XwWindows::Window::frmContactData);
}

void frmCustData::cmdDeleteContact_Click()
{
    const int row = forms::selectedRow(grdContacts);
    if (row < 0)
        return;
    const QModelIndex cell = grdContacts->model()->index(row, 0);
    try {
        // The delete is made under the row version read with the list; false means the contact was
        // changed or deleted since.
        if (!clsContactModifier(Xwdeclr::DbConnection())
                 .DeleteContact(cell.data(forms::RecordSetModel::KeyRole).toInt(),
                                cell.data(forms::RecordSetModel::RowVersionRole)))
            forms::showConflict(forms::Guarded::Contacts, forms::Write::Delete);
        RefreshContact();
        // A second read, by the global account number, decides whether any contact is left to
        // delete.
        cmdDeleteContact->setEnabled(!clsContactFetcher(Xwdeclr::DbConnection()).GetByNo(Xwdeclr::AccountNumber).isEmpty());
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmCustData::cmdRefresh_Click()
{
    // The truck buttons are off during the reload; enableWindowButtons decides them again
    // afterwards.
    for (QPushButton* b : {cmdAddTruck, cmdQuoteRepairs, cmdTruckDetails})
        b->setEnabled(false);
    RefreshTrucks();
    enableWindowButtons();
}

void frmCustData::cmdTruckDetails_Click()
{
    const int row = forms::selectedRow(grdTrucks);
    if (row < 0 || !XwWindows::isRegistered(XwWindows::Window::frmTruckData))
        return;
    // The truck is handed to ShowTruckData through Xwdeclr::TruckSerial.
    Xwdeclr::TruckSerial = m_trucks->value(row, t::SerialNumber).toString();
    try {
        Xwdeclr::ShowTruckData();
        // The list is read again once ShowTruckData returns.
        RefreshTrucks();
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmCustData::cmdAddTruck_Click()
{
    auto* truck = XwWindows::loadAs<NewTruckLink>(XwWindows::Window::frmTruckData);
    if (!truck)
        return;
    XwWindows::show(XwWindows::Window::frmTruckData);
    // The new truck is given the account number from the box.
    truck->NewTruck(txtCustomerNo->text());
}

void frmCustData::cmdQuoteRepairs_Click()
{
    const int row = forms::selectedRow(grdTrucks);
    if (row < 0 || !XwWindows::isRegistered(XwWindows::Window::frmServOp))
        return;
    // The quote window receives the truck through these three globals.
    Xwdeclr::TruckFleetNo = m_trucks->value(row, t::CustomerSerialNo).toString();
    Xwdeclr::QuoteHeading = m_trucks->value(row, t::ModelNo).toString();
    Xwdeclr::TruckSerial = m_trucks->value(row, t::SerialNumber).toString();
    {
        WaitCursor wait;
        XwWindows::show(XwWindows::Window::frmServOp);
    }
    // The customer window closes once the quote window has been shown.
    closeWindow();
}

void frmCustData::cmdDeleteTruck_Click()
{
    // Only the list loses the row; the truck stays in the database.
    const int row = forms::selectedRow(grdTrucks);
    if (row >= 0)
        grdTrucks->setRowHidden(row, true);
}

void frmCustData::cmdBudgetPM_Click()
{
    namespace d = db::dlrdata;
    try {
        const db::RecordSet dealer = CustomerTrucks::dealerPMTimes();
        // A missing dealer row, or any empty one of the three PM times, stops the budget before it
        // opens.
        bool missing = dealer.isEmpty();
        for (const QString& time : {d::BasicPMTime, d::PlusPMTime, d::CompPMTime})
            missing = missing || dealer.value(time).toString().isEmpty();
        if (missing) {
            platform::msgBox(QStringLiteral("You must enter the default service repair times first.\n"
                                            "Return to the startup form and select the Database menu\n"
                                            "then Dealer Rates & Info to program the default service times"),
                             platform::Buttons::Ok, platform::Icon::Information, "Dealer information missing");
            return;
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        return;
    }
    // The rep ID comes from settings; 0 means none, so it is asked for and read from settings
    // again.
    Xwdeclr::CurrentRepID = qint16(XwSettings::get(XwSettings::RepID).toInt());
    if (Xwdeclr::CurrentRepID == 0) {
        Ask4RepID();
        Xwdeclr::CurrentRepID = qint16(XwSettings::get(XwSettings::RepID).toInt());
    }
    // Without a rep ID the budget window does not open.
    if (Xwdeclr::CurrentRepID != 0)
        XwWindows::show(XwWindows::Window::frmBudgetPM);
}

void frmCustData::Ask4RepID()
{
    const std::optional<QString> answer =
        platform::inputBox("In order to share PM job data\nwith other aftermarket representatives\n"
                           "each copy of Xwplus must have a unique\nrepresentative ID code\n\n"
                           "Please enter a number between 1 and 32767",
                           "Enter Rep. ID code");
    if (!answer || answer->trimmed().isEmpty())
        return;
    bool number = false;
    const double typed = answer->trimmed().toDouble(&number);
    // Anything that is no number of 1 or more changes nothing.
    if (!number || !std::isfinite(typed) || std::round(typed) < 1)
        return;
    // Example: 40000 saves 31000; 12.6 rounds to 13; 0.4 rounds to 0 and was refused above.
    const qint16 id = typed >= 32000 ? qint16(31000) : qint16(std::round(typed));
    // Saved to settings as well as to the global, so the next read from settings finds it.
    XwSettings::save(XwSettings::RepID, QString::number(id));
    Xwdeclr::CurrentRepID = id;
}

void frmCustData::cmdForkInsp_Click()
{
    XwWindows::show(XwWindows::Window::frmForkInspection);
}

void frmCustData::imgKey_Click()
{
    // The whole content hides behind the access-code panel.
    m_content->hide();
    fraPassword->show();
    txtPassword->setFocus();
}

bool frmCustData::txtPassword_LostFocus()
{
    // An empty code, or a panel already closed, tests nothing.
    if (txtPassword->text().isEmpty() || !fraPassword->isVisibleTo(this))
        return false;
    try {
        if (!AccessCode::accepted(Xwdeclr::DbConnection(), txtPassword->text()))
            return false;
    } catch (const db::DbError&) {
        // A refused code shows nothing; neither does a failed test.
        return false;
    } catch (const std::runtime_error& e) {
        // No code can be checked at all (the password module cannot be loaded): that is said.
        platform::msgBox(QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Accepted: the code is cleared and the panel closed before the terms window opens.
    txtPassword->clear();
    cmdPassExit_Click();
    XwWindows::show(XwWindows::Window::frmCustConfid);
    return true;
}

void frmCustData::cmdPassExit_Click()
{
    fraPassword->hide();
    m_content->show();
    // Closing the panel shows every control, those hidden before it opened too.
    for (QWidget* w : {static_cast<QWidget*>(cmdUpdate), static_cast<QWidget*>(cmdChangeNo),
                       static_cast<QWidget*>(cmdDeleteTruck)})
        w->show();
}

bool frmCustData::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus on a highlighted box moves the highlight; Return and Update clear it; other
        // controls leave it where it is.
        if (highlightedBoxes().contains(qobject_cast<QLineEdit*>(w)))
            m_highlight.moveTo(w);
        else if (w == cmdReturn || w == cmdUpdate)
            m_highlight.moveTo(nullptr);
        break;
    case QEvent::FocusOut:
        // The message box of the number test takes the focus too: that is no leaving of the box.
        if (!Xwdeclr::FocusMovedByPerson(event))
            break;
        // The checks run from a zero-length timer, after the focus change has finished.
        if (w == txtServiceZone)
            QTimer::singleShot(0, this, &frmCustData::txtServiceZone_LostFocus);
        else if (w == txtCustomerNo && txtCustomerNo->isEnabled() && cmdUpdate->hasFocus() == false)
            QTimer::singleShot(0, this, [this] { txtCustomerNo_LostFocus(); });
        else if (w == txtPassword && !txtPassword->text().isEmpty())
            QTimer::singleShot(0, this, [this] { txtPassword_LostFocus(); });
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter presses the picture as Space does, as on a button.
        if (w == imgKey && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            imgKey->click();
            return true;
        }
        const QString typed = key->text();
        // Any typed character but Enter, Tab or Escape in an address or comment box shows Update.
        if (updatingBoxes().contains(w) && !typed.isEmpty() && typed != "\r" && typed != "\t" && typed != "\x1b")
            cmdUpdate->show();
        break;
    }
    default:
        break;
    }
    // The base filter still sees every event except the Enter consumed on the key picture.
    return XwChildWindow::eventFilter(watched, event);
}
