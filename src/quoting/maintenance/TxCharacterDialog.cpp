/*
 * Shows a character format in editable controls and reads it back. The constructor fills each
 * control from the format it is given. format() builds a new format from the controls alone,
 * setting all six properties whether they changed or not.
 */
#include "TxCharacterDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>

TxCharacterDialog::TxCharacterDialog(const QTextCharFormat& current, QWidget* parent) : QDialog(parent)
{
    setObjectName("TxCharacterDialog");
    setWindowTitle("Character");
    cboFont = new QFontComboBox(this);
    cboFont->setObjectName("cboFont");
    cboFont->setCurrentFont(current.font());
    txtSize = new QDoubleSpinBox(this);
    txtSize->setObjectName("txtSize");
    txtSize->setRange(4, 96);
    txtSize->setDecimals(1);
    // fontPointSize() is 0 when the format sets no size, so the font's own size is shown instead.
    // A value outside 4 to 96 is clamped by the spin box, and OK then writes the clamped size.
    txtSize->setValue(current.fontPointSize() > 0 ? current.fontPointSize() : current.font().pointSizeF());
    auto box = [this](const char* name, const QString& caption, bool on) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(name);
        b->setChecked(on);
        return b;
    };
    // Any weight from Bold up checks the box, but format() writes back only Bold or Normal.
    chkBold = box("chkBold", "&Bold", current.fontWeight() >= QFont::Bold);
    chkItalic = box("chkItalic", "&Italic", current.fontItalic());
    chkUnderline = box("chkUnderline", "&Underline", current.fontUnderline());
    chkStrikeOut = box("chkStrikeOut", "&Strike out", current.fontStrikeOut());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow("&Font:", cboFont);
    form->addRow("Si&ze:", txtSize);
    form->addRow(chkBold);
    form->addRow(chkItalic);
    form->addRow(chkUnderline);
    form->addRow(chkStrikeOut);
    form->addRow(buttons);
}

QTextCharFormat TxCharacterDialog::format() const
{
    QTextCharFormat f;
    // Only the chosen family is kept.
    f.setFontFamilies({cboFont->currentFont().family()});
    f.setFontPointSize(txtSize->value());
    f.setFontWeight(chkBold->isChecked() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chkItalic->isChecked());
    f.setFontUnderline(chkUnderline->isChecked());
    f.setFontStrikeOut(chkStrikeOut->isChecked());
    return f;
}
