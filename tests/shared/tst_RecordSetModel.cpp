// The read-only table over a record set that list and grid windows show.
#include "TestMain.h"

#include "forms/RecordSetModel.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>

using forms::RecordSetModel;

namespace {

// Three rows: row 12 has every value, row 15 has a null Amount and a null row version, and row 19
// has a null Quote beside a zero Amount.
db::RecordSet proposals()
{
    return db::RecordSet({"QuoteKey", "Quote", "Amount", "CONCUR_TS"},
                         {{12, "Q-12", 150.25, QByteArray::fromHex("0102030405060708")},
                          {15, "Q-15", QVariant(), QVariant()},
                          {19, QVariant(), 0.0, QByteArray::fromHex("0A0B0C0D0E0F10FF")}});
}

} // namespace

class tst_RecordSetModel : public QObject
{
    Q_OBJECT

private slots:
    // Key and version depend only on the row, so every column of that row gives the same two
    // values.
    void rolesOfEveryCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QByteArray>("version");
        QTest::newRow("text") << 0 << 1 << "Q-12" << QVariant(12) << QByteArray::fromHex("0102030405060708");
        QTest::newRow("number") << 0 << 2 << "150.25" << QVariant(12) << QByteArray::fromHex("0102030405060708");
        // A row-version column reads as 0x followed by its bytes in upper-case hex.
        QTest::newRow("row version as text") << 2 << 3 << "0x0A0B0C0D0E0F10FF" << QVariant(19)
                                             << QByteArray::fromHex("0A0B0C0D0E0F10FF");
        // A null cell reads as empty text, and a null row version gives an empty byte array.
        QTest::newRow("null") << 1 << 2 << "" << QVariant(15) << QByteArray();
        QTest::newRow("null row version") << 1 << 3 << "" << QVariant(15) << QByteArray();
    }

    void rolesOfEveryCell()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QVariant, key);
        QFETCH(QByteArray, version);
        // The key is passed as "quotekey" while the field is "QuoteKey", so the test expects the
        // key field to be found whatever its case.
        RecordSetModel model(proposals(), "quotekey");
        // The tester checks the model's invariants while the test runs and fails the test through
        // QtTest when one is broken.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex i = model.index(row, column);
        QCOMPARE(model.data(i).toString(), text);
        QCOMPARE(model.data(i, RecordSetModel::KeyRole).toInt(), key.toInt());
        QCOMPARE(model.data(i, RecordSetModel::RowVersionRole).toByteArray(), version);
        QVERIFY(!(model.flags(i) & Qt::ItemIsEditable));
    }

    void headingsAlignmentAndTexts()
    {
        // No key field, and a formatter given each value with its field name: Amount gets two
        // decimals, so 0.0 becomes "0.00", while a null Amount falls through to its empty text.
        RecordSetModel model(proposals(), {}, [](const QVariant& v, const QString& field) {
            return field == "Amount" && !v.isNull() ? QString::number(v.toDouble(), 'f', 2) : v.toString();
        });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), "Amount");
        QCOMPARE(model.data(model.index(0, 2)).toString(), "150.25");
        QCOMPARE(model.data(model.index(2, 2)).toString(), "0.00");
        QVERIFY(!model.data(model.index(0, 1), RecordSetModel::KeyRole).isValid()); // no key field
        // Without a set alignment, even a numeric column is left-aligned.
        QCOMPARE(model.data(model.index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignLeft | Qt::AlignVCenter);
        model.setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(model.data(model.index(1, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        // There is no background until one is set for the column.
        QVERIFY(!model.data(model.index(1, 0), Qt::BackgroundRole).isValid());
        model.setColumnBackground(0, Qt::gray);
        QCOMPARE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QBrush>(), QBrush(Qt::gray));
    }

    // A list of every customer must open at once: texts are made for the cells asked for, not for
    // every cell when the model is built.
    void textsAreMadeWhenAskedFor()
    {
        QVector<QVariantList> rows;
        for (int i = 0; i < 50000; ++i)
            rows.append({i, QString("Customer %1").arg(i)});
        int made = 0;
        RecordSetModel model(db::RecordSet({"CustomerID", "CustomerName"}, rows), "CustomerID",
                             [&made](const QVariant& v, const QString&) {
                                 ++made;
                                 return v.toString();
                             });
        // The formatter has run zero times after construction, so no text was made up front.
        QCOMPARE(made, 0);
        QCOMPARE(model.data(model.index(49999, 1)).toString(), "Customer 49999");
        // The key role bypasses the formatter, so the count stays at one after this read.
        QCOMPARE(model.data(model.index(49999, 1), RecordSetModel::KeyRole).toInt(), 49999);
        QCOMPARE(made, 1);
    }

    void emptyRecordSet()
    {
        // Field names with no rows.
        RecordSetModel model(db::RecordSet({"A", "B"}));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 2);
        // Setting an alignment on a model with no rows must not fail, even though there is no cell
        // to read it back from.
        model.setColumnAlignment(1, Qt::AlignRight);
    }
};

XW_TEST_MAIN(tst_RecordSetModel, false)
#include "tst_RecordSetModel.moc"
