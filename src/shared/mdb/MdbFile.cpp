#include "MdbFile.h"
#include "HelperSession.h"
#include "Wire.h"

#include <QFile>
#include <QFileInfo>

namespace mdb {

namespace {

// What a Jet file shows in its first bytes: page type 0, the engine's name
// at offset 4, the version at 0x14.
void checkHeader(const QString& fileName, QFile& file, MdbFile::Format& format)
{
    const QByteArray head = file.read(0x20);
    if (head.size() < 0x20 || head.at(0) != 0
        || (!head.mid(4, 16).startsWith(QByteArrayLiteral("Standard Jet DB"))
            && !head.mid(4, 16).startsWith(QByteArrayLiteral("Standard ACE DB"))))
        throw MdbError(MdbError::NotADatabase, fileName, QString());
    const int version = static_cast<unsigned char>(head.at(0x14));
    if (version > 6)
        throw MdbError(MdbError::NotADatabase, fileName,
                       QStringLiteral("unknown version %1").arg(version));
    format = version == 0 ? MdbFile::Format::Jet3
             : version == 1 ? MdbFile::Format::Jet4
                            : MdbFile::Format::Ace;
    const qint64 pageSize = version == 0 ? 2048 : 4096;
    const qint64 size = file.size();
    // A database is whole pages, and the catalog's definition is on page 2.
    if (size < 3 * pageSize)
        throw MdbError(MdbError::Damaged, fileName,
                       QStringLiteral("the file is truncated (only %1 bytes)").arg(size));
    if (size % pageSize != 0)
        throw MdbError(MdbError::Damaged, fileName,
                       QStringLiteral("the file is truncated (%1 bytes, not a whole number of "
                                      "%2-byte pages)")
                           .arg(size)
                           .arg(pageSize));
}

} // namespace

MdbFile::MdbFile(const QString& fileName) : m_fileName(fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        throw MdbError(MdbError::FileNotFound, fileName, QString());
    if (info.isDir())
        throw MdbError(MdbError::NotADatabase, fileName, QStringLiteral("it is a folder"));
    m_path = info.absoluteFilePath();
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            throw MdbError(MdbError::ReadFailed, fileName, file.errorString());
        checkHeader(fileName, file, m_format);
    }

    HelperSession session(fileName, {QStringLiteral("schema"), m_path});
    for (;;) {
        const char tag = session.nextTag();
        if (tag == wire::End)
            break;
        if (tag != wire::Table)
            session.streamFailed(false, true);
        Entry e;
        e.info = session.readTable(e.problem);
        m_tables << e;
    }
    session.end();
}

QStringList MdbFile::tableNames() const
{
    QStringList names;
    for (const Entry& e : m_tables)
        names << e.info.name();
    return names;
}

bool MdbFile::hasTable(const QString& name) const
{
    for (const Entry& e : m_tables)
        if (e.info.name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const MdbFile::Entry& MdbFile::entry(const QString& name) const
{
    for (const Entry& e : m_tables) {
        if (e.info.name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!e.problem.isEmpty())
            throw MdbError(MdbError::Damaged, m_fileName,
                           QStringLiteral("table \"%1\": %2").arg(e.info.name(), e.problem));
        return e;
    }
    throw MdbError(MdbError::NoSuchTable, m_fileName, name);
}

MdbTableInfo MdbFile::table(const QString& name) const
{
    return entry(name).info;
}

MdbRowReader MdbFile::readRows(const QString& table) const
{
    return MdbRowReader(m_fileName, m_path, entry(table).info.name());
}

} // namespace mdb
