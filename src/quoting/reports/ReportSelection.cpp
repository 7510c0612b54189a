/*
 * Builds a report's record selection as a list of field conditions and renders it as formula text,
 * one test per condition joined with " and ". The customer and date helpers each return a
 * Selection, which callers join with +=. readDate turns typed month/day/year text into a date,
 * reading two-digit years into a fixed century window.
 */
#include "ReportSelection.h"

#include <QRegularExpression>

namespace reports {

namespace {

// An op with no case here gives empty text.
QString opText(Condition::Op op)
{
    switch (op) {
    case Condition::Op::Equal: return QStringLiteral("=");
    case Condition::Op::AtLeast: return QStringLiteral(">=");
    case Condition::Op::Below: return QStringLiteral("<");
    case Condition::Op::AtMost: return QStringLiteral("<=");
    case Condition::Op::StartsWith: return QStringLiteral("startswith");
    }
    return {};
}

Condition condition(const QString& query, const QString& field, Condition::Op op, const QVariant& value)
{
    return {query, field, op, value};
}

} // namespace

QString Condition::formula() const
{
    QString literal;
    // Dates go out unpadded, so the fifth of March is Date ( Y,3,5 ); any other value goes out as
    // its text in single quotes.
    if (value.typeId() == QMetaType::QDate) {
        const QDate d = value.toDate();
        literal = QStringLiteral("Date ( %1,%2,%3 )").arg(d.year()).arg(d.month()).arg(d.day());
    } else {
        literal = QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    }
    return QStringLiteral("{%1.%2} %3 %4").arg(query, field, opText(op), literal);
}

QString Selection::formula() const
{
    QStringList parts;
    for (const Condition& c : conditions)
        parts << c.formula();
    // An empty selection gives an empty formula.
    return parts.join(QStringLiteral(" and "));
}

Selection& Selection::operator+=(const Selection& other)
{
    conditions += other.conditions;
    return *this;
}

Selection customerRange(const QString& query, const QString& field, const QString& startLetter,
                        const QString& endLetter)
{
    Selection s;
    // The start letter is upper-cased, so "b" selects from "B".
    s.conditions << condition(query, field, Condition::Op::AtLeast, startLetter.toUpper());
    const QString end = endLetter.toUpper();
    // Names compare without regard to case; past "Z" there is no letter whose names could follow.
    if (end != QLatin1String("Z") && !end.isEmpty())
        s.conditions << condition(query, field, Condition::Op::Below, QString(QChar(end.at(0).unicode() + 1)));
    return s;
}

Selection customerNamed(const QString& query, const QString& field, const QString& name)
{
    return {{condition(query, field, Condition::Op::Equal, name)}};
}

Selection customerStartingWith(const QString& query, const QString& field, const QString& prefix)
{
    return {{condition(query, field, Condition::Op::StartsWith, prefix)}};
}

Selection dateRange(const QString& query, const QString& field, const QDate& first, const QDate& last)
{
    return {{condition(query, field, Condition::Op::AtLeast, first), condition(query, field, Condition::Op::AtMost, last)}};
}

Selection quarter(const QString& query, const QString& field, int year, int quarterNumber)
{
    // Quarter 2 starts on the first of month 4; three months on, less a day, ends it on the
    // thirtieth of month 6.
    const QDate first(year, 3 * (quarterNumber - 1) + 1, 1);
    return dateRange(query, field, first, first.addMonths(3).addDays(-1));
}

QDate readDate(const QString& text)
{
    // Surrounding whitespace is allowed; three-digit years do not match and give an invalid date.
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // Two-digit years as the workstation read them: 00 to 29 this century, 30 to 99 the last.
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    // Numbers that fit the form but make no date, such as 2/30, give an invalid QDate.
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

} // namespace reports
