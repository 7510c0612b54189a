/*
 * Tests the copy behind every converter through convert() and ConversionRun: finding a row present
 * by its test columns, counting new keys on from the largest present, lines following their header
 * under its new key, changed values, and what a failure leaves behind. Each test gets its own
 * TestPlace in init, so the database, doubles and data folder start empty. Table rows from rows()
 * are compared sorted, and logs are read back with logLines. Tests of 4,300 or 6,000 rows make the
 * copy cross its 2,048-row blocks, two or three times.
 */
#include "TestMain.h"

#include "ConversionFixture.h"

#include "ConversionRun.h"
#include "Converters.h"
#include "TableCopy.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace conversionfixture;
using VM = QVariantMap;
using Placed = QMap<int, QString>; // source row (from 0): a value

// The copy of the older desktop databases' tables: duplicate rule, keys, lines under new keys,
// values, logs and the transaction of each table.
class tst_TableCopy : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlace> m_place;
    // Cleared in cleanup before m_place is reset, so no handle outlives the database.
    QSqlDatabase m_conn;
    // Customers enough for three blocks of rows.
    static constexpr int kManyCustomers = 6000;

    // A path inside this test's temporary folder.
    QString file(const QString& name) const { return m_place->file(name); }
    QString log(const QString& table) const { return m_place->log(table); }
    QString message() const { return m_place->message(); }

    // Writes one source table into a file of its own and converts it.
    bool convertOne(const QString& table, const QList<VM>& rows, QString* status = nullptr, const QList<SourceTable>& more = {})
    {
        // The box's frame is the key of the one path handed to convert().
        const int frame = boxOf(table).first;
        // The converted table goes first, with line tables from `more` after it in the same file.
        QList<SourceTable> tables{source(table, rows)};
        tables += more;
        // Only this table's box is ticked, and the file is named after the table.
        return convert(m_conn, {table}, {{frame, writeSource(file(table + ".mdb"), tables)}}, status);
    }

private slots:
    void initTestCase() { platform::setProgramTitle("TorvanSuite"); }

    void init()
    {
        m_place = std::make_unique<TestPlace>();
        m_conn = m_place->tdb.open();
    }

    void cleanup()
    {
        m_conn = {};
        m_place.reset();
    }

    // One test column: none, one and two present rows, the same value twice in a run, Null and
    // empty values, letter case, blanks at the end, quotes and characters of the code page.
    void duplicateRule_data()
    {
        // Rows already in tblCustomer as CustomerID and CustomerNo pairs; QVariant() stands for
        // Null.
        QTest::addColumn<QList<QVariantList>>("present"); // CustomerID, CustomerNo
        QTest::addColumn<QVariantList>("sourceValues");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("logged");
        // When the value is Null or empty, the log line is this prefix with nothing after it.
        const QString d = "Duplicate key: CustomerNo value: ";
        const QString odd = QString::fromUtf8("O'Brien {a,b} \\ \"é’€\"");
        const QString oddOtherCase = QString::fromUtf8("o'BRIEN {A,B} \\ \"é’€\"");
        // Source ids start at 900 and are dropped; an empty table gives 1 and 2.
        QTest::newRow("empty table: keys from 1") << QList<QVariantList>{} << QVariantList{"C1", "C2"}
                                                  << QStringList{"1|C1", "2|C2"} << QStringList{};
        // The new key is one past the largest present, 511, so it is 512.
        QTest::newRow("511 present: 512") << QList<QVariantList>{{511, "A"}} << QVariantList{"B"}
                                          << QStringList{"511|A", "512|B"} << QStringList{};
        // Exactly one present match: the row is skipped and logged.
        QTest::newRow("one present: logged") << QList<QVariantList>{{7, "C1"}} << QVariantList{"C1"} << QStringList{"7|C1"}
                                             << QStringList{d + "C1"};
        // With two present matches a row counts as new, so both C1 rows are copied as keys 3 and
        // 4; each still finds at least two matches.
        QTest::newRow("two present: a third") << QList<QVariantList>{{1, "C1"}, {2, "C1"}} << QVariantList{"C1", "C1"}
                                              << QStringList{"1|C1", "2|C1", "3|C1", "4|C1"} << QStringList{};
        // The first C1 is copied. "c1 " matches it ignoring case and trailing blanks, as does the
        // repeated C1, and both are logged in their own spelling.
        QTest::newRow("twice in one run") << QList<QVariantList>{} << QVariantList{"C1", "c1 ", "C1"}
                                          << QStringList{"1|C1"} << QStringList{d + "c1 ", d + "C1"};
        QTest::newRow("other case, blanks at the end") << QList<QVariantList>{{1, "abc"}} << QVariantList{"ABC  "}
                                                        << QStringList{"1|abc"} << QStringList{d + "ABC  "};
        // Leading blanks count, so " abc" is no match for "abc" and gets key 2.
        QTest::newRow("blanks in front count") << QList<QVariantList>{{1, "abc"}} << QVariantList{" abc"}
                                               << QStringList{"1|abc", "2| abc"} << QStringList{};
        // Null matches Null. The log shows nothing after the prefix.
        QTest::newRow("null finds null") << QList<QVariantList>{{1, QVariant()}} << QVariantList{QVariant()}
                                         << QStringList{"1|NULL"} << QStringList{d};
        // An empty text matches a present Null, and the stored Null stays as it is.
        QTest::newRow("empty finds null") << QList<QVariantList>{{1, QVariant()}} << QVariantList{""}
                                          << QStringList{"1|NULL"} << QStringList{d};
        // The reverse also holds: a Null source finds the present empty text, which stays "1|".
        QTest::newRow("null finds empty") << QList<QVariantList>{{1, ""}} << QVariantList{QVariant()}
                                          << QStringList{"1|"} << QStringList{d};
        // The first Null finds nothing and is copied as 2. The second finds that row and is
        // logged.
        QTest::newRow("null copied into a table without it, once") << QList<QVariantList>{{1, "A"}}
                                                                    << QVariantList{QVariant(), QVariant()}
                                                                    << QStringList{"1|A", "2|NULL"} << QStringList{d};
        // Quotes, braces, commas, a backslash and code-page characters are matched and logged as
        // they stand, and other letter case still matches.
        QTest::newRow("quotes, list marks and code-page characters")
            << QList<QVariantList>{{1, odd}} << QVariantList{odd, oddOtherCase} << QStringList{"1|" + odd}
            << QStringList{d + odd, d + oddOtherCase};
        // Letter case counts past Z, as the database compares keys on both backends.
        QTest::newRow("letters past Z keep their case") << QList<QVariantList>{{1, "caf\u00e9"}}
                                                        << QVariantList{"CAF\u00e9", "caf\u00c9", "Caf\u00c9"}
                                                        << QStringList{"1|caf\u00e9", "2|caf\u00c9"}
                                                        << QStringList{d + "CAF\u00e9", d + "Caf\u00c9"};
    }
    void duplicateRule()
    {
        QFETCH(QList<QVariantList>, present);
        QFETCH(QVariantList, sourceValues);
        QFETCH(QStringList, after);
        QFETCH(QStringList, logged);
        TestDatabase::foldEveryLetter(m_conn, "tblCustomer", "CustomerNo");
        db::insertRows(m_conn, "tblCustomer", {"CustomerID", "CustomerNo"}, present);
        QList<VM> srcRows;
        // Source ids begin at 900, so a copied source id would stand out against the keys the copy
        // gives.
        int id = 900;
        for (const QVariant& v : sourceValues)
            srcRows << VM{{"CustomerID", id++}, {"CustomerNo", v}, {"CustomerName", "Name"}};
        QVERIFY2(convertOne("tblCustomer", srcRows), qPrintable(message()));
        QCOMPARE(rows(m_conn, "tblCustomer", {"CustomerID", "CustomerNo"}), after);
        // A run that skips nothing leaves no log file.
        if (logged.isEmpty())
            QVERIFY(!QFile::exists(log("tblCustomer")));
        else
            QCOMPARE(logLines(log("tblCustomer")), logged);
    }

    // The rule holds across the blocks the copy works in (2,048 rows): a value copied in the
    // block before, or in one further back, counts as present.
    void duplicatesAcrossBlocks_data()
    {
        QTest::addColumn<QList<QVariantList>>("present"); // CustomerID, CustomerNo
        // Row index mapped to a CustomerNo; every other row gets a distinct filler value starting
        // with F.
        QTest::addColumn<Placed>("placed");               // CustomerNo of some source rows
        QTest::addColumn<QStringList>("after");           // the rows not of the filler
        QTest::addColumn<QStringList>("logged");
        const QString d = "Duplicate key: CustomerNo value: ";
        using M = Placed;
        // Row 10 is in the first block (0 to 2047) and row 2100 in the second; "k1 " matches the
        // copied K1. K1 gets key 11 because keys are given in row order from 1.
        QTest::newRow("copied in the block before") << QList<QVariantList>{} << M{{10, "K1"}, {2100, "k1 "}}
                                                    << QStringList{"11|K1"} << QStringList{d + "k1 "};
        // Row 4200 is in the third block (from 4096) and still finds the K1 of the first.
        QTest::newRow("copied two blocks before") << QList<QVariantList>{} << M{{10, "K1"}, {4200, "K1"}}
                                                  << QStringList{"11|K1"} << QStringList{d + "K1"};
        // The last row of one block and the first of the next; K1 gets key 2048, as row 2047 plus
        // one.
        QTest::newRow("last and first rows of two blocks") << QList<QVariantList>{} << M{{2047, "K1"}, {2048, "K1"}}
                                                           << QStringList{"2048|K1"} << QStringList{d + "K1"};
        // One present K1 makes both source rows duplicates.
        QTest::newRow("present once") << QList<QVariantList>{{1, "K1"}} << M{{10, "K1"}, {2100, "K1"}}
                                      << QStringList{"1|K1"} << QStringList{d + "K1", d + "K1"};
        // Two present matches let both through. Row i gets key i + 3 after 1 and 2, so 13 and
        // 2103.
        QTest::newRow("present twice") << QList<QVariantList>{{1, "K1"}, {2, "K1"}} << M{{10, "K1"}, {2100, "K1"}}
                                       << QStringList{"1|K1", "2|K1", "13|K1", "2103|K1"} << QStringList{};
    }
    void duplicatesAcrossBlocks()
    {
        QFETCH(QList<QVariantList>, present);
        QFETCH(Placed, placed);
        QFETCH(QStringList, after);
        QFETCH(QStringList, logged);
        // 4,300 rows give blocks of 2,048, 2,048 and 204.
        constexpr int kRows = 4300;
        db::insertRows(m_conn, "tblCustomer", {"CustomerID", "CustomerNo"}, present);
        QList<VM> srcRows;
        for (int i = 0; i < kRows; ++i)
            srcRows << VM{{"CustomerID", i + 1}, {"CustomerNo", placed.value(i, QString("F%1").arg(i, 5, 10, QChar('0')))}};
        QVERIFY2(convertOne("tblCustomer", srcRows), qPrintable(message()));
        const QStringList all = rows(m_conn, "tblCustomer", {"CustomerID", "CustomerNo"});
        // Each logged row is one source row not copied.
        QCOMPARE(all.size(), present.size() + kRows - logged.size());
        QStringList notFiller;
        for (const QString& r : all)
            if (!r.contains("|F"))
                notFiller << r;
        notFiller.sort();
        after.sort();
        QCOMPARE(notFiller, after);
        if (logged.isEmpty())
            QVERIFY(!QFile::exists(log("tblCustomer")));
        else
            QCOMPARE(logLines(log("tblCustomer")), logged);
    }

    // Several test columns: every one must match; the log names them in its own order, a Null as
    // nothing between commas; a contact without its id is not read at all.
    void severalTestColumns()
    {
        // Test columns CustNo, ContactLast and ContactFirst; the row without ContactID must not be
        // read.
        QVERIFY2(convertOne("tblContacts",
                            {VM{{"ContactID", 1}, {"CustNo", "C1"}, {"ContactLast", "Smith"}, {"ContactFirst", "Ann"}},
                             VM{{"ContactID", 2}, {"CustNo", "C2"}, {"ContactLast", "Smith"}, {"ContactFirst", "Ann"}},
                             VM{{"CustNo", "C3"}, {"ContactLast", "NoId"}},
                             VM{{"ContactID", 3}, {"CustNo", "C1"}, {"ContactLast", "SMITH"}, {"ContactFirst", "ann"}},
                             VM{{"ContactID", 4}, {"CustNo", "C1"}, {"ContactFirst", "Bo"}},
                             VM{{"ContactID", 5}, {"CustNo", "C1"}, {"ContactLast", ""}, {"ContactFirst", "Bo"}}}),
                 qPrintable(message()));
        // Row 3 matches row 1 ignoring case. Row 5's empty last name matches row 4's Null. Row 4
        // gets key 3, not its source id 4, because the row without an id was never read.
        QCOMPARE(rows(m_conn, "tblContacts", {"ContactID", "CustNo", "ContactLast", "ContactFirst"}),
                 (QStringList{"1|C1|Smith|Ann", "2|C2|Smith|Ann", "3|C1|NULL|Bo"}));
        // The Null or empty last name appears as nothing between two commas.
        QCOMPARE(logLines(log("tblContacts")),
                 (QStringList{"Duplicate key: CustNo, ContactLast, ContactFirst value: C1,SMITH,ann",
                              "Duplicate key: CustNo, ContactLast, ContactFirst value: C1,,Bo"}));
        // Only the converted table writes a log.
        QVERIFY(!QFile::exists(log("tblCustomer")));
    }

    // Proposals: a copied proposal's lines follow it under its new key, keeping their numbers; a
    // proposal found present keeps its lines out; lines of no proposal are never copied. A window's
    // next save gets a key after those written.
    void proposalsAndLines()
    {
        // A present proposal, key 1206, so copied proposals get 1207 and on.
        db::insertRows(m_conn, "QuoteIndex", {"XwQuoteID", "CustName", "Quote #"}, {{1206, "Acme", "Q0"}});
        // 30 is new. 31 matches the present Acme with Q0 ignoring case. 32 differs in its customer
        // name.
        const QList<VM> index = {
            VM{{"XwQuoteID", 30}, {"CustName", "Acme"}, {"Quote #", "Q1"}, {"Quote Date", QDateTime(QDate(1999, 2, 3), QTime(0, 0))}, {"Parts", 12.5}},
            VM{{"XwQuoteID", 31}, {"CustName", "ACME"}, {"Quote #", "Q0"}},
            VM{{"XwQuoteID", 32}, {"CustName", "Beta"}, {"Quote #", "Q0"}},
        };
        QList<VM> lines;
        // Line numbers 10 to 40 must survive the move to the new key.
        for (int i = 1; i <= 4; ++i)
            lines << VM{{"XwQuoteID", 30}, {"LineItem", i * 10}, {"Part #", QString("P%1").arg(i)}, {"Qty", 1.5}};
        // A line of the skipped 31, and one of 99, which no proposal has.
        lines << VM{{"XwQuoteID", 31}, {"LineItem", 1}, {"Part #", "dup"}} << VM{{"XwQuoteID", 99}, {"LineItem", 1}, {"Part #", "orphan"}};
        // The lines are written as a second table in the proposals' file.
        QVERIFY2(convertOne("QuoteIndex", index, nullptr, {source("Quotes", lines)}), qPrintable(message()));
        // A Null status stays Null although the column has a default.
        QCOMPARE(rows(m_conn, "QuoteIndex", {"XwQuoteID", "CustName", "Quote #", "Quote Date", "Parts", "Status"}),
                 (QStringList{"1206|Acme|Q0|NULL|NULL|0", "1207|Acme|Q1|1999-02-03 00:00|12.5|NULL", "1208|Beta|Q0|NULL|NULL|NULL"}));
        QCOMPARE(rows(m_conn, "Quotes", {"XwQuoteID", "LineItem", "Part #", "Qty"}),
                 (QStringList{"1207|10|P1|1.5", "1207|20|P2|1.5", "1207|30|P3|1.5", "1207|40|P4|1.5"}));
        QCOMPARE(logLines(log("QuoteIndex")), QStringList{"Duplicate key: CustName, Quote # value: ACME,Q0"});
        // The database's own key counter was moved past the copy's keys, so a window's next insert
        // gets 1209.
        QCOMPARE(db::insertReturningKey(m_conn, "QuoteIndex", {"CustName"}, {"New"}, "XwQuoteID"), qint64(1209));
    }

    // Custom jobs: job 7 that becomes 412 brings its lines; a job without lines comes alone.
    void customJobsAndLines()
    {
        // Present job 411, so new jobs take 412 and on.
        db::insertRows(m_conn, "CustJobIndex", {"JobNum", "JobDescrip"}, {{411, "Present"}});
        // Job 7 brings lines A and C. Job 9's "present" matches "Present" ignoring case, so its
        // line B is dropped. Job 10 has a Null description, which no present row matches.
        QVERIFY2(convertOne("CustJobIndex",
                            {VM{{"JobNum", 7}, {"JobDescrip", "Brake job"}, {"JobLongDesc", "Long"}},
                             VM{{"JobNum", 8}, {"JobDescrip", "No lines"}},
                             VM{{"JobNum", 9}, {"JobDescrip", "present"}}, VM{{"JobNum", 10}, {"JobLongDesc", "Untitled"}}},
                            nullptr,
                            {source("CustomJob", {VM{{"JobNum", 7}, {"PartNum", "A"}, {"Qty", 2.0}, {"Price", 3.25}},
                                                  VM{{"JobNum", 9}, {"PartNum", "B"}},
                                                  VM{{"JobNum", 7}, {"PartNum", "C"}}})}),
                 qPrintable(message()));
        QCOMPARE(rows(m_conn, "CustJobIndex", {"JobNum", "JobDescrip", "JobLongDesc"}),
                 (QStringList{"411|Present|NULL", "412|Brake job|Long", "413|No lines|NULL", "414|NULL|Untitled"}));
        QCOMPARE(rows(m_conn, "CustomJob", {"JobNum", "PartNum", "Qty", "Price"}),
                 (QStringList{"412|A|2|3.25", "412|C|NULL|NULL"}));
        QCOMPARE(logLines(log("CustJobIndex")), QStringList{"Duplicate key: JobDescrip value: present"});
    }

    // While a table and its lines are copied no other workstation writes to them, neither a change
    // nor a new row: the copy counts its keys on from the largest it found. A new row after it
    // takes the key after the copy's.
    void otherWritersWaitForTheCopy()
    {
        db::insertRows(m_conn, "CustJobIndex", {"JobNum", "JobDescrip"}, {{411, "Present"}});
        const QString path = writeSource(file("j.mdb"), {source("CustJobIndex", {VM{{"JobNum", 7}, {"JobDescrip", "Brake job"}}}),
                                                          source("CustomJob", {VM{{"JobNum", 7}, {"PartNum", "A"}}})});
        // Another connection's write. It comes back empty when the statement went through and with
        // some text when it did not.
        auto writeAtOnce = [this](const QString& sql) { return m_place->tdb.writeAtOnce(sql); };
        // One list of boxes per frame, all unticked, and one empty path per frame, in the order
        // ConversionRun expects.
        QList<QList<bool>> ticked;
        QStringList paths;
        for (const conversion::Frame& f : conversion::frames()) {
            ticked << QList<bool>(f.boxes.size(), false);
            paths << QString();
        }
        const auto [frame, box] = boxOf("CustJobIndex");
        ticked[frame][box] = true;
        paths[frame] = path;
        QStringList met;
        // ConversionRun is built directly so that the rowsRead hook can run while the copy holds
        // the tables.
        ConversionRun run(m_conn);
        // Called while the copy reads. All three writes, a change, a new header row and a new
        // line, are tried at that moment.
        run.rowsRead = [&](qint64) {
            met << writeAtOnce("UPDATE {CustJobIndex} SET {JobDescrip} = 'Theirs' WHERE {JobNum} = 411")
                << writeAtOnce("INSERT INTO {CustJobIndex} ({JobDescrip}) VALUES ('Theirs')")
                << writeAtOnce("INSERT INTO {CustomJob} ({JobNum}, {PartNum}) VALUES (411, 'Theirs')");
        };
        QVERIFY2(run.run(paths, ticked), qPrintable(message()));
        // Three results means the hook ran exactly once.
        QCOMPARE(met.size(), 3);
        for (const QString& m : std::as_const(met))
            QVERIFY2(!m.isEmpty(), qPrintable(met.join(" / ")));
        // None of the other writes landed: 411 keeps its description and only the copied job is
        // new.
        QCOMPARE(rows(m_conn, "CustJobIndex", {"JobNum", "JobDescrip"}), (QStringList{"411|Present", "412|Brake job"}));
        QCOMPARE(rows(m_conn, "CustomJob", {"JobNum", "PartNum"}), QStringList{"412|A"});
        // Once the copy is done, another writer goes through and gets the next key, 413.
        QCOMPARE(writeAtOnce("INSERT INTO {CustJobIndex} ({JobDescrip}) VALUES ('Theirs')"), QString());
        QCOMPARE(rows(m_conn, "CustJobIndex", {"JobNum", "JobDescrip"}), (QStringList{"411|Present", "412|Brake job", "413|Theirs"}));
    }

    // A failure part way through a table leaves it and its lines as before; the tables copied
    // before it stay, and the run stops with the message and the failing table's status.
    void failureLeavesTheTable()
    {
        // The customer file for frame 0; its table is copied before the failing one.
        const QString customers = writeSource(file("c.mdb"), {source("tblCustomer", {VM{{"CustomerNo", "C1"}}})});
        // The database cannot store a NUL.
        const QString jobs = writeSource(file("j.mdb"), {source("CustJobIndex", {VM{{"JobNum", 1}, {"JobDescrip", "A"}},
                                                                                 VM{{"JobNum", 2}, {"JobDescrip", QString("B") + QChar(0) + "C"}}}),
                                                         source("CustomJob", {VM{{"JobNum", 1}, {"PartNum", "P"}}})});
        QString status;
        // Customers come from frame 0 and jobs from frame 5; the status holds the last table
        // begun.
        QVERIFY(!convert(m_conn, {"tblCustomer", "CustJobIndex", "ServLabor"}, {{0, customers}, {5, jobs}}, &status));
        QCOMPARE(status, QString("Importing CustJobIndex"));
        // The table finished before the failure stays.
        QCOMPARE(rows(m_conn, "tblCustomer", {"CustomerNo"}), QStringList{"C1"});
        // CustJobIndex's first row, copied before the NUL row, was undone along with its lines.
        QCOMPARE(rows(m_conn, "CustJobIndex", {"JobDescrip"}), QStringList{});
        QCOMPARE(rows(m_conn, "CustomJob", {"PartNum"}), QStringList{});
        // One message box in all, titled with the program title set in initTestCase.
        QCOMPARE(m_place->fakes.messages.boxes().size(), 1);
        QCOMPARE(m_place->fakes.messages.last().title, QString("TorvanSuite"));
        // The NUL shows in the message as a backslash and 0.
        QCOMPARE(message(), "-1\nConversion\nThe table CustJobIndex refuses the value \"B\\0C\" of column JobDescrip in the row "
                            "JobDescrip B\\0C: it holds a character the database cannot store.");
    }

    // A table refused part way: its rows stay rolled back, and every row skipped before the
    // refused one has its log line, wherever the blocks (2,048 rows) are cut; none after it.
    void refusedTableKeepsItsLog_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("refusedAt");
        // Indices of source rows that repeat the present serial number.
        QTest::addColumn<QList<int>>("duplicatesAt"); // rows repeating the present SN-A100
        QTest::addColumn<int>("logged");
        // Rows 0 and 2 come before the refused row 3 and are logged; row 4 after it is not.
        QTest::newRow("one block") << 5 << 3 << QList<int>{0, 2, 4} << 2;
        // Rows 10, 2100 and 2999 come before the refused 3000; 3001 and 4200 do not.
        QTest::newRow("refused in the second block") << 4300 << 3000 << QList<int>{10, 2100, 2999, 3001, 4200} << 3;
        // Row 2048 opens the second block; rows 10 and 2047 in the first block are logged.
        QTest::newRow("refused first in its block") << 4300 << 2048 << QList<int>{10, 2047, 2049} << 2;
        // Rows 10, 2100 and 4199 come before 4200 in the third block.
        QTest::newRow("refused in the third block") << 4300 << 4200 << QList<int>{10, 2100, 4199, 4201} << 3;
    }
    void refusedTableKeepsItsLog()
    {
        QFETCH(int, count);
        QFETCH(int, refusedAt);
        QFETCH(QList<int>, duplicatesAt);
        QFETCH(int, logged);
        db::insertRows(m_conn, "tblTruck", {"TruckID", "SerialNumber"}, {{1, "SN-A100"}});
        QList<VM> trucks;
        for (int i = 0; i < count; ++i) {
            // Other rows get distinct serials such as SN-B00012, so only the chosen rows repeat.
            VM truck{{"SerialNumber", duplicatesAt.contains(i) ? QString("SN-A100") : QString("SN-B%1").arg(i, 5, 10, QChar('0'))}};
            // The whole row is replaced, so the refused row is not a duplicate itself.
            if (i == refusedAt)
                truck = VM{{"SerialNumber", "SN-C300"}, {"ModelNo", QString("B") + QChar(0) + "C"}}; // a NUL the database cannot store
            trucks << truck;
        }
        QVERIFY(!convertOne("tblTruck", trucks));
        QCOMPARE(rows(m_conn, "tblTruck", {"TruckID", "SerialNumber"}), QStringList{"1|SN-A100"});
        // The log keeps exactly the lines of the duplicates before the refused row.
        QCOMPARE(logLines(log("tblTruck")), QStringList(logged, "Duplicate key: serialnumber value: SN-A100"));
    }

    // Three tables, each with a row that repeats a present one, and a value refused in one of them
    // (or none): the tables before the refused one stay, it and those after it are left as they
    // were, whether they finished before it or not. Its log keeps the lines before the refused
    // row; a later table's log is as before the run (the truck log held a line of its own).
    void tablesAfterAFailureAreLeftAsTheyWere_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("trucks");
        QTest::addColumn<QStringList>("warranties");
        QTest::addColumn<QStringList>("statuses");
        // What each table holds before the run.
        const QStringList oldCustomer{"C-DUP"}, oldTruck{"SN-A100"}, oldWarranty{"W1|Full"};
        const QStringList copiedTrucks{"SN-A100", "SN-B1", "SN-B2"}, copiedWarranties{"W1|Full", "W2|Part"};
        // Copied customers: the present C-DUP plus every generated number except indices 5, 1005,
        // ... 5005, which repeat C-DUP.
        QStringList copiedCustomers = oldCustomer;
        for (int i = 0; i < kManyCustomers; ++i)
            if (i % 1000 != 5)
                copiedCustomers << QString("C%1").arg(i, 5, 10, QChar('0'));
        copiedCustomers.sort();
        const QStringList all{"Importing Customers", "Importing Trucks", "Importing Warranties"};
        QTest::newRow("none refused") << "" << copiedCustomers << copiedTrucks << copiedWarranties << all;
        // Customers are refused at their last row, 5999; only their status was told, and all three
        // tables are as before.
        QTest::newRow("the first refused at its end, after the others finished")
            << "tblCustomer" << oldCustomer << oldTruck << oldWarranty << all.mid(0, 1);
        // Trucks are refused at SN-B2. Customers stay copied, and trucks and warranties are as
        // before.
        QTest::newRow("the second refused, while the first is copied")
            << "tblTruck" << copiedCustomers << oldTruck << oldWarranty << all.mid(0, 2);
    }
    void tablesAfterAFailureAreLeftAsTheyWere()
    {
        QFETCH(QString, refused);
        QFETCH(QStringList, customers);
        QFETCH(QStringList, trucks);
        QFETCH(QStringList, warranties);
        QFETCH(QStringList, statuses);
        db::insertRows(m_conn, "tblCustomer", {"CustomerID", "CustomerNo"}, {{1, "C-DUP"}});
        db::insertRows(m_conn, "tblTruck", {"TruckID", "SerialNumber"}, {{1, "SN-A100"}});
        db::insertRows(m_conn, "tblWarranty", {"WarrantyID", "WarrantyCode", "Warranty"}, {{1, "W1", "Full"}});
        const QString nul = QString("B") + QChar(0) + "C"; // a character the database cannot store
        QList<VM> many;
        // Six rows, at indices 5, 1005, ... 5005, repeat the present C-DUP.
        for (int i = 0; i < kManyCustomers; ++i)
            many << VM{{"CustomerNo", i % 1000 == 5 ? QString("C-DUP") : QString("C%1").arg(i, 5, 10, QChar('0'))}};
        // The refused value sits in the last row, after every duplicate.
        if (refused == "tblCustomer")
            many.last()["CustomerName"] = nul;
        QList<VM> truckRows{VM{{"SerialNumber", "SN-A100"}}, VM{{"SerialNumber", "SN-B1"}}, VM{{"SerialNumber", "SN-B2"}}};
        if (refused == "tblTruck")
            truckRows.last()["ModelNo"] = nul;
        const QString customerFile = writeSource(file("c.mdb"), {source("tblCustomer", many)});
        // Trucks and warranties share frame 1's file, trucks first.
        const QString truckFile = writeSource(file("t.mdb"), {source("tblTruck", truckRows),
                                                             source("tblWarranty", {VM{{"WarrantyCode", "W1"}, {"Warranty", "Full"}},
                                                                                    VM{{"WarrantyCode", "W2"}, {"Warranty", "Part"}}})});
        // A truck log from before the run, with CR LF line ends, to show that a run appends to it
        // and a failure puts it back.
        QFile own(log("tblTruck"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("Duplicate key: serialnumber value: earlier\r\n");
        own.close();

        QString status;
        QStringList told;
        // convert() is true only when nothing is refused.
        QCOMPARE(convert(m_conn, {"tblCustomer", "tblTruck", "tblWarranty"}, {{0, customerFile}, {1, truckFile}}, &status, &told),
                 refused.isEmpty());
        // "Done" is told only when the run finishes.
        QCOMPARE(told, refused.isEmpty() ? statuses + QStringList{"Done"} : statuses);
        QCOMPARE(rows(m_conn, "tblCustomer", {"CustomerNo"}), customers);
        QCOMPARE(rows(m_conn, "tblTruck", {"SerialNumber"}), trucks);
        QCOMPARE(rows(m_conn, "tblWarranty", {"WarrantyCode", "Warranty"}), warranties);
        if (!refused.isEmpty())
            QVERIFY2(message().startsWith("-1\nConversion\nThe table " + refused + " refuses the value"), qPrintable(message()));
        // All six duplicates precede the refused customer row, so the customer log has six lines
        // in every case.
        const QStringList customerLog(kManyCustomers / 1000, "Duplicate key: CustomerNo value: C-DUP");
        QCOMPARE(logLines(log("tblCustomer")), customerLog);
        // The line from before the run always remains. The SN-A100 line stays unless customers
        // were refused, which leaves the truck log as it was.
        QStringList truckLog{"Duplicate key: serialnumber value: earlier"};
        if (refused != "tblCustomer")
            truckLog << "Duplicate key: serialnumber value: SN-A100";
        QCOMPARE(logLines(log("tblTruck")), truckLog);
        // A warranty log exists only when the run finished, since a refusal leaves warranties
        // untouched.
        QCOMPARE(QFile::exists(log("tblWarranty")), refused.isEmpty());
        if (refused.isEmpty())
            QCOMPARE(logLines(log("tblWarranty")), QStringList{"Duplicate key: warrantycode, warranty value: W1,Full"});
    }

    // Truck values: the model number cut at 16 characters, the four dates by the date text rule
    // and bound as dates, from date columns or from text.
    void truckValues_data()
    {
        QTest::addColumn<QVariant>("acquired");
        QTest::addColumn<bool>("asText");
        QTest::addColumn<QString>("stored");
        // The time is 10:30, so the expected "00:00" shows the time being dropped.
        const auto dt = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(10, 30))); };
        QTest::newRow("a date") << dt(1998, 3, 15) << false << "1998-03-15 00:00";
        QTest::newRow("2049-12-31") << dt(2049, 12, 31) << false << "2049-12-31 00:00";
        // Years after 2049 store the same 1900 value a Null gets.
        QTest::newRow("2050-01-01") << dt(2050, 1, 1) << false << "1900-01-01 00:00";
        QTest::newRow("1901-01-01") << dt(1901, 1, 1) << false << "1901-01-01 00:00";
        // Years 1901 to 2049 are kept; the last day of 1900 falls outside.
        QTest::newRow("1900-12-31") << dt(1900, 12, 31) << false << "1900-01-01 00:00";
        QTest::newRow("null") << QVariant() << false << "1900-01-01 00:00";
        QTest::newRow("text m/d/yyyy") << QVariant("3/15/1998") << true << "1998-03-15 00:00";
        // A time in the text is dropped and the date kept.
        QTest::newRow("text with a time") << QVariant("12/31/2049 11:59:00 PM") << true << "2049-12-31 00:00";
        QTest::newRow("text month name") << QVariant("March 15, 1998") << true << "1998-03-15 00:00";
        QTest::newRow("text not a date") << QVariant("soon") << true << "1900-01-01 00:00";
        QTest::newRow("text empty") << QVariant("") << true << "1900-01-01 00:00";
        // The 2050 limit holds for texts too.
        QTest::newRow("text 2050") << QVariant("1/1/2050") << true << "1900-01-01 00:00";
    }
    void truckValues()
    {
        QFETCH(QVariant, acquired);
        QFETCH(bool, asText);
        QFETCH(QString, stored);
        // S1's 20-character model is cut to 16, S2's exactly 16 are kept, and S3 has none.
        const QList<VM> trucks = {VM{{"SerialNumber", "S1"}, {"ModelNo", "ABCDEFGHIJKLMNOPQRST"}, {"DateAcquired", acquired},
                                     {"CustNo", "C'1"}},
                                  VM{{"SerialNumber", "S2"}, {"ModelNo", "ABCDEFGHIJKLMNOP"}},
                                  VM{{"SerialNumber", "S3"}}};
        // asText turns the source's DateAcquired into a text column.
        const QString path = writeSource(file("t.mdb"), {source("tblTruck", trucks, {}, asText ? QStringList{"DateAcquired"} : QStringList{})});
        QVERIFY2(convert(m_conn, {"tblTruck"}, {{1, path}}), qPrintable(message()));
        // A date column with no source value, such as WarrStartDate, also gets the 1900 value,
        // while a missing model stays Null.
        QCOMPARE(rows(m_conn, "tblTruck", {"TruckID", "SerialNumber", "ModelNo", "DateAcquired", "WarrStartDate", "CustNo"}),
                 (QStringList{"1|S1|ABCDEFGHIJKLMNOP|" + stored + "|1900-01-01 00:00|C'1",
                              "2|S2|ABCDEFGHIJKLMNOP|1900-01-01 00:00|1900-01-01 00:00|NULL",
                              "3|S3|NULL|1900-01-01 00:00|1900-01-01 00:00|NULL"}));
    }

    void dateText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // FormatDateField writes two-digit month and day and four-digit year.
        QTest::newRow("date") << QVariant(QDateTime(QDate(1998, 3, 15), QTime(0, 0))) << "03/15/1998";
        QTest::newRow("iso text") << QVariant("1998-03-15") << "03/15/1998";
        // Two-digit years up to 29 fall in the 2000s and 30 falls in the 1900s.
        QTest::newRow("two-digit year 29") << QVariant("1/2/29") << "01/02/2029";
        QTest::newRow("two-digit year 30") << QVariant("1/2/30") << "01/02/1930";
        // A value that is no date gives 01/01/1900.
        QTest::newRow("number") << QVariant(42) << "01/01/1900";
    }
    void dateText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(conversion::FormatDateField(value), text);
    }

    // Kelda's kits: no test, keys on from the largest present, every run copies again.
    void kitsEveryRun()
    {
        db::insertRows(m_conn, "PM_Kits", {"PM_Key", "Model"}, {{57, "old"}});
        // Two rows share source key 1, but source keys are dropped anyway.
        const QList<VM> kits = {VM{{"PM_Key", 1}, {"Model", "M1"}, {"S/N_Break", "A/B"}}, VM{{"PM_Key", 1}, {"Model", "M2"}},
                                VM{{"PM_Key", 9}, {"Model", QVariant()}}};
        // The same kits are converted twice. With no test nothing is skipped, so each run adds
        // three rows: 58 to 60, then 61 to 63.
        QVERIFY2(convertOne("PM_Kits", kits), qPrintable(message()));
        QVERIFY2(convertOne("PM_Kits", kits), qPrintable(message()));
        QCOMPARE(rows(m_conn, "PM_Kits", {"PM_Key", "Model", "S/N_Break"}),
                 (QStringList{"57|old|NULL", "58|M1|A/B", "59|M2|NULL", "60|NULL|NULL", "61|M1|A/B", "62|M2|NULL", "63|NULL|NULL"}));
    }
};

XW_TEST_MAIN(tst_TableCopy, true)
#include "tst_TableCopy.moc"
