/*
 * Splits an exchange file into lines at carriage returns, reading 1 MiB blocks into a buffer whose
 * consumed front is dropped only when more is read. m_pos marks the first unread byte, and
 * m_dropLf carries a pending line-feed check across a block boundary; open, rewind and close each
 * reset both. countLines scans the bytes the same way without decoding them, so its count matches
 * what next delivers.
 */
#include "ExchangeLineReader.h"

#include "db/DbError.h"
#include "platform/Windows1252.h"

#include <cstring>

namespace {
// 1,048,576 bytes per read.
constexpr qint64 kBlock = 1 << 20;

[[noreturn]] void fail(const QFile& file)
{
    // Code -1 with the system's error text followed by the file name.
    throw db::DbError(-1, file.errorString() + QStringLiteral(": ") + file.fileName());
}
} // namespace

void ExchangeLineReader::open(const QString& path)
{
    // Closing first drops any buffered bytes of the previous file.
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        fail(m_file);
}

void ExchangeLineReader::close()
{
    if (m_file.isOpen())
        m_file.close();
    m_buffer.clear();
    m_pos = 0;
    m_dropLf = false;
}

void ExchangeLineReader::rewind()
{
    m_buffer.clear();
    m_pos = 0;
    m_dropLf = false;
    if (!m_file.seek(0))
        fail(m_file);
}

bool ExchangeLineReader::fill()
{
    // Removes the consumed bytes before appending, so the buffer holds only the unread tail plus
    // one new block.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const QByteArray more = m_file.read(kBlock);
    if (more.isEmpty()) {
        // An empty read counts as the end of the file unless the file reports an error.
        if (m_file.error() != QFileDevice::NoError)
            fail(m_file);
        return false;
    }
    m_buffer += more;
    return true;
}

bool ExchangeLineReader::next(QString& line)
{
    for (;;) {
        // Set after every carriage return: a line feed, possibly at the start of the next block,
        // belongs to that line end.
        if (m_dropLf) {
            if (m_pos >= m_buffer.size() && !fill())
                return false;
            if (m_buffer[m_pos] == '\n')
                ++m_pos;
            m_dropLf = false;
        }
        const char* start = m_buffer.constData() + m_pos;
        const qsizetype left = m_buffer.size() - m_pos;
        const void* cr = left > 0 ? std::memchr(start, '\r', size_t(left)) : nullptr;
        if (cr) {
            const qsizetype n = static_cast<const char*>(cr) - start;
            line = platform::windows1252::decode(QByteArrayView(start, n));
            // Moves past the carriage return; the line's bytes exclude it.
            m_pos += n + 1;
            m_dropLf = true;
            return true;
        }
        // With no carriage return left, reads another block and searches again from m_pos.
        if (!fill()) {
            // A file that ends right after a carriage return yields no extra empty line.
            if (m_pos >= m_buffer.size())
                return false;
            line = platform::windows1252::decode(QByteArrayView(m_buffer).sliced(m_pos));
            m_pos = m_buffer.size();
            return true;
        }
    }
}

qint64 ExchangeLineReader::countLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(file);
    qint64 lines = 0;
    bool afterCr = false; // the last byte seen was a carriage return
    bool open = false;    // a line has begun that no carriage return ended yet
    for (;;) {
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                fail(file);
            break;
        }
        const char* p = block.constData();
        const char* end = p + block.size();
        // A CRLF pair split across blocks: the line feed opening this block is skipped. For
        // example, "A\r\nB" counts 2.
        if (afterCr && *p == '\n')
            ++p;
        afterCr = false;
        while (p < end) {
            const void* cr = std::memchr(p, '\r', size_t(end - p));
            if (!cr) {
                open = true;
                break;
            }
            ++lines;
            open = false;
            p = static_cast<const char*>(cr) + 1;
            if (p == end)
                afterCr = true;
            else if (*p == '\n')
                ++p;
        }
    }
    // A final line without a carriage return still counts as one.
    return lines + (open ? 1 : 0);
}
