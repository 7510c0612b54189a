#include "LookupGrids.h"

#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "Twips.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "platform/MessageBoxes.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace LookupGrids {

namespace {
const char* const kAlignments = "xwAlignments";

// Hides a label when the watched widgets get the focus.
class HideOnFocus : public QObject
{
public:
    HideOnFocus(QLabel* label, QObject* parent)
        : QObject(parent)
        , m_label(label)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_label->hide();
        return false;
    }

private:
    QLabel* m_label;
};

Qt::Alignment alignmentOf(const QTableWidget* grid, int col)
{
    const QVariantList list = grid->property(kAlignments).toList();
    return col < list.size() ? Qt::Alignment(list[col].toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
}
} // namespace

void setUp(QTableWidget* grid, const QStringList& headings, const QList<int>& widthsTwips,
           const QList<Qt::Alignment>& alignments)
{
    grid->setColumnCount(int(headings.size()));
    grid->setHorizontalHeaderLabels(headings);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    QVariantList aligns;
    for (int i = 0; i < headings.size(); ++i) {
        if (i < widthsTwips.size())
            grid->setColumnWidth(i, Twips::toPixelsX(widthsTwips[i]));
        aligns << int(i < alignments.size() ? alignments[i] : Qt::AlignLeft | Qt::AlignVCenter);
    }
    grid->setProperty(kAlignments, aligns);
}

void setRowTexts(QTableWidget* grid, int row, const QStringList& texts)
{
    for (int c = 0; c < texts.size() && c < grid->columnCount(); ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        item->setTextAlignment(alignmentOf(grid, c));
        grid->setItem(row, c, item);
    }
}

int appendRow(QTableWidget* grid, const QStringList& texts)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    setRowTexts(grid, row, texts);
    return row;
}

QString text(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

void markRow(QTableWidget* grid, int row)
{
    if (row < 0 || row >= grid->rowCount())
        return;
    grid->setCurrentCell(row, 0);
    grid->selectRow(row);
}

platform::SheetView* partsSheet(QWidget* parent)
{
    auto* grid = new platform::SheetView(nullptr, parent);
    grid->setObjectName("F1Book1");
    Xwdeclr::InitSpreadLook(grid);
    grid->setRowMarking(true);
    grid->hide();
    return grid;
}

void setUpPartsSheet(platform::SheetView* grid, const QStringList& headings, const QList<double>& widths)
{
    platform::Sheet& sheet = grid->sheet();
    sheet.setColumnCount(int(headings.size()));
    sheet.setRowCount(0);
    sheet.setHeadingFont("Arial", 9);
    sheet.setHeadings(headings);
    for (int c = 1; c <= headings.size(); ++c) {
        sheet.setColumnWidth(c, widths.value(c - 1, platform::Sheet::DefaultColumnWidth));
        sheet.setColumnLocked(c, true);
    }
}

QLabel* chosenValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->hide();
    return label;
}

void watchChosenRow(platform::SheetView* grid, QPushButton* add, QLabel* added)
{
    QObject::connect(grid, &platform::SheetView::activeCellChanged, add,
                     [grid, add](int row, int) { add->setEnabled(row >= 1 && row <= grid->sheet().rowCount()); });
    auto* filter = new HideOnFocus(added, grid);
    grid->installEventFilter(filter);
    grid->viewport()->installEventFilter(filter);
}

bool addChosenPair(const platform::SheetView* grid, const QPushButton* add, const QString& description, int priceColumn)
{
    const platform::Sheet& sheet = grid->sheet();
    const int row = grid->activeRow();
    if (!add->isEnabled() || row < 1 || row > sheet.rowCount())
        return false;
    Xwdeclr::CurrentJob().AddItemMiscParts(sheet.text(row, 1) + '\t' + description + "\t2\t"
                                           + XwFormat::text(sheet.text(row, priceColumn), "#,###.00"));
    return true;
}

bool choiceAtCombo(const QComboBox* combo)
{
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus == combo || combo->isAncestorOf(focus) || focus->window()->windowType() == Qt::Popup;
}

void showDbError(const db::DbError& error)
{
    platform::msgBox(QStringLiteral("%1 - %2").arg(error.number()).arg(error.description()));
}

} // namespace LookupGrids
