#include "RunDialog.h"

#include <QCloseEvent>

void RunDialog::reject()
{
    if (!m_running)
        QDialog::reject();
}

void RunDialog::closeEvent(QCloseEvent* event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
