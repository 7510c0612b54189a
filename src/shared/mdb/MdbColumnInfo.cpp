/*
 * Turns the column type codes sent by the reader into MdbType, then gives each MdbType a display
 * name and the Qt type its cells hold. Codes with no case become Other, which shows as "Unknown"
 * and holds a QByteArray. Byte, Integer and Long share int, and Text, Memo and Replication ID are
 * all held as QString.
 */
#include "MdbColumnInfo.h"
#include "MdbCurrency.h"
#include "MdbDecimal.h"
#include "Wire.h"
#include <QByteArray>
#include <QDateTime>

namespace mdb {

QString MdbColumnInfo::typeName(MdbType type)
{
    switch (type) {
    case MdbType::Boolean: return QStringLiteral("Boolean");
    case MdbType::Byte: return QStringLiteral("Byte");
    case MdbType::Integer: return QStringLiteral("Integer");
    case MdbType::Long: return QStringLiteral("Long Integer");
    case MdbType::Currency: return QStringLiteral("Currency");
    case MdbType::Single: return QStringLiteral("Single");
    case MdbType::Double: return QStringLiteral("Double");
    case MdbType::DateTime: return QStringLiteral("DateTime");
    case MdbType::Text: return QStringLiteral("Text");
    case MdbType::Memo: return QStringLiteral("Memo/Hyperlink");
    case MdbType::Ole: return QStringLiteral("OLE");
    case MdbType::Binary: return QStringLiteral("Binary");
    case MdbType::Guid: return QStringLiteral("Replication ID");
    case MdbType::Numeric: return QStringLiteral("Numeric");
    case MdbType::Other: break;
    }
    // Reached for Other and for any value outside the enum.
    return QStringLiteral("Unknown");
}

QMetaType MdbColumnInfo::valueType(MdbType type)
{
    switch (type) {
    case MdbType::Boolean: return QMetaType::fromType<bool>();
    case MdbType::Byte:
    case MdbType::Integer:
    case MdbType::Long: return QMetaType::fromType<int>();
    case MdbType::Currency: return QMetaType::fromType<MdbCurrency>();
    case MdbType::Single: return QMetaType::fromType<float>();
    case MdbType::Double: return QMetaType::fromType<double>();
    case MdbType::Numeric: return QMetaType::fromType<MdbDecimal>();
    case MdbType::DateTime: return QMetaType::fromType<QDateTime>();
    case MdbType::Text:
    case MdbType::Memo:
    case MdbType::Guid: return QMetaType::fromType<QString>();
    case MdbType::Ole:
    case MdbType::Binary:
    case MdbType::Other: return QMetaType::fromType<QByteArray>();
    }
    // Covers values outside the enum, which get raw bytes like Other.
    return QMetaType::fromType<QByteArray>();
}

MdbType MdbColumnInfo::fromJetType(int code)
{
    switch (code) {
    case wire::Bool: return MdbType::Boolean;
    case wire::Byte: return MdbType::Byte;
    case wire::Int: return MdbType::Integer;
    case wire::Long:
    // Complex is shown and held as a Long integer.
    case wire::Complex: return MdbType::Long;
    case wire::Money: return MdbType::Currency;
    case wire::Float: return MdbType::Single;
    case wire::Double: return MdbType::Double;
    case wire::DateTime: return MdbType::DateTime;
    case wire::Binary: return MdbType::Binary;
    case wire::Text: return MdbType::Text;
    case wire::Ole: return MdbType::Ole;
    case wire::Memo: return MdbType::Memo;
    case wire::Guid: return MdbType::Guid;
    case wire::Numeric: return MdbType::Numeric;
    // Any code not listed, including ones added to the stream later, becomes Other.
    default: return MdbType::Other;
    }
}

} // namespace mdb
