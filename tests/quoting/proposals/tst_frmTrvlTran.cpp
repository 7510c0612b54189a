// The travel and transport window on a real database: pricing in a zone, travel and transport,
// the follow-up, earlier charges of a recalled proposal, the number, and the save road.
#include "PrintingFixture.h"
#include "../QuotingFixture.h"

#include "ProposalLines.h"
#include "ProposalStore.h"
#include "QuoteNumber.h"
#include "XwFormat.h"
#include "XwSettings.h"
#include "db/QuoteIndexTable.h"
#include "fakes/ScopedFakes.h"
#include "frmTrvlTran.h"
#include "links/ItemRptLink.h"
#include "platform/ProgramTitle.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <optional>

namespace qi = db::quoteindex;

namespace {

// The printing window: records that it was loaded and fails when told to.
class PrintingStandIn : public QWidget, public ItemRptLink
{
public:
    // Counts how many printing windows the factory registered in initTestCase has built, so a test
    // can tell whether a save went on to print; init sets it back to 0 before each test.
    static inline int loads = 0;
    // PrintFailure returns this text as it stands; init clears it, and
    // printingFailureKeepsTheWindowOpen sets it and expects exactly this text as the only message
    // shown.
    static inline QString failure;
    // Does nothing; the window code can call Form_Load on the printing window without the test
    // needing any effect from it.
    void Form_Load() {}
    void SelectBoth() override {}
    void SelectPartList() override {}
    void SelectCoverLetter() override {}
    // An empty result lets the print go through; any other text is what the window shows as its
    // error.
    QString PrintFailure() const override { return failure; }
};

// The fake clock is set to this moment in init, so new quote numbers and follow-up dates come from
// it: the default 14 days gives Mon 3/29/2004.
const QDateTime kNow(QDate(2004, 3, 15), QTime(9, 30)); // a Monday

} // namespace

// Each test gets its own database, fakes and windows from init, and cleanup destroys them in
// reverse order, so no test sees the rows, answers or windows of another.
class tst_frmTrvlTran : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    // Holds the fake clock and message boxes. cleanup reads it for unused answers before it is
    // destroyed, and it goes before the database.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // Registers the selection and viewer windows that a save is expected to close; init and
    // saveWritesTheIndexRowAndPrints create it.
    std::unique_ptr<qt::StandIns> m_standIns;

    // Every query in the tests goes through this connection to the per-test database.
    QSqlDatabase conn() const { return m_db->conn(); }
    // Queued answers are handed out in the order questions are asked, and every box shown is
    // recorded for the checks.
    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    // Shows the window through the XwWindows registry, as the program does. qobject_cast yields
    // null if what was shown is not a frmTrvlTran.
    frmTrvlTran* open()
    {
        return qobject_cast<frmTrvlTran*>(XwWindows::show(XwWindows::Window::frmTrvlTran));
    }
    // True while the registry still holds a loaded instance of that window; closed windows are
    // unloaded from it.
    bool isOpen(XwWindows::Window window) { return XwWindows::loaded(window) != nullptr; }

    // Counts QuoteIndex rows that carry this quote number. The braced names go through db::sqlText
    // before the query runs.
    int rowsOf(const QString& number)
    {
        return db::scalar(conn(), db::sqlText(conn(), "SELECT count(*) FROM {QuoteIndex} WHERE {Quote #} = ?"), {number}).toInt();
    }
    // Returns every column of the rows with this quote number; tests check rowCount first where it
    // matters.
    db::RecordSet indexRow(const QString& number)
    {
        return db::select(conn(), db::sqlText(conn(), "SELECT * FROM {QuoteIndex} WHERE {Quote #} = ?"), {number});
    }

    // A proposal saved earlier, recalled as the proposal selection does.
    void recall(const QString& number, int zone, double travel, double transport, const QDateTime& contact, int type)
    {
        namespace q = db::quoteindex;
        // The quote date is 30 days before kNow, status 0 and truck SN100. The zone and both
        // charges are what the window reads back as the recalled proposal's pricing.
        db::insertRows(conn(), q::table,
                       {q::ACCOUNT, q::Quote, q::QuoteDate, q::ContactDate, q::ContactType, q::Status, q::CustName,
                        q::TruckSn, q::TravelChrg, q::TransChrg, q::ServZone},
                       {{"C2002", number, kNow.addDays(-30), contact, type, 0, "Earlier Customer", "SN100", travel,
                         transport, zone}});
        // Setting the current quote number is what makes the window open this row as the recalled
        // proposal. earlierCharges then sees it as lblQuoteID, with cmdReuse visible.
        Xwdeclr::CurrentQuoteNumber = number;
    }

private slots:
    // Registration is done once for the whole run; init builds fresh state for each test.
    void initTestCase()
    {
        XwWindows::registerWindow(XwWindows::Window::frmTrvlTran, XwWindows::Kind::Child, [] { return new frmTrvlTran; });
        // Building the printing window is counted here, so loads is the number of prints started.
        // The object name lets the window be found by name.
        XwWindows::registerWindow(XwWindows::Window::frmItemRpt, XwWindows::Kind::Child, [] {
            ++PrintingStandIn::loads;
            auto* w = new PrintingStandIn;
            w->setObjectName("frmItemRpt");
            return w;
        });
    }
    // The clock is fixed before any window opens, so that the quote number and follow-up read in
    // open() are predictable.
    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_fakes->clock.set(kNow);
        m_standIns = std::make_unique<qt::StandIns>();
        // These two windows are registered so that a successful save has something to close; only
        // saveWritesTheIndexRowAndPrints also shows them.
        m_standIns->add(XwWindows::Window::frmQuoteSel);
        m_standIns->add(XwWindows::Window::frmObjViewr);
        // Clears saved settings so that no value stored by an earlier test reaches the window's
        // rates or defaults.
        qt::clearSettings();
        pf::addDealer(conn());
        // The proposal is reset first, then given its account and customer. standardJob then adds
        // the one job whose parts (1,338.25) and environmental charge (4.00) the totals below
        // assume.
        pf::newProposal();
        Xwdeclr::AccountNumber = "C1001";
        Xwdeclr::CustomerName = "Acme Warehousing";
        pf::standardJob();
        // Static counters outlive a test, so they are reset here along with the failure text.
        PrintingStandIn::loads = 0;
        PrintingStandIn::failure.clear();
    }
    // The window is unloaded before its companion windows go, and settle runs deferred deletions.
    // The unused-answer check must come before m_fakes is reset, because the record goes with it.
    void cleanup()
    {
        XwWindows::unload(XwWindows::Window::frmTrvlTran);
        m_standIns.reset();
        qt::settle();
        QVERIFY2(messages().unusedAnswers() == 0, "a question the test expected was not asked");
        m_fakes.reset();
        m_db.reset();
    }

    // A new proposal: priced in the zone it comes with, every amount shown, a new number.
    void opensPricedInItsZone()
    {
        // Zone 2 sets the labour rate to 90.00, travel to 65.00 and transport to 70.00. The job's
        // 1.5 hours give 135.00.
        Xwdeclr::ServiceZone = 2;
        frmTrvlTran* w = open();
        QCOMPARE(w->lblCustomer->text(), "Acme Warehousing");
        QCOMPARE(w->cboZone->currentText(), "2");
        QCOMPARE(w->lblLaborRate->text(), "90.00");
        QCOMPARE(Xwdeclr::CurrentJob().ServRate, 90.0);
        QCOMPARE(w->lblServHrs->text(), "1.50");
        QCOMPARE(w->lblLaborTtl->text(), "135.00");
        QCOMPARE(w->lblParts->text(), "1,338.25");
        QCOMPARE(w->lblEnviron->text(), "4.00");
        QCOMPARE(w->lblSupply->text(), ".00");
        QCOMPARE(w->lblTireMntg->text(), ".00");
        QCOMPARE(w->txtTrvlRate->text(), "65.00");
        QCOMPARE(w->txtTrvHours->text(), "0.");
        QCOMPARE(w->txtTransRate->text(), "70.00");
        // 135.00 labour + 1,338.25 parts + 4.00 environmental + .00 supply + .00 tyres, with no
        // travel or transport hours, gives 1,477.25.
        QCOMPARE(w->lblProposalTtl->text(), "1,477.25");
        QCOMPARE(w->txtDays->text(), "14");
        QCOMPARE(w->lblFollowup->text(), "Mon 3/29/2004");
        QCOMPARE(w->cboType->currentText(), "Follow-up Call");
        // A new proposal's number is made from the clock's moment, here kNow.
        QCOMPARE(w->txtQuoteID->text(), QString::number(Xwdeclr::MakeQuoteNumber(kNow)));
        // With no recalled number, the recalled-number label, the reuse button and their note stay
        // hidden.
        QVERIFY(w->lblQuoteID->isHidden());
        QVERIFY(w->cmdReuse->isHidden());
        QVERIFY(w->lblInfo7->isHidden());
        QVERIFY(w->cboType->isVisible());
        QVERIFY(messages().boxes().isEmpty());
    }

    // Each row gives the four boxes as typed and the expected charges; each charge is hours x
    // rate.
    void travelAndTransport_data()
    {
        QTest::addColumn<QString>("travelHours");
        QTest::addColumn<QString>("travelRate");
        QTest::addColumn<QString>("transportHours");
        QTest::addColumn<QString>("transportRate");
        QTest::addColumn<QString>("travel");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QString>("total");

        // Zone 1: parts 1,338.25, environmental 4.00, labour 1.5 h x 80.00 = 120.00.
        QTest::newRow("none") << "0." << "55.00" << "0." << "60.00" << ".00" << ".00" << "1,462.25";
        // 2 x 55.00 = 110.00, and 1,462.25 + 110.00 = 1,572.25.
        QTest::newRow("travel hours") << "2" << "55.00" << "0." << "60.00" << "110.00" << ".00" << "1,572.25";
        // 2.5 x 55.00 = 137.50 and 1.5 x 60.00 = 90.00, so 1,462.25 + 137.50 + 90.00 = 1,689.75.
        QTest::newRow("both, half hours") << "2.5" << "55.00" << "1.5" << "60.00" << "137.50" << "90.00" << "1,689.75";
        // Rates typed over the zone's own: 1 x 1,250.50 and 3 x 0.25 = .75, so 1,462.25 + 1,250.50
        // + .75 = 2,713.50.
        QTest::newRow("own rates") << "1" << "1,250.50" << "3" << "0.25" << "1,250.50" << ".75" << "2,713.50";
        // An empty hours box or an empty rate box counts as 0, so both charges drop to .00 even
        // though 3 transport hours remain.
        QTest::newRow("boxes emptied count 0") << "" << "55.00" << "3" << "" << ".00" << ".00" << "1,462.25";
    }
    void travelAndTransport()
    {
        QFETCH(QString, travelHours);
        QFETCH(QString, travelRate);
        QFETCH(QString, transportHours);
        QFETCH(QString, transportRate);
        QFETCH(QString, travel);
        QFETCH(QString, transport);
        QFETCH(QString, total);

        frmTrvlTran* w = open();
        // setText changes each box in turn; the charges are checked only after all four are set,
        // so the result does not depend on the order of recalculation.
        w->txtTrvlRate->setText(travelRate);
        w->txtTrvHours->setText(travelHours);
        w->txtTransRate->setText(transportRate);
        w->txtTransHours->setText(transportHours);
        QCOMPARE(w->lblTravelChrg->text(), travel);
        QCOMPARE(w->lblTransChrg->text(), transport);
        QCOMPARE(w->lblProposalTtl->text(), total);
        // The stored charges must equal the shown amounts exactly; exact() keeps the comparison
        // free of fuzzy matching.
        QCOMPARE(exact(Xwdeclr::TravelCharge), exact(Xwdeclr::ParseAmount(travel)));
        QCOMPARE(exact(Xwdeclr::TransportCharge), exact(Xwdeclr::ParseAmount(transport)));
    }

    // A zone chosen in the window prices every job in it, the first one included, and works out
    // travel and transport again with the hours shown.
    void zoneChangeRepricesEveryJob()
    {
        // A second job of 2 hours is added, so the labour total covers 1.5 + 2 = 3.5 hours.
        pf::standardJob("TVFGC20", "Mast chains").ServTime = 2;
        frmTrvlTran* w = open();
        w->txtTrvHours->setText("2");
        QCOMPARE(w->lblTravelChrg->text(), "110.00");
        // Index 2 is the third entry, which the next check shows to be zone 3.
        w->cboZone->setCurrentIndex(2);
        QCOMPARE(Xwdeclr::ServiceZone, qint16(3));
        // Job 0, the first job, is repriced too, not only the job the window is showing.
        QCOMPARE(Xwdeclr::ProposalJob(0).ServRate, 100.0);
        QCOMPARE(Xwdeclr::ProposalJob(1).ServRate, 100.0);
        QCOMPARE(w->lblLaborRate->text(), "100.00");
        // 3.5 hours x 100.00 = 350.00. Travel goes to 2 x 75.00 = 150.00, with the hours kept from
        // before the zone change.
        QCOMPARE(w->lblLaborTtl->text(), "350.00");
        QCOMPARE(w->txtTrvlRate->text(), "75.00");
        QCOMPARE(w->lblTravelChrg->text(), "150.00");
        QCOMPARE(w->lblTransChrg->text(), ".00");
        // 3,184.50 = 350.00 labour + 150.00 travel + 2,684.50 of the two jobs' other charges.
        QCOMPARE(w->lblProposalTtl->text(), "3,184.50");
    }

    // Each row gives days as typed, the label expected, and the moment followUp() must return:
    // kNow plus those days, time of day included.
    void followUpDate_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QDateTime>("moment");

        QTest::newRow("today") << "0" << "Mon 3/15/2004" << kNow;
        QTest::newRow("next week") << "7" << "Mon 3/22/2004" << kNow.addDays(7);
        // 20 days from 3/15 crosses into April, and the label has no leading zeros: Sun 4/4/2004.
        QTest::newRow("over a month end") << "20" << "Sun 4/4/2004" << kNow.addDays(20);
        QTest::newRow("most days") << "99" << "Tue 6/22/2004" << kNow.addDays(99);
        // Emptying the box leaves the previous date, the 14-day default, in place.
        QTest::newRow("emptied: the last date stays") << "" << "Mon 3/29/2004" << kNow.addDays(14);
    }
    void followUpDate()
    {
        QFETCH(QString, days);
        QFETCH(QString, label);
        QFETCH(QDateTime, moment);
        frmTrvlTran* w = open();
        w->txtDays->setText(days);
        QCOMPARE(w->lblFollowup->text(), label);
        QCOMPARE(w->followUp(), moment);
    }

    // The follow-up date reads the same on a workstation set to another country.
    void followUpDateWhateverTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        // The C, German and British locales each order dates or name days differently from the
        // expected label.
        for (const char* locale : {"C", "de_DE", "en_GB"})
            QTest::newRow(locale) << QString(locale);
    }
    void followUpDateWhateverTheLocale()
    {
        QFETCH(QString, locale);
        // The default locale must be set before the window is built so that it formats under it.
        // It is restored before the comparison, because a failing QCOMPARE returns at once and
        // would leave the locale changed for later tests.
        QLocale::setDefault(QLocale(locale));
        frmTrvlTran* w = open();
        w->txtDays->setText("20");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(w->lblFollowup->text(), "Sun 4/4/2004");
    }

    void boxesTakeOnlyTheirKeys()
    {
        frmTrvlTran* w = open();
        w->txtDays->clear();
        // The x is refused and the box takes at most two characters, so 1, 2 stay and 3, 4 are
        // dropped.
        QTest::keyClicks(w->txtDays, "1x234");
        QCOMPARE(w->txtDays->text(), "12");
        w->txtTrvHours->clear();
        // The h is refused; digits and one decimal point are kept.
        QTest::keyClicks(w->txtTrvHours, "1.5h");
        QCOMPARE(w->txtTrvHours->text(), "1.5");
        w->txtQuoteID->clear();
        // Spaces and hyphens are refused and the underscore kept. The box stops at 15 characters,
        // so the last two digits are lost.
        QTest::keyClicks(w->txtQuoteID, "ab 12_cd-9876543210");
        QCOMPARE(w->txtQuoteID->text(), "ab12_cd98765432");
        // Pasted text is held to the same characters.
        w->txtQuoteID->clear();
        // insert() stands for a paste; the same filter must reject the slash.
        w->txtQuoteID->insert("a/b");
        QVERIFY(!w->txtQuoteID->text().contains('/'));
    }

    // Hours are worked back from the stored charge and the zone's rate: 110.00 / 55.00 = 2, 162.50
    // / 65.00 = 2.5, 35.00 / 70.00 = 0.5. Whole hours show with a trailing point.
    void earlierCharges_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<double>("travel");
        QTest::addColumn<double>("transport");
        QTest::addColumn<QString>("zoneShown");
        QTest::addColumn<QString>("travelHours");
        QTest::addColumn<QString>("transportHours");

        // A stored zone of 0 opens the window on zone 1, priced at zone 1's rates.
        QTest::newRow("zone 0 prices zone 1") << 0 << 110.0 << 0.0 << "1" << "2." << "0.";
        QTest::newRow("half hours") << 2 << 162.5 << 35.0 << "2" << "2.5" << "0.5";
        QTest::newRow("zone 4") << 4 << 0.0 << 180.0 << "4" << "0." << "2.";
    }
    void earlierCharges()
    {
        QFETCH(int, zone);
        QFETCH(double, travel);
        QFETCH(double, transport);
        QFETCH(QString, zoneShown);
        QFETCH(QString, travelHours);
        QFETCH(QString, transportHours);

        // The earlier follow-up was 10 days before kNow, with contact type 3.
        recall("77001", zone, travel, transport, kNow.addDays(-10), 3);
        frmTrvlTran* w = open();
        QCOMPARE(w->cboZone->currentText(), zoneShown);
        QCOMPARE(w->txtTrvHours->text(), travelHours);
        QCOMPARE(w->txtTransHours->text(), transportHours);
        QCOMPARE(w->lblTravelChrg->text(), XwFormat::number(travel, "#,###.00"));
        QCOMPARE(w->lblCustomer->text(), "Earlier Customer");
        QCOMPARE(Xwdeclr::AccountNumber, "C2002");
        // Days to the earlier follow-up, without sign.
        QCOMPARE(w->txtDays->text(), "10");
        // Contact type 3 shows as Presentation.
        QCOMPARE(w->cboType->currentText(), "Presentation");
        QCOMPARE(w->lblQuoteID->text(), "77001");
        QVERIFY(w->cmdReuse->isVisible());
        // Reuse copies the recalled number into the editable number box.
        w->cmdReuse->click();
        QCOMPARE(w->txtQuoteID->text(), "77001");
    }

    void saveWritesTheIndexRowAndPrints()
    {
        // The companions made in init are dropped first. New ones are registered and shown, so the
        // test can see the save close them.
        m_standIns.reset();
        m_standIns = std::make_unique<qt::StandIns>();
        m_standIns->add(XwWindows::Window::frmQuoteSel);
        m_standIns->add(XwWindows::Window::frmObjViewr);
        XwWindows::show(XwWindows::Window::frmQuoteSel);
        XwWindows::show(XwWindows::Window::frmObjViewr);
        frmTrvlTran* w = open();
        w->txtDays->setText("7");
        // Index 1 of the type box is saved as ContactType 1.
        w->cboType->setCurrentIndex(1);
        w->txtTrvHours->setText("2");
        const QString number = w->txtQuoteID->text();
        // settle lets the windows closed after the save finish unloading before isOpen is checked.
        w->cmdContinue->click();
        qt::settle();

        QVERIFY(messages().boxes().isEmpty());
        const db::RecordSet row = indexRow(number);
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.text(qi::ACCOUNT), "C1001");
        QCOMPARE(row.value(qi::QuoteDate).toDateTime(), kNow);
        // The follow-up is kNow plus the 7 days typed.
        QCOMPARE(row.value(qi::ContactDate).toDateTime(), kNow.addDays(7));
        QCOMPARE(row.value(qi::ContactType).toInt(), 1);
        QCOMPARE(row.value(qi::Status).toInt(), 0);
        QCOMPARE(row.text(qi::CustName), "Acme Warehousing");
        QCOMPARE(row.text(qi::TruckSn), "SN100");
        // 2 hours x zone 1's 55.00 travel rate.
        QCOMPARE(row.value(qi::TravelChrg).toDouble(), 110.0);
        QCOMPARE(row.value(qi::TransChrg).toDouble(), 0.0);
        QCOMPARE(row.value(qi::Parts).toDouble(), 1338.25);
        // 1.5 hours x zone 1's 80.00 labour rate.
        QCOMPARE(row.value(qi::Labor).toDouble(), 120.0);
        QCOMPARE(row.value(qi::ServZone).toInt(), 1);
        // The save assigns the row's key and copies it and the number into the current proposal's
        // state.
        const qint32 key = row.value(qi::XwQuoteID).toInt();
        QCOMPARE(Xwdeclr::CurrentQuoteKey, key);
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, number);
        // The first line row describes the truck. The proposal's job is written as 14 line rows in
        // all.
        QCOMPARE(pf::lineRows(conn(), key).value(0), "Truck|SN100 TVN FG25|0|0");
        QCOMPARE(pf::lineRows(conn(), key).size(), 14);
        // Printed once; the review, the selection and this window closed.
        QCOMPARE(PrintingStandIn::loads, 1);
        QVERIFY(!isOpen(XwWindows::Window::frmItemRpt));
        QVERIFY(!isOpen(XwWindows::Window::frmQuoteSel));
        QVERIFY(!isOpen(XwWindows::Window::frmObjViewr));
        QVERIFY(!isOpen(XwWindows::Window::frmTrvlTran));
    }

    void quickProposal()
    {
        // The marker on both truck and account makes this a quick proposal, so the window hides
        // the contact type.
        Xwdeclr::TruckSerial = Xwdeclr::QuickProposalMarker;
        Xwdeclr::AccountNumber = Xwdeclr::QuickProposalMarker;
        Xwdeclr::CustomerName.clear();
        frmTrvlTran* w = open();
        QVERIFY(w->cboType->isHidden());
        QVERIFY(w->lblType->isHidden());
        const QString number = w->txtQuoteID->text();
        w->cmdContinue->click();
        const db::RecordSet row = indexRow(number);
        // The marker is not saved as it stands: account and serial are written as "00000000", the
        // name as "Quick Proposal" and the contact type as 5.
        QCOMPARE(row.text(qi::ACCOUNT), "00000000");
        QCOMPARE(row.text(qi::TruckSn), "00000000");
        QCOMPARE(row.text(qi::CustName), "Quick Proposal");
        QCOMPARE(row.value(qi::ContactType).toInt(), 5);
    }

    void longCustomerNameIsCut()
    {
        // The first string is 39 characters, so the saved name keeps exactly 40: those and the "a"
        // of "and more".
        Xwdeclr::CustomerName = QString("Forty characters of a customer's name..") + "and more";
        frmTrvlTran* w = open();
        const QString number = w->txtQuoteID->text();
        w->cmdContinue->click();
        QCOMPARE(indexRow(number).text(qi::CustName), "Forty characters of a customer's name..a");
    }

    // A number that another proposal has: the message, a fresh number, nothing written; the
    // next click saves under the fresh number.
    void numberAlreadyUsed()
    {
        // 55555 is already in QuoteIndex. Clearing the current number stops the window from
        // treating it as its own recalled proposal.
        recall("55555", 1, 0, 0, kNow, 0);
        Xwdeclr::CurrentQuoteNumber.clear();
        frmTrvlTran* w = open();
        w->txtQuoteID->setText("55555");
        // The clock moves 5 seconds so the fresh number differs from the one made when the window
        // opened at kNow.
        m_fakes->clock.advanceSeconds(5);
        w->cmdContinue->click();
        QCOMPARE(messages().texts(), QStringList{"Quote number has been previously used\n\nGenerating new number"});
        const QString fresh = QString::number(Xwdeclr::MakeQuoteNumber(kNow.addSecs(5)));
        QCOMPARE(w->txtQuoteID->text(), fresh);
        // The earlier row is untouched and nothing is written under either number, so nothing is
        // printed and the window stays open.
        QCOMPARE(rowsOf("55555"), 1);
        QCOMPARE(indexRow("55555").text(qi::CustName), "Earlier Customer");
        QCOMPARE(rowsOf(fresh), 0);
        QCOMPARE(PrintingStandIn::loads, 0);
        QVERIFY(isOpen(XwWindows::Window::frmTrvlTran));

        // The fresh number now in the box is unused, so this click saves and prints.
        w->cmdContinue->click();
        QCOMPARE(rowsOf(fresh), 1);
        QCOMPARE(PrintingStandIn::loads, 1);
    }

    // The recalled proposal under its own number: Cancel leaves it as it was.
    void replaceAnsweredCancel()
    {
        // Saves a proposal under 60001 through ProposalStore. This sets CurrentQuoteKey, read on
        // the next line, and the window then shows 60001 as the recalled number.
        ProposalStore::Save(ProposalStore::IndexRowFromState("60001", kNow, 0, 1, 2), [](const QString&) { return false; });
        const qint32 key = Xwdeclr::CurrentQuoteKey;
        const QStringList lines = pf::lineRows(conn(), key);
        frmTrvlTran* w = open();
        QCOMPARE(w->lblQuoteID->text(), "60001");
        // Reuse puts the recalled number in the box, so saving under it asks whether to replace.
        w->cmdReuse->click();
        // The answer is queued before the click that asks the question.
        messages().answer(platform::Answer::Cancel);
        w->cmdContinue->click();
        QCOMPARE(messages().last().text, "Replace proposal #60001\nwith updated information?");
        QCOMPARE(messages().last().buttons, platform::Buttons::OkCancel);
        // After Cancel, the row keeps its old key and the line rows are unchanged, so nothing was
        // replaced.
        QCOMPARE(indexRow("60001").value(qi::XwQuoteID).toInt(), key);
        QCOMPARE(pf::lineRows(conn(), key), lines);
        QCOMPARE(PrintingStandIn::loads, 0);
        QVERIFY(isOpen(XwWindows::Window::frmTrvlTran));

        // OK replaces it: a new key, the old key's lines gone.
        messages().answer(platform::Answer::Ok);
        w->cmdContinue->click();
        const qint32 newKey = indexRow("60001").value(qi::XwQuoteID).toInt();
        QVERIFY(newKey != key);
        QCOMPARE(rowsOf("60001"), 1);
        QVERIFY(pf::lineRows(conn(), key).isEmpty());
        QCOMPARE(PrintingStandIn::loads, 1);
    }

    // Another workstation deletes the recalled proposal before it is saved again: the proposal
    // re-created under its number keeps its customer's account, not the quick-proposal marker.
    void recalledProposalDeletedMeanwhileKeepsItsAccount()
    {
        // C1001, set in init, is the account saved with this row.
        ProposalStore::Save(ProposalStore::IndexRowFromState("60001", kNow, 2, 1, 2), [](const QString&) { return false; });
        const qint32 key = Xwdeclr::CurrentQuoteKey;
        // Recalled as the start window and the proposal selection do.
        pf::newProposal();
        Xwdeclr::AccountNumber = Xwdeclr::QuickProposalMarker;
        Xwdeclr::CurrentQuoteNumber = "60001";
        Xwdeclr::CustomerName = "Acme Warehousing";
        Xwdeclr::CurrentQuoteKey = key;
        XwSupprt::LoadProposalLines(key);
        QCOMPARE(Xwdeclr::ProposalJobCount, 1);

        // A second connection deletes the row, passing the concurrency value read here from the
        // row itself.
        const QSqlDatabase other = m_db->test().openOtherWorkstation("other");
        const QVariant version =
            db::scalar(other, db::sqlText(other, "SELECT {concur_ts} FROM {QuoteIndex} WHERE {XwQuoteID} = ?"), {key});
        QVERIFY(ProposalStore::Delete(other, key, version));
        QCOMPARE(rowsOf("60001"), 0);

        frmTrvlTran* w = open();
        w->cmdReuse->click();
        messages().answer(platform::Answer::Ok);
        w->cmdContinue->click();
        // The replace question is still asked, because the number is the recalled one even though
        // its row is gone.
        QCOMPARE(messages().last().text, "Replace proposal #60001\nwith updated information?");
        const db::RecordSet row = indexRow("60001");
        QCOMPARE(row.rowCount(), 1);
        // The re-created row carries C1001 rather than the marker the state was given above.
        QCOMPARE(row.text(qi::ACCOUNT), "C1001");
        QCOMPARE(row.text(qi::CustName), "Acme Warehousing");
        QCOMPARE(row.text(qi::TruckSn), "SN100");
        QCOMPARE(PrintingStandIn::loads, 1);
    }

    void failuresKeepTheWindowOpen()
    {
        // Lines named P-100 are refused by the database, so the save fails partway through writing
        // the proposal's lines.
        pf::refuseLinesNamed(conn(), "P-100");
        frmTrvlTran* w = open();
        const QString number = w->txtQuoteID->text();
        w->cmdContinue->click();
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().title, "Error in frmTrvlTran - cmdContinue_Click");
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        // Number, description, source, each ending its line.
        QVERIFY(messages().last().text.endsWith("\n" + platform::programTitle() + "\n"));
        // No index row remains under the number after the failure, and nothing was printed.
        QCOMPARE(rowsOf(number), 0);
        QCOMPARE(PrintingStandIn::loads, 0);
        QVERIFY(isOpen(XwWindows::Window::frmTrvlTran));
        // The button is enabled again so the clerk can retry.
        QVERIFY(w->cmdContinue->isEnabled());
    }

    // A failed save shows the database's number before its description and the program's title
    // after it; the program's own sentence for rows another workstation holds has no number to
    // show and stands alone.
    void saveFailureWording_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("pattern");
        // The title is escaped so that any regex characters in it are matched literally.
        const QString title = QRegularExpression::escape(platform::programTitle());
        // An optional minus and digits, a newline, text containing "row refused", then the title
        // on its own last line.
        QTest::newRow("refused by the database") << false << "^-?\\d+\n[\\s\\S]*row refused[\\s\\S]*\n" + title + "\n$";
        QTest::newRow("rows another workstation holds")
            << true
            << "^" + QRegularExpression::escape(
                   "Another workstation is busy with these records, and nothing was saved. Try again in a moment.")
                   + "$";
    }
    void saveFailureWording()
    {
        QFETCH(bool, held);
        QFETCH(QString, pattern);
        frmTrvlTran* w = open();
        const QString number = w->txtQuoteID->text();
        std::optional<db::Transaction> writing;
        // In the held case a second connection keeps a write transaction open on QuoteIndex, so
        // this window's save cannot take its write lock.
        if (held) {
            // The other workstation is saving a proposal; this one gives up after its bounded wait
            // (the data source's 10 s on SQLite, shortened here on PostgreSQL).
            const QSqlDatabase other = m_db->test().openOtherWorkstation("other");
            writing.emplace(other);
            if (db::backendOf(other) == db::Backend::PostgreSQL) {
                // On PostgreSQL the table is locked outright, and this connection's lock_timeout
                // is cut to 200 ms so the save gives up quickly.
                db::exec(other, db::sqlText(other, "LOCK TABLE {QuoteIndex} IN EXCLUSIVE MODE"));
                db::exec(conn(), "SET lock_timeout = '200ms'");
            } else {
                // On SQLite an UPDATE that matches no rows still takes the write lock inside the
                // open transaction.
                db::exec(other, db::sqlText(other, "UPDATE {QuoteIndex} SET {Status} = {Status} WHERE 1 = 0"));
            }
        } else {
            pf::refuseLinesNamed(conn(), "P-100");
        }
        w->cmdContinue->click();
        // Ending the transaction after the click releases the lock before the checks and cleanup
        // query the database.
        writing.reset();
        QCOMPARE(messages().count(), 1);
        QVERIFY2(QRegularExpression(pattern).match(messages().last().text).hasMatch(), qPrintable(messages().last().text));
        QCOMPARE(messages().last().title, "Error in frmTrvlTran - cmdContinue_Click");
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        QCOMPARE(rowsOf(number), 0);
        QVERIFY(isOpen(XwWindows::Window::frmTrvlTran));
        QVERIFY(w->cmdContinue->isEnabled());
    }

    void printingFailureKeepsTheWindowOpen()
    {
        // The save succeeds, but the printing window reports this text.
        PrintingStandIn::failure = "482\nPrinter out of paper\nXwplus\n";
        frmTrvlTran* w = open();
        w->cmdContinue->click();
        // The printing window's text is shown as the only message, unchanged.
        QCOMPARE(messages().texts(), QStringList{PrintingStandIn::failure});
        QCOMPARE(messages().last().title, "Error in frmTrvlTran - cmdContinue_Click");
        QVERIFY(isOpen(XwWindows::Window::frmTrvlTran));
        // The printing window is closed after its failure, while this window stays open.
        QVERIFY(!isOpen(XwWindows::Window::frmItemRpt));
    }

    void nothingToSaveClosesAtOnce()
    {
        pf::newProposal();
        // The one job has nothing priced, so the proposal total is .00.
        XwSupprt::SelectProposalJob("TVFGB10", "Nothing priced");
        frmTrvlTran* w = open();
        QCOMPARE(w->lblProposalTtl->text(), ".00");
        // Form_Activate is called directly; with a total of .00 it closes the window without
        // saving.
        w->Form_Activate();
        qt::settle();
        QVERIFY(!isOpen(XwWindows::Window::frmTrvlTran));
    }

    void exitDiscards()
    {
        frmTrvlTran* w = open();
        // Exit closes the window without writing any QuoteIndex row.
        w->cmdExit->click();
        qt::settle();
        QVERIFY(!isOpen(XwWindows::Window::frmTrvlTran));
        QCOMPARE(db::scalar(conn(), db::sqlText(conn(), "SELECT count(*) FROM {QuoteIndex}")).toInt(), 0);
    }
};

XW_TEST_MAIN(tst_frmTrvlTran, true)
#include "tst_frmTrvlTran.moc"
