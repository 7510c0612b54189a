/*
 * Checks clsArrayList only through its public calls. Each slot builds a list, either empty or
 * filled through the of() helper that calls setList. It then drives AddItem, InsertItem,
 * RemoveItem, RemoveKey, GetKey, Resize and Clear, and compares List(), Count() and the codes
 * passed to the Change callback. The data-driven insertRemove slot shares one body across nine
 * rows and picks the call by the op column. Reads outside the list are expected to throw
 * std::out_of_range, and counts above 32767 std::overflow_error.
 */
#include "TestMain.h"

#include "clsArrayList.h"

#include <stdexcept>

// The list class that carries the exchange files' mapping lists.
class tst_clsArrayList : public QObject
{
    Q_OBJECT

    static clsArrayList of(const QVariantList& items)
    {
        // Change is still unset while setList fills the list, so the slots that attach a callback
        // afterwards record no event for the starting content.
        clsArrayList l;
        l.setList(items);
        return l;
    }

private slots:
    void addGetAndCount()
    {
        clsArrayList l;
        QCOMPARE(l.Count(), 0);
        l.AddItem("first");
        l.AddItem(2);
        l.AddItem(QVariant());
        QCOMPARE(l.Count(), 3);
        QCOMPARE(l.GetItem(0), QVariant("first"));
        QCOMPARE(l.GetItem(1), QVariant(2));
        QVERIFY(!l.GetItem(2).isValid());
        // Index 3 (one past the last of three) and -1 both throw std::out_of_range instead of
        // returning an invalid QVariant; only an item stored as QVariant() reads back invalid.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.GetItem(3));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.GetItem(-1));
    }

    void insertRemove_data()
    {
        QTest::addColumn<QVariantList>("start");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariant>("arg");
        QTest::addColumn<QVariantList>("expected");
        const QVariantList ab{"a", "b"};
        QTest::newRow("insert at 0") << ab << "insert" << QVariant(0) << QVariantList{"x", "a", "b"};
        QTest::newRow("insert at 1") << ab << "insert" << QVariant(1) << QVariantList{"a", "x", "b"};
        // The test expects insertion only at an existing index 0..Count-1: index 2 on a two-item
        // list, index -1, and index 0 on an empty list all leave the list unchanged.
        QTest::newRow("insert past the last adds nothing") << ab << "insert" << QVariant(2) << ab;
        QTest::newRow("insert at -1 adds nothing") << ab << "insert" << QVariant(-1) << ab;
        QTest::newRow("insert into empty adds nothing") << QVariantList{} << "insert" << QVariant(0) << QVariantList{};
        // RemoveItem takes out every equal element, so {"a","b","a"} loses both "a"s; the next row
        // shows that the comparison does not fold case.
        QTest::newRow("remove item, every copy") << QVariantList{"a", "b", "a"} << "removeItem" << QVariant("a") << QVariantList{"b"};
        QTest::newRow("remove item is case-exact") << QVariantList{"a", "b"} << "removeItem" << QVariant("A") << ab;
        QTest::newRow("remove key") << QVariantList{"a", "b", "c"} << "removeKey" << QVariant(1) << QVariantList{"a", "c"};
        QTest::newRow("remove key outside") << ab << "removeKey" << QVariant(2) << ab;
    }

    void insertRemove()
    {
        QFETCH(QVariantList, start);
        QFETCH(QString, op);
        QFETCH(QVariant, arg);
        QFETCH(QVariantList, expected);
        clsArrayList l = of(start);
        QList<int> events;
        // The lambda captures the local events list by reference; it stays assigned to l, which
        // dies at the end of this slot, so the capture never outlives the list.
        l.Change = [&](int code) { events << code; };
        if (op == "insert")
            l.InsertItem("x", arg.toInt());
        else if (op == "removeItem")
            l.RemoveItem(arg);
        else
            l.RemoveKey(arg.toInt());
        QCOMPARE(l.List(), expected);
        // The event comes whether or not anything changed.
        QCOMPARE(events, QList<int>{op == "insert" ? 2 : 3});
    }

    void getKeyComparesTheUpperCaseElement()
    {
        // GetKey compares its argument against each element in upper case, so "ABC" finds "abc" at
        // index 1 while "abc" finds nothing; IsInArrayList compares as stored and gives the
        // opposite results.
        clsArrayList l = of({"x", "abc"});
        QCOMPARE(l.GetKey("ABC"), QVariant(1));
        QVERIFY(!l.GetKey("abc").isValid());
        QVERIFY(l.IsInArrayList("abc"));
        QVERIFY(!l.IsInArrayList("ABC"));
    }

    void resizeFollowsTheLastCount()
    {
        clsArrayList l = of({"a", "b", "c"});
        QCOMPARE(l.Count(), 3);
        l.AddItem("d"); // not counted: Resize still starts from 3
        // Resize keeps the items and takes the last Count() plus n as the new upper index: 3 + 2
        // gives upper index 5, so six entries, with "a".."d" kept and two invalid ones added.
        l.Resize(2);
        QCOMPARE(l.List(), (QVariantList{"a", "b", "c", "d", QVariant(), QVariant()}));
        // With true as the second argument, the same size 3 + 2 + 1 = 6 is kept, but every entry
        // becomes an invalid QVariant.
        l.Resize(2, true);
        QCOMPARE(l.List().size(), 6);
        for (const QVariant& v : l.List())
            QVERIFY(!v.isValid());
        l.Resize(-4); // count 3 - 4: upper bound -1, empty
        QCOMPARE(l.Count(), 0);
        // After Count() returned 0, Resize(-2) asks for upper index -2, below the empty list's -1,
        // and throws std::out_of_range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.Resize(-2));
    }

    void eventsAndSort()
    {
        clsArrayList l;
        QList<int> events;
        l.Change = [&](int code) { events << code; };
        l.AddItem("a");
        l.GetItem(0);
        l.GetKey("A");
        l.Count();
        l.IsInArrayList("a");
        l.Clear();
        // Six calls yield four codes, so two of the read calls send no event; the test pins the
        // exact sequence, not which call sent which code.
        QCOMPARE(events, (QList<int>{1, 5, 5, 0}));
        // Sort is a stored value that starts at 0 and changes only through setSort.
        QCOMPARE(l.Sort(), 0);
        l.setSort(7);
        QCOMPARE(l.Sort(), 7);
    }

    void overflowBeyond32767()
    {
        clsArrayList l;
        QVariantList many(32767, QVariant("v"));
        l.setList(many);
        QCOMPARE(l.Count(), 32767);
        l.AddItem("one more");
        // Count throws once the list holds 32768 items, and RemoveKey throws the same error once
        // there are 32769.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, l.Count());
        l.AddItem("and another");
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, l.RemoveKey(0));
    }
};

XW_TEST_MAIN(tst_clsArrayList, false)
#include "tst_clsArrayList.moc"
