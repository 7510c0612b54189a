#include "frmCustFind.h"

#include "WaitCursor.h"
#include "XwSettings.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsCustomerFetcher.h"
#include "db/CustomerTable.h"
#include "db/DbError.h"
#include "db/ReadAside.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"
#include "platform/MessageBoxes.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QVBoxLayout>

namespace c = db::tblcustomer;

namespace {

// Widths of the list's columns in characters: ID (hidden), Name, City, State, Customer No.
constexpr int kWidths[] = {10, 50, 35, 7, 14};
const char* const kHeadings[] = {"ID", "Name", "City", "State", "Customer No."};

// The list's own headings over the fetched columns.
class Headings : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 5)
            return QString::fromLatin1(kHeadings[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

// The list drops down below the box, as a list box does, rather than opening over it as a menu:
// a menu-like list measures every customer's name and row before it opens (seconds for 200,000).
// The box draws its focus frame whenever it has the focus: the style would draw it only once Tab
// was pressed in the frame, and the locator gives the box its focus itself.
class DropDownBelow : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
            control == CC_ComboBox && box && (box->state & State_HasFocus)) {
            QStyleOptionComboBox focused = *box;
            focused.state |= State_KeyboardFocusChange;
            QProxyStyle::drawComplexControl(control, &focused, painter, widget);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
};

} // namespace

int frmCustFind::readAsideFrom = 2000;

frmCustFind::frmCustFind(QWidget* parent)
    : XwChildWindow("frmCustFind", " Customer Locator form ", parent)
{
    lblHeading = new QLabel(" Service Proposal for:", this);
    lblHeading->setObjectName("lblHeading");
    QFont big = lblHeading->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblHeading->setFont(big);

    cboCustomer = new QComboBox(this);
    cboCustomer->setObjectName("cboCustomer");
    // The list holds every customer: sizing the box to its items would read them all.
    cboCustomer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboCustomer->setMinimumContentsLength(50);
    cboCustomer->setMaxVisibleItems(20);
    auto* below = new DropDownBelow;
    below->setParent(cboCustomer);
    cboCustomer->setStyle(below);
    m_view = new QTableView(cboCustomer);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    cboCustomer->setView(m_view);
    forms::ListKeys::dropDown(cboCustomer);
    // Before the list's own keys: what the clerk opens or types into is filled first.
    cboCustomer->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(cboCustomer, &QComboBox::activated, this, &frmCustFind::GetCustomerfplst);

    txtCustomer = namedBox("txtCustomer");
    connect(txtCustomer, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            cmdPrepare->show();
    });

    cmdPrepare = namedButton("cmdPrepare", "&Prepare Proposal");
    cmdQuick = namedButton("cmdQuick", "Quic&k Proposal");
    cmdReturn = namedButton("cmdReturn", "&Return");
    connect(cmdPrepare, &QPushButton::clicked, this, &frmCustFind::cmdPrepare_Click);
    connect(cmdQuick, &QPushButton::clicked, this, &frmCustFind::cmdQuick_Click);
    connect(cmdReturn, &QPushButton::clicked, this, &frmCustFind::cmdReturn_Click);

    auto* picture = new QLabel(this);
    picture->setObjectName("imgTruck");
    picture->setPixmap(QPixmap(":/images/truck.svg"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeading);
    main->addWidget(new QLabel("Customer:", this));
    main->addWidget(cboCustomer);
    main->addWidget(txtCustomer);
    main->addWidget(picture, 1, Qt::AlignCenter);
    main->addLayout(buttonRow({cmdPrepare, cmdQuick, cmdReturn}));
    watchBoxes();
}

void frmCustFind::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this)) {
        sub->setWindowFlag(Qt::WindowCloseButtonHint, false);
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmCustFind::Form_Activate);
    }
    // A dealer's tens of thousands of customers take longer to read than a window may take to
    // open: they are read beside it.
    db::RecordSet list({c::CustomerID, c::CustomerName, c::CusCity, c::CusState, c::CustomerNo});
    try {
        const clsCustomerFetcher fetcher;
        if (fetcher.Count() < readAsideFrom) {
            list = fetcher.GetLocatorList();
        } else {
            auto read = std::make_shared<db::RecordSet>();
            m_read = read;
            m_aside = std::make_unique<db::ReadAside>(
                Xwdeclr::DbConnection(),
                [read](const QSqlDatabase& conn, const std::atomic<bool>&) { *read = clsCustomerFetcher::ReadLocatorList(conn); },
                this, [this] { fillList(); });
        }
    } catch (const db::DbError& e) {
        forms::showDbError(e);
    }
    m_model = new forms::RecordSetModel(std::move(list), c::CustomerID, {}, this);
    auto* headed = new Headings(this);
    headed->setSourceModel(m_model);
    // The box shows the name.
    cboCustomer->setModel(headed);
    cboCustomer->setModelColumn(1);
    int total = 0;
    for (int i = 0; i < 5 && i < m_model->columnCount(); ++i) {
        const int width = Twips::columnWidth(m_view, kWidths[i]);
        m_view->setColumnWidth(i, width);
        if (i > 0)
            total += width;
    }
    m_view->setColumnHidden(0, true);
    m_view->setMinimumWidth(total + 30);
    cboCustomer->setCurrentIndex(-1);
}

frmCustFind::~frmCustFind() = default;

void frmCustFind::fillList()
{
    if (!m_aside)
        return;
    const std::optional<db::DbError> error = m_aside->wait();
    m_aside.reset();
    const std::shared_ptr<db::RecordSet> read = std::move(m_read);
    if (error) {
        forms::showDbError(*error);
        return;
    }
    // Filled in place: the view keeps its columns; nothing is chosen yet.
    m_model->setRecords(std::move(*read));
    cboCustomer->setCurrentIndex(-1);
}

void frmCustFind::showEvent(QShowEvent* event)
{
    XwChildWindow::showEvent(event);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        sub->showMaximized();
}

void frmCustFind::Form_Activate()
{
    cboCustomer->setCurrentIndex(-1);
    cmdQuick->setVisible(XwSettings::get(XwSettings::QikQuote) != QLatin1String("No"));
    // The choice of operations is not part of every build yet.
    cmdQuick->setEnabled(XwWindows::isRegistered(XwWindows::Window::frmServOp));
    cboCustomer->setFocus();
}

void frmCustFind::GetCustomerfplst(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const QVariant id = m_model->data(m_model->index(row, 0), forms::RecordSetModel::KeyRole);
    if (id.isNull() || id.toString().isEmpty())
        return;
    try {
        const db::RecordSet customer = clsCustomerFetcher().GetById(id.toInt());
        if (customer.isEmpty())
            return;
        const QVariant name = customer.value(c::CustomerName);
        // A customer without a name still becomes the one chosen: an old name in the box must
        // never go with the new account number.
        txtCustomer->setText(name.toString());
        Xwdeclr::AccountNumber = customer.text(c::CustomerNo);
        Xwdeclr::CustomerName = name.isNull() ? QStringLiteral("Blank Customer Name") : name.toString();
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, "Error - frmCustFind - GetCustomerfplst", platform::Icon::None, {}});
    }
}

void frmCustFind::cmdPrepare_Click()
{
    if (txtCustomer->text().isEmpty()) {
        platform::msgBox("Customer name must be entered first");
        txtCustomer->setFocus();
        return;
    }
    Xwdeclr::CustomerName = txtCustomer->text();
    {
        WaitCursor wait;
        try {
            XwWindows::show(XwWindows::Window::frmCustData);
        } catch (const db::DbError& e) {
            forms::showDbError(e);
        }
    }
    closeWindow();
}

void frmCustFind::cmdQuick_Click()
{
    {
        WaitCursor wait;
        Xwdeclr::TruckSerial = Xwdeclr::QuickProposalMarker;
        Xwdeclr::AccountNumber = Xwdeclr::QuickProposalMarker;
        Xwdeclr::QuoteHeading.clear();
        Xwdeclr::TruckModelNo.clear();
        XwWindows::show(XwWindows::Window::frmServOp);
    }
    closeWindow();
}

void frmCustFind::cmdReturn_Click()
{
    closeWindow();
}

bool frmCustFind::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool opened = (watched == m_view && type == QEvent::Show)
                        || ((watched == cboCustomer || watched == m_view)
                            && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel));
    if (m_aside && opened) {
        WaitCursor wait;
        fillList();
    }
    // A letter typed into the name box is no customer of the list: Prepare Proposal waits until
    // the box is empty again.
    if (watched == txtCustomer && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && typed[0].toUpper() >= 'A' && typed[0].toUpper() <= 'Z')
            cmdPrepare->hide();
    }
    return XwChildWindow::eventFilter(watched, event);
}
