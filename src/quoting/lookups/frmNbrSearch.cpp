/*
 * Searches kits by up to three part numbers: each number given is scrambled and looked up into the
 * list of kits holding it, and the kits of the first number are kept only where the later lists
 * also hold them. Search resets the lists and runs levels 1 to 3 in order; any level stops the
 * chain on a number that is not found, and level 3 loads the kit sheet. A click on a kit row
 * records its kit number (column 6) and a description, enabling Contents and Add. Contents shows
 * the kit over the grid and turns Exit into Return, which goes back to the grid and its last cell.
 * m_lists, m_level and m_count are shared by the search steps and the grid loading.
 */
#include "frmNbrSearch.h"
#include "KitTables.h"

#include "WaitCursor.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "platform/MessageBoxes.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// False hides the contents' part numbers.
bool showPartNumbers()
{
    // Hidden only for "False" in any case or "0"; any other value, empty included, shows them.
    const QString v = XwSettings::get(XwSettings::VktPN).trimmed();
    return v.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && v != QLatin1String("0");
}

bool enteredByPerson(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Tab, Backtab, mouse and shortcut count as entering; other reasons such as window activation
    // or popups do not.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
           || reason == Qt::ShortcutFocusReason;
}

} // namespace

frmNbrSearch::frmNbrSearch(QWidget* parent)
    : KitWindow(QStringLiteral("frmNbrSearch"), QStringLiteral(" Part Number to Kit Search "), parent)
{
    auto* main = new QVBoxLayout(this);
    lblBanner = new QLabel("Up to 3 part numbers can be entered for this KIT search", this);
    lblBanner->setObjectName("lblBanner");
    main->addWidget(lblBanner);
    auto* grid = new QGridLayout;
    const QStringList captions{"1st  P/N", "2nd P/N", "3rd  P/N"};
    // Three boxes, named txtPN_0 to txtPN_2.
    for (int i = 0; i < 3; ++i)
        txtPN << namedBox("txtPN_" + QString::number(i), this);
    captionedBoxes(grid, {{captions[0], txtPN[0], 0, 0}, {captions[1], txtPN[1], 0, 2}, {captions[2], txtPN[2], 0, 4}});
    main->addLayout(grid);
    lblHits = new QLabel("Records found ", this);
    lblHits->setObjectName("lblHits");
    main->addWidget(lblHits);
    addKitPanes(main, 7);
    // Holds the word from setSourceForm; cmdAdd_Click hands it on with the kit.
    txtSourceForm = new QLineEdit(this);
    txtSourceForm->setObjectName("txtSourceForm");
    txtSourceForm->hide();

    cmdSearch = namedButton("cmdSearch", "&Search");
    cmdKitNo = namedButton("cmdKitNo", "&Kit #");
    cmdContents = namedButton("cmdContents", "&Kit Contents");
    cmdPrint = namedButton("cmdPrint", "&Print Contents");
    cmdAdd = namedButton("cmdAdd", "&Add Kit to Job");
    cmdExit = namedButton("cmdExit", "E&XIT");
    main->addLayout(buttonRow({cmdSearch, cmdKitNo, cmdContents, cmdPrint, cmdAdd, cmdExit}));
    // Contents waits for a chosen kit, Print for shown contents, and Add for an account number and
    // a chosen kit.
    cmdContents->setEnabled(false);
    cmdPrint->hide();
    cmdAdd->hide();
    cmdAdd->setEnabled(false);

    connect(cmdSearch, &QPushButton::clicked, this, &frmNbrSearch::cmdSearch_Click);
    connect(cmdKitNo, &QPushButton::clicked, this, &frmNbrSearch::cmdKitNo_Click);
    connect(cmdContents, &QPushButton::clicked, this, &frmNbrSearch::cmdContents_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmNbrSearch::cmdPrint_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmNbrSearch::cmdAdd_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmNbrSearch::cmdExit_Click);
    watchBoxes();
}

void frmNbrSearch::SetupKitGrid()
{
    setUpKitGrids({"MFR", "Model", "Series", "Kit Type", "Class", "Kit #", "Comments"},
                  {8, 9.375, 6.625, 16.25, 6.125, 8.125, 40});
}

void frmNbrSearch::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, true);
    SetupKitGrid();
    // Add is shown only with an account number, and stays disabled until a kit is clicked.
    if (!Xwdeclr::AccountNumber.isEmpty())
        cmdAdd->show();
}

void frmNbrSearch::setSourceForm(const QString& word)
{
    txtSourceForm->setText(word);
    m_target = PartHandOff::target(word);
}

void frmNbrSearch::EraseContentsGrid()
{
    eraseContents();
}

void frmNbrSearch::txtPN_GotFocus(int index)
{
    // Entering a box clears any contents shown.
    EraseContentsGrid();
    txtPN[index]->selectAll();
}

void frmNbrSearch::txtPN_LostFocus()
{
    // Gaps close up: the numbers given stand in the first boxes.
    if (txtPN[0]->text().isEmpty() && !txtPN[1]->text().isEmpty()) {
        txtPN[0]->setText(txtPN[1]->text());
        txtPN[1]->clear();
    }
    if (txtPN[1]->text().isEmpty() && !txtPN[2]->text().isEmpty()) {
        txtPN[1]->setText(txtPN[2]->text());
        txtPN[2]->clear();
    }
}

// Fills the box's list of kits; a part number in no kit stops the search at its box.
bool frmNbrSearch::findKits(int box, const char* notFound)
{
    // Numbers are stored scrambled, so the typed number is scrambled before the lookup; this
    // replaces the box's list.
    m_lists[box] = KitTables::kitsHolding(Xwdeclr::DbConnection(), KitTables::scrambled(txtPN[box]->text()));
    if (m_lists[box].isEmpty()) {
        // On an empty list, m_level keeps its value from the previous box.
        platform::msgBox(notFound);
        txtPN[box]->setFocus();
        return false;
    }
    // m_level counts the boxes searched; LoadKitsGrid filters only by the lists up to it.
    m_level = box + 1;
    return true;
}

bool frmNbrSearch::DoLevel1Search()
{
    // Reset so that a failed first box leaves level 0.
    m_level = 0;
    if (txtPN[0]->text().isEmpty()) {
        platform::msgBox("At least 1 part number must be entered");
        txtPN[0]->setFocus();
        return false;
    }
    return findKits(0, "1st P/N was not located in the database");
}

bool frmNbrSearch::DoLevel2Search()
{
    // An empty second box passes without a lookup and leaves m_level at 1.
    return txtPN[1]->text().isEmpty() || findKits(1, "2nd P/N was not located in the database");
}

bool frmNbrSearch::DoLevel3Search()
{
    // A third number that is not found stops before the grid is loaded.
    if (!txtPN[2]->text().isEmpty() && !findKits(2, "3rd P/N was not located in the database"))
        return false;
    LoadKitsGrid();
    return true;
}

void frmNbrSearch::cmdSearch_Click()
{
    const WaitCursor wait;
    // Emptied so that lists from an earlier search never filter this one.
    m_lists = {{}, {}, {}};
    XwSupprt::ClearSpread(kitSheet());
    EraseContentsGrid();
    try {
        // Short-circuits: each level runs only after the one before it succeeded.
        if (!DoLevel1Search() || !DoLevel2Search() || !DoLevel3Search())
            return;
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
        return;
    }
    // m_count comes from LoadKitsGrid; column 6 is the kit number column.
    if (m_count > 0) {
        grdKits->setEnabled(true);
        grdKits->setActiveCell(1, 6);
        grdKits->setFocus();
    }
}

void frmNbrSearch::LoadKitsGrid()
{
    // The sheet shrinks to one row before this search's rows are appended.
    m_count = 0;
    kitSheet().setRowCount(1);
    for (const QString& kit : m_lists[0]) {
        // A kit holds a further number only when that number's list holds exactly this kit.
        const bool second = m_level < 2 || m_lists[1].contains(kit);
        const bool third = m_level < 3 || m_lists[2].contains(kit);
        if (second && third)
            m_count += LoadKitsGridData(kit);
    }
    if (m_count > 0) {
        // The final row count is exactly the rows loaded, trimming any spare row.
        kitSheet().setRowCount(m_count);
        lblHits->setText("Records Found " + QString::number(m_count));
    } else {
        // lblHits keeps its earlier text when nothing matches.
        platform::msgBox("Could not locate a kit using the above listed parts", platform::Buttons::Ok,
                         platform::Icon::Information, "Search Error");
    }
}

int frmNbrSearch::LoadKitsGridData(const QString& kit)
{
    // The kit text is parsed and cut to a whole number by the qint64 cast before it is formatted
    // for the lookup.
    db::RecordSet rs = KitTables::kitRows(Xwdeclr::DbConnection(), QString::number(qint64(Xwdeclr::ParseAmount(kit))));
    // Brand, model range and kit type are stored scrambled: shown as read.
    for (int r = 0; r < rs.rowCount(); ++r) {
        rs.setPosition(r);
        // Field 2 is shown as stored.
        for (int f : {0, 1, 3})
            rs.setValue(rs.fieldName(f), KitTables::unscrambled(rs.value(f).toString()));
    }
    // Moves the position back to the first record after the edits.
    rs.moveFirst();
    // Sheet rows are one-based and follow the rows already loaded: with m_count 3, this kit starts
    // at row 4.
    const int first = m_count + 1;
    // Grows the sheet only; it never shrinks it here.
    kitSheet().setRowCount(std::max(kitSheet().rowCount(), first + rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        for (int f = 0; f < rs.fieldCount(); ++f)
            kitSheet().setText(first + r, f + 1, rs.row(r).value(f).toString());
    return rs.rowCount();
}

void frmNbrSearch::grdKits_Click(int row, int col)
{
    // Ignores rows outside the sheet and rows with no kit number.
    if (row < 1 || row > kitSheet().rowCount() || kitSheet().text(row, 6).isEmpty())
        return;
    m_kit = kitSheet().text(row, 6);
    // The description is columns 2 and 4, Model and Kit Type.
    m_description = kitSheet().text(row, 2) + " " + kitSheet().text(row, 4);
    // Kept so that Return can select the same cell again.
    m_lastRow = row;
    m_lastCol = col;
    cmdContents->setEnabled(true);
    if (!Xwdeclr::AccountNumber.isEmpty())
        cmdAdd->setEnabled(true);
}

void frmNbrSearch::cmdContents_Click()
{
    bool number = false;
    // The kit must be a positive number: "0", "abc" or blank are refused.
    const double value = m_kit.trimmed().toDouble(&number);
    if (!number || !(value > 0)) {
        platform::msgBox("Kit Number must be selected", platform::Buttons::Ok, platform::Icon::Information);
        return;
    }
    // When showContents fails, the buttons and Exit caption stay unchanged.
    if (!showContents())
        return;
    cmdPrint->show();
    cmdExit->setText("&Return");
    const bool pn = showPartNumbers();
    // With part numbers off, column 1 is hidden and column 2 widens from 39.75 to 47.25 to fill
    // its room.
    contentsSheet().setColumnHidden(1, !pn);
    contentsSheet().setColumnWidth(2, pn ? 39.75 : 47.25);
}

void frmNbrSearch::cmdKitNo_Click()
{
    XwSupprt::ClearSpread(kitSheet());
    EraseContentsGrid();
    const std::optional<QString> answer = platform::inputBox("Display Contents of Kit Number", "Search by Kit Number");
    // Cancel or an empty answer leaves both grids cleared.
    if (!answer || answer->isEmpty())
        return;
    m_kit = *answer;
    // A typed kit goes through the same checks as a clicked one.
    cmdContents_Click();
}

void frmNbrSearch::cmdPrint_Click()
{
    printContents();
    // After printing, Exit closes the contents and returns to the grid.
    cmdExit_Click();
}

void frmNbrSearch::cmdExit_Click()
{
    // While contents show, Exit acts as Return; otherwise it closes the window.
    if (picContents->isVisibleTo(this)) {
        EraseContentsGrid();
        cmdContents->setEnabled(false);
        cmdPrint->hide();
        grdKits->setFocus();
        // Clicking the remembered cell again enables Contents; after a Kit # search the grid is
        // cleared, so the click is ignored and Contents stays disabled.
        grdKits_Click(m_lastRow, m_lastCol);
        cmdExit->setText("E&XIT");
        return;
    }
    closeWindow();
}

void frmNbrSearch::cmdAdd_Click()
{
    EraseContentsGrid();
    // The padded kit number and the kit lookup's word go to the job.
    handKitToJob(KitTables::paddedKitNumber(m_kit), txtSourceForm->text());
}

bool frmNbrSearch::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < txtPN.size(); ++i)
        if (watched == txtPN[i]) {
            // The focus given back after a question (Kit #) or another window is no entering:
            // the contents just shown stay.
            if (event->type() == QEvent::FocusIn && enteredByPerson(static_cast<QFocusEvent*>(event)))
                txtPN_GotFocus(i);
            else if (event->type() == QEvent::FocusOut)
                txtPN_LostFocus();
        }
    // Entering the kit grid (after a search, by Tab, back from the contents) is a click on its
    // current cell: the buttons for that kit are ready without a click.
    if (watched == grdKits && event->type() == QEvent::FocusIn)
        grdKits_Click(grdKits->activeRow(), grdKits->activeCol());
    // Focus handling here does not consume the event; the base window's filter still sees it.
    return KitWindow::eventFilter(watched, event);
}
