/*
 * Holds one HelperProcess and a WireReader over it as a session about one file, turning every
 * failure into an MdbError that names the file. The constructor starts the helper and expects a
 * Hello message followed by a version byte. nextTag then yields message tags, converting the
 * helper's Error messages into typed MdbErrors, and readTable decodes the body of a table message.
 * A stalled or garbled stream goes through streamFailed, which ends the helper, gathers how it
 * ended and its last diagnostic lines, and throws.
 */
#include "HelperSession.h"
#include "MdbError.h"
#include "Wire.h"
#include <stdexcept>

namespace mdb {

HelperSession::HelperSession(const QString& fileName, const QStringList& arguments)
    : m_fileName(fileName), m_wire(m_process)
{
    try {
        m_process.start(arguments);
    } catch (const std::runtime_error& e) {
        // A helper that cannot be started is reported as ReadFailed.
        throw MdbError(MdbError::ReadFailed, fileName, QString::fromLocal8Bit(e.what()));
    }
    // Any first message other than Hello counts as garbled, which kills the helper.
    if (nextTag() != wire::Hello)
        streamFailed(false, true);
    try {
        m_jetVersion = m_wire.u8();
    } catch (const WireReader::Stopped& s) {
        streamFailed(s.timedOut, false);
    }
}

char HelperSession::nextTag()
{
    try {
        const char tag = static_cast<char>(m_wire.u8());
        if (tag != wire::Error)
            return tag;
        // An error message carries a kind byte followed by its text.
        const auto kind = static_cast<wire::ErrorKind>(m_wire.u8());
        const QString message = m_wire.str();
        // The helper is collected without a kill before the exception leaves, so it is not left
        // running.
        m_process.finish(false);
        switch (kind) {
        case wire::ErrorKind::NotADatabase:
            throw MdbError(MdbError::NotADatabase, m_fileName, message);
        case wire::ErrorKind::Damaged:
            throw MdbError(MdbError::Damaged, m_fileName, message);
        case wire::ErrorKind::NoSuchTable:
            throw MdbError(MdbError::NoSuchTable, m_fileName, message);
        case wire::ErrorKind::CannotOpen:
        // CannotOpen, Usage and any kind value not listed here all end as ReadFailed.
        case wire::ErrorKind::Usage:
            break;
        }
        throw MdbError(MdbError::ReadFailed, m_fileName, message);
    } catch (const WireReader::Stopped& s) {
        streamFailed(s.timedOut, false);
    } catch (const WireReader::Garbled&) {
        streamFailed(false, true);
    }
}

MdbTableInfo HelperSession::readTable(QString& problem)
{
    try {
        const QString name = m_wire.str();
        // Fields must be read in the order the helper writes them: name, row count, column count,
        // then per column name, type byte, size, precision and scale, and last the problem text.
        const qint64 rowCount = m_wire.u32();
        const int n = m_wire.u16();
        QList<MdbColumnInfo> columns;
        columns.reserve(n);
        for (int i = 0; i < n; ++i) {
            MdbColumnInfo c;
            c.name = m_wire.str();
            c.jetType = m_wire.u8();
            c.type = MdbColumnInfo::fromJetType(c.jetType);
            c.size = m_wire.u16();
            c.precision = m_wire.u8();
            c.scale = m_wire.u8();
            columns << c;
        }
        problem = m_wire.str();
        return MdbTableInfo(name, columns, rowCount);
    } catch (const WireReader::Stopped& s) {
        // streamFailed never returns, so no value is needed after either handler.
        streamFailed(s.timedOut, false);
    } catch (const WireReader::Garbled&) {
        streamFailed(false, true);
    }
}

void HelperSession::end()
{
    m_process.finish(false);
}

void HelperSession::stop()
{
    m_process.finish(true);
}

void HelperSession::streamFailed(bool timedOut, bool garbled)
{
    // On a timeout read has already sent SIGKILL; finish(true) reaps the child. The message gives
    // seconds, so 60000 ms reads as 60.
    if (timedOut) {
        m_process.finish(true);
        throw MdbError(MdbError::Damaged, m_fileName,
                       QStringLiteral("reading it made no progress for %1 seconds")
                           .arg(HelperProcess::silenceTimeoutMs() / 1000.0));
    }
    // Let a crashed helper be collected with its own exit status before
    // anything is killed.
    const QString how = m_process.finish(garbled);
    QString detail = QStringLiteral("reading it failed");
    if (garbled)
        detail += QStringLiteral(": the reading program xwmdbread sent garbled data");
    else if (!how.isEmpty())
        detail += QStringLiteral(": the reading program xwmdbread ") + how;
    // The helper's last one or two lines of diagnostics are appended when it wrote any.
    const QString said = m_process.stderrTail();
    if (!said.isEmpty())
        detail += QStringLiteral("; its last words: ") + said;
    throw MdbError(MdbError::Damaged, m_fileName, detail);
}

} // namespace mdb
