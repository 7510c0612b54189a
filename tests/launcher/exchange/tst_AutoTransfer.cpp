/*
 * Tests AutoTransfer's duplicate checks and clean-ups, with a fresh ImportFixture for each test.
 * Each test inserts rows, calls HasDuplicates or a Remove function, and compares the ids that are
 * left. The expected ids show the rules: case differences in A to Z and trailing spaces do not
 * make keys differ, a row with a Null key column is never removed, the lowest id stays for
 * contacts, dept hours and technicians, and the highest stays for summaries.
 */
#include "TestMain.h"

#include "ImportFixture.h"

#include "AutoTransfer.h"

#include "TestDatabase.h"
#include "db/Sql.h"

// The clean-up after an import: one row per key stays, rows without a value in a key column are
// no one's duplicates.
class tst_AutoTransfer : public QObject
{
    Q_OBJECT

    std::unique_ptr<ImportFixture> f;

private slots:
    // A new fixture per test means every test starts on an empty database and a new folder.
    void init() { f = std::make_unique<ImportFixture>(); }
    void cleanup() { f.reset(); }

    void contacts()
    {
        // Ids 7, 3 and 9 share C1/Smith/Al once case and the trailing space are ignored, and 3,
        // the lowest, stays. Id 4 differs by first name and 5 by customer. Ids 6 and 8 lack a
        // first name, so both stay.
        db::insertRows(f->db(), "tblContacts", {"ContactID", "CustNo", "ContactLast", "ContactFirst"},
                       {{7, "C1", "Smith", "Al"}, {3, "c1", "SMITH ", "al"}, {9, "C1", "Smith", "Al"}, {4, "C1", "Smith", "Bo"},
                        {5, "C2", "Smith", "Al"}, {6, "C1", "O'Neil", QVariant()}, {8, "C1", "O'Neil", QVariant()}});
        AutoTransfer::RemoveDuplicateContacts(f->db());
        QCOMPARE(f->rows("SELECT {ContactID} FROM {tblContacts} ORDER BY 1"), (QStringList{"3", "4", "5", "6", "8"}));
    }

    void deptHoursAndTechnicians()
    {
        // Dept hours 1 and 2 share C1/Shop and 1 stays, so Shifts and Hours are not part of the
        // key. Technicians 1 and 3 match apart from case. Ids 4 and 5 have no customer number, so
        // both stay.
        db::insertRows(f->db(), "tblDeptHours", {"DeptHourID", "CustNo", "Dept", "Shifts", "Hours"},
                       {{1, "C1", "Shop", 1, 8}, {2, "C1", "Shop", 2, 10}, {3, "C2", "Shop", 1, 8}, {4, "C1", "Yard", 1, 8}});
        db::insertRows(f->db(), "tblTechnicians", {"TechnicianID", "CustNo", "TechnicianName"},
                       {{1, "C1", "Tom"}, {2, "C2", "Tom"}, {3, "C1", "tom"}, {4, QVariant(), "Tom"}, {5, QVariant(), "Tom"}});
        AutoTransfer::RemoveDuplicateDeptHours(f->db());
        AutoTransfer::RemoveDuplicateTechnicians(f->db());
        QCOMPARE(f->rows("SELECT {DeptHourID} FROM {tblDeptHours} ORDER BY 1"), (QStringList{"1", "3", "4"}));
        QCOMPARE(f->rows("SELECT {TechnicianID} FROM {tblTechnicians} ORDER BY 1"), (QStringList{"1", "2", "4", "5"}));
    }

    // The highest summary of a work-order number stays; numbers no work order has are left.
    void summaries()
    {
        QVERIFY(!AutoTransfer::HasDuplicates(f->db(), "summary", "Wonbr"));
        db::insertRows(f->db(), "worec1", {"WOId", "WONbr"}, {{1, "W1"}});
        // Summaries 4, 9 and 7 share W1 in either case, and 9, the highest, stays. W2 has no work
        // order in worec1, so 10 and 11 both stay. Id 12 has no number.
        db::insertRows(f->db(), "summary", {"SummaryID", "WOId", "WONbr"},
                       {{4, 1, "W1"}, {9, 1, "w1"}, {7, 1, "W1"}, {10, 2, "W2"}, {11, 2, "W2"}, {12, 3, QVariant()}});
        QVERIFY(AutoTransfer::HasDuplicates(f->db(), "summary", "Wonbr"));
        AutoTransfer::RemoveDuplicateSummaries(f->db());
        QCOMPARE(f->rows("SELECT {SummaryID} FROM {summary} ORDER BY 1"), (QStringList{"9", "10", "11", "12"}));
    }

    void hasDuplicates_data()
    {
        QTest::addColumn<QVariantList>("numbers");
        QTest::addColumn<bool>("duplicates");
        QTest::newRow("none") << QVariantList{} << false;
        QTest::newRow("all differ") << QVariantList{"W1", "W2", QVariant()} << false;
        QTest::newRow("letter case") << QVariantList{"W1", "w1"} << true;
        // Two Null numbers count as duplicates here, although the removals keep such rows.
        QTest::newRow("two without a number") << QVariantList{QVariant(), QVariant()} << true;
    }

    void hasDuplicates()
    {
        QFETCH(QVariantList, numbers);
        QFETCH(bool, duplicates);
        int id = 0;
        for (const QVariant& n : numbers)
            db::insertRows(f->db(), "summary", {"SummaryID", "WONbr"}, {{++id, n}});
        QCOMPARE(AutoTransfer::HasDuplicates(f->db(), "summary", "Wonbr"), duplicates);
    }

    // Letter case counts past Z on both backends, as keys are compared; a server with a locale
    // would fold the others too.
    void foldsOnlyAToZ_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("technicians"); // ids kept
        QTest::addColumn<QStringList>("summaries"); // ids kept; the work order has the first name
        // É and é differ, so both stay. "Émile" and "ÉMILE " differ only in A to Z and a trailing
        // space: technician 1 stays as the lowest and summary 2 as the highest. For "CAFÉ", "café"
        // and "Café" only 2 and 3 match. The work order's "CAFÉ" does not match them, so all
        // summaries stay.
        QTest::newRow("past Z in both cases") << QStringList{"\u00c9mile", "\u00e9mile"} << QStringList{"1", "2"}
                                              << QStringList{"1", "2"};
        QTest::newRow("A to Z beside a letter past Z") << QStringList{"\u00c9mile", "\u00c9MILE "} << QStringList{"1"}
                                                       << QStringList{"2"};
        QTest::newRow("only the letter past Z differs") << QStringList{"CAF\u00c9", "caf\u00e9", "Caf\u00e9"}
                                                        << QStringList{"1", "2"} << QStringList{"1", "2", "3"};
    }
    void foldsOnlyAToZ()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, technicians);
        QFETCH(QStringList, summaries);
        // The columns are set up with TestDatabase::foldEveryLetter, yet the expected ids still
        // show only A to Z folded.
        TestDatabase::foldEveryLetter(f->db(), "tblTechnicians", "TechnicianName");
        TestDatabase::foldEveryLetter(f->db(), "summary", "WONbr");
        TestDatabase::foldEveryLetter(f->db(), "worec1", "WONbr");
        int id = 0;
        for (const QString& n : names) {
            ++id;
            db::insertRows(f->db(), "tblTechnicians", {"TechnicianID", "CustNo", "TechnicianName"}, {{id, "C1", n}});
            db::insertRows(f->db(), "summary", {"SummaryID", "WOId", "WONbr"}, {{id, id, n}});
        }
        // Only summaries whose number matches a work order are cleaned, so the first name is given
        // one.
        db::insertRows(f->db(), "worec1", {"WOId", "WONbr"}, {{1, names.first()}});
        // The names are the same in both tables, so a duplicate summary is expected exactly when
        // the technician clean-up drops a row.
        QCOMPARE(AutoTransfer::HasDuplicates(f->db(), "summary", "WONbr"), technicians.size() < names.size());
        AutoTransfer::RemoveDuplicateTechnicians(f->db());
        QCOMPARE(f->rows("SELECT {TechnicianID} FROM {tblTechnicians} ORDER BY 1"), technicians);
        AutoTransfer::RemoveDuplicateSummaries(f->db());
        QCOMPARE(f->rows("SELECT {SummaryID} FROM {summary} ORDER BY 1"), summaries);
    }

    // The test's error passes on, worded for the run's box; nothing is shown here.
    void hasDuplicatesError()
    {
        std::optional<platform::Box> box;
        try {
            // A missing table makes the check throw db::DbError.
            AutoTransfer::HasDuplicates(f->db(), "NoSuchTable", "Wonbr");
        } catch (const db::DbError& e) {
            // errorBox only builds the box, which is why the fake message boxes count zero.
            box = forms::errorBox(e, AutoTransfer::checkErrorBox());
        }
        QVERIFY(box);
        QCOMPARE(f->messages().count(), 0);
        QCOMPARE(box->title, QString("Duplicate Checking Error"));
        QCOMPARE(box->icon, platform::Icon::Critical);
        QVERIFY(box->text.startsWith("An Error Has Occured While Attempting to Check for Duplciate\r\n"));
    }
};

XW_TEST_MAIN(tst_AutoTransfer, true)
#include "tst_AutoTransfer.moc"
