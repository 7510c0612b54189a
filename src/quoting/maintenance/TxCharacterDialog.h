#pragma once
#include <QDialog>
#include <QTextCharFormat>
#include "forms/WindowControls.h"

// The editor's character format: font, size, bold, italic, underline, struck out.
class TxCharacterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TxCharacterDialog(const QTextCharFormat& current, QWidget* parent = nullptr);

    QFontComboBox* cboFont = nullptr;
    QDoubleSpinBox* txtSize = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkItalic = nullptr;
    QCheckBox* chkUnderline = nullptr;
    QCheckBox* chkStrikeOut = nullptr;

    // What OK applies to the chosen text.
    QTextCharFormat format() const;
};
