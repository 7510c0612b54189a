#include "RunDialog.h"

#include "platform/Twips.h"

#include <QCloseEvent>
#include <QLineEdit>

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

int RunDialog::pathBoxWidth(const QLineEdit* box)
{
    // A path mixes small letters with capitals and digits, so a character counts halfway between
    // the font's average and a capital: all capitals would make the conversion window wider than a
    // 1024-pixel screen. A longer path scrolls in its box: a box as wide as the path it was opened
    // with would push the window off the screen.
    const double capital = Twips::characterWidth(box->font());
    const double mixed = (box->fontMetrics().averageCharWidth() + capital) / 2;
    return Twips::boxWidth(box, 60 * mixed / capital);
}
