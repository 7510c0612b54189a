// The dealer PM parts editor on a real database: every change reaches DealerPMParts when its row
// is left, updates and deletes go under the row version, and another workstation's change is
// reported and shown instead of being overwritten.
#include "../DealerPartsTyping.h"
#include "../QuotingFixture.h"
#include "../RolloverTyping.h"

#include "MaintenanceWindows.h"
#include "XwVersion.h"
#include "db/BrandTable.h"
#include "db/DealerPMPartsTable.h"
#include "fakes/ScopedFakes.h"
#include "frmDlrPMparts.h"
#include "frmXwMDI.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <optional>

namespace pm = db::dealerpmparts;
using dealerparts::cell;
using dealerparts::leaveRow;
using dealerparts::typeInto;

// Each test opens the editor on a fresh database holding three brands and three dealer parts.
// Message boxes are faked, and cleanup fails the test when any message problem was recorded.
class tst_frmDlrPMparts : public QObject
{
    Q_OBJECT

    std::optional<TestDatabase> m_tdb;
    // The test's own connection, used to seed the table and to read it back, so checks see what
    // reached the database rather than what the grid shows.
    QSqlDatabase m_db;
    // Rebuilt for every test so that message counts and queued answers start empty.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    // Opens the editor through the window registry. A null result stops the whole run, because
    // every test here needs the window.
    frmDlrPMparts& open()
    {
        auto* w = qobject_cast<frmDlrPMparts*>(XwWindows::show(XwWindows::Window::frmDlrPMparts));
        if (!w)
            qFatal("no editor");
        return *w;
    }

    // The table's rows as "MFR|PartNo|Descrip|Price", in the editor's order.
    QStringList stored()
    {
        // Ordering by maker and then description gives the grid's order, with Absorbent ahead of
        // Grease cartridge under DLR. Prices are written with 15 significant digits, so 12.5 reads
        // "12.5" and 1234567.89 keeps every digit; a null price reads "null".
        const db::RecordSet rs =
            db::select(m_db, db::sqlText(m_db, "SELECT {MFR}, {PartNo}, {Descrip}, {Price} FROM {DealerPMParts} ORDER BY {MFR}, {Descrip}"));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringList{rs.value(r, pm::MFR).toString(), rs.value(r, pm::PartNo).toString(), rs.value(r, pm::Descrip).toString(),
                               rs.value(r, pm::Price).isNull() ? "null" : QString::number(rs.value(r, pm::Price).toDouble(), 'g', 15)}
                       .join('|');
        return out;
    }

    // Runs SQL against the test database to stand for another workstation's change made after the
    // grid has read the rows.
    void elsewhere(const QString& sql, const QVariantList& params) { dealerparts::elsewhere(*m_tdb, sql, params); }

private slots:
    // Registers the maintenance windows once, so that XwWindows::show can create the editor.
    void initTestCase() { maintenance::registerWindows(); }

    void init()
    {
        // A new database for every test, so rows written by one test never reach the next.
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        namespace b = db::tblbrand;
        // Brand 2 has an empty make code and does not appear among the editor's maker codes, which
        // come out as DLR and TVN.
        db::insertRows(m_db, b::table, {b::BrandId, b::MakeCode, b::BrandName, b::Brand},
                       {{1, "TVN", "TORVAN", "TV"}, {2, "", "NOMAKE", "NM"}, {3, "DLR", "DEALER", "DL"}});
        db::insertRows(m_db, pm::table, {pm::MFR, pm::PartNo, pm::Descrip, pm::Price},
                       {{"TVN", "F-100", "Oil filter", 8.4}, {"DLR", "GR-2", "Grease cartridge", 3.75}, {"DLR", "AB-1", "Absorbent", 12.5}});
    }

    // Windows are unloaded and settled before the fakes, the connection and the database are
    // released, so no window is left working against a closed database.
    void cleanup()
    {
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        qt::settle();
        QVERIFY2(messages().problems().isEmpty(), qPrintable(messages().problems().join("; ")));
        m_fakes.reset();
        m_db = QSqlDatabase();
        db::closeConnection();
        m_tdb.reset();
    }

    void showsThePartsByMakerAndDescription()
    {
        frmDlrPMparts& w = open();
        QCOMPARE(w.windowTitle(), " Dealer Supplied PM Parts ");
        QCOMPARE(w.lblInfo[0]->text(), "Dealer Supplied PM Parts and Fluids");
        QCOMPARE(w.lblInfo[1]->text(), "  Changes made on this display are written to the database");
        // Three stored parts plus the empty row for a new part.
        QCOMPARE(w.model()->rowCount(), 4); // and the row for a new part
        QCOMPARE(cell(w, 0, DealerPartsModel::PartNum), "AB-1");
        QCOMPARE(cell(w, 1, DealerPartsModel::PartNum), "GR-2");
        QCOMPARE(cell(w, 2, DealerPartsModel::Mfr), "TVN");
        QCOMPARE(cell(w, 2, DealerPartsModel::Price), "8.40");
        QVERIFY(w.ssgPMparts->isColumnHidden(DealerPartsModel::Version));
        // The hidden column holds the row version as hex text. Updates and deletes are made under
        // this version, which is what conflictFromAnotherConnection relies on.
        QVERIFY(cell(w, 0, DealerPartsModel::Version).startsWith("0x"));
        QCOMPARE(w.makerCodes(), QStringList({"DLR", "TVN"}));
    }

    // Letter case and lengths as they reach the table once the row is left.
    void caseAndLength_data()
    {
        // Everything is typed into row 0, which is DLR, AB-1, Absorbent, 12.5. The maker is
        // upper-cased and cut to three letters, the part number is upper-cased and cut to 30, and
        // the description keeps its case but is cut to 50. In a price a comma is read as a
        // thousands separator.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("maker code upper case, three letters") << 0 << "tvnx" << "TVN|AB-1|Absorbent|12.5";
        QTest::newRow("part number upper case") << 1 << "ab-1x" << "DLR|AB-1X|Absorbent|12.5";
        QTest::newRow("part number at most 30") << 1 << QString(31, 'q') << "DLR|" + QString(30, 'Q') + "|Absorbent|12.5";
        QTest::newRow("description keeps its case") << 2 << "Absorbent Pads, 50/box" << "DLR|AB-1|Absorbent Pads, 50/box|12.5";
        QTest::newRow("description at most 50") << 2 << QString(55, 'd') << "DLR|AB-1|" + QString(50, 'd') + "|12.5";
        QTest::newRow("price with a thousands comma") << 3 << "1,002.5" << "DLR|AB-1|Absorbent|1002.5";
        QTest::newRow("price of ten thousand") << 3 << "12,345.67" << "DLR|AB-1|Absorbent|12345.67";
        QTest::newRow("price of millions") << 3 << "1,234,567.89" << "DLR|AB-1|Absorbent|1234567.89";
        QTest::newRow("price without commas, every digit") << 3 << "12345.6789" << "DLR|AB-1|Absorbent|12345.6789";
    }
    void caseAndLength()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        frmDlrPMparts& w = open();
        typeInto(w, 0, column, typed);
        QVERIFY(stored().contains("DLR|AB-1|Absorbent|12.5")); // nothing written before the row is left
        leaveRow(w, 0);
        QVERIFY2(stored().contains(kept), qPrintable(stored().join(" / ")));
        // The edit changes a row in place; no row is added or lost.
        QCOMPARE(stored().size(), 3);
    }

    void addEditDelete()
    {
        frmDlrPMparts& w = open();
        // The new-part row follows the stored rows, so its index equals the stored count.
        const int fresh = w.model()->storedCount();
        typeInto(w, fresh, DealerPartsModel::Mfr, "dlr");
        typeInto(w, fresh, DealerPartsModel::PartNum, "cl-9");
        typeInto(w, fresh, DealerPartsModel::Descrip, "Brake cleaner");
        typeInto(w, fresh, DealerPartsModel::Price, "4.25");
        leaveRow(w, fresh);
        QVERIFY(stored().contains("DLR|CL-9|Brake cleaner|4.25"));
        // The insert adds the part and a fresh empty row. The new part stays at row fresh instead
        // of being sorted into place, which is why the next edit and the delete of AB-1 at row 0
        // still find their rows.
        QCOMPARE(w.model()->rowCount(), fresh + 2);

        // Changed again under the version its insert brought back.
        typeInto(w, fresh, DealerPartsModel::Price, "4.5");
        leaveRow(w, fresh);
        QVERIFY(stored().contains("DLR|CL-9|Brake cleaner|4.5"));

        // Answering No to the confirmation keeps all four parts. With Yes, AB-1 at row 0 is
        // deleted and its part number appears in the question.
        messages().answer(platform::Answer::No);
        w.DeleteRow(0);
        QCOMPARE(stored().size(), 4);
        messages().answer(platform::Answer::Yes);
        w.DeleteRow(0);
        QCOMPARE(messages().last().text, "Delete the PM part AB-1?");
        QCOMPARE(stored(), QStringList({"DLR|CL-9|Brake cleaner|4.5", "DLR|GR-2|Grease cartridge|3.75", "TVN|F-100|Oil filter|8.4"}));

        // Leaving the window writes the row being typed in.
        typeInto(w, 0, DealerPartsModel::Descrip, "Grease cartridge, 14 oz");
        w.cmdExit_Click();
        QVERIFY(stored().contains("DLR|GR-2|Grease cartridge, 14 oz|3.75"));
    }

    // A row whose cells were only opened and left, or given back what they showed, is not written:
    // its row version stays, and so does a price of five digits and more.
    void rowLeftUnchangedWritesNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed"); // null: the editor opened and left as it was
        QTest::newRow("price opened and left") << int(DealerPartsModel::Price) << QString();
        QTest::newRow("price typed as shown") << int(DealerPartsModel::Price) << "23,456.78";
        QTest::newRow("price typed without the comma") << int(DealerPartsModel::Price) << "23456.78";
        QTest::newRow("maker opened and left") << int(DealerPartsModel::Mfr) << QString();
        QTest::newRow("part number opened and left") << int(DealerPartsModel::PartNum) << QString();
        QTest::newRow("part number typed in lower case") << int(DealerPartsModel::PartNum) << "ab-1";
        QTest::newRow("description opened and left") << int(DealerPartsModel::Descrip) << QString();
    }
    // AB-1 is first given a price of five whole digits, so the grid shows it with a thousands
    // comma. Neither opening its editor nor typing the shown value back may mark the row dirty or
    // change its version.
    void rowLeftUnchangedWritesNothing()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        db::exec(m_db, db::sqlText(m_db, "UPDATE {DealerPMParts} SET {Price} = 23456.78 WHERE {PartNo} = 'AB-1'"));
        // concur_ts changes on every write, so an equal value after the row is left shows that no
        // UPDATE ran.
        auto version = [this] {
            return db::scalar(m_db, db::sqlText(m_db, "SELECT {concur_ts} FROM {DealerPMParts} WHERE {PartNo} = 'AB-1'"))
                .toByteArray();
        };
        const QByteArray before = version();
        frmDlrPMparts& w = open();
        QCOMPARE(cell(w, 0, DealerPartsModel::Price), "23,456.78");
        // A null text means the cell editor is opened by edit() and left without typing anything.
        if (typed.isNull()) {
            const QModelIndex index = w.model()->index(0, column);
            w.ssgPMparts->setCurrentIndex(index);
            w.ssgPMparts->edit(index);
            QVERIFY(w.ssgPMparts->indexWidget(index));
        } else {
            typeInto(w, 0, column, typed);
        }
        // Typing "ab-1" does not dirty the row, because upper-casing turns it into the stored
        // AB-1.
        QVERIFY(!w.model()->isDirty(0));
        leaveRow(w, 0);
        QCOMPARE(version(), before);
        QVERIFY(stored().contains("DLR|AB-1|Absorbent|23456.78"));
        QCOMPARE(messages().count(), 0);
    }

    // A row the database refuses stays as typed, with the grid on it, and goes in once the
    // database takes it.
    void refusedRowIsKept()
    {
        frmDlrPMparts& w = open();
        typeInto(w, 0, DealerPartsModel::Descrip, "Absorbent pads");
        typeInto(w, 0, DealerPartsModel::Price, "13.5");
        // Name checking is switched off so the rename to an unknown column name goes through. The
        // editor's write then fails against the renamed column.
        db::setCheckSqlNames(false);
        db::exec(m_db, db::sqlText(m_db, "ALTER TABLE {DealerPMParts} RENAME COLUMN {Descrip} TO {Descr2}"));
        leaveRow(w, 0);
        // One message for the refused write. The grid stays on row 0 and keeps the typed values
        // with the row still dirty.
        QCOMPARE(messages().count(), 1);
        QCOMPARE(w.ssgPMparts->currentIndex().row(), 0);
        QVERIFY(w.model()->isDirty(0));
        QCOMPARE(cell(w, 0, DealerPartsModel::Descrip), "Absorbent pads");
        QCOMPARE(cell(w, 0, DealerPartsModel::Price), "13.50");
        // Nor does the window close over it at once.
        w.cmdExit_Click();
        qt::settle();
        QCOMPARE(messages().count(), 2);
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmDlrPMparts));
        QCOMPARE(cell(w, 0, DealerPartsModel::Price), "13.50");
        db::exec(m_db, db::sqlText(m_db, "ALTER TABLE {DealerPMParts} RENAME COLUMN {Descr2} TO {Descrip}"));
        db::setCheckSqlNames(true);
        // With the column name restored, leaving the row writes it and no further message appears.
        leaveRow(w, 0);
        QVERIFY(!w.model()->isDirty(0));
        QVERIFY(stored().contains("DLR|AB-1|Absorbent pads|13.5"));
        QCOMPARE(messages().count(), 2);
    }

    // A price the grid cannot read stays in its cell as typed and keeps the row from the table:
    // leaving the row says which row and what, as the job windows' grids do, and brings the
    // clerk back to the cell; a price mended goes in. A new part with such a price is not added.
    void priceNotANumberIsToldAndKept_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("part"); // typed into a new row first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mended");
        // "1,5" and "12,34" have a comma that is not at a thousands position, so they do not read
        // as numbers, whereas "1,002.5" does. The new-part case has only a part number typed, so
        // its maker and description go in empty.
        QTest::newRow("a decimal comma") << 0 << "" << "1,5" << "DLR|AB-1|Absorbent|1.5";
        QTest::newRow("a comma out of place") << 0 << "" << "12,34" << "DLR|AB-1|Absorbent|12.34";
        QTest::newRow("a new part") << 3 << "NEW-1" << "1,5" << "|NEW-1||1.5";
    }
    void priceNotANumberIsToldAndKept()
    {
        QFETCH(int, row);
        QFETCH(QString, part);
        QFETCH(QString, typed);
        QFETCH(QString, mended);
        frmDlrPMparts& w = open();
        const QStringList before = stored();
        if (!part.isEmpty())
            typeInto(w, row, DealerPartsModel::PartNum, part);
        typeInto(w, row, DealerPartsModel::Price, typed);
        QCOMPARE(cell(w, row, DealerPartsModel::Price), typed);
        leaveRow(w, row);
        // The row in the message is one-based, row + 1, and the text quotes the price exactly as
        // it was typed.
        QCOMPARE(messages().texts(),
                 QStringList{QStringLiteral("Dealer Supplied PM Parts and Fluids, row %1: the price \"%2\" is not a number.")
                                 .arg(row + 1)
                                 .arg(typed)});
        QCOMPARE(messages().last().icon, platform::Icon::Exclamation);
        // The current cell is moved back to the price that was refused.
        QCOMPARE(w.ssgPMparts->currentIndex(), w.model()->index(row, DealerPartsModel::Price));
        QCOMPARE(cell(w, row, DealerPartsModel::Price), typed);
        QCOMPARE(stored(), before);
        typeInto(w, row, DealerPartsModel::Price, QString(typed).replace(',', '.'));
        leaveRow(w, row);
        // The mended price goes in without a second message.
        QCOMPARE(messages().count(), 1);
        QVERIFY2(stored().contains(mended), qPrintable(stored().join(" / ")));
    }

    // The maker list that drops down in the MFR cell: Tab takes the marked maker and goes on to
    // the part number; Ctrl+A and letters typed go to the cell's box.
    void keysInTheOpenMakerList_data()
    {
        QTest::addColumn<QString>("typed"); // after Ctrl+A; empty: Down, then Tab
        QTest::addColumn<QString>("maker");
        QTest::newRow("Down, Tab") << "" << "TVN";
        QTest::newRow("typed") << "tvn" << "TVN";
    }
    void keysInTheOpenMakerList()
    {
        QFETCH(QString, typed);
        QFETCH(QString, maker);
        frmDlrPMparts& w = open();
        w.activateWindow();
        // Key clicks need an active window, so the test is skipped where the platform cannot
        // activate one.
        if (!QTest::qWaitForWindowActive(&w))
            QSKIP("no window activation on this platform");
        w.ssgPMparts->setFocus();
        w.ssgPMparts->setCurrentIndex(w.model()->index(0, DealerPartsModel::Mfr));
        // After Timer1_Timer, openMfrList returns the maker box dropped on the current MFR cell.
        w.Timer1_Timer();
        QComboBox* list = w.openMfrList();
        QVERIFY(list);
        // The box starts on row 0's maker, and Down moves to TVN, the next code in the DLR, TVN
        // list.
        QCOMPARE(list->currentText(), "DLR");
        if (typed.isEmpty()) {
            QTest::keyClick(rollover::keyTarget(list), Qt::Key_Down);
        } else {
            rollover::selectAll(list);
            QTest::keyClicks(rollover::keyTarget(list), typed);
            // Typing letters closes the drop-down view and goes to the box's text.
            QVERIFY(!list->view()->isVisible());
        }
        QTest::keyClick(rollover::keyTarget(list), Qt::Key_Tab);
        // Posted deferred deletes are flushed so that the closed box is destroyed before
        // openMfrList is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w.openMfrList());
        QCOMPARE(w.ssgPMparts->currentIndex(), w.model()->index(0, DealerPartsModel::PartNum));
        QCOMPARE(cell(w, 0, DealerPartsModel::Mfr), maker);
        leaveRow(w, 0);
        QVERIFY2(stored().contains(maker + "|AB-1|Absorbent|12.5"), qPrintable(stored().join(" / ")));
    }

    // Another workstation changed or deleted the part after the grid read it: the write is
    // refused with the record windows' message and the grid shows the table as it now is.
    void conflictFromAnotherConnection_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QStringList>("after");
        const QStringList changed{"DLR|AB-1|Absorbent pads|13", "DLR|GR-2|Grease cartridge|3.75", "TVN|F-100|Oil filter|8.4"};
        const QStringList gone{"DLR|GR-2|Grease cartridge|3.75", "TVN|F-100|Oil filter|8.4"};
        const QString change = "UPDATE {DealerPMParts} SET {Descrip} = 'Absorbent pads', {Price} = 13 WHERE {PartNo} = 'AB-1'";
        const QString remove = "DELETE FROM {DealerPMParts} WHERE {PartNo} = 'AB-1'";
        QTest::newRow("edit of a changed part") << change << false << changed;
        QTest::newRow("edit of a deleted part") << remove << false << gone;
        QTest::newRow("delete of a changed part") << change << true << changed;
        QTest::newRow("delete of a deleted part") << remove << true << gone;
    }
    void conflictFromAnotherConnection()
    {
        QFETCH(QString, other);
        QFETCH(bool, deleting);
        QFETCH(QStringList, after);
        frmDlrPMparts& w = open();
        // The other change lands after the grid read its rows, so the version the grid holds no
        // longer matches. An edit and a delete are both refused, and the grid reloads. Row 0 then
        // shows "Absorbent pads" after a change, or "Grease cartridge" once AB-1 is gone.
        elsewhere(other, {});
        if (deleting) {
            messages().answer(platform::Answer::Yes);
            w.DeleteRow(0);
        } else {
            typeInto(w, 0, DealerPartsModel::Price, "99");
            leaveRow(w, 0);
        }
        QCOMPARE(messages().texts().last(), "The record may have been changed or deleted by another user.");
        QCOMPARE(stored(), after);
        QCOMPARE(w.model()->storedCount(), after.size());
        QCOMPARE(cell(w, 0, DealerPartsModel::Descrip), after.first().section('|', 2, 2));
    }

    void frameCaptionAndEscape()
    {
        frmXwMDI frame;
        frmDlrPMparts& w = open();
        // The frame's caption names the editor while the editor is open.
        QCOMPARE(frame.windowTitle(), XwVersion::ProductName + " ( Dealer PM Parts Editor )");
        w.ssgPMparts->setCurrentIndex(w.model()->index(0, DealerPartsModel::Mfr));
        w.Timer1_Timer();
        QVERIFY(w.openMfrList());
        // The first Escape only closes the open maker list. The second unloads the window, which
        // may happen later, hence the QTRY.
        QTest::keyClick(w.ssgPMparts, Qt::Key_Escape);
        QVERIFY(!w.openMfrList());
        QTest::keyClick(w.ssgPMparts, Qt::Key_Escape);
        QTRY_VERIFY(!XwWindows::loaded(XwWindows::Window::frmDlrPMparts));
    }
};

XW_TEST_MAIN(tst_frmDlrPMparts, true)
#include "tst_frmDlrPMparts.moc"
