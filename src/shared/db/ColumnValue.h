#pragma once
#include "Schema.h"

#include <QString>
#include <QVariant>

namespace db {

// Whether a column of the shared database can take a value brought from outside (a file, an older
// database), decided here once so that every backend gives the same result: SQLite would keep
// "Triplex" in a whole-number column and cut a text at a NUL, PostgreSQL refuses both.
//
// On success the value is put in the form the column stores on both backends (a text that reads
// as a number becomes the number, a number for a text column its shortest text) and the result is
// empty; otherwise the value is left alone and the result says why the column refuses it. Null
// passes (the database decides on a column that requires a value).
QString fitToColumn(const Column& column, QVariant& value);

// "why" as one message naming where the value was going: the table, the row's key as the caller
// names it (e.g. "serialnumber SN-100"), the column and the value.
QString refusedValueText(const QString& table, const QString& rowKey, const QString& column, const QVariant& value,
                         const QString& why);

// A Null of the column type, so that every backend knows what it binds.
QVariant nullOf(ColumnType type);

// Null as the ODBC driver of Qt binds it: a null string, byte array, date or time is Null too.
bool isNullValue(const QVariant& value);

// True when a text holds a character the database cannot store: NUL, or half of a surrogate pair.
bool hasUnstorableCharacter(const QString& text);

// A value's text as the shared database's texts hold numbers and dates: the shortest digits of a
// number, a date as M/d/yyyy with h:mm:ss AM/PM after it when it has a time of day.
QString valueText(const QVariant& value);

} // namespace db
