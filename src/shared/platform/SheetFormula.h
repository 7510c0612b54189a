#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

// A cell reference of a sheet, rows and columns counted from 1.
struct SheetRef {
    int row = 0;
    int col = 0;
    bool operator==(const SheetRef&) const = default;
};

// A block of cells; the corners are put in order, so "G12:G5" is the same block as "G5:G12".
struct SheetRange {
    SheetRef first;
    SheetRef last;
    bool contains(int row, int col) const
    {
        return row >= first.row && row <= last.row && col >= first.col && col <= last.col;
    }
    qint64 cellCount() const { return qint64(last.row - first.row + 1) * (last.col - first.col + 1); }
};

// What a formula gives: a number, or an error text ("#DIV/0!", "#CIRC!", ...).
struct SheetValue {
    SheetValue() = default;
    SheetValue(double value, const QString& errorText = {}) : number(value), error(errorText) {}
    double number = 0;
    QString error;
    bool isError() const { return !error.isEmpty(); }
};

// A cell formula as the windows write them: + - * /, unary minus, parentheses, A1 references,
// blocks "A1:B5" and SUM over references and blocks ("sum(G5:G12)", "E3 * F3", "(D3+E3+F3)*G3").
// Function names and column letters are read without regard to case; an optional "=" and
// "$" markers are accepted.
class SheetFormula {
public:
    // Parses text; on failure isValid() is false and errorText() says where.
    explicit SheetFormula(const QString& text = {});

    bool isValid() const { return m_error.isEmpty() && !m_nodes.empty(); }
    QString errorText() const { return m_error; }
    QString text() const { return m_text; }

    // Every single reference and every block the formula reads.
    const std::vector<SheetRef>& refs() const { return m_refs; }
    const std::vector<SheetRange>& ranges() const { return m_ranges; }

    // The value, reading each referenced cell through cell(); a text or empty cell reads as 0.
    SheetValue evaluate(const std::function<SheetValue(int row, int col)>& cell) const;

    // The formula in the usual spreadsheet spelling (upper case, no blanks, no "="), with
    // every row moved by rowOffset: a file whose rows begin one lower writes offset 1.
    QString canonical(int rowOffset = 0) const;

    // "AB" -> 28; 0 when letters is not a column name.
    static int columnNumber(QStringView letters);
    static QString columnName(int col);

private:
    enum class Op : quint8 { Number, Ref, Range, Neg, Add, Sub, Mul, Div, Sum };
    struct Node {
        Op op;
        int a = -1;      // operand node, or index into m_refs / m_ranges, or first argument
        int b = -1;      // second operand, or argument count of Sum
        double number = 0;
    };

    struct LevelOp { // one operator of a precedence level
        char sign;
        Op op;
    };

    int parseExpression();
    int parseTerm();
    int parseLevel(int (SheetFormula::*operand)(), LevelOp first, LevelOp second);
    int parseFactor();
    bool parseRef(SheetRef& ref);
    void skipBlanks();
    int add(Node node);
    SheetValue eval(int node, const std::function<SheetValue(int, int)>& cell) const;
    QString print(int node, int rowOffset, int parentPrecedence) const;

    QString m_text;
    QString m_error;
    qsizetype m_pos = 0;
    std::vector<Node> m_nodes;
    std::vector<int> m_args; // argument lists of Sum
    std::vector<SheetRef> m_refs;
    std::vector<SheetRange> m_ranges;
    int m_root = -1;
};

} // namespace platform
