// The budget PM window, the finding and building of a truck's PM job, the PM job editor and the
// series code selector on a real database; the windows of other subsystems are doubles.
#include "../RolloverTyping.h"
#include "../QuotingFixture.h"

#include "CustomerWindows.h"
#include "MaintenanceWindows.h"
#include "PMStore.h"
#include "PMTruckOptions.h"
#include "TruckPM.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwSupprtAgreements.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/BrandTable.h"
#include "db/CustPMdataTable.h"
#include "db/CustPMsummaryTable.h"
#include "db/DbError.h"
#include "db/FluidsTable.h"
#include "db/PMJobDefinitionTable.h"
#include "db/PMJobIndexTable.h"
#include "db/PMJobTemplateTable.h"
#include "db/PMKitsTable.h"
#include "db/PriceOEMTable.h"
#include "db/TruckTable.h"
#include "db/ZcodeTable.h"
#include "fakes/ScopedFakes.h"
#include "frmBudgetPM.h"
#include "frmPMSeries.h"
#include "frmPMjob.h"
#include "frmPMselect.h"
#include "frmTruckData.h"
#include "frmXwMDI.h"
#include "db/PartsTypeTable.h"
#include "links/PMPartListLink.h"
#include "links/VKTLink.h"
#include "platform/ProgramTitle.h"
#include "platform/SheetPrinter.h"
#include "platform/SheetView.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QScrollBar>
#include <QTest>
#include <optional>

namespace t = db::tbltruck;
namespace c = db::custpmdata;

namespace {

// The blank PM parts form of another subsystem: what it was told before it was shown.
QStringList g_whatFor;

class PartListDouble : public QDialog, public PMPartListLink
{
public:
    void setWhatFor(const QString& text) override { g_whatFor << text; }
};

class VKTDouble : public QWidget, public VKTLink
{
public:
    QString sourceForm;
    void setSourceForm(const QString& word) override { sourceForm = word; }
};

QStringList gridColumn(const QAbstractItemView* grid, int column)
{
    QStringList out;
    const QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString text = model->index(r, column).data().toString();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

QString cellText(const QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

const QDateTime kTemplateTime(QDate(2026, 3, 2), QTime(10, 15, 30));

} // namespace

class tst_maintenanceWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<qt::StandIns> m_standIns;
    // What a modal frmPMSeries does while "shown"; nothing when empty.
    std::function<void(frmPMSeries&)> m_seriesScript;
    int m_seriesShown = 0;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    void addTruck(const QString& serial, const QVariantHash& more = {})
    {
        db::RecordSet rs = clsTruckFetcher(m_db).GetEmpty();
        rs.setValue(t::CustNo, "C1");
        rs.setValue(t::SerialNumber, serial);
        rs.setValue(t::CustomerSerialNo, "U" + serial.right(3));
        rs.setValue(t::BrandID, "TV");
        rs.setValue(t::ModelNo, "FG25");
        for (auto it = more.begin(); it != more.end(); ++it)
            rs.setValue(it.key(), it.value());
        if (!clsTruckModifier(m_db).Save(rs))
            qFatal("truck not written");
    }

    // A truck with every option, ready to be matched without the options panel.
    void addCompleteTruck(const QString& serial, const QString& code, const QVariantHash& more = {})
    {
        QVariantHash all{{t::PMSeriesCode, code}, {t::SeriesCode, code}, {t::Engine, "k21"}, {t::PowerType, "GAS"},
                         {t::IgnitionType, "STD"}, {t::Transmission, "PS"}};
        for (auto it = more.begin(); it != more.end(); ++it)
            all[it.key()] = it.value();
        addTruck(serial, all);
    }

    void addPMLine(const QString& serial, const QString& level, const QString& partNo, qint32 budget = 0)
    {
        db::insertRows(m_db, c::table,
                       {c::XwCustID, c::TruckSN, c::RepID, c::CreationTime, c::PMtype, c::Mfr, c::PartNo, c::Description,
                        c::PartType, c::Qty, c::Price},
                       {{budget, serial, 3, Xwdeclr::NoPMJobTime, level, "TVN", partNo, "Part " + partNo, "P", 1, 0}});
    }

    void addKit(const QString& series, int fuel, int ignition, const QString& engine, const QString& bService)
    {
        namespace k = db::pmkits;
        db::insertRows(m_db, k::table,
                       {k::Series, k::Fuel_Type, k::Ignition, k::Engine, k::Trans_code, k::Other, k::B_Service,
                        k::C_Service, k::D_Service, k::fluidPartNo("B", "Eng Oil"), k::fluidQty("B", "Eng Oil"),
                        k::fluidPartNo("D", "Antifreeze"), k::fluidQty("D", "Antifreeze")},
                       {{series, fuel, ignition, engine, "PS", "", bService, bService + "C", bService + "D", "OIL5",
                         5.4, "AF9", 2}});
    }

    void addGenericTemplate()
    {
        namespace g = db::pmjobtemplate;
        db::insertRows(m_db, g::table, {g::PMType, g::Mfr, g::PartNo, g::Description, g::PartType, g::Qty},
                       {{"B", "TVN", "G100", "Oil Filter", "P", 1},
                        {"B", "TVN", "", "Inspect forks", "P", 1},
                        {"P", "TVN", "G200", "Air Filter", "P", 1},
                        {"C", "TVN", "G300", "Hydraulic Filter", "P", 2}});
    }

    int count(const QString& table, const QString& where = QString(), const QVariantList& params = {})
    {
        return db::scalar(m_db, db::sqlText(m_db, "SELECT COUNT(*) FROM {" + table + "}" + where), params).toInt();
    }

    frmBudgetPM* openBudget()
    {
        Xwdeclr::AccountNumber = "C1";
        Xwdeclr::CustomerName = "Acme Lift";
        XwWindows::show(XwWindows::Window::frmBudgetPM);
        return qobject_cast<frmBudgetPM*>(XwWindows::loaded(XwWindows::Window::frmBudgetPM));
    }

    int rowOf(frmBudgetPM& w, const QString& serial)
    {
        for (int r = 0; r < w.fplstTrucks->model()->rowCount(); ++r)
            if (cellText(w.fplstTrucks, r, 3) == serial)
                return r;
        qFatal("truck not listed");
        return -1;
    }

    void pick(frmBudgetPM& w, const QString& serial) { w.fplstTrucks_Click(rowOf(w, serial)); }

    frmPMjob* editor() { return qobject_cast<frmPMjob*>(XwWindows::loaded(XwWindows::Window::frmPMjob)); }

    // The PM editor of one truck with its lines (level, part number) and the part types, opened in
    // the frame shown, the frame then made the active window (active: whether it became so). Null
    // when no editor opened.
    frmPMjob* openEditorOnOneTruck(frmXwMDI& frame, const QList<std::pair<QString, QString>>& lines, bool& active)
    {
        namespace pt = db::partstype;
        db::insertRows(m_db, pt::table, {pt::Type_Code, pt::Type_Desc}, {{"P", "Parts"}, {"F", "Fluids"}});
        addTruck("SN-001", {{t::PMSeriesCode, "Z1"}});
        for (const auto& [level, partNo] : lines)
            addPMLine("SN-001", level, partNo);
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame))
            return nullptr;
        frmBudgetPM* budget = openBudget();
        pick(*budget, "SN-001");
        budget->cmdEditPM_Click();
        frmPMjob* e = editor();
        if (e) {
            frame.activateWindow();
            active = QTest::qWaitForWindowActive(&frame);
        }
        return e;
    }

    // Truck GB104 with its job and summary (Basic 4) under budget key 5 is picked in the key-0
    // budget, its job opened and saved, Basic 7 stored, priced and saved: the job and the summary
    // are the key-0 budget's now. The windows stay open.
    void takeOverIntoKeyZero()
    {
        namespace s = db::custpmsummary;
        addCompleteTruck("GB104", "Z1");
        addPMLine("GB104", "B", "100", 5);
        addPMLine("GB104", "P", "200", 5);
        addPMLine("GB104", "C", "300", 5);
        db::insertRows(m_db, s::table, {s::QuoteNo, s::CustID, s::TruckID, s::TruckSN, s::BjobQty, s::CjobQty, s::DjobQty},
                       {{"500", 5, "U104", "GB104", 4, 1, 1}});
        namespace p = db::priceoem;
        db::insertRows(m_db, p::table, {p::Mfr, p::PartNo, p::Price, p::Description},
                       {{"TVN", "100", 10, "Filter"}, {"TVN", "200", 20, "Belt"}, {"TVN", "300", 30, "Pump"}});
        // The real pricing window.
        m_standIns.reset();
        XwWindows::registerWindow(XwWindows::Window::frmPMselect, XwWindows::Kind::Child, [] { return new frmPMselect; });

        Xwdeclr::CurrentQuoteKey = 0;
        frmBudgetPM* w = openBudget();
        pick(*w, "GB104");
        QCOMPARE(w->txtBqty->text(), "4");
        QTest::mouseClick(w->cmdEditPM, Qt::LeftButton);
        frmPMjob* e = editor();
        QVERIFY(e);
        e->cmdCompPM_Click();
        // The save picks the truck again, which reads its counts anew.
        Xwdeclr::PMTrucks[0]->BjobCount = -1;
        QVERIFY(e->cmdSave_Click());
        QTRY_COMPARE(Xwdeclr::PMTrucks[0]->BjobCount, qint16(4));
        QCOMPARE(count(c::table, " WHERE {XwCustID} = 0"), 3);
        w->optQtyLabor_Click();
        w->txtBqty->setText("7");
        w->cmdStoreQty_Click();
        // At the maker's list prices.
        Xwdeclr::MarkUpFactor = 1;
        Xwdeclr::PriceFactor = 1;
        w->cmdPriceJobs_Click();
        auto* pricing = qobject_cast<frmPMselect*>(XwWindows::loaded(XwWindows::Window::frmPMselect));
        QVERIFY(pricing);
        QVERIFY(pricing->mnuSaveAll_Click());
        QCOMPARE(messages().count(), 0);
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'GB104'"), 1);
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'GB104' AND {CustID} = 0 AND {BjobQty} = 7"), 1);
    }

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        customers::registerWindows();
        maintenance::registerWindows();
        XwWindows::registerWindow(XwWindows::Window::frmPMPartList, XwWindows::Kind::Modal, [] { return new PartListDouble; });
        XwWindows::registerWindow(XwWindows::Window::frmVKT, XwWindows::Kind::Child, [] { return new VKTDouble; });
        XwWindows::setModalRunner([this](QDialog& d) {
            if (auto* series = qobject_cast<frmPMSeries*>(&d)) {
                ++m_seriesShown;
                if (m_seriesScript)
                    m_seriesScript(*series);
            }
            return 0;
        });
    }

    void cleanupTestCase() { XwWindows::setModalRunner({}); }

    void init()
    {
        qt::clearSettings();
        XwSettings::save(XwSettings::RepID, "5");
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_fakes->clock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 30, 700)));
        m_standIns = std::make_unique<qt::StandIns>();
        m_standIns->add(XwWindows::Window::frmPMselect);
        XwWindows::clearShownLog();
        Xwdeclr::reset();
        g_whatFor.clear();
        m_seriesScript = {};
        m_seriesShown = 0;
        namespace d = db::dlrdata;
        db::insertRows(m_db, d::table, {d::DEALERSHIP_NAME, d::ServRate(1), d::BasicPMTime, d::PlusPMTime, d::CompPMTime},
                       {{"Test Lift Trucks", 62.5, 2, 3, 9}});
        db::insertRows(m_db, db::tblbrand::table,
                       {db::tblbrand::BrandId, db::tblbrand::MakeCode, db::tblbrand::BrandName, db::tblbrand::Brand},
                       {{1, "T", "TORVAN", "TV"}, {2, "H", "HYSTER", "HY"}, {3, "DLR", "DEALER", "DL"}, {4, "Q", "QUIET", "QU"}});
        db::insertRows(m_db, db::fluids::table, {db::fluids::PartNo, db::fluids::Description},
                       {{"OIL5", "Engine Oil 5W30"}, {"HYD1", "Hydraulic Oil"}});
    }

    void cleanup()
    {
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        m_standIns.reset();
        qt::settle();
        QCOMPARE(messages().unusedAnswers(), 0);
        QVERIFY(messages().problems().isEmpty());
        m_fakes.reset();
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    // ---- Opening -------------------------------------------------------------------------------

    void openingListsTheTrucksAndPresetsTheCounts()
    {
        addTruck("SN-001", {{t::SeriesCode, "Z1"}, {t::Engine, "K21"}, {t::PowerType, "GAS"}});
        addTruck("SN-002");
        frmBudgetPM* w = openBudget();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), " Budget PM ");
        QCOMPARE(w->fplstTrucks->model()->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < w->fplstTrucks->model()->columnCount(); ++c)
            headers << w->fplstTrucks->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Unit ID", "Brand", "Model", "SN", "Z Code", "Engine", "Fuel Type", "Ignition",
                                       "Transmission"}));
        QCOMPARE(cellText(w->fplstTrucks, 0, 4), "Z1");
        QCOMPARE(w->txtBhours->text(), "2");
        QCOMPARE(w->txtDhours->text(), "9");
        QCOMPARE(int(Xwdeclr::PMTrucks.size()), 2);
        QCOMPARE(Xwdeclr::PMTrucks[0]->BjobCount, qint16(10));
        QCOMPARE(exact(Xwdeclr::PMTrucks[0]->DJobTime), exact(9));
        QCOMPARE(exact(Xwdeclr::ZonePMRate), exact(62.5));
        QVERIFY(!w->cmdEditPM->isEnabled());
        QVERIFY(!w->fraParts->isEnabled());
        // Nothing picked yet: entry 0 has no serial, so pricing asks first.
        messages().answer(platform::Answer::No);
        w->cmdPriceJobs_Click();
        QCOMPARE(messages().last().title, "Proposal Error?");
        QVERIFY(!XwWindows::shownLog().contains("frmPMselect"));
    }

    void repIdPrompt_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0") << std::optional<QString>("0") << "0";
        QTest::newRow("1") << std::optional<QString>("1") << "1";
        QTest::newRow("32767") << std::optional<QString>("32767") << "32767";
        QTest::newRow("32768") << std::optional<QString>("32768") << "0";
        QTest::newRow("x") << std::optional<QString>("x") << "0";
        QTest::newRow("empty") << std::optional<QString>("") << "0";
        QTest::newRow("cancel") << std::optional<QString>() << "0";
    }
    void repIdPrompt()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, stored);
        XwSettings::save(XwSettings::RepID, "0");
        messages().answerInput(answer);
        frmBudgetPM* w = openBudget();
        QCOMPARE(messages().inputs().size(), 1);
        QCOMPARE(messages().inputs()[0].title, "Enter Rep. ID code");
        QVERIFY(messages().inputs()[0].prompt.endsWith("Please enter a number between 1 and 32767"));
        QCOMPARE(XwSettings::get(XwSettings::RepID), stored);
        QCOMPARE(Xwdeclr::CurrentRepID, qint16(stored.toInt()));
        QCOMPARE(w != nullptr, stored != "0");
    }

    // ---- Picking trucks --------------------------------------------------------------------------

    // Each truck brings its own options; a truck without them starts from "not given", never
    // from the truck picked before.
    void trucksPickedInSequence_data()
    {
        QTest::addColumn<QVariantHash>("first");
        QTest::addColumn<QVariantHash>("second");
        QTest::addColumn<QList<int>>("options"); // fuel, ignition, transmission of the second
        QTest::addColumn<QString>("code");
        QTest::newRow("HEI then standard")
            << QVariantHash{{t::IgnitionType, "HEI"}} << QVariantHash{{t::IgnitionType, "STD"}} << QList<int>{-1, 1, -1}
            << "";
        QTest::newRow("HEI then none") << QVariantHash{{t::IgnitionType, "hei"}} << QVariantHash{} << QList<int>{-1, -1, -1}
                                       << "";
        QTest::newRow("powershift then standard")
            << QVariantHash{{t::Transmission, "PS"}} << QVariantHash{{t::Transmission, "STD"}} << QList<int>{-1, -1, 0} << "";
        QTest::newRow("coded then empty Z Code")
            << QVariantHash{{t::SeriesCode, "Z9"}, {t::PowerType, "DSL"}} << QVariantHash{} << QList<int>{-1, -1, -1} << "";
        QTest::newRow("number ignition") << QVariantHash{} << QVariantHash{{t::IgnitionType, "0"}, {t::PowerType, "LPG"}}
                                         << QList<int>{2, 0, -1} << "";
        QTest::newRow("own PM code first") << QVariantHash{}
                                           << QVariantHash{{t::SeriesCode, "Z1"}, {t::PMSeriesCode, "Z2"}}
                                           << QList<int>{-1, -1, -1} << "Z2";
    }
    void trucksPickedInSequence()
    {
        QFETCH(QVariantHash, first);
        QFETCH(QVariantHash, second);
        QFETCH(QList<int>, options);
        QFETCH(QString, code);
        addTruck("SN-001", first);
        addTruck("SN-002", second);
        addPMLine("SN-001", "B", "1");
        addPMLine("SN-002", "B", "2");
        frmBudgetPM* w = openBudget();
        pick(*w, "SN-001");
        pick(*w, "SN-002");
        QCOMPARE((QList<int>{w->fuel(), w->ignition(), w->transmission()}), options);
        QCOMPARE(w->pmCode(), code);
        QCOMPARE(Xwdeclr::TruckSerial, "SN-002");
        QCOMPARE(w->currentEntry(), 1);
        QCOMPARE(Xwdeclr::PMTrucks[1]->PMcode, code);
        QCOMPARE(messages().count(), 0);
    }

    // The saved job is found by its serial whatever budget it was saved under; its counts come
    // from its summary row; each level shows its own lines and those below it.
    void savedJobIsFoundAndShownByLevel()
    {
        addTruck("SN-001");
        addPMLine("SN-001", "C", "300", 77);
        addPMLine("SN-001", "B", "100", 77);
        addPMLine("SN-001", "P", "200", 77);
        namespace s = db::custpmsummary;
        db::insertRows(m_db, s::table,
                       {s::CustID, s::TruckSN, s::BjobQty, s::CjobQty, s::DjobQty, s::BjobLaborTime, s::CjobLaborTime,
                        s::DjobLaborTime, s::PMLaborRate},
                       {{77, "SN-001", 6, 2, 1, 1.25, 3.5, 7, 55}});
        frmBudgetPM* w = openBudget();
        pick(*w, "SN-001");
        QCOMPARE(messages().count(), 0);
        QVERIFY(w->cmdEditPM->isEnabled());
        const TruckPM& entry = *Xwdeclr::PMTrucks[0];
        QCOMPARE(entry.TruckSN, "SN-001");
        QCOMPARE(entry.TruckID, "U001");
        QCOMPARE(entry.lineCount(), 3);
        QCOMPARE(entry.BjobCount, qint16(6));
        QCOMPARE(exact(entry.CJobTime), exact(3.5));
        QCOMPARE(exact(entry.PMLaborRate), exact(55));
        QCOMPARE(w->txtBqty->text(), "6");
        QCOMPARE(w->lblPMrate->text(), "PM Labor Rate = $62.50");
        QVERIFY(w->optLevel[0]->isChecked());
        QCOMPARE(gridColumn(w->grdPMparts, 0), QStringList{"100"});
        w->optLevel_Click(1);
        QCOMPARE(gridColumn(w->grdPMparts, 0), (QStringList{"100", "200"}));
        w->optLevel_Click(2);
        QCOMPARE(gridColumn(w->grdPMparts, 0), (QStringList{"100", "200", "300"}));
        // Counts stored with an empty box store 0 services.
        w->optQtyLabor_Click();
        QVERIFY(w->fraCounts->isVisibleTo(w));
        w->txtBqty->clear();
        w->txtChours->setText("$1,004.5");
        w->cmdStoreQty_Click();
        QCOMPARE(entry.BjobCount, qint16(0));
        QCOMPARE(exact(entry.CJobTime), exact(1004.5));
        QVERIFY(w->optLevel[2]->isChecked());
        QVERIFY(!w->fraCounts->isVisibleTo(w));
    }

    // A truck has one PM job, found by its serial whatever budget it was saved under: the editor
    // opens the lines the budget window shows, and saving replaces them instead of adding a second
    // job under this budget's key.
    void editorOpensTheJobTheBudgetShows()
    {
        addCompleteTruck("SN-001", "Z1");
        addPMLine("SN-001", "B", "100", 77);
        addPMLine("SN-001", "P", "200", 77);
        addPMLine("sn-001 ", "C", "300", 78); // the same serial, as the database compares keys
        Xwdeclr::CurrentQuoteKey = 44;
        frmBudgetPM* w = openBudget();
        pick(*w, "SN-001");
        QCOMPARE(messages().count(), 0);
        QCOMPARE(Xwdeclr::PMTrucks[0]->lineCount(), 3);
        QTest::mouseClick(w->cmdEditPM, Qt::LeftButton);
        frmPMjob* e = editor();
        QVERIFY(e);
        QCOMPARE(gridColumn(e->ssgBasicGrid, frmPMjob::ColPartNo), QStringList{"100"});
        QCOMPARE(gridColumn(e->ssgPlusGrid, frmPMjob::ColPartNo), QStringList{"200"});
        QCOMPARE(gridColumn(e->ssgCompGrid, frmPMjob::ColPartNo), QStringList{"300"});
        e->cmdCompPM_Click();
        QVERIFY(e->cmdSave_Click());
        qt::settle();
        // One job, now under this budget's key.
        QCOMPARE(count(c::table), 3);
        QCOMPARE(count(c::table, " WHERE {XwCustID} = 44 AND {TruckSN} = 'SN-001'"), 3);
        QTRY_COMPARE(Xwdeclr::PMTrucks[0]->lineCount(), 3);
        w->optLevel_Click(2);
        QCOMPARE(gridColumn(w->grdPMparts, 0), (QStringList{"100", "200", "300"}));
        QCOMPARE(messages().count(), 0);

        // Deleting the truck's job deletes it under whichever key it stands.
        addPMLine("SN-001", "B", "OLD", 77);
        w->cmdOtherOps_Click();
        w->cmdDeleteJob_Click();
        QCOMPARE(count(c::table), 0);
    }

    // A truck has one summary as it has one job: a job taken over from another budget takes its
    // counts along when this budget is priced and saved, and the budget window shows the counts
    // stored last.
    void jobFromAnotherBudgetTakesItsSummaryAlong()
    {
        namespace s = db::custpmsummary;
        takeOverIntoKeyZero();
        if (QTest::currentTestFailed())
            return;
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        frmBudgetPM* w = openBudget();
        pick(*w, "GB104");
        QCOMPARE(w->txtBqty->text(), "7");

        // Rows that older saves left under two keys: this budget's own is the one shown.
        db::insertRows(m_db, s::table, {s::QuoteNo, s::CustID, s::TruckID, s::TruckSN, s::BjobQty},
                       {{"500", 5, "U104", "GB104", 4}});
        db::exec(m_db, db::sqlText(m_db, "UPDATE {CustPMsummary} SET {BjobQty} = 8 WHERE {CustID} = 0"));
        for (const qint32 key : {5, 0}) {
            Xwdeclr::CurrentQuoteKey = key;
            XwWindows::unload(XwWindows::Window::frmBudgetPM);
            qt::settle();
            w = openBudget();
            pick(*w, "GB104");
            QCOMPARE(w->txtBqty->text(), key == 5 ? "4" : "8");
        }
    }

    // The budget the job was taken from no longer owns the truck: reopened and priced it lists,
    // stores and summarises its own trucks only, says nothing about the other, and leaves that
    // truck's job and summary with the budget that stored them last.
    void oldBudgetLeavesATakenOverTruckAlone()
    {
        namespace s = db::custpmsummary;
        takeOverIntoKeyZero();
        if (QTest::currentTestFailed())
            return;
        addCompleteTruck("GB105", "Z1");
        addPMLine("GB105", "B", "100", 5);
        db::insertRows(m_db, s::table, {s::QuoteNo, s::CustID, s::TruckID, s::TruckSN, s::BjobQty, s::CjobQty, s::DjobQty},
                       {{"500", 5, "U105", "GB105", 3, 1, 1}});
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();

        Xwdeclr::CurrentQuoteKey = 5;
        frmBudgetPM* w = openBudget();
        pick(*w, "GB104");
        QCOMPARE(w->txtBqty->text(), "7");
        pick(*w, "GB105");
        QCOMPARE(w->txtBqty->text(), "3");
        Xwdeclr::MarkUpFactor = 1;
        Xwdeclr::PriceFactor = 1;
        w->cmdPriceJobs_Click();
        auto* pricing = qobject_cast<frmPMselect*>(XwWindows::loaded(XwWindows::Window::frmPMselect));
        QVERIFY(pricing);
        QCOMPARE(pricing->partsList().rowCount(), 1);
        QCOMPARE(pricing->partsList().text(1, frmPMselect::ColTruckSN), "GB105");
        QVERIFY2(pricing->mnuSaveAll_Click(), qPrintable(messages().texts().join('|')));
        QCOMPARE(messages().texts(), QStringList());
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'GB104'"), 1);
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'GB104' AND {CustID} = 0 AND {BjobQty} = 7"), 1);
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'GB104' AND {XwCustID} = 0 AND {Price} > 0"), 3);
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'GB104'"), 3);
        QCOMPARE(count(s::table, " WHERE {TruckSN} = 'GB105' AND {CustID} = 5 AND {BjobQty} = 3"), 1);
        // The sheet and the agreement show what this budget stored.
        QCOMPARE(pricing->summary().rowCount(), frmPMselect::FirstTruckRow);
        QCOMPARE(pricing->summary().text(frmPMselect::FirstTruckRow, 3), "U105");
        const QString units = XwSupprt::GetPMSummaryTrucks();
        QVERIFY2(units.contains("GB105") && !units.contains("GB104"), qPrintable(units));

        // Reopened, each budget shows the counts stored last.
        for (const qint32 key : {5, 0}) {
            for (const XwWindows::Window window : XwWindows::loadedWindows())
                XwWindows::unload(window);
            qt::settle();
            Xwdeclr::CurrentQuoteKey = key;
            w = openBudget();
            pick(*w, "GB104");
            QCOMPARE(w->txtBqty->text(), "7");
        }
    }

    // ---- Building a job ------------------------------------------------------------------------------

    void cancelOpensTheBlankPartsForm()
    {
        addTruck("SN-001", {{t::Engine, "k21"}});
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Cancel);
        pick(*w, "SN-001");
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().title, "No Pre-defined PM Job Found");
        QCOMPARE(messages().last().defaultButton, 1);
        QCOMPARE(g_whatFor, QStringList{"Acme Lift\r\nTV FG25 s/n SN-001 engine: K21"});
        QVERIFY(!editor());
    }

    // The heading the chain gives the form is the customer's and the truck's text: an "&" in it
    // prints as itself, not as a code of the page header.
    void partsFormHeadingPrintsItsAmpersand()
    {
        addTruck("SN-001", {{t::Engine, "k21"}});
        frmBudgetPM* w = openBudget();
        Xwdeclr::CustomerName = "B&P Lift";
        messages().answer(platform::Answer::Cancel);
        pick(*w, "SN-001");
        QCOMPARE(g_whatFor.size(), 1);
        platform::SheetPrintOptions options;
        options.header = g_whatFor.last();
        QVERIFY(platform::printSheet(platform::Sheet(2, 2), m_fakes->printer, options));
        QVERIFY2(m_fakes->printer.findText("B&P Lift"), qPrintable(m_fakes->printer.textsOnPage(1).join('|')));
        QVERIFY(m_fakes->printer.findText("TV FG25 s/n SN-001 engine: K21"));
    }

    void truckGoneMeanwhile()
    {
        addTruck("SN-001");
        frmBudgetPM* w = openBudget();
        db::exec(m_db, db::sqlText(m_db, "DELETE FROM {tblTruck}"));
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        QCOMPARE(messages().texts().last(), "Needs a truck for a pm job");
        QVERIFY(!editor());
        QCOMPARE(m_seriesShown, 0);
    }

    // Without a code the selector runs once; what it saves the chain goes on with, and the
    // question is not asked a second time.
    void selectorAroundTheChainAsksOnce()
    {
        addTruck("SN-001", {{t::Engine, "K21"}, {t::PowerType, "GAS"}, {t::IgnitionType, "STD"}, {t::Transmission, "PS"}});
        addKit("Z7", 0, 1, "K21", "KIT7");
        db::insertRows(m_db, db::zcode::table, {db::zcode::OEM, db::zcode::ModelDesignation, db::zcode::PMcode},
                       {{"T", "FG25", "Z7"}});
        m_seriesScript = [](frmPMSeries& s) {
            QCOMPARE(s.mode(), frmPMSeries::BudgetChain);
            QCOMPARE(s.cboMFR->currentText(), "TORVAN");
            QCOMPARE(s.lblSN->text(), "SN-001");
            s.cboMFR_LostFocus();
            s.txtSeries_GotFocus();
            s.lstSeries_Click(0);
            s.cmdExit_Click();
        };
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        QCOMPARE(m_seriesShown, 1);
        QCOMPARE(messages().count(), 1);
        QCOMPARE(messages().last().title, "No Pre-defined PM Job Found");
        QCOMPARE(w->pmCode(), "Z7");
        QCOMPARE(cellText(w->fplstTrucks, 0, 4), "Z7");
        QCOMPARE(clsTruckFetcher(m_db).GetById("SN-001", clsTruckFetcher::BySerialNumber).text(t::PMSeriesCode), "Z7");
        frmPMjob* e = editor();
        QVERIFY(e);
        QCOMPARE(gridColumn(e->ssgBasicGrid, frmPMjob::ColPartNo), (QStringList{"KIT7", "OIL5"}));
        QVERIFY(!e->isNewTemplate());
        // The 50 ms re-pick was not started by the selector.
        QTest::qWait(120);
        QCOMPARE(messages().count(), 1);
        QCOMPARE(count(c::table), 0);
    }

    // Leaving the selector without a code: the job cannot be matched, and nothing was saved.
    void noCodeNoJob()
    {
        addTruck("SN-001", {{t::Engine, "K21"}, {t::PowerType, "GAS"}, {t::IgnitionType, "STD"}, {t::Transmission, "STD"}});
        m_seriesScript = [](frmPMSeries& s) { s.cmdExit_Click(); };
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        QCOMPARE(m_seriesShown, 1);
        QCOMPARE(messages().count(), 2);
        QCOMPARE(messages().last().text, "The Engine type and Zcode must be entered \r\nbefore this truck can be quoted");
        QVERIFY(!editor());
        QVERIFY(clsTruckFetcher(m_db).GetById("SN-001", clsTruckFetcher::BySerialNumber).text(t::PMSeriesCode).isEmpty());
    }

    // The series template is deleted and the job defined anew, under the deleted template's
    // representative id.
    void deleteSeriesTemplate()
    {
        namespace x = db::pmjobindex;
        namespace d = db::pmjobdefinition;
        addCompleteTruck("SN-001", "Z1");
        addGenericTemplate();
        addPMLine("SN-001", "B", "OWN");
        db::insertRows(m_db, x::table, {x::PMcode, x::Engine, x::FuelType, x::IgnitionType, x::TransType, x::RepID, x::CreationTime},
                       {{"Z1", "K21", 0, 1, 1, 9, kTemplateTime}, {"Z1", "K21", 0, 1, 1, 9, kTemplateTime.addDays(1)}});
        db::insertRows(m_db, d::table, {d::RepID, d::CreationTime, d::PMtype, d::Mfr, d::PartNo, d::Description, d::PartType, d::Qty},
                       {{9, kTemplateTime, "B", "TVN", "T1", "Template part", "P", 1},
                        {9, kTemplateTime.addDays(1), "B", "TVN", "T2", "Later template", "P", 1}});
        frmBudgetPM* w = openBudget();
        pick(*w, "SN-001");
        QCOMPARE(messages().count(), 0);
        w->cmdOtherOps_Click();
        QVERIFY(w->fraOperations->isVisibleTo(w));
        messages().answer(platform::Answer::Ok);
        w->cmdDeleteTemplate_Click();
        QVERIFY(!w->fraOperations->isVisibleTo(w));
        QCOMPARE(Xwdeclr::CurrentRepID, qint16(9));
        QCOMPARE(count(x::table), 1);
        QCOMPARE(count(d::table), 1);
        QCOMPARE(count(d::table, " WHERE {PartNo} = 'T2'"), 1);
        QCOMPARE(messages().last().title, "No Pre-defined PM Job Found");
        // The other template of the same options is found now.
        QVERIFY(editor());
        QCOMPARE(gridColumn(editor()->ssgBasicGrid, frmPMjob::ColPartNo), QStringList{"T2"});
        QCOMPARE(Xwdeclr::PMJobCreationTime, kTemplateTime.addDays(1));
    }

    // The budget window's two-table deletes are one transaction each: when the database refuses
    // the second statement, the first is undone and both tables stay as they were.
    void twoTableDeletes_data()
    {
        QTest::addColumn<bool>("pmJob"); // the PM job's pair, else the truck budget's
        QTest::addColumn<bool>("refused");
        QTest::newRow("truck budget") << false << false;
        QTest::newRow("truck budget, lines refused") << false << true;
        QTest::newRow("PM job") << true << false;
        QTest::newRow("PM job, definition refused") << true << true;
    }
    void twoTableDeletes()
    {
        QFETCH(bool, pmJob);
        QFETCH(bool, refused);
        namespace s = db::custpmsummary;
        namespace x = db::pmjobindex;
        namespace d = db::pmjobdefinition;
        db::insertRows(m_db, s::table, {s::CustID, s::TruckSN, s::TruckID}, {{44, "SN-001", "U1"}, {44, "SN-002", "U2"}});
        addPMLine("SN-001", "B", "P1", 44);
        addPMLine("SN-001", "C", "P2", 44);
        addPMLine("SN-002", "B", "P3", 44);
        db::insertRows(m_db, x::table, {x::PMcode, x::RepID, x::CreationTime},
                       {{"Z1", 9, kTemplateTime}, {"Z1", 9, kTemplateTime.addDays(1)}});
        db::insertRows(m_db, d::table, {d::RepID, d::CreationTime, d::PMtype, d::PartNo},
                       {{9, kTemplateTime, "B", "T1"}, {9, kTemplateTime, "C", "T2"}, {9, kTemplateTime.addDays(1), "B", "T3"}});
        const QString second = pmJob ? d::table : c::table;
        if (refused) {
            if (db::backendOf(m_db) == db::Backend::PostgreSQL) {
                db::exec(m_db, "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                               "LANGUAGE plpgsql");
                db::exec(m_db, "CREATE TRIGGER refuse BEFORE DELETE ON " + second.toLower()
                                   + " FOR EACH ROW EXECUTE FUNCTION refuse()");
            } else {
                db::exec(m_db, "CREATE TRIGGER refuse BEFORE DELETE ON " + second + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
            }
        }
        auto remove = [&] {
            if (pmJob)
                PMStore::DeletePMJob(m_db, 9, kTemplateTime);
            else
                PMStore::DeleteTruckBudget(m_db, "SN-001");
        };
        if (refused)
            QVERIFY_THROWS_EXCEPTION(db::DbError, remove());
        else
            remove();
        const bool gone = !refused;
        QCOMPARE(count(s::table), pmJob || !gone ? 2 : 1);
        QCOMPARE(count(c::table), pmJob || !gone ? 3 : 1);
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-002'"), 1);
        QCOMPARE(count(x::table), !pmJob || !gone ? 2 : 1);
        QCOMPARE(count(d::table), !pmJob || !gone ? 3 : 1);
        QCOMPARE(count(d::table, " WHERE {PartNo} = 'T3'"), 1);
        // The connection takes the next statement.
        QCOMPARE(count(x::table, " WHERE {RepID} = 9"), count(x::table));
    }

    // Texts longer than their columns are cut; rows lacking a required cell are left out.
    void savedLinesAreCut()
    {
        addCompleteTruck("SN-0123456789ABCDEFGH", "Z1");
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-0123456789ABCDEFGH");
        frmPMjob* e = editor();
        QVERIFY(e);
        e->addLine(frmPMjob::Basic, {"TVNX", "12345678901234567890", QString(60, 'd'), "PX", "2"});
        e->addLine(frmPMjob::Basic, {"TVN", "", "No part number", "P", "3"});
        e->addLine(frmPMjob::Plus, {"TVN", "P2", "No quantity", "P", ""});
        e->cmdCompPM_Click();
        QVERIFY(e->cmdSave_Click());
        const db::RecordSet rows =
            db::select(m_db, db::sqlText(m_db, "SELECT * FROM {CustPMdata} ORDER BY {Description}"));
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.value(0, c::Description).toString(), QString(50, 'd'));
        QCOMPARE(rows.value(0, c::PartNo).toString(), "1234567890123456");
        QCOMPARE(rows.value(0, c::Mfr).toString(), "TVN");
        QCOMPARE(rows.value(0, c::PartType).toString(), "P");
        QCOMPARE(rows.value(0, c::TruckSN).toString(), "SN-0123456789ABCDE");
        QVERIFY(rows.value(1, c::PartNo).isNull());
        QCOMPARE(rows.value(1, c::Qty).toDouble(), 0.0);
        QCOMPARE(rows.value(1, c::RepID).toInt(), 5);
    }

    // Options missing: the panel; refused by the row-version check: it says so and stays.
    void recordChanges()
    {
        addTruck("SN-001", {{t::PMSeriesCode, "Z1"}, {t::PowerType, "GAS"}});
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        QVERIFY(w->fraOptions->isVisibleTo(w));
        QVERIFY(!w->fraParts->isVisibleTo(w));
        QVERIFY(!w->cmdExit->isEnabled());
        QVERIFY(w->optFuel[0]->isChecked());
        w->cmdRecordChanges_Click();
        QCOMPARE(messages().last().title, "Truck Information Required");
        w->cboEngineBrand->setEditText("k25");
        w->optIgnition[0]->setChecked(true);
        w->optTrans[1]->setChecked(true);
        w->optFuel[4]->setChecked(true); // electric: standard ignition and transmission
        QCOMPARE(w->ignition(), qint16(1));
        QCOMPARE(w->transmission(), qint16(0));
        QVERIFY(!w->optIgnition[0]->isEnabled());
        // Another user saves the truck meanwhile.
        db::exec(m_db, db::sqlText(m_db, "UPDATE {tblTruck} SET {Voltage} = '48'"));
        w->cmdRecordChanges_Click();
        QCOMPARE(messages().last().title, "Save Failed");
        QCOMPARE(messages().last().text, "The record may have been changed or deleted by another user.");
        QVERIFY(w->fraOptions->isVisibleTo(w));
        QVERIFY(!editor());
        QVERIFY(clsTruckFetcher(m_db).GetById("SN-001", clsTruckFetcher::BySerialNumber).text(t::Engine).isEmpty());
    }

    // The options panel shows the picked truck's engine, never the one of the truck before.
    void optionsPanelStartsFromTheTruck()
    {
        addTruck("SN-001", {{t::PMSeriesCode, "Z1"}, {t::Engine, "K21"}, {t::PowerType, "GAS"}});
        addTruck("SN-002", {{t::PMSeriesCode, "Z1"}, {t::PowerType, "EL"}});
        frmBudgetPM* w = openBudget();
        messages().answer({platform::Answer::Ok, platform::Answer::Ok});
        pick(*w, "SN-001");
        QCOMPARE(w->cboEngineBrand->currentText(), "K21");
        pick(*w, "SN-002");
        QVERIFY(w->fraOptions->isVisibleTo(w));
        QVERIFY(w->cboEngineBrand->currentText().isEmpty());
        // A fuel text of no known kind: the Electric button, fuel 4, standard ignition.
        QVERIFY(w->optFuel[4]->isChecked());
        QCOMPARE(w->fuel(), qint16(4));
        QCOMPARE(w->ignition(), qint16(1));
        QVERIFY(!w->optIgnition[0]->isEnabled());
    }

    void recordChangesWritesTheOptionsAndMatches()
    {
        addTruck("SN-001", {{t::PMSeriesCode, "Z1"}});
        addGenericTemplate();
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        w->cboEngineBrand->setEditText("k25");
        w->optFuel[2]->setChecked(true);
        w->optIgnition[0]->setChecked(true);
        w->optTrans[1]->setChecked(true);
        w->cmdRecordChanges_Click();
        QVERIFY(!w->fraOptions->isVisibleTo(w));
        QVERIFY(w->cmdExit->isEnabled());
        const db::RecordSet truck = clsTruckFetcher(m_db).GetById("SN-001", clsTruckFetcher::BySerialNumber);
        const PMTruckOptions o = PMTruckOptions::fromTruck(truck);
        QCOMPARE(o.engine, "K25");
        QCOMPARE((QList<int>{o.fuel, o.ignition, o.transmission}), (QList<int>{2, 0, 1}));
        QCOMPARE(truck.value(t::ShiftCode).toInt(), 1);
        QVERIFY(editor());
        QVERIFY(editor()->isNewTemplate());
    }

    // One kit row: straight onto the kit; several: the picker in the database's order; none:
    // the generic template, as a new template.
    void defaultDefinitions_data()
    {
        QTest::addColumn<int>("kits");
        QTest::addColumn<int>("pickedRow");
        QTest::addColumn<QStringList>("basicParts");
        QTest::addColumn<bool>("newTemplate");
        QTest::newRow("one kit") << 1 << -1 << QStringList{"KIT0", "OIL5"} << false;
        QTest::newRow("second of three") << 3 << 1 << QStringList{"KIT1", "OIL5"} << false;
        QTest::newRow("not listed") << 3 << -2 << QStringList{"G100"} << true;
        QTest::newRow("no kit") << 0 << -1 << QStringList{"G100"} << true;
    }
    void defaultDefinitions()
    {
        QFETCH(int, kits);
        QFETCH(int, pickedRow);
        QFETCH(QStringList, basicParts);
        QFETCH(bool, newTemplate);
        addCompleteTruck("SN-001", "Z1");
        addGenericTemplate();
        for (int i = 0; i < kits; ++i)
            addKit("Z1", 0, 1, "E" + QString::number(i), "KIT" + QString::number(i));
        addKit("Z1", 1, 1, "DIESEL", "WRONGFUEL");
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        frmPMjob* e = editor();
        QVERIFY(e);
        QVERIFY(XwWindows::shownLog().contains("frmPMjob"));
        QVERIFY(e->lblTrkSeries->text().startsWith("Default Template for Series Code Z1\nexample - Make: TV"));
        if (kits > 1) {
            QVERIFY(e->fraSelect->isVisibleTo(e));
            QCOMPARE(gridColumn(e->grdPMselect, 0), (QStringList{"E0", "E1", "E2"}));
            QVERIFY(!e->cmdUseSelection->isEnabled());
            if (pickedRow >= 0) {
                e->grdPMselect_Click(pickedRow);
                e->cmdUseSelection_Click();
            } else {
                e->cmdNotListed_Click();
            }
            QVERIFY(!e->fraSelect->isVisibleTo(e));
        }
        QCOMPARE(e->isNewTemplate(), newTemplate);
        QCOMPARE(gridColumn(e->ssgBasicGrid, frmPMjob::ColPartNo), basicParts);
        // The part number is the current cell, yet the maker's column stays in view.
        for (platform::SheetView* grid : {e->ssgBasicGrid, e->ssgPlusGrid, e->ssgCompGrid})
            QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        if (!newTemplate) {
            QCOMPARE(gridColumn(e->ssgBasicGrid, frmPMjob::ColDescription),
                     (QStringList{"Basic Service Kit", "Engine Oil 5W30", "unknown fluid"}));
            QCOMPARE(gridColumn(e->ssgBasicGrid, frmPMjob::ColQty), (QStringList{"1", "5", "0"}));
            QCOMPARE(e->lines(frmPMjob::Comp).size(), 6);
        }
    }

    // ---- The editor's save ---------------------------------------------------------------------------

    // A job built on the generic template saves a template keyed in whole seconds; a second
    // truck of the same series then finds it, and so does the first after its job is deleted.
    void templateSavedIsFoundAgain()
    {
        addCompleteTruck("SN-001", "Z1");
        addCompleteTruck("SN-002", "Z1", {{t::PMSeriesCode, ""}, {t::IgnitionType, "1"}, {t::FuelType, "0"}, {t::PowerType, ""}});
        addGenericTemplate();
        Xwdeclr::CurrentQuoteKey = 44;
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        frmPMjob* e = editor();
        QVERIFY(e && e->isNewTemplate());
        QVERIFY(!e->cmdSave->isEnabled());
        e->cmdCompPM_Click();
        QVERIFY(e->cmdSave->isEnabled());
        QVERIFY(e->cmdSave_Click());
        qt::settle();
        QVERIFY(!editor());
        namespace x = db::pmjobindex;
        const db::RecordSet index = db::select(m_db, db::sqlText(m_db, "SELECT * FROM {PMJobIndex}"));
        QCOMPARE(index.rowCount(), 1);
        QCOMPARE(index.text(x::PMcode), "Z1");
        QCOMPARE(index.text(x::Engine), "K21");
        QCOMPARE((QList<int>{index.value(x::FuelType).toInt(), index.value(x::IgnitionType).toInt(),
                             index.value(x::TransType).toInt()}),
                 (QList<int>{0, 1, 1}));
        QCOMPARE(index.value(x::RepID).toInt(), 5);
        QCOMPARE(index.value(x::CreationTime).toDateTime(), kTemplateTime);
        QCOMPARE(count(db::pmjobdefinition::table), 4);
        // The line without a part number keeps quantity 0 and no part number.
        QCOMPARE(count(db::pmjobdefinition::table, " WHERE {PartNo} IS NULL AND {Qty} = 0"), 1);
        QCOMPARE(count(c::table, " WHERE {XwCustID} = 44 AND {TruckSN} = 'SN-001' AND {CreationTime} = ?", {kTemplateTime}),
                 4);
        // The budget window picks the truck again and finds its job.
        QTRY_COMPARE(Xwdeclr::PMTrucks[0]->lineCount(), 4);
        QCOMPARE(messages().count(), 1);

        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-002");
        e = editor();
        QVERIFY(e);
        QVERIFY(!e->isNewTemplate());
        QVERIFY(e->lblTrkSeries->text().startsWith("PM Template for Series Code Z1"));
        QCOMPARE(gridColumn(e->ssgCompGrid, frmPMjob::ColPartNo), QStringList{"G300"});
        QCOMPARE(Xwdeclr::PMJobCreationTime, kTemplateTime);
        e->cmdCompPM_Click();
        QVERIFY(e->cmdSave_Click());
        qt::settle();
        QCOMPARE(count(db::pmjobindex::table), 1);
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-002' AND {CreationTime} = ?", {kTemplateTime}), 4);

        // Deleting the first truck's job builds it again, now from the template.
        pick(*w, "SN-001");
        w->cmdOtherOps_Click();
        w->cmdDeleteJob_Click();
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-001'"), 0);
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        QVERIFY(editor());
        QVERIFY(editor()->lblTrkSeries->text().startsWith("PM Template for Series Code Z1"));
    }

    // A failed write rolls the whole save back and the editor stays with its lines.
    void failedWriteMidSave_data()
    {
        QTest::addColumn<QString>("brokenTable");
        QTest::addColumn<QString>("title");
        QTest::newRow("template lines") << db::pmjobdefinition::table << "SaveJobDefinition";
        QTest::newRow("truck lines") << c::table << "Xwplus";
    }
    void failedWriteMidSave()
    {
        QFETCH(QString, brokenTable);
        QFETCH(QString, title);
        addCompleteTruck("SN-001", "Z1");
        addGenericTemplate();
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        frmPMjob* e = editor();
        QVERIFY(e);
        addPMLine("SN-001", "B", "OLD");
        db::setCheckSqlNames(false);
        db::exec(m_db, db::sqlText(m_db, "ALTER TABLE {" + brokenTable + "} RENAME COLUMN {Description} TO {Descr2}"));
        e->cmdCompPM_Click();
        QVERIFY(!e->cmdSave_Click());
        db::setCheckSqlNames(true);
        QCOMPARE(messages().last().title, title);
        if (brokenTable == c::table)
            QVERIFY(messages().last().text.startsWith("error code "));
        QVERIFY(editor());
        QCOMPARE(count(db::pmjobindex::table), 0);
        QCOMPARE(count(c::table, " WHERE {PartNo} = 'OLD'"), 1);
        QCOMPARE(e->lines(frmPMjob::Basic).size(), 2);
    }

    void editorGrids()
    {
        addCompleteTruck("SN-001", "Z1");
        addGenericTemplate();
        frmBudgetPM* w = openBudget();
        messages().answer(platform::Answer::Ok);
        pick(*w, "SN-001");
        frmPMjob* e = editor();
        QVERIFY(e);
        // A row of Basic+ goes, the other grids keep theirs.
        e->ssgPlusGrid->setActiveCell(1, frmPMjob::ColPartNo + 1);
        e->DeleteRow(frmPMjob::Plus);
        QCOMPARE(e->lines(frmPMjob::Plus).size(), 0);
        QCOMPARE(e->lines(frmPMjob::Basic).size(), 2);
        // A fluid fills the current row of the current grid.
        e->ssgBasicGrid->setFocus();
        e->ssgBasicGrid->setActiveCell(2, frmPMjob::ColPartNo + 1);
        e->cmdFluids_Click();
        QVERIFY(e->grdFluid->isVisibleTo(e));
        e->grdFluid_Click(1);
        QCOMPARE(e->lines(frmPMjob::Basic)[1], (QStringList{"TVN", "HYD1", "Hydraulic Oil", "F", "1"}));
        QCOMPARE(e->ssgBasicGrid->activeCol(), frmPMjob::ColQty + 1);
        QVERIFY(!e->grdFluid->isVisibleTo(e));
        // Capacities of a series without any.
        e->cmdCapacity_Click();
        QCOMPARE(messages().last().title, "Data unavailable");
        QCOMPARE(messages().last().text, "Capacity information not available\r\n\r\nfor PM series code Z1");
        // The kit lookup hands its number back into the current row.
        e->ssgBasicGrid->setActiveCell(1, frmPMjob::ColPartNo + 1);
        Xwdeclr::ProposalBrand = "TV";
        e->cmdVKT_Click();
        auto* vkt = dynamic_cast<VKTDouble*>(XwWindows::loaded(XwWindows::Window::frmVKT));
        QVERIFY(vkt);
        QCOMPARE(vkt->sourceForm, "frmPMjob");
        QVERIFY(!e->cmdVKT->isEnabled());
        Xwdeclr::ProposalBrand = "XX"; // the lookup keeps its own brand
        PartHandOff::kitReceiver()->AddVKTNumber("VK123");
        XwWindows::unload(XwWindows::Window::frmVKT);
        qt::settle();
        QCOMPARE(Xwdeclr::ProposalBrand, "TV");
        QCOMPARE(e->lines(frmPMjob::Basic)[0][frmPMjob::ColPartNo], "VK123");
        // Esc on the Basic page does not save.
        e->cmdBasicPM_Click();
        QTest::keyClick(e, Qt::Key_Escape);
        QVERIFY(editor());
        QCOMPARE(count(c::table), 0);
    }

    // A line typed into the last row of a grid with the keyboard alone, through the grid's own cell
    // editors: typing opens the next row while the cell's edit is being committed, and Enter and
    // Tab go on from there. Both windows stay, the focus stays in the grid and every line is kept.
    void lineTypedIntoTheLastRow_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("firstColumn");
        QTest::newRow("Basic, from the maker") << int(frmPMjob::Basic) << int(frmPMjob::ColMfr);
        QTest::newRow("Basic, from the part type") << int(frmPMjob::Basic) << int(frmPMjob::ColPartType);
        QTest::newRow("Basic+, from the maker") << int(frmPMjob::Plus) << int(frmPMjob::ColMfr);
        QTest::newRow("Basic+, from the part number") << int(frmPMjob::Plus) << int(frmPMjob::ColPartNo);
        QTest::newRow("Comprehensive, from the maker") << int(frmPMjob::Comp) << int(frmPMjob::ColMfr);
        QTest::newRow("Comprehensive, from the quantity") << int(frmPMjob::Comp) << int(frmPMjob::ColQty);
    }
    void lineTypedIntoTheLastRow()
    {
        QFETCH(int, which);
        QFETCH(int, firstColumn);
        QTest::failOnWarning(QRegularExpression("closeEditor|commitData|editing failed"));
        frmXwMDI frame;
        bool active = false;
        frmPMjob* e = openEditorOnOneTruck(frame, {{"B", "100"}, {"P", "200"}, {"C", "300"}}, active);
        QVERIFY(e);
        if (!active)
            QSKIP("no window activation on this platform");
        QWidget* const budget = XwWindows::loaded(XwWindows::Window::frmBudgetPM);
        QVERIFY(budget);
        if (which == frmPMjob::Comp)
            e->cmdCompPM_Click();
        platform::SheetView* g = e->grid(which);
        g->setFocus(Qt::MouseFocusReason);
        const int last = g->sheet().rowCount();
        g->setActiveCell(last, firstColumn + 1);
        QTRY_VERIFY(g->hasFocus());
        // Keys go where the focus is: the grid, or the cell editor that typing opened.
        auto type = [](const QString& text) {
            for (const QChar ch : text)
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        };
        auto press = [](Qt::Key key) {
            QTest::keyClick(QApplication::focusWidget(), key);
            qt::settle();
        };
        const QStringList typed{"d", "k100", "Oil filter", "f", "2"};
        const QStringList kept{"DLR", "K100", "Oil filter", "F", "2"};
        for (int c = firstColumn; c <= frmPMjob::ColQty; ++c) {
            type(typed[c]);
            press(Qt::Key_Return);
            QVERIFY2(editor() && budget == XwWindows::loaded(XwWindows::Window::frmBudgetPM), "a window closed");
        }
        // On the new row the maker's list is down: Tab leaves it unchosen, on to the part type, whose
        // list drops in turn; Esc closes it and keeps the grid.
        QTRY_VERIFY(QApplication::activePopupWidget());
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Tab);
        QVERIFY(QApplication::activePopupWidget());
        press(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(editor());
        QVERIFY(e->isVisible());
        QCOMPARE(XwWindows::loaded(XwWindows::Window::frmBudgetPM), budget);
        QVERIFY(budget->isVisible());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == g || g->isAncestorOf(focus));
        QStringList line = kept;
        for (int c = frmPMjob::ColMfr; c < firstColumn; ++c)
            line[c].clear();
        QCOMPARE(e->lines(which).size(), 2);
        QCOMPARE(e->lines(which).last(), line);
        // An empty row for the next line, and the grid on the row after the typed one.
        QCOMPARE(g->sheet().rowCount(), last + 1);
        QCOMPARE(g->activeRow(), last + 1);
        for (int other = frmPMjob::Basic; other <= frmPMjob::Comp; ++other)
            if (other != which)
                QCOMPARE(e->lines(other).size(), 1);
        // Saved with the keyboard too: the Comprehensive page, then Esc.
        if (which != frmPMjob::Comp)
            e->cmdCompPM_Click();
        press(Qt::Key_Escape);
        QTRY_VERIFY(!editor());
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmBudgetPM));
        // A truck line wants its maker, description, part type and quantity.
        const bool whole = firstColumn == frmPMjob::ColMfr;
        QCOMPARE(count(c::table, " WHERE {TruckSN} = 'SN-001'"), whole ? 4 : 3);
        if (whole)
            QCOMPARE(count(c::table, " WHERE {PMtype} = ? AND {Description} = 'Oil filter'", {QStringList{"B", "P", "C"}[which]}), 1);
    }

    // Moving into a maker or part-type cell with the arrows drops the cell's list. In the list a
    // letter marks a code; Enter, Tab and Shift+Tab take it and move on; Esc and the arrows leave the
    // cell as it was; an access key closes the list.
    void enteringAListCellDropsItsList_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("landsOn");
        const int mfr = frmPMjob::ColMfr, type = frmPMjob::ColPartType;
        QTest::newRow("maker, Tab") << mfr << "d" << int(Qt::Key_Tab) << 0 << "DLR" << mfr + 1;
        QTest::newRow("maker, Enter") << mfr << "h" << int(Qt::Key_Return) << 0 << "H" << mfr + 1;
        QTest::newRow("maker, nothing marked, Tab") << mfr << "" << int(Qt::Key_Tab) << 0 << "TVN" << mfr + 1;
        QTest::newRow("maker, Esc") << mfr << "d" << int(Qt::Key_Escape) << 0 << "TVN" << mfr;
        QTest::newRow("maker, Right") << mfr << "d" << int(Qt::Key_Right) << 0 << "TVN" << mfr + 1;
        QTest::newRow("part type, Enter") << type << "f" << int(Qt::Key_Enter) << 0 << "F" << type + 1;
        QTest::newRow("part type, Shift+Tab") << type << "f" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "F" << type - 1;
        QTest::newRow("part type, Left") << type << "f" << int(Qt::Key_Left) << 0 << "P" << type - 1;
        QTest::newRow("part type, Alt+C") << type << "f" << int(Qt::Key_C) << int(Qt::AltModifier) << "P" << type;
    }
    void enteringAListCellDropsItsList()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, kept);
        QFETCH(int, landsOn);
        QTest::failOnWarning(QRegularExpression("closeEditor|commitData|editing failed"));
        frmXwMDI frame;
        bool active = false;
        frmPMjob* e = openEditorOnOneTruck(frame, {{"B", "100"}}, active);
        QVERIFY(e);
        if (!active)
            QSKIP("no window activation on this platform");
        platform::SheetView* g = e->ssgBasicGrid;
        g->setFocus(Qt::TabFocusReason);
        // From the cell on the right, with Left.
        g->setActiveCell(1, column + 2);
        qt::settle();
        QVERIFY(!QApplication::activePopupWidget());
        QTest::keyClick(g, Qt::Key_Left);
        QCOMPARE(g->activeCol(), column + 1);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(qobject_cast<QComboBox*>(QApplication::activePopupWidget()->parentWidget()));
        for (const QChar ch : typed)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        qt::settle();
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(editor());
        QCOMPARE(e->lines(frmPMjob::Basic).first()[column], kept);
        QCOMPARE(e->lines(frmPMjob::Basic).size(), 1);
        QCOMPARE(g->activeRow(), 1);
        QCOMPARE(g->activeCol(), landsOn + 1);
        if (modifiers & Qt::AltModifier)
            return; // the window's access keys are looked up with the list closed
        // Back in the grid, unless the cell it moved to dropped its own list.
        if (landsOn == column || (landsOn != frmPMjob::ColMfr && landsOn != frmPMjob::ColPartType))
            QCOMPARE(QApplication::focusWidget(), g);
        else
            QTRY_VERIFY(QApplication::activePopupWidget());
    }

    // ---- Series codes -------------------------------------------------------------------------------

    void substituteCodes_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("after");
        QTest::newRow("first") << 0 << "001A" << 1;
        QTest::newRow("999") << 998 << "999A" << 999;
        QTest::newRow("1000") << 999 << "000B" << 1000;
        QTest::newRow("32767") << 32766 << "767a" << 32767;
        QTest::newRow("past the last") << 32767 << "" << 32767;
    }
    void substituteCodes()
    {
        QFETCH(int, before);
        QFETCH(QString, code);
        QFETCH(int, after);
        XwSettings::save(XwSettings::MissingZcode, QString::number(before));
        QCOMPARE(frmPMSeries::GenerateMissingZcode(), code);
        QCOMPARE(XwSettings::get(XwSettings::MissingZcode).toInt(), after);
        QCOMPARE(messages().count(), code.isEmpty() ? 1 : 0);
    }

    // From the truck window: the series box lists the maker's models once the brand box was
    // left; typing picks; the code goes back into the truck window.
    void seriesFromTheTruckWindow()
    {
        addTruck("SN-001", {{t::BrandID, "HY"}, {t::ModelNo, "H50"}});
        db::insertRows(m_db, db::zcode::table, {db::zcode::OEM, db::zcode::ModelDesignation, db::zcode::PMcode},
                       {{"H", "S30", "Z30"}, {"H", "H60", "Z60"}, {"H", "H50XM", "Z50"}, {"T", "HX", "ZT"}});
        m_seriesScript = [this](frmPMSeries& s) {
            QCOMPARE(s.mode(), frmPMSeries::TruckDataForm);
            QCOMPARE(s.lblModel->text(), "H50");
            QCOMPARE(s.lblSN->text(), "SN-001");
            // Entered first, the series box has no maker yet: a substitute code.
            s.txtSeries_GotFocus();
            QCOMPARE(s.lblZcode->text(), "001A");
            QCOMPARE(messages().last().title, "Missing Data");
            // The focus that its message box hands back does not search and tell again.
            const qsizetype told = messages().count();
            QFocusEvent handedBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(s.txtSeries, &handedBack);
            QCOMPARE(messages().count(), told);
            QCOMPARE(s.lblZcode->text(), "001A");
            s.cboMFR_LostFocus();
            QCOMPARE(s.makeCode(), "H");
            s.txtSeries_GotFocus();
            QCOMPARE(s.lstSeries->count(), 3);
            QCOMPARE(s.lstSeries->item(0)->text(), "H50XM\tZ50");
            s.txtSeries->clear();
            QTest::keyClicks(s.txtSeries, "h");
            QCOMPARE(s.txtSeries->text(), "H50XM");
            QCOMPARE(s.txtSeries->selectedText(), "50XM");
            QCOMPARE(s.lblZcode->text(), "Z50");
            QTest::keyClicks(s.txtSeries, "Q");
            QVERIFY(s.lblZcode->text().isEmpty());
            s.lstSeries_Click(1);
            QCOMPARE(s.lblZcode->text(), "Z60");
            s.cmdExit_Click();
        };
        Xwdeclr::TruckSerial = "SN-001";
        Xwdeclr::ShowTruckData();
        auto* truck = qobject_cast<frmTruckData*>(XwWindows::loaded(XwWindows::Window::frmTruckData));
        QVERIFY(truck);
        QVERIFY(truck->cmdSeriesCode->isEnabled());
        truck->fpcboTruckBrand->setCurrentIndex(truck->fpcboTruckBrand->findText("HYSTER"));
        truck->cmdSeriesCode_Click();
        QCOMPARE(m_seriesShown, 1);
        QCOMPARE(truck->lblSeriesCode->text(), "Z60");
        QCOMPARE(truck->record().text(t::SeriesCode), "Z60");
    }

    // A brand typed into the series selector's make box completes from the list, one way only.
    void makerTypedAhead_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("overlapping"); // a fast typist's keys, Ctrl+A first when before is set
        QTest::addColumn<QString>("shown");
        QTest::newRow("one letter") << "" << "h" << false << "HYSTER";
        QTest::newRow("letters of the brand") << "" << "hyst" << false << "HYSTER";
        QTest::newRow("another brand") << "" << "qu" << false << "QUIET";
        QTest::newRow("no brand of it") << "" << "hx" << false << "HX";
        QTest::newRow("overlapping keys") << "" << "HYST" << true << "HYSTER";
        QTest::newRow("two letters overlapping") << "" << "qu" << true << "QUIET";
        QTest::newRow("overlapping, no brand of it") << "" << "hxz" << true << "HXZ";
        QTest::newRow("Ctrl+A over a brand") << "TORVAN" << "hy" << true << "HYSTER";
    }
    void makerTypedAhead()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, overlapping);
        QFETCH(QString, shown);
        auto s = std::make_unique<frmPMSeries>();
        s->Form_Load();
        QVERIFY(!s->cboMFR->completer());
        s->cboMFR->setEditText(before);
        if (!overlapping) {
            QTest::keyClicks(s->cboMFR->lineEdit(), typed, Qt::NoModifier, 20);
        } else {
            if (!before.isEmpty())
                rollover::selectAll(s->cboMFR);
            rollover::type(s->cboMFR, typed);
            // The completion stays selected, for the next letter to replace.
            QCOMPARE(s->cboMFR->lineEdit()->selectedText(), shown.mid(typed.size()));
        }
        QCOMPARE(s->cboMFR->currentText(), shown);
    }

    // From the chain: a truck without a brand shows TORVAN; a code saved over another user's change
    // is refused and the selector stays; leaving without a code stores nothing.
    void seriesFromTheChain()
    {
        addTruck("SN-001", {{t::BrandID, QVariant()}});
        db::RecordSet truck = clsTruckFetcher(m_db).GetById("SN-001", clsTruckFetcher::BySerialNumber);
        auto s = std::make_unique<frmPMSeries>();
        s->Form_Load();
        s->CalledByBudgetPMscan(&truck);
        QCOMPARE(s->cboMFR->currentText(), "TORVAN");
        s->cmdExit_Click();
        QCOMPARE(s->result(), int(QDialog::Accepted));
        QVERIFY(clsTruckFetcher(m_db).GetById("SN-001", clsTruckFetcher::BySerialNumber).text(t::PMSeriesCode).isEmpty());

        s->setResult(0);
        db::exec(m_db, db::sqlText(m_db, "UPDATE {tblTruck} SET {Voltage} = '36'"));
        s->lblZcode->setText("Z5");
        s->cmdExit_Click();
        QCOMPARE(messages().last().title, "Save Failed");
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        QCOMPARE(s->result(), 0);
        QVERIFY(clsTruckFetcher(m_db).GetById("SN-001", clsTruckFetcher::BySerialNumber).text(t::PMSeriesCode).isEmpty());
    }
};

XW_TEST_MAIN(tst_maintenanceWindows, true)
#include "tst_maintenanceWindows.moc"
