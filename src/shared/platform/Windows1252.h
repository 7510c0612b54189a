#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code page of the exchange files, cover letters and older desktop files.
namespace platform::windows1252 {

// Characters outside the code page become "?"; *replaced (when given) counts them,
// a surrogate pair as one character.
QByteArray encode(QStringView text, qsizetype* replaced = nullptr);

// Every byte has a character: the five the code page leaves unassigned map to the
// control characters of the same value, as the code page's own converter does.
QString decode(QByteArrayView bytes);

}
