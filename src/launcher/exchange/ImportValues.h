#pragma once
#include "platform/DateText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Texts of the exchange files turned into values, as the import reads them.
namespace importvalues {

// Blanks (spaces only, as the files' writers pad) removed at both ends.
QString trimBlanks(const QString& text);

// A number in the files' form: "." as the decimal sign, no grouping, an optional sign.
std::optional<double> number(const QString& text);

// Dates as the files write them: month/day/year with a two- or four-digit year, optionally
// followed by the time of day (h:mm[:ss] with AM or PM, or 24-hour). Two-digit years 00 to 29 are
// 2000 to 2029, 30 to 99 are 1930 to 1999.
std::optional<QDateTime> date(const QString& text);
// The date that stands for a text that is no date.
QDateTime invalidDate();
// The general date text the files and the logs use: 3/5/2004, or 3/5/2004 2:05:00 PM.
using platform::generalDate;

// Splits a pipe line: item 0 the whole text without blanks at its ends, then the pieces. A
// piece keeps the blanks before its delimiter; the blanks after a delimiter go; an empty last
// piece adds nothing. Nothing (std::nullopt) for a text of blanks.
std::optional<QStringList> parseParams(const QString& text, QChar delimiter);

// The column of a field layout "Column,width,type".
QString layoutFieldName(const QString& layout);
// Its type letter: the last character.
QChar layoutType(const QString& layout);

} // namespace importvalues
