/*
 * Finds remanufactured parts whose reman number or new-part number contains a searched number, and
 * lists them with marked-up cost and core charge. A chosen part, or its core charge, goes to the
 * opening window. A search entry is reduced to a plain digit string, refused under four
 * characters, and passed to RemanStore::containing. Results are kept in m_rows, which mirrors the
 * grid. A click sets m_chosen, which cmdAdd_Click and cmdCore_Click check through chosenRow before
 * handOver fills the shared picked-part record. The two entry boxes exclude each other: entering
 * one clears the other, and Enter in either runs the search.
 */
#include "frmReman.h"

#include "JobPicks.h"
#include "LookupGrids.h"
#include "PartHandOff.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/RemanTable.h"
#include "RemanStore.h"
#include "forms/DbErrorBox.h"
#include "platform/ColumnStretch.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace r = db::reman;

namespace {

// Grid column indexes, in the order of the headings given to textList.
enum Col { PartCol, DescCol, StatusCol, CostCol, CoreCol };

// A number in plain digits: no exponent, no digits beyond what a double holds, no trailing zeros.
QString fullDigits(double value)
{
    const double magnitude = std::fabs(value);
    // Whole plus decimal digits total 15: 1234.5 has 4 whole digits, gets 11 decimals, prints
    // "1234.50000000000" and is trimmed to "1234.5". Magnitudes below 1 count as one whole digit.
    const int wholeDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    QString text = QString::number(value, 'f', std::max(0, 15 - wholeDigits));
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A negative value that rounds to zero would read "-0" after trimming; it is shown as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The leading number of a text, blanks skipped: "00123.50x" is 123.5.
double leadingNumber(const QString& text)
{
    // Blanks and tabs anywhere are dropped first, so "1 234" reads as 1234.
    QString s = text;
    s.remove(' ').remove('\t');
    qsizetype i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Only ASCII digits count; any other digit character ends the number.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
            ++i;
    }
    bool ok = false;
    // A text with no leading number, such as "abc", "-" or an empty text, gives 0.
    const double v = s.left(i).toDouble(&ok);
    return ok ? v : 0;
}

// Information box for a rejected search, all with the same caption.
void refused(const QString& text)
{
    platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Information, "Invaid Part Number");
}

} // namespace

frmReman::frmReman(QWidget* parent)
    : XwChildWindow("frmReman", " Remanufactured Parts ", parent)
{
    txtReman = new QLineEdit(this);
    txtReman->setObjectName("txtReman");
    txtNew = new QLineEdit(this);
    txtNew->setObjectName("txtNew");
    cmdSearch = namedButton("cmdSearch", "Part Number &Search");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    grdReman = LookupGrids::textList(this, "grdReman", {"Part #", "Description", "Status", "Cost", "Core"},
                                     {3200, 2800, 2800, 900, 900}, {left, left, left, right, right});
    // Part and status numbers are short: their room goes to the description before it is cut.
    platform::stretchColumn(grdReman, DescCol, {PartCol, StatusCol});
    cmdAdd = namedButton("cmdAdd", "&Add to Order");
    cmdCore = namedButton("cmdCore", "Add &Core Charge");
    cmdExit = namedButton("cmdExit", "E&XIT");
    // Both add buttons stay hidden until Form_Load finds an account number.
    cmdAdd->hide();
    cmdCore->hide();
    auto* picture = new QLabel(this);
    picture->setObjectName("imgReman");
    picture->setPixmap(QPixmap(":/images/wrench.svg").scaledToHeight(48, Qt::SmoothTransformation));

    connect(cmdSearch, &QPushButton::clicked, this, &frmReman::cmdSearch_Click);
    // A click passes only the row; grdReman_Click ignores rows without a part number.
    connect(grdReman, &QTableView::clicked, this, [this](const QModelIndex& index) { grdReman_Click(index.row()); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmReman::cmdAdd_Click);
    connect(cmdCore, &QPushButton::clicked, this, &frmReman::cmdCore_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmReman::closeWindow);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel("Reman P/N", this), 0, 0);
    boxes->addWidget(txtReman, 0, 1);
    boxes->addWidget(new QLabel("New P/N", this), 1, 0);
    boxes->addWidget(txtNew, 1, 1);
    boxes->addWidget(cmdSearch, 0, 2, 2, 1);
    boxes->addWidget(picture, 0, 3, 2, 1, Qt::AlignRight);
    boxes->setColumnStretch(1, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(boxes);
    main->addWidget(grdReman, 1);
    main->addLayout(buttonRow({cmdAdd, cmdCore, cmdExit}));
    watchBoxes();
    // Enter in either box searches: this window sees their keys before Enter moves on.
    txtReman->installEventFilter(this);
    txtNew->installEventFilter(this);
    // Starts with one blank row, so the grid has its shape before any search.
    ClearDisplayGrid();
}

void frmReman::Form_Load()
{
    Xwdeclr::PlaceChildForm(this, false);
    // Only a window that builds a proposal can take parts.
    const bool adding = !Xwdeclr::AccountNumber.isEmpty();
    cmdAdd->setVisible(adding);
    cmdCore->setVisible(adding);
}

// Reman entries are read by Xwdeclr::ParseAmount and not by leadingNumber, then written as full
// digits in the same way.
QString frmReman::RemanSearchNumber(const QString& entry)
{
    return fullDigits(Xwdeclr::ParseAmount(entry));
}

// For example, "00123.50x" reads as 123.5 and searches for "123.5".
QString frmReman::NewPartSearchNumber(const QString& entry)
{
    return fullDigits(leadingNumber(entry));
}

// The reman box wins when both hold text; with both empty nothing happens.
void frmReman::cmdSearch_Click()
{
    if (!txtReman->text().isEmpty())
        DoRemanSearch();
    else if (!txtNew->text().isEmpty())
        DoNewSearch();
}

void frmReman::DoRemanSearch()
{
    search(By::RemanNumber, RemanSearchNumber(txtReman->text()));
}

void frmReman::DoNewSearch()
{
    search(By::NewPartNumber, NewPartSearchNumber(txtNew->text()));
}

void frmReman::search(By by, const QString& number)
{
    // Each search starts from a blank grid and no chosen row, so a refused or failed search leaves
    // nothing to choose.
    ClearDisplayGrid();
    m_chosen = -1;
    // At least four characters after normalising: "12" and "1.5" are refused, while "1234" and
    // "12.5" pass.
    if (number.size() < 4) {
        refused("Invaid Search Number");
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    db::RecordSet rs;
    try {
        rs = RemanStore::containing(Xwdeclr::DbConnection(),
                                    by == By::RemanNumber ? RemanStore::Column::RemanNumber : RemanStore::Column::NewPartNumber,
                                    number);
    } catch (const db::DbError& e) {
        // The cursor is restored on the error path as well, so every return after
        // setOverrideCursor undoes it.
        QApplication::restoreOverrideCursor();
        forms::showDbError(e);
        return;
    }
    // Cost and core carry the same markup; for example, a core of 50 with a factor product of 1.25
    // shows "62.50".
    const double factor = Xwdeclr::MarkUpFactor * Xwdeclr::PriceFactor;
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QVariantList& row = rs.row(i);
        const double cost = row.value(3).toDouble() * factor;
        const double core = rs.value(i, r::Core).toDouble() * factor;
        // Rows are appended after the blank row that ClearDisplayGrid left in m_rows.
        m_rows << QStringList{rs.value(i, r::PN).toString(), rs.value(i, r::Desc).toString(),
                              rs.value(i, r::StatusInfo).toString(), XwFormat::number(cost, "####.00"),
                              XwFormat::number(core, "####.00")};
    }
    // The leading blank row is dropped only when results follow it; with no results it stays, and
    // the grid keeps one empty line.
    DeleteFirstLine();
    QApplication::restoreOverrideCursor();
    if (rs.isEmpty())
        refused("No Remanufactured Part located");
}

// Rebuilds m_rows as a single row of empty cells, one per grid column, and shows it.
void frmReman::ClearDisplayGrid()
{
    grdReman->clearSelection();
    m_rows = {QStringList(grdReman->model()->columnCount(), QString())};
    LookupGrids::setRows(grdReman, m_rows);
}

void frmReman::DeleteFirstLine()
{
    if (m_rows.size() > 1) {
        m_rows.removeFirst();
        LookupGrids::setRows(grdReman, m_rows);
    }
}

// Blank rows, such as the placeholder, cannot be chosen. Core is enabled only when the row's core
// amount is non-zero, and focus then moves to Exit.
void frmReman::grdReman_Click(int row)
{
    if (LookupGrids::text(grdReman, row, PartCol).isEmpty())
        return;
    m_chosen = row;
    LookupGrids::markRow(grdReman, row);
    cmdCore->setEnabled(Xwdeclr::ParseAmount(LookupGrids::text(grdReman, row, CoreCol)) != 0);
    cmdExit->setFocus();
}

// Returns -1, after telling the user to click a row, when nothing is chosen or the chosen index
// lies past the grid's rows.
int frmReman::chosenRow() const
{
    if (m_chosen < 0 || m_chosen >= LookupGrids::rowCount(grdReman)) {
        platform::msgBox("Click on desired item to select it.", platform::Buttons::Ok, platform::Icon::Information);
        return -1;
    }
    return m_chosen;
}

void frmReman::cmdAdd_Click()
{
    const int row = chosenRow();
    if (row < 0)
        return;
    // The reminder about the separate core charge shows only when the handover reports success.
    if (handOver(LookupGrids::text(grdReman, row, PartCol), LookupGrids::text(grdReman, row, DescCol),
                 LookupGrids::text(grdReman, row, CostCol)))
        platform::msgBox("Item Added\n\nPrice does not include the core charge\nYou must add in the core charge if needed!",
                         platform::Buttons::Ok, platform::Icon::Information, "Item Added");
}

void frmReman::cmdCore_Click()
{
    const int row = chosenRow();
    if (row < 0)
        return;
    // The core charge is the maker's, whatever was picked before it.
    if (handOver(QStringLiteral("Core"), QStringLiteral("Core Charge"), LookupGrids::text(grdReman, row, CoreCol)))
        platform::msgBox("Core Charge Added", platform::Buttons::Ok, platform::Icon::Information, "Item Added");
}

// One of the maker's parts, at the grid's price, goes to the window that opened the lookup.
bool frmReman::handOver(const QString& partNum, const QString& descrip, const QString& price)
{
    // Maker TVN, quantity 1, and a price parsed back from the grid's formatted text. The current
    // SourceForm is passed with m_target, so a word set after opening still counts; the return
    // value decides whether the caller shows its message.
    PickedPartRecord& picked = Xwdeclr::PickedPart;
    picked.Mfr = QStringLiteral("TVN");
    picked.PartNum = partNum;
    picked.Descrip = descrip;
    picked.Qty = 1;
    picked.Price = Xwdeclr::ParseAmount(price);
    return JobPicks::handOver(PartHandOff::follow(m_target, SourceForm), *this);
}

bool frmReman::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtReman || watched == txtNew) {
        if (event->type() == QEvent::FocusIn) {
            // Only one of the two boxes holds a number.
            (watched == txtReman ? txtNew : txtReman)->clear();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Returning true after searching ends all further handling of the key.
                cmdSearch_Click();
                return true;
            }
        }
    }
    return XwChildWindow::eventFilter(watched, event);
}
