// The charts module: the status graph's chart on Qt Charts, which the quoting program loads only
// when the graph is first opened.
#include "StatusChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QStackedBarSeries>

namespace {

// Being both the Qt Charts view and the StatusChart interface lets the module hand back one object
// whose view() is itself, so the program needs no Qt Charts types of its own.
class StatusChartView : public QChartView, public StatusChart
{
public:
    explicit StatusChartView(QWidget* parent)
        : QChartView(new QChart, parent)
    {
        setRenderHint(QPainter::Antialiasing);
    }

    QWidget* view() override { return this; }

    void clear() override
    {
        // Series go before axes; the loop runs over the list that axes() returns by value, so
        // removing axes inside it is fine.
        chart()->removeAllSeries();
        for (QAbstractAxis* axis : chart()->axes())
            chart()->removeAxis(axis);
    }

    void showCounts(const QString& title, const QStringList& legends, const QList<double>& counts,
                    const ValueAxis& axis) override
    {
        // Each place gets a bar set of its own that is zero everywhere but at its place, and
        // stacking puts that one bar at full width. For counts {3, 5}, set 0 holds {3, 0}, set 1
        // holds {0, 5}, and the places are "1" and "2". legends.value(i) gives an empty name when
        // there are fewer legends than counts.
        clear();
        auto* series = new QStackedBarSeries;
        QStringList places;
        for (int i = 0; i < counts.size(); ++i) {
            auto* set = new QBarSet(legends.value(i));
            for (int p = 0; p < counts.size(); ++p)
                *set << (p == i ? counts[i] : 0);
            series->append(set);
            places << QString::number(i + 1);
        }
        // The places' axis is kept only to give its labels the same small font as the legend.
        QBarCategoryAxis* categories = place(series, places, axis, title);
        // Twelve status names beside the bars: small enough to be read whole.
        QFont small = chart()->legend()->font();
        small.setPointSizeF(7.5);
        chart()->legend()->setFont(small);
        categories->setLabelsFont(small);
    }

    void showAmounts(const QString& title, const QStringList& places, const QList<Bars>& sets, const ValueAxis& axis,
                     const QFont& legendFont) override
    {
        clear();
        // A plain bar series puts each place's bars side by side, one from each set in the order
        // of sets.
        auto* series = new QBarSeries;
        for (const Bars& bars : sets) {
            auto* set = new QBarSet(bars.legend);
            set->append(bars.values);
            series->append(set);
        }
        place(series, places, axis, title);
        chart()->legend()->setFont(legendFont);
    }

private:
    // The series with its places below and its values beside, under the title; the legend at the
    // right. Gives the places' axis.
    QBarCategoryAxis* place(QAbstractBarSeries* series, const QStringList& places, const ValueAxis& axis,
                            const QString& title)
    {
        QChart* c = chart();
        // The series and both axes must belong to the chart before the series can be attached to
        // an axis.
        c->addSeries(series);
        auto* categories = new QBarCategoryAxis;
        categories->append(places);
        c->addAxis(categories, Qt::AlignBottom);
        series->attachAxis(categories);
        QCategoryAxis* values = valueAxis(axis);
        c->addAxis(values, Qt::AlignLeft);
        series->attachAxis(values);
        c->setTitle(title);
        c->legend()->setAlignment(Qt::AlignRight);
        return categories;
    }

    static QCategoryAxis* valueAxis(const ValueAxis& axis)
    {
        auto* values = new QCategoryAxis;
        // Labels sit on their values rather than in the bands between them.
        values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (const auto& [label, value] : axis.labels)
            values->append(label, value);
        values->setRange(0, axis.top);
        // Category bands are given by their end values, so the start value makes the first band
        // begin at zero. With labels ("10", 10) and ("20", 20) and a top of 25, the bands are 0 to
        // 10 and 10 to 20 within a range of 0 to 25.
        values->setStartValue(0);
        return values;
    }
};

} // namespace

StatusChart* xwCreateStatusChart(QWidget* parent)
{
    return new StatusChartView(parent);
}
