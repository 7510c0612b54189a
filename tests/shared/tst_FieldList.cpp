// The read-only list of chosen fields under a list's own headings.
#include "TestMain.h"

#include "db/DbError.h"
#include "forms/FieldList.h"

#include <QAbstractItemModelTester>
#include <QTableView>

using forms::FieldListModel;

namespace {

// Two headings that read like the other column's field: a lookup by heading goes astray here.
QList<forms::ListColumn> truckColumns()
{
    return {{"TruckID", "ID", 6, true}, {"ModelNo", "SerialNumber", 10}, {"SerialNumber", "Model", 12}};
}

QStringList headings(const QAbstractItemModel& model)
{
    QStringList out;
    for (int c = 0; c < model.columnCount(); ++c)
        out << model.headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

class tst_FieldList : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the fetch holds and in whatever order, the list shows its columns' fields in its
    // own order; a row version goes along last.
    void rowsTakeTheColumnsFields_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<QStringList>("shown"); // headings, then the row version's field
        QTest::newRow("just the fields") << QStringList{"TruckID", "ModelNo", "SerialNumber"}
                                         << QVariantList{7, "FG25", "SN1"} << QStringList{"ID", "SerialNumber", "Model"};
        QTest::newRow("other case") << QStringList{"truckid", "modelno", "serialnumber"}
                                    << QVariantList{7, "FG25", "SN1"} << QStringList{"ID", "SerialNumber", "Model"};
        QTest::newRow("more fields, another order")
            << QStringList{"SerialNumber", "CustNo", "ModelNo", "TruckID"} << QVariantList{"SN1", "C1", "FG25", 7}
            << QStringList{"ID", "SerialNumber", "Model"};
        QTest::newRow("with row version")
            << QStringList{"concur_ts", "SerialNumber", "ModelNo", "TruckID"}
            << QVariantList{QByteArray::fromHex("0102030405060708"), "SN1", "FG25", 7}
            << QStringList{"ID", "SerialNumber", "Model", "concur_ts"};
    }
    void rowsTakeTheColumnsFields()
    {
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, row);
        QFETCH(QStringList, shown);
        FieldListModel model(truckColumns(), "TruckID");
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(db::RecordSet(fields, {row}));
        QCOMPARE(headings(model), shown);
        QCOMPARE(model.value(0, "SerialNumber").toString(), "SN1");
        QCOMPARE(model.value(0, "ModelNo").toString(), "FG25");
        QCOMPARE(model.data(model.index(0, 1)).toString(), "FG25");
        QCOMPARE(model.data(model.index(0, 2), FieldListModel::KeyRole).toInt(), 7);
        QCOMPARE(model.data(model.index(0, 0), FieldListModel::RowVersionRole).toByteArray(),
                 shown.size() > 3 ? QByteArray::fromHex("0102030405060708") : QByteArray());

        model.setHeading("modelno", "Model No.");
        QCOMPARE(headings(model).at(1), "Model No.");
    }

    // A fetch without one of the list's fields is a fault that is said, not an empty column.
    void aMissingFieldIsRefused()
    {
        FieldListModel model(truckColumns(), "TruckID");
        QVERIFY_THROWS_EXCEPTION(db::DbError, model.setRows(db::RecordSet({"TruckID", "ModelNo"}, {{7, "FG25"}})));
        model.setRows(db::RecordSet({"TruckID", "ModelNo"}));
        QCOMPARE(model.rowCount(), 0);
    }

    // The view shows the columns at their widths, the key and the row version hidden, and rows
    // it hid from the list before shown again after a refresh.
    void viewShowsTheColumns()
    {
        QTableView* view = forms::newFieldList(nullptr, "grdTrucks", truckColumns(), "TruckID");
        std::unique_ptr<QTableView> owner(view);
        auto* model = static_cast<FieldListModel*>(view->model());
        const db::RecordSet rows({"TruckID", "ModelNo", "SerialNumber", "concur_ts"},
                                 {{1, "FG25", "SN1", QByteArray(8, 'a')}, {2, "FG30", "SN2", QByteArray(8, 'b')}});
        model->setRows(rows);
        forms::showColumns(view, *model);
        view->selectRow(1);
        QCOMPARE(forms::selectedRow(view), 1);
        view->setRowHidden(0, true);
        model->setRows(rows);
        forms::showColumns(view, *model);
        QVERIFY(!view->isRowHidden(0));
        QCOMPARE(forms::selectedRow(view), -1);
        const QList<bool> hidden{view->isColumnHidden(0), view->isColumnHidden(1), view->isColumnHidden(2),
                                 view->isColumnHidden(3)};
        QCOMPARE(hidden, (QList<bool>{true, false, false, true}));
        QVERIFY(view->columnWidth(2) > view->columnWidth(1));
    }
};

XW_TEST_MAIN(tst_FieldList, false)
#include "tst_FieldList.moc"
