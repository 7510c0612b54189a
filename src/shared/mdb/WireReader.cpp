/*
 * Reads typed values from the helper's stream through one buffer. need() moves the unread tail to
 * the front and reads from the process until enough bytes are there; the readers then copy out and
 * advance. length() rejects oversized counts as garbled.
 */
#include "WireReader.h"
#include "HelperProcess.h"

namespace mdb {

namespace {
constexpr qsizetype chunk = 256 * 1024;
constexpr quint32 longestValue = 64u << 20; // a long value holds at most 16 MB
}

WireReader::WireReader(HelperProcess& process) : m_process(process), m_buf(chunk, Qt::Uninitialized)
{
}

void WireReader::need(qsizetype n)
{
    if (m_end - m_pos >= n)
        return;
    // Keep the unread tail, make room, and read until n bytes are there.
    const qsizetype have = m_end - m_pos;
    // Example: 3 unread bytes at position 100 and a request for 8 move those bytes to the start,
    // then reads fill from offset 3 until at least 8 are buffered.
    if (m_pos > 0) {
        std::memmove(m_buf.data(), m_buf.constData() + m_pos, static_cast<size_t>(have));
        m_pos = 0;
        m_end = have;
    }
    if (m_buf.size() < n)
        m_buf.resize(std::max(n, chunk));
    while (m_end < n) {
        const qint64 got = m_process.read(m_buf.data() + m_end, m_buf.size() - m_end);
        // Zero bytes means the stream ended early; a negative result is reported as timed out.
        if (got <= 0)
            throw Stopped{got < 0};
        m_end += got;
    }
}

quint32 WireReader::length()
{
    const quint32 n = u32();
    if (n > longestValue)
        throw Garbled{};
    return n;
}

QString WireReader::str()
{
    const quint32 n = length();
    need(n);
    const QString s = QString::fromUtf8(m_buf.constData() + m_pos, n);
    m_pos += n;
    return s;
}

QString WireReader::utf16()
{
    const quint32 n = length();
    need(qsizetype(n) * 2);
    QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
    std::memcpy(s.data(), m_buf.constData() + m_pos, size_t(n) * 2);
    m_pos += qsizetype(n) * 2;
    return s;
}

QByteArray WireReader::bytes()
{
    const quint32 n = length();
    need(n);
    QByteArray b(m_buf.constData() + m_pos, n);
    m_pos += n;
    return b;
}

} // namespace mdb
