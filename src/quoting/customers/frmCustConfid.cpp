/*
 * Window for a customer's mark-up, discounts, review date and comments. The constructor binds five
 * boxes to customer columns, the three amounts through a format that reads an empty box as 0, and
 * shows beside each amount what 100 dollars come to. Form_Load takes the customer id from the
 * customer window and loads that row; saving copies the read boxes into the loaded record and
 * writes it through clsCustomerModifier, reloading the boxes on a conflict. Returning re-enables
 * the customer window and closes this one.
 */
#include "frmCustConfid.h"

#include "CustomerLinks.h"
#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsCustomerFetcher.h"
#include "clsCustomerModifier.h"
#include "db/CustomerTable.h"
#include "db/DbError.h"
#include "forms/BadBoxReport.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace c = db::tblcustomer;

namespace {

// The pattern handed to XwFormat::number for all three preview labels.
const QString kPreview = QStringLiteral(" $###.00");

// A term as stored. An empty box is 0; a text that is no number is refused, naming the box, so a
// slip of the keyboard cannot wipe a customer's term.
forms::Format amount()
{
    forms::Format f;
    // Shown with up to 15 significant digits, so a stored 0.1 appears as 0.1; a null value shows
    // an empty box.
    f.show = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15); };
    f.read = [number = forms::number({}, forms::Sign::Any)](const QString& t, const db::Column& column,
                                                           const QString& caption) {
        // Blank text or spaces only read as 0.0; anything else goes to the shared number reader,
        // which accepts either sign and can refuse the text naming the caption.
        return t.trimmed().isEmpty() ? QVariant(0.0) : number.read(t, column, caption);
    };
    return f;
}

} // namespace

frmCustConfid::frmCustConfid(QWidget* parent)
    : XwChildWindow("frmCustConfid", " Confidential Customer Data ", parent), m_record(c::table)
{
    // Sunken panel labels for the previews, at least 90 pixels wide for the formatted amount.
    auto preview = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(90);
        return l;
    };
    txtMarkup = namedBox("txtMarkup");
    txtServDisc = namedBox("txtServDisc");
    txtPartsDisc = namedBox("txtPartsDisc");
    txtReviewDate = namedBox("txtReviewDate");
    txtComments = new QPlainTextEdit(this);
    txtComments->setObjectName("txtComments");
    txtComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblMarkup = preview("lblMarkup");
    lblServDisc = preview("lblServDisc");
    lblPartsDisc = preview("lblPartsDisc");
    cmdSave = namedButton("cmdSave", "&Save");
    cmdReturn = namedButton("cmdReturn", "&Return");
    connect(cmdSave, &QPushButton::clicked, this, &frmCustConfid::cmdSave_Click);
    connect(cmdReturn, &QPushButton::clicked, this, &frmCustConfid::cmdReturn_Click);

    auto* grid = new QGridLayout;
    const struct
    {
        const char* label;
        QLineEdit* box;
        const char* fixed;
        QLabel* preview;
    } rows[] = {{"Customer Markup", txtMarkup, "a $100.00 part will sell for ", lblMarkup},
                {"Service Discount", txtServDisc, "$100.00 in labor will be billed at", lblServDisc},
                {"Parts Discount", txtPartsDisc, "a $100.00 part will be billed at", lblPartsDisc}};
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(row.label, this), r, 0);
        grid->addWidget(row.box, r, 1);
        grid->addWidget(new QLabel(row.fixed, this), r, 2);
        grid->addWidget(row.preview, r++, 3);
        // A change in any amount box recomputes all three previews.
        connect(row.box, &QLineEdit::textChanged, this, &frmCustConfid::showPreviews);
        Xwdeclr::SelectTextOnEntry(row.box);
    }
    grid->addWidget(new QLabel("Last Review Date", this), r, 0);
    grid->addWidget(txtReviewDate, r++, 1);
    Xwdeclr::SelectTextOnEntry(txtReviewDate);
    grid->addWidget(new QLabel("Comments", this), r, 0, Qt::AlignTop);
    grid->addWidget(txtComments, r++, 1, 1, 3);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addStretch();
    main->addLayout(buttonRow({cmdSave, cmdReturn}));

    // The captions name the box when its text is refused at saving.
    m_record.bind(txtMarkup, c::CusMarkUp, amount(), "Customer Markup");
    m_record.bind(txtServDisc, c::CusServiceDiscount, amount(), "Service Discount");
    m_record.bind(txtPartsDisc, c::CusPartsDiscount, amount(), "Parts Discount");
    // The review date and comments use the binding's default format.
    m_record.bind(txtReviewDate, c::CusLastReviewDate);
    m_record.bind(txtComments, c::CusComments);
    watchBoxes();
    // Called once here so the previews show before anything is typed.
    showPreviews();
}

void frmCustConfid::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->setWindowFlag(Qt::WindowCloseButtonHint, false);
    // When the customer window is not loaded, m_customerId stays null and GetCustomer asks for id
    // 0.
    if (const auto* customer = dynamic_cast<const CustDataLink*>(XwWindows::loaded(XwWindows::Window::frmCustData)))
        m_customerId = customer->CustomerId();
    GetCustomer();
}

void frmCustConfid::GetCustomer()
{
    try {
        // The id is looked up first and only a found row is loaded, so a missing customer leaves
        // the boxes as they were.
        const db::RecordSet found = clsCustomerFetcher(Xwdeclr::DbConnection()).GetByIdUpdateable(m_customerId.toInt());
        if (!found.isEmpty())
            m_record.load(Xwdeclr::DbConnection(), found.value(c::CustomerID));
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
}

void frmCustConfid::showPreviews()
{
    // Example: a mark-up of 1.25 previews 100 × 1.25 = 125; a discount of 0.1 previews 100 − 100 ×
    // 0.1 = 90.
    lblMarkup->setText(XwFormat::number(100.0 * Xwdeclr::ParseAmount(txtMarkup->text()), kPreview));
    lblServDisc->setText(XwFormat::number(100.0 - 100.0 * Xwdeclr::ParseAmount(txtServDisc->text()), kPreview));
    lblPartsDisc->setText(XwFormat::number(100.0 - 100.0 * Xwdeclr::ParseAmount(txtPartsDisc->text()), kPreview));
}

void frmCustConfid::cmdSave_Click()
{
    // A box that could not be read was reported; the window stays open.
    const std::optional<forms::Row> row = forms::readOrReport(m_record);
    if (!row)
        return;
    // The record from the binding carries the key and row version the update is made under.
    db::RecordSet customer = m_record.record();
    try {
        bool saved = false;
        if (!customer.isEmpty()) {
            for (int i = 0; i < row->columns().size(); ++i)
                customer.setValue(row->columns()[i], row->values()[i]);
            saved = clsCustomerModifier(Xwdeclr::DbConnection()).Save(customer);
        }
        // After a conflict the current row is loaded into the boxes again, and the window still
        // closes below.
        if (!saved) {
            forms::showConflict(forms::Guarded::CustomerTerms);
            GetCustomer();
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
        // A database error keeps the window open with the typed values.
        return;
    }
    cmdReturn_Click();
}

void frmCustConfid::cmdReturn_Click()
{
    if (QWidget* customer = XwWindows::loaded(XwWindows::Window::frmCustData))
        customer->setEnabled(true);
    closeWindow();
}
