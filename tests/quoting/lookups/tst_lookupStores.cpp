// The lookups' reads on big lists: the reman contains-searches by their trigram indexes find
// exactly the rows of the plain contains-test, the OEM maker list read from the maker index
// keeps one empty entry for a missing maker and merges makers that differ in letter case, as the
// other pick lists do (the kit makers as stored), long lists in one pass over a folded index, and
// the tire lookup reads by the code index only the codes its descriptions may use, in the table's
// order.
#include "LookupFixture.h"

#include "ChainStore.h"
#include "DistinctValues.h"
#include "FluidCapacityStore.h"
#include "KitTables.h"
#include "OemPriceStore.h"
#include "RemanStore.h"
#include "TireStore.h"
#include "db/ChainsDataTable.h"
#include "db/PMCapTable.h"
#include "db/PriceOEMTable.h"
#include "db/RemanTable.h"
#include "db/StoredProcedures.h"
#include "db/TireCodeTable.h"
#include "db/VktChartTable.h"

namespace r = db::reman;
namespace p = db::priceoem;
namespace tc = db::tirecode;

// A Qt Test class that checks the lookup stores' reads against data it inserts, so each result
// comes from rows the test chose. Qt calls init before each test function and each data row, so
// every test gets a fresh lf::Database holding the reman rows that init has already deleted and
// updated, and cleanup drops it. The plain and parts helpers build the expected reman rows and
// render them for comparison. The plan helper asks the connection's backend how it would run a
// statement, so tests can check that a named index is used. Any test that changes a PostgreSQL
// planner setting switches it back on the same connection.
class tst_lookupStores : public QObject
{
    Q_OBJECT

    std::unique_ptr<lf::Database> m_db;

    // True only for a PostgreSQL connection; plan and the QSKIP in longListsReadTheFoldedIndex
    // treat every other backend as SQLite.
    bool postgres() const { return db::backendOf(m_db->conn()) == db::Backend::PostgreSQL; }

    // The rows the plain contains-test finds, part numbers joined.
    QStringList plain(const QString& column, const QString& text) const
    {
        // The column name is quoted into the SQL, while the search text is bound as a parameter.
        // Ordering by PN lets the result be compared item by item with RemanStore's rows, so those
        // must come in the same order.
        const db::RecordSet rs = db::select(
            m_db->conn(), db::sqlText(m_db->conn(), "SELECT * FROM {REMAN} WHERE ") + db::quoteName(m_db->conn(), column)
                              + db::sqlText(m_db->conn(), " LIKE ? ESCAPE '\\' ORDER BY {PN}"),
            {db::StoredProcedures::likeContaining(text)});
        return parts(rs);
    }
    static QStringList parts(const db::RecordSet& rs)
    {
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i)
            out << rs.value(i, r::PN).toString() + "/" + rs.value(i, r::StatusInfo).toString();
        return out;
    }
    // The engine's plan of a statement, its lines joined.
    QString plan(const QString& sql, const QVariantList& params) const
    {
        QString text;
        if (postgres()) {
            // Tables of a test's size are read whole unless that is ruled out.
            db::exec(m_db->conn(), "SET enable_seqscan = off");
            // The statement is explained with the same bound parameters it would run with, so the
            // plan matches the real call.
            QSqlQuery q = db::exec(m_db->conn(), "EXPLAIN " + sql, params);
            while (q.next())
                text += q.value(0).toString() + '\n';
            // Switched back on so that later statements on this connection are planned normally.
            db::exec(m_db->conn(), "SET enable_seqscan = on");
        } else {
            QSqlQuery q = db::exec(m_db->conn(), "EXPLAIN QUERY PLAN " + sql, params);
            // SQLite's EXPLAIN QUERY PLAN returns id, parent, notused and detail; the detail
            // column, index 3, names any index that is used.
            while (q.next())
                text += q.value(3).toString() + '\n';
        }
        return text;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<lf::Database>();
        // The "not signs" row differs from "R55%_12" only where that row has literal % and _, so a
        // search that used them as wildcards would also find it. The last row has no PN and no
        // StatusInfo.
        m_db->insert(r::table, {r::PN, r::Desc, r::StatusInfo, r::Cost, r::Core},
                     {{"1234567", "start", "New 7654321", 1.0, 0.0},
                      {"R0012345", "middle", "New P/N 12345", 2.0, 0.0},
                      {"X991234", "end", "was 991234X", 3.0, 0.0},
                      {"R55%_12", "signs", "New 55%_12", 4.0, 0.0},
                      {"R5501x12", "not signs", "New 5501x12", 5.0, 0.0},
                      {"abcdEF", "letters", "Abcdef", 6.0, 0.0},
                      {"gone", "deleted", "1234 gone", 7.0, 0.0},
                      {"R0000001", "changed", "old", 8.0, 0.0},
                      {QVariant(QMetaType::fromType<QString>()), "no number", QVariant(QMetaType::fromType<QString>()), 9.0, 0.0}});
        // The index follows deletes and updates.
        db::exec(m_db->conn(), db::sqlText(m_db->conn(), "DELETE FROM {REMAN} WHERE {Desc} = 'deleted'"));
        // Changes R0000001/old to R7123499/New 7123499, so "0000001" must find nothing and "1234"
        // must find the new number.
        db::exec(m_db->conn(), db::sqlText(m_db->conn(), "UPDATE {REMAN} SET {PN} = 'R7123499', {StatusInfo} = 'New 7123499' "
                                                         "WHERE {Desc} = 'changed'"));
    }
    // Destroys the database after each test, so no rows carry over to the next one.
    void cleanup() { m_db.reset(); }

    void containsSearchFindsThePlainRows_data()
    {
        QTest::addColumn<QString>("text");
        // The expected list applies to the RemanNumber search only; the NewPartNumber search is
        // checked against the plain LIKE alone.
        QTest::addColumn<QStringList>("reman");
        // "1234" occurs in four PNs, listed in PN order: 1234567, R0012345, R7123499, X991234.
        QTest::newRow("start") << "1234" << QStringList{"1234567/New 7654321", "R0012345/New P/N 12345", "R7123499/New 7123499", "X991234/was 991234X"};
        QTest::newRow("middle") << "0123" << QStringList{"R0012345/New P/N 12345"};
        // No PN holds "1234X"; "was 991234X" does, but that is StatusInfo, which is covered only
        // by the plain comparison.
        QTest::newRow("past the end") << "1234X" << QStringList{};
        QTest::newRow("end of number") << "91234" << QStringList{"X991234/was 991234X"};
        QTest::newRow("none found") << "8888" << QStringList{};
        QTest::newRow("deleted row") << "gone" << QStringList{};
        QTest::newRow("old text of a changed row") << "0000001" << QStringList{};
        // "CDEF" finds "abcdEF", so the search ignores letter case, and the plain LIKE must do the
        // same for the second comparison to pass.
        QTest::newRow("letter case") << "CDEF" << QStringList{"abcdEF/Abcdef"};
        // With % and _ as wildcards, "5%_1" would also match R5501x12 (5, then "5", then "0", then
        // "1"), so the single row expected shows they match only themselves.
        QTest::newRow("% as itself") << "5%_1" << QStringList{"R55%_12/New 55%_12"};
        QTest::newRow("_ as itself") << "_12" << QStringList{"R55%_12/New 55%_12"};
        // Used as a wildcard, a lone % would match every row with a PN.
        QTest::newRow("% alone") << "%" << QStringList{"R55%_12/New 55%_12"};
        // A double quote in the text must simply find nothing, and must not break the statement.
        QTest::newRow("quote") << "12\"3" << QStringList{};
    }
    void containsSearchFindsThePlainRows()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, reman);
        const db::RecordSet byReman = RemanStore::containing(m_db->conn(), RemanStore::Column::RemanNumber, text);
        QCOMPARE(parts(byReman), reman);
        QCOMPARE(parts(byReman), plain(r::PN, text));
        // The result carries exactly five fields, the count of columns that init fills.
        QCOMPARE(byReman.fieldCount(), 5);
        QCOMPARE(parts(RemanStore::containing(m_db->conn(), RemanStore::Column::NewPartNumber, text)), plain(r::StatusInfo, text));
    }

    void containsSearchReadsTheTrigramIndex()
    {
        // For each searchable column, the statement RemanStore would run for "1234" must be
        // planned through that column's trigram index.
        for (const auto column : {RemanStore::Column::RemanNumber, RemanStore::Column::NewPartNumber}) {
            const RemanStore::Statement s = RemanStore::containingStatement(m_db->conn(), column, "1234");
            const QString name = column == RemanStore::Column::RemanNumber ? "ix_REMAN_PN_trgm" : "ix_REMAN_StatusInfo_trgm";
            const QString shown = plan(s.sql, s.params);
            QVERIFY2(shown.contains(name, Qt::CaseInsensitive), qPrintable(shown));
        }
    }

    void makersFromTheIndex()
    {
        m_db->insert(p::table, {p::Mfr, p::PartNo, p::Price},
                     {{"TVN", "1", 1.0}, {"osl", "2", 1.0}, {"BRK", "3", 1.0}, {"OSL", "4", 1.0}, {"TVN", "5", 1.0}});
        const auto makers = [this] {
            QStringList out;
            const db::RecordSet rs = OemPriceStore::makers(m_db->conn());
            for (int i = 0; i < rs.rowCount(); ++i)
                out << (rs.value(i, p::Mfr).isNull() ? "(none)" : rs.value(i, p::Mfr).toString().toUpper());
            return out;
        };
        QCOMPARE(makers(), QStringList({"BRK", "OSL", "TVN"}));
        m_db->insert(p::table, {p::Mfr, p::PartNo, p::Price}, {{QVariant(QMetaType::fromType<QString>()), "6", 1.0}});
        // Two null makers, inserted separately, still give a single "(none)" entry.
        m_db->insert(p::table, {p::Mfr, p::PartNo, p::Price}, {{QVariant(QMetaType::fromType<QString>()), "7", 1.0}});
        // One empty entry, first on both backends.
        QCOMPARE(makers(), QStringList({"(none)", "BRK", "OSL", "TVN"}));
        // An emptied table gives an empty list, not a lone empty entry.
        db::exec(m_db->conn(), db::sqlText(m_db->conn(), "DELETE FROM {PriceOEM}"));
        QCOMPARE(makers(), QStringList());
    }

    // Each pick list from the same values: one empty entry first, then the values in order, those
    // that differ only in letter case as one (in upper case here, as either may come) unless the
    // list keeps them as stored.
    void pickLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("values");
        // From b, A, null, a, "B ", c, null, b: a/A and both b's merge, "B " stays apart because
        // of its trailing blank, and C follows.
        const QStringList caseBlind{"(none)", "A", "B", "B ", "C"};
        QTest::newRow("chain makers, by steps") << "chain makers" << caseBlind;
        QTest::newRow("bulk chain numbers, one pass") << "bulk chains" << caseBlind;
        QTest::newRow("fluid models, one pass") << "fluid models" << caseBlind;
        // Kept as stored: A and a stay apart, the two b's merge, and upper case letters sort
        // before lower case ones.
        QTest::newRow("kit makers, as stored") << "kit makers" << QStringList{"(none)", "A", "B ", "a", "b", "c"};
    }
    void pickLists()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, values);
        // Each reader is listed with the table and column it reads. A row is picked by the list
        // name's position in names, so both arrays must keep the same order.
        const struct
        {
            QString table, column;
            std::function<db::RecordSet(const QSqlDatabase&)> read;
        } lists[] = {{db::chainsdata::table, db::chainsdata::OEM, ChainStore::makers},
                     {db::chainsdata::table, db::chainsdata::Bulk_chain_P_N, ChainStore::bulkPartNumbers},
                     {db::pmcap::table, db::pmcap::Model, FluidCapacityStore::models},
                     {db::vktchart::table, db::vktchart::MFR, KitTables::kitMakers}};
        const QStringList names{"chain makers", "bulk chains", "fluid models", "kit makers"};
        const auto& l = lists[names.indexOf(list)];
        const QVariant none(QMetaType::fromType<QString>());
        m_db->insert(l.table, {l.column}, {{"b"}, {"A"}, {none}, {"a"}, {"B "}, {"c"}, {none}, {"b"}});
        const db::RecordSet rs = l.read(m_db->conn());
        QStringList found;
        for (int i = 0; i < rs.rowCount(); ++i) {
            // Each reader returns its values in the first field.
            const QVariant v = rs.row(i).value(0);
            found << (v.isNull() ? "(none)" : list == "kit makers" ? v.toString() : v.toString().toUpper());
        }
        QCOMPARE(found, values);
    }

    // The chain window's three lists read in one statement are the lists as each is read alone.
    void chainListsTogether_data()
    {
        // Each row string is split on "|" into maker, bulk chain and standard; "~" becomes a null
        // value.
        QTest::addColumn<QStringList>("rows"); // maker|bulk chain|standard, "~" for none
        QTest::addColumn<QStringList>("makers");
        QTest::addColumn<QStringList>("bulk");
        QTest::addColumn<QStringList>("ansi");
        QTest::newRow("empty table") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("values and empty entries")
            << QStringList{"b|X2|~", "A|~|BL 40", "~|x1|bl 40", "a|X1|BL 50", "B |x2 |BL 45"} << QStringList{"(none)", "A", "B", "B "}
            << QStringList{"(none)", "X1", "X2", "X2 "} << QStringList{"(none)", "BL 40", "BL 45", "BL 50"};
        // The long list travels as text of its own on PostgreSQL.
        QTest::newRow("quotes, back slashes, letters past Z")
            << QStringList{"A|\u00fc\t2|BL 40", "A|q\"1\\|BL 40", "A|\u00e9-1|BL 40", "A|\u00c9-1|BL 40"} << QStringList{"A"}
            << QStringList{"Q\"1\\", "\u00c9-1", "\u00c9-1", "\u00dc\t2"} << QStringList{"BL 40"};
        // A bulk column with only nulls gives a single empty entry, while A/b and BL 40/bl 40
        // still merge.
        QTest::newRow("a list of empty entries only") << QStringList{"A|~|BL 40", "b|~|bl 40"} << QStringList{"A", "B"}
                                                      << QStringList{"(none)"} << QStringList{"BL 40"};
    }
    void chainListsTogether()
    {
        namespace ch = db::chainsdata;
        QFETCH(QStringList, rows);
        QFETCH(QStringList, makers);
        QFETCH(QStringList, bulk);
        QFETCH(QStringList, ansi);
        QList<QVariantList> values;
        for (const QString& r : rows) {
            QVariantList row;
            for (const QString& v : r.split('|'))
                row << (v == "~" ? QVariant(QMetaType::fromType<QString>()) : QVariant(v));
            values << row;
        }
        // The empty-table case inserts nothing, so the readers are also checked on a table with no
        // rows.
        if (!values.isEmpty())
            m_db->insert(ch::table, {ch::OEM, ch::Bulk_chain_P_N, ch::ANSI_standard}, values);
        const auto shown = [](const db::RecordSet& rs) {
            QStringList out;
            for (int i = 0; i < rs.rowCount(); ++i)
                out << (rs.row(i).value(0).isNull() ? "(none)" : rs.row(i).value(0).toString().toUpper());
            return out;
        };
        // The combined read must equal each separate read, list by list.
        const ChainStore::Lists lists = ChainStore::lists(m_db->conn());
        QCOMPARE(shown(lists.makers), makers);
        QCOMPARE(shown(lists.bulkPartNumbers), bulk);
        QCOMPARE(shown(lists.ansiStandards), ansi);
        QCOMPARE(shown(ChainStore::makers(m_db->conn())), makers);
        QCOMPARE(shown(ChainStore::bulkPartNumbers(m_db->conn())), bulk);
        QCOMPARE(shown(ChainStore::ansiStandards(m_db->conn())), ansi);
    }

    // On PostgreSQL the long lists read the folded index, not the whole table through the
    // case-blind type.
    void longListsReadTheFoldedIndex()
    {
        if (!postgres())
            QSKIP("SQLite reads its case-blind index");
        // A test's few rows are otherwise read from the plain index and sorted.
        db::exec(m_db->conn(), "SET enable_bitmapscan = off");
        for (const auto& [table, column] : {std::pair{db::chainsdata::table, db::chainsdata::Bulk_chain_P_N},
                                            std::pair{db::pmcap::table, db::pmcap::Model}}) {
            // The first statement DistinctValues builds for the Many comparison is the one whose
            // plan is checked.
            const QString sql = DistinctValues::statements(m_db->conn(), table, column, DistinctValues::Compare::Many).value(0);
            const QString shown = plan(sql, {});
            // The plan must name the index db::indexName gives for this column with these options,
            // and it must have no Sort step, so values come in index order.
            QVERIFY2(shown.contains(db::indexName(*db::findTable(table), {{column}, false, false, false, true}), Qt::CaseInsensitive),
                     qPrintable(shown));
            QVERIFY2(!shown.contains("Sort"), qPrintable(shown));
            // Handed over as one row, not a row per value: the driver is slow at many rows.
            QList<QVariantList> values;
            // V00 to V49: the zero padding keeps text order the same as numeric order.
            for (int i = 0; i < 50; ++i)
                values << QVariantList{QString("V%1").arg(i, 2, 10, QChar('0'))};
            m_db->insert(table, {column}, values);
            // The statement yields one row, yet read must return 50 rows, one per value.
            QCOMPARE(db::select(m_db->conn(), sql).rowCount(), 1);
            QCOMPARE(DistinctValues::read(m_db->conn(), table, column, DistinctValues::Compare::Many).rowCount(), 50);
        }
        // Restored so that later statements on this connection may use bitmap scans again.
        db::exec(m_db->conn(), "SET enable_bitmapscan = on");
    }

    void tireCodeWords_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("one word") << "SM" << QStringList{"SM"};
        // Trimmed, " SM  TR NM " gives the whole text, then each word followed by the rest after
        // it: SM, "TR NM", TR, NM.
        QTest::newRow("each word and each rest") << " SM  TR NM " << QStringList{"SM  TR NM", "SM", "TR NM", "TR", "NM"};
        // An empty description still gives one word, the empty one.
        QTest::newRow("empty") << "" << QStringList{""};
    }
    void tireCodeWords()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, words);
        QCOMPARE(TireStore::codeWords(description), words);
    }

    void tireCodesOfTheWords_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("none asked") << QStringList{} << QStringList{};
        QTest::newRow("not a code") << QStringList{"XX"} << QStringList{};
        QTest::newRow("one") << QStringList{"TR"} << QStringList{"TR=Traction"};
        // A code listed twice, in letter case or blanks at the end, comes in the table's order.
        QTest::newRow("table order") << QStringList{"sm", "TR"} << QStringList{"sm =Second SM", "TR=Traction", "SM=Smooth"};
        // "tr  " repeats TR apart from case and trailing blanks, so TR comes back once.
        QTest::newRow("a word asked twice") << QStringList{"TR", "tr  "} << QStringList{"TR=Traction"};
        // "HD X" matches the code containing a blank; "HD" alone matches nothing, because no code
        // is HD.
        QTest::newRow("code with a blank") << QStringList{"HD X", "HD"} << QStringList{"HD X=Heavy duty"};
        // The empty word finds both the null code and the all-blank code, in table order.
        QTest::newRow("empty word") << QStringList{""} << QStringList{"(none)=No code", "  =Blank code"};
        QTest::newRow("a prefix is not the code") << QStringList{"S"} << QStringList{};
    }
    void tireCodesOfTheWords()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, codes);
        // Table order here is insertion order, which is what the "table order" row expects.
        m_db->insert(tc::table, {tc::Code, tc::Desc},
                     {{"sm ", "Second SM"},
                      {QVariant(QMetaType::fromType<QString>()), "No code"},
                      {"TR", "Traction"},
                      {"HD X", "Heavy duty"},
                      {"  ", "Blank code"},
                      {"SM", "Smooth"},
                      {"NM", "Non-marking"}});
        const db::RecordSet rs = TireStore::codes(m_db->conn(), words);
        QStringList found;
        for (int i = 0; i < rs.rowCount(); ++i)
            found << (rs.value(i, tc::Code).isNull() ? "(none)" : rs.value(i, tc::Code).toString()) + "=" + rs.value(i, tc::Desc).toString();
        QCOMPARE(found, codes);
    }

    // A code word's letter case counts for A to Z only, as every key's: on a PostgreSQL server
    // whose locale folds every letter as on SQLite.
    void tireCodesFoldOnlyAToZ_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("a letter past Z in upper case") << QStringList{"\u00c9"} << QStringList{"\u00c9=Upper"};
        QTest::newRow("a letter past Z in lower case") << QStringList{"\u00e9"} << QStringList{"\u00e9=Lower"};
        // Both asked: both rows come back in table order, with É inserted before é.
        QTest::newRow("both asked") << QStringList{"\u00e9", "\u00c9"} << QStringList{"\u00c9=Upper", "\u00e9=Lower"};
        // Ω is stored and ω asked; they are letters past Z, so they do not match.
        QTest::newRow("stored only in the other case") << QStringList{"\u03c9"} << QStringList{};
        // h matches H because it lies within A to Z, while é must match exactly.
        QTest::newRow("A to Z beside it") << QStringList{"h\u00e9"} << QStringList{"H\u00e9=Heat"};
    }
    void tireCodesFoldOnlyAToZ()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, codes);
        // Called before the rows are inserted, so they are stored with the column already set up
        // this way.
        TestDatabase::foldEveryLetter(m_db->conn(), tc::table, tc::Code);
        m_db->insert(tc::table, {tc::Code, tc::Desc},
                     {{"\u00c9", "Upper"}, {"\u00e9", "Lower"}, {"\u03a9", "Omega"}, {"H\u00e9", "Heat"}});
        const db::RecordSet rs = TireStore::codes(m_db->conn(), words);
        QStringList found;
        for (int i = 0; i < rs.rowCount(); ++i)
            found << rs.value(i, tc::Code).toString() + "=" + rs.value(i, tc::Desc).toString();
        QCOMPARE(found, codes);
    }

    void tireCodesReadByTheirIndex()
    {
        QVariantList params;
        // keyEquals returns the comparison for Code and adds "SM" to params; the plan of a read
        // using it must name ix_TireCode_Code.
        const QString test = db::keyEquals(m_db->conn(), tc::Code, "SM", params);
        const QString shown = plan(db::sqlText(m_db->conn(), "SELECT {Desc} FROM {TireCode} WHERE ") + test, params);
        QVERIFY2(shown.contains("ix_TireCode_Code", Qt::CaseInsensitive), qPrintable(shown));
    }
};

XW_TEST_MAIN(tst_lookupStores, true)
#include "tst_lookupStores.moc"
