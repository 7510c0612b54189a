// Saving a proposal: the duplicate number, the replacement, one unit of work, and two
// workstations saving the same number.
#include "ProposalFixture.h"

#include "ProposalLines.h"
#include "ProposalStore.h"
#include "fakes/ScopedFakes.h"
#include "db/DbError.h"
#include "db/QuoteIndexTable.h"

#include <QThread>
#include <atomic>
#include <stdexcept>

namespace {

ProposalStore::IndexRow rowFor(const QString& number)
{
    // Fixed index values: contact date 29 March 2004 09:30, contact type 1, parts 100.5 and labour
    // 97.5. aNewProposalIsSavedOpenWithItsLines reads these back unchanged.
    return ProposalStore::IndexRowFromState(number, QDateTime(QDate(2004, 3, 29), QTime(9, 30)), 1, 100.5, 97.5);
}

// The question a window asks before the recalled number is replaced: records the numbers asked
// about and answers as told.
struct ReplaceQuestion
{
    // Defaults to declining the replacement, which makes Save return Cancelled.
    bool answer = false;
    QStringList asked;
    std::function<bool(const QString&)> ask()
    {
        // The lambda captures this, so the ReplaceQuestion must outlive every Save call given its
        // ask().
        return [this](const QString& number) {
            asked << number;
            return answer;
        };
    }
};

struct Restore
{
    // Clears the step hook when the scope ends, even when a QVERIFY returns early or an exception
    // escapes, so no hook leaks into later tests.
    ~Restore() { ProposalStore::SetStepHook({}); }
};

} // namespace

// Each test gets a new database, a fixed clock and fake messages; cleanup fails the test if a
// prepared answer went unused.
class tst_ProposalStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    QSqlDatabase conn() const { return m_db->conn(); }

    QList<qint32> keysOf(const QString& number)
    {
        // Every index key filed under a number. The tests compare the whole list to show there is
        // no duplicate and that the old key is kept or gone.
        const db::RecordSet rs = db::select(conn(), db::sqlText(conn(), "SELECT {XwQuoteID} FROM {QuoteIndex} WHERE {Quote #} = ?"), {number});
        QList<qint32> keys;
        for (int r = 0; r < rs.rowCount(); ++r)
            keys << rs.value(r, "XwQuoteID").toInt();
        return keys;
    }

    // A saved proposal with one job, recalled as the proposal selection does.
    qint32 savedProposal(const QString& number)
    {
        pf::newProposal();
        Xwdeclr::AccountNumber = "C1001";
        Xwdeclr::CustomerName = "Acme Warehousing";
        pf::standardJob();
        ReplaceQuestion question;
        // Setting up must save on the first try without asking about replacement; otherwise the
        // test run stops.
        if (ProposalStore::Save(rowFor(number), question.ask()) != ProposalStore::Outcome::Saved || !question.asked.isEmpty())
            qFatal("setting up the saved proposal failed");
        const qint32 key = Xwdeclr::CurrentQuoteKey;
        pf::newProposal("");
        // Restores the number and key the way a proposal recall sets them, so the next Save treats
        // this proposal as recalled.
        Xwdeclr::CurrentQuoteNumber = number;
        Xwdeclr::CurrentQuoteKey = key;
        XwSupprt::LoadProposalLines(key);
        // Clears messages from setup so the tests can expect a count of zero.
        m_fakes->messages.clear();
        return key;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // The fake clock supplies the quote date (15 March), which is kept apart from the contact
        // date in rowFor (29 March).
        m_fakes->clock.set(QDateTime(QDate(2004, 3, 15), QTime(9, 30)));
        pf::newProposal();
    }
    void cleanup()
    {
        QVERIFY2(m_fakes->messages.unusedAnswers() == 0, "a question the test expected was not asked");
        m_fakes.reset();
        m_db.reset();
    }

    void aNewProposalIsSavedOpenWithItsLines()
    {
        Xwdeclr::AccountNumber = "C1001";
        // A 46-character name; the index stores only its first 40 characters.
        Xwdeclr::CustomerName = QString("Acme Warehousing and Distribution Company Ltd");
        Xwdeclr::TravelCharge = 50;
        Xwdeclr::TransportCharge = 25.5;
        Xwdeclr::ServiceZone = 2;
        pf::standardJob();
        ReplaceQuestion question;
        QCOMPARE(ProposalStore::Save(rowFor("250000001"), question.ask()), ProposalStore::Outcome::Saved);
        QCOMPARE(question.asked, QStringList());
        QCOMPARE(m_fakes->messages.count(), 0);
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, QString("250000001"));
        const qint32 key = Xwdeclr::CurrentQuoteKey;
        QCOMPARE(keysOf("250000001"), QList<qint32>{key});

        namespace qi = db::quoteindex;
        const db::RecordSet rs = db::select(conn(), db::sqlText(conn(), "SELECT * FROM {QuoteIndex} WHERE {XwQuoteID} = ?"), {key});
        QCOMPARE(rs.text(qi::ACCOUNT), QString("C1001"));
        // The quote date comes from the clock, not from the row built by rowFor.
        QCOMPARE(rs.value(qi::QuoteDate).toDateTime(), QDateTime(QDate(2004, 3, 15), QTime(9, 30)));
        QCOMPARE(rs.value(qi::ContactDate).toDateTime(), QDateTime(QDate(2004, 3, 29), QTime(9, 30)));
        QCOMPARE(rs.value(qi::ContactType).toInt(), 1);
        QCOMPARE(rs.value(qi::Status).toInt(), qi::StatusOpen);
        QCOMPARE(rs.text(qi::CustName), QString("Acme Warehousing and Distribution Compan"));
        QCOMPARE(rs.text(qi::TruckSn), QString("SN100"));
        QCOMPARE(rs.value(qi::TravelChrg).toDouble(), 50.0);
        QCOMPARE(rs.value(qi::TransChrg).toDouble(), 25.5);
        QCOMPARE(rs.value(qi::Parts).toDouble(), 100.5);
        QCOMPARE(rs.value(qi::Labor).toDouble(), 97.5);
        QCOMPARE(rs.value(qi::ServZone).toInt(), 2);
        // The fourteen lines of the standard job.
        QCOMPARE(pf::lineRows(conn(), key).size(), 14);
    }

    void aQuickProposalIsSavedAsOne()
    {
        // Starting the proposal with the quick marker as its account makes the save override the
        // customer name and the contact type.
        pf::newProposal(Xwdeclr::QuickProposalMarker, "", "");
        Xwdeclr::CustomerName = "Somebody";
        Xwdeclr::AccountNumber = "C1";
        pf::standardJob();
        ReplaceQuestion question;
        QCOMPARE(ProposalStore::Save(rowFor("Q1"), question.ask()), ProposalStore::Outcome::Saved);
        namespace qi = db::quoteindex;
        const db::RecordSet rs = db::select(conn(), db::sqlText(conn(), "SELECT * FROM {QuoteIndex}"));
        QCOMPARE(rs.text(qi::ACCOUNT), Xwdeclr::QuickProposalMarker);
        QCOMPARE(rs.text(qi::CustName), QString("Quick Proposal"));
        QCOMPARE(rs.value(qi::ContactType).toInt(), qi::ContactQuickProposal);
        // The override also reaches the in-memory customer name, not only the stored row.
        QCOMPARE(Xwdeclr::CustomerName, QString("Quick Proposal"));
    }

    void aNumberInUseIsRefused()
    {
        const qint32 old = savedProposal("1000");
        const QStringList lines = pf::lineRows(conn(), old);
        pf::newProposal();
        pf::standardJob("OTHER01", "Other");
        // Numbers compare without regard to letter case.
        db::exec(conn(), db::sqlText(conn(), "UPDATE {QuoteIndex} SET {Quote #} = ? WHERE {XwQuoteID} = ?"), {"ab_1", old});
        ReplaceQuestion question;
        QCOMPARE(ProposalStore::Save(rowFor("AB_1"), question.ask()), ProposalStore::Outcome::NumberTaken);
        // The window tells the clerk; the store only answers.
        QCOMPARE(question.asked, QStringList());
        QCOMPARE(m_fakes->messages.count(), 0);
        QCOMPARE(keysOf("ab_1"), QList<qint32>{old});
        QCOMPARE(pf::lineRows(conn(), old), lines);
        // A refused save leaves the current number unset.
        QVERIFY(Xwdeclr::CurrentQuoteNumber.isEmpty());
    }

    void theRecalledNumberIsReplacedWhenConfirmed()
    {
        const qint32 old = savedProposal("2000");
        Xwdeclr::CurrentJob().ServiceNotes = "changed";
        ReplaceQuestion question;
        // Saving under the recalled number asks first; answering no returns Cancelled and changes
        // nothing.
        QCOMPARE(ProposalStore::Save(rowFor("2000"), question.ask()), ProposalStore::Outcome::Cancelled);
        QCOMPARE(question.asked, QStringList{"2000"});
        QCOMPARE(m_fakes->messages.count(), 0);
        QCOMPARE(keysOf("2000"), QList<qint32>{old});

        question.answer = true;
        QCOMPARE(ProposalStore::Save(rowFor("2000"), question.ask()), ProposalStore::Outcome::Saved);
        QCOMPARE(question.asked, QStringList({"2000", "2000"}));
        const QList<qint32> keys = keysOf("2000");
        QCOMPARE(keys.size(), 1);
        // Replacing deletes the old key and its lines and files the proposal under a new key,
        // which becomes the current key.
        QVERIFY(keys[0] != old);
        QCOMPARE(Xwdeclr::CurrentQuoteKey, keys[0]);
        QVERIFY(pf::lineRows(conn(), old).isEmpty());
        QVERIFY(pf::lineRows(conn(), keys[0]).contains("Notes|changed|0|0"));
    }

    void aRecalledProposalUnderANewNumberStaysAsItWas()
    {
        const qint32 old = savedProposal("3000");
        const QStringList lines = pf::lineRows(conn(), old);
        ReplaceQuestion question;
        // Saving under a different number does not ask and leaves the recalled proposal untouched.
        QCOMPARE(ProposalStore::Save(rowFor("3001"), question.ask()), ProposalStore::Outcome::Saved);
        QCOMPARE(question.asked, QStringList());
        QCOMPARE(keysOf("3000"), QList<qint32>{old});
        QCOMPARE(pf::lineRows(conn(), old), lines);
        QCOMPARE(keysOf("3001").size(), 1);
        QCOMPARE(Xwdeclr::CurrentQuoteNumber, QString("3001"));
    }

    void aFailureLeavesTheRecalledProposalWhole_data()
    {
        // failAt is the step at which the hook throws. -1 instead makes the line insert fail
        // through a refused FAIL part.
        QTest::addColumn<int>("failAt");
        QTest::newRow("between delete and insert") << int(ProposalStore::Step::Deleted);
        QTest::newRow("after the insert") << int(ProposalStore::Step::Inserted);
        QTest::newRow("while the lines are written") << -1;
    }
    void aFailureLeavesTheRecalledProposalWhole()
    {
        QFETCH(int, failAt);
        const qint32 old = savedProposal("4000");
        const QStringList lines = pf::lineRows(conn(), old);
        const QStringList recalled = pf::describeProposal();
        Restore restore;
        if (failAt >= 0) {
            ProposalStore::SetStepHook([failAt](ProposalStore::Step s) {
                if (int(s) == failAt)
                    throw db::DbError(-1, "injected failure");
            });
        } else {
            pf::refuseLinesNamed(conn(), "FAIL");
            Xwdeclr::CurrentJob().AddItemMiscParts("FAIL\tNew part\t1\t1");
        }
        ReplaceQuestion question;
        question.answer = true;
        // The throw must leave the index key, the current key, the stored lines and the recalled
        // contents exactly as they were before the replacement began.
        QVERIFY_THROWS_EXCEPTION(db::DbError, ProposalStore::Save(rowFor("4000"), question.ask()));
        QCOMPARE(keysOf("4000"), QList<qint32>{old});
        QCOMPARE(Xwdeclr::CurrentQuoteKey, old);
        QCOMPARE(pf::lineRows(conn(), old), lines);
        XwSupprt::LoadProposalLines(old);
        QCOMPARE(pf::describeProposal(), recalled);
    }

    void aNumberSavedMeanwhileByAnotherWorkstationIsRefused()
    {
        pf::standardJob();
        {
            // Inserted by another workstation after this one tested the number.
            const QSqlDatabase other = m_db->test().open("other");
            // The scope ends before the named connection is closed, so no handle to it is still
            // held when it is closed.
            db::exec(other, db::sqlText(other, "INSERT INTO {QuoteIndex} ({Quote #}, {CustName}) VALUES (?, ?)"), {"5000", "Theirs"});
        }
        db::closeConnection("other");
        qint32 key = 0;
        // Write must find the number taken on its own, without any earlier check, and then write
        // no lines.
        QCOMPARE(ProposalStore::Write(conn(), rowFor("5000"), false, &key), ProposalStore::Outcome::NumberTaken);
        QCOMPARE(keysOf("5000").size(), 1);
        QCOMPARE(db::scalar(conn(), db::sqlText(conn(), "SELECT count(*) FROM {Quotes}")).toInt(), 0);
    }

    void twoWorkstationsSavingOneNumber()
    {
        // This workstation holds its save open while a second one saves the same new number: the
        // second waits, then finds the number taken and writes nothing.
        Xwdeclr::CustomerName = "Acme Warehousing";
        pf::standardJob();
        const QString dsn = m_db->test().dsn();
        std::atomic<int> secondOutcome{-1};
        std::atomic<bool> secondDone{false};
        QString secondError;
        QThread* second = nullptr;
        Restore restore;
        ProposalStore::SetStepHook([&](ProposalStore::Step s) {
            // The second workstation starts only once, when this save has inserted its index row
            // and its unit of work is still open.
            if (s != ProposalStore::Step::Inserted || second)
                return;
            // The thread captures locals by reference; they stay valid because the test waits for
            // the thread before returning.
            second = QThread::create([&] {
                try {
                    const QSqlDatabase c = m_db->test().open("second");
                    ProposalStore::IndexRow row;
                    row.number = "6000";
                    row.custName = "Second workstation";
                    qint32 key = 0;
                    secondOutcome = int(ProposalStore::Write(c, row, false, &key));
                } catch (const db::DbError& e) {
                    // The error is kept for the main thread to check after the wait.
                    secondError = e.text();
                }
                db::closeConnection("second");
                secondDone = true;
            });
            second->start();
            // After half a second the second save must still be waiting, blocked by this
            // workstation's open save.
            QThread::msleep(500);
            QVERIFY(!secondDone);
        });
        ReplaceQuestion question;
        QCOMPARE(ProposalStore::Save(rowFor("6000"), question.ask()), ProposalStore::Outcome::Saved);
        QVERIFY(second);
        // Once this save commits, the second save gets its answer; the test allows it up to 20
        // seconds.
        QVERIFY(second->wait(20000));
        delete second;
        QCOMPARE(secondError, QString());
        QCOMPARE(secondOutcome.load(), int(ProposalStore::Outcome::NumberTaken));
        QCOMPARE(keysOf("6000"), QList<qint32>{Xwdeclr::CurrentQuoteKey});
        // Only one index row exists, and it carries this workstation's customer name.
        QCOMPARE(db::scalar(conn(), db::sqlText(conn(), "SELECT {CustName} FROM {QuoteIndex}")).toString(), QString("Acme Warehousing"));
    }
};

XW_TEST_MAIN(tst_ProposalStore, true)
#include "tst_ProposalStore.moc"
