/*
 * Reads one comma-split line of an exchange file into a new ImportRow, following the field layouts
 * that the constructor turns into ReadField entries. Each entry holds the row field to fill, an
 * optional second field that gets the same value, and flags for skipping the division of amounts
 * or keeping the row after a failure. read walks the pieces and layouts together and converts each
 * piece by its layout type (N, B, D or text). columnValue then coerces the result to the column's
 * type and throws ColumnError when it cannot. The answer on dividing amounts is asked through the
 * context once and kept in its two shared integers for the rest of the file.
 */
#include "CommaLineParser.h"

#include "GetWoID.h"
#include "ImportValues.h"
#include "basAutoMappings.h"

#include "db/ColumnValue.h"
#include "db/DbError.h"

#include <cmath>

using namespace importvalues;

namespace {

// Put between the lines of the question about dividing amounts.
const QString kLineEnd = QStringLiteral("\r\n");

// An error on the column being read, with the description the person sees.
struct ColumnError
{
    // Reaches the caller as Result.error when the line is refused.
    QString description;
};

const QString kTypeMismatch = QStringLiteral("Type mismatch");

} // namespace

bool CommaLineParser::isText(const db::Column& c)
{
    // Only these two types are cut to the column's width by cutText.
    return c.type == db::ColumnType::Text || c.type == db::ColumnType::Memo;
}

namespace {

// The columns whose numbers are never amounts.
bool undivided(const QString& column)
{
    // Compared upper-cased, so "Qty" matches as well; read never divides these by 100.
    static const QStringList names = {"CURMETER", "QTY", "REGHOURS", "OTHOURS", "TRAVELHOURS"};
    return names.contains(column.toUpper());
}

// Columns whose unreadable value ends the reading of the line but keeps what was read.
bool tolerated(const QString& column)
{
    // Compared upper-cased; read returns the row with the fields read before the failing piece.
    static const QStringList names = {"CUSADDR2", "PMSERIESCODE", "SERIESCODE", "CUSCOUNTY", "CONTACTPHONE", "CONTACTPOSITION"};
    return names.contains(column.toUpper());
}

// Columns that a file's value fills besides its own.
QString alsoWritten(const QString& column)
{
    // Exact, case-sensitive names; the constructor resolves the returned name to a second row
    // field, and an empty text means there is none.
    if (column == QLatin1String("worec1.WONbr"))
        return QStringLiteral("summary.WONbr");
    if (column == QLatin1String("CustUNo"))
        return QStringLiteral("CUSTU#");
    if (column == QLatin1String("SerialNo"))
        return QStringLiteral("Serial");
    if (column == QLatin1String("CustomerSerialNo"))
        return QStringLiteral("FleetNo");
    if (column == QLatin1String("CustomerNo"))
        return QStringLiteral("CustNo");
    return {};
}

// The shared rule of what a column takes: a value it refuses is an error on the column.
QVariant fitted(const db::Column& c, QVariant v)
{
    // An empty text from db::fitToColumn means the value fits; anything else is the reason, shown
    // after "The value of " and the column name.
    const QString why = db::fitToColumn(c, v);
    if (!why.isEmpty())
        throw ColumnError{QStringLiteral("The value of ") + c.name + QLatin1Char(' ') + why};
    return v;
}

QString amountText(double v)
{
    // Fixed two decimals for the examples in the question, so 1250 / 100 gives "12.50".
    return QString::number(v, 'f', 2);
}

} // namespace

QString CommaLineParser::valueText(const QVariant& v)
{
    // Doubles keep 15 significant digits, so 12.5 gives "12.5" and 0.1 gives "0.1".
    switch (v.typeId()) {
    case QMetaType::QDateTime: return generalDate(v.toDateTime());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

CommaLineParser::CommaLineParser(const ImportTarget& target, const QStringList& layouts)
    : m_target(target)
{
    for (const QString& text : layouts) {
        ReadField layout;
        layout.name = layoutFieldName(text);
        layout.type = layoutType(text);
        // A negative index means the target has no column for the layout, and read skips its
        // piece.
        layout.field = m_target.fieldIndex(basAutoMappings::fieldName(layout.name));
        layout.undivided = undivided(layout.name);
        layout.tolerated = tolerated(layout.name);
        // For WONbr_Match the second field receives the work order key that read looks up, since
        // the number itself has no column.
        const QString second = layout.name == QLatin1String("WONbr_Match") ? QStringLiteral("WOId") : alsoWritten(layout.name);
        // -1 when there is no second column to fill.
        layout.second = second.isEmpty() ? -1 : m_target.fieldIndex(basAutoMappings::fieldName(second));
        m_read << layout;
    }
}

QString CommaLineParser::cutText(const db::Column& column, const QString& piece)
{
    // The cut comes before the trim, so leading blanks count toward the width: with size 5, "
    // ABCDEFG" gives "ABCD".
    if (isText(column) && column.size > 0 && piece.size() > column.size)
        return trimBlanks(piece.left(column.size));
    return trimBlanks(piece);
}

namespace {

// Coerces a read value to the column's kind, throwing ColumnError with "Type mismatch" or
// "Overflow" when it cannot.
QVariant columnValue(const db::Column& c, const QVariant& v)
{
    const int type = v.typeId();
    switch (c.type) {
    case db::ColumnType::Text:
    case db::ColumnType::Memo:
        // Text columns take the value's text form, so a boolean becomes "True" or "False" before
        // the width check.
        return fitted(c, CommaLineParser::valueText(v));
    case db::ColumnType::Real:
        if (type == QMetaType::Double)
            return fitted(c, v);
        // A boolean or a parsed string goes straight back without passing through fitted.
        if (type == QMetaType::Bool)
            return v.toBool() ? 1.0 : 0.0;
        if (type == QMetaType::QString)
            if (const auto n = number(v.toString()))
                return *n;
        throw ColumnError{kTypeMismatch};
    case db::ColumnType::DateTime:
        if (type == QMetaType::QDateTime)
            return fitted(c, v);
        if (type == QMetaType::QString)
            if (const auto d = date(v.toString()))
                return *d;
        throw ColumnError{kTypeMismatch};
    case db::ColumnType::Blob:
        // No read value is ever stored in a binary column.
        throw ColumnError{kTypeMismatch};
    // Every remaining column type is treated as an integer of the width chosen below.
    default: {
        double n = 0;
        if (type == QMetaType::Double)
            n = v.toDouble();
        else if (type == QMetaType::Bool)
            n = v.toBool() ? 1 : 0;
        else if (type == QMetaType::QString && number(v.toString()))
            n = *number(v.toString());
        else if (type == QMetaType::LongLong || type == QMetaType::Int)
            n = double(v.toLongLong());
        else
            throw ColumnError{kTypeMismatch};
        // Uses the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives 4.
        n = std::nearbyint(n);
        // SmallInt allows up to 32767, BigInt up to 9.2e18 and any other type up to 2147483647;
        // for example, 40000 in a SmallInt column throws "Overflow".
        const double limit = c.type == db::ColumnType::SmallInt ? 32767.0 : c.type == db::ColumnType::BigInt ? 9.2e18 : 2147483647.0;
        if (std::fabs(n) > limit)
            throw ColumnError{QStringLiteral("Overflow")};
        return qint64(n);
    }
    }
}

} // namespace

CommaLineParser::Result CommaLineParser::read(const QString& line, const QStringList& pieces, const Context& context) const
{
    // A blank line gives neither row nor error, so the caller skips it without refusing it.
    if (trimBlanks(line).isEmpty())
        return {};
    ImportRow row(m_target.fields().size());
    const int layouts = int(m_read.size());
    // Stops at the shorter of layouts and pieces: extra pieces are ignored, and fields without a
    // piece stay unset.
    for (int i = 0; i < layouts && i < pieces.size(); ++i) {
        const ReadField& layout = m_read[i];
        const QString& name = layout.name;
        const QChar type = layout.type;
        const QString& piece = pieces[i];
        const int f = layout.field;
        try {
            if (type == QLatin1Char('N')) {
                if (f < 0)
                    continue;
                const std::optional<double> read = number(piece);
                if (!read)
                    throw ColumnError{kTypeMismatch};
                double value = *read;
                if (!layout.undivided) {
                    // Asked only for an amount without '.', when the file has no answer yet (both
                    // integers 0) and the value is not zero. A piece "1250" shows $12.50 against
                    // $1250.00.
                    if (!piece.contains(QLatin1Char('.')) && context.fileAmountMode == 0 && context.amountAnswer == 0 && value != 0) {
                        const QString question =
                            QStringLiteral("Warning - The importing amounts have no decimal indication.") + kLineEnd
                            + QStringLiteral("Based on the sample imported, do the imported amounts need to be divided by 100 to store correctly?") + kLineEnd
                            + QStringLiteral("Answering 'Yes',  amounts will be stored with a 2 position decimal -  Ex: $") + amountText(value / 100) + kLineEnd
                            + QStringLiteral("Answering 'No', the amounts will be stored as is -") + QString(30, QLatin1Char(' ')) + QStringLiteral("Ex: $") + amountText(value);
                        // Both shared integers become 1 (divide) or 2 (keep), so no later line
                        // asks again.
                        if (context.divideAmounts(question)) {
                            context.fileAmountMode = context.amountAnswer = 1;
                            value /= 100;
                        } else {
                            context.fileAmountMode = context.amountAnswer = 2;
                        }
                    } else if (context.fileAmountMode == 1 && context.amountAnswer == 1) {
                        value /= 100;
                    }
                }
                row[f] = columnValue(*m_target.fields()[f].column, value);
            } else if (type == QLatin1Char('B')) {
                // True only for the exact piece "True"; any other text, such as "true" or " True",
                // stores false.
                if (f >= 0)
                    row[f] = columnValue(*m_target.fields()[f].column, piece == QLatin1String("True"));
            } else {
                // This layout is never read into the row.
                if (name == QLatin1String("cuspartspercent"))
                    continue;
                // WONbr_Match is read even with no field of its own, because its key goes to the
                // second field.
                const bool match = name == QLatin1String("WONbr_Match");
                if (!match && f < 0)
                    continue;
                // The work order number is only trimmed, since it has no column of its own to cut
                // to.
                const QString value = match ? trimBlanks(piece) : cutText(*m_target.fields()[f].column, piece);
                // An empty piece leaves the field unset, except SerialNo, which stores "NotFound".
                if (value.isEmpty()) {
                    if (name == QLatin1String("SerialNo"))
                        row[f] = columnValue(*m_target.fields()[f].column, QStringLiteral("NotFound"));
                    continue;
                }
                if (match) {
                    qint64 id = exchange::kMissingWorkOrder;
                    try {
                        // A database error is turned into a ColumnError, so it follows the same
                        // keep-or-refuse rule as a bad value.
                        id = context.workOrderId(value);
                    } catch (const db::DbError& e) {
                        throw ColumnError{e.description()};
                    }
                    if (id == exchange::kMissingWorkOrder)
                        return {};
                    const int wo = layout.second;
                    if (wo >= 0)
                        row[wo] = columnValue(*m_target.fields()[wo].column, double(id));
                    continue;
                }
                // An unreadable date becomes invalidDate() here rather than a type mismatch.
                const QVariant v = type == QLatin1Char('D') ? QVariant(date(value).value_or(invalidDate())) : QVariant(value);
                row[f] = columnValue(*m_target.fields()[f].column, v);
                const int f2 = layout.second;
                if (f2 >= 0) {
                    const db::Column& c2 = *m_target.fields()[f2].column;
                    // A text value is cut again to the second column's width, which can differ
                    // from the first column's.
                    row[f2] = columnValue(c2, v.typeId() == QMetaType::QString ? QVariant(cutText(c2, value)) : v);
                }
            }
        } catch (const ColumnError& e) {
            // A failure on a tolerated column or on the last layout keeps the fields read so far;
            // any other failure refuses the line with its description.
            if (layout.tolerated || i == layouts - 1)
                return {row, {}};
            return {std::nullopt, e.description};
        }
    }
    return {row, {}};
}
