#pragma once
#include <QDialog>
#include <QTextBlockFormat>
#include "forms/WindowControls.h"

// The editor's paragraph format: alignment, indents in inches, spacing in points, line spacing.
class TxParagraphDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TxParagraphDialog(const QTextBlockFormat& current, QWidget* parent = nullptr);

    QComboBox* cboAlignment = nullptr;
    QDoubleSpinBox* txtLeftIndent = nullptr;
    QDoubleSpinBox* txtRightIndent = nullptr;
    QDoubleSpinBox* txtFirstLine = nullptr;
    QDoubleSpinBox* txtSpaceBefore = nullptr;
    QDoubleSpinBox* txtSpaceAfter = nullptr;
    QComboBox* cboLineSpacing = nullptr;

    // What OK applies to the chosen paragraphs; their tab stops stay.
    QTextBlockFormat format() const;
};
