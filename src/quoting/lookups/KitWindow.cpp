/*
 * Builds and drives the kit grid and the contents panel that the kit lookup and the kit search
 * share. addKitPanes makes both sheets and their views and sends clicks to the subclass's
 * grdKits_Click and kitContentsAsked; setUpKitGrids dereferences both sheets, so it has to come
 * after addKitPanes. showContents reads the current kit's contents through KitTables into the
 * panel, while eraseContents and printContents work on that same sheet. m_kit is the state they
 * share: showContents reads it and sets it to "0" when the kit lists no contents, and handKitToJob
 * hands a kit to the job window that a word picks.
 */
#include "KitWindow.h"
#include "KitTables.h"

#include "JobPicks.h"
#include "XwSupprt.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/Sheet.h"
#include "platform/SheetPrinter.h"
#include "platform/SheetView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Sheet columns count from 1 while the widths list counts from 0, so widths[0] sets column 1; the
// sheet starts with a single row until rows are appended.
void setUpGrid(platform::Sheet& s, const QStringList& headings, const QList<double>& widths)
{
    s.setColumnCount(int(headings.size()));
    s.setRowCount(1);
    s.setHeadings(headings);
    for (int c = 0; c < widths.size(); ++c)
        s.setColumnWidth(c + 1, widths[c]);
}

} // namespace

platform::Sheet& KitWindow::kitSheet() const
{
    return *m_kits;
}

platform::Sheet& KitWindow::contentsSheet() const
{
    return *m_contents;
}

void KitWindow::addKitPanes(QVBoxLayout* layout, int kitColumns)
{
    // Both sheets are parented to the window and live as long as it; the contents sheet starts
    // with the 3 columns that setUpKitGrids later heads as part number, description and quantity.
    m_kits = new platform::Sheet(1, kitColumns, this);
    grdKits = new platform::SheetView(m_kits, this);
    grdKits->setObjectName("grdKits");
    grdKits->setRowMarking(true);
    layout->addWidget(grdKits, 2);

    picContents = new QWidget(this);
    picContents->setObjectName("picContents");
    auto* contents = new QVBoxLayout(picContents);
    lblContents = new QLabel("Kit Contents", picContents);
    lblContents->setObjectName("lblContents");
    m_contents = new platform::Sheet(1, 3, this);
    grdContents = new platform::SheetView(m_contents, picContents);
    grdContents->setObjectName("grdContents");
    contents->addWidget(lblContents);
    contents->addWidget(grdContents);
    // The panel stays hidden until showContents has rows to put in it.
    picContents->hide();
    layout->addWidget(picContents, 2);
    // Lists to read from: Tab goes on to the buttons; Enter on a kit views it, as a double click.
    forms::ListKeys::readOnly(grdKits, forms::ListKeys::Enter::AsDoubleClick);
    forms::ListKeys::readOnly(grdContents);

    // Model indices count from 0 and grdKits_Click counts from 1, so a click on the first cell
    // arrives as row 1, column 1.
    connect(grdKits, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { grdKits_Click(i.row() + 1, i.column() + 1); });
    // The click is handled first, so the subclass has dealt with that row before it is asked for
    // the contents.
    connect(grdKits, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        grdKits_Click(i.row() + 1, i.column() + 1);
        kitContentsAsked();
    });
}

void KitWindow::setUpKitGrids(const QStringList& headings, const QList<double>& widths)
{
    setUpGrid(*m_kits, headings, widths);
    setUpGrid(*m_contents, {"Part #", "Description", "Qty"}, {7.5, 39.75, 6});
}

bool KitWindow::showContents()
{
    db::RecordSet rows;
    try {
        // A database error is shown and false is returned; the panel and m_kit are left as they
        // were.
        rows = KitTables::contents(Xwdeclr::DbConnection(), m_kit);
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
        return false;
    }
    if (rows.isEmpty()) {
        platform::msgBox(QStringLiteral("Kit componets not listed in database"));
        m_kit = QStringLiteral("0");
        return false;
    }
    // Clearing first keeps no rows of the previous kit; setRowCount then trims the sheet to
    // exactly the rows read, for example 5 rows for a kit of 5 parts.
    XwSupprt::ClearSpread(*m_contents);
    Xwdeclr::AppendGridRows(*m_contents, rows);
    m_contents->setRowCount(rows.rowCount());
    lblContents->setText("Kit " + m_kit + " - Kit Contents");
    picContents->show();
    return true;
}

void KitWindow::eraseContents()
{
    XwSupprt::ClearSpread(*m_contents);
    picContents->hide();
}

void KitWindow::printContents()
{
    platform::SheetPrintOptions options;
    options.header = platform::literalHeaderText(m_kit) + " Contents";
    // The note that a PDF was written comes only when printSheet reports success.
    if (platform::printSheet(*m_contents, platform::printer(), options))
        platform::tellPdfWritten(platform::printer());
}

void KitWindow::handKitToJob(const QString& kit, const QString& word)
{
    // Confirmed only when the kit went in: not after a full grid, nor for a word no window answers.
    try {
        // follow picks the receiving window by word; JobPicks::tell judges AddKitToJobList's
        // result and returns true only when the kit went in.
        const PartHandOff::Target& target = PartHandOff::follow(m_target, word);
        if (JobPicks::tell(XwSupprt::AddKitToJobList(kit, m_description, target), target, *this))
            platform::msgBox("Kit number " + kit + " added to job");
    } catch (const db::DbError& e) {
        forms::showDbError(e, {forms::DbErrorForm::ErrorNumberDescription, {}, platform::Icon::None, {}});
    }
    // The focus goes back to the kit grid only while the window is still shown.
    if (isVisible())
        grdKits->setFocus(Qt::OtherFocusReason);
}
