/*
 * Draws a ruler above a QTextEdit and edits the tab stops of the paragraph at the cursor.
 * Positions are converted between ruler pixels and twips, with textLeft() as the common origin. A
 * click adds or removes a stop in a copy of the shown stops. The copy is merged into the cursor's
 * paragraphs, decimal stops are realigned, and the ruler then rereads the stops from the cursor's
 * block. Moving the cursor rereads the stops, and scrolling only repaints.
 */
#include "TxRuler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

// At 96 pixels per inch, one pixel is 15 twips.
constexpr double TwipsPerPixel = 1440.0 / 96.0;

} // namespace

TxRuler::TxRuler(QTextEdit* editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName("TXRuler1");
    // Each cursor move shows the stops of the paragraph that now holds the cursor.
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TxRuler::refresh);
    // Horizontal scrolling only moves textLeft(), so a repaint is enough.
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    refresh();
}

QSize TxRuler::sizeHint() const
{
    // The extra 14 pixels hold the tick marks and the stop letters below the inch numbers.
    return {400, fontMetrics().height() + 14};
}

int TxRuler::textLeft() const
{
    // Both origins are mapped into the same window, which gives the viewport's offset from the
    // ruler whatever their parent widgets are. The document margin is then added and the scroll
    // value subtracted.
    const QPoint viewport = m_editor->viewport()->mapTo(m_editor->window(), QPoint(0, 0)) - mapTo(m_editor->window(), QPoint(0, 0));
    return viewport.x() + int(m_editor->document()->documentMargin()) - m_editor->horizontalScrollBar()->value();
}

int TxRuler::twipsAt(int x) const
{
    // A click 100 pixels right of the text start gives 1500 twips, a little over one inch.
    return int(qRound((x - textLeft()) * TwipsPerPixel));
}

void TxRuler::refresh()
{
    setStops(TxDocument::BlockTabStops(m_editor->textCursor().blockFormat()));
}

void TxRuler::setStops(const QList<TxDocument::TabStop>& stops)
{
    m_stops = stops;
    update();
}

void TxRuler::addStop(int twips)
{
    // A click at or left of the text start sets no stop.
    if (twips <= 0)
        return;
    QList<TxDocument::TabStop> stops = m_stops;
    stops << TxDocument::TabStop{twips, TxDocument::LeftTab};
    // The new stop is added to a copy, and the list is kept in position order.
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.twips < b.twips; });
    QTextBlockFormat f;
    TxDocument::SetBlockTabStops(f, stops);
    // mergeBlockFormat applies the stops to every paragraph in the selection, or to the cursor's
    // paragraph when nothing is selected.
    m_editor->textCursor().mergeBlockFormat(f);
    // Changing the stops moves where text lands, so decimal stops must be realigned.
    TxDocument::AlignDecimalTabs(*m_editor->document());
    refresh();
}

void TxRuler::removeStopNear(int twips)
{
    if (m_stops.isEmpty())
        return;
    // The nearest stop is found by absolute distance in twips. When two are equally near, the
    // first one wins.
    auto nearest = std::min_element(m_stops.begin(), m_stops.end(),
                                    [twips](const auto& a, const auto& b) { return std::abs(a.twips - twips) < std::abs(b.twips - twips); });
    // Only a stop under the pointer, give or take a few pixels.
    if (std::abs(nearest->twips - twips) > 6 * TwipsPerPixel)
        return;
    QList<TxDocument::TabStop> stops = m_stops;
    // The iterator's offset in m_stops is the index of the same stop in the copy.
    stops.erase(stops.begin() + (nearest - m_stops.begin()));
    QTextBlockFormat f;
    TxDocument::SetBlockTabStops(f, stops);
    m_editor->textCursor().mergeBlockFormat(f);
    TxDocument::AlignDecimalTabs(*m_editor->document());
    refresh();
}

void TxRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const int left = textLeft();
    // The baseline lies 4 pixels above the bottom edge, and ticks and letters stand above it.
    const int base = height() - 4;
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(0, base, width(), base);
    const double inch = 96.0;
    // Ticks fall every eighth of an inch, 12 pixels apart: 8 pixels high at whole inches, 5 at
    // halves and 2 elsewhere. Inches from 1 upward are numbered, and drawing stops at the right
    // edge.
    for (int eighth = 0;; ++eighth) {
        const int x = left + int(eighth * inch / 8);
        if (x > width())
            break;
        const int length = eighth % 8 == 0 ? 8 : eighth % 4 == 0 ? 5 : 2;
        p.drawLine(x, base, x, base - length);
        if (eighth % 8 == 0 && eighth > 0)
            p.drawText(QRect(x - 10, 0, 20, base - 8), Qt::AlignCenter, QString::number(eighth / 8));
    }
    QFont small = font();
    small.setBold(true);
    // The stop letters are one point smaller than the widget font, but never below 6 pt.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    p.setFont(small);
    for (const TxDocument::TabStop& s : m_stops) {
        // A stop at 1440 twips is drawn 96 pixels right of the text start.
        const int x = left + int(s.twips / TwipsPerPixel);
        const QString mark = s.kind == TxDocument::CenteredTab ? "C" : s.kind == TxDocument::DecimalTab ? "D" : "L";
        p.drawText(QRect(x - 6, base - 14, 12, 12), Qt::AlignCenter, mark);
    }
}

void TxRuler::mousePressEvent(QMouseEvent* event)
{
    // A right click removes a stop, a left click adds one, and other buttons do nothing.
    const int at = twipsAt(int(event->position().x()));
    if (event->button() == Qt::RightButton)
        removeStopNear(at);
    else if (event->button() == Qt::LeftButton)
        addStop(at);
}
