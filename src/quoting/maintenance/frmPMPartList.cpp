/*
 * A dialog listing the generic template's parts at three levels on a five-column sheet, which it
 * can print under a heading. Form_Load empties the sheet and lays out Basic, Basic Plus and
 * Comprehensive in turn. Each section starts after the previous one's last row plus its blank
 * rows. Form_Load also resets the print heading to the default, so a heading set before it is
 * lost.
 */
#include "frmPMPartList.h"
#include "PMJobStore.h"

#include "XwFormat.h"
#include "XwWindows.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/PMJobTemplateTable.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "platform/SheetPrinter.h"
#include "platform/SheetView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace tpl = db::pmjobtemplate;

namespace {

// The "&" sequences are header codes of the sheet printer; outside text therefore needs
// literalHeaderText.
const QString DefaultHeader = QStringLiteral("&B&CPM Part Listing");
constexpr int Columns = 5;

} // namespace

frmPMPartList::frmPMPartList(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPMPartList");
    setWindowTitle(" PM Parts Listing");
    // Sheet rows and columns are counted from 1, as every loop here does.
    m_sheet = new platform::Sheet(0, Columns, this);
    F1PartList = new platform::SheetView(m_sheet, this);
    F1PartList->setObjectName("F1PartList");
    F1PartList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    forms::ListKeys::readOnly(F1PartList);
    cmdPrint = new QPushButton("&Print", this);
    cmdPrint->setObjectName("cmdPrint");
    cmdExit = new QPushButton("E&XIT", this);
    cmdExit->setObjectName("cmdExit");
    // With autoDefault off, Enter in the list presses neither button.
    for (QPushButton* b : {cmdPrint, cmdExit})
        b->setAutoDefault(false);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPMPartList::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmPMPartList::cmdExit_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(F1PartList, 1);
    main->addLayout(buttons);
}

void frmPMPartList::Form_Load()
{
    // The form covers the frame exactly.
    if (QMdiArea* area = XwWindows::mdiArea())
        setGeometry(area->window()->geometry());
    m_whatFor = DefaultHeader;
    platform::Sheet& s = *m_sheet;
    platform::Sheet::Batch batch(s);
    s.setRowCount(0);
    s.setColumnCount(Columns);
    const double widths[Columns] = {10, 10, 24, 10, 10};
    for (int c = 1; c <= Columns; ++c)
        s.setColumnWidth(c, widths[c - 1]);
    try {
        int last = LayoutSection(1, "B", "Basic PM");
        last = LayoutSection(last + EmptyRows + 1, "P", "Basic Plus PM");
        last = LayoutSection(last + EmptyRows + 1, "C", "Comprehensive PM");
        // A blank in the last row keeps the ten empty rows of the last section on the page.
        s.setText(last + EmptyRows, Columns, " ");
    } catch (const db::DbError& e) {
        // Sections laid out before the failure stay on the sheet.
        forms::showDbError(e);
    }
}

int frmPMPartList::LayoutSection(int row, const QString& level, const QString& heading)
{
    platform::Sheet& s = *m_sheet;
    s.setText(row, 3, heading);
    s.setBold({{row, 3}, {row, 3}}, true);
    s.setCentred({{row, 3}, {row, 3}}, true);
    ++row;
    const char* const captions[Columns] = {"Mfr", "Part #", "Description", "P/F", "Qty"};
    for (int c = 1; c <= Columns; ++c)
        s.setText(row, c, QString::fromLatin1(captions[c - 1]));
    // Only description, type and quantity are filled; the Mfr and Part # columns stay empty. The
    // function returns the last row written, or the captions row when the level has no lines.
    const db::RecordSet lines = PMJobStore::genericTemplateLevel(Xwdeclr::DbConnection(), level);
    for (int r = 0; r < lines.rowCount(); ++r) {
        ++row;
        s.setText(row, 3, lines.value(r, tpl::Description).toString());
        s.setText(row, 4, lines.value(r, tpl::PartType).toString());
        s.setText(row, 5, XwFormat::fieldText(lines.value(r, tpl::Qty)));
    }
    return row;
}

void frmPMPartList::cmdPrint_Click()
{
    platform::SheetPrintOptions options;
    options.header = m_whatFor;
    options.headings = false;
    // printSheet ends or throws away the document itself.
    platform::printSheet(*m_sheet, platform::printer(), options);
}

void frmPMPartList::cmdExit_Click()
{
    // Closes as rejected; the dialog returns no choice.
    done(QDialog::Rejected);
}

void frmPMPartList::keyPressEvent(QKeyEvent* event)
{
    // Escape closes through the Exit button's handler; other keys get the dialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        cmdExit_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
