/*
 * Keeps the sheet's formulas in a table of numbered slots and recomputes them in dependency order.
 * add and remove fill and free slots, and link and unlink keep a reverse index from each read cell
 * to the formulas reading it: short blocks row by row in m_readers, tall ones in m_bigRanges.
 * recalculate first walks that index outward from the changed cells to collect the affected
 * formulas. It then runs a depth-first pass that evaluates each one after the affected formulas it
 * reads and gives the cycle error to formulas on a cycle. A mark in each formula, raised by three
 * per run, stands in for per-run visited sets.
 */
#include "SheetRecalculation.h"

#include <algorithm>

namespace platform {

namespace {
// Blocks over fewer rows than this are indexed row by row; taller ones are searched.
constexpr int IndexedBlockRows = 64;
// The value text given to every formula found on a cycle.
const QString CircularError = QStringLiteral("#CIRC!");

} // namespace

// A freed slot is reused before the table grows, so formula numbers stay low; the mark is reset to
// 0 so the formula counts as unreached in the next recalculation, whatever mark the slot last had.
int SheetRecalculation::add(SheetFormula parsed, int row, int col)
{
    int id;
    if (!m_freeFormulas.empty()) {
        id = m_freeFormulas.back();
        m_freeFormulas.pop_back();
    } else {
        id = int(m_formulas.size());
        m_formulas.emplace_back();
    }
    Formula& f = m_formulas[id];
    f.parsed = std::move(parsed);
    f.row = row;
    f.col = col;
    f.value = {};
    f.mark = 0;
    // Registered only after parsed is stored, since link reads the references from it.
    link(id);
    return id;
}

void SheetRecalculation::remove(int id)
{
    // unlink reads the references from parsed, so it must run before parsed is cleared; row 0 then
    // marks the slot as free, which the all pass of recalculate relies on.
    unlink(id);
    m_formulas[id].parsed = SheetFormula();
    m_formulas[id].row = 0;
    m_freeFormulas.push_back(id);
}

void SheetRecalculation::link(int id)
{
    const SheetFormula& f = m_formulas[id].parsed;
    auto add = [this, id](int row, int firstCol, int lastCol) {
        if (int(m_readers.size()) <= row)
            m_readers.resize(row + 1);
        m_readers[row].push_back({firstCol, lastCol, id});
    };
    for (const SheetRef& r : f.refs())
        add(r.row, r.col, r.col);
    for (const SheetRange& range : f.ranges()) {
        // A block whose last row is 64 or more rows below its first (65 rows or more) goes to
        // m_bigRanges and is tested against every queued cell; rows 1 to 64 still get one reader
        // entry per row.
        if (range.last.row - range.first.row >= IndexedBlockRows) {
            m_bigRanges.emplace_back(range, id);
            continue;
        }
        for (int r = range.first.row; r <= range.last.row; ++r)
            add(r, range.first.col, range.last.col);
    }
}

void SheetRecalculation::unlink(int id)
{
    auto drop = [this, id](int row) {
        if (row < int(m_readers.size()))
            std::erase_if(m_readers[row], [id](const Reader& reader) { return reader.formula == id; });
    };
    const SheetFormula& f = m_formulas[id].parsed;
    for (const SheetRef& r : f.refs())
        drop(r.row);
    for (const SheetRange& range : f.ranges()) {
        // Same threshold as link, so exactly the rows link filled are visited; erase_if drops
        // every entry of the formula on a row, including duplicates from reading a cell twice.
        if (range.last.row - range.first.row >= IndexedBlockRows)
            continue;
        for (int r = range.first.row; r <= range.last.row; ++r)
            drop(r);
    }
    std::erase_if(m_bigRanges, [id](const auto& entry) { return entry.second == id; });
}

// Each formula after the formulas it reads.
QRect SheetRecalculation::recalculate(const std::vector<quint64>& cells, bool all, const Cells& sheet)
{
    // No formula in use: nothing is recalculated, and the rect is empty.
    if (m_formulas.size() == m_freeFormulas.size())
        return {};
    // Three fresh marks above every mark left by earlier runs, so old marks read as unreached
    // without being cleared: affected, open on the depth-first stack, and finished.
    m_mark += 3;
    const int affectedMark = m_mark, visiting = m_mark + 1, done = m_mark + 2;

    std::vector<int> affected;
    if (all) {
        for (size_t id = 0; id < m_formulas.size(); ++id)
            if (m_formulas[id].row > 0) {
                m_formulas[id].mark = affectedMark;
                affected.push_back(int(id));
            }
    }
    // The queue holds cell keys; reach appends each newly affected formula's own cell, so formulas
    // reading it are found in turn. Example: A1 changed, B1 = A1, C1 = B1: A1 reaches B1, and B1's
    // key then reaches C1.
    std::vector<quint64> queue = cells;
    auto reach = [&](int id) {
        Formula& f = m_formulas[id];
        if (f.mark >= affectedMark)
            return;
        f.mark = affectedMark;
        affected.push_back(id);
        queue.push_back(key(f.row, f.col));
    };
    for (quint64 k : cells) {
        // Row in the high 32 bits, column in the low; a formula sitting in a changed cell is
        // itself affected.
        const int formula = sheet.formulaAt(int(k >> 32), int(k & 0xffffffff));
        if (formula >= 0)
            reach(formula);
    }
    for (size_t i = 0; i < queue.size(); ++i) {
        const int row = int(queue[i] >> 32), col = int(queue[i] & 0xffffffff);
        if (row < int(m_readers.size()))
            for (const Reader& reader : m_readers[row])
                if (col >= reader.firstCol && col <= reader.lastCol)
                    reach(reader.formula);
        for (const auto& [range, id] : m_bigRanges)
            if (range.contains(row, col))
                reach(id);
    }
    if (affected.empty())
        return {};

    // Depth-first over the formulas each one reads; a formula met again while it is still
    // open closes a cycle: every formula on the way round gets the cycle error.
    auto readsOf = [this, &sheet, affectedMark](int id) {
        std::vector<int> out;
        auto take = [&](int row, int col) {
            const int formula = sheet.formulaAt(row, col);
            // Only affected formulas count as reads for ordering; the others are left as they are.
            if (formula >= 0 && m_formulas[formula].mark >= affectedMark)
                out.push_back(formula);
        };
        const SheetFormula& f = m_formulas[id].parsed;
        for (const SheetRef& r : f.refs())
            take(r.row, r.col);
        for (const SheetRange& range : f.ranges())
            for (int r = range.first.row; r <= std::min(range.last.row, sheet.rows); ++r)
                for (int c = range.first.col; c <= std::min(range.last.col, sheet.cols); ++c)
                    take(r, c);
        return out;
    };
    std::vector<char> cyclic(m_formulas.size(), 0);
    // An explicit stack rather than recursion, so a long chain of formulas does not deepen the
    // call stack.
    struct Frame {
        int id;
        std::vector<int> reads;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    auto finish = [this, &sheet, &cyclic, done](int id) {
        Formula& f = m_formulas[id];
        f.mark = done;
        if (cyclic[id])
            f.value = {0, CircularError};
        else
            f.value = f.parsed.evaluate(sheet.value);
    };
    QRect touched;
    for (int start : affected) {
        // Already finished during the pass of an earlier start.
        if (m_formulas[start].mark != affectedMark)
            continue;
        m_formulas[start].mark = visiting;
        stack.push_back({start, readsOf(start)});
        while (!stack.empty()) {
            Frame& top = stack.back();
            // All reads are finished, so the formula is evaluated only now, after every affected
            // formula it reads.
            if (top.next == top.reads.size()) {
                const int id = top.id;
                stack.pop_back();
                finish(id);
                // Sheet coordinates with x the column and y the row: finishing row 2, column 3 and
                // row 5, column 1 gives left 1, top 2, right 3, bottom 5.
                touched |= QRect(m_formulas[id].col, m_formulas[id].row, 1, 1);
                continue;
            }
            const int next = top.reads[top.next++];
            Formula& f = m_formulas[next];
            // A read that is still open on the stack closes a cycle: it and every frame above it
            // are on the way round. Example: A = B and B = A: A's frame reads B, B's frame reads A
            // while A is still visiting, so both get the error.
            if (f.mark == visiting) {
                cyclic[next] = 1;
                for (auto it = stack.rbegin(); it != stack.rend() && it->id != next; ++it)
                    cyclic[it->id] = 1;
            } else if (f.mark == affectedMark) {
                f.mark = visiting;
                stack.push_back({next, readsOf(next)});
            }
        }
    }
    return touched;
}

} // namespace platform
