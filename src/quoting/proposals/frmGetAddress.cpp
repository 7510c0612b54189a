/*
 * Lets the clerk choose the address, contact and output for a proposal's printing, and builds the
 * cover letter. Form_Load fills the shipping and billing blocks from the customer record and fills
 * the list with the customer's contacts. The option buttons and the list copy the choice into
 * shared Xwdeclr values (CustomerName, CustomerAddress, AddressChoice, ContactName, ContactID),
 * which the letter composer reads. The output buttons tell the printing window what was chosen
 * through ItemRptLink, then close the dialog; the two letter buttons build and open the letter
 * first.
 */
#include "frmGetAddress.h"

#include "CoverLetter.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsContactFetcher.h"
#include "clsCustomerFetcher.h"
#include "db/ContactsTable.h"
#include "db/CustomerTable.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "frmXwMDI.h"
#include "links/ItemRptLink.h"
#include "platform/MessageBoxes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace c = db::tblcustomer;
namespace k = db::tblcontacts;

namespace {

// The printing window that asked, when it is loaded.
ItemRptLink* printing()
{
    // Null when the printing window isn't loaded or isn't an ItemRptLink; each caller then skips
    // telling it.
    return dynamic_cast<ItemRptLink*>(XwWindows::loaded(XwWindows::Window::frmItemRpt));
}

// Name, street lines and "city, state  zip" of one of a customer's addresses.
QString addressBlock(const db::RecordSet& customer, const QString& addr1, const QString& addr2, const QString& city,
                     const QString& state, const QString& zip)
{
    // Lines are separated by "\r\n", which takeAddress relies on to split off the name. An empty
    // second street line is left out, so the block has three or four lines.
    QString block = customer.text(c::CustomerName) + "\r\n" + customer.text(addr1) + "\r\n";
    if (!customer.text(addr2).isEmpty())
        block += customer.text(addr2) + "\r\n";
    return block + customer.text(city) + ", " + customer.text(state) + "  " + customer.text(zip);
}

} // namespace

frmGetAddress::frmGetAddress(QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmGetAddress");
    setWindowTitle(" Address cover letter ");

    optShipAddress = new QRadioButton("&Shipping Address", this);
    optShipAddress->setObjectName("optShipAddress");
    optBillAddress = new QRadioButton("&Billing Address", this);
    optBillAddress->setObjectName("optBillAddress");
    // Neither is chosen until the person chooses.
    auto* group = new QButtonGroup(this);
    // Grouped, so choosing one address clears the other.
    group->addButton(optShipAddress);
    group->addButton(optBillAddress);
    connect(optShipAddress, &QRadioButton::clicked, this, &frmGetAddress::optShipAddress_Click);
    connect(optBillAddress, &QRadioButton::clicked, this, &frmGetAddress::optBillAddress_Click);

    auto block = [this](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setMinimumSize(260, 90);
        return label;
    };
    lblShipAdd = block("lblShipAdd");
    lblBillAdd = block("lblBillAdd");

    lstContacts = new QListWidget(this);
    lstContacts->setObjectName("lstContacts");
    connect(lstContacts, &QListWidget::itemClicked, this, &frmGetAddress::lstContacts_Click);
    // A contact chosen with the arrow keys is chosen as by a click.
    connect(lstContacts, &QListWidget::itemSelectionChanged, this, [this] {
        if (!lstContacts->selectedItems().isEmpty())
            lstContacts_Click();
    });
    connect(lstContacts, &QListWidget::itemDoubleClicked, this, &frmGetAddress::cmdBoth_Click);
    // Read-only keys; Enter acts as a double click, which prints both.
    forms::ListKeys::readOnly(lstContacts, forms::ListKeys::Enter::AsDoubleClick);

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // No button becomes the default, so Enter presses none of them on its own.
        b->setAutoDefault(false);
        return b;
    };
    cmdBoth = button("cmdBoth", "&Print Both");
    cmdLetter = button("cmdLetter", "&Cover Letter");
    cmdParts = button("cmdParts", "Parts &Lists");
    cmdExit = button("cmdExit", "E&XIT");
    // The letter buttons wait for an address or a contact; Form_Load or lstContacts_Click enables
    // them.
    cmdBoth->setEnabled(false);
    cmdLetter->setEnabled(false);
    connect(cmdBoth, &QPushButton::clicked, this, &frmGetAddress::cmdBoth_Click);
    connect(cmdLetter, &QPushButton::clicked, this, &frmGetAddress::cmdLetter_Click);
    connect(cmdParts, &QPushButton::clicked, this, &frmGetAddress::cmdParts_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmGetAddress::cmdExit_Click);

    auto* addresses = new QGridLayout;
    addresses->addWidget(optShipAddress, 0, 0);
    addresses->addWidget(optBillAddress, 0, 1);
    addresses->addWidget(lblShipAdd, 1, 0);
    addresses->addWidget(lblBillAdd, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdBoth, cmdLetter, cmdParts, cmdExit})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(addresses);
    main->addWidget(new QLabel("Contact:", this));
    main->addWidget(lstContacts);
    main->addLayout(buttons);
}

void frmGetAddress::Form_Load()
{
    using namespace Xwdeclr;
    adjustSize();
    CenterForm(this);
    // Clears the choices of an earlier printing, so none of them reaches this letter unless chosen
    // again.
    AddressChoice.clear();
    ContactName.clear();
    ContactID.clear();
    try {
        // A quick proposal has no customer to read: the letter buttons are enabled at once and the
        // address blocks stay empty.
        if (AccountNumber != QuickProposalMarker) {
            const db::RecordSet customer = clsCustomerFetcher().GetByNo(AccountNumber);
            // An unknown account leaves both blocks empty and the letter buttons disabled until a
            // contact is clicked.
            if (customer.isEmpty()) {
                platform::msgBox("Couldn't locate data for customer # " + AccountNumber + "\r\nFor cover letter address");
            } else {
                lblShipAdd->setText(addressBlock(customer, c::ShipToAddr1, c::ShipToAddr2, c::ShipToCity, c::ShipToState,
                                                 c::ShipToZip));
                lblBillAdd->setText(
                    addressBlock(customer, c::CusAddr1, c::CusAddr2, c::CusCity, c::CusState, c::CusZipCode));
                cmdBoth->setEnabled(true);
                cmdLetter->setEnabled(true);
            }
        } else {
            cmdBoth->setEnabled(true);
            cmdLetter->setEnabled(true);
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        // A read failure shows the error and leaves the contact list unfilled.
        return;
    }
    fillContacts();
}

void frmGetAddress::fillContacts()
{
    db::RecordSet contacts;
    try {
        contacts = clsContactFetcher().GetByNo(Xwdeclr::AccountNumber);
    } catch (const db::DbError&) {
        // A failed contact read is passed over silently: the list stays empty and the letter can
        // still go out without a contact.
        return;
    }
    // Sorting row indexes rather than rows keeps each entry's ContactID beside it in m_contactIds;
    // stable_sort keeps read order for equal names.
    QList<int> rows;
    for (int r = 0; r < contacts.rowCount(); ++r)
        rows << r;
    // By last name and first name.
    std::stable_sort(rows.begin(), rows.end(), [&contacts](int a, int b) {
        const int last = QString::compare(contacts.value(a, k::ContactLast).toString(),
                                          contacts.value(b, k::ContactLast).toString(), Qt::CaseInsensitive);
        if (last != 0)
            return last < 0;
        return QString::compare(contacts.value(a, k::ContactFirst).toString(),
                                contacts.value(b, k::ContactFirst).toString(), Qt::CaseInsensitive)
               < 0;
    });
    for (int r : rows) {
        // Joins title, first and last name, then trims, so a missing title leaves no leading
        // blank.
        const QString entry = (contacts.value(r, k::ContactTitle).toString() + ' '
                               + contacts.value(r, k::ContactFirst).toString() + ' '
                               + contacts.value(r, k::ContactLast).toString())
                                  .trimmed();
        lstContacts->addItem(entry);
        m_contactIds << contacts.value(r, k::ContactID).toString();
    }
}

void frmGetAddress::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Form_Activate runs on every show, not only the first.
    Form_Activate();
}

void frmGetAddress::Form_Activate()
{
    // With the SkipLetter setting "Yes", only the parts list and Exit remain.
    if (XwSettings::get(XwSettings::SkipLetter) == QLatin1String("Yes")) {
        cmdBoth->hide();
        cmdLetter->hide();
    }
}

void frmGetAddress::takeAddress(const QString& block)
{
    // Example: "ACME\r\n1 Main St\r\nTown, ST  12345" gives the name "ACME" and, after the two
    // break characters, the rest as the address. A block without '\r', such as the empty label of
    // an unknown customer, leaves both values as they were.
    const int cr = block.indexOf('\r');
    if (cr < 0)
        return;
    Xwdeclr::CustomerName = block.left(cr);
    Xwdeclr::CustomerAddress = block.mid(cr + 2);
}

void frmGetAddress::optShipAddress_Click()
{
    // An empty AddressChoice stands for the shipping address.
    Xwdeclr::AddressChoice.clear();
    takeAddress(lblShipAdd->text());
}

void frmGetAddress::optBillAddress_Click()
{
    Xwdeclr::AddressChoice = QStringLiteral("USE BILLING ADDRESS");
    takeAddress(lblBillAdd->text());
}

void frmGetAddress::lstContacts_Click()
{
    QListWidgetItem* item = lstContacts->currentItem();
    if (!item)
        return;
    Xwdeclr::ContactName = item->text();
    Xwdeclr::ContactID.clear();
    // Entries with the same text give the ContactID of the last of them, since the loop runs to
    // the end.
    for (int i = 0; i < lstContacts->count(); ++i)
        if (lstContacts->item(i)->text() == item->text())
            Xwdeclr::ContactID = m_contactIds.value(i);
    cmdBoth->setEnabled(true);
    cmdLetter->setEnabled(true);
}

void frmGetAddress::cmdBoth_Click()
{
    if (ItemRptLink* p = printing())
        p->SelectBoth();
    // The printing window hears the choice before the letter is built; accept then returns control
    // to it.
    makeCoverLetter();
    accept();
}

void frmGetAddress::cmdLetter_Click()
{
    if (ItemRptLink* p = printing())
        p->SelectCoverLetter();
    makeCoverLetter();
    accept();
}

void frmGetAddress::makeCoverLetter()
{
    QString letter;
    platform::Boxes told;
    std::optional<db::DbError> failedRead;
    try {
        // The composer collects its messages in told instead of showing them. They are shown even
        // when the read fails, before the error.
        letter = XwSupprt::ComposeCoverLetter(told);
    } catch (const db::DbError& e) {
        failedRead = e;
    }
    platform::msgBoxes(told);
    if (failedRead) {
        forms::showDbError(*failedRead);
        return;
    }
    // A non-empty result is the failure text, and the letter goes no further.
    if (const QString failed = XwSupprt::WriteCoverLetterFile(letter); !failed.isEmpty()) {
        platform::msgBox(failed);
        return;
    }
    platform::msgBox(QStringLiteral("Attention - Modify Cover Letter\njob descriptions to match the\njob operations being proposed"),
                     platform::Buttons::Ok, platform::Icon::Information);
    // Started and Failed both end here. Missing tells the clerk and falls back to the letter
    // editor; NotChosen falls back without a word.
    switch (XwSupprt::StartOwnWordProcessor()) {
    case XwSupprt::OwnWordProcessor::Started:
    case XwSupprt::OwnWordProcessor::Failed: // only a missing program falls back to the letter editor
        return;
    case XwSupprt::OwnWordProcessor::Missing:
        platform::msgBox(QStringLiteral("Unable to start User Defined word processor\n\nStarting Vi Doza word processor"));
        break;
    case XwSupprt::OwnWordProcessor::NotChosen:
        break;
    }
    bool keep = false;
    // An earlier copy for this quote number may be recalled: Yes keeps it, while No, or no copy at
    // all, builds the editor copy from the letter just written.
    if (XwSupprt::LetterCopyExists()) {
        const QString name = XwSupprt::LetterFileName(Xwdeclr::CurrentQuoteNumber) + ".txt";
        keep = platform::msgBox("Cover Letter " + name + " located.\n\nSelect YES to Recall cover letter\n"
                                                          "Select No to Build new prototype cover letter  ",
                                platform::Buttons::YesNo, platform::Icon::Information, "Recall Existing Cover Letter?")
               == platform::Answer::Yes;
    }
    if (const QString failed = XwSupprt::CopyLetterForEditor(keep); !failed.isEmpty()) {
        platform::msgBox(failed);
        return;
    }
    // A failed start reports the StartResult's error.
    if (const platform::StartResult r = XwSupprt::StartLetterEditor(); !r)
        platform::msgBox(r.error);
}

void frmGetAddress::cmdParts_Click()
{
    if (ItemRptLink* p = printing())
        p->SelectPartList();
    // Restores a minimized main frame so the printing that follows can be seen.
    if (frmXwMDI* frame = frmXwMDI::instance(); frame && frame->isMinimized())
        frame->showNormal();
    accept();
}

void frmGetAddress::cmdExit_Click()
{
    // Exit sends no choice to the printing window.
    reject();
}

void frmGetAddress::mouseDoubleClickEvent(QMouseEvent* event)
{
    XwSupprt::OfferScreenPrint(this, event);
}
