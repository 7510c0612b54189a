#pragma once
// The chart of the proposal status graph, drawn by the charts module (libxwcharts.so) so that
// the quoting program loads Qt Charts only when the graph is first opened. The window computes
// what is drawn; the chart only draws it.
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

class StatusChart
{
public:
    // The value axis: labels at their values from 0 up to top.
    struct ValueAxis
    {
        QList<QPair<QString, double>> labels;
        double top = 0;
    };
    struct Bars
    {
        QString legend;
        QList<double> values;
    };

    virtual ~StatusChart() = default;
    // The chart's view; its parent widget owns it, and with it this object.
    virtual QWidget* view() = 0;
    // Takes away every series and axis.
    virtual void clear() = 0;
    // One bar per count at the places 1, 2, ..., each a set of its own so that the legend names
    // every one; the legend and places in a small font.
    virtual void showCounts(const QString& title, const QStringList& legends, const QList<double>& counts,
                            const ValueAxis& axis) = 0;
    // A group of bars per place, one bar of each set.
    virtual void showAmounts(const QString& title, const QStringList& places, const QList<Bars>& sets,
                             const ValueAxis& axis, const QFont& legendFont) = 0;
};

extern "C" {
// A new chart whose view is a child of parent.
StatusChart* xwCreateStatusChart(QWidget* parent);
}
