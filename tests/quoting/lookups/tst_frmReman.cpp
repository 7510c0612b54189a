// The remanufactured parts lookup: search numbers, both searches with the mark-up, and adding a part
// and its core charge to a job window.
#include "LookupFixture.h"

#include "fakes/ScopedFakes.h"
#include "frmReman.h"
#include "db/RemanTable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace r = db::reman;

class tst_frmReman : public QObject
{
    Q_OBJECT

    std::unique_ptr<lf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    // The account is set before the window shows. addButtonsOnlyForAProposal expects an empty
    // account to hide both add buttons.
    frmReman* open(const QString& account = "1001")
    {
        Xwdeclr::AccountNumber = account;
        return lf::show<frmReman>(XwWindows::Window::frmReman);
    }

private slots:
    void initTestCase() { LookupWindows::registerWindows(); }

    void init()
    {
        Xwdeclr::reset();
        // A mark-up of 1.2 gives cost 100 → 120.00, core 50 → 60.00, cost 200 → 240.00 and core 10
        // → 12.00. A null cost shows as .00.
        Xwdeclr::MarkUpFactor = 1.2;
        Xwdeclr::PriceFactor = 1;
        m_db = std::make_unique<lf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // Both "R0012345" and "R12345678" contain 12345. R5555 is reached only through its status
        // text "Replaces 0055551".
        m_db->insert(r::table, {r::PN, r::Desc, r::StatusInfo, r::Cost, r::Core},
                     {{"R0012345", "Reman pump", "New P/N 12345", 100.0, 50.0},
                      {"R12345678", "Reman motor", "New P/N 12345678", 200.0, 0.0},
                      {"R5555", "Reman valve", "Replaces 0055551", QVariant(QMetaType::fromType<double>()), 10.0}});
    }

    void cleanup()
    {
        lf::closeAll();
        m_fakes.reset();
        m_db.reset();
    }

    void searchNumbers_data()
    {
        // reman and newPart are the search numbers the two static functions are expected to make
        // from entry.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reman");
        QTest::addColumn<QString>("newPart");
        QTest::newRow("leading zeros dropped") << "0012345" << "12345" << "12345";
        QTest::newRow("text after the number dropped") << "1234A" << "1234" << "1234";
        QTest::newRow("letter early") << "12A" << "12" << "12";
        QTest::newRow("seven digits") << "1234567" << "1234567" << "1234567";
        QTest::newRow("eight digits in full") << "12345678" << "12345678" << "12345678";
        QTest::newRow("fifteen digits in full") << "123456789012345" << "123456789012345" << "123456789012345";
        // A trailing zero after the decimal point is dropped, so "1234.50" becomes "1234.5".
        QTest::newRow("decimals kept") << "1234.50" << "1234.5" << "1234.5";
        // The two functions differ here: the reman number reads 1234, while the new-part number
        // gives 0.
        QTest::newRow("amount text") << "$1,234" << "1234" << "0";
        // The reman number stops at the blank and gives 12. The new-part number drops the blank
        // and gives 12345.
        QTest::newRow("blank inside") << "12 345" << "12" << "12345";
        QTest::newRow("no number") << "ABCD" << "0" << "0";
    }
    void searchNumbers()
    {
        QFETCH(QString, entry);
        QFETCH(QString, reman);
        QFETCH(QString, newPart);
        // Both functions are static, so no window is opened.
        QCOMPARE(frmReman::RemanSearchNumber(entry), reman);
        QCOMPARE(frmReman::NewPartSearchNumber(entry), newPart);
    }

    void search_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("messages");
        // One blank grid row: five empty cells joined by "|".
        const QStringList empty{"||||"};
        const QString refused = "Invaid Search Number";
        // "0012345" searches 12345 anywhere in the part number and so finds both R rows.
        QTest::newRow("reman number anywhere in the part number")
            << "reman" << "0012345"
            << QStringList{"R0012345|Reman pump|New P/N 12345|120.00|60.00", "R12345678|Reman motor|New P/N 12345678|240.00|.00"}
            << QStringList{};
        QTest::newRow("eight-digit reman number found")
            << "reman" << "12345678" << QStringList{"R12345678|Reman motor|New P/N 12345678|240.00|.00"} << QStringList{};
        // 55551 is found inside the status "Replaces 0055551", and the core of 10.00 is marked up
        // to 12.00.
        QTest::newRow("new part number, marked up as well")
            << "new" << "55551" << QStringList{"R5555|Reman valve|Replaces 0055551|.00|12.00"} << QStringList{};
        // Two- and three-digit search numbers are refused, and the grid keeps one blank row.
        QTest::newRow("three digits refused") << "reman" << "123" << empty << QStringList{refused};
        QTest::newRow("number before a letter refused") << "reman" << "12A" << empty << QStringList{refused};
        QTest::newRow("nothing found") << "new" << "99999" << empty << QStringList{"No Remanufactured Part located"};
    }
    void search()
    {
        QFETCH(QString, box);
        QFETCH(QString, entry);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, messages);
        frmReman* w = open();
        QVERIFY(w);
        (box == "reman" ? w->txtReman : w->txtNew)->setText(entry);
        w->cmdSearch->click();
        QCOMPARE(lf::tableRows(w->grdReman), rows);
        QCOMPARE(m_fakes->messages.texts(), messages);
        // Every message box shown has this title and the Information icon.
        for (const auto& b : m_fakes->messages.boxes()) {
            QCOMPARE(b.title, QString("Invaid Part Number"));
            QCOMPARE(b.icon, platform::Icon::Information);
        }
    }

    void enteringOneBoxEmptiesTheOther()
    {
        frmReman* w = open();
        w->txtReman->setText("12345");
        w->txtNew->setFocus();
        // Entering txtNew empties txtReman. QTRY_ waits for the focus event to be handled.
        QTRY_VERIFY(w->txtReman->text().isEmpty());
        w->txtNew->setText("55551");
        // Return in txtNew runs the search.
        QTest::keyClick(w->txtNew, Qt::Key_Return);
        QCOMPARE(lf::tableRows(w->grdReman).size(), 1);
        QVERIFY(lf::tableRows(w->grdReman).first().startsWith("R5555|"));
    }

    void addButtonsOnlyForAProposal_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("shown");
        // With no account, the add buttons are hidden.
        QTest::newRow("start window") << "" << false;
        QTest::newRow("job window") << "1001" << true;
        QTest::newRow("custom job editor") << "Custom Job Editor" << true;
    }
    void addButtonsOnlyForAProposal()
    {
        QFETCH(QString, account);
        QFETCH(bool, shown);
        frmReman* w = open(account);
        QCOMPARE(w->cmdAdd->isVisibleTo(w), shown);
        QCOMPARE(w->cmdCore->isVisibleTo(w), shown);
    }

    void addPartAndCore_data()
    {
        // row is the grid row clicked, or -1 for none. gridRow is the row expected in row 1 of the
        // job grid.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("core");
        QTest::addColumn<QStringList>("gridRow");
        QTest::addColumn<QStringList>("messages");
        const QString added = "Item Added\n\nPrice does not include the core charge\nYou must add in the core charge if needed!";
        QTest::newRow("part at the cost shown") << 0 << false << QStringList{"R0012345", "Reman pump", "1", "120.00"}
                                                << QStringList{added};
        // The core line holds the core charge, 50.00 × 1.2 = 60.00.
        QTest::newRow("its core charge") << 0 << true << QStringList{"Core", "Core Charge", "1", "60.00"}
                                         << QStringList{"Core Charge Added"};
        QTest::newRow("no row chosen") << -1 << false << QStringList(4, QString())
                                       << QStringList{"Click on desired item to select it."};
        QTest::newRow("no row chosen, core") << -1 << true << QStringList(4, QString())
                                             << QStringList{"Click on desired item to select it."};
    }
    void addPartAndCore()
    {
        QFETCH(int, row);
        QFETCH(bool, core);
        QFETCH(QStringList, gridRow);
        QFETCH(QStringList, messages);
        lf::JobGrid grid(20);
        PartHandOff::registerReceiver("JobCust", &grid);
        frmReman* w = open();
        // As a job window that does not link the lookup tells it its word.
        QVERIFY(w->setProperty("SourceForm", "JobCust")); // true only for a declared property
        QCOMPARE(w->SourceForm, QString("JobCust"));
        w->txtReman->setText("0012345");
        w->cmdSearch->click();
        if (row >= 0)
            w->grdReman_Click(row);
        // A pick from another lookup before this one must not lend the core line its maker.
        Xwdeclr::PickedPart.Mfr = "BRK";
        // Runs cmdCore_Click or cmdAdd_Click, depending on the data row.
        core ? w->cmdCore_Click() : w->cmdAdd_Click();
        QCOMPARE(m_fakes->messages.texts(), messages);
        QCOMPARE(grid.row(1), gridRow);
        if (row >= 0) {
            // The test expects TVN as the maker passed on, not the BRK left by the earlier pick.
            QCOMPARE(grid.mfrs, QStringList{"TVN"});
            // Whether the part or its core is added, the last box is titled "Item Added".
            QCOMPARE(m_fakes->messages.last().title, QString("Item Added"));
        }
        PartHandOff::unregisterReceiver("JobCust", &grid);
    }

    // Row 1 is R12345678, whose core of 0 keeps the core button disabled. Row 0 has a core of 50
    // and enables it.
    void zeroCoreKeepsCoreButtonDisabled()
    {
        frmReman* w = open();
        w->txtReman->setText("12345");
        w->cmdSearch->click();
        w->grdReman_Click(1);
        QVERIFY(!w->cmdCore->isEnabled());
        w->grdReman_Click(0);
        QVERIFY(w->cmdCore->isEnabled());
    }

    // With 19 of 20 rows filled, the only message is the refusal and row 20 stays empty.
    void fullGridRefusesWithoutItemAdded()
    {
        lf::JobGrid grid(20, 19);
        PartHandOff::registerReceiver("JobForm", &grid);
        frmReman* w = open();
        w->SourceForm = "JobForm";
        w->txtReman->setText("12345");
        w->cmdSearch->click();
        w->grdReman_Click(0);
        w->cmdAdd_Click();
        QCOMPARE(m_fakes->messages.texts(), QStringList{"Can not add additional parts to this proposal"});
        QCOMPARE(grid.row(20), QStringList(4, QString()));
        PartHandOff::unregisterReceiver("JobForm", &grid);
    }

    // "frmJobForm" has no registered receiver, so the add shows no message at all.
    void unknownWordAddsAndShowsNothing()
    {
        frmReman* w = open();
        w->SourceForm = "frmJobForm";
        w->txtReman->setText("12345");
        w->cmdSearch->click();
        w->grdReman_Click(0);
        w->cmdAdd_Click();
        QCOMPARE(m_fakes->messages.count(), 0);
    }
};

XW_TEST_MAIN(tst_frmReman, true)
#include "tst_frmReman.moc"
