#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace reports {

// One test of a report's record selection: a field of the report's query against a value. The
// value reaches the database as a bound parameter, never as statement text.
struct Condition
{
    enum class Op {
        Equal,      // text
        AtLeast,    // text or date (from the start of that day)
        Below,      // text
        AtMost,     // date (through the end of that day)
        StartsWith, // text
    };
    QString query; // the report's query name, as the catalogue gives it
    QString field;
    Op op = Op::Equal;
    QVariant value; // QString or QDate

    bool operator==(const Condition&) const = default;
    // The test in the report formula language: {Q.F} >= 'B', {Q.D} <= Date ( 2026,3,31 ).
    QString formula() const;
};

// The records a report shows: every condition holds. Empty: every record.
struct Selection
{
    QList<Condition> conditions;

    bool isEmpty() const { return conditions.isEmpty(); }
    // The conditions' formulas joined by " and ": the wizard's record selection formula.
    QString formula() const;
    Selection& operator+=(const Selection& other);
};

// The customer parts of the wizard's selection.
// Names from the start letter up to, not including, the letter after the end letter (B to D:
// every name from "B" up to "E"); the end letter Z leaves the top open.
Selection customerRange(const QString& query, const QString& field, const QString& startLetter,
                        const QString& endLetter);
Selection customerNamed(const QString& query, const QString& field, const QString& name);
Selection customerStartingWith(const QString& query, const QString& field, const QString& prefix);

// The date parts: both days included.
Selection dateRange(const QString& query, const QString& field, const QDate& first, const QDate& last);
// Quarter 1 to 4 of a year.
Selection quarter(const QString& query, const QString& field, int year, int quarterNumber);

// A date as typed into a date box: month/day/year with a two- or four-digit year; invalid when
// it is none.
QDate readDate(const QString& text);

} // namespace reports
