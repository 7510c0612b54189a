#include "FocusHighlight.h"

void FocusHighlight::moveTo(QWidget* control)
{
    if (m_current)
        m_current->setPalette(m_own);
    m_current = control;
    if (!control)
        return;
    QPalette p = control->palette();
    p.setColor(QPalette::Base, Qt::blue);
    p.setColor(QPalette::Text, Qt::white);
    // Option buttons and check boxes draw their caption on the window colour.
    p.setColor(QPalette::Window, Qt::blue);
    p.setColor(QPalette::WindowText, Qt::white);
    control->setPalette(p);
}
