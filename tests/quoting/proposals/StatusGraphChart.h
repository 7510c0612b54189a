#pragma once
// The chart that the charts module put into the status graph window.
#include "frmStatusGraph.h"

#include <QChart>
#include <QChartView>
#include <QLabel>

inline QChart* chartOf(const frmStatusGraph* w)
{
    auto* view = qobject_cast<QChartView*>(w->grfProposals);
    if (!view) {
        const auto* reason = qobject_cast<QLabel*>(w->grfProposals);
        qFatal("the window shows no chart: %s", reason ? qPrintable(reason->text()) : "");
    }
    return view->chart();
}
