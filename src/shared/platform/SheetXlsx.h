#pragma once

#include "Sheet.h"

namespace platform {

// Writes the sheet as a workbook (.xlsx) of one worksheet: texts, numbers in their formats,
// formulas as formulas with their computed values, backgrounds, bold and centred cells,
// column widths, hidden columns, row heights and spans. When the sheet has headings of its
// own, they form the first row of the file and every row moves one down (formulas follow).
// False with error set when the file cannot be written.
bool writeSheetXlsx(const Sheet& sheet, const QString& path, QString* error = nullptr,
                    const QString& sheetName = QStringLiteral("Sheet1"));

} // namespace platform
