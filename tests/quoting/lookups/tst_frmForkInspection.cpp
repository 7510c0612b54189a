// The fork inspection on a real database: entries kept per truck under its serial number, the
// report sheet with its percentages and remarks, and the report on paper.
#include "../QuotingFixture.h"

#include "CustomerWindows.h"
#include "LookupWindows.h"
#include "PdfText.h"
#include "clsTruckFetcher.h"
#include "clsTruckModifier.h"
#include "db/ForkInspectionTable.h"
#include "db/TruckTable.h"
#include "fakes/ScopedFakes.h"
#include "frmForkInspection.h"
#include "platform/PrinterCanvas.h"
#include "platform/ProgramTitle.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <optional>

namespace t = db::tbltruck;
namespace f = db::forkinspection;

namespace {

// These are the cell backgrounds the report tests expect: yellow on flagged cells (a low
// percentage, "Replace", "Fail"), white otherwise.
const QColor Yellow(255, 255, 0);
const QColor White(255, 255, 255);

// A stored inspection: every check passed unless named in fails ("AngleLeft", ...).
QVariantMap inspection(const QString& serial, double original, double measured, const QStringList& fails = {})
{
    // The left fork's original and measured thickness are fixed at 5.0, so only the right fork's
    // numbers vary between rows. The unit number is derived from the serial.
    QVariantMap row{{f::CustNo, "C1"},   {f::UnitNo, "U-" + serial}, {f::Brand, "TV"},
                    {f::Model, "FG25"},  {f::SerialNumber, serial},  {f::Capacity, 4000},
                    {f::ForkSize, "42"}, {f::MountType, "Pin"},      {f::BladeTaper, "Taper"},
                    {f::OriginalRight, original}, {f::MeasuredRight, measured},
                    {f::OriginalLeft, 5.0}, {f::MeasuredLeft, 5.0}};
    // Each of the ten check columns holds 1 for pass and 0 for fail. fails is matched against the
    // column constants' text, so its entries must be spelled exactly as the columns are.
    for (const QString& c : {f::AngleRight, f::AngleLeft, f::CrackRight, f::CrackLeft, f::ShankRight, f::ShankLeft,
                             f::TipRight, f::TipLeft, f::LockRight, f::LockLeft})
        row[c] = fails.contains(c) ? 0 : 1;
    return row;
}

} // namespace

// Each test runs in its own home directory, database and fakes. Cleanup unloads every window and
// then requires that all scripted message-box answers were used and that no problem was reported.
class tst_frmForkInspection : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::optional<TestDatabase> m_tdb;
    QSqlDatabase m_db;
    // These supply the message boxes, the clock and the printer. The fakes are reset in cleanup
    // before the database closes.
    std::unique_ptr<fakes::ScopedFakes> m_fakes;

    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }

    void addTruck(const QString& serial, const QString& unit = "", const QString& model = "FG25", const QString& cust = "C1")
    {
        // The truck is written through the program's own fetcher and modifier rather than a raw
        // insert. qFatal aborts the whole run if saving fails.
        db::RecordSet rs = clsTruckFetcher(m_db).GetEmpty();
        rs.setValue(t::CustNo, cust);
        rs.setValue(t::SerialNumber, serial);
        rs.setValue(t::CustomerSerialNo, unit);
        rs.setValue(t::BrandID, "TV");
        rs.setValue(t::ModelNo, model);
        if (!clsTruckModifier(m_db).Save(rs))
            qFatal("truck not written");
    }

    void addInspection(const QVariantMap& row)
    {
        // A QVariantMap's keys() and values() come out in the same key order, so each column lines
        // up with its value.
        db::insertRows(m_db, f::table, row.keys(), {row.values()});
    }

    db::RecordSet stored(const QString& serial)
    {
        // The {…} names are resolved by sqlText against this connection; the query returns every
        // stored inspection row for the serial.
        return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {ForkInspection} WHERE {SerialNumber} = ?"), {serial});
    }

    frmForkInspection* open()
    {
        // The account and customer name are set before the window shows;
        // openingListsOnlyTheCustomersTrucks relies on the account to limit the list to C1's
        // trucks.
        Xwdeclr::AccountNumber = "C1";
        Xwdeclr::CustomerName = "Acme Lift";
        XwWindows::show(XwWindows::Window::frmForkInspection);
        return qobject_cast<frmForkInspection*>(XwWindows::loaded(XwWindows::Window::frmForkInspection));
    }

    void pick(frmForkInspection& w, const QString& serial)
    {
        // Column 4 is the "SN" column of the truck list. The window's click handler is called with
        // the matching row index. The test fails when no row shows that serial.
        for (int r = 0; r < w.fplstTrucks->model()->rowCount(); ++r)
            if (w.fplstTrucks->model()->index(r, 4).data().toString() == serial) {
                w.fplstTrucks_Click(r);
                return;
            }
        QFAIL("truck not listed");
    }

    QStringList entries(const frmForkInspection& w)
    {
        // The order is capacity, fork size, mount type and blade taper, then seven entries per
        // fork: index 0 is the right fork and 1 the left, as CrackRight and LockLeft land at
        // positions 5 and 15 in showingATruck. That gives 18 entries in all.
        QStringList out{w.txtCapacity->text(), w.txtForkSize->text(), w.cboMountType->currentText(),
                        w.cboBladeTaper->currentText()};
        for (int fork = 0; fork < 2; ++fork)
            out << w.cboAngle[fork]->currentText() << w.cboCracks[fork]->currentText() << w.cboShank[fork]->currentText()
                << w.cboTip[fork]->currentText() << w.cboLock[fork]->currentText() << w.txtOriginal[fork]->text()
                << w.txtMeasured[fork]->text();
        return out;
    }

    // Builds the report and prints it into the PDF file pdf.
    QString printedReport(frmForkInspection& w, const QString& pdf)
    {
        // The sheet is built first because printing prints it. A real PDF canvas replaces the fake
        // printer only for this print and is then put back. Setting XW_KEEP_PDF keeps a copy of
        // the file under that prefix.
        w.cmdSpreadsheet_Click();
        platform::PrintSetup setup;
        setup.outputFile = pdf;
        platform::PrinterCanvas paper(setup);
        platform::setPrinter(&paper);
        w.cmdPrint_Click();
        platform::setPrinter(&m_fakes->printer);
        if (qEnvironmentVariableIsSet("XW_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("XW_KEEP_PDF") + "-" + QFileInfo(pdf).fileName());
        return pdf;
    }

    // The report row of a truck's right fork, found by its serial in column 3 of the row below.
    int reportRow(const platform::Sheet& s, const QString& serial)
    {
        // Each truck takes three rows, starting at row 5. Its serial sits in column 3 of the row
        // below its right fork, hence r + 1. With two trucks, SN-1 gives 5 and SN-2 gives 8. The
        // result is -1 when the serial is absent.
        for (int r = 5; r < s.rowCount(); ++r)
            if (s.text(r + 1, 3) == serial)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        // An own home directory keeps settings written by the window away from the user's.
        qt::useOwnHome(m_home);
        platform::setProgramTitle("Xwplus");
        customers::registerWindows();
        LookupWindows::registerWindows();
    }

    void init()
    {
        qt::clearSettings();
        m_tdb.emplace();
        m_db = m_tdb->open();
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        // The fixed clock gives the page date that reportOnPaper looks for on paper.
        m_fakes->clock.set(QDateTime(QDate(2026, 3, 2), QTime(10, 15)));
        Xwdeclr::reset();
    }

    void cleanup()
    {
        // Windows are unloaded and their deletions settled before the message checks, so boxes
        // raised while closing are counted too.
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

    void openingListsOnlyTheCustomersTrucks()
    {
        addTruck("SN-1", "U1");
        addTruck("SN-2", "U2");
        // This truck belongs to C2, so the list shows only the other two.
        addTruck("SN-9", "U9", "FG25", "C2");
        frmForkInspection* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), " Fork Inspection ");
        QCOMPARE(w->fplstTrucks->model()->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < w->fplstTrucks->model()->columnCount(); ++c)
            headers << w->fplstTrucks->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Truck ID", "Unit ID", "Brand", "Model", "SN"}));
        QCOMPARE(w->cboMountType->count(), 2);
        QCOMPARE(w->cboAngle[1]->itemText(1), "Fail");
        // The report sheet and the print button stay hidden until the report is built.
        QVERIFY(!w->F1Book1->isVisibleTo(w));
        QVERIFY(!w->cmdPrint->isVisibleTo(w));
    }

    // A truck's inspection as stored, or the defaults keeping the boxes' texts.
    void showingATruck_data()
    {
        QTest::addColumn<QVariantMap>("row"); // empty: none stored
        QTest::addColumn<QStringList>("shown");
        // With nothing stored, the combo boxes return to their defaults (even the mount type and
        // angle set beforehand), while each line edit keeps "typed".
        QTest::newRow("none stored: defaults, boxes keep their text")
            << QVariantMap{}
            << QStringList{"typed", "typed", "Hook", "Std", "Pass", "Pass", "Pass", "Pass", "Pass", "typed", "typed",
                           "Pass", "Pass", "Pass", "Pass", "Pass", "typed", "typed"};
        // A capacity of 4000 shows with a thousands separator, and thicknesses show with two
        // decimals.
        QTest::newRow("stored, four thousand pounds with a separator")
            << inspection("SN-1", 5, 4.5, {"CrackRight", "LockLeft"})
            << QStringList{"4,000", "42", "Pin", "Taper", "Pass", "Fail", "Pass", "Pass", "Pass", "5.00", "4.50",
                           "Pass", "Pass", "Pass", "Pass", "Fail", "5.00", "5.00"};
        // A null check value shows "Fail". An empty mount type leaves the box on the "Pin" chosen
        // before the pick.
        QVariantMap converted = inspection("SN-1", 0, 0);
        converted[f::AngleRight] = QVariant();
        converted[f::MountType] = "";
        converted[f::Capacity] = 12000;
        QTest::newRow("converted row: an empty check fails, an empty mount type keeps the box")
            << converted
            << QStringList{"12,000", "42", "Pin", "Taper", "Fail", "Pass", "Pass", "Pass", "Pass", "0.00", "0.00",
                           "Pass", "Pass", "Pass", "Pass", "Pass", "5.00", "5.00"};
    }
    void showingATruck()
    {
        QFETCH(QVariantMap, row);
        QFETCH(QStringList, shown);
        addTruck("SN-1", "U1");
        if (!row.isEmpty())
            addInspection(row);
        frmForkInspection* w = open();
        // Every line edit and two combo boxes are given non-default values first, so the
        // comparison shows what picking a truck overwrites and what it leaves.
        for (QLineEdit* box : w->findChildren<QLineEdit*>())
            box->setText("typed");
        w->cboMountType->setCurrentText("Pin");
        w->cboAngle[0]->setCurrentText("Fail");
        pick(*w, "SN-1");
        QCOMPARE(entries(*w), shown);
        QCOMPARE(w->shownSerial(), "SN-1");
        // The window counts itself unsaved as soon as a truck is shown.
        QVERIFY(w->unsaved());
    }

    // Entries reach the table under the shown truck when another is chosen, and picking the same
    // truck again brings back what is stored.
    void switchingTrucks()
    {
        // SN-A has no unit number; after its entries are saved, its row stores "?" as the unit.
        addTruck("SN-A", "");
        addTruck("SN-B", "UB");
        addInspection(inspection("SN-B", 6, 5.9));
        frmForkInspection* w = open();
        pick(*w, "SN-A");
        w->cboTip[1]->setCurrentText("Fail");
        // Picking the shown truck again throws away the edit: nothing is written, and the tip
        // returns to "Pass".
        pick(*w, "SN-A"); // the same truck again: nothing saved, the stored (none) shown
        QCOMPARE(stored("SN-A").rowCount(), 0);
        QCOMPARE(w->cboTip[1]->currentText(), "Pass");
        w->txtCapacity->setText("3,500");
        w->txtForkSize->setText("48");
        w->cboBladeTaper->setCurrentText("Taper");
        w->cboTip[1]->setCurrentText("Fail");
        w->txtOriginal[0]->setText("5");
        w->txtMeasured[0]->setText("4.75");
        // Choosing SN-B writes SN-A's entries. "3,500" is stored as 3500, the left tip's "Fail" as
        // TipLeft 0, and right fork index 0 as MeasuredRight. The boxes then show B's stored 6.00.
        pick(*w, "SN-B");
        const db::RecordSet a = stored("SN-A");
        QCOMPARE(a.rowCount(), 1);
        QCOMPARE(a.text(f::UnitNo), "?");
        QCOMPARE(a.text(f::CustNo), "C1");
        QCOMPARE(a.text(f::Brand), "TV");
        QCOMPARE(a.value(f::Capacity).toDouble(), 3500.0);
        QCOMPARE(a.text(f::ForkSize), "48");
        QCOMPARE(a.text(f::BladeTaper), "Taper");
        QCOMPARE(a.value(f::TipLeft).toInt(), 0);
        QCOMPARE(a.value(f::TipRight).toInt(), 1);
        QCOMPARE(a.value(f::MeasuredRight).toDouble(), 4.75);
        QCOMPARE(w->txtOriginal[0]->text(), "6.00");
        QCOMPARE(w->shownUnit(), "UB");
        // Leaving B writes it once, over its own row.
        pick(*w, "SN-A");
        QCOMPARE(stored("SN-B").rowCount(), 1);
        QCOMPARE(w->cboTip[1]->currentText(), "Fail");
    }

    // The truck's model was edited since its inspection: the stored one shows, and leaving it
    // keeps its values under the new model.
    void modelEditedBetweenVisits()
    {
        // The truck is now FG30 while the stored inspection says FG25 (inspection's default). Exit
        // saves the shown entries with the truck's current model and unloads the window.
        addTruck("SN-1", "U1", "FG30");
        addInspection(inspection("SN-1", 5, 4.9, {"AngleRight"}));
        frmForkInspection* w = open();
        pick(*w, "SN-1");
        QCOMPARE(w->cboAngle[0]->currentText(), "Fail");
        QCOMPARE(w->txtMeasured[0]->text(), "4.90");
        w->cmdExit_Click();
        const db::RecordSet row = stored("SN-1");
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.text(f::Model), "FG30");
        QCOMPARE(row.value(f::AngleRight).toInt(), 0);
        QCOMPARE(row.value(f::MeasuredRight).toFloat(), 4.9f); // kept in single precision
        QVERIFY(!XwWindows::loaded(XwWindows::Window::frmForkInspection));
    }

    // The percentage is measured over original for the right fork, with one decimal; 4.55 / 5
    // gives 91.0%. A zero original or measurement gives 0.0%. "Replace" comes at 90.0% or below,
    // or with any failed check on that fork. A failure on the left fork leaves the right fork's
    // row untouched.
    void reportPercentagesAndRemarks_data()
    {
        QTest::addColumn<double>("original");
        QTest::addColumn<double>("measured");
        QTest::addColumn<QStringList>("fails");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("angle");
        QTest::newRow("exactly 90 percent") << 5.0 << 4.5 << QStringList{} << "90.0%" << "Replace" << "*";
        QTest::newRow("above 90 percent") << 5.0 << 4.55 << QStringList{} << "91.0%" << "**" << "*";
        QTest::newRow("no original") << 0.0 << 4.5 << QStringList{} << "0.0%" << "Replace" << "*";
        QTest::newRow("nothing measured") << 5.0 << 0.0 << QStringList{} << "0.0%" << "Replace" << "*";
        QTest::newRow("one failed check") << 5.0 << 5.0 << QStringList{"AngleRight"} << "100.0%" << "Replace" << "Fail";
        QTest::newRow("the other fork's failed check") << 5.0 << 5.0 << QStringList{"LockLeft"} << "100.0%" << "**" << "*";
    }
    void reportPercentagesAndRemarks()
    {
        QFETCH(double, original);
        QFETCH(double, measured);
        QFETCH(QStringList, fails);
        QFETCH(QString, percent);
        QFETCH(QString, remark);
        QFETCH(QString, angle);
        addTruck("SN-1", "U1");
        addInspection(inspection("SN-1", original, measured, fails));
        frmForkInspection* w = open();
        // Building the report swaps the truck list for the sheet.
        w->cmdSpreadsheet_Click();
        QVERIFY(w->F1Book1->isVisibleTo(w));
        QVERIFY(!w->fplstTrucks->isVisibleTo(w));
        const platform::Sheet& s = w->sheet();
        QCOMPARE(reportRow(s, "SN-1"), 5);
        QCOMPARE(s.text(5, 16), percent);
        // Only rows above 90% show white; 90.0% and 0.0% are yellow.
        QCOMPARE(s.style(5, 16).background, percent == "91.0%" || percent == "100.0%" ? White : Yellow);
        QCOMPARE(s.text(5, 17), remark);
        QCOMPARE(s.style(5, 17).background, remark == "**" ? White : Yellow);
        QCOMPARE(s.text(5, 8), angle);
        QCOMPARE(s.style(5, 8).background, angle == "*" ? White : Yellow);
        // The left fork, in the row below, passed everything unless its lock failed.
        QCOMPARE(s.text(6, 17), fails.contains("LockLeft") ? "Replace" : "**");
        QCOMPARE(s.text(6, 12), fails.contains("LockLeft") ? "Fail" : "*");
        // Column 13 labels each fork row, R for the right fork and L for the left.
        QCOMPARE(s.text(5, 13), "R");
        QCOMPARE(s.text(6, 13), "L");
    }

    void reportTruckBlockAndNotes()
    {
        addTruck("SN-1", "U1");
        addTruck("SN-2", "U2");
        addInspection(inspection("SN-1", 5, 5));
        addInspection(inspection("SN-2", 5, 5));
        frmForkInspection* w = open();
        w->cmdSpreadsheet_Click();
        const platform::Sheet& s = w->sheet();
        QCOMPARE(s.text(1, 5), "CORVIX FORK INSPECTION & MAINTENANCE REPORT");
        QCOMPARE(s.text(3, 14), "Blade Thickness");
        QCOMPARE(s.text(4, 16), "Remaining");
        QCOMPARE(reportRow(s, "SN-1"), 5);
        QCOMPARE(reportRow(s, "SN-2"), 8);
        // The truck's own data is spread over its two rows: the brand on the right-fork row, and
        // the unit, model, serial, capacity, size with " in", mount and taper on the left-fork
        // row. Both originals sit in columns 14 and 15.
        QCOMPARE(QStringList({s.text(5, 2), s.text(6, 1), s.text(6, 2), s.text(6, 3), s.text(6, 4), s.text(6, 5),
                              s.text(6, 6), s.text(6, 7), s.text(5, 14), s.text(5, 15)}),
                 QStringList({"TV", "U-SN-1", "FG25", "SN-1", "4,000", "42 in", "Pin", "Taper", "5.00", "5.00"}));
        // With two trucks ending at row 10, the notes follow at rows 11 and 13.
        QVERIFY(s.text(11, 1).startsWith(" * NOTE: 'Fail' in Angle"));
        QVERIFY(s.text(13, 1).startsWith("** NOTE: ISO and ANSI/ASME"));
        // E&XIT leaves the report for the entries, then closes.
        w->cmdExit_Click();
        QVERIFY(!w->F1Book1->isVisibleTo(w));
        QVERIFY(w->fplstTrucks->isVisibleTo(w));
        QVERIFY(w->cmdSpreadsheet->isVisibleTo(w));
    }

    // An inspection whose truck left the fleet goes from the report and from the table; the
    // shown truck's entries are saved first.
    void reportDropsVanishedTrucks()
    {
        // SN-GONE has a C1 inspection but no truck. SN-OTHER is moved to customer C2 so that it
        // lies outside this customer's fleet.
        addTruck("SN-1", "U1");
        addInspection(inspection("SN-GONE", 5, 5));
        addInspection(inspection("SN-OTHER", 5, 5));
        db::exec(m_db, db::sqlText(m_db, "UPDATE {ForkInspection} SET {CustNo} = ? WHERE {SerialNumber} = ?"),
                 {"C2", "SN-OTHER"});
        frmForkInspection* w = open();
        pick(*w, "SN-1");
        w->txtOriginal[0]->setText("5");
        w->txtMeasured[0]->setText("4");
        // Building the report first saves the shown SN-1 entries, so its row reads 4 / 5 = 80.0%
        // and the window is no longer unsaved.
        w->cmdSpreadsheet_Click();
        QCOMPARE(stored("SN-GONE").rowCount(), 0);
        QCOMPARE(stored("SN-OTHER").rowCount(), 1); // another customer's is left alone
        QCOMPARE(reportRow(w->sheet(), "SN-GONE"), -1);
        QCOMPARE(reportRow(w->sheet(), "SN-1"), 5);
        QCOMPARE(w->sheet().text(5, 16), "80.0%");
        QVERIFY(!w->unsaved());
    }

    // The report built again in the same opening, after the fleet changed: no merge or outline
    // of the first build stays behind (a note's full-width merge over a later truck's right fork
    // hid its 90.0% and "Replace"), on screen and on paper.
    void reportBuiltAgain_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("a truck added") << QStringList{"SN-1"} << QStringList{"SN-1", "SN-2"};
        QTest::newRow("a truck gone") << QStringList{"SN-1", "SN-2"} << QStringList{"SN-2"};
    }
    void reportBuiltAgain()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        // Spans and outlined boxes are flattened into sorted strings, so two sheets compare equal
        // whatever order their parts were added in.
        auto shape = [](const platform::Sheet& s) {
            QStringList out;
            for (const platform::SheetSpan& span : s.spans())
                out << QStringLiteral("span %1,%2 %3x%4").arg(span.anchor.row).arg(span.anchor.col).arg(span.rows).arg(span.cols);
            for (const platform::SheetBox& b : s.boxes())
                out << QStringLiteral("box %1,%2:%3,%4").arg(b.range.first.row).arg(b.range.first.col).arg(b.range.last.row).arg(b.range.last.col);
            out.sort();
            return out;
        };
        // SN-2 measures 4.5 of 5, giving 90.0% and "Replace", the values the earlier build's note
        // merge must not cover.
        const QVariantMap forks[] = {inspection("SN-1", 5, 5), inspection("SN-2", 5, 4.5)};
        for (const QVariantMap& row : forks) {
            const QString serial = row.value(f::SerialNumber).toString();
            if (before.contains(serial)) {
                addTruck(serial, "U" + serial.right(1));
                addInspection(row);
            }
        }
        frmForkInspection* w = open();
        w->cmdSpreadsheet_Click();
        // The last truck's right-fork row is 5 + 3 × (trucks − 1): 5 for one truck, 8 for two.
        QCOMPARE(reportRow(w->sheet(), before.last()), 5 + 3 * int(before.size() - 1));
        // The first Exit only returns to the entries, so the second build below happens in the
        // same opening.
        w->cmdExit_Click();
        for (const QVariantMap& row : forks) {
            const QString serial = row.value(f::SerialNumber).toString();
            if (!before.contains(serial)) {
                addTruck(serial, "U" + serial.right(1));
                addInspection(row);
            } else if (!after.contains(serial)) {
                // Only the truck is deleted; its inspection stays, so the rebuild goes through the
                // path that drops vanished trucks.
                db::exec(m_db, db::sqlText(m_db, "DELETE FROM {tblTruck} WHERE {SerialNumber} = ?"), {serial});
            }
        }
        w->cmdSpreadsheet_Click();
        const platform::Sheet& s = w->sheet();
        const int row = reportRow(s, "SN-2");
        QCOMPARE(row, 5 + 3 * int(after.size() - 1));
        QVERIFY(!s.spanAt(row, 16));
        QCOMPARE(s.text(row, 16), "90.0%");
        QCOMPARE(s.text(row, 17), "Replace");
        // The on-screen grid is also checked, at row - 1 and column 0, for a column span of 1.
        QVERIFY(w->F1Book1->columnSpan(row - 1, 0) == 1);
        const QStringList rebuilt = shape(s);
        w->cmdPrint_Click();
        const QStringList printed = m_fakes->printer.textsOnPage(1);
        QVERIFY(printed.contains("90.0%"));
        // Only SN-2 needs replacing, so "Replace" printing once also shows that nothing from the
        // first build is printed twice.
        QCOMPARE(printed.count("Replace"), 1);

        // The same as the report of a fresh opening.
        XwWindows::unload(XwWindows::Window::frmForkInspection);
        qt::settle();
        frmForkInspection* fresh = open();
        fresh->cmdSpreadsheet_Click();
        QCOMPARE(rebuilt, shape(fresh->sheet()));
    }

    void reportOnPaper()
    {
        addTruck("SN-1", "U1");
        addTruck("SN-2", "");
        addInspection(inspection("SN-1", 5, 4.5, {"TipRight"}));
        addInspection(inspection("SN-2", 5, 4.55));
        frmForkInspection* w = open();
        QTemporaryDir dir;
        const QString pdf = printedReport(*w, dir.filePath("forks.pdf"));
        // pdftotext with -layout keeps each line's words in reading order, so every expected text
        // is searched for in the whole page dump.
        const QString all = pdftext::run("pdftotext", {"-layout", pdf, "-"});
        for (const char* text :
             {"CORVIX FORK INSPECTION & MAINTENANCE REPORT", "Blade Thickness", "Percent", "Remaining", "Remarks",
              "Straight", "90.0%", "91.0%", "100.0%", "Replace", "**", "Fail", "4,000", "42 in", "SN-2",
              "NOTE: 'Fail' in Angle", "exceeds 90%", "Number", "Measured", "Acme Lift", "3/2/2026", "Page 1"})
            QVERIFY2(all.contains(text), qPrintable(text));
        const QString info = pdftext::run("pdfinfo", {pdf});
        // 792 x 612 points is a US Letter page turned sideways, the other way pdfinfo can show
        // landscape.
        QVERIFY2(info.contains("landscape") || info.contains("792 x 612"), qPrintable(info));
    }

    // Serials print whole, up to the truck table's 18 characters (cut, one would name another
    // truck), and an "&" in the customer's name prints as itself in the page header.
    void reportSerialsWholeOnPaper()
    {
        // The serials range up to the longest, which fills all 18 characters.
        const QStringList serials{"FG25N-10442", "7FBCU25-61230", "7FBCU25-61230ABCDE", "ABCDEFGHIJKLMNOPQR"};
        for (const QString& serial : serials) {
            addTruck(serial, "U1");
            addInspection(inspection(serial, 5, 4.8));
        }
        frmForkInspection* w = open();
        // The name is set after opening but before printing, so the page header must read it at
        // print time, "&" included.
        Xwdeclr::CustomerName = "B&P Lift";
        QTemporaryDir dir;
        const QString pdf = printedReport(*w, dir.filePath("serials.pdf"));
        const QList<pdftext::Word> words = pdftext::words(pdf);
        QStringList printed;
        for (const pdftext::Word& word : words)
            printed << word.text;
        for (const QString& serial : serials)
            QVERIFY2(printed.contains(serial), qPrintable(serial + " in " + printed.join(' ')));
        const QString text = pdftext::run("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(text.contains("B&P Lift"), qPrintable(text));
        // Each serial stands in its column, clear of the capacity beside it.
        const pdftext::Word* longest = pdftext::find(words, "ABCDEFGHIJKLMNOPQR");
        const pdftext::Word* capacity = pdftext::find(words, "4,000");
        QVERIFY(longest && capacity);
        QVERIFY(longest->xMax < capacity->xMin);
    }
};

XW_TEST_MAIN(tst_frmForkInspection, true)
#include "tst_frmForkInspection.moc"
