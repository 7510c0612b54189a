#pragma once
#include <QMetaType>
#include <QString>

namespace mdb {

// Column types of a desktop database, and the QVariant type of their values.
enum class MdbType {
    Boolean,  // bool; never null
    Byte,     // int, 0..255
    Integer,  // int, 16-bit
    Long,     // int, 32-bit
    Currency, // MdbCurrency
    Single,   // float
    Double,   // double
    DateTime, // QDateTime, in Qt::UTC, holding the stored wall-clock time
    Text,     // QString
    Memo,     // QString
    Ole,      // QByteArray
    Binary,   // QByteArray
    Guid,     // QString "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case
    Numeric,  // MdbDecimal, exact
    Other,    // QByteArray, the stored bytes of a type this reader does not know
};

struct MdbColumnInfo
{
    QString name;
    MdbType type = MdbType::Other;
    int size = 0;   // Text: most characters; fixed types: bytes; Memo, Ole, Boolean: 0
    int jetType = 0; // the code stored in the file
    int precision = 0; // Numeric: most digits
    int scale = 0;     // Numeric: digits after the point

    // "Text", "Long Integer", "Currency", ... as mdb-schema names them.
    static QString typeName(MdbType type);
    // The QVariant type of this column's values (also the type of its nulls).
    static QMetaType valueType(MdbType type);
    static MdbType fromJetType(int code);
};

} // namespace mdb
