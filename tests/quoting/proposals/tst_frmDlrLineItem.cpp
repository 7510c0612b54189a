// The dealer line-item editor on a real database: items typed into the grid reach the table when
// the row is left, changes and deletions go under the row version, and a change by another
// workstation is never overwritten.
#include "ProposalFixture.h"
#include "WriteBetween.h"

#include "../DealerPartsTyping.h"

#include "ProposalWindows.h"
#include "XwWindows.h"
#include "db/BrandTable.h"
#include "db/DealerLineItemsTable.h"
#include "db/VersionedWrite.h"
#include "fakes/ScopedFakes.h"
#include "frmDlrLineItem.h"
#include "frmXwMDI.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace li = db::dealerlineitems;

class tst_frmDlrLineItem : public QObject
{
    Q_OBJECT

    std::unique_ptr<pf::Database> m_db;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<frmXwMDI> m_frame;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }
    const QSqlDatabase& conn() { return m_db->conn(); }

    frmDlrLineItem& open()
    {
        auto* w = qobject_cast<frmDlrLineItem*>(XwWindows::show(XwWindows::Window::frmDlrLineItem));
        if (!w)
            qFatal("no editor");
        return *w;
    }

    // The table's rows as "Mfr|PartNum|Descrip|Price", by description.
    QStringList stored()
    {
        const db::RecordSet rs = db::select(
            conn(), db::sqlText(conn(), "SELECT {Mfr}, {PartNum}, {Descrip}, {Price} FROM {DealerLineItems} ORDER BY {Descrip}"));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringList{rs.value(r, li::Mfr).toString(), rs.value(r, li::PartNum).toString(),
                               rs.value(r, li::Descrip).toString(),
                               rs.value(r, li::Price).isNull() ? "null" : QString::number(rs.value(r, li::Price).toDouble(), 'g', 15)}
                       .join('|');
        return out;
    }

    void elsewhere(const QString& sql, const QVariantList& params) { dealerparts::elsewhere(m_db->test(), sql, params); }
    static void typeInto(frmDlrLineItem& w, int row, int col, const QString& text) { dealerparts::typeInto(w, row, col, text); }
    static void leaveRow(frmDlrLineItem& w, int row) { dealerparts::leaveRow(w, row); }
    static QString cell(frmDlrLineItem& w, int row, int col) { return dealerparts::cell(w, row, col); }

private slots:
    void initTestCase() { proposals::registerWindows(); }

    void init()
    {
        m_db = std::make_unique<pf::Database>();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        namespace b = db::tblbrand;
        db::insertRows(conn(), b::table, {b::BrandId, b::MakeCode, b::BrandName, b::Brand},
                       {{1, "TVN", "TORVAN", "TV"}, {2, "", "NOMAKE", "NM"}, {3, "LCO", "LIFTCO", "LC"}});
        db::insertRows(conn(), li::table, {li::Mfr, li::PartNum, li::Descrip, li::Price},
                       {{"TVN", "HY-46", "Hydraulic oil", 64.9}, {"LCO", "AB-1", "Absorbent", 12.5}});
    }

    void cleanup()
    {
        for (const XwWindows::Window window : XwWindows::loadedWindows())
            XwWindows::unload(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(messages().problems().isEmpty(), qPrintable(messages().problems().join("; ")));
        m_frame.reset();
        m_fakes.reset();
        m_db.reset();
    }

    void showsTheItems()
    {
        frmDlrLineItem& w = open();
        QCOMPARE(w.lblInfo[0]->text(), "Dealer Line Item Parts and Fluids");
        QCOMPARE(w.model()->storedCount(), 2);
        QCOMPARE(w.model()->rowCount(), 3); // and the row for a new item
        QCOMPARE(cell(w, 0, DealerPartsModel::Descrip), "Absorbent");
        QCOMPARE(cell(w, 1, DealerPartsModel::Price), "64.90");
        QVERIFY(w.ssgPMparts->isColumnHidden(DealerPartsModel::Version));
        QCOMPARE(w.makerCodes(), QStringList({"LCO", "TVN"}));
    }

    // What a person types, as it lands in the table once the row is left.
    void typing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("maker code upper case, three letters") << 0 << "lcox" << "LCO|HY-46|Hydraulic oil|64.9";
        QTest::newRow("part number upper case") << 1 << "hy-46b" << "TVN|HY-46B|Hydraulic oil|64.9";
        QTest::newRow("part number at most 30") << 1 << QString(35, 'p') << "TVN|" + QString(30, 'P') + "|Hydraulic oil|64.9";
        QTest::newRow("description as typed") << 2 << "Hydraulic oil, 5 gal" << "TVN|HY-46|Hydraulic oil, 5 gal|64.9";
        QTest::newRow("price") << 3 << "1,234.5" << "TVN|HY-46|Hydraulic oil|1234.5";
        QTest::newRow("price takes no letters") << 3 << "7x5" << "TVN|HY-46|Hydraulic oil|75";
        QTest::newRow("price of ten thousand") << 3 << "12,345.67" << "TVN|HY-46|Hydraulic oil|12345.67";
    }
    void typing()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        frmDlrLineItem& w = open();
        typeInto(w, 1, column, typed);
        QVERIFY(w.model()->isDirty(1));
        QCOMPARE(stored().last(), "TVN|HY-46|Hydraulic oil|64.9"); // nothing written yet
        leaveRow(w, 1);
        QCOMPARE(stored().size(), 2);
        QVERIFY2(stored().contains(kept), qPrintable(stored().join(" / ")));
        QCOMPARE(messages().count(), 0);
    }

    // An item of ten thousand and more, its price cell opened and the row left: nothing written.
    void itemOpenedAndLeftStaysAsItWas()
    {
        db::exec(conn(), db::sqlText(conn(), "UPDATE {DealerLineItems} SET {Price} = 23456.78 WHERE {PartNum} = 'HY-46'"));
        auto version = [this] {
            return db::scalar(conn(), db::sqlText(conn(), "SELECT {concur_ts} FROM {DealerLineItems} WHERE {PartNum} = 'HY-46'"))
                .toByteArray();
        };
        const QByteArray before = version();
        frmDlrLineItem& w = open();
        const QModelIndex price = w.model()->index(1, DealerPartsModel::Price);
        QCOMPARE(price.data().toString(), "23,456.78");
        w.ssgPMparts->setCurrentIndex(price);
        w.ssgPMparts->edit(price);
        auto* edit = qobject_cast<QLineEdit*>(w.ssgPMparts->indexWidget(price));
        QVERIFY(edit);
        QCOMPARE(edit->text(), "23,456.78");
        leaveRow(w, 1);
        QVERIFY(!w.model()->isDirty(1));
        QCOMPARE(version(), before);
        QCOMPARE(stored().last(), "TVN|HY-46|Hydraulic oil|23456.78");
        QCOMPARE(messages().count(), 0);
    }

    void addChangeDelete()
    {
        frmDlrLineItem& w = open();
        const int fresh = w.model()->storedCount();
        typeInto(w, fresh, DealerPartsModel::Mfr, "lco");
        typeInto(w, fresh, DealerPartsModel::PartNum, "cl-9");
        typeInto(w, fresh, DealerPartsModel::Descrip, "Brake cleaner");
        typeInto(w, fresh, DealerPartsModel::Price, "4.25");
        leaveRow(w, fresh);
        QCOMPARE(stored(), QStringList({"LCO|AB-1|Absorbent|12.5", "LCO|CL-9|Brake cleaner|4.25", "TVN|HY-46|Hydraulic oil|64.9"}));
        QCOMPARE(w.model()->rowCount(), fresh + 2);

        // The new item changed again: its key and version came back with the insert.
        typeInto(w, fresh, DealerPartsModel::Price, "4.5");
        leaveRow(w, fresh);
        QVERIFY(stored().contains("LCO|CL-9|Brake cleaner|4.5"));

        messages().answer(platform::Answer::No);
        w.DeleteRow(0);
        QCOMPARE(stored().size(), 3);
        messages().answer(platform::Answer::Yes);
        w.DeleteRow(0);
        QCOMPARE(messages().last().text, "Delete the line item AB-1?");
        QCOMPARE(stored(), QStringList({"LCO|CL-9|Brake cleaner|4.5", "TVN|HY-46|Hydraulic oil|64.9"}));
        QCOMPARE(w.model()->storedCount(), 2);
        // Leaving the window writes the row being edited.
        // The new item keeps its place below the others until the list is read again.
        QCOMPARE(cell(w, 1, DealerPartsModel::PartNum), "CL-9");
        typeInto(w, 1, DealerPartsModel::PartNum, "cl-10");
        w.cmdExit_Click();
        QVERIFY(stored().contains("LCO|CL-10|Brake cleaner|4.5"));
    }

    // Another workstation changed or deleted the item since the grid read it: the grid's save is
    // refused with the message of the other record windows, and the grid shows the table again.
    void conflictWithAnotherWorkstation_data()
    {
        QTest::addColumn<bool>("otherDeletes");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("changed") << false << QStringList({"LCO|AB-1|Absorbent pads|13", "TVN|HY-46|Hydraulic oil|64.9"});
        QTest::newRow("deleted") << true << QStringList({"TVN|HY-46|Hydraulic oil|64.9"});
    }
    void conflictWithAnotherWorkstation()
    {
        QFETCH(bool, otherDeletes);
        QFETCH(QStringList, after);
        frmDlrLineItem& w = open();
        if (otherDeletes)
            elsewhere("DELETE FROM {DealerLineItems} WHERE {PartNum} = ?", {"AB-1"});
        else
            elsewhere("UPDATE {DealerLineItems} SET {Descrip} = ?, {Price} = ? WHERE {PartNum} = ?", {"Absorbent pads", 13, "AB-1"});
        typeInto(w, 0, DealerPartsModel::Price, "99");
        leaveRow(w, 0);
        QCOMPARE(messages().texts(), QStringList{"The record may have been changed or deleted by another user."});
        QCOMPARE(stored(), after);
        QCOMPARE(w.model()->storedCount(), after.size());
        QCOMPARE(cell(w, 0, DealerPartsModel::Descrip), after.first().section('|', 2, 2));

        // The same for a deletion of a row read before the other's change.
        messages().clear();
        elsewhere("UPDATE {DealerLineItems} SET {Price} = ? WHERE {PartNum} = ?", {70, "HY-46"});
        const int row = w.model()->storedCount() - 1;
        messages().answer(platform::Answer::Yes);
        w.DeleteRow(row);
        QCOMPARE(messages().texts().last(), "The record may have been changed or deleted by another user.");
        QVERIFY(stored().contains("TVN|HY-46|Hydraulic oil|70"));
        QCOMPARE(cell(w, row, DealerPartsModel::Price), "70.00");
    }

    // Another workstation changes a new item right after the grid wrote it and before the grid
    // learns the item's row version: the grid's next save of the item meets the conflict.
    void writeBetweenInsertAndVersionRead()
    {
        frmDlrLineItem& w = open();
        const int fresh = w.model()->storedCount();
        WriteBetween other([this] {
            const QSqlDatabase second = m_db->test().openOtherWorkstation("second");
            db::exec(second, db::sqlText(second, "UPDATE {DealerLineItems} SET {Price} = ? WHERE {PartNum} = ?"), {77, "NEW-1"});
        });
        typeInto(w, fresh, DealerPartsModel::PartNum, "new-1");
        leaveRow(w, fresh);
        other.finish();
        // The insert gave the item its row version.
        QVERIFY(other.written);
        db::closeConnection("second");
        QVERIFY(stored().contains("|NEW-1||77"));

        typeInto(w, fresh, DealerPartsModel::Descrip, "Mine");
        leaveRow(w, fresh);
        QCOMPARE(messages().texts(), QStringList{"The record may have been changed or deleted by another user."});
        QVERIFY(stored().contains("|NEW-1||77"));
    }

    // A new item typed to its price and left with Tab is written, and Tab goes on to a new row.
    void tabFromThePrice()
    {
        frmDlrLineItem& w = open();
        const int fresh = w.model()->storedCount();
        typeInto(w, fresh, DealerPartsModel::Descrip, "Grease cartridge");
        QTableView* grid = w.ssgPMparts;
        const QModelIndex price = grid->model()->index(fresh, DealerPartsModel::Price);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        grid->setCurrentIndex(price);
        grid->edit(price);
        auto* edit = grid->viewport()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(edit);
        QTest::keyClicks(edit, "3.75");
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(stored().contains("||Grease cartridge|3.75"));
        QCOMPARE(grid->currentIndex().row(), fresh + 1);
        QCOMPARE(grid->currentIndex().column(), 0);
        QCOMPARE(w.model()->rowCount(), fresh + 2);
    }

    void escapeClosesTheListFirst()
    {
        frmDlrLineItem& w = open();
        w.ssgPMparts->setCurrentIndex(w.model()->index(0, DealerPartsModel::Mfr));
        w.Timer1_Timer();
        QComboBox* list = w.openMfrList();
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QTest::keyClick(w.ssgPMparts, Qt::Key_Escape);
        QVERIFY(!w.openMfrList());
        QVERIFY(XwWindows::loaded(XwWindows::Window::frmDlrLineItem));
        QTest::keyClick(w.ssgPMparts, Qt::Key_Escape);
        QTRY_VERIFY(!XwWindows::loaded(XwWindows::Window::frmDlrLineItem));
    }

    // The frame's caption names the editor while it is open, and not after.
    void frameCaptionWhileOpen()
    {
        m_frame = std::make_unique<frmXwMDI>();
        m_frame->show();
        const QString before = m_frame->windowTitle();
        frmDlrLineItem& w = open();
        QCOMPARE(m_frame->windowTitle(), "Vi Doza ( Dealer Line Item Editor )");
        w.cmdExit->click();
        QTRY_VERIFY(!XwWindows::loaded(XwWindows::Window::frmDlrLineItem));
        QCOMPARE(m_frame->windowTitle(), before);
    }
};

XW_TEST_MAIN(tst_frmDlrLineItem, true)
#include "tst_frmDlrLineItem.moc"
