#include "ScrollingContents.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

const char* const kAreaName = "xwContentsScroll";

} // namespace

QScrollArea* contentsScrollArea(const QWidget* window)
{
    return window ? window->findChild<QScrollArea*>(QLatin1String(kAreaName), Qt::FindDirectChildrenOnly) : nullptr;
}

QScrollArea* scrollContents(QWidget* window)
{
    if (!window)
        return nullptr;
    if (QScrollArea* area = contentsScrollArea(window))
        return area;
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QLayout* layout = window->layout();

    auto* area = new QScrollArea(window);
    area->setObjectName(QLatin1String(kAreaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Not a stop of its own for Tab.
    area->setFocusPolicy(Qt::NoFocus);
    // The window's own background shows through.
    area->viewport()->setAutoFillBackground(false);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("xwContents"));
    contents->setAutoFillBackground(false);
    // In the window before the controls move, so that they never leave it and keep their place
    // in its Tab order.
    area->setWidget(contents);

    if (layout) {
        // The layout moves over with the controls it arranges.
        contents->setLayout(layout);
    }
    // Controls the layout does not arrange (placed by hand, or none) keep their place.
    for (QWidget* child : children) {
        if (child->isWindow() || child->parentWidget() != window)
            continue;
        const bool hidden = child->isHidden();
        const QRect geometry = child->geometry();
        child->setParent(contents);
        child->setGeometry(geometry);
        child->setVisible(!hidden);
    }
    if (!layout) {
        // Without a layout the contents reach as far as the controls, with the margin they keep
        // at the left and top.
        const QRect used = contents->childrenRect();
        contents->setMinimumSize(used.right() + 1 + std::max(0, used.left()), used.bottom() + 1 + std::max(0, used.top()));
    }
    // A control that gets the focus, by Tab or by its mnemonic, is scrolled into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });

    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(area);
    return area;
}

void fitOnScreen(QWidget* window)
{
    QScrollArea* area = scrollContents(window);
    const QScreen* screen = window->screen();
    if (!area || !screen)
        return;
    // Room for a title bar and borders the window manager adds around the window.
    const QSize decorations(16, 48);
    const QSize room = screen->availableGeometry().size() - decorations;
    QSize wanted = area->widget()->sizeHint();
    // Where one way does not fit, its scroll bar takes room from the other.
    if (wanted.width() > room.width())
        wanted.rheight() += area->horizontalScrollBar()->sizeHint().height();
    if (wanted.height() > room.height())
        wanted.rwidth() += area->verticalScrollBar()->sizeHint().width();
    window->resize(wanted.boundedTo(room));
}

} // namespace platform
