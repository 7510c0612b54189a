#pragma once

#include "SheetFormula.h"

#include <QRect>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// The formulas of a sheet and the order they are worked out in: which formulas read which
// cells, and a recalculation that evaluates each formula after the formulas it reads. The
// cells themselves stay with the sheet, which the recalculation reads through Cells.
class SheetRecalculation {
public:
    // What a recalculation reads of the sheet: the formula a cell holds (-1: none), the value a
    // cell holds or computes, and the sheet's size.
    struct Cells {
        std::function<int(int row, int col)> formulaAt;
        std::function<SheetValue(int row, int col)> value;
        int rows = 0;
        int cols = 0;
    };

    // A formula for the cell; its number, which the cell keeps. Its value is empty until the
    // next recalculation.
    int add(SheetFormula parsed, int row, int col);
    void remove(int formula);
    const SheetFormula& formula(int formula) const { return m_formulas[formula].parsed; }
    const SheetValue& value(int formula) const { return m_formulas[formula].value; }
    // Formulas in use.
    size_t count() const { return m_formulas.size() - m_freeFormulas.size(); }

    // Recalculates the formulas that read the given cells (see key()), directly or through
    // other formulas, and the formulas in those cells themselves; all: every formula, whatever
    // cells says. The block of the recalculated cells.
    QRect recalculate(const std::vector<quint64>& cells, bool all, const Cells& sheet);

    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

private:
    struct Formula {
        SheetFormula parsed;
        int row = 0;
        int col = 0;
        SheetValue value;
        int mark = 0; // visiting marks of a recalculation
    };
    void link(int formula);
    void unlink(int formula);

    std::vector<Formula> m_formulas;
    std::vector<int> m_freeFormulas;
    // Which formulas read a cell: per row, the columns each formula reads there. Blocks over
    // many rows are kept apart and searched.
    struct Reader {
        int firstCol;
        int lastCol;
        int formula;
    };
    std::vector<std::vector<Reader>> m_readers; // index row
    std::vector<std::pair<SheetRange, int>> m_bigRanges;
    int m_mark = 0;
};

} // namespace platform
