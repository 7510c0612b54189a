#include "MdbFile.h"
#include "HelperSession.h"
#include "Wire.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mdb {

namespace {

// Opens the file for reading without waiting: a named pipe would block the
// open until something writes to it. Throws MdbError for anything but a
// readable regular file.
int openRegularFile(const QString& fileName, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (fileName.isEmpty())
        throw MdbError(MdbError::FileNotFound, fileName, QString());
    struct stat st{};
    if (::stat(native.constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            throw MdbError(MdbError::FileNotFound, fileName, QString());
        throw MdbError(MdbError::ReadFailed, fileName, QString::fromLocal8Bit(std::strerror(error)));
    }
    if (S_ISDIR(st.st_mode))
        throw MdbError(MdbError::NotADatabase, fileName, QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        throw MdbError(MdbError::NotADatabase, fileName, QStringLiteral("it is not a regular file"));
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw MdbError(MdbError::ReadFailed, fileName, QString::fromLocal8Bit(std::strerror(errno)));
    // It may have been replaced between the two looks.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw MdbError(MdbError::NotADatabase, fileName, QStringLiteral("it is not a regular file"));
    }
    return fd;
}

// What a Jet file shows in its first bytes: page type 0, the engine's name
// at offset 4, the version at 0x14.
void checkHeader(const QString& fileName, int fd, MdbFile::Format& format)
{
    char head[0x20];
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    struct stat st{};
    if (got < 0 || ::fstat(fd, &st) != 0)
        throw MdbError(MdbError::ReadFailed, fileName, QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray h(head, int(got));
    if (h.size() < 0x20 || h.at(0) != 0
        || (!h.mid(4, 16).startsWith(QByteArrayLiteral("Standard Jet DB"))
            && !h.mid(4, 16).startsWith(QByteArrayLiteral("Standard ACE DB"))))
        throw MdbError(MdbError::NotADatabase, fileName, QString());
    const int version = static_cast<unsigned char>(h.at(0x14));
    if (version > 6)
        throw MdbError(MdbError::NotADatabase, fileName,
                       QStringLiteral("unknown version %1").arg(version));
    format = version == 0 ? MdbFile::Format::Jet3
             : version == 1 ? MdbFile::Format::Jet4
                            : MdbFile::Format::Ace;
    // The catalog's definition is on page 2. Bytes after the last whole
    // page are left alone; a page cut short counts as missing, and a table
    // that needs it is reported truncated when it is read.
    const qint64 pageSize = version == 0 ? 2048 : 4096;
    if (st.st_size < 3 * pageSize)
        throw MdbError(MdbError::Damaged, fileName,
                       QStringLiteral("the file is truncated (only %1 bytes)").arg(st.st_size));
}

} // namespace

MdbFile::MdbFile(const QString& fileName) : m_fileName(fileName)
{
    m_path = QFileInfo(fileName).absoluteFilePath();
    const int fd = openRegularFile(fileName, m_path);
    try {
        checkHeader(fileName, fd, m_format);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);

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
