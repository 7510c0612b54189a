/*
 * Records a fork inspection for each of the customer's trucks and turns all of them into a
 * printable report sheet. Clicking a truck in the list first saves the truck being left, then
 * loads the clicked truck's saved inspection, found by serial number, into the entry boxes, or
 * loads defaults. Spreadsheet saves pending entries, hides the widgets tagged Step1 and rebuilds
 * the sheet from every inspection of the account, deleting those whose truck is no longer found.
 * Print prints that sheet, and Exit either goes back to entry or saves and closes. m_serial and
 * the other truck fields name the truck whose entries the boxes hold, and m_unsaved marks them as
 * not yet written.
 */
#include "frmForkInspection.h"

#include "XwFormat.h"
#include "XwSupprt.h"
#include "Xwdeclr.h"
#include "CustomerTrucks.h"
#include "clsTruckFetcher.h"
#include "db/DbError.h"
#include "db/ForkInspectionTable.h"
#include "ForkInspectionStore.h"
#include "LookupGrids.h"
#include "forms/DbErrorBox.h"
#include "db/TruckTable.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/Sheet.h"
#include "platform/SheetPrinter.h"
#include "platform/SheetView.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QItemSelectionModel>
#include <QTimer>
#include <QVBoxLayout>

namespace f = db::forkinspection;
namespace t = db::tbltruck;

namespace {

// Name of the dynamic property that HideControlsWithTag reads: Step1 widgets show during entry,
// Step2 widgets with the report, Always widgets in both, and AlwaysHide widgets never.
const char* const kTag = "Tag";
const QString Pass = QStringLiteral("Pass");
const QString Fail = QStringLiteral("Fail");
const QColor Yellow(255, 255, 0);
const QColor White(255, 255, 255);
// One sheet column for each report heading; SetupColumnHeadings lists exactly 17.
constexpr int kColumns = 17;

// The five checks of a fork, in the report's column order, as columns of ForkInspection.
const QList<QStringList>& checkColumns()
{
    // Indexed [fork][check], with fork 0 being the right fork. The check order matches checkBoxes,
    // so one index links a pick list, a table column and report column 8 + index.
    static const QList<QStringList> columns = {
        {f::AngleRight, f::CrackRight, f::ShankRight, f::TipRight, f::LockRight},
        {f::AngleLeft, f::CrackLeft, f::ShankLeft, f::TipLeft, f::LockLeft},
    };
    return columns;
}

const QStringList& originalColumns()
{
    static const QStringList columns{f::OriginalRight, f::OriginalLeft};
    return columns;
}

const QStringList& measuredColumns()
{
    static const QStringList columns{f::MeasuredRight, f::MeasuredLeft};
    return columns;
}

// A check column of a converted row may be empty: only a stored true counts as passed.
bool passed(const QVariant& value)
{
    return !value.isNull() && value.toInt() != 0;
}

double amount(const QVariant& value)
{
    // An empty number reads as 0, so a blank capacity prints as 0 and a blank thickness gives a
    // percentage of 0.
    return value.isNull() ? 0.0 : value.toDouble();
}

void setTag(QWidget* w, const char* tag)
{
    w->setProperty(kTag, QString::fromLatin1(tag));
}

QComboBox* pickList(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

void centred(platform::Sheet& sheet, int row, int col, const QString& text)
{
    sheet.setText(row, col, text);
    sheet.setCentred({{row, col}, {row, col}}, true);
}

} // namespace

frmForkInspection::frmForkInspection(QWidget* parent)
    : XwChildWindow(QStringLiteral("frmForkInspection"), QStringLiteral(" Fork Inspection "), parent)
{
    auto* main = new QVBoxLayout(this);

    lblTrucks = new QLabel(QStringLiteral("Customer Trucks"), this);
    lblTrucks->setObjectName("lblTrucks");
    setTag(lblTrucks, "Step1");
    main->addWidget(lblTrucks);
    fplstTrucks = LookupGrids::textList(this, "fplstTrucks", {"Truck ID", "Unit ID", "Brand", "Model", "SN"}, {}, {});
    fplstTrucks->setWordWrap(true);
    setTag(fplstTrucks, "Step1");
    // Widths go through Twips::columnWidth; the model and serial columns get twice the room of the
    // others.
    const QList<int> widths{10, 10, 10, 20, 20};
    for (int c = 0; c < widths.size(); ++c)
        fplstTrucks->setColumnWidth(c, Twips::columnWidth(fplstTrucks, widths[c]));
    main->addWidget(fplstTrucks, 1);

    auto* entries = new QWidget(this);
    entries->setObjectName("fraEntries");
    setTag(entries, "Step1");
    auto* grid = new QGridLayout(entries);
    txtCapacity = namedBox("txtCapacity", entries);
    txtForkSize = namedBox("txtForkSize", entries);
    cboMountType = pickList("cboMountType", entries);
    cboBladeTaper = pickList("cboBladeTaper", entries);
    captionedBoxes(grid, {{" Lb.", txtCapacity, 0, 0}, {" Inch", txtForkSize, 0, 2},
                          {" Mount Type", cboMountType, 0, 4}, {" Blade Taper", cboBladeTaper, 0, 6}});
    const QStringList forks{"Right", "Left"};
    // The right fork's boxes take grid columns 0 to 3 and the left fork's boxes take 4 to 7, with
    // each fork's heading at column fork * 4 + 1.
    for (int fork = 0; fork < 2; ++fork) {
        const QString n = QString::number(fork);
        auto* heading = new QLabel(forks[fork], entries);
        grid->addWidget(heading, 1, fork * 4 + 1);
        // The lists are filled in fork order, so index 0 is always the right fork, matching
        // checkColumns.
        cboAngle << pickList("cboAngle_" + n, entries);
        cboCracks << pickList("cboCracks_" + n, entries);
        cboShank << pickList("cboShank_" + n, entries);
        cboTip << pickList("cboTip_" + n, entries);
        cboLock << pickList("cboLock_" + n, entries);
        txtOriginal << namedBox("txtOriginal_" + n, entries);
        txtMeasured << namedBox("txtMeasured_" + n, entries);
        const int col = fork * 4;
        captionedBoxes(grid, {{" Angle", cboAngle[fork], 2, col}, {" Surface Cracks", cboCracks[fork], 3, col},
                              {" Blade Shank", cboShank[fork], 4, col}, {" Tip Ht.", cboTip[fork], 5, col},
                              {" Lock", cboLock[fork], 6, col}, {" Original Thickness", txtOriginal[fork], 7, col},
                              {" Measured Thickness", txtMeasured[fork], 8, col}});
    }
    main->addWidget(entries);

    // The sheet starts with no rows; SetupColumnHeadings sizes it each time the report is built.
    m_sheet = new platform::Sheet(0, kColumns, this);
    F1Book1 = new platform::SheetView(m_sheet, this);
    F1Book1->setObjectName("F1Book1");
    setTag(F1Book1, "Step2");
    main->addWidget(F1Book1, 3);

    cmdSpreadsheet = namedButton("cmdSpreadsheet", "&Spreadsheet");
    cmdPrint = namedButton("cmdPrint", "&Print");
    cmdExit = namedButton("cmdExit", "E&XIT");
    setTag(cmdSpreadsheet, "Step1");
    setTag(cmdPrint, "Step2");
    setTag(cmdExit, "Always");
    main->addLayout(buttonRow({cmdSpreadsheet, cmdPrint, cmdExit}));
    // The report and the Print button start hidden; HideControlsWithTag shows them on the first
    // Spreadsheet.
    F1Book1->hide();
    cmdPrint->hide();

    connect(fplstTrucks, &QTableView::clicked, this, [this](const QModelIndex& index) { fplstTrucks_Click(index.row()); });
    connect(cmdSpreadsheet, &QPushButton::clicked, this, &frmForkInspection::cmdSpreadsheet_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmForkInspection::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmForkInspection::cmdExit_Click);
    watchBoxes();
}

platform::Sheet& frmForkInspection::sheet() const
{
    return *m_sheet;
}

bool frmForkInspection::reportShown() const
{
    // isVisibleTo tests the sheet's own shown state relative to this form, so the answer holds
    // even while the form itself is hidden.
    return F1Book1->isVisibleTo(this);
}

QList<QComboBox*> frmForkInspection::checkBoxes(int fork) const
{
    return {cboAngle[fork], cboCracks[fork], cboShank[fork], cboTip[fork], cboLock[fork]};
}

void frmForkInspection::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, true);
    // The pick lists get their items before the trucks load, so a truck's stored texts can be
    // selected in them.
    LoadComboBoxes();
    LoadCustomerTrucks();
}

void frmForkInspection::LoadComboBoxes()
{
    cboMountType->clear();
    cboMountType->addItems({"Hook", "Pin"});
    cboBladeTaper->clear();
    cboBladeTaper->addItems({"Std", "Taper"});
    for (int fork = 0; fork < 2; ++fork)
        for (QComboBox* box : checkBoxes(fork)) {
            box->clear();
            box->addItems({Pass, Fail});
        }
}

void frmForkInspection::LoadCustomerTrucks()
{
    LookupGrids::setRows(fplstTrucks, {});
    // A failed read leaves an empty list rather than the previous trucks.
    m_trucks = forms::readOrShowDbError([] { return CustomerTrucks::fetch(); }, CustomerTrucks::listErrorBox())
                   .value_or(db::RecordSet());
    // This column order fixes the cell indexes that fplstTrucks_Click reads: 1 is the unit, 2 the
    // brand, 3 the model and 4 the serial.
    const QStringList columns{t::TruckID, t::CustomerSerialNo, t::BrandID, t::ModelNo, t::SerialNumber};
    QList<QStringList> rows;
    for (int r = 0; r < m_trucks.rowCount(); ++r) {
        QStringList cells;
        for (const QString& column : columns)
            cells << XwFormat::fieldText(m_trucks.value(r, column));
        rows << cells;
    }
    LookupGrids::setRows(fplstTrucks, rows);
}

void frmForkInspection::fplstTrucks_Click(int row)
{
    // Clicks outside the grid's rows are ignored.
    if (row < 0 || row >= LookupGrids::rowCount(fplstTrucks))
        return;
    auto cell = [this, row](int c) { return LookupGrids::text(fplstTrucks, row, c); };
    // Switching to a truck with another serial first saves the truck being left, whether or not
    // its entries changed.
    if (!m_serial.isEmpty() && cell(4) != m_serial)
        SaveForkStats();
    fplstTrucks->selectRow(row);
    m_unit = cell(1);
    m_brand = cell(2);
    m_model = cell(3);
    m_serial = cell(4);
    // Any clicked truck counts as unsaved, so Spreadsheet and Exit write its entries even if
    // nothing was changed.
    m_unsaved = true;
    focusNextChild();
    DisplayForkStats();
}

void frmForkInspection::LoadDefaults()
{
    cboMountType->setCurrentText("Hook");
    cboBladeTaper->setCurrentText("Std");
    for (int fork = 0; fork < 2; ++fork)
        for (QComboBox* box : checkBoxes(fork))
            box->setCurrentText(Pass);
}

void frmForkInspection::DisplayForkStats()
{
    // Read by the serial number alone, as the save writes it: a truck whose model was edited
    // since still shows its own inspection.
    const auto read = forms::readOrShowDbError([&] { return ForkInspectionStore::forTruck(Xwdeclr::DbConnection(), m_serial); },
                                               {forms::DbErrorForm::ErrorNumberDescription});
    if (!read)
        return;
    const db::RecordSet& row = *read;
    if (row.isEmpty()) {
        LoadDefaults();
        return;
    }
    // Capacity and thicknesses are formatted with XwFormat patterns, and a missing value shows as
    // 0.
    txtCapacity->setText(XwFormat::number(amount(row.value(f::Capacity)), "##0,000"));
    txtForkSize->setText(XwFormat::fieldText(row.value(f::ForkSize)));
    // An empty stored mount type or taper leaves the list's current choice as it was.
    if (!row.text(f::MountType).isEmpty())
        cboMountType->setCurrentText(row.text(f::MountType));
    if (!row.text(f::BladeTaper).isEmpty())
        cboBladeTaper->setCurrentText(row.text(f::BladeTaper));
    for (int fork = 0; fork < 2; ++fork) {
        const QList<QComboBox*> boxes = checkBoxes(fork);
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setCurrentText(passed(row.value(checkColumns()[fork][i])) ? Pass : Fail);
        txtOriginal[fork]->setText(XwFormat::number(amount(row.value(originalColumns()[fork])), "#0.00"));
        txtMeasured[fork]->setText(XwFormat::number(amount(row.value(measuredColumns()[fork])), "#0.00"));
    }
}

bool frmForkInspection::SaveForkStats()
{
    // With no truck chosen yet, nothing is written, and false tells the caller so.
    if (m_serial.isEmpty())
        return false;
    // An empty unit is written as "?" and also kept in m_unit, so later saves of this truck write
    // "?" too.
    if (m_unit.isEmpty())
        m_unit = QStringLiteral("?");
    // Capacities and thicknesses are kept in single precision.
    auto single = [](const QString& text) { return double(float(Xwdeclr::ParseAmount(text))); };
    // columns and values are parallel lists, appended in the same order, and both go to
    // ForkInspectionStore::save along with the serial number.
    QStringList columns{f::CustNo, f::UnitNo, f::Model, f::SerialNumber, f::Capacity, f::ForkSize, f::MountType, f::BladeTaper};
    // A typed 1.1 is written as the float value 1.100000023841858, not as the double 1.1.
    QVariantList values{Xwdeclr::AccountNumber, m_unit, m_model, m_serial, single(txtCapacity->text()),
                        txtForkSize->text(), cboMountType->currentText(), cboBladeTaper->currentText()};
    // Brand is written only when the truck list gave one; otherwise the column is left out of the
    // write.
    if (!m_brand.isEmpty()) {
        columns << f::Brand;
        values << m_brand;
    }
    for (int fork = 0; fork < 2; ++fork) {
        const QList<QComboBox*> boxes = checkBoxes(fork);
        for (int i = 0; i < boxes.size(); ++i) {
            columns << checkColumns()[fork][i];
            // Each check is stored as 1 for Pass and 0 otherwise.
            values << (boxes[i]->currentText() == Pass ? 1 : 0);
        }
        columns << originalColumns()[fork] << measuredColumns()[fork];
        values << single(txtOriginal[fork]->text()) << single(txtMeasured[fork]->text());
    }
    try {
        ForkInspectionStore::save(Xwdeclr::DbConnection(), m_serial, columns, values);
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::NumberOverDescription, "Error Saving ForkInspection Data", platform::Icon::None, {}});
        return false;
    }
    m_unsaved = false;
    return true;
}

void frmForkInspection::HideControlsWithTag(const QString& tag)
{
    // Every tagged descendant is shown unless its tag matches or is AlwaysHide. Untagged widgets,
    // such as the captions inside fraEntries, follow their tagged parent.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QVariant value = w->property(kTag);
        if (!value.isValid())
            continue;
        const QString own = value.toString();
        w->setVisible(!(own == tag || own == QLatin1String("AlwaysHide")));
    }
}

// Worked in single precision like the stored values; a zero on either side gives 0 instead of a
// division. Original 2.00 and measured 1.70 give about 85.
float frmForkInspection::CalculatePercentage(double original, double measured)
{
    const float o = float(original);
    const float m = float(measured);
    if (o == 0.0f || m == 0.0f)
        return 0.0f;
    return m / o * 100.0f;
}

QString frmForkInspection::DetermineForkStatus(float percent, bool allChecksPass)
{
    // Exactly 90 percent is not enough: a fork must exceed 90 and pass all five checks to get
    // "**", the mark the second note explains.
    return percent > 90.0f && allChecksPass ? QStringLiteral("**") : QStringLiteral("Replace");
}

void frmForkInspection::cmdSpreadsheet_Click()
{
    // Pending entries are saved first so that the report reads them back.
    if (m_unsaved)
        SaveForkStats();
    // Hiding Step1 shows the Step2 sheet and the Print button.
    HideControlsWithTag("Step1");
    SetupColumnHeadings();
    // Rows 1 to 4 hold the title and headings, so trucks start at row 5. Each truck takes two rows
    // plus a blank one, so the first two trucks sit at rows 5-6 and 8-9.
    int row = 5;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet rows = ForkInspectionStore::forCustomer(conn, Xwdeclr::AccountNumber);
        const clsTruckFetcher trucks(conn);
        for (int r = 0; r < rows.rowCount(); ++r) {
            // A one-row RecordSet with the same field names lets DisplayTruckData look its fields
            // up by name.
            db::RecordSet one(rows.fieldNames(), {rows.row(r)});
            // An inspection whose serial no longer finds a truck is deleted by model and serial,
            // and it takes no rows.
            if (trucks.GetById(one.value(f::SerialNumber), clsTruckFetcher::BySerialNumber).isEmpty()) {
                ForkInspectionStore::remove(conn, one.value(f::Model), one.value(f::SerialNumber));
                continue;
            }
            OutlineTruckCells(row);
            DisplayTruckData(one, row);
            row += 3;
        }
    } catch (const db::DbError& e) {
        // A failure keeps the trucks drawn so far, and the notes still follow them.
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
    }
    // The notes start on the row after the last truck's blank row, or at row 5 when no truck was
    // drawn.
    ShowNotes(row);
    F1Book1->setActiveCell(2, 1);
    F1Book1->setFocus();
}

void frmForkInspection::SetupColumnHeadings()
{
    platform::Sheet& s = *m_sheet;
    platform::Sheet::Batch batch(s);
    // Setting the row count to 0 first drops every cell of a previous report before the heading
    // rows return.
    s.setRowCount(0);
    s.setColumnCount(kColumns);
    s.setRowCount(4);
    s.setHeadingFont("Arial", 9);
    s.setText(1, 5, "CORVIX FORK INSPECTION & MAINTENANCE REPORT");
    s.setBold({{1, 5}, {1, 5}}, true);
    s.setRowHeight(1, 20);
    // Long texts run on over the empty cells to their right, as they do on screen.
    s.addSpan(1, 5, 1, kColumns - 4);
    // The title row's box spans all 17 columns, and the span above runs the title from column 5 to
    // column 17.
    s.addBox({{1, 1}, {1, kColumns}});
    struct Heading
    {
        QString upper;
        QString lower;
        double width;
    };
    // The serial's column holds the truck table's 18 characters: capitals are about a fifth wider
    // than the digits a sheet counts its widths in, and a serial cut short names another truck.
    const QList<Heading> headings{
        {"Unit", "Number", 6.375},  {"Truck", "Model", 8},   {"Truck", "S/N", 19.25},
        {"Truck", "Cap.", 7.875},   {"Fork", "Size", 6.25},  {"Mount", "Type", 7},
        {"Blade", "Taper", 6.25},   {"Angle", "", 8.625},    {"Surf", "Crks", 6.5},
        {"Straight", "Blade", 6.5}, {"Tip", "Ht.", 5.125},   {"Lock", "", 6},
        {"", "", 1.75},             {"Blade Thickness", "Original", 8.625}, {"", "Measured", 7.75},
        {"Percent", "Remaining", 7.875}, {"Remarks", "", 10},
    };
    // The list order is the column order; column 13, the narrow one, holds only the R and L marks.
    for (int c = 1; c <= kColumns; ++c) {
        const Heading& h = headings[c - 1];
        // A little wider than the original's character widths: the printed cells keep a margin,
        // and "Remaining" or "Number" would lose their last letter.
        s.setColumnWidth(c, h.width * 1.15);
        s.setText(3, c, h.upper);
        s.setText(4, c, h.lower);
    }
    // "Blade Thickness" spans columns 14 and 15, over the original and measured headings.
    s.addSpan(3, 14, 1, 2);
    s.setBold({{3, 14}, {3, 14}}, true);
    s.setCentred({{3, 1}, {4, kColumns}}, true);
}

void frmForkInspection::OutlineTruckCells(int row)
{
    platform::Sheet& s = *m_sheet;
    // The sheet grows to hold the truck's two rows when they reach past its end.
    if (s.rowCount() < row + 2)
        s.setRowCount(row + 2);
    // Columns 1 to 7 form one box over both rows, because the truck data belongs to both forks.
    // Columns 8 to 17 are boxed cell by cell so each fork's results stay apart.
    s.addBox({{row, 1}, {row + 1, 7}});
    for (int r = row; r <= row + 1; ++r)
        for (int c = 8; c <= kColumns; ++c)
            s.addBox({{r, c}, {r, c}});
    s.setText(row, 13, "R");
    s.setText(row + 1, 13, "L");
}

void frmForkInspection::DisplayTruckData(const db::RecordSet& inspection, int row)
{
    platform::Sheet& s = *m_sheet;
    platform::Sheet::Batch batch(s);
    const int next = row + 1;
    // The brand sits above the model in column 2, and the other truck fields fill the second row.
    centred(s, row, 2, inspection.text(f::Brand));
    centred(s, next, 2, inspection.text(f::Model));
    centred(s, next, 1, inspection.text(f::UnitNo));
    centred(s, next, 3, inspection.text(f::SerialNumber));
    centred(s, next, 4, XwFormat::number(amount(inspection.value(f::Capacity)), "###,000"));
    centred(s, next, 5, inspection.text(f::ForkSize) + " in");
    centred(s, next, 6, inspection.text(f::MountType));
    centred(s, next, 7, inspection.text(f::BladeTaper));
    for (int fork = 0; fork < 2; ++fork) {
        const int r = row + fork;
        bool all = true;
        // Each of the five checks prints * when passed and Fail on a yellow cell otherwise; all
        // stays true only when every check passes.
        for (int i = 0; i < 5; ++i) {
            const bool ok = passed(inspection.value(checkColumns()[fork][i]));
            all = all && ok;
            centred(s, r, 8 + i, ok ? QStringLiteral("*") : Fail);
            s.setBackground({{r, 8 + i}, {r, 8 + i}}, ok ? White : Yellow);
        }
        centred(s, r, 13, fork == Right ? QStringLiteral("R") : QStringLiteral("L"));
        const double original = amount(inspection.value(originalColumns()[fork]));
        const double measured = amount(inspection.value(measuredColumns()[fork]));
        centred(s, r, 14, XwFormat::number(original, "#0.00"));
        centred(s, r, 15, XwFormat::number(measured, "#0.00"));
        // The percentage cell turns yellow at 90 or below, and the status cell turns yellow
        // whenever the status is Replace.
        const float percent = CalculatePercentage(original, measured);
        centred(s, r, 16, XwFormat::number(percent, "#0.0") + "%");
        s.setBackground({{r, 16}, {r, 16}}, percent > 90.0f ? White : Yellow);
        const QString status = DetermineForkStatus(percent, all);
        centred(s, r, 17, status);
        s.setBackground({{r, 17}, {r, 17}}, status == QLatin1String("**") ? White : Yellow);
    }
}

int frmForkInspection::ShowNotes(int row)
{
    platform::Sheet& s = *m_sheet;
    if (s.rowCount() < row + 2)
        s.setRowCount(row + 2);
    // The notes take row and row + 2, each spanning the full width; the returned row is that of
    // the last note.
    s.setText(row, 1,
              " * NOTE: 'Fail' in Angle, Surface Cracks, Straight Blade, Tip Height or Lock indicates the condition is "
              "unacceptable!");
    s.setText(row + 2, 1,
              "** NOTE: ISO and ANSI/ASME standards require that Measured Blade thickness divided by Original Blade "
              "thickness exceeds 90%");
    s.setBold({{row, 1}, {row + 2, 1}}, true);
    s.addSpan(row, 1, 1, kColumns);
    s.addSpan(row + 2, 1, 1, kColumns);
    return row + 2;
}

void frmForkInspection::cmdPrint_Click()
{
    platform::SheetPrintOptions options;
    // The customer name passes through literalHeaderText before it is joined with the header's
    // codes and today's short date.
    options.header = "&B&C" + platform::literalHeaderText(Xwdeclr::CustomerName) + "  "
                     + XwFormat::shortDate(platform::clock().today());
    options.footer = QStringLiteral("Page &P");
    options.orientation = platform::Orientation::Landscape;
    options.headings = false;
    // printSheet ends or throws away the document itself.
    if (platform::printSheet(*m_sheet, platform::printer(), options))
        platform::tellPdfWritten(platform::printer());
}

void frmForkInspection::cmdExit_Click()
{
    // While the report shows, Exit returns to entry instead of closing, and hiding Step2 shows the
    // Step1 widgets again.
    if (reportShown()) {
        HideControlsWithTag("Step2");
        // The hidden sheet keeps the focus otherwise: nothing drawn, and keys go nowhere visible.
        // The truck grid takes it, its current cell shown.
        if (!fplstTrucks->currentIndex().isValid() && LookupGrids::rowCount(fplstTrucks) > 0)
            fplstTrucks->selectionModel()->setCurrentIndex(fplstTrucks->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        fplstTrucks->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only when entry is showing does Exit save pending entries and close the form.
    if (m_unsaved)
        SaveForkStats();
    closeWindow();
}

bool frmForkInspection::eventFilter(QObject* watched, QEvent* event)
{
    // The pick lists open as they get the focus, once it has settled; not when their own list
    // hands the focus back.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QComboBox*>(watched);
            box && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, box, [box] {
                // Checked again after the delay, because the focus may have moved on or the list
                // may already be open.
                if (box->hasFocus() && !box->view()->isVisible())
                    Xwdeclr::DropDownCombo(box);
            });
    // Every event still goes on to the base class filter.
    return XwChildWindow::eventFilter(watched, event);
}
