/*
 * Parses a spreadsheet cell formula once into a flat node array, then evaluates or reprints it
 * from that array. The constructor runs a recursive-descent parser (expression, term, factor) that
 * appends each node with add() and passes its index back up, so m_root ends up as the last
 * top-level node. References, blocks and SUM argument lists live in side vectors that nodes point
 * into by index. A parse error empties all of them, which makes isValid() false; evaluate() and
 * canonical() otherwise walk the tree recursively from m_root.
 */
#include "SheetFormula.h"

#include <cmath>

namespace platform {

namespace {
bool isAsciiLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(QChar c) { return c >= '0' && c <= '9'; }
// Sheets are small; a reference beyond this is a typing error, not a cell.
constexpr int MaxRow = 1048576;
constexpr int MaxCol = 16384;
} // namespace

// Reads an optional leading "=", then one expression, then requires that only blanks remain. For
// example, "2e" stops the number at "2" and fails here with unexpected "e" at 2.
SheetFormula::SheetFormula(const QString& text)
    : m_text(text)
{
    // A capacity guess; if more nodes are needed, the vector simply grows.
    m_nodes.reserve(text.size() / 2 + 1);
    skipBlanks();
    if (m_pos < m_text.size() && m_text[m_pos] == '=')
        ++m_pos;
    m_root = parseExpression();
    skipBlanks();
    if (m_error.isEmpty() && m_pos < m_text.size())
        m_error = QStringLiteral("unexpected \"%1\" at %2").arg(m_text.mid(m_pos, 1)).arg(m_pos + 1);
    // Clearing m_nodes is what isValid() tests, so a partly built tree can never be evaluated or
    // printed.
    if (!m_error.isEmpty()) {
        m_nodes.clear();
        m_refs.clear();
        m_ranges.clear();
        m_root = -1;
    }
}

void SheetFormula::skipBlanks()
{
    while (m_pos < m_text.size() && m_text[m_pos].isSpace())
        ++m_pos;
}

// Returns the new node's index. Children are added before their parent, so every operand index is
// smaller than its parent's.
int SheetFormula::add(Node node)
{
    m_nodes.push_back(node);
    return int(m_nodes.size()) - 1;
}

int SheetFormula::parseExpression()
{
    return parseLevel(&SheetFormula::parseTerm, {'+', Op::Add}, {'-', Op::Sub});
}

int SheetFormula::parseTerm()
{
    return parseLevel(&SheetFormula::parseFactor, {'*', Op::Mul}, {'/', Op::Div});
}

// One precedence level: operands of the next level joined left to right by this level's two operators.
int SheetFormula::parseLevel(int (SheetFormula::*operand)(), LevelOp first, LevelOp second)
{
    // Folding each new operand into left makes the operators left-associative: "8-3-2" becomes
    // Sub(Sub(8,3),2), which evaluates to 3.
    int left = (this->*operand)();
    while (m_error.isEmpty()) {
        skipBlanks();
        if (m_pos >= m_text.size() || (m_text[m_pos] != first.sign && m_text[m_pos] != second.sign))
            break;
        const Op op = m_text[m_pos++] == first.sign ? first.op : second.op;
        const int right = (this->*operand)();
        left = add({op, left, right});
    }
    return left;
}

// Reads an optional "$", then letters, an optional "$" and digits. On failure it restores m_pos,
// so the caller's error text starts at the beginning of the rejected reference.
bool SheetFormula::parseRef(SheetRef& ref)
{
    const qsizetype start = m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '$')
        ++m_pos;
    const qsizetype letters = m_pos;
    while (m_pos < m_text.size() && isAsciiLetter(m_text[m_pos]))
        ++m_pos;
    const QStringView col = QStringView(m_text).mid(letters, m_pos - letters);
    if (m_pos < m_text.size() && m_text[m_pos] == '$')
        ++m_pos;
    const qsizetype digits = m_pos;
    int row = 0;
    // The row <= MaxRow test stops accumulating before int overflow: the largest value reached is
    // MaxRow*10+9. Any row past MaxRow then fails the check below.
    while (m_pos < m_text.size() && isAsciiDigit(m_text[m_pos]) && row <= MaxRow)
        row = row * 10 + (m_text[m_pos++].unicode() - '0');
    ref = {row, columnNumber(col)};
    // Fails when there are no digits, when the row is 0 or beyond MaxRow, or when the column is 0
    // (columnNumber's rejection, e.g. for four letters) or beyond MaxCol. "A0" and "ZZZZ1" both
    // return false.
    if (m_pos == digits || row < 1 || row > MaxRow || ref.col < 1 || ref.col > MaxCol) {
        m_pos = start;
        return false;
    }
    return true;
}

int SheetFormula::parseFactor()
{
    skipBlanks();
    if (m_pos >= m_text.size()) {
        m_error = QStringLiteral("the formula ends too early");
        return -1;
    }
    const QChar c = m_text[m_pos];
    // Unary signs recurse into parseFactor, so "--2" gives Neg(Neg(2)); a plus sign adds no node.
    if (c == '-' || c == '+') {
        ++m_pos;
        const int operand = parseFactor();
        return c == '-' ? add({Op::Neg, operand}) : operand;
    }
    if (c == '(') {
        ++m_pos;
        const int inner = parseExpression();
        skipBlanks();
        if (m_error.isEmpty() && (m_pos >= m_text.size() || m_text[m_pos] != ')'))
            m_error = QStringLiteral("a \")\" is missing at %1").arg(m_pos + 1);
        ++m_pos;
        return inner;
    }
    if (isAsciiDigit(c) || c == '.') {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (isAsciiDigit(m_text[m_pos]) || m_text[m_pos] == '.'))
            ++m_pos;
        // The exponent is consumed only when at least one digit follows "e", "e+" or "e-".
        // Otherwise m_pos stays before the "e".
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            qsizetype e = m_pos + 1;
            if (e < m_text.size() && (m_text[e] == '+' || m_text[e] == '-'))
                ++e;
            if (e < m_text.size() && isAsciiDigit(m_text[e])) {
                while (e < m_text.size() && isAsciiDigit(m_text[e]))
                    ++e;
                m_pos = e;
            }
        }
        bool ok = false;
        const double v = QStringView(m_text).mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            m_error = QStringLiteral("\"%1\" is not a number").arg(m_text.mid(start, m_pos - start));
        Node n{Op::Number};
        n.number = v;
        return add(n);
    }
    if (isAsciiLetter(c) || c == '$') {
        // A function name is letters followed by "(".
        qsizetype end = m_pos;
        while (end < m_text.size() && isAsciiLetter(m_text[end]))
            ++end;
        qsizetype paren = end;
        while (paren < m_text.size() && m_text[paren].isSpace())
            ++paren;
        // A "$" start can only be a reference. A run of letters followed by blanks and "(" is a
        // function call, so "sum (A1)" is accepted.
        if (c != '$' && paren < m_text.size() && m_text[paren] == '(') {
            const QStringView name = QStringView(m_text).mid(m_pos, end - m_pos);
            // SUM is the only function the evaluator handles.
            if (name.compare(QLatin1String("SUM"), Qt::CaseInsensitive) != 0) {
                m_error = QStringLiteral("unknown function \"%1\"").arg(name);
                return -1;
            }
            m_pos = paren + 1;
            // Arguments are collected locally first because a nested SUM inside an argument
            // appends its own list to m_args while it is parsed. Copying them afterwards keeps
            // this call's arguments contiguous, so Node a (first index) and b (count) can describe
            // them.
            std::vector<int> args;
            skipBlanks();
            // "SUM()" has zero arguments and evaluates to 0.
            if (m_pos < m_text.size() && m_text[m_pos] == ')') {
                ++m_pos;
            } else {
                for (;;) {
                    args.push_back(parseExpression());
                    skipBlanks();
                    if (!m_error.isEmpty())
                        return -1;
                    if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                        ++m_pos;
                        continue;
                    }
                    if (m_pos < m_text.size() && m_text[m_pos] == ')') {
                        ++m_pos;
                        break;
                    }
                    m_error = QStringLiteral("a \")\" is missing at %1").arg(m_pos + 1);
                    return -1;
                }
            }
            const int first = int(m_args.size());
            m_args.insert(m_args.end(), args.begin(), args.end());
            return add({Op::Sum, first, int(args.size())});
        }
        SheetRef ref;
        if (!parseRef(ref)) {
            m_error = QStringLiteral("\"%1\" is not a cell").arg(m_text.mid(m_pos, end - m_pos + 1));
            return -1;
        }
        // Blanks are allowed before ":", but m_pos moves past them only when a colon is actually
        // there.
        qsizetype colon = m_pos;
        while (colon < m_text.size() && m_text[colon].isSpace())
            ++colon;
        if (colon < m_text.size() && m_text[colon] == ':') {
            m_pos = colon + 1;
            skipBlanks();
            SheetRef other;
            if (!parseRef(other)) {
                m_error = QStringLiteral("a block needs a cell after \":\" at %1").arg(m_pos + 1);
                return -1;
            }
            // Rows and columns are ordered separately, so "B5:A1" becomes A1:B5.
            SheetRange range{{qMin(ref.row, other.row), qMin(ref.col, other.col)},
                             {qMax(ref.row, other.row), qMax(ref.col, other.col)}};
            m_ranges.push_back(range);
            return add({Op::Range, int(m_ranges.size()) - 1});
        }
        m_refs.push_back(ref);
        return add({Op::Ref, int(m_refs.size()) - 1});
    }
    m_error = QStringLiteral("unexpected \"%1\" at %2").arg(c).arg(m_pos + 1);
    return -1;
}

// An invalid formula yields 0 with "#NAME?" without touching m_nodes.
SheetValue SheetFormula::evaluate(const std::function<SheetValue(int, int)>& cell) const
{
    if (!isValid())
        return {0, QStringLiteral("#NAME?")};
    return eval(m_root, cell);
}

SheetValue SheetFormula::eval(int node, const std::function<SheetValue(int, int)>& cell) const
{
    const Node& n = m_nodes[node];
    switch (n.op) {
    case Op::Number:
        return {n.number};
    case Op::Ref: {
        const SheetRef& r = m_refs[n.a];
        return cell(r.row, r.col);
    }
    case Op::Range: {
        // A block outside SUM is the sum of its cells as well.
        const SheetRange& range = m_ranges[n.a];
        double total = 0;
        // Cells are read row by row; the first error cell ends the sum and is returned as it is.
        for (int row = range.first.row; row <= range.last.row; ++row)
            for (int col = range.first.col; col <= range.last.col; ++col) {
                const SheetValue v = cell(row, col);
                if (v.isError())
                    return v;
                total += v.number;
            }
        return {total};
    }
    case Op::Sum: {
        double total = 0;
        for (int i = 0; i < n.b; ++i) {
            const SheetValue v = eval(m_args[n.a + i], cell);
            if (v.isError())
                return v;
            total += v.number;
        }
        return {total};
    }
    case Op::Neg: {
        SheetValue v = eval(n.a, cell);
        v.number = -v.number;
        return v;
    }
    default:
        break;
    }
    // Only the binary operators reach this point. A left error is returned before the right side
    // is read at all.
    const SheetValue a = eval(n.a, cell);
    if (a.isError())
        return a;
    const SheetValue b = eval(n.b, cell);
    if (b.isError())
        return b;
    switch (n.op) {
    case Op::Add:
        return {a.number + b.number};
    case Op::Sub:
        return {a.number - b.number};
    case Op::Mul:
        return {a.number * b.number};
    default:
        // Division by exactly zero gives "#DIV/0!" with number 0.
        if (b.number == 0)
            return {0, QStringLiteral("#DIV/0!")};
        return {a.number / b.number};
    }
}

// Returns an empty string for an invalid formula.
QString SheetFormula::canonical(int rowOffset) const
{
    return isValid() ? print(m_root, rowOffset, 0) : QString();
}

QString SheetFormula::print(int node, int rowOffset, int parentPrecedence) const
{
    const Node& n = m_nodes[node];
    // Each printed row is shifted by rowOffset and the column is rewritten through columnName, so
    // "$b$3" with offset 1 prints as "B4", without its "$" markers.
    auto ref = [rowOffset](const SheetRef& r) { return columnName(r.col) + QString::number(r.row + rowOffset); };
    switch (n.op) {
    case Op::Number:
        // 17 significant digits let a double read back to the same value.
        return QString::number(n.number, 'g', 17);
    case Op::Ref:
        return ref(m_refs[n.a]);
    case Op::Range:
        return ref(m_ranges[n.a].first) + ':' + ref(m_ranges[n.a].last);
    case Op::Sum: {
        QStringList args;
        for (int i = 0; i < n.b; ++i)
            args << print(m_args[n.a + i], rowOffset, 0);
        return QStringLiteral("SUM(") + args.join(',') + ')';
    }
    case Op::Neg:
        // Precedence 3 brackets any binary operand, so -(a+b) keeps its brackets while -A1 needs
        // none.
        return '-' + print(n.a, rowOffset, 3);
    default:
        break;
    }
    // Example: a Mul node whose children are Add nodes prints each of them with parent precedence
    // 2, and since 1 < 2 they get brackets, giving "(D3+E3)*G3". A left child of equal precedence
    // needs none, so (a-b)-c prints as "a-b-c".
    const int precedence = (n.op == Op::Add || n.op == Op::Sub) ? 1 : 2;
    const QChar sign = n.op == Op::Add ? '+' : n.op == Op::Sub ? '-' : n.op == Op::Mul ? '*' : '/';
    // The right operand of - and / needs brackets at equal precedence: a-(b-c).
    const QString text = print(n.a, rowOffset, precedence) + sign + print(n.b, rowOffset, precedence + 1);
    return precedence < parentPrecedence ? '(' + text + ')' : text;
}

// Bijective base 26: "A" is 1, "Z" is 26 and "AB" is 1*26+2 = 28. Names longer than three letters
// return 0 at once; the largest three-letter value, "ZZZ" = 18278, is still above MaxCol and is
// rejected by parseRef.
int SheetFormula::columnNumber(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int col = 0;
    for (QChar c : letters) {
        if (!isAsciiLetter(c))
            return 0;
        col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return col;
}

// The inverse of columnNumber. For 28, (27)%26 = 1 gives "B", then col = 27/26 = 1 gives "A", so
// the result is "AB". Zero or a negative column gives an empty string.
QString SheetFormula::columnName(int col)
{
    QString name;
    while (col > 0) {
        const int rest = (col - 1) % 26;
        name.prepend(QChar('A' + rest));
        col = (col - 1) / 26;
    }
    return name;
}

} // namespace platform
