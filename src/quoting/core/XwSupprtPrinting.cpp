// Screen print and the page pieces that are not specific to proposals: the printer reset before a
// page, the boxed text of a window's tagged boxes and the printed copy of a grid.
#include "XwSupprt.h"

#include "platform/Twips.h"
#include "XwSettings.h"
#include "XwWindows.h"
#include "frmLogo.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/ScrollingContents.h"

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableView>
#include <QTextEdit>

#include <cmath>
#include <functional>

using platform::PageCanvas;

namespace {

// Whole numbers of printed positions: halves go to the even neighbour.
long roundEven(double v)
{
    return std::lrint(v);
}

// The rows (or columns) a grid print shows: the frozen ones, then those from the first scrolled into view on.
QList<int> shownLines(int count, int frozen, int firstScrolled)
{
    QList<int> lines;
    for (int i = 0; i < count; ++i) {
        if (i < frozen || i >= firstScrolled)
            lines.append(i);
    }
    return lines;
}

// Where a grid print rules off its lines: after each line and the gap before the next, up to the limit.
QList<double> rulePositions(const QList<int>& lines, double at, const std::function<double(int)>& size, double gap,
                            double limit)
{
    QList<double> rules;
    for (int line : lines) {
        at += size(line);
        if (at >= limit)
            break;
        rules.append(at);
        at += gap;
    }
    return rules;
}

// Whole-number division of two rounded operands, truncated toward zero.
long intDiv(double a, double b)
{
    const long d = roundEven(b);
    return d == 0 ? 0 : roundEven(a) / d;
}

// The number at the start of a text ("240", " 64 px"); 0 when there is none.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// One screen pixel measured in printer twips: a whole number of the printer's pixels.
int pixelStep(double printerTwipsPerPixel, double screenTwipsPerPixel)
{
    // A printer finer than 1440 dots per inch still counts at least one twip per pixel.
    const long printer = std::max(1L, roundEven(printerTwipsPerPixel));
    return int(printer * (roundEven(screenTwipsPerPixel) / printer));
}

// The window a control sits on: an MDI child's own widget or a top-level window.
QWidget* formOf(QWidget* control)
{
    QWidget* w = control;
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

// A window that was never shown has not been laid out: its layouts place its controls now, each
// container before what it holds, so that they print where the window would show them.
void layOut(QWidget* form)
{
    if (form->isVisible())
        return;
    QList<QWidget*> widgets{form};
    widgets += form->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        if (QLayout* l = w->layout())
            l->activate();
}

struct BoxText
{
    QString text;
    bool multiLine = false;
};

BoxText textOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return {edit->text(), false};
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        return {edit->toPlainText(), true};
    if (auto* edit = qobject_cast<QTextEdit*>(control))
        return {edit->toPlainText(), true};
    return {control->property("text").toString(), false};
}

} // namespace

namespace XwSupprt {

void OfferScreenPrint(QWidget* window)
{
    if (XwSettings::get(XwSettings::ScreenPrint) != QLatin1String("enabled"))
        return;
    if (platform::msgBox(QStringLiteral("Do you want a 'screen print' of this display?"), platform::Buttons::YesNo,
                         platform::Icon::Information)
        == platform::Answer::Yes)
        frmLogo::get().PrintCapturedForm(window);
}

void OfferScreenPrint(QWidget* window, const QMouseEvent* doubleClick)
{
    const QWidget* hit = window->childAt(doubleClick->position().toPoint());
    // The scroll area that holds a placed window's contents is background too.
    if (const QScrollArea* scroll = platform::contentsScrollArea(window);
        scroll && (hit == scroll || hit == scroll->viewport() || hit == scroll->widget()))
        hit = nullptr;
    if (!hit)
        OfferScreenPrint(window);
}

void ResetPrinterPage()
{
    PageCanvas& printer = platform::printer();
    printer.setCurrentPosition(0, 0);
    // One opaque blank starts the page on the printer. A failure here is not the page's end: the
    // logo that follows asks whether to retry.
    printer.setFontTransparent(false);
    printer.printText(QStringLiteral(" "));
    if (printer.hasError())
        printer.clearError();
    printer.setFontTransparent(true);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(8);
    printer.setFontBold(true);
}

void PrintTaggedControls(QWidget* window, const QString& tag)
{
    PageCanvas& printer = platform::printer();
    const int px = pixelStep(printer.twipsPerPixelX(), Twips::perPixelX());
    const int py = pixelStep(printer.twipsPerPixelY(), Twips::perPixelY());
    // Where a control lies in the window's contents, however far they are scrolled.
    const QScrollArea* scroll = platform::contentsScrollArea(window);
    const QWidget* contents = scroll && scroll->widget() ? scroll->widget() : window;
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (control->property(TagProperty).toString() != tag)
            continue;
        const QPoint at = control->mapTo(contents, QPoint(0, 0));
        const long left = std::lround(Twips::fromPixelsX(at.x()));
        const long top = std::lround(Twips::fromPixelsY(at.y()));
        const long width = std::lround(Twips::fromPixelsX(control->width()));
        const long height = std::lround(Twips::fromPixelsY(control->height()));
        const double x = left + PageOffsetX + px;
        const double y = top + PageOffsetY + py;

        const platform::FillStyle fill = printer.fillStyle();
        printer.setFillStyle(platform::FillStyle::Transparent);
        printer.drawBox(x, y, double(width - px), double(height - py));
        printer.setFillStyle(fill);
        printer.setCurrentPosition(x + 50, y + 75);

        const BoxText box = textOf(control);
        if (box.multiLine) {
            const double size = printer.fontSize();
            printer.setFontSize(size + 2);
            static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
            for (const QString& piece : box.text.split(lineBreak)) {
                printer.setCurrentX(x + 50);
                printer.printText(piece);
            }
            printer.setFontSize(size);
        } else {
            printer.printText(box.text);
        }
    }
}

void PrintGrid(QTableView* grid, int verticalOffset)
{
    PageCanvas& printer = platform::printer();
    const QAbstractItemModel* model = grid->model();
    const QHeaderView* header = grid->horizontalHeader();

    // Grid row 0 is the heading row (the horizontal header), whether or not it is on show.
    const int fixedRows = 1;
    const int fixedCols = grid->property(FixedColsProperty).toInt();
    const int rows = fixedRows + (model ? model->rowCount() : 0);
    const int cols = model ? model->columnCount() : 0;
    if (cols == 0)
        return;
    const int firstVisibleRow = grid->rowAt(0);
    const int topRow = fixedRows + (firstVisibleRow < 0 ? 0 : firstVisibleRow);
    const int firstVisibleCol = grid->columnAt(0);
    const int leftCol = firstVisibleCol < 0 ? 0 : firstVisibleCol;

    auto colWidth = [&](int c) -> double {
        return grid->isColumnHidden(c) ? 0.0 : double(std::lround(Twips::fromPixelsX(grid->columnWidth(c))));
    };
    const int headerHeight = header->isVisible() ? header->height() : header->sizeHint().height();
    auto rowHeight = [&](int r) -> double {
        const int pixels = r < fixedRows ? headerHeight : grid->rowHeight(r - fixedRows);
        return double(std::lround(Twips::fromPixelsY(pixels)));
    };
    auto cellText = [&](int r, int c) -> QString {
        const QVariant v = r < fixedRows ? model->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                         : model->index(r - fixedRows, c).data(Qt::DisplayRole);
        return v.toString().trimmed();
    };
    auto alignmentOf = [&](int r, int c) -> int {
        const QVariant v = model->index(r - fixedRows, c).data(Qt::TextAlignmentRole);
        const Qt::Alignment a = Qt::Alignment(v.toInt()) & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignRight)
            return 1;
        if (a & Qt::AlignHCenter)
            return 2;
        return 0;
    };

    QWidget* form = formOf(grid);
    layOut(form);
    const QPoint at = grid->mapTo(form, QPoint(0, 0));
    const double gridTop = double(std::lround(Twips::fromPixelsY(at.y())));
    const double gridWidth = double(std::lround(Twips::fromPixelsX(grid->width())));
    const double gridHeight = double(std::lround(Twips::fromPixelsY(grid->height())));
    const bool border = grid->frameShape() != QFrame::NoFrame;
    const bool gridLines = grid->showGrid();

    const double px = double(roundEven(printer.twipsPerPixelX()));
    const double py = double(roundEven(printer.twipsPerPixelY()));
    const double H = double(std::lround(2 * (gridHeight - py)));
    double x0 = PageOffsetX;
    double y0 = gridTop + verticalOffset + PageOffsetY;
    const double rightLimit = gridWidth + PageOffsetX;
    const double bottomLimit = H + 4450;

    if (border) {
        printer.setFillStyle(platform::FillStyle::Transparent);
        const double W = gridWidth - px - 300;
        printer.drawLine(x0, y0, x0, y0 + H);
        printer.drawLine(x0 + W, y0, x0 + W, y0 + H);
        printer.drawLine(x0, y0 + H, x0 + W, y0 + H);
        if (XwSettings::get(XwSettings::Color) == QLatin1String("Mono"))
            printer.drawBox(x0, y0, W, rowHeight(0));
        else
            printer.fillBox(x0, y0, W, rowHeight(0), QColor(192, 192, 192));
        x0 += px;
        y0 += py;
    }

    const bool opaqueRows = leadingNumber(XwSettings::get(XwSettings::BkgrdColor)) < 65;
    double cx = x0;
    const QList<int> printedRows = shownLines(rows, fixedRows, topRow);
    for (int c : shownLines(cols, fixedCols, leftCol)) {
        const double cw = colWidth(c);
        if (cx + cw >= rightLimit)
            break;
        double ry = y0;
        for (int r : printedRows) {
            const double rh = rowHeight(r);
            if (ry + rh >= bottomLimit)
                break;
            // A hidden column has no room: its text would print over its neighbour.
            if (cw > 0) {
                const QString text = cellText(r, c);
                printer.setCurrentPosition(cx + 2 * px, ry + py + 50);
                if (r == 0) {
                    printer.setCurrentX(printer.currentX() + intDiv(cw - printer.textWidth(text), 2));
                    printer.printText(text);
                } else {
                    if (opaqueRows)
                        printer.setFontTransparent(false);
                    switch (alignmentOf(r, c)) {
                    case 0:
                        printer.setCurrentX(printer.currentX() + 80);
                        printer.printText(text);
                        break;
                    case 1:
                        printer.setCurrentX(printer.currentX() + cw - printer.textWidth(text) - 80);
                        printer.printText(text);
                        break;
                    case 2:
                        printer.setCurrentX(printer.currentX() + intDiv(cw - printer.textWidth(text), 2));
                        printer.printText(text);
                        break;
                    }
                }
            }
            ry += rh + (gridLines ? py : 0);
        }
        cx += cw + (gridLines ? px : 0);
    }

    if (gridLines) {
        for (double lx : rulePositions(shownLines(cols - 1, fixedCols, leftCol), x0, colWidth, px, rightLimit))
            printer.drawLine(lx, y0, lx, y0 + H);
        for (double ly : rulePositions(printedRows, y0, rowHeight, py, bottomLimit))
            printer.drawLine(x0, ly, x0 + cx - 1020, ly);
    }
}

QString TabFill(int a, int b)
{
    const double v = 149 - (a + b) * 2.15942028985507;
    const long n = long(std::floor(v / 17));
    const long r = roundEven(v) % 17;
    const long tabs = r < 3 ? n - 1 : n;
    if (tabs < 0) {
        platform::msgBox(QStringLiteral("Invalid procedure call or argument"));
        return {};
    }
    QString fill(tabs, QLatin1Char('\t'));
    if (r >= 3)
        fill += QString(r, QLatin1Char(' '));
    return fill;
}

} // namespace XwSupprt
