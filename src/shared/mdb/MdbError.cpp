/*
 * Turns an error kind, file name, detail and, for a missing column, the table name into one
 * sentence with the file name in quotes. The constructor stores that sentence as text() and its
 * UTF-8 form as what().
 */
#include "MdbError.h"

namespace mdb {

static QString compose(MdbError::Kind kind, const QString& file, const QString& detail,
                       const QString& table)
{
    const QString f = QLatin1Char('"') + file + QLatin1Char('"');
    switch (kind) {
    case MdbError::FileNotFound:
        return QStringLiteral("The file %1 does not exist.").arg(f);
    case MdbError::NotADatabase:
        // An empty detail leaves the sentence without the ": reason" tail.
        return QStringLiteral("The file %1 is not a desktop database (.mdb) file%2.")
            .arg(f, detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
    case MdbError::Damaged:
        return QStringLiteral("The desktop database %1 is damaged: %2.").arg(f, detail);
    case MdbError::NoSuchTable:
        return QStringLiteral("The desktop database %1 has no table \"%2\".").arg(f, detail);
    case MdbError::NoSuchColumn:
        return QStringLiteral("The table \"%1\" of the desktop database %2 has no column \"%3\".")
            .arg(table, f, detail);
    case MdbError::ReadFailed:
        return QStringLiteral("The desktop database %1 cannot be read: %2.").arg(f, detail);
    }
    // Reached only for a value outside the enumerators; the bare detail is returned.
    return detail;
}

MdbError::MdbError(Kind kind, const QString& fileName, const QString& detail, const QString& table)
    : std::runtime_error(compose(kind, fileName, detail, table).toStdString()),
      m_kind(kind), m_fileName(fileName), m_detail(detail),
      m_text(compose(kind, fileName, detail, table))
{
}

} // namespace mdb
