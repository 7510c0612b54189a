/*
 * Collects values as their raw in-memory bytes, with strings and byte runs after a u32 length, in
 * a buffer that flush sends to one descriptor; flush ends the process when writing fails. While a
 * record opened by begin() is open, put() grows the buffer instead of flushing, so rollback() can
 * cut the record off before any of it is sent.
 */
#include "WireWriter.h"
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace mdb::wire {

WireWriter::WireWriter(int fd) : m_fd(fd), m_buf(256 * 1024)
{
}

WireWriter::~WireWriter()
{
    flush();
}

void WireWriter::put(const void* data, std::size_t n)
{
    const char* p = static_cast<const char*>(data);
    // Grows to hold the whole record, e.g. a 262144-byte buffer with 262000 used and 1000 more to
    // add grows to 524288.
    if (m_recordStart != noRecord && m_used + n > m_buf.size())
        m_buf.resize(std::max(m_buf.size() * 2, m_used + n));
    while (n > 0) {
        if (m_used == m_buf.size())
            flush();
        const std::size_t room = std::min(n, m_buf.size() - m_used);
        std::memcpy(m_buf.data() + m_used, p, room);
        m_used += room;
        p += room;
        n -= room;
    }
}

void WireWriter::str(const std::string& utf8)
{
    u32(static_cast<std::uint32_t>(utf8.size()));
    put(utf8.data(), utf8.size());
}

void WireWriter::utf16(const char16_t* units, std::size_t count)
{
    u32(static_cast<std::uint32_t>(count));
    // count is in UTF-16 units; twice as many bytes follow the length.
    put(units, count * sizeof(char16_t));
}

void WireWriter::bytes(const void* data, std::size_t count)
{
    u32(static_cast<std::uint32_t>(count));
    put(data, count);
}

void WireWriter::begin()
{
    // Send what is complete while it is safe to, so that records seldom
    // have to grow the buffer.
    if (m_used > m_buf.size() / 2)
        flush();
    m_recordStart = m_used;
}

void WireWriter::commit()
{
    m_recordStart = noRecord;
}

void WireWriter::rollback()
{
    if (m_recordStart != noRecord)
        m_used = m_recordStart;
    m_recordStart = noRecord;
}

void WireWriter::flush()
{
    std::size_t done = 0;
    while (done < m_used) {
        // A short write leaves the rest for the next pass of the loop.
        const ssize_t n = ::write(m_fd, m_buf.data() + done, m_used - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(0); // nobody reads any more
        done += static_cast<std::size_t>(n);
    }
    m_used = 0;
}

} // namespace mdb::wire
