// The standard and the custom job windows side by side: the same job typed into either gives the
// same figures and the same job in the proposal; a second decimal point and a grid cell that
// cannot be read are refused alike, before anything is saved.
#include "JobWindowsFixture.h"

#include "CustPartsGrid.h"
#include "ProposalWindows.h"
#include "XwFormat.h"
#include "db/ServLaborTable.h"
#include "fakes/ScopedFakes.h"
#include "frmJobCust.h"
#include "frmJobForm.h"
#include "platform/SheetView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>
#include <functional>

namespace {

// A parts row: quantity and price as typed.
struct Row
{
    QString qty;
    QString price;
};

// What a test does with either window, by the names both windows share.
struct JobWindow
{
    QWidget* window = nullptr;
    QTabWidget* tabs = nullptr;
    platform::SheetView* grid = nullptr; // the grid that takes the dealer's own parts
    int qtyCol = 3;
    int partsTab = 0;
    int suppliesTab = 0;
    int laborTab = 0;
    std::function<void()> timer;
    std::function<void()> copy;
    std::function<void()> save;

    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QLabel* figure(const char* name) const { return window->findChild<QLabel*>(name); }
    double shown(const char* name) const
    {
        if (const QLabel* l = figure(name))
            return Xwdeclr::ParseAmount(l->text());
        return Xwdeclr::ParseAmount(box(name)->text());
    }
};

JobWindow standardWindow(const QString& jobText = "TV12E0300")
{
    auto& w = jw::openJob<frmJobForm>(jobText, "Replace Cables", "Electrical");
    return {&w, w.SSTab1, w.F1Book1[frmJobForm::Miscellaneous], 3, frmJobForm::Miscellaneous, frmJobForm::ShopSupplies,
            frmJobForm::LaborNotes, [&w] { w.Timer1_Timer(); }, [&w] { w.cmdCopy_Click(); }, [&w] { w.cmdExit_Click(); }};
}

JobWindow customWindow()
{
    XwSupprt::SelectProposalJob("*VKT", "Kit Proposal");
    auto* w = qobject_cast<frmJobCust*>(XwWindows::load(XwWindows::Window::frmJobCust));
    if (!w)
        qFatal("no custom job window");
    return {w, w->SSTab1, w->F1Book1, 3, frmJobCust::PartsTab, frmJobCust::SuppliesTab, frmJobCust::LaborTab,
            [w] { w->Timer1_Timer(); }, [w] { w->cmdCopy_Click(); }, [w] { w->cmdExit_Click(); }};
}

void type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Rows 1 and 2 of a dealer's parts grid: P-1, one at 10.00, and P-2, three at 7.25.
void twoParts(platform::Sheet& grid)
{
    const QStringList rows[] = {{"P-1", "First", "1", "10.00"}, {"P-2", "Second", "3", "7.25"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setText(r + 1, c + 1, rows[r][c]);
}

QStringList miscLines(const ServiceJob& job)
{
    QStringList out;
    for (int i = 1; i <= job.MiscItemCount(); ++i)
        out << job.GetItemMiscParts(i);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(QList<Row>)

class tst_jobWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    JobWindow open(const QString& window) { return window == "frmJobForm" ? standardWindow() : customWindow(); }

    static void addWindowRows(const char* name, const std::function<void(QTestData&)>& fill)
    {
        for (const char* window : {"frmJobForm", "frmJobCust"}) {
            QTestData& row = QTest::newRow(qPrintable(QString("%1 / %2").arg(name, window))) << QString(window);
            fill(row);
        }
    }

private slots:
    void initTestCase() { proposals::registerWindows(); }

    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        jw::addCatalogue(m_db->conn());
        jw::chooseTruck();
    }

    void cleanup()
    {
        jw::closeAll();
        QCOMPARE(messages().unusedAnswers(), 0);
        m_fakes.reset();
        m_db.reset();
    }

    // One job typed into either window: parts rows, parts percentage, rate, hours, labour
    // percentage and environmental charge on the Shop Supplies tab, Add to Job, SAVE.
    void sameJobSameFigures_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QStringList>("typed"); // parts %, rate, hours, labour %, environmental charge
        // parts, misc parts, labour total, misc labour, shop supplies, environmental/supplies,
        // procedure total, and the environmental charge the job keeps
        QTest::addColumn<QList<double>>("figures");

        // Each row's total counts as it shows: 15.495 shows 15.50.
        addWindowRows("rows in the cents they show", [](QTestData& r) {
            r << QList<Row>{{"3", "5.165"}, {"3", "5.165"}} << QStringList{"", "65", "1", "", ""}
              << QList<double>{31, 0, 65, 0, 0, 0, 96, 0};
        });
        addWindowRows("worked example", [](QTestData& r) {
            r << QList<Row>{{"4", "50"}} << QStringList{"5", "80", "2", "10", "4"}
              << QList<double>{200, 10, 160, 16, 26, 30, 390, 4};
        });
        // A typed rate is used as typed: 10.005 x 10 is 100.05, not 10.01 x 10.
        addWindowRows("rate with a third decimal", [](QTestData& r) {
            r << QList<Row>{} << QStringList{"", "10.005", "10", "", ""} << QList<double>{0, 0, 100.05, 0, 0, 0, 100.05, 0};
        });
        // The charge becomes what its box shows once left.
        addWindowRows("environmental charge in cents", [](QTestData& r) {
            r << QList<Row>{{"1", "10"}} << QStringList{"", "65", "1", "", "2.125"}
              << QList<double>{10, 0, 65, 0, 0, 2.13, 77.13, 2.13};
        });
        addWindowRows("half cents on each percentage", [](QTestData& r) {
            r << QList<Row>{{"1", ".10"}} << QStringList{"5", "1", "0.1", "5", ""}
              << QList<double>{0.1, 0.01, 0.1, 0.01, 0.02, 0.02, 0.22, 0};
        });
        addWindowRows("above a thousand", [](QTestData& r) {
            r << QList<Row>{{"2", "1,234.56"}} << QStringList{"3", "95", "12", "12", ""}
              << QList<double>{2469.12, 74.07, 1140, 136.8, 210.87, 210.87, 3819.99, 0};
        });
    }
    void sameJobSameFigures()
    {
        QFETCH(QString, window);
        QFETCH(QList<Row>, rows);
        QFETCH(QStringList, typed);
        QFETCH(QList<double>, figures);
        JobWindow w = open(window);
        w.window->show();
        platform::Sheet& grid = w.grid->sheet();
        for (int r = 0; r < rows.size(); ++r) {
            grid.setText(r + 1, 1, QString("P-%1").arg(r + 1));
            grid.setText(r + 1, 2, QString("Part %1").arg(r + 1));
            grid.setText(r + 1, w.qtyCol, rows[r].qty);
            grid.setText(r + 1, w.qtyCol + 1, rows[r].price);
        }
        w.tabs->setCurrentIndex(w.suppliesTab);
        w.timer();
        const char* boxes[] = {"txtPartsRate", "txtRate1", "txtHours1", "txtLaborRate", "txtEnviron"};
        for (int i = 0; i < 5; ++i)
            if (!typed[i].isEmpty())
                type(w.box(boxes[i]), typed[i]);
        emit w.box("txtEnviron")->editingFinished();
        w.copy();
        QCOMPARE(w.tabs->currentIndex(), w.laborTab);
        w.timer();

        const QList<double> shown{w.shown("lblParts"),     w.shown("lblMiscParts"), w.shown("lblLaborTtl"),
                                  w.shown("lblMiscLabor"), w.shown("txtTtlSupply"), w.shown("lblEnviro"),
                                  w.shown("lblProcTotal")};
        QStringList got, expected;
        for (int i = 0; i < shown.size(); ++i) {
            got << exact(shown[i]);
            expected << exact(figures[i]);
        }
        QCOMPARE(got, expected);
        QCOMPARE(exact(w.shown("lblLbrTotal")), exact(figures[2]));
        QCOMPARE(exact(w.shown("lblGrand")), exact(figures[0]));

        w.save();
        QCOMPARE(messages().count(), 0);
        const ServiceJob& job = Xwdeclr::CurrentJob();
        QStringList lines;
        for (int r = 0; r < rows.size(); ++r)
            lines << QString("P-%1\tPart %1\t").arg(r + 1)
                         + XwFormat::number(std::nearbyint(Xwdeclr::ParseAmount(rows[r].qty)), "##.#") + '\t'
                         + XwFormat::number(Xwdeclr::ParseAmount(rows[r].price), "#,###.00");
        QCOMPARE(miscLines(job), lines);
        QCOMPARE(exact(job.ServRate), exact(Xwdeclr::ParseAmount(typed[1])));
        QCOMPARE(exact(job.ServTime), exact(Xwdeclr::ParseAmount(typed[2])));
        QCOMPARE(exact(job.MiscSupply), exact(figures[4]));
        QCOMPARE(exact(job.EnviroCharge), exact(figures[7]));
    }

    // Rates, hours and percentages take one decimal point; a second beeps and is dropped.
    void oneDecimalPoint_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("copy"); // the box that follows it, if any
        for (const auto& [box, copy] : {std::pair{"txtHours1", "txtHours2"}, std::pair{"txtHours2", "txtHours1"},
                                        std::pair{"txtRate1", "txtRate2"}, std::pair{"txtRate2", "txtRate1"},
                                        std::pair{"txtPartsRate", ""}, std::pair{"txtLaborRate", ""}})
            addWindowRows(box, [box = box, copy = copy](QTestData& r) { r << QString(box) << QString(copy); });
    }
    void oneDecimalPoint()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, copy);
        JobWindow w = open(window);
        w.window->show();
        QLineEdit* e = w.box(qPrintable(box));
        w.tabs->setCurrentIndex(box.endsWith('2') ? w.laborTab : w.suppliesTab);
        w.timer();
        type(e, "2.5.5");
        QCOMPARE(e->text(), "2.55");
        QCOMPARE(m_fakes->beeper.count(), 1);
        if (!copy.isEmpty())
            QCOMPARE(w.box(qPrintable(copy))->text(), "2.55");
        // A point typed over the selected one is the only one.
        e->selectAll();
        QTest::keyClicks(e, ".5");
        QCOMPARE(e->text(), ".5");
        QCOMPARE(m_fakes->beeper.count(), 1);
    }

    // A quantity or price that cannot be read stops SAVE before the job or the guide changes,
    // naming the grid and the row, with the cell made the active one; numbers as the grid shows
    // them are taken.
    void gridCells_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("price"); // else the quantity
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // after the grid's name and ", "; empty: saved
        QTest::addColumn<QString>("line");    // the row as the job keeps it when saved
        const auto both = [](const char* name, int row, bool price, const QString& text, const QString& refusal,
                             const QString& line) {
            addWindowRows(name, [=](QTestData& r) { r << row << price << text << refusal << line; });
        };
        both("letters as quantity", 2, false, "abc", "row 2: the quantity \"abc\" is not a number.", "");
        both("decimal comma as price", 2, true, "1,5", "row 2: the price \"1,5\" is not a number.", "");
        both("quantity with a word", 2, false, "2 ea", "row 2: the quantity \"2 ea\" is not a number.", "");
        both("two points in a price", 2, true, "1.2.3", "row 2: the price \"1.2.3\" is not a number.", "");
        both("quantity beyond a part line", 2, false, "40000",
             "row 2: the quantity \"40000\" does not lie between -32768 and 32767.", "");
        both("thousands", 2, false, "1,000", "", "P-2\tSecond\t1000.\t7.25");
        both("dollars and thousands", 2, true, "$1,234.50", "", "P-2\tSecond\t3.\t1,234.50");
        both("emptied quantity", 2, false, "", "", "P-2\tSecond\t.\t7.25");
        both("a zero quantity as shown", 2, false, ".", "", "P-2\tSecond\t.\t7.25");
    }
    void gridCells()
    {
        QFETCH(QString, window);
        QFETCH(int, row);
        QFETCH(bool, price);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, line);
        JobWindow w = open(window);
        w.window->show();
        platform::Sheet& grid = w.grid->sheet();
        twoParts(grid);
        const int col = w.qtyCol + (price ? 1 : 0);
        grid.setText(row, col, text);
        w.tabs->setCurrentIndex(w.laborTab);
        w.timer();
        type(w.box("txtHours2"), "1");
        w.save();

        const ServiceJob& job = Xwdeclr::CurrentJob();
        const int guides = db::select(m_db->conn(), db::sqlText(m_db->conn(), "SELECT {JobCode} FROM {ServLabor}")).rowCount();
        if (refusal.isEmpty()) {
            QCOMPARE(messages().count(), 0);
            QCOMPARE(miscLines(job), QStringList({"P-1\tFirst\t1.\t10.00", line}));
            return;
        }
        const QString gridName = window == "frmJobForm" ? "Miscellaneous" : "Parts List";
        QCOMPARE(messages().texts(), QStringList{gridName + ", " + refusal});
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        QVERIFY(XwWindows::loaded(window == "frmJobForm" ? XwWindows::Window::frmJobForm : XwWindows::Window::frmJobCust));
        QCOMPARE(w.tabs->currentIndex(), w.partsTab);
        QCOMPARE(QPoint(w.grid->activeCol(), w.grid->activeRow()), QPoint(col, row));
        QCOMPARE(job.MiscItemCount(), 0);
        QCOMPARE(exact(job.ServTime), exact(0));
        QCOMPARE(guides, 0);
    }

    // A cell that SAVE refuses counts nothing in the parts total and is marked, until it is typed
    // again as a number: the window's figures and SAVE's message agree.
    void refusedCellsCountNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("price"); // else the quantity of row 2
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rowTotal"); // row 2's Total cell
        QTest::addColumn<QString>("parts");    // the parts total
        QTest::addColumn<bool>("marked");
        const auto both = [](const char* name, bool price, const QString& text, const QString& rowTotal,
                             const QString& parts, bool marked) {
            addWindowRows(name, [=](QTestData& r) { r << price << text << rowTotal << parts << marked; });
        };
        both("decimal comma as quantity", false, "1,5", "0.00", "10.00", true);
        both("decimal comma as price", true, "3,45", "0.00", "10.00", true);
        both("a word in the quantity", false, "2 ea", "0.00", "10.00", true);
        // Shown in its row, not counted: SAVE refuses it.
        both("quantity beyond a part line", false, "40000", "290000.00", "10.00", true);
        both("thousands", false, "1,000", "7250.00", "7,260.00", false);
    }
    void refusedCellsCountNothing()
    {
        QFETCH(QString, window);
        QFETCH(bool, price);
        QFETCH(QString, text);
        QFETCH(QString, rowTotal);
        QFETCH(QString, parts);
        QFETCH(bool, marked);
        JobWindow w = open(window);
        w.window->show();
        w.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window));
        w.tabs->setCurrentIndex(w.partsTab);
        w.timer();
        platform::Sheet& grid = w.grid->sheet();
        twoParts(grid);
        const int col = w.qtyCol + (price ? 1 : 0);
        QCOMPARE(w.figure("lblParts")->text(), "31.75");

        pf::typeIntoCell(w.grid, 2, col, text);
        QCOMPARE(grid.text(2, col), text);
        QCOMPARE(grid.displayText(2, w.qtyCol + 2), rowTotal);
        QCOMPARE(w.figure("lblParts")->text(), parts);
        QCOMPARE(grid.style(2, col).background.isValid(), marked);
        QVERIFY(!grid.style(2, price ? w.qtyCol : w.qtyCol + 1).background.isValid());

        pf::typeIntoCell(w.grid, 2, col, "2");
        QCOMPARE(w.figure("lblParts")->text(), price ? "16.00" : "24.50");
        QVERIFY(!grid.style(2, col).background.isValid());
    }

    // The standard window's catalogue grids are read by the same rule, and none of its grids is
    // read into the job while another holds a bad cell.
    void catalogueGridCells()
    {
        JobWindow w = standardWindow("TV12A0123");
        auto& form = *qobject_cast<frmJobForm*>(w.window);
        form.show();
        form.F1Book1[frmJobForm::Miscellaneous]->sheet().setText(1, 2, "Shop rag");
        form.F1Book1[frmJobForm::Additional]->sheet().setText(2, 6, "3,45");
        form.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        form.Timer1_Timer();
        type(form.txtHours2, "1");
        QVERIFY(!form.cmdExit_Click());
        QCOMPARE(messages().texts(), QStringList{"Additional, row 2: the price \"3,45\" is not a number."});
        QCOMPARE(form.SSTab1->currentIndex(), int(frmJobForm::Additional));
        QCOMPARE(form.F1Book1[frmJobForm::Additional]->activeRow(), 2);
        QCOMPARE(form.F1Book1[frmJobForm::Additional]->activeCol(), 6);
        const ServiceJob& job = Xwdeclr::CurrentJob();
        QCOMPARE(job.RecItemCount() + job.AddItemCount() + job.MiscItemCount(), 0);

        form.F1Book1[frmJobForm::Additional]->sheet().setText(2, 6, "3.45");
        form.SSTab1->setCurrentIndex(frmJobForm::LaborNotes);
        form.Timer1_Timer();
        QVERIFY(form.cmdExit_Click());
        QCOMPARE(job.RecItemCount(), 3);
        QCOMPARE(job.AddItemCount(), 2);
        QCOMPARE(job.MiscItemCount(), 1);
    }
};

XW_TEST_MAIN(tst_jobWindows, true)
#include "tst_jobWindows.moc"
