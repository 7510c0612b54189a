/*
 * Converts text to and from the single-byte code page, one character per byte. byteFor finds a
 * character's byte for encode: characters below 0x80 and from 0xA0 to 0xFF are their own byte, and
 * the rest are looked up in High. decode reads each byte in 0x80..0x9F through High and takes
 * every other byte as the character of the same value.
 */
#include "platform/Windows1252.h"

namespace platform::windows1252 {
namespace {

// 0x80..0x9F; the rest of the page is Latin-1.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns the byte for one UTF-16 unit, or -1 when the code page has none. Any surrogate half
// always gives -1.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

}

// The output starts one byte per UTF-16 unit and is cut down afterwards. For example, "a", a
// surrogate pair and "b" are 4 units but give 3 bytes "a?b", with *replaced 1.
QByteArray encode(QStringView text, qsizetype* replaced)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    qsizetype missing = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int b = byteFor(c.unicode());
        if (b >= 0) {
            *to++ = char(b);
            continue;
        }
        ++missing;
        *to++ = '?';
        // Skipping the low half makes a pair yield one "?" rather than two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    out.truncate(to - out.constData());
    if (replaced)
        *replaced = missing;
    return out;
}

QString decode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    // Each byte gives exactly one character, so the result is as long as the input.
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *to++ = QChar(b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char16_t(b));
    }
    return out;
}

}
