#pragma once
#include "db/Schema.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Source values as the conversion's destination columns take them, and the destination's
// tables and columns as the copy names them.
namespace conversion {

// The date that the date text of a value names: the value's date in the years 1901 to 2049, else
// 1 January 1900.
QDate dateOfText(const QVariant& value);
// A value's text as a log line or a text column shows it.
QString valueText(const QVariant& v);
// A source value as the destination column takes it. What cannot be converted goes as it is, for
// db::fitToColumn to refuse.
QVariant toColumn(const QVariant& v, db::ColumnType type);
bool isNullValue(const QVariant& v);
bool isText(db::ColumnType type);
// A test value as the database compares it: letter case and blanks at the end do not count, and a
// Null is the empty text.
QString keyPart(const QVariant& v, db::ColumnType type);

struct Dest
{
    QString name;
    db::ColumnType type;
    bool hasDefault = false;
    const db::Column* column = nullptr;
};

// Throw std::runtime_error naming what the shared database lacks.
const db::Table& destTable(const QString& name);
Dest destColumn(const db::Table& t, const QString& name);

} // namespace conversion
