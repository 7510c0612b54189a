#include "RunDialog.h"

#include "platform/Twips.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <algorithm>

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
    // 1024-pixel screen.
    const double capital = Twips::characterWidth(box->font());
    const double mixed = (box->fontMetrics().averageCharWidth() + capital) / 2;
    return std::max(Twips::boxWidth(box, 60 * mixed / capital), Twips::boxWidth(box, box->text()));
}
