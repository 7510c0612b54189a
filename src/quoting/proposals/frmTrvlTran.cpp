/*
 * Shows what the proposal being built comes to and lets the user set its service zone, follow-up,
 * travel and transport charges, and the number it is saved under, then saves and prints it. The
 * figures live in shared Xwdeclr state (zone, charges, zone rates, customer, quote numbers, job
 * slots) and in XwSupprt totals. The window reads these on load, and choosing a zone reloads the
 * rates and rewrites each job's labour rate. The charge boxes recompute only once the window is
 * visible, so an earlier save's charges survive the load. cmdContinue_Click saves through
 * ProposalStore, closes the proposal windows and prints through the report window, closing this
 * one only when both succeed.
 */
#include "frmTrvlTran.h"

#include "JobEditor.h"
#include "ProposalIndex.h"
#include "ProposalJobs.h"
#include "ProposalStore.h"
#include "QuoteNumber.h"
#include "ServiceJob.h"
#include "XwFormat.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/QuoteIndexTable.h"
#include "forms/DbErrorBox.h"
#include "links/ItemRptLink.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qi = db::quoteindex;

namespace {

// Follow-up types; the chosen position, not the text, is what is saved and restored.
const QStringList kContactTypes{"Follow-up Call", "Follow-up Visit", "Meeting", "Presentation", "Other"};

} // namespace

frmTrvlTran::frmTrvlTran(QWidget* parent)
    : XwChildWindow("frmTrvlTran", " Travel & Transport Charges ", parent)
{
    lblCustomer = new QLabel(this);
    lblCustomer->setObjectName("lblCustomer");
    QFont big = lblCustomer->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblCustomer->setFont(big);

    cboZone = new QComboBox(this);
    cboZone->setObjectName("cboZone");
    // Index -1, used while the zone list is being filled, loads no zone.
    connect(cboZone, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            cboZone_Click();
    });
    // At most two digits, so the follow-up is 0 to 99 days away.
    txtDays = numberBox("txtDays", "6");
    txtDays->setMaxLength(2);
    connect(txtDays, &QLineEdit::textChanged, this, &frmTrvlTran::txtDays_Change);
    lblFollowup = new QLabel(this);
    lblFollowup->setObjectName("lblFollowup");
    lblType = new QLabel("Follow up type", this);
    lblType->setObjectName("lblType");
    cboType = new QComboBox(this);
    cboType->setObjectName("cboType");

    lblParts = amountLabel("lblParts");
    lblTireMntg = amountLabel("lblTireMntg");
    lblEnviron = amountLabel("lblEnviron");
    lblSupply = amountLabel("lblSupply");
    lblServHrs = amountLabel("lblServHrs");
    lblLaborRate = amountLabel("lblLaborRate");
    lblLaborTtl = amountLabel("lblLaborTtl");
    txtTrvHours = numberBox("txtTrvHours", "4");
    txtTrvlRate = numberBox("txtTrvlRate", "4");
    txtTransHours = numberBox("txtTransHours", "4");
    txtTransRate = numberBox("txtTransRate", "4");
    // Filled while the window opens, they work out nothing: the charges shown then are the
    // proposal's own.
    for (QLineEdit* box : {txtTrvHours, txtTrvlRate})
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (isVisible())
                CalcTravelCharge();
        });
    for (QLineEdit* box : {txtTransHours, txtTransRate})
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (isVisible())
                CalcTransCharge();
        });
    lblTravelChrg = amountLabel("lblTravelChrg");
    lblTransChrg = amountLabel("lblTransChrg");
    lblProposalTtl = amountLabel("lblProposalTtl");
    lblProposalTtl->setAutoFillBackground(true);
    QPalette yellowOnBlue = lblProposalTtl->palette();
    yellowOnBlue.setColor(QPalette::Window, Qt::blue);
    yellowOnBlue.setColor(QPalette::WindowText, Qt::yellow);
    lblProposalTtl->setPalette(yellowOnBlue);
    lblProposalTtl->setFont(big);

    lblInfo7 = new QLabel("Old ID #", this);
    lblInfo7->setObjectName("lblInfo_7");
    lblQuoteID = new QLabel(this);
    lblQuoteID->setObjectName("lblQuoteID");
    lblInfo8 = new QLabel("New ID #", this);
    lblInfo8->setObjectName("lblInfo_8");
    txtQuoteID = numberBox("txtQuoteID", "b");
    txtQuoteID->setMaxLength(Xwdeclr::QuoteNumberSize);
    // Pasted text too: letters, digits and the underscore only.
    txtQuoteID->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9_]*"), txtQuoteID));

    cmdReuse = namedButton("cmdReuse", "&Reuse Number");
    cmdContinue = namedButton("cmdContinue", "&Save and Print");
    cmdExit = namedButton("cmdExit", "E&XIT discard data");
    connect(cmdReuse, &QPushButton::clicked, this, &frmTrvlTran::cmdReuse_Click);
    connect(cmdContinue, &QPushButton::clicked, this, &frmTrvlTran::cmdContinue_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmTrvlTran::cmdExit_Click);

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(lblCustomer, r++, 0, 1, 4);
    g->addWidget(new QLabel("Service Zone", this), r, 0);
    g->addWidget(cboZone, r++, 1);
    g->addWidget(new QLabel("Follow up in days", this), r, 0);
    g->addWidget(txtDays, r, 1);
    g->addWidget(lblFollowup, r++, 2, 1, 2);
    g->addWidget(lblType, r, 0);
    g->addWidget(cboType, r++, 1, 1, 2);
    const QList<QPair<const char*, QLabel*>> amounts{{"Parts", lblParts},
                                                     {"Tire Mounting", lblTireMntg},
                                                     {"Environmental", lblEnviron},
                                                     {"Shop Supplies", lblSupply}};
    for (const auto& [caption, label] : amounts) {
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(label, r++, 1);
    }
    g->addWidget(new QLabel("Service Hours", this), r, 0);
    g->addWidget(lblServHrs, r, 1);
    g->addWidget(new QLabel("Labor Rate", this), r, 2);
    g->addWidget(lblLaborRate, r++, 3);
    g->addWidget(new QLabel("Service Charges", this), r, 0);
    g->addWidget(lblLaborTtl, r++, 1);
    g->addWidget(new QLabel("Travel Hours", this), r, 0);
    g->addWidget(txtTrvHours, r, 1);
    g->addWidget(new QLabel("Travel Rate", this), r, 2);
    g->addWidget(txtTrvlRate, r, 3);
    g->addWidget(new QLabel("Travel Charge", this), r, 4);
    g->addWidget(lblTravelChrg, r++, 5);
    g->addWidget(new QLabel("Transport Hours", this), r, 0);
    g->addWidget(txtTransHours, r, 1);
    g->addWidget(new QLabel("Transport Rate", this), r, 2);
    g->addWidget(txtTransRate, r, 3);
    g->addWidget(new QLabel("Transport Charge", this), r, 4);
    g->addWidget(lblTransChrg, r++, 5);
    g->addWidget(new QLabel("TOTAL CHARGE", this), r, 4);
    g->addWidget(lblProposalTtl, r++, 5);
    g->addWidget(lblInfo7, r, 0);
    g->addWidget(lblQuoteID, r, 1);
    g->addWidget(cmdReuse, r++, 2);
    g->addWidget(lblInfo8, r, 0);
    g->addWidget(txtQuoteID, r++, 1, 1, 2);

    auto* main = new QVBoxLayout(this);
    main->addLayout(g);
    main->addStretch();
    main->addLayout(buttonRow({cmdContinue, cmdExit}));
    watchBoxes();
}

// A right-aligned sunken panel for a figure that is shown but not typed.
QLabel* frmTrvlTran::amountLabel(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLineEdit* frmTrvlTran::numberBox(const QString& name, const QString& mask)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    // Keys are filtered by the given mask, and the text is selected on entry so typing replaces
    // it.
    Xwdeclr::InstallKeyFilter(box, mask);
    Xwdeclr::SelectTextOnEntry(box);
    return box;
}

void frmTrvlTran::Form_Load()
{
    using namespace Xwdeclr;
    PlaceChildForm(this, false);
    // Each time the subwindow is about to activate, Form_Activate runs once that event has been
    // handled.
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { QTimer::singleShot(0, this, &frmTrvlTran::Form_Activate); });

    {
        // Filled without signals and left with no selection, so the zone is first chosen, and its
        // rates loaded, by RetrievePriorTravelTransCharge.
        const QSignalBlocker quiet(cboZone);
        cboZone->addItems({"1", "2", "3", "4"});
        cboZone->setCurrentIndex(-1);
    }
    cboType->addItems(kContactTypes);
    cboType->setCurrentIndex(0);
    // A default that RetrievePriorTravelTransCharge replaces with the follow-up default or the
    // saved contact date; each setText reaches txtDays_Change, which works out the follow-up date.
    txtDays->setText(XwSettings::get(XwSettings::OpenDays));

    RetrievePriorTravelTransCharge();

    lblQuoteID->setText(CurrentQuoteNumber);
    // A new proposal has no old number to reuse.
    if (CurrentQuoteNumber.isEmpty()) {
        lblInfo7->hide();
        lblQuoteID->hide();
        cmdReuse->hide();
    }
    // Quick proposals take no follow-up type.
    if (TruckSerial == QuickProposalMarker) {
        cboType->hide();
        lblType->hide();
    }
    txtQuoteID->setText(NewQuoteNumber());

    lblServHrs->setText(XwFormat::money(XwSupprt::TotalServiceHours()));
    lblParts->setText(XwFormat::money(XwSupprt::TotalPartsCost()));
    lblTireMntg->setText(XwFormat::money(XwSupprt::TotalTireMounting()));
    lblEnviron->setText(XwFormat::money(XwSupprt::TotalEnviroCharges()));
    lblSupply->setText(XwFormat::money(XwSupprt::TotalMiscSupplies()));
    // The charges shown are the proposal's own, not recomputed from the hours and rates filled in
    // above.
    lblTravelChrg->setText(XwFormat::money(TravelCharge));
    lblTransChrg->setText(XwFormat::money(TransportCharge));
    lblLaborTtl->setText(XwFormat::number(GetProposedLaborCosts(), "##,###.00"));
    // Summed again now that every amount label is filled, because the sum made by the zone choice
    // came before the charges were shown.
    DisplayProposalTotal();
}

void frmTrvlTran::Form_Activate()
{
    // A window whose total reads ".00" closes as soon as it is activated.
    if (lblProposalTtl->text() == QLatin1String(".00"))
        closeWindow();
}

void frmTrvlTran::RetrievePriorTravelTransCharge()
{
    using namespace Xwdeclr;
    // An earlier save under the current number, if any, supplies the customer, zone, charges and
    // follow-up.
    const db::RecordSet prior = ProposalIndex::ByNumber(DbConnection(), CurrentQuoteNumber);
    if (prior.isEmpty()) {
        txtDays->setText(XwSettings::get(XwSettings::FollowupDays));
    } else {
        ServiceZone = qint16(prior.value(qi::ServZone).toInt());
        CustomerName = prior.text(qi::CustName);
        AccountNumber = prior.text(qi::ACCOUNT);
        TravelCharge = prior.value(qi::TravelChrg).toDouble();
        TransportCharge = prior.value(qi::TransChrg).toDouble();
        const QVariant contact = prior.value(qi::ContactDate);
        if (!contact.isNull() && contact.toDateTime().isValid())
            txtDays->setText(QString::number(std::abs(platform::clock().today().daysTo(contact.toDateTime().date()))));
        const int type = prior.value(qi::ContactType).toInt();
        // A saved type outside the list leaves the first type chosen.
        if (type >= 0 && type < cboType->count())
            cboType->setCurrentIndex(type);
    }
    // A missing or negative zone counts as zone 1, and zones above 4 become the last entry, zone
    // 4.
    const int zone = ServiceZone <= 0 ? 1 : ServiceZone;
    // Setting the index the box already has sends no signal, so the zone is loaded directly;
    // otherwise the change signal loads it.
    if (cboZone->currentIndex() == zone - 1)
        cboZone_Click();
    else
        cboZone->setCurrentIndex(std::min(zone, 4) - 1);
    lblCustomer->setText(CustomerName);

    txtTrvlRate->setText(XwFormat::money(ZoneTravelRate));
    // Hours are the charge over the rate as displayed, so a 150.00 charge at 60.00 gives 2.5.
    // Without a charge or a rate the box shows 0.
    txtTrvHours->setText(TravelCharge > 0 && ZoneTravelRate > 0
                             ? XwFormat::number(TravelCharge / ParseAmount(txtTrvlRate->text()), "##0.#")
                             : QStringLiteral("0."));
    txtTransRate->setText(XwFormat::money(ZoneTransportRate));
    txtTransHours->setText(TransportCharge > 0 && ZoneTransportRate > 0
                               ? XwFormat::number(TransportCharge / ParseAmount(txtTransRate->text()), "##0.#")
                               : QStringLiteral("0."));
}

void frmTrvlTran::cboZone_Click()
{
    using namespace Xwdeclr;
    // The leading 0 makes an empty selection read as zone 0 instead of failing.
    ServiceZone = qint16(("0" + cboZone->currentText()).toInt());
    // ServiceZone must be set first, because the zone rates used below come from this reload.
    XwSupprt::LoadZoneRates();
    lblLaborRate->setText(XwFormat::number(ZoneLaborRate, "##0.00"));
    txtTrvlRate->setText(XwFormat::number(ZoneTravelRate, "##0.00"));
    txtTransRate->setText(XwFormat::number(ZoneTransportRate, "##0.00"));
    // Every job slot takes the new labour rate before the labour total is worked out again.
    SetObjectLaborRates();
    lblLaborTtl->setText(XwFormat::number(GetProposedLaborCosts(), "##,###.00"));
    DisplayProposalTotal();
}

void frmTrvlTran::SetObjectLaborRates()
{
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot)
        Xwdeclr::ProposalJob(slot).ServRate = Xwdeclr::ZoneLaborRate;
}

double frmTrvlTran::GetProposedLaborCosts() const
{
    double total = 0;
    // Each job's hours at the zone rate: 3 and 1.5 hours at 50.00 give 225.00.
    for (int slot = 0; slot < Xwdeclr::ProposalSlots(); ++slot)
        total += Xwdeclr::ZoneLaborRate * Xwdeclr::ProposalJob(slot).ServTime;
    return total;
}

void frmTrvlTran::CalcTravelCharge()
{
    using Xwdeclr::ParseAmount;
    // Hours times rate, so 2.5 at 60.00 gives 150.00; the result is kept in the shared
    // TravelCharge as well as shown.
    Xwdeclr::TravelCharge = ParseAmount(txtTrvHours->text()) * ParseAmount(txtTrvlRate->text());
    lblTravelChrg->setText(XwFormat::money(Xwdeclr::TravelCharge));
    DisplayProposalTotal();
}

void frmTrvlTran::CalcTransCharge()
{
    using Xwdeclr::ParseAmount;
    Xwdeclr::TransportCharge = ParseAmount(txtTransHours->text()) * ParseAmount(txtTransRate->text());
    lblTransChrg->setText(XwFormat::money(Xwdeclr::TransportCharge));
    DisplayProposalTotal();
}

void frmTrvlTran::DisplayProposalTotal()
{
    // Service hours and the labour rate are left out of the sum; only charges are added.
    double total = 0;
    // Each term as shown, so each enters rounded to cents.
    for (QLabel* term : {lblParts, lblEnviron, lblSupply, lblLaborTtl, lblTravelChrg, lblTransChrg, lblTireMntg})
        total += Xwdeclr::ParseAmount(term->text());
    lblProposalTtl->setText(XwFormat::money(total));
}

void frmTrvlTran::txtDays_Change()
{
    // Empty text keeps the date worked out before; otherwise the date counts from the moment the
    // days are typed.
    if (!txtDays->text().isEmpty())
        m_followUp = platform::clock().now().addDays(txtDays->text().toInt());
    static const QString weekdays = QStringLiteral("SunMonTueWedThuFriSat");
    if (!m_followUp.isValid())
        return;
    // Qt counts Monday 1 to Sunday 7.
    const int weekday = m_followUp.date().dayOfWeek() % 7;
    lblFollowup->setText(weekdays.mid(3 * weekday, 3) + ' ' + XwFormat::shortDate(m_followUp.date()));
}

void frmTrvlTran::cmdReuse_Click()
{
    // The old number is put back as the one to save under.
    txtQuoteID->setText(lblQuoteID->text());
}

void frmTrvlTran::showFailure(const db::DbError& error)
{
    forms::showDbError(error,
                       {forms::DbErrorForm::NumberDescriptionSource, QStringLiteral("Error in frmTrvlTran - cmdContinue_Click"),
                        platform::Icon::Exclamation, platform::programTitle()});
}

void frmTrvlTran::closeProposalWindows()
{
    // Nothing added to the proposal after its save would ever be stored: the job list, the job
    // windows and their lookups go with the review.
    using W = XwWindows::Window;
    for (const W window : {W::frmQuoteSel, W::frmObjViewr, W::frmJobDescrip, W::frmTireSel, W::frmForkSel, W::frmChainSel,
                           W::frmJobForm, W::frmJobCust})
        XwWindows::unload(window);
}

void frmTrvlTran::cmdContinue_Click()
{
    using Xwdeclr::ParseAmount;
    // Disabled for the whole save; the guard enables it again on every way out, including the
    // caught failures.
    cmdContinue->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] { cmdContinue->setEnabled(true); });
    try {
        // The stored row is built from the new number, the follow-up date, the contact type's
        // position and the shown parts and labour figures.
        const ProposalStore::IndexRow row = ProposalStore::IndexRowFromState(
            txtQuoteID->text(), m_followUp, cboType->currentIndex(), ParseAmount(lblParts->text()),
            ParseAmount(lblLaborTtl->text()));
        // Asked before an existing proposal under the same number is replaced; only Ok allows it.
        const auto mayReplace = [](const QString& number) {
            return platform::msgBox("Replace proposal #" + number + "\nwith updated information?",
                                    platform::Buttons::OkCancel)
                   == platform::Answer::Ok;
        };
        switch (ProposalStore::Save(row, mayReplace, &JobEditor::giveUpUntouchedJobs)) {
        case ProposalStore::Outcome::NumberTaken:
            // A fresh number is put in and nothing is saved, so the user must press the button
            // again.
            platform::msgBox(QStringLiteral("Quote number has been previously used\n\nGenerating new number"));
            txtQuoteID->setText(Xwdeclr::NewQuoteNumber());
            return;
        case ProposalStore::Outcome::Cancelled:
            return;
        case ProposalStore::Outcome::Saved:
            break;
        }
    } catch (const db::DbError& e) {
        showFailure(e);
        return;
    } catch (const std::exception& e) {
        // Other failures are shown through the same error box, under error number 5.
        showFailure(db::DbError(5, QString::fromUtf8(e.what())));
        return;
    }
    // The proposal windows are closed only after a successful save.
    closeProposalWindows();

    QString failure;
    // The report window is loaded to print and asked for any failure, and it is unloaded whether
    // or not it loaded.
    if (auto* printing = XwWindows::loadAs<ItemRptLink>(XwWindows::Window::frmItemRpt))
        failure = printing->PrintFailure();
    XwWindows::unload(XwWindows::Window::frmItemRpt);
    // A print failure leaves this window open, though the proposal is already saved.
    if (!failure.isEmpty()) {
        platform::msgBox(failure, platform::Buttons::Ok, platform::Icon::Exclamation,
                         QStringLiteral("Error in frmTrvlTran - cmdContinue_Click"));
        return;
    }
    closeWindow();
}

void frmTrvlTran::cmdExit_Click()
{
    // Closes without saving; the zone and job rates already written to shared state stay as they
    // are.
    closeWindow();
}
