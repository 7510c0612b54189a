// The dealer record: the dealer window's load, checks and save against other workstations, and the
// zone rates the pricing windows load.
#include "TestMain.h"

#include "Installer.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/DlrDataTable.h"
#include "db/Sql.h"
#include "db/VersionedWrite.h"
#include "fakes/ScopedFakes.h"
#include "frmDlrInfo.h"
#include "frmLogo.h"
#include "modDBFunctionsBrindlow.h"
#include "platform/ProgramTitle.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <memory>

namespace d = db::dlrdata;
using platform::Answer;

namespace {

// The dealer record as the fixture writes it.
const QVariantMap kRecord{
    {d::DEALERSHIP_NAME, "Northside Lift Service"},
    {d::Address, "12 Dock Road"},
    {d::CITY, "Springfield"},
    {d::State, "IL"},
    {d::ZIP, "62701"},
    {d::PHONE, "(217) 555-0100"},
    {d::FAX, "(217) 555-0199"},
    {d::REP, "Pat Miller"},
    {d::Title, "Service Manager"},
    {d::OPENING_TEXT, "Thank you for the opportunity\nto quote."},
    {d::CLOSING_LINE, "Sincerely,"},
    {d::LAST_TEXT, QVariant()},
    {d::MARK_UP_FACTOR, 1.25},
    {d::ServRate(1), 65.5},
    {d::ServRate(2), 70},
    {d::ServRate(3), 75},
    {d::ServRate(4), 80},
    {d::TrvlRate(1), 40},
    {d::TrvlRate(2), 42},
    {d::TrvlRate(3), 44},
    {d::TrvlRate(4), 46},
    {d::TransRate(1), 30},
    {d::TransRate(2), 31},
    {d::TransRate(3), 32},
    {d::TransRate(4), 33},
    {d::PMRate(1), 55},
    {d::PMRate(2), 56},
    {d::PMRate(3), QVariant()},
    {d::PMRate(4), 58.25},
    {d::BasicPMTime, 1.5},
    {d::PlusPMTime, 0},
    {d::CompPMTime, 3},
};

// Builds one UPDATE with no WHERE clause, so the given columns are set on every row of the dealer
// table; init checks that the table holds exactly one row. Column names are quoted and values
// bound positionally, and both lists are filled in the same loop, so each "?" meets its own value.
// A null QVariant, as for LAST_TEXT and PMRate(3) in kRecord, is bound as a null value.
void writeRecord(const QSqlDatabase& conn, const QVariantMap& values)
{
    QStringList sets;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        sets << db::quoteName(conn, it.key()) + " = ?";
        params << it.value();
    }
    db::exec(conn, "UPDATE " + db::quoteName(conn, d::table) + " SET " + sets.join(", "), params);
}

// Reads one column with no WHERE clause, so the answer comes from the single dealer row that init
// guarantees; with several rows the result would depend on the database.
QVariant stored(const QSqlDatabase& conn, const QString& column)
{
    return db::scalar(conn, "SELECT " + db::quoteName(conn, column) + " FROM " + db::quoteName(conn, d::table));
}

// Puts sentinel values into the program-wide pricing globals so a test can tell which ones a save
// or LoadZoneRates overwrote; e.g. ZonePMRate still reads 14 after a dealer save because the
// window does not set it.
void setProgramRates(double labor, double travel, double transport, double pm, double markUp)
{
    Xwdeclr::ZoneLaborRate = labor;
    Xwdeclr::ZoneTravelRate = travel;
    Xwdeclr::ZoneTransportRate = transport;
    Xwdeclr::ZonePMRate = pm;
    Xwdeclr::MarkUpFactor = markUp;
}

} // namespace

// Each test starts on a fresh installed database, fresh message-box and printer fakes, and at most
// one window held in m_window; cleanup tears these down in reverse order.
class tst_dealer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // The default connection the fixture reads and writes through; cleanup empties it before
    // db::closeConnection so no handle outlives the connection.
    QSqlDatabase m_conn;
    // Created only after the record is written, so no fake sees the fixture's own writes; cleanup
    // checks for queued answers that were never used before dropping it.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    // Owns the window from openWindow; cleanup resets it first so the window is gone before the
    // database closes.
    std::unique_ptr<frmDlrInfo> m_window;

    // Only valid between init and cleanup, while m_fakes exists.
    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    // Replaces any earlier window, destroying it, then calls Form_Load; the tests read the boxes
    // only after Form_Load has filled them from the record.
    frmDlrInfo& openWindow()
    {
        m_window = std::make_unique<frmDlrInfo>();
        m_window->Form_Load();
        return *m_window;
    }

    // Every number box of the window, in the record's order.
    QList<QLineEdit*> numberBoxes(frmDlrInfo& w)
    {
        // Zone by zone, the four rates of each zone, then the three PM times: 19 boxes.
        // saveWritesEveryColumn depends on this order when it gives box i the value 100+i.25 and
        // expects column i to hold it.
        QList<QLineEdit*> boxes;
        for (int i = 0; i < 4; ++i)
            boxes << w.txtServRate[i] << w.txtTrvlRate[i] << w.txtTransRate[i] << w.txtPMrate[i];
        return boxes << w.txtBasicTime << w.txtPlusTime << w.txtCompTime;
    }

private slots:
    // The title set here comes back as the second line of every validation message, e.g.
    // "13\nXwplus\n...".
    void initTestCase()
    {
        platform::setProgramTitle("Xwplus");
    }

    void init()
    {
        // A new database for each test, so no test sees another test's writes or triggers.
        m_db = std::make_unique<TestDatabase>();
        m_conn = m_db->open();
        // The dealer record as the installation makes it, then filled in.
        Installer::installSchema(m_conn);
        // writeRecord and stored use no WHERE clause, so they are only meaningful if the
        // installation leaves exactly one dealer row.
        QCOMPARE(db::scalar(m_conn, db::sqlText(m_conn, "SELECT count(*) FROM {DLRDATA}")).toInt(), 1);
        writeRecord(m_conn, kRecord);
        // Created after the record is filled, then the globals get sentinels that no record value
        // matches: 11, 12, 13, 14 and mark-up 1.5.
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        setProgramRates(11, 12, 13, 14, 1.5);
        // Zone 0 makes LoadZoneRates fall back to zone 1, as zoneRates shows.
        Xwdeclr::ServiceZone = 0;
    }

    // Order matters: the window and logo go first, then any unused queued answer fails the test,
    // then the fakes, then both named connections (some tests open "second") and finally the
    // database.
    void cleanup()
    {
        m_window.reset();
        frmLogo::unload();
        QCOMPARE(messages().unusedAnswers(), 0);
        m_fakes.reset();
        m_conn = QSqlDatabase();
        db::closeConnection();
        db::closeConnection("second");
        m_db.reset();
    }

    // Checks that every box shows the fixture record after Form_Load, with no message box raised.
    void loadShowsTheRecord()
    {
        frmDlrInfo& w = openWindow();
        QCOMPARE(w.windowTitle(), " Confidential Dealer Information ");
        QCOMPARE(w.lblWarning->text(), "WARNING!\nBE AWARE THAT ANY CHANGES THAT YOU MAKE IN THIS FORM WILL MODIFY\n"
                                       "THE WAY IN WHICH ALL OTHER PROGRAMS ARRIVE AT PRICING.");
        QCOMPARE(w.tabDealer->count(), 5);
        QCOMPARE(w.tabDealer->tabText(4), "Service Ra&tes");
        QCOMPARE(w.txtDealership->text(), "Northside Lift Service");
        QCOMPARE(w.txtAddress->text(), "12 Dock Road");
        QCOMPARE(w.txtCity->text(), "Springfield");
        QCOMPARE(w.txtState->text(), "IL");
        QCOMPARE(w.txtZip->text(), "62701");
        QCOMPARE(w.txtPhone->text(), "(217) 555-0100");
        QCOMPARE(w.txtFax->text(), "(217) 555-0199");
        QCOMPARE(w.txtRep->text(), "Pat Miller");
        QCOMPARE(w.txtRepTitle->text(), "Service Manager");
        QCOMPARE(w.txtOpening->toPlainText(), "Thank you for the opportunity\nto quote.");
        QCOMPARE(w.txtClosing->text(), "Sincerely,");
        // No last paragraph stored: the default one.
        QCOMPARE(w.txtLastLine->toPlainText(),
                 "We trust that this quotation meets with your approval, however, should you require any further "
                 "information, please do not hesitate to contact either _______________  (Service Manager) or myself.");
        // The mark-up appears as stored; the rate and time boxes use two decimals.
        QCOMPARE(w.txtMarkup->text(), "1.25"); // as stored
        // The resell box shows the mark-up as a percentage: 1.25 × 100 = 125.00.
        QCOMPARE(w.txtResell->text(), "125.00");
        QCOMPARE(w.txtServRate[0]->text(), "65.50");
        QCOMPARE(w.txtServRate[3]->text(), "80.00");
        QCOMPARE(w.txtTransRate[2]->text(), "32.00");
        // A null rate appears as ".00", with no leading zero, the same as the zero at PlusPMTime
        // below.
        QCOMPARE(w.txtPMrate[2]->text(), ".00"); // null
        QCOMPARE(w.txtPMrate[3]->text(), "58.25");
        QCOMPARE(w.txtBasicTime->text(), "1.50");
        QCOMPARE(w.txtPlusTime->text(), ".00"); // zero
        // Object names carry the zero-based index, so "txtServRate_0" is zone 1; the data-driven
        // tests find boxes by these names.
        QCOMPARE(w.txtServRate[1]->objectName(), "txtServRate_1");
        // The window holds the row version as hex; a save is only accepted while the stored
        // version still matches it.
        QCOMPARE(w.rowVersionText(), modDBFunctionsBrindlow::RowVersionToHex(stored(m_conn, db::kConcurTs)));
        QCOMPARE(messages().count(), 0);
    }

    // Changes every box, saves once, and checks each column, the program globals and the held row
    // version.
    void saveWritesEveryColumn()
    {
        frmDlrInfo& w = openWindow();
        const QString before = w.rowVersionText();
        w.txtDealership->setText("Southside Trucks");
        w.txtAddress->setText("7 Mill Lane");
        w.txtCity->setText("Peoria");
        w.txtState->setText("IL");
        w.txtZip->setText("61602");
        w.txtPhone->setText("(309) 555-0101");
        w.txtFax->clear();
        w.txtRep->setText("Lee Park");
        w.txtRepTitle->setText("Parts Manager");
        // 8000 characters is the opening box's width (see pastedTextKeepsToTheWidth), so the full
        // text must round-trip.
        w.txtOpening->setPlainText(QString(8000, 'o'));
        w.txtClosing->setText("Regards,");
        w.txtMarkup->setText("1.1");
        const QList<QLineEdit*> numbers = numberBoxes(w);
        // Box i gets 100+i.25, so the first service rate gets 100.25 and the last box, CompTime
        // (index 18), gets 118.25.
        for (int i = 0; i < numbers.size(); ++i)
            numbers[i]->setText(QString::number(100 + i) + ".25");
        // Overwrites index 17 with a currency-formatted amount; the save must strip "$" and ","
        // and store 1234.5.
        w.txtPlusTime->setText("$1,234.50");

        QVERIFY(w.SaveDlrInfo());
        QCOMPARE(messages().count(), 0);
        QCOMPARE(stored(m_conn, d::DEALERSHIP_NAME).toString(), "Southside Trucks");
        QCOMPARE(stored(m_conn, d::Address).toString(), "7 Mill Lane");
        QCOMPARE(stored(m_conn, d::CITY).toString(), "Peoria");
        QCOMPARE(stored(m_conn, d::ZIP).toString(), "61602");
        QCOMPARE(stored(m_conn, d::PHONE).toString(), "(309) 555-0101");
        QCOMPARE(stored(m_conn, d::FAX).toString(), " "); // an empty box is saved as one blank
        QCOMPARE(stored(m_conn, d::REP).toString(), "Lee Park");
        QCOMPARE(stored(m_conn, d::Title).toString(), "Parts Manager");
        QCOMPARE(stored(m_conn, d::OPENING_TEXT).toString(), QString(8000, 'o'));
        QCOMPARE(stored(m_conn, d::CLOSING_LINE).toString(), "Regards,");
        // LAST_TEXT was null, so the box held the default paragraph, and the save writes that
        // paragraph out.
        QCOMPARE(stored(m_conn, d::LAST_TEXT).toString(), frmDlrInfo::defaultLastParagraph());
        QCOMPARE(exact(stored(m_conn, d::MARK_UP_FACTOR).toDouble()), exact(1.1));
        // These 17 columns follow numberBoxes' order up to BasicPMTime, so column i must hold
        // 100+i+0.25.
        const QStringList columns{d::ServRate(1), d::TrvlRate(1), d::TransRate(1), d::PMRate(1),
                                  d::ServRate(2), d::TrvlRate(2), d::TransRate(2), d::PMRate(2),
                                  d::ServRate(3), d::TrvlRate(3), d::TransRate(3), d::PMRate(3),
                                  d::ServRate(4), d::TrvlRate(4), d::TransRate(4), d::PMRate(4),
                                  d::BasicPMTime};
        for (int i = 0; i < columns.size(); ++i)
            QCOMPARE(exact(stored(m_conn, columns[i]).toDouble()), exact(100 + i + 0.25));
        QCOMPARE(exact(stored(m_conn, d::PlusPMTime).toDouble()), exact(1234.5));
        // CompTime is box 18 in numberBoxes, so it holds 100+18+0.25.
        QCOMPARE(exact(stored(m_conn, d::CompPMTime).toDouble()), exact(118.25));

        // The program prices with the saved zone-1 rates and mark-up; the PM rate is not the
        // dealer window's.
        QCOMPARE(exact(Xwdeclr::MarkUpFactor), exact(1.1));
        QCOMPARE(exact(Xwdeclr::ZoneLaborRate), exact(100.25));
        QCOMPARE(exact(Xwdeclr::ZoneTravelRate), exact(101.25));
        QCOMPARE(exact(Xwdeclr::ZoneTransportRate), exact(102.25));
        // Still the sentinel from init: the dealer save leaves ZonePMRate alone.
        QCOMPARE(exact(Xwdeclr::ZonePMRate), exact(14.0));

        // The row has a new version, which the window now holds: it can save again.
        QVERIFY(w.rowVersionText() != before);
        // A second save is possible only because the window took the version its own write
        // produced.
        QCOMPARE(w.rowVersionText(), modDBFunctionsBrindlow::RowVersionToHex(stored(m_conn, db::kConcurTs)));
        w.txtCity->setText("Joliet");
        QVERIFY(w.SaveDlrInfo());
        QCOMPARE(stored(m_conn, d::CITY).toString(), "Joliet");
    }

    // Mark-ups below 0.5, zero, empty and non-numeric entries are all saved as 1.0; 0.5 itself is
    // kept, so 0.49 and 0.5 fix the boundary; a currency sign is stripped.
    void markUpFactor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("saved");
        QTest::newRow("0.3") << "0.3" << 1.0;
        QTest::newRow("0") << "0" << 1.0;
        QTest::newRow("empty") << "" << 1.0;
        QTest::newRow("not a number") << "abc" << 1.0;
        QTest::newRow("0.5") << "0.5" << 0.5;
        QTest::newRow("0.49") << "0.49" << 1.0;
        QTest::newRow("dollar amount") << "$1.35" << 1.35;
    }

    // The substituted or parsed mark-up must reach both the column and Xwdeclr::MarkUpFactor.
    void markUpFactor()
    {
        QFETCH(QString, typed);
        QFETCH(double, saved);
        frmDlrInfo& w = openWindow();
        w.txtMarkup->setText(typed);
        QVERIFY(w.SaveDlrInfo());
        QCOMPARE(exact(stored(m_conn, d::MARK_UP_FACTOR).toDouble()), exact(saved));
        QCOMPARE(exact(Xwdeclr::MarkUpFactor), exact(saved));
    }

    // The resell box follows every change to the mark-up box, whether typed or set.
    void markUpDisplay()
    {
        frmDlrInfo& w = openWindow();
        w.txtMarkup->clear();
        QCOMPARE(w.txtResell->text(), "");
        // A lone "." typed first becomes "0." with the cursor after it, so more digits go after
        // the point.
        QTest::keyClicks(w.txtMarkup, ".");
        QCOMPARE(w.txtMarkup->text(), "0.");
        QCOMPARE(w.txtMarkup->cursorPosition(), 2);
        QCOMPARE(w.txtResell->text(), ".00");
        // Typing "75" gives 0.75, which shows as 75.00 percent.
        QTest::keyClicks(w.txtMarkup, "75");
        QCOMPARE(w.txtResell->text(), "75.00");
        w.txtMarkup->setText("12.5");
        // 12.5 × 100 = 1250, shown with a thousands separator.
        QCOMPARE(w.txtResell->text(), "1,250.00");
    }

    // The description names the zone 1-based while the box name is 0-based. An emptied box is
    // reported as " ", because it holds one blank at the time of the check.
    void notANumberIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("description");
        QTest::newRow("emptied zone 1 service rate") << "txtServRate_0" << ""
                                                    << "Zone 1 Hourly Service Rate: \" \" is not a number.";
        QTest::newRow("zone 2 travel rate") << "txtTrvlRate_1" << "abc"
                                           << "Zone 2 Hourly Travel Rate: \"abc\" is not a number.";
        QTest::newRow("zone 3 transportation rate") << "txtTransRate_2" << "1.2.3"
                                                   << "Zone 3 Hourly Transportation Rate: \"1.2.3\" is not a number.";
        QTest::newRow("zone 4 PM rate") << "txtPMrate_3" << "12 hrs"
                                       << "Zone 4 PM Labor Rate: \"12 hrs\" is not a number.";
        QTest::newRow("comprehensive time") << "txtCompTime" << "-"
                                           << "Comprehensive service time: \"-\" is not a number.";
    }

    // One bad box among otherwise good edits must stop the whole save before anything is written.
    void notANumberIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, description);
        frmDlrInfo& w = openWindow();
        const QVariant version = stored(m_conn, db::kConcurTs);
        w.txtDealership->setText("Not Saved Inc.");
        w.txtMarkup->setText("2");
        // Zone 1 service rate gets a valid 99 unless it is the box under test, so exactly one box
        // is bad.
        w.txtServRate[0]->setText(box == "txtServRate_0" ? typed : "99");
        w.findChild<QLineEdit*>(box)->setText(typed);

        QVERIFY(!w.SaveDlrInfo());
        QCOMPARE(messages().count(), 1);
        // The message is a number line, the program title set in initTestCase, then the box's
        // description.
        QCOMPARE(messages().last().text, "13\nXwplus\n" + description);
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        // Nothing written, nothing changed in the program; every edit stays in the window, the
        // focus goes to the bad box on its page.
        QCOMPARE(stored(m_conn, db::kConcurTs), version);
        QCOMPARE(stored(m_conn, d::DEALERSHIP_NAME).toString(), "Northside Lift Service");
        QCOMPARE(exact(Xwdeclr::MarkUpFactor), exact(1.5));
        QCOMPARE(exact(Xwdeclr::ZoneLaborRate), exact(11.0));
        QCOMPARE(w.txtDealership->text(), "Not Saved Inc.");
        QCOMPARE(w.txtMarkup->text(), "2");
        // A service rate box left empty now holds one blank; a valid one keeps its text.
        QCOMPARE(w.txtServRate[0]->text(), box == "txtServRate_0" ? " " : "99");
        // Page 4 is the "Service Ra&tes" tab, where every box in this data lives.
        QCOMPARE(w.tabDealer->currentIndex(), 4);
        QCOMPARE(w.focusWidget(), w.findChild<QLineEdit*>(box));
    }

    // The window loads, then a second connection rewrites the record; the window's held version no
    // longer matches, so its save must be refused.
    void anotherWorkstationSavedFirst()
    {
        frmDlrInfo& w = openWindow();
        {
            // The second connection lives only in this scope, so its handle is released before the
            // window saves.
            QSqlDatabase second = m_db->open("second");
            writeRecord(second, {{d::DEALERSHIP_NAME, "Written Elsewhere"}, {d::ServRate(1), 99}});
        }
        w.txtDealership->setText("Mine");
        w.txtServRate[0]->setText("12.00");

        QVERIFY(!w.SaveDlrInfo());
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().text, "Record has already been updated.\nScreen will now refresh.");
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        QCOMPARE(stored(m_conn, d::DEALERSHIP_NAME).toString(), "Written Elsewhere");
        QCOMPARE(exact(stored(m_conn, d::ServRate(1)).toDouble()), exact(99.0));
        // The refused save leaves the program's labour rate at the sentinel.
        QCOMPARE(exact(Xwdeclr::ZoneLaborRate), exact(11.0));
        // The window shows the other workstation's values and saves from them.
        QCOMPARE(w.txtDealership->text(), "Written Elsewhere");
        // After the message the window reloads the record, with the other connection's values and
        // their version.
        QCOMPARE(w.txtServRate[0]->text(), "99.00");
        w.txtCity->setText("Decatur");
        // Saving from the refreshed window succeeds and keeps the other connection's dealership
        // name.
        QVERIFY(w.SaveDlrInfo());
        QCOMPARE(stored(m_conn, d::CITY).toString(), "Decatur");
        QCOMPARE(stored(m_conn, d::DEALERSHIP_NAME).toString(), "Written Elsewhere");
    }

    // A save the database refuses: its error as a bound window words it, then the record as it is
    // stored, edits dropped.
    void refusedSave()
    {
        frmDlrInfo& w = openWindow();
        const QString table = db::quoteName(m_conn, d::table);
        // Puts a trigger on the dealer table that refuses every update: PostgreSQL needs a trigger
        // function, while SQLite aborts inline with RAISE(ABORT).
        if (TestDatabase::backend() == db::Backend::PostgreSQL) {
            db::exec(m_conn, "CREATE FUNCTION xw_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
            db::exec(m_conn, "CREATE TRIGGER xw_refuse BEFORE UPDATE ON " + table + " FOR EACH ROW EXECUTE FUNCTION xw_refuse()");
        } else {
            db::exec(m_conn, "CREATE TRIGGER xw_refuse BEFORE UPDATE ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        w.txtDealership->setText("Refused Inc.");

        QVERIFY(!w.SaveDlrInfo());
        QCOMPARE(messages().count(), 1);
        // The message is an error number (possibly negative), "Database", then the driver text
        // containing the trigger's "refused".
        QVERIFY2(messages().last().text.contains(QRegularExpression("^-?\\d+\nDatabase\n.*refused")), qPrintable(messages().last().text));
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        QCOMPARE(stored(m_conn, d::DEALERSHIP_NAME).toString(), "Northside Lift Service");
        // After the refusal the window shows the stored record again, so the typed name is gone.
        QCOMPARE(w.txtDealership->text(), "Northside Lift Service");
    }

    void writeBetweenSaveAndVersionRead()
    {
        // Another workstation writes right after this window's write and before the window learns
        // the row's new version: the window must not take that writer's version as its own.
        frmDlrInfo& w = openWindow();
        // Set only when the other connection's write got in while the save's hook ran.
        bool wroteInBetween = false;
        // On SQLite the save's write keeps the other writer out, so this connection uses a 100 ms
        // timeout; its write then fails fast with a DbError instead of waiting.
        auto otherWorkstation = [this] {
            // SQLite keeps the other writer out until the save is over: it gives up soon.
            QSqlDatabase second = TestDatabase::backend() == db::Backend::SQLite
                                      ? db::openInstallationConnection(m_db->addAlias(m_db->dsn() + "_quick", {"Timeout=100"}), "second")
                                      : m_db->open("second");
            writeRecord(second, {{d::CITY, "Written Elsewhere"}});
        };
        // The hook runs during the versioned write; a DbError from a blocked writer is swallowed,
        // leaving the flag false.
        db::setVersionedWriteHook([&] {
            try {
                otherWorkstation();
                wroteInBetween = true;
            } catch (const db::DbError&) {
            }
        });
        w.txtDealership->setText("First Save");
        const bool saved = w.SaveDlrInfo();
        // The hook is cleared before any check, so a failing check cannot leave it set for later
        // tests.
        db::setVersionedWriteHook({});
        QVERIFY(saved);
        // If the write could not get in during the save, it is done now, so the second save meets
        // a changed version on every backend.
        if (!wroteInBetween)
            otherWorkstation(); // it writes as soon as it can

        w.txtDealership->setText("Second Save");
        // Must be refused: the window may hold only its own write's version, not the one the other
        // writer produced.
        QVERIFY(!w.SaveDlrInfo());
        QCOMPARE(messages().last().text, "Record has already been updated.\nScreen will now refresh.");
        QCOMPARE(stored(m_conn, d::CITY).toString(), "Written Elsewhere");
        // The first save stays stored, and the refusal leaves the other connection's city in
        // place.
        QCOMPARE(stored(m_conn, d::DEALERSHIP_NAME).toString(), "First Save");
        QCOMPARE(w.txtCity->text(), "Written Elsewhere");
    }

    // Values that parse but are too large or negative are refused: 4e38 lies just past
    // single-precision range, and "-$1.00" counts as negative after the currency sign is stripped.
    void numbersNoDealerMeans_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("description");
        QTest::newRow("mark-up beyond range") << "txtMarkup" << "1e308" << "Mark-up: \"1e308\" is out of range.";
        QTest::newRow("mark-up beyond single precision")
            << "txtMarkup" << "4e38" << "Mark-up: \"4e38\" is out of range.";
        QTest::newRow("rate with 400 digits") << "txtServRate_0" << "9" + QString(400, '9')
                                             << "Zone 1 Hourly Service Rate: \"9" + QString(400, '9')
                                                    + "\" is out of range.";
        QTest::newRow("rate beyond range") << "txtTrvlRate_1" << QString("1") + QString(39, '0')
                                          << "Zone 2 Hourly Travel Rate: \"1" + QString(39, '0')
                                                 + "\" is out of range.";
        QTest::newRow("negative rate") << "txtTransRate_2" << "-5" << "Zone 3 Hourly Transportation Rate: \"-5\" cannot be negative.";
        QTest::newRow("negative PM rate") << "txtPMrate_3" << "-$1.00" << "Zone 4 PM Labor Rate: \"-$1.00\" cannot be negative.";
        QTest::newRow("negative hours") << "txtBasicTime" << "-0.5" << "Basic PM service time: \"-0.5\" cannot be negative.";
    }

    // Like notANumberIsRefused: nothing is written, the globals keep their sentinels, and the
    // focus goes to the bad box.
    void numbersNoDealerMeans()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, description);
        frmDlrInfo& w = openWindow();
        const QVariant version = stored(m_conn, db::kConcurTs);
        w.txtCity->setText("Kept");
        w.findChild<QLineEdit*>(box)->setText(typed);

        QVERIFY(!w.SaveDlrInfo());
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().text, "13\nXwplus\n" + description);
        QCOMPARE(stored(m_conn, db::kConcurTs), version);
        QCOMPARE(exact(Xwdeclr::MarkUpFactor), exact(1.5));
        QCOMPARE(w.txtCity->text(), "Kept");
        // Unlike an emptied box, a refused number keeps exactly the text that was typed.
        QCOMPARE(w.findChild<QLineEdit*>(box)->text(), typed);
        QCOMPARE(w.focusWidget(), w.findChild<QLineEdit*>(box));
    }

    // "0" and "-0" are both accepted: zero is a valid amount, and "-0" is not treated as negative.
    void zeroIsAnAmount()
    {
        frmDlrInfo& w = openWindow();
        w.txtServRate[1]->setText("0");
        w.txtPlusTime->setText("-0");
        QVERIFY(w.SaveDlrInfo());
        // The stored zero reads back as the text "0".
        QCOMPARE(stored(m_conn, d::ServRate(2)).toString(), "0");
    }

    // Each box's width in characters; text beyond it must be cut when pasted.
    void pastedTextKeepsToTheWidth_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("width");
        QTest::newRow("dealership name") << "txtDealership" << 100;
        QTest::newRow("city") << "txtCity" << 30;
        QTest::newRow("state") << "txtState" << 6;
        QTest::newRow("closing line") << "txtClosing" << 40;
        QTest::newRow("mark-up") << "txtMarkup" << 8;
        QTest::newRow("service rate") << "txtServRate_2" << 6;
        QTest::newRow("opening text") << "txtOpening" << 8000;
        QTest::newRow("last paragraph") << "txtLastLine" << 8000;
    }

    void pastedTextKeepsToTheWidth()
    {
        QFETCH(QString, box);
        QFETCH(int, width);
        frmDlrInfo& w = openWindow();
        QWidget* target = w.findChild<QWidget*>(box);
        QVERIFY(target);
        auto* line = qobject_cast<QLineEdit*>(target);
        auto* text = qobject_cast<QPlainTextEdit*>(target);
        // Each box here is either a line box or a plain text box, and these lambdas pick whichever
        // it is.
        auto content = [&] { return line ? line->text() : text->toPlainText(); };
        auto paste = [&] { line ? line->paste() : text->paste(); };

        // Into an empty box: the first width characters of what was pasted.
        line ? line->clear() : text->clear();
        // The clipboard holds 300 more characters than fit, so the paste must stop at exactly the
        // width.
        QGuiApplication::clipboard()->setText(QString(width + 300, '7'));
        paste();
        QCOMPARE(content(), QString(width, '7'));
        // Into a full box: nothing; over a selection: as much as the selection made room for.
        paste();
        QCOMPARE(content(), QString(width, '7'));
        QGuiApplication::clipboard()->setText("ABCDEF");
        if (line) {
            // Selecting two characters makes room for two, so only "AB" of "ABCDEF" goes in.
            line->setSelection(0, 2);
        } else {
            QTextCursor c = text->textCursor();
            c.setPosition(0);
            c.setPosition(2, QTextCursor::KeepAnchor);
            text->setTextCursor(c);
        }
        paste();
        QCOMPARE(content(), "AB" + QString(width - 2, '7'));

        // A longer text from the database stays whole, and a save keeps it.
        if (line && box != "txtMarkup" && box != "txtServRate_2") {
            line->setText(QString(width + 5, 'L'));
            QCOMPARE(line->text().size(), width + 5);
            QTest::keyClicks(line, "x");
            QCOMPARE(line->text().size(), width + 5);
        } else if (text) {
            text->setPlainText(QString(width + 5, 'L'));
            QCOMPARE(text->toPlainText().size(), width + 5);
        }
    }

    // Stored text longer than a box's width (45 for a 30-wide city, 9000 for the 8000-wide
    // opening) must survive a save of some other edit without being cut.
    void longStoredTextSurvivesASave()
    {
        writeRecord(m_conn, {{d::CITY, QString(45, 'c')}, {d::OPENING_TEXT, QString(9000, 'o')}});
        frmDlrInfo& w = openWindow();
        QCOMPARE(w.txtCity->text().size(), 45);
        QCOMPARE(w.txtOpening->toPlainText().size(), 9000);
        w.txtRep->setText("Someone Else");
        QVERIFY(w.SaveDlrInfo());
        QCOMPARE(stored(m_conn, d::CITY).toString(), QString(45, 'c'));
        QCOMPARE(stored(m_conn, d::OPENING_TEXT).toString(), QString(9000, 'o'));
    }

    // The PM rate and time boxes take "1234.50" typed in full, while a six-wide service rate box
    // would stop at six characters.
    void pmRatesAndTimesHaveNoWidth()
    {
        frmDlrInfo& w = openWindow();
        for (QLineEdit* box : {w.txtPMrate[0], w.txtPMrate[3], w.txtBasicTime, w.txtPlusTime, w.txtCompTime}) {
            box->clear();
            QTest::keyClicks(box, "1234.50");
            QCOMPARE(box->text(), "1234.50");
        }
        QVERIFY(w.SaveDlrInfo());
        QCOMPARE(exact(stored(m_conn, d::PMRate(4)).toDouble()), exact(1234.5));
        QCOMPARE(exact(stored(m_conn, d::CompPMTime).toDouble()), exact(1234.5));
    }

    // With the dealer row deleted, the window loads empty without any message, and its save is
    // refused as a concurrency conflict because the row version is empty.
    void missingDealerRecord()
    {
        db::exec(m_conn, db::sqlText(m_conn, "DELETE FROM {DLRDATA}"));
        frmDlrInfo& w = openWindow();
        QCOMPARE(messages().count(), 0);
        QCOMPARE(w.txtDealership->text(), "");
        QCOMPARE(w.txtLastLine->toPlainText(), frmDlrInfo::defaultLastParagraph());
        QCOMPARE(w.rowVersionText(), "");
        w.txtServRate[0]->setText("50");
        // Every number box is valid, so the refusal comes from the missing row, not from
        // validation; no row is inserted.
        for (QLineEdit* box : numberBoxes(w))
            box->setText("1");
        QVERIFY(!w.SaveDlrInfo());
        QCOMPARE(messages().last().text, "Record has already been updated.\nScreen will now refresh.");
        QCOMPARE(db::scalar(m_conn, db::sqlText(m_conn, "SELECT count(*) FROM {DLRDATA}")).toInt(), 0);

        messages().clear();
        // Zone 2 is requested, but with no record LoadZoneRates fails with an Ok-only message.
        Xwdeclr::ServiceZone = 2;
        QVERIFY(!XwSupprt::LoadZoneRates());
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().text, "Couldn't find Dealer Record");
        QCOMPARE(messages().last().buttons, platform::Buttons::Ok);
        // It resets mark-up to 1.0 and the labour, travel and transport rates to 0, but leaves
        // ZonePMRate at the sentinel 14.
        QCOMPARE(exact(Xwdeclr::MarkUpFactor), exact(1.0));
        QCOMPARE(exact(Xwdeclr::ZoneLaborRate), exact(0.0));
        QCOMPARE(exact(Xwdeclr::ZoneTravelRate), exact(0.0));
        QCOMPARE(exact(Xwdeclr::ZoneTransportRate), exact(0.0));
        QCOMPARE(exact(Xwdeclr::ZonePMRate), exact(14.0));
    }

    // Zones 1 to 4 read their own columns; zones 0 and 5 both read zone 1. The null PM rate of
    // zone 3 loads as 0, and every case loads mark-up 1.25.
    void zoneRates_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<QList<double>>("rates"); // labour, travel, transport, PM
        QTest::newRow("no zone yet: zone 1") << 0 << QList<double>{65.5, 40, 30, 55};
        QTest::newRow("zone 1") << 1 << QList<double>{65.5, 40, 30, 55};
        QTest::newRow("zone 2") << 2 << QList<double>{70, 42, 31, 56};
        QTest::newRow("zone 3, no PM rate") << 3 << QList<double>{75, 44, 32, 0};
        QTest::newRow("zone 4") << 4 << QList<double>{80, 46, 33, 58.25};
        QTest::newRow("zone 5: zone 1") << 5 << QList<double>{65.5, 40, 30, 55};
    }

    void zoneRates()
    {
        QFETCH(int, zone);
        QFETCH(QList<double>, rates);
        Xwdeclr::ServiceZone = qint16(zone);
        QVERIFY(XwSupprt::LoadZoneRates());
        QCOMPARE(exact(Xwdeclr::ZoneLaborRate), exact(rates[0]));
        QCOMPARE(exact(Xwdeclr::ZoneTravelRate), exact(rates[1]));
        QCOMPARE(exact(Xwdeclr::ZoneTransportRate), exact(rates[2]));
        QCOMPARE(exact(Xwdeclr::ZonePMRate), exact(rates[3]));
        QCOMPARE(exact(Xwdeclr::MarkUpFactor), exact(1.25));
        QCOMPARE(messages().count(), 0);
    }

    // A null mark-up loads as 0.0 here, whereas a window save would replace a mark-up below 0.5
    // with 1.0.
    void zoneRatesWithoutMarkUp()
    {
        writeRecord(m_conn, {{d::MARK_UP_FACTOR, QVariant()}});
        QVERIFY(XwSupprt::LoadZoneRates());
        QCOMPARE(exact(Xwdeclr::MarkUpFactor), exact(0.0));
    }

    void boxHabits()
    {
        frmDlrInfo& w = openWindow();
        // Leaving a rate or time box formats a number and leaves anything else alone.
        QFocusEvent out(QEvent::FocusOut);
        w.txtTrvlRate[2]->setText("45");
        QApplication::sendEvent(w.txtTrvlRate[2], &out);
        QCOMPARE(w.txtTrvlRate[2]->text(), "45.00");
        w.txtCompTime->setText("2.456");
        QApplication::sendEvent(w.txtCompTime, &out);
        // Formatting rounds to two decimals: 2.456 becomes 2.46.
        QCOMPARE(w.txtCompTime->text(), "2.46");
        w.txtBasicTime->setText("abc");
        QApplication::sendEvent(w.txtBasicTime, &out);
        QCOMPARE(w.txtBasicTime->text(), "abc");

        // Phone and fax boxes take the phone form as the digits are typed.
        w.txtPhone->clear();
        // Ten typed digits become "(309) 555-0123".
        QTest::keyClicks(w.txtPhone, "3095550123");
        QCOMPARE(w.txtPhone->text(), "(309) 555-0123");
        // Typing into the filled fax box keeps its "(217)" prefix.
        QTest::keyClicks(w.txtFax, "9");
        QCOMPARE(w.txtFax->text().left(5), "(217)");

        // Typing stops at the box's width; a longer stored text is still shown whole.
        w.txtState->clear();
        // Typing stops at the state box's width of 6.
        QTest::keyClicks(w.txtState, "ABCDEFGH");
        QCOMPARE(w.txtState->text(), "ABCDEF");
        w.txtServRate[0]->setText("1234.50");
        // setText is not cut, even though this box takes only six characters when typed or pasted.
        QCOMPARE(w.txtServRate[0]->text(), "1234.50");
    }

    // Each window is heap-allocated with WA_DeleteOnClose; the QPointer clears when the deferred
    // delete happens, which QTRY_VERIFY waits for.
    void buttonsAndEscape()
    {
        // Return to Menu and Esc close without saving; a good save closes the window.
        for (int way = 0; way < 3; ++way) {
            auto* w = new frmDlrInfo;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->Form_Load();
            w->show();
            QPointer<frmDlrInfo> alive(w);
            w->txtCity->setText(QString("City %1").arg(way));
            if (way == 0)
                w->cmdExit->click();
            else if (way == 1)
                QTest::keyClick(w->txtCity, Qt::Key_Escape);
            else
                w->cmdSave->click();
            QTRY_VERIFY(alive.isNull());
            // Only the save button writes the city; Exit and Esc leave the stored value.
            QCOMPARE(stored(m_conn, d::CITY).toString(), way == 2 ? "City 2" : "Springfield");
        }
    }

    // After RegisterWindows, showing the dealer window by its id gives a frmDlrInfo already loaded
    // from the record; unload removes it again.
    void startWindowEntryOpensTheDealerWindow()
    {
        Xwdeclr::RegisterWindows();
        QVERIFY(XwWindows::isRegistered(XwWindows::Window::frmDlrInfo));
        QWidget* w = XwWindows::show(XwWindows::Window::frmDlrInfo);
        QVERIFY(qobject_cast<frmDlrInfo*>(w));
        QCOMPARE(static_cast<frmDlrInfo*>(w)->txtDealership->text(), "Northside Lift Service");
        XwWindows::unload(XwWindows::Window::frmDlrInfo);
    }

    // With screen print enabled, a double-click on the window background asks whether to print;
    // the queued Yes answers it, and exactly one image the size of the window frame is printed.
    void screenPrintFromTheBackground()
    {
        XwSettings::save(XwSettings::ScreenPrint, "enabled");
        frmDlrInfo& w = openWindow();
        w.resize(640, 480);
        // Double-clicked where the person sees background.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        messages().answer(Answer::Yes);
        QTest::mouseDClick(&w, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().text, "Do you want a 'screen print' of this display?");
        // Turned off again before the printer checks, so a failing check does not leave it
        // enabled.
        XwSettings::save(XwSettings::ScreenPrint, "disabled");
        const auto images = m_fakes->printer.records(platform::CanvasRecord::Kind::Image);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].imageSize, w.frameGeometry().size());
        // A landscape window fills the width of a landscape page.
        QCOMPARE(images[0].rect.width(), m_fakes->printer.scaleWidth());
    }
};

// Runs the tst_dealer slots; the .moc include supplies the Q_OBJECT code for a class declared in
// this .cpp file.
XW_TEST_MAIN(tst_dealer, true)
#include "tst_dealer.moc"
