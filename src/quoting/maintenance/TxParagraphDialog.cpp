/*
 * Shows a paragraph's block format in the units people use and turns it back into a format. The
 * constructor reads the given format: alignment by its flags, margins and indent from pixels to
 * inches, spacing from pixels to points, and line spacing from proportional heights. format()
 * reverses these conversions on a fresh QTextBlockFormat that holds only these seven properties,
 * so merging it into a paragraph leaves the paragraph's other properties alone.
 */
#include "TxParagraphDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace {

// Margins and indents of the rich text are pixels of a 96 dots-per-inch layout.
constexpr double PixelsPerInch = 96.0;
// A point is 96/72 ≈ 1.333 pixels, so 16 pixels of space show as 12 pt.
constexpr double PixelsPerPoint = 96.0 / 72.0;
// The order matches the alignment combo's items, so a combo index picks its flag in both
// directions.
const Qt::Alignment Alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
// Proportional line heights in percent, in the order of the spacing combo: 100 is single and 200
// is double.
const double Spacings[] = {100, 150, 200};

} // namespace

TxParagraphDialog::TxParagraphDialog(const QTextBlockFormat& current, QWidget* parent) : QDialog(parent)
{
    setObjectName("TxParagraphDialog");
    setWindowTitle("Paragraph");
    cboAlignment = new QComboBox(this);
    cboAlignment->setObjectName("cboAlignment");
    cboAlignment->addItems({"Left", "Centred", "Right", "Justified"});
    // Each flag is tested with &, and a later match replaces an earlier one. A format with no
    // horizontal flag keeps index 0, "Left", which the combo selected when its items were added.
    for (int i = 0; i < 4; ++i)
        if (current.alignment() & Alignments[i])
            cboAlignment->setCurrentIndex(i);
    // The range is set before the value because setValue clamps to the range in force. The default
    // maximum of 99.99 would cut a space of 144 pt. Only the first-line box goes below zero, for a
    // hanging indent down to -6 in.
    auto spin = [this](const char* name, double value, double max, const QString& suffix) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(name);
        s->setRange(name == QLatin1String("txtFirstLine") ? -max : 0, max);
        s->setDecimals(2);
        s->setSingleStep(suffix == " in" ? 0.25 : 1);
        s->setSuffix(suffix);
        s->setValue(value);
        return s;
    };
    // 48 pixels of margin show as 0.50 in. A margin beyond 576 pixels is clamped to 6 in.
    txtLeftIndent = spin("txtLeftIndent", current.leftMargin() / PixelsPerInch, 6, " in");
    txtRightIndent = spin("txtRightIndent", current.rightMargin() / PixelsPerInch, 6, " in");
    txtFirstLine = spin("txtFirstLine", current.textIndent() / PixelsPerInch, 6, " in");
    txtSpaceBefore = spin("txtSpaceBefore", current.topMargin() / PixelsPerPoint, 144, " pt");
    txtSpaceAfter = spin("txtSpaceAfter", current.bottomMargin() / PixelsPerPoint, 144, " pt");
    cboLineSpacing = new QComboBox(this);
    cboLineSpacing->setObjectName("cboLineSpacing");
    cboLineSpacing->addItems({"Single", "1.5 lines", "Double"});
    // Only a proportional height of exactly 100, 150 or 200 selects a choice. Any other height
    // keeps "Single".
    if (current.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        for (int i = 0; i < 3; ++i)
            if (qFuzzyCompare(current.lineHeight(), Spacings[i]))
                cboLineSpacing->setCurrentIndex(i);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow("&Alignment:", cboAlignment);
    form->addRow("&Left indent:", txtLeftIndent);
    form->addRow("&Right indent:", txtRightIndent);
    form->addRow("&First line:", txtFirstLine);
    form->addRow("Space &before:", txtSpaceBefore);
    form->addRow("Space a&fter:", txtSpaceAfter);
    form->addRow("Line &spacing:", cboLineSpacing);
    form->addRow(buttons);
}

QTextBlockFormat TxParagraphDialog::format() const
{
    QTextBlockFormat f;
    // std::max keeps an index of -1 from reading outside the array, so no selection means Left.
    f.setAlignment(Alignments[std::max(0, cboAlignment->currentIndex())]);
    f.setLeftMargin(txtLeftIndent->value() * PixelsPerInch);
    f.setRightMargin(txtRightIndent->value() * PixelsPerInch);
    f.setTextIndent(txtFirstLine->value() * PixelsPerInch);
    f.setTopMargin(txtSpaceBefore->value() * PixelsPerPoint);
    f.setBottomMargin(txtSpaceAfter->value() * PixelsPerPoint);
    // A proportional height is always written, so a paragraph with a fixed line height becomes one
    // of the three choices after OK.
    f.setLineHeight(Spacings[std::max(0, cboLineSpacing->currentIndex())], QTextBlockFormat::ProportionalHeight);
    return f;
}
