/*
 * Builds the lookups' result grids and the plumbing behind adding a chosen row. Text lists are
 * QTableViews over a TextListModel that can show its headings as an unselectable first row. Parts
 * sheets are SheetViews that fillPartsSheet fills from a fetch. watchChosenRow turns "Add to
 * Proposal" on only while a real row is active, and addChosenPair checks the same thing again
 * before writing to the job. The combo helpers tell a real choice from a box simply being left,
 * then put off the next step until the choosing event has passed, with Enter swallowed across the
 * application in the meantime.
 */
#include "LookupGrids.h"

#include "PartsGrids.h"
#include "ProposalJobs.h"
#include "ServiceJob.h"
#include "platform/Twips.h"
#include "XwFormat.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "forms/DbErrorBox.h"
#include "forms/ListKeys.h"
#include "forms/RecordSetModel.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace LookupGrids {

namespace {

// Swallows the key presses and releases of Enter while it lives.
class EnterSpent : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true drops the event, so while this filter sits on the application, every Return
    // or Enter press and release is eaten, whatever object it was meant for; all other events
    // pass.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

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
    // The filter always returns false, so the focus change still reaches the widget after the
    // label is hidden.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_label->hide();
        return false;
    }

private:
    QLabel* m_label;
};

// A text list's rows; with a heading row, its first row looks like the headings and cannot be
// chosen.
class TextListModel : public forms::RecordSetModel
{
public:
    // The base starts with an empty record set of the headings, so the column count is known
    // before any rows arrive.
    TextListModel(const QStringList& headings, bool headingRow, QObject* parent)
        : forms::RecordSetModel(db::RecordSet(headings), {}, {}, parent)
        , m_headings(headings)
        , m_headingRow(headingRow)
    {
    }

    void setRows(const QList<QStringList>& rows)
    {
        QVector<QVariantList> records;
        // The heading row is added only when there are rows, so an empty list shows no heading row
        // standing alone.
        if (m_headingRow && !rows.isEmpty())
            records << QVariantList(m_headings.cbegin(), m_headings.cend());
        for (const QStringList& row : rows)
            records << QVariantList(row.cbegin(), row.cend());
        setRecords(db::RecordSet(m_headings, records));
    }

    // Only the font and background of the heading row are overridden; its text and every other row
    // come from the base model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (m_headingRow && index.row() == 0) {
            if (role == Qt::FontRole)
                return headingRowFont();
            if (role == Qt::BackgroundRole)
                return QApplication::palette().button();
        }
        return forms::RecordSetModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The heading row is enabled but neither selectable nor editable, so it cannot be marked
        // as a choice.
        if (m_headingRow && index.row() == 0)
            return Qt::ItemIsEnabled;
        return forms::RecordSetModel::flags(index);
    }

private:
    QStringList m_headings;
    bool m_headingRow;
};

// The static_cast holds only for grids made by textList, whose model is a TextListModel.
TextListModel* modelOf(const QTableView* grid)
{
    return static_cast<TextListModel*>(grid->model());
}
} // namespace

QFont headingRowFont()
{
    QFont bold;
    bold.setBold(true);
    return bold;
}

QTableView* textList(QWidget* parent, const char* name, const QStringList& headings, const QList<int>& widthsTwips,
                     const QList<Qt::Alignment>& alignments, bool headingRow)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    // The model is parented to the grid and goes with it. Alignments past the last heading are
    // ignored, and columns without one keep the model's default.
    auto* model = new TextListModel(headings, headingRow, grid);
    for (int i = 0; i < headings.size(); ++i)
        if (i < alignments.size())
            model->setColumnAlignment(i, alignments[i]);
    grid->setModel(model);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // With a heading row, the view's own header is hidden so the headings do not show twice.
    grid->horizontalHeader()->setVisible(!headingRow);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    forms::ListKeys::readOnly(grid);
    // Widths are turned from twips into this grid's units; columns with no width given keep their
    // default width.
    for (int i = 0; i < headings.size() && i < widthsTwips.size(); ++i)
        grid->setColumnWidth(i, Twips::columnWidthTwips(grid, widthsTwips[i]));
    return grid;
}

void setRows(QTableView* grid, const QList<QStringList>& rows)
{
    modelOf(grid)->setRows(rows);
}

int rowCount(const QTableView* grid)
{
    // The count includes the heading row when the list has one.
    return grid->model()->rowCount();
}

QString text(const QTableView* grid, int row, int col)
{
    return grid->model()->index(row, col).data().toString();
}

void markRow(QTableView* grid, int row)
{
    // Rows out of range are ignored; with 3 rows, markRow(grid, 3) does nothing.
    if (row < 0 || row >= rowCount(grid))
        return;
    grid->setCurrentIndex(grid->model()->index(row, 0));
    grid->selectRow(row);
}

platform::SheetView* partsSheet(QWidget* parent)
{
    auto* grid = new platform::SheetView(nullptr, parent);
    grid->setObjectName("F1Book1");
    Xwdeclr::InitSpreadLook(grid);
    grid->setRowMarking(true);
    forms::ListKeys::readOnly(grid);
    // The sheet starts hidden; the lookups show it once there is something to choose from.
    grid->hide();
    return grid;
}

void setUpPartsSheet(platform::SheetView* grid, const QStringList& headings, const QList<double>& widths,
                     int stretchColumn)
{
    platform::Sheet& sheet = grid->sheet();
    sheet.setColumnCount(int(headings.size()));
    // The sheet holds no rows until it is filled.
    sheet.setRowCount(0);
    sheet.setHeadingFont("Arial", 9);
    sheet.setHeadings(headings);
    for (int c = 1; c <= headings.size(); ++c) {
        // A missing width falls back to DefaultColumnWidth, and every column is locked so its
        // cells are only read.
        sheet.setColumnWidth(c, widths.value(c - 1, platform::Sheet::DefaultColumnWidth));
        sheet.setColumnLocked(c, true);
    }
    grid->setStretchColumn(stretchColumn);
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

QLabel* addedLabel(QWidget* parent)
{
    auto* label = new QLabel("Item Added", parent);
    label->setObjectName("lblAdded");
    label->hide();
    return label;
}

void watchChosenRow(platform::SheetView* grid, QPushButton* add, QLabel* added)
{
    add->setEnabled(false);
    // Row 0, or a row past the end (any row at all when the sheet is empty), turns the button off.
    QObject::connect(grid, &platform::SheetView::activeCellChanged, add,
                     [grid, add](int row, int) { add->setEnabled(row >= 1 && row <= grid->sheet().rowCount()); });
    // The filter is parented to the grid and watches both the grid and its viewport, so the focus
    // reaching either one hides the label.
    auto* filter = new HideOnFocus(added, grid);
    grid->installEventFilter(filter);
    grid->viewport()->installEventFilter(filter);
}

bool addChosenPair(ServiceJob& job, const platform::SheetView* grid, const QPushButton* add, const QString& description,
                   int priceColumn)
{
    const platform::Sheet& sheet = grid->sheet();
    const int row = grid->activeRow();
    // Button state and row are checked again here, so a call while adding is off writes nothing to
    // the job.
    if (!add->isEnabled() || row < 1 || row > sheet.rowCount())
        return false;
    // The item is one tab-separated line: the part number from column 1, the description, quantity
    // 2, and the price column's text formatted as "#,###.00".
    job.AddItemMiscParts(sheet.text(row, 1) + '\t' + description + "\t2\t" + XwFormat::text(sheet.text(row, priceColumn), "#,###.00"));
    return true;
}

bool fillPartsSheet(platform::SheetView* grid, QPushButton* add, int priceColumn,
                    const std::function<db::RecordSet(const QSqlDatabase& conn, bool listPrices)>& fetch)
{
    platform::Sheet& sheet = grid->sheet();
    add->setEnabled(false);
    // readOrShowDbError gives nothing back after showing the error; listPrices is true only when
    // DataVersion is "U.S.".
    auto read =
        forms::readOrShowDbError([&] { return fetch(Xwdeclr::DbConnection(), Xwdeclr::DataVersion == QLatin1String("U.S.")); });
    if (!read)
        return false;
    db::RecordSet& rs = *read;
    // The sheet is refilled even when nothing was read, which leaves it holding no parts; the
    // mark-up is applied only when there are rows.
    Xwdeclr::FillSpreadFromRecordset(sheet, rs, "No", priceColumn);
    if (rs.isEmpty())
        return false;
    Xwdeclr::ApplyMarkupToColumn(sheet, priceColumn);
    return true;
}

bool choiceAtCombo(const QComboBox* combo)
{
    // An editable box reports its text as activated when its own list opens and takes the line
    // edit's focus; a real choice from the list closes the list first.
    if (combo->view()->isVisible())
        return false;
    // The choice counts as the person's when no widget has the focus, when the box or a widget
    // inside it has the focus, or when the focus sits in a popup such as the box's own list.
    const QWidget* focus = QApplication::focusWidget();
    return !focus || focus == combo || combo->isAncestorOf(focus) || focus->window()->windowType() == Qt::Popup;
}

void moveOnAfterChoice(QComboBox* combo, const std::function<void()>& moveOn)
{
    // The filter sits on the whole application, so the Enter that chose is eaten even after the
    // focus has moved to another widget. The zero-delay timer runs after the events already
    // queued; deleteLater then removes the filter, and the QPointer skips moveOn when the box has
    // been destroyed in the meantime.
    auto* spent = new EnterSpent(qApp);
    qApp->installEventFilter(spent);
    QPointer<QComboBox> box(combo);
    QTimer::singleShot(0, spent, [spent, box, moveOn] {
        spent->deleteLater();
        if (box)
            moveOn();
    });
}

} // namespace LookupGrids
