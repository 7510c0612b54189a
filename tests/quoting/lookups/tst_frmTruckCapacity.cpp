// Fluid capacities by truck model.
#include "LookupFixture.h"
#include "../RolloverTyping.h"

#include "fakes/ScopedFakes.h"
#include "frmTruckCapacity.h"
#include "db/PMCapTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace c = db::pmcap;

class tst_frmTruckCapacity : public QObject
{
    Q_OBJECT

    std::unique_ptr<lf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    frmTruckCapacity* open()
    {
        auto* w = lf::show<frmTruckCapacity>(XwWindows::Window::frmTruckCapacity);
        w->cboModel->hidePopup();
        return w;
    }

private slots:
    void initTestCase() { LookupWindows::registerWindows(); }

    void init()
    {
        Xwdeclr::reset();
        m_db = std::make_unique<lf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
    }

    void cleanup()
    {
        lf::closeAll();
        m_fakes.reset();
        m_db.reset();
    }

    void noModels()
    {
        frmTruckCapacity* w = open();
        QCOMPARE(w->cboModel->count(), 0);
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Torvan truck models not located in PM Capacity database"});
        QCOMPARE(m_fakes->messages.last().title, QString("Database Error"));
        QCOMPARE(m_fakes->messages.last().icon, platform::Icon::Critical);
    }

    // A model typed by a fast typist into the box, its list down as the window opens: the keys
    // go to the box whatever order they come up in, and the first model they begin is completed.
    void modelTypedWithOverlappingKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("selected");
        QTest::newRow("one model") << "tv2" << "TV20E" << "0E";
        QTest::newRow("the other") << "TV4" << "TV40G" << "0G";
        // The first letter became the model's T as it completed.
        QTest::newRow("none") << "tx9" << "Tx9" << "";
    }
    void modelTypedWithOverlappingKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, selected);
        m_db->insert(c::table, {c::Model, c::Series, c::Fluid, c::Qty, c::Measure},
                     {{"TV40G", "S40G", "Engine oil", 5.0, "qt"}, {"TV20E", "S20E", "Hydraulic oil", 5.5, "gal"}});
        auto* w = lf::show<frmTruckCapacity>(XwWindows::Window::frmTruckCapacity);
        QVERIFY(w);
        QTRY_VERIFY(w->cboModel->view()->isVisible());
        rollover::type(w->cboModel, typed);
        QVERIFY(!w->cboModel->view()->isVisible());
        QCOMPARE(w->cboModel->currentText(), shown);
        QCOMPARE(w->cboModel->lineEdit()->selectedText(), selected);
    }

    void capacitiesOfAModel()
    {
        m_db->insert(c::table, {c::Model, c::Series, c::Fluid, c::Qty, c::Measure},
                     {{"TV40G", "S40G", "Engine oil", 5.0, "qt"},
                      {"TV40G", "S40G", "Hydraulic oil", 9.5, "gal"},
                      {"TV40G", "S40G", "Engine oil", 5.0, "qt"},
                      {"TV20E  ", "S20E", "Hydraulic oil", 5.5, "gal"}});
        frmTruckCapacity* w = open();
        QCOMPARE(w->cboModel->count(), 2);
        QVERIFY(!w->grdCapacity->isVisibleTo(w));
        // A text that is no model leaves the grid as it was, before and after a model.
        w->cboModel->setEditText("TV99");
        w->DisplayTorvanCapacities();
        QVERIFY(!w->grdCapacity->isVisibleTo(w));
        // Chosen from the list.
        w->cboModel->setCurrentIndex(1);
        emit w->cboModel->activated(1);
        QVERIFY(w->grdCapacity->isVisibleTo(w));
        QCOMPARE(lf::tableRows(w->grdCapacity), QStringList({"S40G|Engine oil|5|qt", "S40G|Hydraulic oil|9.5|gal"}));
        w->cboModel->setEditText("TV99");
        w->DisplayTorvanCapacities();
        QCOMPARE(lf::tableRows(w->grdCapacity).size(), 2);
        // A model stored with blanks at its end is found by the model alone.
        w->cboModel->setEditText("tv20e");
        w->DisplayTorvanCapacities();
        QCOMPARE(lf::tableRows(w->grdCapacity), QStringList({"S20E|Hydraulic oil|5.5|gal"}));
        QCOMPARE(m_fakes->messages.count(), 0);
    }
};

XW_TEST_MAIN(tst_frmTruckCapacity, true)
#include "tst_frmTruckCapacity.moc"
