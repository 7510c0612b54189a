#pragma once
#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

// Whether the control with the focus draws it as its style paints it. The style draws a focus frame
// (a button's, a tab's, a list row's) only in a window marked as changed by keyboard; a list, a
// grid or a page shows it on the frame around it.
inline bool drawsFocus(const QWidget* control)
{
    if (!control || control != QApplication::focusWidget())
        return false;
    QStyleOption option;
    option.initFrom(control);
    // A text box with a frame draws its focus whatever moved it there.
    if (const auto* box = qobject_cast<const QLineEdit*>(control); box && box->hasFrame())
        return option.state & QStyle::State_HasFocus;
    const QStyle::State needed = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    if ((option.state & needed) != needed)
        return false;
    // What draws the focus of a list, a grid, a page, or a read-only box without a frame (no text
    // cursor either): its frame or panel, drawn with and without the focus.
    QStyle::PrimitiveElement element;
    QStyleOptionFrame o;
    o.initFrom(control);
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(control); area && area->frameShape() != QFrame::NoFrame) {
        element = QStyle::PE_Frame;
    } else if (const auto* box = qobject_cast<const QLineEdit*>(control); box && !box->hasFrame() && box->isReadOnly()) {
        element = QStyle::PE_PanelLineEdit;
        o.lineWidth = 0;
        o.state |= QStyle::State_ReadOnly;
    } else {
        return true;
    }
    auto drawn = [&](bool focused) {
        QImage image(control->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionFrame frame = o;
        frame.state.setFlag(QStyle::State_HasFocus, focused);
        control->style()->drawPrimitive(element, &frame, &painter, control);
        return image;
    };
    return drawn(true) != drawn(false);
}
