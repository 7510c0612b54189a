// The kit lookup on kit tables scrambled under the program's alphabet at step 17: unscrambled
// lists, exact matching of scrambled codes, contents, and the kit handed to the job or PM editor.
#include "../RolloverTyping.h"
#include "../QuotingFixture.h"

#include "Encoder.h"
#include "KitFixture.h"
#include "LookupWindows.h"
#include "PartHandOff.h"
#include "db/PriceOEMTable.h"
#include "db/Sql.h"
#include "db/VktBrandTable.h"
#include "db/VktChartTable.h"
#include "db/VktContentsTable.h"
#include "db/VktKeyTable.h"
#include "db/VktTypesTable.h"
#include "fakes/ScopedFakes.h"
#include "frmVKT.h"
#include "platform/ProgramTitle.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

using kits::kStep;

QString scr(const QString& text)
{
    return kits::scrambled(text);
}

QString swappedCase(QString s)
{
    for (QChar& c : s)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return s;
}

class JobDouble : public PickedPartReceiver
{
public:
    int rows = 10;
    QList<PickedPartRecord> added;
    int FindEndOfList() override { return int(added.size()) + 1; }
    int RowCount() const override { return rows; }
    void AddItem2CustomList() override { added << Xwdeclr::PickedPart; }
};

class PMDouble : public KitNumberReceiver
{
public:
    QStringList kits;
    void AddVKTNumber(const QString& kit) override { kits << kit; }
};

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class tst_frmVKT : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    // Two brands whose stored codes differ only in letter case, a brand without kits, and kits of
    // two model ranges.
    void addKitTables(const QString& key = scr(Encoder::kitCheckText()))
    {
        namespace b = db::vktbrand;
        namespace c = db::vktchart;
        namespace t = db::vkttypes;
        namespace k = db::vktcontents;
        const QString torvan = scr("TVN");
        db::insertRows(m_db, db::vktkey::table, {db::vktkey::Key}, {{key}});
        db::insertRows(m_db, b::table, {b::Code, b::Brand_Name},
                       {{torvan, scr("Torvan")}, {swappedCase(torvan), scr("Other Make")}, {scr("NOK"), scr("No Kits")}});
        db::insertRows(m_db, t::table, {t::VktCode, t::VktType}, {{1, scr("Brake Kit")}, {2, scr("Tune Up")}});
        db::insertRows(m_db, c::table, {c::MFR, c::Model, c::VktCode, c::Series, c::Type, c::Kit_No, c::Comments},
                       {{torvan, scr("FG20-30"), 1, "S1", "Drum", "12345", "Front axle"},
                        {torvan, scr("FG20-30"), 1, "S2", "Disc", "1234567", ""},
                        {torvan, scr("FG20-30"), 2, "S1", "Gas", "12345678", "K21 engine"},
                        {torvan, scr("FB15"), 2, "S9", "Electric", "22222", ""},
                        {swappedCase(torvan), scr("OM-1"), 1, "X1", "Drum", "33333", ""}});
        db::insertRows(m_db, k::table, {k::Kit_Number, k::Part_No, k::Description, k::Qty},
                       {{12345, scr("00123AB"), "Brake shoe", 2}, {12345, scr("SPRING-9"), "Return spring", 4}});
    }

    frmVKT* open(const QString& account = "")
    {
        Xwdeclr::AccountNumber = account;
        XwWindows::show(XwWindows::Window::frmVKT);
        return qobject_cast<frmVKT*>(XwWindows::loaded(XwWindows::Window::frmVKT));
    }

    // Brand, model range and kit type chosen as a person would: each box entered and left.
    void choose(frmVKT& w, const QString& brand, const QString& model = {}, const QString& type = {})
    {
        w.cboBrand_GotFocus();
        w.cboBrand->setEditText(brand);
        w.cboBrand->activated(w.cboBrand->findText(brand));
        w.cboBrand_LostFocus();
        if (model.isEmpty())
            return;
        w.cboModels_GotFocus();
        w.cboModels->setEditText(model);
        w.cboModels->activated(w.cboModels->findText(model));
        w.cboModels_LostFocus();
        if (type.isEmpty())
            return;
        w.cboVKT_GotFocus();
        w.cboVKT->setCurrentIndex(w.cboVKT->findText(type));
        w.cboVKT_Click();
        w.cboVKT_LostFocus();
    }

    QStringList kitColumn(const frmVKT& w, int col)
    {
        QStringList out;
        for (int r = 1; r <= w.kitSheet().rowCount(); ++r)
            out << w.kitSheet().text(r, col);
        return out;
    }

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        LookupWindows::registerWindows();
    }

    void init()
    {
        qt::clearSettings();
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        Xwdeclr::reset();
        XwWindows::clearShownLog();
    }

    void cleanup()
    {
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        QCOMPARE(messages().unusedAnswers(), 0);
        QVERIFY(messages().problems().isEmpty());
        m_fakes.reset();
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void openingFindsTheStepAndListsBrandsWithKits_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("addShown");
        QTest::newRow("from the start window: no add button") << "" << false;
        QTest::newRow("from the custom job editor: add button") << "Custom Job Editor" << true;
    }
    void openingFindsTheStepAndListsBrandsWithKits()
    {
        QFETCH(QString, account);
        QFETCH(bool, addShown);
        addKitTables();
        frmVKT* w = open(account);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), " VKT Selection Form ");
        QCOMPARE(int(Xwdeclr::VktKeyStep), int(kStep));
        QCOMPARE(items(w->cboBrand), QStringList({"Other Make", "Torvan"}));
        QCOMPARE(w->cmdAdd->isVisibleTo(w), addShown);
        QVERIFY(!w->cmdAdd->isEnabled());
    }

    void noKitChartClosesTheWindow()
    {
        db::insertRows(m_db, db::vktkey::table, {db::vktkey::Key}, {{scr(Encoder::kitCheckText())}});
        open();
        QCOMPARE(messages().last().text, "error encountered with the VKT database - exiting form");
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmVKT));
    }

    // Scrambled codes that differ only in case belong to different brands.
    void modelRangesOfTheChosenBrandOnly_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QStringList>("models");
        QTest::addColumn<QString>("code");
        QTest::newRow("Torvan") << "Torvan" << QStringList{"FB15", "FG20-30"} << "TVN";
        QTest::newRow("code in the other case") << "Other Make" << QStringList{"OM-1"} << "";
        QTest::newRow("no brand row: nothing, code unchanged") << "Nobody" << QStringList{} << "   ";
    }
    void modelRangesOfTheChosenBrandOnly()
    {
        QFETCH(QString, brand);
        QFETCH(QStringList, models);
        QFETCH(QString, code);
        addKitTables();
        frmVKT* w = open();
        choose(*w, brand);
        w->cboModels_GotFocus();
        QCOMPARE(items(w->cboModels), models);
        if (!code.isEmpty())
            QCOMPARE(Xwdeclr::VktBrandCode, code);
        QCOMPARE(Xwdeclr::ProposalBrand, QString()); // the lookup keeps its brand to itself
    }

    void kitGridAndDescription()
    {
        addKitTables();
        frmVKT* w = open("C1");
        choose(*w, "Torvan", "FG20-30", "Brake Kit");
        QCOMPARE(items(w->cboVKT), QStringList({"Brake Kit", "Tune Up"}));
        QCOMPARE(kitColumn(*w, 3), QStringList({"12345", "1234567"}));
        QCOMPARE(kitColumn(*w, 1), QStringList({"S1", "S2"}));
        QCOMPARE(w->currentKit(), "12345");
        QCOMPARE(w->kitDescription(), "FG20-30 Brake Kit");
        QVERIFY(w->cmdAdd->isEnabled());
        w->grdKits_Click(2, 1);
        QCOMPARE(w->currentKit(), "1234567");
    }

    // Opened and gone on with the keyboard, focus events and all, as a person meets it: no
    // question at opening; the brand left with Tab lands in the model box (leaving a box whose
    // text names an entry is no choice from its list, which would move on once more); a model
    // range typed and left stays, and its kit types are listed.
    void keyboardRun()
    {
        addKitTables();
        frmVKT* w = open("1001");
        QWidget* top = w->window();
        // A list dropping down takes the window's activation here: close it and come back.
        auto backToWindow = [&](QComboBox* box) {
            qt::settle();
            box->hidePopup();
            top->activateWindow();
            return QTest::qWaitForWindowActive(top);
        };
        if (!backToWindow(w->cboBrand))
            QSKIP("no window activation on this platform");
        QCOMPARE(messages().texts(), QStringList());
        QTRY_VERIFY(w->cboBrand->hasFocus());
        QCOMPARE(w->cboBrand->currentText(), "Torvan");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(w->cboModels->hasFocus());
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(items(w->cboModels), QStringList({"FB15", "FG20-30"}));
        QTest::keyClicks(QApplication::focusWidget(), "FG2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(w->cboVKT->hasFocus());
        QCOMPARE(w->cboModels->currentText(), "FG20-30"); // the range typed stays
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(items(w->cboVKT), QStringList({"Brake Kit", "Tune Up"}));
    }

    // The kit window over the kit tables, active, its brand list closed; null without window
    // activation.
    frmVKT* openActive()
    {
        addKitTables();
        frmVKT* w = open("1001");
        QWidget* top = w->window();
        qt::settle();
        w->cboBrand->hidePopup();
        top->activateWindow();
        return QTest::qWaitForWindowActive(top) ? w : nullptr;
    }

    // The three boxes typed into by a fast typist, keys overlapping, each box's list down as it is
    // entered: the keys go to the box and complete its entry; Ctrl+A over the proposed brand
    // starts it anew; Tab moves on and the kits of the type load.
    void typedAheadWithOverlappingKeys()
    {
        frmVKT* w = openActive();
        if (!w)
            QSKIP("no window activation on this platform");
        QTRY_VERIFY(w->cboBrand->hasFocus());
        rollover::selectAll(w->cboBrand);
        rollover::type(w->cboBrand, "to");
        QCOMPARE(w->cboBrand->currentText(), "Torvan");
        QCOMPARE(w->cboBrand->lineEdit()->selectedText(), "rvan");
        QTest::keyClick(rollover::keyTarget(w->cboBrand), Qt::Key_Tab);
        QTRY_VERIFY(w->cboModels->view()->isVisible());
        rollover::type(w->cboModels, "fg");
        QCOMPARE(w->cboModels->currentText(), "FG20-30");
        QCOMPARE(w->cboModels->lineEdit()->selectedText(), "20-30");
        QTest::keyClick(rollover::keyTarget(w->cboModels), Qt::Key_Tab);
        QTRY_VERIFY(w->cboVKT->view()->isVisible());
        rollover::type(w->cboVKT, "Tu");
        QCOMPARE(w->cboVKT->currentText(), "Tune Up");
        QTest::keyClick(rollover::keyTarget(w->cboVKT), Qt::Key_Tab);
        QTRY_VERIFY(w->grdKits->hasFocus());
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(kitColumn(*w, 3), QStringList{"12345678"});
        QCOMPARE(w->kitDescription(), "FG20-30 Tune Up");
    }

    // The brand proposed at opening is not typed by the clerk: keys typed over it start the brand
    // anew.
    void typedOverTheProposedBrand()
    {
        frmVKT* w = openActive();
        if (!w)
            QSKIP("no window activation on this platform");
        QTRY_VERIFY(w->cboBrand->hasFocus());
        QCOMPARE(w->cboBrand->currentText(), "Torvan");
        rollover::type(w->cboBrand, "ot");
        QCOMPARE(w->cboBrand->currentText(), "Other Make");
        QCOMPARE(w->cboBrand->lineEdit()->selectedText(), "her Make");
        QTest::keyClick(rollover::keyTarget(w->cboBrand), Qt::Key_Tab);
        QTRY_VERIFY(w->cboModels->view()->isVisible());
        QCOMPARE(w->cboBrand->currentText(), "Other Make");
        QCOMPARE(items(w->cboModels), QStringList{"OM-1"});
        QCOMPARE(messages().texts(), QStringList());
    }

    // A choice from a box's open list, by a click on the entry or by Down and Enter.
    void pickFromOpenList(QComboBox* box, const QString& entry, bool mouse)
    {
        QTRY_VERIFY(box->view()->isVisible());
        QAbstractItemView* list = box->view();
        const QModelIndex index = list->model()->index(box->findText(entry), 0);
        if (mouse) {
            list->scrollTo(index);
            const QPoint at = list->visualRect(index).center();
            QTest::mouseMove(list->viewport(), at);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        } else {
            while (list->currentIndex().row() != index.row()) {
                const Qt::Key key = list->currentIndex().row() < index.row() ? Qt::Key_Down : Qt::Key_Up;
                QTest::keyClick(list, key);
            }
            QTest::keyClick(list, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
    }

    // Model range and kit type chosen from their open lists, as a person does at the keyboard or
    // with the mouse: each choice moves on once, and the kit type chosen loads its kits into a grid
    // that can be used, without a question on the way.
    void choosingFromTheOpenLists_data()
    {
        QTest::addColumn<bool>("modelByEnter"); // else typed and left with Tab
        QTest::addColumn<bool>("typeByMouse"); // else Down and Enter
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("kits");
        QTest::newRow("kit type clicked") << false << true << "Tune Up" << QStringList{"12345678"};
        QTest::newRow("kit type by Down, Enter") << false << false << "Tune Up" << QStringList{"12345678"};
        QTest::newRow("model range by Enter, kit type by Enter")
            << true << false << "Brake Kit" << QStringList{"12345", "1234567"};
        QTest::newRow("model range by Enter, kit type clicked")
            << true << true << "Brake Kit" << QStringList{"12345", "1234567"};
    }
    void choosingFromTheOpenLists()
    {
        QFETCH(bool, modelByEnter);
        QFETCH(bool, typeByMouse);
        QFETCH(QString, type);
        QFETCH(QStringList, kits);
        frmVKT* w = openActive();
        if (!w)
            QSKIP("no window activation on this platform");
        QTRY_VERIFY(w->cboBrand->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(w->cboModels->hasFocus());
        QTRY_VERIFY(w->cboModels->view()->isVisible()); // reached by Tab, its list opens
        if (modelByEnter) {
            pickFromOpenList(w->cboModels, "FG20-30", false);
        } else {
            w->cboModels->hidePopup();
            QTest::keyClicks(QApplication::focusWidget(), "FG2");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTRY_VERIFY(w->cboVKT->hasFocus());
        QCOMPARE(w->cboModels->currentText(), "FG20-30");
        QCOMPARE(messages().texts(), QStringList());
        pickFromOpenList(w->cboVKT, type, typeByMouse);
        QTRY_VERIFY(w->grdKits->hasFocus());
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(w->cboVKT->currentText(), type);
        QCOMPARE(kitColumn(*w, 3), kits);
        QVERIFY(w->grdKits->isEnabled());
        QCOMPARE(w->kitDescription(), "FG20-30 " + type);
        QVERIFY(w->cmdView->isEnabled());
    }

    // Under a window manager the opening list takes the focus of its box's text, and the box then
    // reports that text as activated: no one chose, so the focus stays in the box.
    void openingListIsNoChoice()
    {
        addKitTables();
        frmVKT* w = open("1001");
        QWidget* top = w->window();
        qt::settle();
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top))
            QSKIP("no window activation on this platform");
        w->cboBrand->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w->cboBrand->hasFocus());
        w->cboBrand->showPopup();
        QTRY_VERIFY(w->cboBrand->view()->isVisible());
        w->cboBrand->setEditText(w->cboBrand->itemText(w->cboBrand->count() - 1));
        emit w->cboBrand->lineEdit()->editingFinished();
        qt::settle();
        QVERIFY(!w->cboModels->hasFocus());
        QVERIFY(w->cboBrand->view()->isVisible());
        QCOMPARE(messages().texts(), QStringList());
    }

    // The brand box's list opens on the entry the box reads, whether proposed at opening or
    // typed over an earlier choice, not on the first entry or the one chosen before.
    void listOpensOnTheBoxText_data()
    {
        QTest::addColumn<QString>("chosenBefore");
        QTest::addColumn<QString>("typed");
        QTest::newRow("proposed at opening") << "" << "";
        QTest::newRow("typed over another brand chosen") << "Other Make" << "Torvan";
        QTest::newRow("typed in other letter case") << "Torvan" << "other make";
    }
    void listOpensOnTheBoxText()
    {
        QFETCH(QString, chosenBefore);
        QFETCH(QString, typed);
        addKitTables();
        frmVKT* w = open();
        QComboBox* box = w->cboBrand;
        box->hidePopup();
        if (!chosenBefore.isEmpty())
            box->setCurrentIndex(box->findText(chosenBefore));
        if (!typed.isEmpty())
            box->setEditText(typed);
        const QString reads = box->currentText();
        QVERIFY(!reads.isEmpty());
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        QCOMPARE(box->view()->currentIndex().data().toString().toLower(), reads.toLower());
        QVERIFY(box->view()->selectionModel()->isSelected(box->view()->currentIndex()));
        box->hidePopup();
    }

    // A kit type given after the question about an empty one: the grid it fills can be used.
    void gridUsableAfterTheQuestionForAType()
    {
        addKitTables();
        frmVKT* w = open("1001");
        choose(*w, "Torvan", "FG20-30");
        w->LoadKitGrid(); // the type box left empty
        QVERIFY(!w->grdKits->isEnabled());
        w->cboVKT->setEditText("Brake Kit");
        w->LoadKitGrid();
        QCOMPARE(kitColumn(*w, 3), QStringList({"12345", "1234567"}));
        QVERIFY(w->grdKits->isEnabled());
        QCOMPARE(messages().texts(), QStringList({"VKT kit type must be selected"}));
    }

    // A check value that fits no step: every text shows as stored, without a message.
    void noFittingStepShowsTextsAsStored()
    {
        addKitTables("no such key");
        frmVKT* w = open();
        QCOMPARE(int(Xwdeclr::VktKeyStep), 0);
        QVERIFY(items(w->cboBrand).contains(scr("Torvan")));
        QCOMPARE(messages().count(), 0);
    }

    void contents_data()
    {
        QTest::addColumn<QString>("kit");
        QTest::addColumn<QStringList>("parts"); // empty: the message
        QTest::newRow("unscrambled part numbers") << "12345" << QStringList{"00123AB", "SPRING-9"};
        QTest::newRow("leading zeros: the same kit") << "0012345" << QStringList{"00123AB", "SPRING-9"};
        QTest::newRow("no contents") << "1234567" << QStringList{};
    }
    void contents()
    {
        QFETCH(QString, kit);
        QFETCH(QStringList, parts);
        addKitTables();
        frmVKT* w = open();
        choose(*w, "Torvan", "FG20-30", "Brake Kit");
        if (kit == "0012345")
            w->kitSheet().setText(1, 3, kit);
        w->grdKits_Click(kit == "1234567" ? 2 : 1, 3);
        w->cmdView_Click();
        if (parts.isEmpty()) {
            QCOMPARE(messages().last().text, "Kit componets not listed in database");
            QCOMPARE(w->currentKit(), "0");
            QVERIFY(!w->picContents->isVisibleTo(w));
            return;
        }
        QVERIFY(w->picContents->isVisibleTo(w));
        QCOMPARE(w->lblContents->text(), "Kit " + kit + " - Kit Contents");
        QStringList shown;
        for (int r = 1; r <= w->contentsSheet().rowCount(); ++r)
            shown << w->contentsSheet().text(r, 1);
        shown.sort(); // the order of the scrambled texts
        QCOMPARE(shown, parts);
        QVERIFY(w->cmdPrint->isVisibleTo(w));
        w->cmdExit_Click(); // &Return closes the panel, not the window
        QVERIFY(!w->picContents->isVisibleTo(w));
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmVKT));
    }

    // A contents read that fails is shown; the panel stays hidden and the kit stays chosen.
    void unreadableContents()
    {
        addKitTables();
        frmVKT* w = open();
        choose(*w, "Torvan", "FG20-30", "Brake Kit");
        w->grdKits_Click(1, 3);
        db::exec(m_db, db::sqlText(m_db, "DROP TABLE {VKTcontents}"));
        w->cmdView_Click();
        QCOMPARE(messages().count(), 1);
        QVERIFY2(messages().last().text.startsWith("Error "), qPrintable(messages().last().text));
        QCOMPARE(w->currentKit(), "12345");
        QVERIFY(!w->picContents->isVisibleTo(w));
    }

    void addingAKit_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("gridRows");
        QTest::addColumn<QString>("handed"); // kit number handed on; empty: nothing
        QTest::addColumn<QStringList>("shown");
        const QString noPrice = "Unable to locate kit price, use Corvix catalog or contact Torvan Company.";
        QTest::newRow("PM editor: padded number") << "frmPMjob" << 1 << 10 << "0012345" << QStringList{};
        QTest::newRow("job window: padded, confirmed")
            << "JobForm" << 1 << 10 << "0012345" << QStringList{"Kit number 0012345 added to job"};
        QTest::newRow("seven characters unchanged, no price")
            << "JobForm" << 2 << 10 << "1234567" << QStringList{noPrice, "Kit number 1234567 added to job"};
        QTest::newRow("full grid: no confirmation")
            << "JobForm" << 1 << 0 << "" << QStringList{"Can not add additional parts to this proposal"};
        QTest::newRow("no window answers: no confirmation") << "CustmJob" << 1 << 10 << "" << QStringList{};
    }
    void addingAKit()
    {
        QFETCH(QString, word);
        QFETCH(int, row);
        QFETCH(int, gridRows);
        QFETCH(QString, handed);
        QFETCH(QStringList, shown);
        addKitTables();
        namespace p = db::priceoem;
        db::insertRows(m_db, p::table, {p::Mfr, p::PartNo, p::Price}, {{"TVN", "0012345", 10.99}});
        Xwdeclr::MarkUpFactor = 1.3;
        Xwdeclr::PriceFactor = 1;
        JobDouble job;
        job.rows = gridRows;
        PMDouble pm;
        PartHandOff::registerReceiver(PartHandOff::JobForm, &job);
        PartHandOff::registerKitReceiver(&pm);
        frmVKT* w = open("C1");
        w->setSourceForm(word);
        choose(*w, "Torvan", "FG20-30", "Brake Kit");
        w->grdKits_Click(row, 1);
        w->cmdAdd_Click();
        PartHandOff::unregisterReceiver(PartHandOff::JobForm, &job);
        PartHandOff::unregisterKitReceiver(&pm);
        if (word == "frmPMjob") {
            QCOMPARE(pm.kits, QStringList{handed});
            qt::settle();
            QVERIFY(!XwWindows::loaded(XwWindows::Window::frmVKT)); // handed on, the lookup returns
        } else if (!handed.isEmpty()) {
            QCOMPARE(job.added.size(), 1);
            QCOMPARE(job.added[0].PartNum, handed);
            QCOMPARE(job.added[0].Descrip, "FG20-30 Brake Kit");
            QCOMPARE(job.added[0].Price, handed == "0012345" ? 14.28 : 0.0); // 14.287 cut
        } else {
            QCOMPARE(job.added.size(), 0);
        }
        QStringList texts = messages().texts();
        QCOMPARE(texts, shown);
    }

    // A kit goes only to the job window the lookup was opened for: once that one has closed and
    // another took its word, the kit goes nowhere, the clerk is told and the lookup closes.
    void aKitGoesOnlyToItsOwnJobWindow()
    {
        addKitTables();
        namespace p = db::priceoem;
        db::insertRows(m_db, p::table, {p::Mfr, p::PartNo, p::Price}, {{"TVN", "0012345", 10.99}});
        JobDouble first;
        JobDouble second;
        PartHandOff::registerReceiver(PartHandOff::JobCust, &first);
        frmVKT* w = open("C1");
        w->setSourceForm(PartHandOff::JobCust);
        PartHandOff::unregisterReceiver(PartHandOff::JobCust, &first);
        PartHandOff::registerReceiver(PartHandOff::JobCust, &second);
        choose(*w, "Torvan", "FG20-30", "Brake Kit");
        w->grdKits_Click(1, 1);
        w->cmdAdd_Click();
        PartHandOff::unregisterReceiver(PartHandOff::JobCust, &second);
        QCOMPARE(first.added.size() + second.added.size(), 0);
        QCOMPARE(messages().texts(), QStringList{"This job is no longer part of the proposal being built. Nothing was saved."});
        QCOMPARE(messages().last().icon, platform::Icon::Information);
        qt::settle();
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmVKT));
    }
};

XW_TEST_MAIN(tst_frmVKT, true)
#include "tst_frmVKT.moc"
