// The standard job window on a real database: its grids from the catalogue, the shop-supply and
// labour totals as typed, the guide hours of ServLabor, SAVE into the proposal's job, opening the
// job again, and the picked-part hand-off into its miscellaneous grid.
#include "JobWindowsFixture.h"

#include "JobPicks.h"
#include "PartHandOff.h"
#include "ProposalWindows.h"
#include "db/DealerLineItemsTable.h"
#include "db/ServLaborTable.h"
#include "fakes/ScopedFakes.h"
#include "frmJobForm.h"
#include "frmLineItem.h"
#include "platform/SheetView.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>

namespace sl = db::servlabor;

class tst_jobForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    // Queued answers are handed out in the order questions are asked; cleanup requires every one
    // to be used.
    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }
    const QSqlDatabase& conn() { return m_db->conn(); }

    // Adds the ServLabor guide row that sets a job code's expected hours; codes are the first
    // seven characters of a job's text.
    void setGuide(const QString& code, double hours)
    {
        db::insertRows(conn(), sl::table, {sl::JobCode, sl::LaborHours}, {{code, hours}});
    }

    // The guide rows as "code=hours".
    QStringList guides()
    {
        // Rows are sorted by code so that the list compares the same on every backend.
        const db::RecordSet rs = db::select(
            conn(), db::sqlText(conn(), "SELECT {JobCode}, {LaborHours} FROM {ServLabor} ORDER BY {JobCode}"));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, sl::JobCode).toString() + "=" + QString::number(rs.value(r, sl::LaborHours).toDouble());
        return out;
    }

    // Types as a clerk would: the selection is replaced by Backspace and each key goes through the
    // box's validator and key handling, which setText would bypass.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    // Sheet rows are numbered from 1; the result has one entry per row.
    static QStringList column(const platform::Sheet& sheet, int col)
    {
        QStringList out;
        for (int r = 1; r <= sheet.rowCount(); ++r)
            out << sheet.text(r, col);
        return out;
    }

    // Null once the job window has been unloaded.
    static frmJobForm* jobWindow() { return qobject_cast<frmJobForm*>(XwWindows::loaded(XwWindows::Window::frmJobForm)); }

private slots:
    void initTestCase() { proposals::registerWindows(); }

    // Each test starts on a fresh database holding the catalogue, with a truck chosen for the
    // proposal.
    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        jw::addCatalogue(conn());
        jw::chooseTruck();
    }

    // Windows are closed first so that questions asked on closing are counted. problems() lists
    // anything the fake message boxes found wrong.
    void cleanup()
    {
        jw::closeAll();
        QVERIFY2(messages().problems().isEmpty(), qPrintable(messages().problems().join("; ")));
        QCOMPARE(messages().unusedAnswers(), 0);
        m_fakes.reset();
        m_db.reset();
    }

    void opensOnTheCatalogue()
    {
        // The guide of 2.5 hours fills both hour boxes when the job opens.
        setGuide("TV12A01", 2.5);
        // The window shows the first seven characters of the job text as its code.
        auto& w = jw::openJob<frmJobForm>("TV12A0123");
        QCOMPARE(w.lblBrand->text(), "TORVAN");
        QCOMPARE(w.lblCode->text(), "TV12A01");
        QCOMPARE(w.lblJobOp->text(), "Adjustments  -  Details");
        QCOMPARE(w.lblSN->text(), "s/n SN100");
        for (QListWidget* list : w.lstJobDetail)
            QCOMPARE(list->count(), 2);

        const platform::Sheet& rec = w.F1Book1[0]->sheet();
        // Recommended rows are ordered by description, not by part number.
        QCOMPARE(column(rec, 1), QStringList({"R-200", "R-100", "R-300"})); // by description
        QCOMPARE(rec.heading(5), "Qty");
        // Column 7 is quantity (column E) x price (column F) of the same row.
        QCOMPARE(rec.formula(3, 7), "E3 * F3");
        // Only quantity and price can be edited; the part number and the line total are fixed.
        QVERIFY(!rec.isEditable(1, 1) && rec.isEditable(1, 5) && rec.isEditable(1, 6) && !rec.isEditable(1, 7));
        // List price 10.00 at mark-up 1.2.
        QCOMPARE(Xwdeclr::ParseAmount(rec.text(2, 6)), 12.0);
        QCOMPARE(rec.displayText(2, 7), "24.00");
        QCOMPARE(w.F1Book1[1]->sheet().rowCount(), 2);
        const platform::Sheet& misc = w.F1Book1[2]->sheet();
        // The miscellaneous grid starts with 20 empty rows, each totalled as quantity (C) x price
        // (D).
        QCOMPARE(misc.rowCount(), 20);
        QCOMPARE(misc.formula(20, 5), "C20 * D20");
        QCOMPARE(misc.text(1, 4), ".00");

        // 3.90 + 24.00 + 12.00; 8.40 + 5.40
        QCOMPARE(w.lblPartsTtl[0]->text(), "39.90");
        QCOMPARE(w.lblPartsTtl[1]->text(), "13.80");
        // The window's parts total adds the grids' totals: 39.90 + 13.80 = 53.70.
        QCOMPARE(w.lblParts->text(), "53.70");
        QCOMPARE(w.txtHours1->text(), "2.5");
        QCOMPARE(w.txtHours2->text(), "2.5");
        QCOMPARE(w.txtRate2->text(), "65.00");
        // 2.5 guide hours x 65.00 = 162.50.
        QCOMPARE(w.lblLaborTtl->text(), "162.50");
        // SAVE stays disabled when the window opens; the test that calls Timer1_Timer shows it
        // enabled afterwards.
        QVERIFY(!w.cmdExit->isEnabled());

        // A job without catalogue parts hides those grids.
        jw::closeAll();
        auto& bare = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        QVERIFY(bare.F1Book1[0]->isHidden());
        QVERIFY(bare.F1Book1[1]->isHidden());
        // With no guide row the hour box opens empty.
        QCOMPARE(bare.txtHours2->text(), QString());
    }

    // The worked example typed into the window: 200 of parts, 5 %, 2 hours at 80, 10 %, 4.00.
    void shopSuppliesAndProcedureTotal()
    {
        auto& w = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        platform::Sheet& misc = w.F1Book1[2]->sheet();
        // 4 x 50 = 200.00 of miscellaneous parts, the only parts on this job.
        misc.setText(1, 1, "M-1");
        misc.setText(1, 2, "Hydraulic oil");
        misc.setText(1, 3, "4");
        misc.setText(1, 4, "50");
        QCOMPARE(w.lblPartsTtl[2]->text(), "200.00");
        QCOMPARE(w.lblParts->text(), "200.00");

        w.SSTab1->setCurrentIndex(frmJobForm::ShopSupplies);
        // 5 % of the 200.00 parts = 10.00.
        type(w.txtPartsRate, "5");
        QCOMPARE(w.lblMiscParts->text(), "10.00");
        // 2 hours x 80 = 160.00 labour, and 10 % of that = 16.00. The supplies are 10.00 + 16.00 =
        // 26.00.
        type(w.txtRate1, "80");
        type(w.txtHours1, "2");
        type(w.txtLaborRate, "10");
        QCOMPARE(w.lblLaborTtl->text(), "160.00");
        QCOMPARE(w.lblMiscLabor->text(), "16.00");
        QCOMPARE(w.txtTtlSupply->text(), "26.00");
        // The Labor / Notes boxes mirror what was typed on the shop-supply page, as typed and not
        // reformatted.
        QCOMPARE(w.txtRate2->text(), "80");
        QCOMPARE(w.txtHours2->text(), "2");
        type(w.txtEnviron, "4");
        // Called directly because the box never loses focus in the test. It formats the amount and
        // stores it in the current job.
        w.txtEnviron_LostFocus();
        QCOMPARE(w.txtEnviron->text(), "4.00");
        QCOMPARE(Xwdeclr::CurrentJob().EnviroCharge, 4.0);

        // Adding supplies to the job switches to Labor / Notes and shows supplies plus
        // environmental: 26.00 + 4.00 = 30.00.
        w.cmdCopy_Click();
        QCOMPARE(w.SSTab1->currentIndex(), int(frmJobForm::LaborNotes));
        QCOMPARE(w.lblEnviro->text(), "30.00");
        QCOMPARE(Xwdeclr::CurrentJob().MiscSupply, 26.0);
        // Called directly as its timer would be. It enables SAVE and refreshes the totals: 160.00
        // + 200.00 + 30.00 = 390.00.
        w.Timer1_Timer();
        QVERIFY(w.cmdExit->isEnabled());
        QCOMPARE(w.lblLbrTotal->text(), "160.00");
        QCOMPARE(w.lblGrand->text(), "200.00");
        QCOMPARE(w.lblProcTotal->text(), "390.00");
    }

    // The figures of the Labor / Notes page stay one line high beside the notes box, however tall
    // the page is.
    void laborFiguresOneLineHigh()
    {
        auto& w = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        w.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        // The window is made tall and shown, and events are processed, so that the layout actually
        // sizes the labels before they are measured.
        w.window()->resize(900, 700);
        w.show();
        QCoreApplication::processEvents();
        // A few pixels over the hours box's height are allowed.
        for (const QLabel* figure : {w.lblGrand, w.lblEnviro, w.lblLbrTotal, w.lblProcTotal})
            QVERIFY2(figure->height() <= w.txtHours2->height() + 4, qPrintable(figure->objectName()));
    }

    // Amount boxes take one decimal point; SAVE still refuses what was pasted.
    void oneDecimalPoint()
    {
        auto& w = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        // The second point and the x are refused, each with a beep, so the box keeps "1.52". The
        // second hours box follows it.
        type(w.txtHours1, "1.5.2x");
        QCOMPARE(w.txtHours1->text(), "1.52");
        QCOMPARE(w.txtHours2->text(), "1.52");
        QVERIFY(m_fakes->beeper.count() >= 2);
        // With "7." selected, a typed point replaces the selection, so ".5" is accepted: one point
        // is allowed in what the box will hold.
        type(w.txtRate2, "7.");
        w.txtRate2->selectAll();
        QTest::keyClicks(w.txtRate2, ".5");
        QCOMPARE(w.txtRate2->text(), ".5");
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("partsOnly"); // answer to the parts-only question: -1 none, 0 No, 1 Yes
        QTest::addColumn<QStringList>("expected");
        const QString partsOnly = "Is this a PARTS ONLY order?";
        const QString noHours = "Service Hours is a required data field";
        const QString noRate = "Service Rate is a required data field";
        // Empty or 0 hours ask the parts-only question first. A No then leaves the hours required,
        // and an empty rate adds its own message.
        QTest::newRow("no hours, not parts only") << "" << "65.00" << 0 << QStringList{partsOnly, noHours};
        QTest::newRow("no hours and no rate") << "0" << "" << 0 << QStringList{partsOnly, noHours, noRate};
        // A Yes to parts-only drops the hours requirement, but the rate is still required.
        QTest::newRow("parts only, no rate") << "" << "" << 1 << QStringList{partsOnly, noRate};
        // setText bypasses the key filter as a paste would. With nonzero hours no question is
        // asked, and SAVE refuses the malformed rate.
        QTest::newRow("pasted rate") << "2" << "6.5.0" << -1 << QStringList{noRate};
        QTest::newRow("pasted hours") << "1..5" << "65" << -1 << QStringList{noHours};
        // The only case that saves: 0 hours confirmed as parts only, with a valid rate.
        QTest::newRow("parts only") << "0" << "65" << 1 << QStringList{partsOnly};
    }
    void saveRefusals()
    {
        QFETCH(QString, hours);
        QFETCH(QString, rate);
        QFETCH(int, partsOnly);
        QFETCH(QStringList, expected);
        auto& w = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        w.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        // setText stands for pasting, bypassing the validators that type() would meet.
        w.txtHours2->setText(hours);
        w.txtRate2->setText(rate);
        if (partsOnly >= 0)
            messages().answer(partsOnly ? platform::Answer::Yes : platform::Answer::No);
        const bool saved = w.cmdExit_Click();
        QCOMPARE(messages().texts(), expected);
        if (partsOnly >= 0)
            QCOMPARE(messages().boxes().first().defaultButton, 1);
        // SAVE succeeds exactly when the only message is the parts-only question answered Yes.
        QCOMPARE(saved, expected == QStringList{"Is this a PARTS ONLY order?"});
        if (!saved)
            QVERIFY(jobWindow());
        // No guide row is written by any of these cases, including the parts-only save at 0 hours.
        QCOMPARE(guides(), QStringList());
    }

    // Raising the hours above the guide stores them; lowering them asks first.
    void guideHours_data()
    {
        QTest::addColumn<QVariant>("guide"); // null: the code has no guide row
        QTest::addColumn<QString>("hours");
        QTest::addColumn<int>("answer"); // -1 no question expected, 0 No, 1 Yes
        QTest::addColumn<QStringList>("stored");
        // Hours above the guide replace it without a question. Lower hours ask, and only Yes
        // stores them; equal hours change nothing.
        QTest::newRow("raised") << QVariant(2.5) << "3" << -1 << QStringList{"TV12A01=3"};
        QTest::newRow("lowered, Yes") << QVariant(2.5) << "2" << 1 << QStringList{"TV12A01=2"};
        QTest::newRow("lowered, No") << QVariant(2.5) << "2" << 0 << QStringList{"TV12A01=2.5"};
        QTest::newRow("left as the guide") << QVariant(2.5) << "2.5" << -1 << QStringList{"TV12A01=2.5"};
        // Without a guide row the saved hours become the guide, unless they are 0 for a parts-only
        // job.
        QTest::newRow("no guide yet") << QVariant() << "1.5" << -1 << QStringList{"TV12A01=1.5"};
        QTest::newRow("no guide, parts only") << QVariant() << "0" << -1 << QStringList{};
    }
    void guideHours()
    {
        QFETCH(QVariant, guide);
        QFETCH(QString, hours);
        QFETCH(int, answer);
        QFETCH(QStringList, stored);
        // A null QVariant means no guide row is created.
        if (!guide.isNull())
            setGuide("TV12A01", guide.toDouble());
        auto& w = jw::openJob<frmJobForm>("TV12A0123");
        w.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        type(w.txtHours2, hours);
        // 0 hours raises the parts-only question before any guide question, so its Yes is queued
        // first.
        if (hours == "0")
            messages().answer(platform::Answer::Yes);
        if (answer >= 0)
            messages().answer(answer ? platform::Answer::Yes : platform::Answer::No);
        QVERIFY(w.cmdExit_Click());
        QCOMPARE(guides(), stored);
        QCOMPARE(Xwdeclr::CurrentJob().ServTime, Xwdeclr::ParseAmount(hours));
        if (answer >= 0) {
            // The question quotes the old guide and the new hours in QString::number form.
            QCOMPARE(messages().last().text, "You changed the labor time from 2.5 Hours\nto 2 hours.  Do you want to make\n"
                                             "2 hours a permanent change?");
            QCOMPARE(messages().last().icon, platform::Icon::Information);
            QCOMPARE(messages().last().defaultButton, 1);
        } else if (hours != "0") {
            QCOMPARE(messages().count(), 0);
        }
    }

    // SAVE writes the whole job; opening it again shows what the user entered, notes included,
    // and hours still below the guide are asked about again.
    void saveAndOpenAgain()
    {
        setGuide("TV12A01", 2.5);
        auto& w = jw::openJob<frmJobForm>("TV12A0123");
        platform::Sheet& rec = w.F1Book1[0]->sheet();
        // Row 1 is R-200 in description order; its quantity and price become 3 and 9.
        rec.setText(1, 5, "3"); // 3 at 9.00
        rec.setText(1, 6, "9");
        platform::Sheet& misc = w.F1Book1[2]->sheet();
        misc.setText(1, 1, "M-1");
        misc.setText(1, 2, "Brake cleaner");
        misc.setText(1, 3, "2");
        misc.setText(1, 4, "4.25");
        w.SSTab1->setCurrentIndex(frmJobForm::ShopSupplies);
        type(w.txtEnviron, "3.5");
        w.txtEnviron_LostFocus();
        w.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        type(w.txtHours2, "2");
        type(w.txtRate2, "70");
        w.txtInst->setPlainText("Mast rollers worn.\nCustomer to supply access.");
        // Lowering to 2 asks about the guide; No keeps it at 2.5.
        messages().answer(platform::Answer::No); // keep the guide at 2.5
        QVERIFY(w.cmdExit_Click());
        jw::closeAll();

        const ServiceJob& job = Xwdeclr::CurrentJob();
        // The job keeps three recommended parts, two additional parts and the one miscellaneous
        // line.
        QCOMPARE(job.RecItemCount(), 3);
        QCOMPARE(job.AddItemCount(), 2);
        QCOMPARE(job.MiscItemCount(), 1);
        // A miscellaneous line is stored tab-separated, with the quantity as "2.".
        QCOMPARE(job.GetItemMiscParts(1), "M-1\tBrake cleaner\t2.\t4.25");
        QCOMPARE(job.RecPNQty(job.FindRecPN("R-200")), 3.0);
        QCOMPARE(job.ServTime, 2.0);
        QCOMPARE(job.ServRate, 70.0);
        QCOMPARE(job.EnviroCharge, 3.5);
        QCOMPARE(job.ServiceNotes, "Mast rollers worn.\nCustomer to supply access.");
        QCOMPARE(guides(), QStringList{"TV12A01=2.5"});

        // As the review's Edit Job opens it.
        messages().clear();
        auto& again = jw::openJob<frmJobForm>("TV12A0123");
        QCOMPARE(again.txtHours2->text(), "2");
        // Reopened amounts are formatted with two decimals, while the hours keep their plain form.
        QCOMPARE(again.txtRate2->text(), "70.00");
        QCOMPARE(again.txtInst->toPlainText(), "Mast rollers worn.\nCustomer to supply access.");
        QCOMPARE(again.txtEnviron->text(), "3.50");
        QCOMPARE(again.F1Book1[0]->sheet().text(1, 5), "3");
        QCOMPARE(again.F1Book1[0]->sheet().text(1, 6), "9.00");
        QCOMPARE(again.F1Book1[2]->sheet().text(1, 2), "Brake cleaner");
        // The reopened miscellaneous grid has 21 rows against a new job's 20.
        QCOMPARE(again.F1Book1[2]->sheet().rowCount(), 21);
        again.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        // The hours are still below the guide, so SAVE asks again even though nothing was changed.
        messages().answer(platform::Answer::No);
        QVERIFY(again.cmdExit_Click());
        QCOMPARE(messages().texts(), QStringList{"You changed the labor time from 2.5 Hours\nto 2 hours.  Do you want to make\n"
                                                 "2 hours a permanent change?"});
        QCOMPARE(guides(), QStringList{"TV12A01=2.5"});
        QCOMPARE(Xwdeclr::CurrentJob().ServiceNotes, "Mast rollers worn.\nCustomer to supply access.");
        QCOMPARE(Xwdeclr::CurrentJob().MiscItemCount(), 1);
    }

    // A job opened again starts from its own hours; the question goes by the guide: below it,
    // asked on every SAVE, changed or not.
    void reopenedJobHours_data()
    {
        QTest::addColumn<double>("guide");
        QTest::addColumn<double>("jobHours"); // the hours the job was saved with
        QTest::addColumn<QString>("typed");   // empty: left as opened
        QTest::addColumn<int>("answer");      // -1 no question expected, 0 No, 1 Yes
        QTest::addColumn<QString>("stored");
        // Job hours below the guide ask on every save. No keeps the guide of 3, and Yes stores the
        // job's 2.5.
        QTest::newRow("below the guide, left, No") << 3.0 << 2.5 << "" << 0 << "TV12A01=3";
        QTest::newRow("below the guide, left, Yes") << 3.0 << 2.5 << "" << 1 << "TV12A01=2.5";
        QTest::newRow("below the guide, lowered further") << 3.0 << 2.5 << "2" << 0 << "TV12A01=3";
        // Reaching or passing the guide asks nothing; hours above it become the new guide.
        QTest::newRow("raised to the guide") << 3.0 << 2.5 << "3" << -1 << "TV12A01=3";
        QTest::newRow("raised above the guide") << 3.0 << 2.5 << "3.5" << -1 << "TV12A01=3.5";
        QTest::newRow("at the guide, left") << 3.0 << 3.0 << "" << -1 << "TV12A01=3";
        QTest::newRow("above the guide, left") << 3.0 << 4.0 << "" << -1 << "TV12A01=4";
    }
    void reopenedJobHours()
    {
        QFETCH(double, guide);
        QFETCH(double, jobHours);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        setGuide("TV12A01", guide);
        // The job is selected and given its hours and rate before the window opens, so the window
        // starts from them.
        XwSupprt::SelectProposalJob("TV12A0123", "Adjust Mast");
        Xwdeclr::CurrentJob().ServTime = jobHours;
        Xwdeclr::CurrentJob().ServRate = 70;
        auto& w = jw::openJob<frmJobForm>("TV12A0123");
        // The box shows the job's own hours, while guideHours() still reports the ServLabor row.
        QCOMPARE(w.txtHours2->text(), QString::number(jobHours));
        QCOMPARE(w.guideHours(), guide);
        w.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        if (!typed.isEmpty())
            type(w.txtHours2, typed);
        // The hours that count at SAVE: the typed value, or the job's hours left as opened,
        // written in QString::number form as the question writes them.
        const QString now = typed.isEmpty() ? QString::number(jobHours) : typed;
        if (answer >= 0)
            messages().answer(answer ? platform::Answer::Yes : platform::Answer::No);
        QVERIFY(w.cmdExit_Click());
        QCOMPARE(messages().texts(), answer < 0 ? QStringList()
                                                : QStringList{"You changed the labor time from 3 Hours\nto " + now
                                                              + " hours.  Do you want to make\n" + now
                                                              + " hours a permanent change?"});
        QCOMPARE(guides(), QStringList{stored});
        QCOMPARE(Xwdeclr::CurrentJob().ServTime, Xwdeclr::ParseAmount(now));
    }

    // Exit without save gives up a new job into which the clerk entered nothing, whatever its
    // catalogue parts and guide hours make of the totals as it opens; what the clerk entered keeps
    // it, unless it leaves a procedure total of 0.
    void exitWithoutSave_data()
    {
        QTest::addColumn<QString>("jobText");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("kept");
        // The catalogue job opens with a nonzero total from its parts and guide hours, yet leaving
        // at once still gives it up.
        QTest::newRow("catalogue job left at once") << "TV12A0123" << "" << false;
        QTest::newRow("job without catalogue parts left at once") << "TV12E0300" << "" << false;
        QTest::newRow("a quantity typed") << "TV12A0123" << "quantity" << true;
        QTest::newRow("a price typed") << "TV12A0123" << "price" << true;
        QTest::newRow("hours typed") << "TV12A0123" << "hours" << true;
        QTest::newRow("a rate typed") << "TV12A0123" << "rate" << true;
        QTest::newRow("a note typed") << "TV12A0123" << "note" << true;
        QTest::newRow("shop supplies added to the job") << "TV12A0123" << "add to job" << true;
        // A percentage alone changes no stored figure of the job, so the job is given up.
        QTest::newRow("a percentage alone") << "TV12A0123" << "percentage" << false;
        // 0 hours on a job without catalogue parts leaves the procedure total at 0, so the job is
        // given up.
        QTest::newRow("hours typed, total 0") << "TV12E0300" << "hours 0" << false;
    }
    void exitWithoutSave()
    {
        QFETCH(QString, jobText);
        QFETCH(QString, entry);
        QFETCH(bool, kept);
        setGuide("TV12A01", 2.5);
        auto& w = jw::openJob<frmJobForm>(jobText);
        // The window must be active so that the key and mouse events below reach it.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Confirms that the catalogue job really opens with a nonzero total, so what is tested is
        // the entry and not the total.
        QVERIFY(Xwdeclr::ParseAmount(w.lblProcTotal->text()) != 0 || jobText == "TV12E0300");
        // Switching tab and running the timer by hand does what the window does between a tab
        // change and its next tick.
        const auto toTab = [&w](int tab) {
            w.SSTab1->setCurrentIndex(tab);
            w.Timer1_Timer();
        };
        if (entry == "quantity" || entry == "price") {
            // Row 1, column 5 is a quantity and column 6 a price in the recommended grid.
            pf::typeIntoCell(w.F1Book1[frmJobForm::Recommended], 1, entry == "quantity" ? 5 : 6, "3");
        } else if (entry == "hours" || entry == "rate" || entry == "hours 0") {
            toTab(frmJobForm::LaborNotes);
            type(entry == "rate" ? w.txtRate2 : w.txtHours2, entry == "hours" ? "3" : entry == "rate" ? "70" : "0");
        } else if (entry == "note") {
            toTab(frmJobForm::LaborNotes);
            QTest::keyClicks(w.txtInst, "Check again");
        } else if (entry == "add to job") {
            toTab(frmJobForm::ShopSupplies);
            QTest::mouseClick(w.cmdCopy, Qt::LeftButton);
        } else if (entry == "percentage") {
            toTab(frmJobForm::ShopSupplies);
            type(w.txtPartsRate, "5");
        }
        // cmdOops leaves without saving.
        QTest::mouseClick(w.cmdOops, Qt::LeftButton);
        QVERIFY(!jobWindow());
        // A kept job stays as the proposal's first job, with the seven-character code; a given-up
        // one leaves that slot empty.
        QCOMPARE(Xwdeclr::ProposalJob(0).JobCode, kept ? jobText.left(7) : QString());
    }

    // A quantity with decimals typed into a Qty cell, a number cell without decimals: rounded
    // once, halves to the even number; the cell shows, the totals count and SAVE stores that.
    void quantityWithDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("listTotal"); // of the recommended parts: 3.90 + 12.00 x whole + 12.00
        // Rounding halves to the even number: 1.5 and 2.5 both give 2, and 3.5 gives 4.
        QTest::newRow("1.5 is 2") << "1.5" << "2" << "39.90";
        QTest::newRow("2.5 is 2") << "2.5" << "2" << "39.90";
        // 3.90 + 12.00 x 4 + 12.00 = 63.90.
        QTest::newRow("3.5 is 4") << "3.5" << "4" << "63.90";
        QTest::newRow("1.4 is 1") << "1.4" << "1" << "27.90";
    }
    void quantityWithDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, whole);
        QFETCH(QString, listTotal);
        setGuide("TV12A01", 2.5);
        auto& w = jw::openJob<frmJobForm>("TV12A0123");
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Row 2 of the recommended grid is R-100; typeIntoCell types into column 5, the quantity.
        pf::typeIntoCell(w.F1Book1[frmJobForm::Recommended], 2, 5, typed);
        const platform::Sheet& rec = w.F1Book1[frmJobForm::Recommended]->sheet();
        QCOMPARE(rec.text(2, 1), "R-100");
        QCOMPARE(rec.displayText(2, 5), whole);
        QCOMPARE(w.lblPartsTtl[0]->text(), listTotal);
        QVERIFY(w.cmdExit_Click());
        const ServiceJob& job = Xwdeclr::ProposalJob(0);
        QStringList lines;
        for (int i = 1; i <= job.RecItemCount(); ++i)
            lines << job.GetItemRecParts(i);
        const QStringList r100 = lines.filter(QRegularExpression("^R-100\t"));
        QCOMPARE(r100.size(), 1);
        // The stored quantity, the third tab field, is the rounded whole number followed by a
        // point.
        QCOMPARE(r100.first().split('\t').value(2), whole + ".");
    }

    // A job saved before stays as it was, whatever was typed before leaving without saving.
    void exitWithoutSaveKeepsASavedJob()
    {
        auto& saved = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        // setText puts 1 hour straight into the box before the first SAVE.
        saved.txtHours2->setText("1");
        QVERIFY(saved.cmdExit_Click());
        jw::closeAll();
        auto& again = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        type(again.txtHours2, "7");
        // Escape leaves the reopened window without saving, so the job keeps its 1 hour and is not
        // given up.
        QTest::keyClick(again.txtHours2, Qt::Key_Escape);
        QCOMPARE(Xwdeclr::ProposalJob(0).JobCode, "TV12E03");
        QCOMPARE(Xwdeclr::ProposalJob(0).ServTime, 1.0);
    }

    // A pick goes into the first row without a description; the last row is never filled by a
    // pick; a word without a window adds nothing.
    void handOff_data()
    {
        QTest::addColumn<int>("filled");      // rows with a description before the pick
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("row");         // where the part lands; 0 nowhere
        QTest::addColumn<QStringList>("expected");
        // Row 4 has a part number but no description, so the pick lands there and overwrites it.
        QTest::newRow("free row") << 3 << "JobForm" << 4 << QStringList();
        // With rows 1 to 19 described, only row 20 lacks a description, and a pick never goes
        // there, so the message is shown instead.
        QTest::newRow("only the last row free") << 19 << "JobForm" << 0
                                                << QStringList{"Can not add additional parts to this proposal"};
        // Words are matched by exact case, so "jobform" places nothing and shows nothing.
        QTest::newRow("unknown word") << 0 << "jobform" << 0 << QStringList();
        QTest::newRow("window not open") << 0 << "JobCust" << 0 << QStringList();
    }
    void handOff()
    {
        QFETCH(int, filled);
        QFETCH(QString, word);
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        auto& w = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        platform::Sheet& misc = w.F1Book1[2]->sheet();
        for (int r = 1; r <= filled; ++r) {
            misc.setText(r, 1, QString("P-%1").arg(r));
            misc.setText(r, 2, QString("Part %1").arg(r));
        }
        misc.setText(filled + 1, 1, "typed, no description");
        // The pick as the catalogue would hand it: manufacturer, part, description, quantity 1 and
        // price 12.5.
        Xwdeclr::PickedPart = {"TVN", "OEM-7", "Filter", 1, 12.5};
        // handOver returns true only when the part was placed in a row.
        QCOMPARE(JobPicks::handOver(word), row > 0);
        QCOMPARE(messages().texts(), expected);
        if (row > 0) {
            QCOMPARE(misc.text(row, 1), "OEM-7");
            QCOMPARE(misc.text(row, 2), "Filter");
            QCOMPARE(misc.text(row, 4), "12.50");
            // Column 5 is the line total: 1 x 12.50.
            QCOMPARE(misc.displayText(row, 5), "12.50");
        }
        // Row 20's description stays empty in every case.
        QCOMPARE(misc.text(20, 2), QString());
    }

    // The dealer line-item picker opened by the job window hands its item into the
    // miscellaneous grid at quantity 1, and the grid's total follows.
    void dealerItemIntoTheJob()
    {
        namespace li = db::dealerlineitems;
        // The second item has no price, so the second pick below can check that it goes in at 0.
        db::insertRows(conn(), li::table, {li::Mfr, li::PartNum, li::Descrip, li::Price},
                       {{"TVN", "HY-46", "Hydraulic oil 5 gal", 64.9}, {"ZZ", "SHOP", "Absorbent", QVariant()}});
        auto& w = jw::openJob<frmJobForm>("TV12E0300", "Replace Cables", "Electrical");
        w.SSTab1->setCurrentIndex(frmJobForm::Miscellaneous);
        QVERIFY(!w.cmdDlrItem->isHidden() && w.cmdDlrItem->isEnabled());
        // The OEM lookup is not part of this program here: its button cannot be pressed.
        QVERIFY(!w.cmdPartSearch->isHidden() && !w.cmdPartSearch->isEnabled());
        // The picker records the word of the window that opened it, and hands its pick back
        // through that word.
        w.cmdDlrItem_Click();
        auto* picker = qobject_cast<frmLineItem*>(XwWindows::loaded(XwWindows::Window::frmLineItem));
        QVERIFY(picker);
        QCOMPARE(picker->sourceWord(), "JobForm");
        QCOMPARE(picker->grdLineItems->model()->rowCount(), 2);
        QCOMPARE(picker->grdLineItems->model()->index(0, 2).data().toString(), "Absorbent");
        QCOMPARE(picker->grdLineItems->model()->index(1, 3).data().toString(), "64.90");
        // Order stays disabled until a row is picked.
        QVERIFY(!picker->cmdOrder->isEnabled());

        // Row 1 of the picker's grid is the HY-46 item.
        picker->grdLineItems_Click(1);
        picker->cmdOrder_Click();
        const platform::Sheet& misc = w.F1Book1[2]->sheet();
        QCOMPARE(misc.text(1, 1), "HY-46");
        QCOMPARE(misc.text(1, 3), "1");
        // Quantity 1 x 64.90 gives the line total and the grid total.
        QCOMPARE(misc.displayText(1, 5), "64.90");
        QCOMPARE(w.lblPartsTtl[2]->text(), "64.90");
        QCOMPARE(Xwdeclr::PickedPart.Mfr, "TVN");
        // The picker closes after the order is handed over, so the check waits for it to unload.
        QTRY_VERIFY(!XwWindows::loaded(XwWindows::Window::frmLineItem));

        // An item without a price goes in at 0, not at the last pick's price.
        w.cmdDlrItem_Click();
        picker = qobject_cast<frmLineItem*>(XwWindows::loaded(XwWindows::Window::frmLineItem));
        // Row 0 is the item with no price; it goes into the next row at .00.
        picker->grdLineItems_Click(0);
        picker->cmdOrder_Click();
        QCOMPARE(misc.text(2, 2), "Absorbent");
        QCOMPARE(misc.text(2, 4), ".00");
    }
};

XW_TEST_MAIN(tst_jobForm, true)
#include "tst_jobForm.moc"
