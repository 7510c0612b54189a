#pragma once

#include "PageCanvas.h"
#include "Sheet.h"

#include <optional>

namespace platform {

// How a sheet prints. Header and footer take these codes: "&L", "&C", "&R" start the left,
// centred and right part of a line, "&B" switches bold on and off, "&P" is the page number,
// "&N" the number of pages, "&&" an "&"; CR LF (or either alone) starts a new line.
struct SheetPrintOptions {
    QString header;
    QString footer;
    // Every printout sets its own page: nothing carries over from the one before.
    Orientation orientation = Orientation::Portrait;
    PaperSize paperSize = PaperSize::Letter;
    // Only this block; the whole sheet (rows 1 to the row count) when none.
    std::optional<SheetRange> block;
    bool headings = true;  // the heading row at the top of every page
    bool gridLines = true;
    CanvasFont font{QStringLiteral("Arial"), 9};
};

// Prints the sheet as one document on the canvas: every row down to the row count, the last
// ones too when they are empty, without hidden columns, scaled down to the page's width when
// wider. A text wider than its cell prints smaller; one that does not fit even so is cut with
// "…", as on screen, never without a mark. False when the canvas failed; the document is then thrown away (killDoc) and the
// canvas is ready for the next one.
bool printSheet(const Sheet& sheet, PageCanvas& canvas, const SheetPrintOptions& options = {});

// Outside text (a customer's name, a kit number) for a header or footer: every "&" doubled, so
// that the text prints as it is and starts no code.
QString literalHeaderText(const QString& text);

} // namespace platform
