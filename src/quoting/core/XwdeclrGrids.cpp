// The grid and list fillers.
#include "XwdeclrGrids.h"
#include "XwdeclrKeys.h"
#include "XwdeclrState.h"

#include "Encoder.h"
#include "forms/RecordSetModel.h"
#include "platform/SheetView.h"
#include "platform/Twips.h"
#include "XwFormat.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QThreadPool>
#include <cmath>
#include <future>
#include <utility>
#include <vector>

namespace Xwdeclr {

// ---- Grids ---------------------------------------------------------------------------------------

namespace {

void fillSpread(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn, bool stopAtRowVersion)
{
    platform::Sheet::Batch batch(grid);
    grid.setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        for (int f = 0; f < rs.fieldCount(); ++f) {
            // The break ends only this record's field loop, so the concur_ts field and every field
            // after it are left out; the next record starts again at field 0.
            if (stopAtRowVersion && rs.fieldName(f) == QLatin1String("concur_ts"))
                break;
            QString text = XwFormat::fieldText(rs.row(r).value(f));
            // Tidying comes before the money format, so the money column's text is formatted from
            // its tidied form.
            if (noTidy.isEmpty())
                FormatDescription(text);
            // moneyColumn counts from 1, like the sheet's columns: moneyColumn 3 formats field 2,
            // and 0 matches no field.
            if (f + 1 == moneyColumn)
                text = XwFormat::text(text, "#,###.00");
            grid.setText(r + 1, f + 1, text);
        }
    }
    // Rewound so a caller that reads rs after the fill starts at its first record; the other
    // fillers end the same way.
    rs.moveFirst();
}

// A list's headings and widths, on a model over an empty record set that the rows replace in place.
void setSimpleHeader(QTableView* grid, const QString& tabbed, const QList<int>& widthsTwips)
{
    const QStringList headings = tabbed.split('\t');
    db::RecordSet empty(headings, {});
    // An existing record-set model is reused in place; otherwise a new one is made with the grid
    // as its parent, which deletes it with the grid.
    if (auto* model = qobject_cast<forms::RecordSetModel*>(grid->model()))
        model->setRecords(std::move(empty));
    else
        grid->setModel(new forms::RecordSetModel(std::move(empty), {}, {}, grid));
    // Widths beyond the headings are ignored, and headings without a width keep the grid's width;
    // twips become pixels here.
    for (int i = 0; i < widthsTwips.size() && i < headings.size(); ++i)
        grid->setColumnWidth(i, Twips::columnWidthTwips(grid, widthsTwips[i]));
}

} // namespace

void FillSpreadFromRecordset(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn)
{
    // The spread stops each record at its row-version field; FillBookFromRecordset below writes
    // every field.
    fillSpread(grid, rs, noTidy, moneyColumn, true);
}

void FillBookFromRecordset(platform::Sheet& grid, db::RecordSet& rs, const QString& noTidy, int moneyColumn)
{
    fillSpread(grid, rs, noTidy, moneyColumn, false);
}

void AppendGridRows(platform::Sheet& grid, db::RecordSet& rs)
{
    platform::Sheet::Batch batch(grid);
    // Rows count from 1 and row 0 holds the headings, so writing starts at the last row. With
    // rowCount 5 and 3 records, rows 5, 6 and 7 are written and row 8 stays empty; an empty grid
    // starts at row 1.
    int row = std::max(1, grid.rowCount());
    grid.setRowCount(grid.rowCount() + rs.rowCount());
    KitEncoder().setEncode(false);
    for (int r = 0; r < rs.rowCount(); ++r, ++row)
        for (int f = 0; f < rs.fieldCount(); ++f)
            grid.setText(row, f + 1, XwFormat::fieldText(rs.row(r).value(f)));
    rs.moveFirst();
}

void FillDescGrid(QWidget*, platform::Sheet& grid, db::RecordSet& rs, bool tidy)
{
    platform::Sheet::Batch batch(grid);
    grid.setRowCount(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        for (int f = 0; f < rs.fieldCount(); ++f) {
            QString text = XwFormat::fieldText(rs.row(r).value(f));
            // Only texts that ParseAmount reads as 0 are tidied: "12 Volt" reads 12 and stays as
            // written, while "0", negative amounts and plain words are tidied.
            if (tidy && ParseAmount(text) == 0)
                FormatDescription(text);
            grid.setText(r + 1, f + 1, text);
        }
    }
    rs.moveFirst();
}

namespace {

// A cell of the proposals list: the value's text, tidied where it is no amount.
QString quoteCellText(const QVariant& v, const QString&)
{
    QString text = XwFormat::fieldText(v);
    // Any text that reads as an amount other than 0 keeps its form, so amounts are not recased or
    // de-dashed.
    if (ParseAmount(text) == 0)
        FormatDescription(text);
    return text;
}

} // namespace

namespace {

// One column of the proposals list: its alignment and width.
std::pair<int, Qt::Alignment> measureQuotesColumn(const QFont& font, int startWidth, int margin,
                                                  const forms::RecordSetModel& cells, int j, const std::atomic<bool>* stop)
{
    const QFontMetrics fm(font);
    const int rows = cells.rowCount();
    // The column's alignment follows its cells: the last record decides.
    Qt::Alignment align = Qt::AlignLeft;
    if (rows > 0) {
        const QString last = cells.text(rows - 1, j);
        // Only the last row decides the alignment. "1,250.00" reads 1250 and aligns right, and "0"
        // aligns right; "0.00" and negative amounts align left.
        align = ParseAmount(last) > 0 || last == QLatin1String("0") ? Qt::AlignRight : Qt::AlignLeft;
    }
    // A column widens whenever a text, in turn, is wider than it. Many rows share a text (a
    // customer's name, a day): each is measured once while it is remembered. Remembering every
    // text of a dealer's years grows the measuring thread's own allocator arena by megabytes that
    // it keeps after the list is gone.
    constexpr qsizetype kRemembered = 4096;
    int width = startWidth;
    QHash<QString, int> measured;
    for (int i = 0; i < rows; ++i) {
        // The stop flag is checked every 256 rows, so once it is set the loop ends within 256 rows
        // and a partial width is returned.
        if (stop && i % 256 == 0 && *stop)
            break;
        // The whole cache is dropped at 4096 distinct texts. Texts seen again after that are
        // measured again, with the same result.
        if (measured.size() >= kRemembered)
            measured.clear();
        const QString text = cells.text(i, j);
        auto it = measured.constFind(text);
        if (it == measured.constEnd())
            it = measured.insert(text, fm.horizontalAdvance(text));
        // The margin is added when a column widens but not in the comparison. From 100 with margin
        // 8, a text of 120 gives 128; 125 then leaves 128; 130 gives 138.
        if (*it > width)
            width = *it + margin;
    }
    return {width, align | Qt::AlignVCenter};
}

} // namespace

namespace {

// The threads that measure the columns of a long list, kept for the program's run: a thread
// started per measuring leaves what it allocated in an allocator arena of its own.
QThreadPool& measuringThreads()
{
    static QThreadPool pool;
    // Runs once, on the first call. An expiry of -1 keeps idle threads alive instead of letting
    // them end.
    static const bool kept = [] {
        pool.setExpiryTimeout(-1);
        return true;
    }();
    Q_UNUSED(kept);
    return pool;
}

} // namespace

QuotesGridLook MeasureQuotesGrid(const QFont& font, int startWidth, int margin, const db::RecordSet& rs, bool columnsApart,
                                 const std::atomic<bool>* stop)
{
    // The texts are measured through the same cell function the list shows, so the widths match
    // the tidied texts.
    const forms::RecordSetModel cells(rs, QString(), quoteCellText);
    std::vector<std::pair<int, Qt::Alignment>> columns(size_t(cells.columnCount()));
    if (columnsApart) {
        // Each thread measures in a font of its own: a font's engine belongs to one thread.
        const QString fontText = font.toString();
        std::vector<std::future<std::pair<int, Qt::Alignment>>> running;
        for (int j = 0; j < cells.columnCount(); ++j) {
            // The task sits in a shared pointer because a packaged task can only be moved, while
            // the pool takes the callable by copy. The by-reference captures rely on every future
            // below being waited on before this function returns.
            auto measure = std::make_shared<std::packaged_task<std::pair<int, Qt::Alignment>()>>([&, j] {
                QFont own;
                own.fromString(fontText);
                return measureQuotesColumn(own, startWidth, margin, cells, j, stop);
            });
            running.push_back(measure->get_future());
            measuringThreads().start([measure] { (*measure)(); });
        }
        // Each get blocks until that column's task has run, in column order, so all the columns
        // are filled before the look is built.
        for (size_t j = 0; j < running.size(); ++j)
            columns[j] = running[j].get();
    } else {
        for (int j = 0; j < cells.columnCount(); ++j)
            columns[size_t(j)] = measureQuotesColumn(font, startWidth, margin, cells, j, stop);
    }
    QuotesGridLook look;
    for (const auto& [width, align] : columns) {
        look.widths << width;
        look.alignments << align;
    }
    return look;
}

int QuotesGridStartWidth(const QTableView* grid)
{
    return grid->horizontalHeader()->defaultSectionSize();
}

int QuotesGridMargin()
{
    return Twips::toPixelsX(60);
}

void FillQuotesGrid(QWidget* window, QTableView* grid, db::RecordSet& rs, const QuotesGridLook* measured)
{
    // The fixed-column count is 0 while the model and widths change, and is set to 1 once they are
    // in place.
    grid->setProperty("FixedCols", 0);
    auto* model = new forms::RecordSetModel(rs, QString(), quoteCellText, grid);
    QAbstractItemModel* old = grid->model();
    grid->setModel(model);
    // Only a model the grid owned is deleted, and later, since it may still be referred to by
    // events already queued. A model with another parent is left to that parent.
    if (old && old->parent() == grid)
        old->deleteLater();

    // A look passed in is taken to match these rows and this model's columns. Otherwise the rows
    // are measured here, on this thread, in the window's font when a window is given.
    const QuotesGridLook look = measured ? *measured
                                         : MeasureQuotesGrid(window ? window->font() : grid->font(),
                                                             QuotesGridStartWidth(grid), QuotesGridMargin(), rs);
    // Bounded by both counts, so a look with fewer or more columns than the model neither overruns
    // nor leaves it unchanged beyond its end.
    for (int j = 0; j < model->columnCount() && j < look.widths.size(); ++j) {
        // An empty record set keeps the model's default alignment.
        if (model->rowCount() > 0)
            model->setColumnAlignment(j, look.alignments[j]);
        grid->setColumnWidth(j, look.widths[j]);
    }
    // The first column stays in place as the fixed column.
    grid->setProperty("FixedCols", 1);
    if (model->columnCount() > 0)
        model->setColumnBackground(0, grid->palette().button());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rs.moveFirst();
}

void InitSpreadLook(platform::SheetView* grid)
{
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, Qt::white);
    grid->setPalette(pal);
    grid->setFrameShape(QFrame::Box);
    grid->setEnabled(true);
    grid->setVisible(true);
    // Solid grid lines; no word wrap inside cells.
    grid->setShowGrid(true);
    grid->setGridStyle(Qt::SolidLine);
    grid->setWordWrap(false);
}

void SetPartsGridHeader(platform::Sheet& grid, int)
{
    grid.setHeadingFont("Arial", 9);
    grid.setHeadings({"Part #", "Description", "Qty", "Price", "Total"});
}

void SpreadCellNoOp(platform::Sheet&, int, int)
{
}

void SetKitGridHeader(platform::Sheet& grid)
{
    grid.setHeadingFont("Arial", 9);
    grid.setHeadings({"Part #", "Description", "Comment", "Xw", "Qty", "Price", "Total"});
}

void SetContactsGridHeader(QTableView* grid)
{
    setSimpleHeader(grid, "Last Name\tFirstName\tTitle\tPosition\tPhone #\tFax #", {1600, 1500, 600, 2100, 1500, 1500});
}

void SetTrucksGridHeader(QTableView* grid)
{
    setSimpleHeader(grid, "Brand\tModel #\tSerial #\tFleet #\tEngine #\tTrans\tVolts\tLift Height",
                    {1230, 1030, 1430, 830, 1230, 1230, 630, 1030});
}

// ---- Tabbed lists ----------------------------------------------------------------------------------

namespace {

// One slot shared by MeasureListFont and RestoreFormFont. Each measuring overwrites it, and saved
// stays true, so a later restore applies the last saved font again.
struct SavedFont
{
    QFont font;
    bool saved = false;
} g_savedFont;

// Draws a list line with its tab stops, which FillTabbedList keeps on the list.
class TabbedDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // FillTabbedList stores stops in quarter-character units; a stop becomes units × average width
    // / 4 pixels. Stop 40 with an average of 7 lands at 70 pixels.
    static QList<qreal> stops(const QWidget* list)
    {
        QList<qreal> px;
        const double avg = list->property("xwAverageCharWidth").toDouble();
        for (const QVariant& v : list->property("xwTabStops").toList())
            px << v.toInt() * avg / 4.0;
        return px;
    }

    // The style draws the background and selection with the text removed; the text is then drawn
    // here with the tab array, which the style's own text drawing would not apply.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        QTextOption to;
        to.setWrapMode(QTextOption::NoWrap);
        to.setTabArray(w ? stops(w) : QList<qreal>());
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(opt.rect).adjusted(2, 0, 0, 0), text, to);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The hint is at least the stored extent, so the list can scroll sideways across every
        // column.
        if (option.widget)
            s.setWidth(qMax(s.width(), option.widget->property("xwHorizontalExtent").toInt()));
        return s;
    }
};

} // namespace

double MeasureListFont(QWidget* window, QListWidget* list)
{
    g_savedFont.font = window->font();
    g_savedFont.saved = true;
    // The window takes the list's font until RestoreFormFont, so FillTabbedList's measuring
    // through window->font() uses the list's font.
    window->setFont(list->font());
    const QFontMetricsF fm(list->font());
    // The average letter width is the advance of the 52 letters of both cases divided by 52.
    return fm.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 52.0;
}

void RestoreFormFont(QWidget* window)
{
    if (g_savedFont.saved)
        window->setFont(g_savedFont.font);
}

void FillTabbedList(QWidget* window, QListWidget* list, db::RecordSet& rs, int& gap)
{
    // Written back through the reference, so the caller's gap is at least 2 after the call.
    if (gap < 2)
        gap = 2;
    const double avg = MeasureListFont(window, list);
    list->clear();
    // The gap in pixels: an average of 7.2 with gap 2 gives 14.
    const int gapPixels = int(std::lround(avg * gap));
    const QFontMetricsF fm(window->font());
    QList<int> widths(rs.fieldCount(), 0);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QString line;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.row(r).value(i);
            // Only non-null doubles and floats get the "#,###.00" form; every other value uses the
            // plain field text.
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
            const QString text = number && !v.isNull() ? XwFormat::number(v.toDouble(), "#,###.00") : XwFormat::fieldText(v);
            const double width = fm.horizontalAdvance(text);
            // The need is in quarter-characters: width 50 with gap 14 and an average of 7.2
            // (rounded to 7) gives 64 / 7 = 9.14, rounded to 9, times 4 = 36. The 1L floor keeps
            // an average below 0.5 from dividing by 0.
            const qint16 need = qint16(std::lround((width + gapPixels) / double(qMax(1L, std::lround(avg)))) * 4);
            widths[i] = qMax(widths[i], int(need));
            line += text + '\t';
        }
        // A line that starts with a tab has an empty first field and is left out, but its widths
        // above still count.
        if (!line.startsWith('\t'))
            list->addItem(line);
    }
    QVariantList stops;
    int sum = 0;
    // The stops are running sums: widths 36 and 48 give stops 36 and 84.
    for (int w : widths) {
        sum += w;
        stops << sum;
    }
    list->setProperty("xwTabStops", stops);
    list->setProperty("xwAverageCharWidth", avg);
    // The extent is the last stop in characters times (average + 1) pixels: 84 / 4 = 21, times
    // 8.2, is 172.
    list->setProperty("xwHorizontalExtent", int(std::lround(sum / 4.0 * (avg + 1))));
    // The delegate is added only once, so later fills of the same list reuse it.
    if (!dynamic_cast<TabbedDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new TabbedDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RestoreFormFont(window);
    rs.moveFirst();
}

} // namespace Xwdeclr
