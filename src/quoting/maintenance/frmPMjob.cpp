/*
 * Edits the parts list of a truck's PM job in three grids, one per level (Basic, Basic Plus,
 * Comprehensive), and saves it. Each grid's hidden PM type column holds B, P or C. A Load… method
 * fills the grids from one of several sources: the truck's own lines, a template found by an index
 * row, or default kit rows. Default kits are loaded directly when there is one and offered in a
 * selection frame when there are several; with none, the generic template is loaded, the only path
 * that marks the job as a new template. While editing, m_currentGrid follows the last grid focused
 * or moved in, and the VKT lookup, the fluids list and the kit hand-off write into that grid's
 * active row. Saving gathers every grid's non-empty lines into one PMJobStore::Job, then trips the
 * budget window's timer and closes.
 */
#include "frmPMjob.h"
#include "PMJobStore.h"
#include "PMLookups.h"
#include "PMTruckOptions.h"

#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "clsTruckFetcher.h"
#include "db/CustPMdataTable.h"
#include "db/DbError.h"
#include "db/BrandTable.h"
#include "db/FluidsTable.h"
#include "db/PartsTypeTable.h"
#include "db/PMCapTable.h"
#include "db/PMJobIndexTable.h"
#include "db/PMKitsTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"
#include "links/BudgetPMLink.h"
#include "links/VKTLink.h"
#include "platform/ColumnStretch.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"
#include "platform/Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Indexed by grid number like kLevels; a failed save also uses them to name the level.
const QStringList kCaptions{"Basic PM Parts", "Basic Plus PM Additional Parts", "Comprehensive PM Additional Parts"};
// A level letter's position here is its grid number: loadGrids maps stored letters to grids with
// indexOf, and addLine writes the grid's letter into the hidden PM type column.
const QStringList kLevels{"B", "P", "C"};

// A cell chosen from a list of codes.
class CodeListDelegate : public QStyledItemDelegate
{
public:
    // Holds a pointer to the form's code list, so codes added after the delegate is made, as in
    // Form_Load, appear in later editors.
    CodeListDelegate(const QStringList* codes, QObject* parent)
        : QStyledItemDelegate(parent), m_codes(codes)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems(*m_codes);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // A cell text not in the list gives index -1, leaving the box with nothing chosen.
        box->setCurrentIndex(int(m_codes->indexOf(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // A code the list does not hold (none chosen) stays as it is.
        if (const auto* box = static_cast<QComboBox*>(editor); box->currentIndex() >= 0)
            model->setData(index, box->currentText());
    }

    // Drops the list of a cell editor made here. The list is a popup of its own: its keys are looked
    // at here first, so that a line typed at the keyboard goes on in the grid.
    void dropList(QComboBox* box)
    {
        Xwdeclr::DropDownCombo(box); // the window's access keys close it
        // The box is recorded on its list view so that eventFilter can tell the open list's events
        // from the editors' and find the box again.
        box->view()->setProperty(kBox, QVariant::fromValue<QObject*>(box));
        box->view()->installEventFilter(this); // again: the last one installed sees the keys first
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The editors' own events go the usual way; the open list's are only looked at here.
        auto* box = qobject_cast<QComboBox*>(watched->property(kBox).value<QObject*>());
        if (!box)
            return QStyledItemDelegate::eventFilter(watched, event);
        // Only key presses and shortcut checks while the list is open are looked at; everything
        // else reaches the list unchanged.
        if (!box->view()->isVisible() || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than Shift (needed for Backtab) or the keypad flag lets the key
        // through to the list.
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Left:
        case Qt::Key_Right:
            break;
        default:
            return false;
        }
        // Taken before the list's own handling, which chooses on Enter's shortcut check already.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Escape:
            // Back to the grid on the same cell, nothing chosen.
            leave(box, false, NoHint);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // The grid's arrows: nothing chosen, on to the cell beside.
            QKeyEvent again(QEvent::KeyPress, key->key(), Qt::NoModifier);
            // The arrow is resent to the grid after the editor has closed, so the grid moves one
            // cell left or right.
            if (QAbstractItemView* grid = leave(box, false, NoHint))
                QCoreApplication::sendEvent(grid, &again);
            break;
        }
        default:
            // The marked code is chosen (none marked leaves the cell as it is) and the grid moves on.
            leave(box, true, key->key() == Qt::Key_Backtab ? EditPreviousItem : EditNextItem);
        }
        return true;
    }

private:
    QAbstractItemView* leave(QComboBox* box, bool choose, EndEditHint hint)
    {
        // Marked is what the list shows selected: an unselected current row is only where it starts.
        const QModelIndex marked = box->view()->currentIndex();
        // The selection counts, not just the current row: with nothing selected no code is
        // committed, even on Enter.
        choose = choose && marked.isValid() && box->view()->selectionModel()->isSelected(marked);
        box->hidePopup();
        QAbstractItemView* grid = nullptr;
        // The nearest item view above the editor is the grid that owns it.
        for (QWidget* w = box->parentWidget(); w && !grid; w = w->parentWidget())
            grid = qobject_cast<QAbstractItemView*>(w);
        if (choose) {
            box->setCurrentIndex(marked.row());
            // commitData makes the view call setModelData, which writes the box's text into the
            // cell.
            emit commitData(box);
        }
        // With EditNextItem or EditPreviousItem the grid goes on to the neighbouring cell's
        // editor; NoHint leaves it on this cell.
        emit closeEditor(box, hint);
        // The list had the focus, not its box: the grid takes it back.
        if (grid)
            grid->setFocus(Qt::OtherFocusReason);
        // Null when no item view encloses the box; the arrow case then sends nothing.
        return grid;
    }

    static constexpr const char* kBox = "codeListBox";
    const QStringList* m_codes;
};

// A grid's cell by row and Column from 0, as lines() counts them.
QString cell(const platform::SheetView* grid, int row, int column)
{
    // The Sheet counts rows and columns from 1, so row 0, column 0 is sheet cell (1, 1).
    return grid->sheet().text(row + 1, column + 1);
}

QString quantityText(const QVariant& qty)
{
    // A null quantity gives an empty cell; otherwise the shortest number form, e.g. 2.0 gives "2"
    // and 1.5 gives "1.5".
    return qty.isNull() ? QString() : QString::number(qty.toDouble());
}

// How the editor words a database error.
const forms::DbErrorBox kErrorBox{forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}};

// The fields of the rows, under the grid's headings.
db::RecordSet underHeadings(const db::RecordSet& rows, const QStringList& fields, const QStringList& headings)
{
    // Values are copied field by field in the given order, so column i of the result holds
    // fields[i] under headings[i].
    QVector<QVariantList> values;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList row;
        for (const QString& f : fields)
            row << rows.value(r, f);
        values << row;
    }
    return db::RecordSet(headings, values);
}

// A read-only list shown over the editor.
QTableView* infoGrid(QWidget* parent, const QString& name, const QStringList& headings, const QList<int>& widths,
                     forms::RecordSetModel*& model)
{
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    forms::ListKeys::readOnly(g);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The grid starts with its headings and no rows; setRecords fills it later.
    model = new forms::RecordSetModel(db::RecordSet(headings), {}, {}, g);
    g->setModel(model);
    // widths needs one twip width per heading, each converted for this view.
    for (int i = 0; i < headings.size(); ++i)
        g->setColumnWidth(i, Twips::columnWidthTwips(g, widths[i]));
    // Hidden until a button fills and shows it; the kit-selection grid is shown by its caller.
    g->hide();
    return g;
}

} // namespace

frmPMjob::frmPMjob(QWidget* parent)
    : XwChildWindow("frmPMjob", " PM Job Editor ", parent)
{
    auto* main = new QVBoxLayout(this);
    lblTrkSeries = new QLabel(this);
    lblTrkSeries->setObjectName("lblTrkSeries");
    main->addWidget(lblTrkSeries);

    const QList<QColor> colours{QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0)};
    const QStringList names{"ssgBasicGrid", "ssgPlusGrid", "ssgCompGrid"};
    QList<platform::SheetView*> grids;
    for (int g = 0; g < 3; ++g) {
        auto* shape = new QFrame(this);
        shape->setObjectName(names[g] + "Shape");
        shape->setAutoFillBackground(true);
        QPalette p = shape->palette();
        p.setColor(QPalette::Window, colours[g]);
        shape->setPalette(p);
        auto* sl = new QVBoxLayout(shape);
        auto* label = new QLabel(kCaptions[g], shape);
        // The backgrounds are green, yellow and red for the three levels; the Comp caption is made
        // white to read on red.
        if (g == Comp) {
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(lp);
        }
        sl->addWidget(label);
        auto* grid = new platform::SheetView(nullptr, shape);
        grid->setObjectName(names[g]);
        platform::Sheet& sheet = grid->sheet();
        {
            platform::Sheet::Batch batch(sheet);
            sheet.setColumnCount(6);
            // A single empty row to start: the row for typing a new line, which addLine and
            // cellTyped keep at the end.
            sheet.setRowCount(1);
            sheet.setHeadings({"MFR", "Part #", "Description", "Part Type", "Qty", "PM Type"});
            const QList<int> widths{700, 2900, 3650, 1000, 450, 400};
            for (int c = 0; c < 6; ++c)
                sheet.setColumnWidth(c + 1, std::max(600, widths[c]) / Twips::ReferenceCharacter);
            // The hidden PM type column holds the level letter from addLine and is left out of
            // lines().
            sheet.setColumnHidden(ColPMType + 1, true);
        }
        grid->setStretchColumn(ColDescription + 1);
        // Delegates are set by view column, which counts from 0 like the Col constants; the Sheet
        // and its signals count from 1, hence the -1 in the connections below.
        grid->setItemDelegateForColumn(ColMfr, new CodeListDelegate(&m_makeCodes, grid));
        grid->setItemDelegateForColumn(ColPartType, new CodeListDelegate(&m_typeCodes, grid));
        // The form watches each grid for focus and the Delete key; see eventFilter.
        grid->installEventFilter(this);
        connect(grid, &platform::SheetView::activeCellChanged, this,
                [this, g](int, int column) { cellMoved(g, column - 1); });
        connect(grid, &platform::SheetView::cellEdited, this,
                [this, g](int row, int column) { cellTyped(g, row - 1, column - 1); });
        sl->addWidget(grid);
        main->addWidget(shape, 1);
        m_shapes << shape;
        m_labels << label;
        grids << grid;
    }
    ssgBasicGrid = grids[Basic];
    ssgPlusGrid = grids[Plus];
    ssgCompGrid = grids[Comp];

    grdFluid = infoGrid(this, "grdFluid", {"Part#", "Description"}, {1500, 7000}, m_fluids);
    m_fluids->setColumnAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    grdCapacity = infoGrid(this, "grdCapacity", {"Fluid Description", "Qty", "Measure"}, {6500, 1000, 1000}, m_capacities);
    m_capacities->setColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_capacities->setColumnAlignment(2, Qt::AlignCenter);
    platform::stretchColumn(grdFluid, 1);
    platform::stretchColumn(grdCapacity, 0);
    main->addWidget(grdFluid, 1);
    main->addWidget(grdCapacity, 1);
    // Clicking a fluid writes it into the current grid's active row.
    connect(grdFluid, &QTableView::clicked, this, [this](const QModelIndex& i) { grdFluid_Click(i.row()); });

    fraSelect = new QGroupBox("Select the proper truck specifications", this);
    fraSelect->setObjectName("fraSelect");
    auto* fs = new QVBoxLayout(fraSelect);
    // Lists candidate kits when several match; its rows follow m_kits' order, so a chosen row is
    // also the kit's position.
    grdPMselect = infoGrid(fraSelect, "grdPMselect", {"Engine", "Transmission", "S/N break", "Other"},
                           {1400, 1600, 2600, 2600}, m_kitChoices);
    for (int c = 0; c < 4; ++c)
        m_kitChoices->setColumnAlignment(c, Qt::AlignCenter);
    grdPMselect->show();
    fs->addWidget(grdPMselect);
    cmdUseSelection = new QPushButton("&Use Selection", fraSelect);
    cmdUseSelection->setObjectName("cmdUseSelection");
    cmdNotListed = new QPushButton("&Not Listed", fraSelect);
    cmdNotListed->setObjectName("cmdNotListed");
    auto* sb = new QHBoxLayout;
    sb->addWidget(cmdUseSelection);
    sb->addWidget(cmdNotListed);
    fs->addLayout(sb);
    fraSelect->hide();
    main->addWidget(fraSelect, 1);
    connect(grdPMselect, &QTableView::clicked, this, [this](const QModelIndex& i) { grdPMselect_Click(i.row()); });
    connect(cmdUseSelection, &QPushButton::clicked, this, &frmPMjob::cmdUseSelection_Click);
    connect(cmdNotListed, &QPushButton::clicked, this, &frmPMjob::cmdNotListed_Click);

    cmdVKT = namedButton("cmdVKT", "VK&T's");
    cmdFluids = namedButton("cmdFluids", "&Fluids");
    cmdCapacity = namedButton("cmdCapacity", "Ca&pacity");
    cmdBasicPM = namedButton("cmdBasicPM", "&Basic PM");
    cmdCompPM = namedButton("cmdCompPM", "&Comp. PM");
    cmdSave = namedButton("cmdSave", "&Save");
    cmdRemoveInfo = namedButton("cmdRemoveInfo", "&Remove informational grid");
    main->addLayout(buttonRow({cmdVKT, cmdFluids, cmdCapacity, cmdBasicPM, cmdCompPM, cmdSave, cmdRemoveInfo}));
    connect(cmdVKT, &QPushButton::clicked, this, &frmPMjob::cmdVKT_Click);
    connect(cmdFluids, &QPushButton::clicked, this, &frmPMjob::cmdFluids_Click);
    connect(cmdCapacity, &QPushButton::clicked, this, &frmPMjob::cmdCapacity_Click);
    connect(cmdBasicPM, &QPushButton::clicked, this, &frmPMjob::cmdBasicPM_Click);
    connect(cmdCompPM, &QPushButton::clicked, this, &frmPMjob::cmdCompPM_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPMjob::cmdSave_Click);
    connect(cmdRemoveInfo, &QPushButton::clicked, this, &frmPMjob::cmdRemoveInfo_Click);
    // Save starts disabled; only the Comprehensive view turns it on.
    cmdSave->setEnabled(false);
    cmdRemoveInfo->hide();
    // Registered for the editor's lifetime and unregistered on close and on destruction.
    PartHandOff::registerKitReceiver(this);
    watchBoxes();
}

frmPMjob::~frmPMjob()
{
    PartHandOff::unregisterKitReceiver(this);
}

void frmPMjob::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    m_serial.clear();
    // A newly loaded editor starts with no truck and no template.
    m_newTemplate = false;
    // The two lists come through the program's own connection.
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        // Maker and part-type codes fill the lists that the code delegates show; a read error
        // keeps whatever was read before it.
        const db::RecordSet makes = PMLookups::makeCodes(conn);
        for (int r = 0; r < makes.rowCount(); ++r)
            m_makeCodes << makes.value(r, db::tblbrand::MakeCode).toString();
        const db::RecordSet types = PMLookups::partTypes(conn);
        for (int r = 0; r < types.rowCount(); ++r)
            m_typeCodes << types.value(r, db::partstype::Type_Code).toString();
    } catch (const db::DbError& e) {
        forms::showDbError(e, kErrorBox);
    }
    // The editor opens on the Basic and Basic Plus grids, with Basic PM disabled since that view
    // is already shown.
    m_shapes[Comp]->hide();
    cmdBasicPM->setEnabled(false);
}

platform::SheetView* frmPMjob::grid(int which) const
{
    // Any number other than Plus or Comp gives the Basic grid.
    return which == Plus ? ssgPlusGrid : which == Comp ? ssgCompGrid : ssgBasicGrid;
}

QList<QStringList> frmPMjob::lines(int which) const
{
    QList<QStringList> out;
    const platform::SheetView* g = grid(which);
    for (int r = 0; r < g->sheet().rowCount(); ++r) {
        QStringList cells;
        bool any = false;
        // Each line takes the cells from Mfr to Qty in column order; the level letter is left out
        // since the grid already gives it.
        for (int c = ColMfr; c <= ColQty; ++c) {
            cells << cell(g, r, c);
            any = any || !cells.last().isEmpty();
        }
        // Rows with every cell empty, such as the trailing row for a new line, are left out.
        if (any)
            out << cells;
    }
    return out;
}

void frmPMjob::addLine(int which, const QStringList& cells)
{
    platform::Sheet& s = grid(which)->sheet();
    platform::Sheet::Batch batch(s);
    // The last row is the empty one for typing a new line: the line goes there and a new one follows.
    const int row = qMax(0, s.rowCount() - 1);
    s.setRowCount(row + 2);
    // Cells past Qty are ignored, and fewer cells leave the rest of the row empty.
    for (int c = 0; c < cells.size() && c <= ColQty; ++c)
        s.setText(row + 1, c + 1, cells[c]);
    s.setText(row + 1, ColPMType + 1, kLevels[which]);
}

void frmPMjob::clearGrids()
{
    for (int g = Basic; g <= Comp; ++g) {
        platform::Sheet& s = grid(g)->sheet();
        platform::Sheet::Batch batch(s);
        // Each grid keeps one empty row for typing.
        s.clearData();
        s.setRowCount(1);
    }
}

void frmPMjob::setCell(int which, int row, int column, const QString& text)
{
    grid(which)->sheet().setText(row + 1, column + 1, text);
    // Text set by code follows the same rules as typed text: capitals and a new last row.
    cellTyped(which, row, column);
}

void frmPMjob::cellTyped(int which, int row, int column)
{
    platform::Sheet& s = grid(which)->sheet();
    // Row and column count from 0 here, as in lines().
    const QString text = s.text(row + 1, column + 1);
    // Everything but the description is typed in capitals.
    if (column != ColDescription && text != text.toUpper())
        s.setText(row + 1, column + 1, text.toUpper());
    // Typing into the last row opens the next one; the grid stays on its cell.
    if (row == s.rowCount() - 1 && !text.isEmpty())
        s.setRowCount(s.rowCount() + 1);
}

void frmPMjob::setHeading(const QString& first, const QString& make, const QString& model, const QString& serial,
                          const QString& engine)
{
    lblTrkSeries->setText(first + "Make: " + make + "   Model: " + model + "   s/n: " + serial + "  engine: " + engine);
}

void frmPMjob::loadGrids(const db::RecordSet& rows)
{
    namespace c = db::custpmdata;
    // Replaces whatever the grids held.
    clearGrids();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int which = int(kLevels.indexOf(rows.value(r, c::PMtype).toString().trimmed().toUpper()));
        // Rows whose trimmed, upper-cased PM type is not B, P or C go into no grid.
        if (which < 0)
            continue;
        addLine(which, {rows.value(r, c::Mfr).toString(), rows.value(r, c::PartNo).toString(),
                        rows.value(r, c::Description).toString(), rows.value(r, c::PartType).toString(),
                        quantityText(rows.value(r, c::Qty))});
    }
    for (int g = Basic; g <= Comp; ++g) {
        // Each grid starts on its first row's Part # cell.
        grid(g)->setActiveCell(1, ColPartNo + 1);
        // Filling the rows followed the current cell across; the maker's column comes first.
        grid(g)->horizontalScrollBar()->setValue(0);
    }
    ssgBasicGrid->setFocus();
    m_currentGrid = Basic;
}

void frmPMjob::LoadCustPMJob(const QString& make, const QString& model, const QString& serial, const QString& pmCode,
                             const QString& engine)
{
    m_serial = serial;
    m_pmCode = pmCode;
    // The truck's own job: saving it writes no template, whatever the editor showed before.
    m_newTemplate = false;
    setHeading("Customer Truck  - Series Code " + pmCode + "\n", make, model, serial, engine);
    try {
        // The lines are read before loadGrids runs, so on a read error the message is shown and
        // the grids keep what they held.
        loadGrids(PMJobStore::truckLines(Xwdeclr::DbConnection(), serial));
    } catch (const db::DbError& e) {
        forms::showDbError(e, kErrorBox);
    }
}

void frmPMjob::LoadZcodeDefinitions(const QString& make, const QString& model, const QString& serial,
                                    const QString& pmCode, const db::RecordSet& indexRow, qint16, qint16,
                                    const QString& engine)
{
    namespace x = db::pmjobindex;
    m_serial = serial;
    m_pmCode = pmCode;
    m_newTemplate = false;
    setHeading("PM Template for Series Code " + pmCode + "\nexample - ", make, model, serial, engine);
    try {
        // The two qint16 arguments are not used here; the template is keyed by the index row's
        // RepID and CreationTime.
        loadGrids(PMJobStore::templateLines(Xwdeclr::DbConnection(), indexRow.value(0, x::RepID),
                                            indexRow.value(0, x::CreationTime)));
    } catch (const db::DbError& e) {
        forms::showDbError(e, kErrorBox);
    }
}

void frmPMjob::LoadDefaultDefinitions(const QString& make, const QString& model, const QString& serial,
                                      const QString& pmCode, qint16 fuel, qint16 ignition, const QString& engine)
{
    m_serial = serial;
    m_pmCode = pmCode;
    setHeading("Default Template for Series Code " + pmCode + "\nexample - ", make, model, serial, engine);
    // The grids are emptied before the kit read, so a failed read leaves them empty and
    // m_newTemplate as it was.
    clearGrids();
    auto kits =
        forms::readOrShowDbError([&] { return PMLookups::kits(Xwdeclr::DbConnection(), pmCode, fuel, ignition); }, kErrorBox);
    if (!kits)
        return;
    m_kits = std::move(*kits);
    // One kit is loaded at once, several are offered for choice, and none falls back to the
    // generic template.
    if (m_kits.rowCount() == 1) {
        m_newTemplate = false;
        m_kits.moveFirst();
        LoadTorvanTemplate(m_kits);
    } else if (m_kits.rowCount() > 1) {
        m_newTemplate = false;
        PromptUser4Record();
    } else {
        loadGenericTemplate();
    }
}

void frmPMjob::loadGenericTemplate()
{
    // The only place the job is marked as a new template; cmdSave_Click passes this on and sets a
    // creation time for it.
    m_newTemplate = true;
    try {
        loadGrids(PMJobStore::genericTemplate(Xwdeclr::DbConnection()));
    } catch (const db::DbError& e) {
        forms::showDbError(e, kErrorBox);
    }
}

void frmPMjob::PromptUser4Record()
{
    namespace k = db::pmkits;
    m_shapes[Basic]->hide();
    m_shapes[Plus]->hide();
    // The Basic and Plus grids are hidden while the choice frame is shown.
    m_kitChoices->setRecords(underHeadings(m_kits, {k::Engine, k::Trans_code, k::S_N_break, k::Other},
                                           {"Engine", "Transmission", "S/N break", "Other"}));
    m_kits.moveFirst();
    // Disabled until a row is clicked, so a kit is always chosen explicitly.
    cmdUseSelection->setEnabled(false);
    fraSelect->show();
}

void frmPMjob::grdPMselect_Click(int row)
{
    // A click outside any row gives -1 and is ignored.
    if (row < 0)
        return;
    grdPMselect->selectRow(row);
    cmdUseSelection->setEnabled(true);
    cmdUseSelection->setFocus();
}

void frmPMjob::cmdUseSelection_Click()
{
    const int row = grdPMselect->currentIndex().row();
    // Also guards against a current row left over from an earlier kit list.
    if (row < 0 || row >= m_kits.rowCount())
        return;
    // The kit lines are read from the record set's current position.
    m_kits.setPosition(row);
    fraSelect->hide();
    m_shapes[Basic]->show();
    m_shapes[Plus]->show();
    m_newTemplate = false;
    LoadTorvanTemplate(m_kits);
}

void frmPMjob::cmdNotListed_Click()
{
    fraSelect->hide();
    m_shapes[Basic]->show();
    m_shapes[Plus]->show();
    // Not Listed ignores the kits and loads the generic template, marking the job as a new
    // template.
    loadGenericTemplate();
}

void frmPMjob::LoadTorvanTemplate(const db::RecordSet& kit)
{
    namespace k = db::pmkits;
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    auto fluidText = [&](const QString& partNo) {
        try {
            if (const std::optional<QString> description = PMLookups::fluidDescription(conn, partNo))
                return *description;
        } catch (const db::DbError& e) {
            forms::showDbError(e, kErrorBox);
        }
        // A part with no description, or a failed read after its message, is listed as "unknown
        // fluid".
        return QStringLiteral("unknown fluid");
    };
    auto quantity = [&](const QString& column) {
        // Quantities are rounded to whole numbers: 4.5 becomes "5" and 3.2 becomes "3".
        return QString::number(std::lround(kit.value(column).toDouble()));
    };
    auto fluid = [&](int which, const QString& level, const QString& name) {
        // The table helpers build a fluid's column names from the level letter and the fluid name.
        const QString partNo = kit.value(k::fluidPartNo(level, name)).toString();
        addLine(which, {"TVN", partNo, fluidText(partNo), "F", quantity(k::fluidQty(level, name))});
    };
    // Basic gets its service kit and two fluids, Plus only its kit, and Comp its kit and five
    // fluids; Plus and Comp read the C and D kit columns.
    addLine(Basic, {"TVN", kit.value(k::B_Service).toString(), "Basic Service Kit", "P", "1"});
    fluid(Basic, "B", "Eng Oil");
    fluid(Basic, "B", "Chain Lubricant");
    addLine(Plus, {"TVN", kit.value(k::C_Service).toString(), "Basic Plus Service Kit", "P", "1"});
    addLine(Comp, {"TVN", kit.value(k::D_Service).toString(), "Comprehensive Service Kit", "P", "1"});
    for (const QString& name : QStringList{"Hyd/Xmsn Oil", "Antifreeze", "Gear Lube", "Mast Grease", "Whl Brg Grease"})
        fluid(Comp, "D", name);
}

void frmPMjob::AddVKTNumber(const QString& kitNumber)
{
    platform::SheetView* g = grid(m_currentGrid);
    // activeRow counts from 1; qMax keeps a grid with no active row on its first row.
    setCell(m_currentGrid, qMax(0, g->activeRow() - 1), ColPartNo, kitNumber);
    g->setFocus();
}

void frmPMjob::cellMoved(int which, int column)
{
    m_currentGrid = which;
    // The lookup buttons follow the column: VKT and Fluids for Part #, Capacity for Qty.
    cmdVKT->setEnabled(column == ColPartNo);
    cmdFluids->setEnabled(column == ColPartNo);
    cmdCapacity->setEnabled(column == ColQty);
    // Moving into a Mfr or Part Type cell drops its code list straight away.
    if (column == ColMfr || column == ColPartType)
        // Once the move is over: the grid may still be handing over the cell it left.
        QTimer::singleShot(0, this, [this, which] { dropCellList(which); });
}

void frmPMjob::dropCellList(int which)
{
    platform::SheetView* g = grid(which);
    const QModelIndex cell = g->currentIndex();
    const int column = cell.column();
    // Only where the clerk is, and not over a list already down.
    if (!g->hasFocus() || QApplication::activePopupWidget() || (column != ColMfr && column != ColPartType))
        return;
    // edit() opens the delegate's combo, which indexWidget then returns.
    g->edit(cell);
    auto* list = qobject_cast<QComboBox*>(g->indexWidget(cell));
    if (auto* codes = dynamic_cast<CodeListDelegate*>(g->itemDelegateForColumn(column)); codes && list)
        codes->dropList(list);
}

void frmPMjob::cmdBasicPM_Click()
{
    // Closes any informational grid first.
    cmdRemoveInfo_Click();
    m_shapes[Basic]->show();
    m_shapes[Plus]->show();
    m_shapes[Comp]->hide();
    cmdCompPM->setEnabled(true);
    // Save is disabled in this view, so escapePressed does not save from it.
    for (QPushButton* b : {cmdBasicPM, cmdVKT, cmdFluids, cmdCapacity, cmdSave})
        b->setEnabled(false);
    ssgBasicGrid->setFocus();
    m_currentGrid = Basic;
}

void frmPMjob::cmdCompPM_Click()
{
    m_shapes[Comp]->show();
    m_shapes[Basic]->hide();
    m_shapes[Plus]->hide();
    for (QPushButton* b : {cmdCompPM, cmdVKT, cmdFluids, cmdCapacity})
        b->setEnabled(false);
    cmdBasicPM->setEnabled(true);
    // Only the Comprehensive view enables Save.
    cmdSave->setEnabled(true);
    ssgCompGrid->setFocus();
    m_currentGrid = Comp;
}

void frmPMjob::cmdVKT_Click()
{
    const QString brandCode = Xwdeclr::VktBrandCode;
    const QString brand = Xwdeclr::ProposalBrand;
    // The two globals the lookup may change are put back when it closes.
    auto restore = [this, brandCode, brand] {
        Xwdeclr::VktBrandCode = brandCode;
        Xwdeclr::ProposalBrand = brand;
        cmdVKT->setEnabled(true);
        focusNextChild();
        focusNextChild();
    };
    QWidget* lookup = XwWindows::show(XwWindows::Window::frmVKT);
    // If the lookup window can't be shown, nothing changes and the button stays enabled.
    if (!lookup)
        return;
    if (auto* link = dynamic_cast<VKTLink*>(lookup))
        link->setSourceForm(PartHandOff::PMJob);
    // Wait for the lookup to close, whatever other windows open or close meanwhile.
    cmdVKT->setEnabled(false);
    // The guard stops the restore from running on an editor already gone when the lookup outlives
    // it.
    const QPointer<frmPMjob> self(this);
    connect(lookup, &QObject::destroyed, this, [self, restore] {
        if (self)
            restore();
    });
}

void frmPMjob::cmdFluids_Click()
{
    namespace f = db::fluids;
    const auto read = forms::readOrShowDbError([&] { return PMLookups::fluids(Xwdeclr::DbConnection()); }, kErrorBox);
    if (!read)
        return;
    const db::RecordSet& rows = *read;
    // An empty fluid list shows nothing.
    if (rows.isEmpty())
        return;
    m_fluids->setRecords(underHeadings(rows, {f::PartNo, f::Description}, {"Part#", "Description"}));
    grdFluid->show();
    grdFluid->raise();
    cmdRemoveInfo->show();
}

void frmPMjob::grdFluid_Click(int row)
{
    // Clicks outside the listed rows are ignored.
    if (row < 0 || row >= m_fluids->rowCount())
        return;
    platform::SheetView* g = grid(m_currentGrid);
    const int at = qMax(0, g->activeRow() - 1);
    // The fluid fills the Mfr, Part #, Description and Part Type cells of the current grid's
    // active row through setCell, so a filled last row opens a new one.
    setCell(m_currentGrid, at, ColMfr, "TVN");
    setCell(m_currentGrid, at, ColPartNo, m_fluids->text(row, 0));
    setCell(m_currentGrid, at, ColDescription, m_fluids->text(row, 1));
    setCell(m_currentGrid, at, ColPartType, "F");
    // The cursor moves to that row's Qty cell for the quantity.
    g->setActiveCell(at + 1, ColQty + 1);
    g->setFocus();
    grdFluid->hide();
    grdCapacity->hide();
}

void frmPMjob::cmdCapacity_Click()
{
    namespace p = db::pmcap;
    const auto read =
        forms::readOrShowDbError([&] { return PMLookups::capacities(Xwdeclr::DbConnection(), m_pmCode); }, kErrorBox);
    if (!read)
        return;
    const db::RecordSet& rows = *read;
    // With no capacity rows the message replaces the grid, and any capacity grid still shown is
    // hidden.
    if (rows.isEmpty()) {
        platform::msgBox("Capacity information not available\r\n\r\nfor PM series code " + m_pmCode,
                         platform::Buttons::Ok, platform::Icon::Information, "Data unavailable");
        grdCapacity->hide();
        cmdRemoveInfo->hide();
        return;
    }
    m_capacities->setRecords(
        underHeadings(rows, {p::Fluid, p::Qty, p::Measure}, {"Fluid Description", "Qty", "Measure"}));
    grdCapacity->show();
    grdCapacity->raise();
    cmdRemoveInfo->show();
}

void frmPMjob::cmdRemoveInfo_Click()
{
    grdFluid->hide();
    grdCapacity->hide();
    cmdRemoveInfo->hide();
}

void frmPMjob::DeleteRow(int which)
{
    platform::Sheet& s = grid(which)->sheet();
    // activeRow counts from 1, matching the Sheet.
    const int row = grid(which)->activeRow();
    m_currentGrid = which;
    // The last row is the one for typing a new line: it stays.
    if (row < 1 || row >= s.rowCount())
        return;
    platform::Sheet::Batch batch(s);
    // Each row from the active one down takes the text of the row below; e.g. with 4 rows and row
    // 2 active, rows 2 and 3 take rows 3 and 4, and the count drops to 3.
    for (int r = row; r < s.rowCount(); ++r)
        for (int c = 1; c <= s.columnCount(); ++c)
            s.setText(r, c, s.text(r + 1, c));
    s.setRowCount(s.rowCount() - 1);
}

bool frmPMjob::cmdSave_Click()
{
    const QSqlDatabase conn = Xwdeclr::DbConnection();
    PMJobStore::Job job;
    // The series code is the fallback; a truck found by serial replaces the whole options with its
    // own matched ones.
    job.options.pmCode = m_pmCode;
    const auto truck = forms::readOrShowDbError(
        [&] { return clsTruckFetcher(conn).GetById(m_serial, clsTruckFetcher::BySerialNumber); }, kErrorBox);
    if (!truck)
        return false;
    if (!truck->isEmpty())
        job.options = PMTruckOptions::fromTruck(*truck).asMatched();
    if (m_newTemplate) {
        const QDateTime unset = Xwdeclr::NoPMJobTime;
        // A new template needs a creation time; one is made only when the shared value is invalid
        // or an unset marker, so a time already set is reused.
        if (!Xwdeclr::PMJobCreationTime.isValid() || Xwdeclr::PMJobCreationTime == unset
            || Xwdeclr::PMJobCreationTime.date() == QDate(1899, 12, 30)) {
            // Whole seconds, so that the key compares equal wherever it is read back.
            Xwdeclr::PMJobCreationTime = platform::nowInWholeSeconds();
        }
    }
    for (int g = Basic; g <= Comp; ++g)
        job.lines[std::size_t(g)] = lines(g);
    job.newTemplate = m_newTemplate;
    job.repId = Xwdeclr::CurrentRepID;
    job.creationTime = Xwdeclr::PMJobCreationTime;
    job.budgetKey = Xwdeclr::CurrentQuoteKey;
    job.serial = m_serial;
    // One transaction: a failed write leaves the job and the template as they were.
    PMJobStore::SaveStep step;
    try {
        // step records how far the save got, which decides the message on failure.
        PMJobStore::Save(conn, job, step);
    } catch (const db::DbError& e) {
        // A failure while writing template lines gets the error box; otherwise the message names
        // the level being saved, clamped to the three captions.
        if (step.templateLines)
            forms::showDbError(
                e, {forms::DbErrorForm::NumberDescriptionCrLf, "SaveJobDefinition", platform::Icon::Exclamation, {}});
        else
            platform::msgBox("error code " + forms::dbErrorText(e, forms::DbErrorForm::NumberDescriptionCrLf)
                                 + "\r\noccured saving " + kCaptions.value(qBound(0, step.level, 2)) + " information",
                             platform::Buttons::Ok);
        // Returning false keeps the editor open with its lines.
        return false;
    }
    // After a save, the budget window's truck timer is tripped if that window is loaded.
    if (auto* budget = dynamic_cast<BudgetPMLink*>(XwWindows::loaded(XwWindows::Window::frmBudgetPM)))
        budget->TripTruckTimer();
    closeWindow();
    return true;
}

void frmPMjob::escapePressed()
{
    // Escape saves only where Save is enabled, the Comprehensive view; elsewhere it does nothing.
    if (cmdSave->isEnabled())
        cmdSave_Click();
}

void frmPMjob::closeEvent(QCloseEvent* event)
{
    // Unregistered here as well as in the destructor, so no kit is handed to a closing editor.
    PartHandOff::unregisterKitReceiver(this);
    XwChildWindow::closeEvent(event);
}

bool frmPMjob::eventFilter(QObject* watched, QEvent* event)
{
    for (int g = Basic; g <= Comp; ++g) {
        if (watched != grid(g))
            continue;
        if (event->type() == QEvent::FocusIn) {
            // Focus entering a grid makes it current and enables the lookup buttons for its
            // column; nothing is disabled here.
            m_currentGrid = g;
            const int column = grid(g)->activeCol() - 1;
            if (column == ColPartNo) {
                cmdVKT->setEnabled(true);
                cmdFluids->setEnabled(true);
            }
            if (column == ColQty)
                cmdCapacity->setEnabled(true);
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            // While a cell is being edited its editor has the keys, so this is a row delete.
            DeleteRow(g);
            // Consumed so the grid does not also act on Delete.
            return true;
        }
    }
    return XwChildWindow::eventFilter(watched, event);
}
