/*
 * Qt tests for PipeFileImport, run on a new ImportFixture for each test. Each test writes
 * pipe-delimited files through the fixture, runs ImportXwQuotes or ImportPipeTable on the
 * fixture's session, and then checks table rows, the import log and the message boxes shown.
 * proposals, addProposal and notImported wrap the file writing, the seeding of existing proposals
 * and the filtering of the log. init and cleanup rebuild the fixture, so no rows, files or queued
 * answers carry over between tests or data rows. kLines joins each line to its proposal through
 * XwQuoteID and orders the rows by quote number and then line item.
 */
#include "TestMain.h"

#include "ImportFixture.h"

#include "db/Sql.h"

#include "PipeFileImport.h"

using platform::Answer;

namespace {
// [ACCOUNT #]|[Quote #]|[Quote Date]|[Contact Date]|[Contact Type]|Status|XwQuoteID|CustName|[Truck s/n]|TransChrg|TravelChrg|Parts|Labor|ServZone
QString proposal(const QString& number, int oldKey, const QString& name = "Acme", const QString& parts = "30")
{
    // Builds one CRLF-ended QUOTEINDEX line with the fourteen pieces in the header's order: number
    // goes in Quote #, oldKey in the file's XwQuoteID, and name and parts in CustName and Parts.
    // For example, proposal("100", 7) gives "A1|100|3/5/2004|...|7|Acme|SN9|10|20|30|40|2".
    return QString("A1|%1|3/5/2004|3/6/2004 2:05:00 PM|1|0|%2|%3|SN9|10|20|%4|40|2\r\n").arg(number).arg(oldKey).arg(name, parts);
}
const QString kLines = "SELECT q.{Quote #}, q.{Parts}, l.{LineItem}, l.{Part #}, l.{Description}, l.{Qty}, l.{Price} FROM {QuoteIndex} q "
                       "JOIN {Quotes} l ON l.{XwQuoteID} = q.{XwQuoteID} ORDER BY 1, 3";
} // namespace

// The proposals' pipe files: new keys, lines re-attached by the old key in one pass, lines that
// are not six pieces, duplicates, Replace, and a pair that fails as a whole.
class tst_PipeFileImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<ImportFixture> f;

    void proposals(const QString& index, const QString& lines, bool replace = false)
    {
        // Both files are written before the import, because a single ImportXwQuotes call reads the
        // index and its lines together.
        f->write("QUOTEINDEX.txt", index);
        f->write("QUOTES.txt", lines);
        PipeFileImport(f->session()).ImportXwQuotes(replace);
    }
    void addProposal(const QString& number, const QString& name, const QStringList& parts)
    {
        // The database assigns the seeded proposal's XwQuoteID; each part then becomes a Quotes
        // row under that key, with LineItem counting up from 1.
        const qint64 key = db::insertReturningKey(f->db(), "QuoteIndex", {"Quote #", "CustName", "Parts"}, {number, name, 1.0}, "XwQuoteID");
        int item = 0;
        for (const QString& p : parts)
            db::insertRows(f->db(), "Quotes", {"XwQuoteID", "LineItem", "Part #"}, {{key, ++item, p}});
    }
    QStringList notImported() const
    {
        QStringList entries;
        // Only the entries for rejected lines are kept, so other log text does not affect the
        // comparisons.
        for (const QString& e : f->log())
            if (e.startsWith("This Line"))
                entries << e;
        return entries;
    }

private slots:
    // Runs before each test function and each data row, so every case starts from an empty
    // fixture.
    void init() { f = std::make_unique<ImportFixture>(); }
    void cleanup() { f.reset(); }

    // Lines follow their proposal whatever the keys were; a line whose key lies between two
    // proposals is never imported; a line without six pieces is logged once for every proposal
    // whose reading passes it; the order of the proposals does not matter.
    void linesFollowTheirProposal_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("ascending") << proposal("100", 7) + proposal("200", 9);
        QTest::newRow("descending") << proposal("200", 9) + proposal("100", 7);
    }

    void linesFollowTheirProposal()
    {
        QFETCH(QString, index);
        // Key 8 matches neither proposal, "7|3|..." has five pieces and "9|2|..." has seven; the
        // rest are six-piece lines under keys 7 and 9.
        proposals(index, "7|1|P1|First|2|10.5\r\n7|2|P2|Second||0\r\n7|3|P3|Null last|1\r\n8|1|X|Between|1|1\r\n9|1|P9|Ninth, with a comma|1|99\r\n"
                         "9|2|A|B|C|D|E\r\n");
        // The lines under file keys 7 and 9 appear under quotes 100 and 200, and the empty Qty
        // piece of 7|2 is stored as NULL.
        QCOMPARE(f->rows(kLines), (QStringList{"100|30|1|P1|First|2|10.5", "100|30|2|P2|Second|NULL|0", "200|30|1|P9|Ninth, with a comma|1|99"}));
        // Both dates are expected without their time part, and ServZone is expected to be the last
        // piece of the index line.
        QCOMPARE(f->rows("SELECT {Quote Date}, {Contact Date}, {ServZone} FROM {QuoteIndex} WHERE {Quote #} = '100'"), QStringList{"2004-03-05|2004-03-06|2"});
        QCOMPARE(f->rows("SELECT {Contact Date} FROM {QuoteIndex} WHERE {Quote #} = '100'").size(), 1);
        const QString bad5 = "This Line was not imported from QUOTES.TXT (Quote # %1) - \r\n7|3|P3|Null last|1";
        const QString bad7 = "This Line was not imported from QUOTES.TXT (Quote # %1) - \r\n9|2|A|B|C|D|E";
        // The five-piece line is logged once for each proposal, and the seven-piece line only for
        // quote 200; the entries follow the order of the proposals in the file.
        if (index.startsWith("A1|100"))
            QCOMPARE(notImported(), (QStringList{bad5.arg(100), bad5.arg(200), bad7.arg(200)}));
        else
            QCOMPARE(notImported(), (QStringList{bad5.arg(200), bad7.arg(200), bad5.arg(100)}));
    }

    void duplicates_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QStringList>("rows");
        // With Yes the existing quote 100 keeps its two old lines and Parts 1; with No it takes
        // Parts 55 and line F1 from the file. Quote 300 is imported either way.
        QTest::newRow("skip keeps the old lines") << Answer::Yes << QStringList{"100|1|1|OLD1|NULL|NULL|NULL", "100|1|2|OLD2|NULL|NULL|NULL", "300|30|1|N1|New|1|1"};
        QTest::newRow("overwrite takes the file's") << Answer::No << QStringList{"100|55|1|F1|File|1|2", "300|30|1|N1|New|1|1"};
    }

    void duplicates()
    {
        QFETCH(Answer, answer);
        QFETCH(QStringList, rows);
        // The existing name "ACME " differs from the file's "Acme" in case and in its trailing
        // blank, yet exactly one duplicate question must still appear.
        addProposal("100", "ACME ", {"OLD1", "OLD2"});
        const QString key = f->rows("SELECT {XwQuoteID} FROM {QuoteIndex}").value(0);
        f->messages().answer(answer);
        proposals(proposal("100", 3, "Acme", "55") + proposal("300", 4), "3|1|F1|File|1|2\r\n4|1|N1|New|1|1\r\n");
        QCOMPARE(f->messages().count(), 1);
        QCOMPARE(f->messages().last().title, QString("DUPLICATE FOUND"));
        QCOMPARE(f->rows(kLines), rows);
        // With either answer, the existing proposal keeps its database key instead of receiving a
        // new one.
        QCOMPARE(f->rows("SELECT {XwQuoteID} FROM {QuoteIndex} WHERE {Quote #} = '100'"), QStringList{key});
    }

    // The duplicate question waits with nothing held: another workstation changes a proposal
    // that the pair's Replace has deleted, while the question is shown, at once.
    void theQuestionHoldsNoRows()
    {
        addProposal("900", "Other", {"OLD1"});
        const qint64 key = f->rows("SELECT {XwQuoteID} FROM {QuoteIndex}").value(0).toLongLong();
        QStringList met;
        // The callback runs while a box is shown and changes the seeded proposal 900. met must end
        // up holding a single empty string: one box was shown and changeAtOnce returned empty
        // text.
        f->messages().whileShown([&](const fakes::FakeMessageBoxes::Box&) { met << f->changeAtOnce("QuoteIndex", "CustName", "Changed", "XwQuoteID", key); });
        f->messages().answer(Answer::No);
        // With Replace, proposal 900 is deleted first. Quote 100 appears twice in the file, so the
        // second copy (Parts 77, line F5) raises the one question, and the answer No makes it
        // overwrite the first.
        proposals(proposal("100", 3) + proposal("200", 4) + proposal("100", 5, "Acme", "77"), "3|1|F1|File|1|2\r\n4|1|N1|New|1|1\r\n5|1|F5|Five|1|2\r\n", true);
        QCOMPARE(f->messages().count(), 1);
        QCOMPARE(met, QStringList{QString()});
        QCOMPARE(f->rows(kLines), (QStringList{"100|77|1|F5|Five|1|2", "200|30|1|N1|New|1|1"}));
    }

    // Replace empties both tables before the first line: no question.
    void replace()
    {
        addProposal("100", "Acme", {"OLD1"});
        proposals(proposal("100", 3), "3|1|F1|File|1|2\r\n", true);
        // Replace empties the tables first, so re-importing quote 100 is not treated as a
        // duplicate and no box is shown.
        QCOMPARE(f->messages().count(), 0);
        QCOMPARE(f->rows(kLines), QStringList{"100|30|1|F1|File|1|2"});
    }


    // "QUOTE.txt": every piece in its column by place, the key from the database, columns
    // without a piece Null, an empty number Null; Replace empties the table first.
    void zarnQuotes_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("rows");
        // QUOTEID 1 is the seeded row. In the Replace row the file's lines still receive keys 2
        // and 3, so emptying the table does not restart the keys.
        QTest::newRow("append") << false << QStringList{"1|OLD|NULL|NULL|NULL", "2|Q1|C1|36|2004-03-05", "3|Q2|C2|NULL|NULL"};
        QTest::newRow("replace") << true << QStringList{"2|Q1|C1|36|2004-03-05", "3|Q2|C2|NULL|NULL"};
    }

    void zarnQuotes()
    {
        QFETCH(bool, replace);
        QFETCH(QStringList, rows);
        db::insertRows(f->db(), "QUOTE", {"QUOTENUM"}, {{"OLD"}});
        // Q2 has only five pieces with empty ones at the end, and the file ends with an empty
        // line.
        f->write("quote.TXT", "Q1|C1|FL-2500|36|1|2|3|4|Y|5|6|7|8|N||Y|1|2|3|4|5|6|Y|N|3/5/2004\r\nQ2|C2|FL||\r\n\r\n");
        PipeFileImport(f->session()).ImportPipeTable("QUOTE.txt", replace, "QUOTE");
        QCOMPARE(f->rows("SELECT {QUOTEID}, {QUOTENUM}, {CustNo}, {TERM}, {QT_DATE} FROM {QUOTE} ORDER BY 1"), rows);
        // The last log entry must be the announcement of the file, so nothing is logged after it,
        // including for the empty trailing line.
        QVERIFY(f->log().last().endsWith("Now Importing QUOTE.txt"));
    }

    void failingPairLeavesTablesAsTheyWere_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("lines");
        // Three different failures: a line whose key is not a number, an index line with only
        // three pieces, and a Parts amount that is not a number.
        QTest::newRow("key of a line no number") << proposal("300", 3) << "3|1|F1|File|1|2\r\nx|1|F|F|1|1\r\n";
        QTest::newRow("index line too short") << proposal("300", 3) + "A|400|1/1/2000\r\n" << "3|1|F1|File|1|2\r\n";
        QTest::newRow("amount no number") << proposal("300", 3, "Acme", "lots") << "";
    }

    void failingPairLeavesTablesAsTheyWere()
    {
        QFETCH(QString, index);
        QFETCH(QString, lines);
        // Each case runs without and then with Replace, so Replace's emptying of both tables must
        // also be undone when the import fails.
        for (bool replace : {false, true}) {
            addProposal("100", "Acme", {"OLD1"});
            const QStringList before = f->rows(kLines);
            f->write("QUOTEINDEX.txt", index);
            f->write("QUOTES.txt", lines);
            // The failure must reach the caller as a db::DbError thrown out of ImportXwQuotes.
            QVERIFY_THROWS_EXCEPTION(db::DbError, PipeFileImport(f->session()).ImportXwQuotes(replace));
            QCOMPARE(f->rows(kLines), before);
            // Both tables are emptied by hand because the two passes share one fixture; the next
            // pass then starts again from a single seeded proposal.
            f->exec("DELETE FROM {Quotes}");
            f->exec("DELETE FROM {QuoteIndex}");
        }
    }
};

XW_TEST_MAIN(tst_PipeFileImport, true)
#include "tst_PipeFileImport.moc"
