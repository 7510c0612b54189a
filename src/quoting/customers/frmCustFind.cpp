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
#include "forms/FieldList.h"
#include "forms/ListKeys.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QHeaderView>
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

// The fields the locator reads, in its order: the list takes them as they come.
QList<forms::ListColumn> listColumns()
{
    return {{c::CustomerID, "ID", 10, true},
            {c::CustomerName, "Name", 50},
            {c::CusCity, "City", 35},
            {c::CusState, "State", 7},
            {c::CustomerNo, "Customer No.", 14}};
}

// The list drops down below the box, as a list box does, rather than opening over it as a menu:
// a menu-like list measures every customer's name and row before it opens (seconds for 200,000).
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
    m_model = new forms::FieldListModel(listColumns(), c::CustomerID, this);
    try {
        if (clsCustomerFetcher().Count() < readAsideFrom)
            m_model->setRows(clsCustomerFetcher().GetLocatorList());
        else
            m_aside = std::make_unique<db::ReadAside<db::RecordSet>>(
                Xwdeclr::DbConnection(),
                [](const QSqlDatabase& conn, const std::atomic<bool>& stop) {
                    return clsCustomerFetcher::ReadLocatorList(conn, &stop);
                },
                this, [this] { fillList(); });
    } catch (const db::DbError& e) {
        failed(e);
        return;
    }
    // The box shows the name.
    cboCustomer->setModel(m_model);
    cboCustomer->setModelColumn(1);
    forms::showColumns(m_view, *m_model);
    int total = 0;
    for (int i = 1; i < m_model->columns().size(); ++i)
        total += m_view->columnWidth(i);
    m_view->setMinimumWidth(total + 30);
    cboCustomer->setCurrentIndex(-1);
}

frmCustFind::~frmCustFind() = default;

forms::RecordSetModel* frmCustFind::customers() const
{
    return m_model;
}

bool frmCustFind::fillList()
{
    if (!m_aside)
        return true;
    db::RecordSet rows;
    try {
        rows = std::exchange(m_aside, {})->take();
    } catch (const db::DbError& e) {
        failed(e);
        return false;
    }
    // Filled in place: the view keeps its columns; nothing is chosen yet.
    m_model->setRows(std::move(rows));
    cboCustomer->setCurrentIndex(-1);
    return true;
}

void frmCustFind::failed(const db::DbError& error)
{
    forms::showDbError(error);
    // No customer could be chosen from it: the locator goes, and the next New Quote reads again.
    closeWindow();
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
    const std::optional<db::RecordSet> customer =
        forms::readOrShowDbError([&id] { return clsCustomerFetcher().GetById(id.toInt()); },
                                 {forms::DbErrorForm::ErrorNumberDescription, "Error - frmCustFind - GetCustomerfplst"});
    if (!customer || customer->isEmpty())
        return;
    const QVariant name = customer->value(c::CustomerName);
    // A customer without a name still becomes the one chosen: an old name in the box must
    // never go with the new account number.
    txtCustomer->setText(name.toString());
    Xwdeclr::AccountNumber = customer->text(c::CustomerNo);
    Xwdeclr::CustomerName = name.isNull() ? QStringLiteral("Blank Customer Name") : name.toString();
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
        forms::readOrShowDbError([] { return XwWindows::show(XwWindows::Window::frmCustData); });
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
        if (!fillList())
            return true;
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
