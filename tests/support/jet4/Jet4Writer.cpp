/*
 * Builds a database file of fixed-size pages for tests. Tables are declared with their columns.
 * Each added row is encoded into fixed bytes, variable values, an offset table and a null mask,
 * then packed into its table's open data page. Long values go into the row, into shared LVAL pages
 * or into chains of pages. Open pages stay in memory until they fill, then are written at their
 * number's offset. finish() must come last: it flushes open pages, adds the catalog table, places
 * usage-map rows, writes every table definition and the header page, then sizes and closes the
 * file.
 */
#include "Jet4Writer.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

// Offsets differ between the two layouts; everything else is shared.
struct Jet4Writer::Layout
{
    bool jet3;
    int pageSize;
    int rowCountOffset;
    // table definition
    int tdefRows, tdefType, tdefMaxCols, tdefVarCols, tdefCols, tdefUsedMap, tdefFreeMap,
        tdefColumnsStart;
    // column descriptor
    int colEntry, colNum, colVar, colRowNum, colFlags, colFixed, colSize;
    int headerMaskLength;

    // Row offset slots start two bytes after the row count, and maxRow is the page less the slot
    // start and one slot: with 4096-byte pages and the count at 12, a row may take 4096 - 14 - 2 =
    // 4080 bytes.
    int firstSlot() const { return rowCountOffset + 2; }
    int maxRow() const { return pageSize - firstSlot() - 2; }
};

namespace {

constexpr int maxRowsPerPage = 255; // a pointer to a row keeps its index in one byte
// Long values of up to this many bytes may sit inside the row itself, after their 12-byte header.
constexpr int inlineLongValue = 1024;
// OR'ed into a row's 16-bit offset slot; row starts stay below the page size, so they never reach
// these bits.
constexpr int deletedFlag = 0x8000;
constexpr int movedFlag = 0x4000;
// Set in the top bits of a long value's 32-bit length word; encodeLongValue keeps lengths under 1
// << 24, so they stay clear of these flags.
constexpr quint32 inlineFlag = 0x80000000u;
constexpr quint32 singleRowFlag = 0x40000000u;
constexpr quint32 systemObject = 0x80000000u;

// Writes v little-endian over two existing bytes at off; the array must already reach off + 1.
void put16(QByteArray& b, int off, quint32 v)
{
    b[off] = char(v & 0xFF);
    b[off + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray& b, int off, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[off + i] = char((v >> (8 * i)) & 0xFF);
}

void app16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void app32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Every error is raised as a std::runtime_error with the message, so callers have no return value
// to check, and pages already written stay in the file.
void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// Standard RC4: the key schedule permutes s using the key bytes cyclically, so the key must not be
// empty; then length keystream bytes are produced.
QByteArray rc4(const QByteArray& key, int length)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out(length, 0);
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = char(s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

// Windows-1252, the code page the Jet 3 files here declare.
int toCp1252(char16_t c)
{
    // Characters below 0x80 and from 0xA0 to 0xFF keep their value. The others are looked up among
    // the 32 characters the code page places at 0x80 to 0x9F, and -1 means there is none.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    static const char16_t high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (high[i] == c)
            return 0x80 + i;
    return -1;
}

// Only Text, Memo and Ole values live in a row's variable part; every other type takes a slot of
// fixed size.
bool isFixed(Jet4Writer::Type t)
{
    return t != Jet4Writer::Type::Text && t != Jet4Writer::Type::Memo
           && t != Jet4Writer::Type::Ole;
}

int fixedSizeOf(Jet4Writer::Type t)
{
    switch (t) {
    // A yes/no column takes no fixed bytes: its value is its bit in the row's null mask, set by
    // encodeRow.
    case Jet4Writer::Type::Boolean: return 0;
    case Jet4Writer::Type::Byte: return 1;
    case Jet4Writer::Type::Integer: return 2;
    case Jet4Writer::Type::Long:
    case Jet4Writer::Type::Single: return 4;
    case Jet4Writer::Type::Currency:
    case Jet4Writer::Type::Double:
    case Jet4Writer::Type::DateTime: return 8;
    case Jet4Writer::Type::Guid: return 16;
    case Jet4Writer::Type::Numeric: return 17;
    default: return 0;
    }
}

// A decimal as the file stores it: a sign byte (0x80 when negative), then
// the unscaled value as four little-endian 32-bit words, the most
// significant first. Returns why the text does not fit, or null.
const char* encodeNumeric(const QString& text, int precision, int scale, char* out)
{
    // Example: "-12.5" with precision 5 and scale 2 loses its sign and splits into "12" and "5".
    // The fraction is padded to "50", giving digits "1250", v = 1250 and 4 significant digits. The
    // sign byte becomes 0x80 and the words are 0, 0, 0, 1250.
    QString s = text.trimmed();
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative || s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? s : s.left(point);
    QString fraction = point < 0 ? QString() : s.mid(point + 1);
    if (fraction.size() > scale)
        return "more digits after the point than the column's scale";
    fraction += QString(scale - fraction.size(), QLatin1Char('0'));
    // Leading zeros are dropped but one is kept, so "0.5" keeps "0" as its whole part, while ".5"
    // is rejected below.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    const QString digits = whole + fraction;
    if (digits.isEmpty() || whole.isEmpty())
        return "not a decimal number";
    unsigned __int128 v = 0;
    int significant = 0;
    for (QChar c : digits) {
        if (!c.isDigit() || c.unicode() > '9')
            return "not a decimal number";
        v = v * 10 + unsigned(c.unicode() - '0');
        // Digits count as significant from the first non-zero one on: "0.05" with scale 2 counts
        // 1, and "100" counts 3.
        if (v != 0)
            ++significant;
    }
    if (significant > precision)
        return "more digits than the column's precision";
    // A value that comes out zero gets no sign bit, so "-0" and "0" encode alike.
    out[0] = char(negative && v != 0 ? 0x80 : 0);
    for (int k = 0; k < 4; ++k) {
        const auto word = quint32(v >> (32 * (3 - k)));
        for (int b = 0; b < 4; ++b)
            out[1 + 4 * k + b] = char((word >> (8 * b)) & 0xFF);
    }
    return nullptr;
}

} // namespace

Jet4Writer::Jet4Writer(const QString& path, Format format)
    : m_l(layoutFor(format)), m_file(path)
{
    // Truncate starts from an empty file. The map page, page 1, is only built in memory here;
    // finish() writes it, or placeMapRow does when it fills.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        fail(QStringLiteral("cannot create %1: %2").arg(path, m_file.errorString()));
    m_mapPage = std::make_unique<Page>();
    m_mapPage->number = 1;
    m_mapPage->bytes = QByteArray(m_l.pageSize, 0);
    m_mapPage->bytes[0] = 1;
    m_mapPage->bytes[1] = 1;
    m_mapPage->low = m_l.pageSize;
}

const Jet4Writer::Layout& Jet4Writer::layoutFor(Format f)
{
    // The values follow the order of Layout's fields: the format flag, page size and row-count
    // offset, then the table-definition offsets, the column-entry offsets and the header mask
    // length.
    static const Layout jet4{false, 4096, 12, 16, 40, 41, 43, 45, 55, 59, 63,
                                         25,    5,    7,  9,  15, 21, 23, 128};
    static const Layout jet3{true, 2048, 8,  12, 20, 21, 23, 25, 35, 39, 43,
                                         18,   1,    3,  5,  13, 14, 16, 126};
    return f == Format::Jet3 ? jet3 : jet4;
}

Jet4Writer::~Jet4Writer() = default;

// The value is the days from the base day plus the time of day as a fraction. Before the base day
// the fraction is subtracted, so 06:00 on the day before gives -1 - 0.25 = -1.25, and 18:00 on the
// day after gives 1.75. Only the date and time fields count, not the time zone.
double Jet4Writer::dateValue(const QDateTime& wallClock)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(wallClock.date());
    const double fraction = wallClock.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

quint32 Jet4Writer::allocPage()
{
    // Hands out page numbers in order without writing anything; a page reaches the file only
    // through writePage, and finish() sizes the file to m_pageCount pages.
    return m_pageCount++;
}

void Jet4Writer::writePage(quint32 number, const QByteArray& bytes)
{
    // Seeking to number times the page size lets pages be written out of order, as chains, maps
    // and definitions are.
    if (!m_file.seek(qint64(number) * m_l.pageSize) || m_file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
}

void Jet4Writer::flushPage(Page& p)
{
    writePage(p.number, p.bytes);
}

Jet4Writer::Page* Jet4Writer::newDataPage(Table& t)
{
    // The page names its table's first definition page at offset 4 and is listed in dataPages for
    // the usage map. The caller takes ownership of the raw pointer.
    auto* p = new Page;
    p->number = allocPage();
    p->bytes = QByteArray(m_l.pageSize, 0);
    p->bytes[0] = 1;
    p->bytes[1] = 1;
    put32(p->bytes, 4, t.tdefPages.first());
    p->low = m_l.pageSize;
    t.dataPages.push_back(p->number);
    return p;
}

bool Jet4Writer::fits(const Page& p, int rowSize, const Layout& l)
{
    // Both the row and one more two-byte slot must fit above the slot table. A fresh 4096-byte
    // page with slots from 14 takes a row of 4080 bytes, since 4096 - 4080 = 16 >= 14 + 2.
    return p.rows < maxRowsPerPage && p.low - rowSize >= l.firstSlot() + 2 * (p.rows + 1);
}

void Jet4Writer::putRow(Page& p, const QByteArray& row, int flags, const Layout& l)
{
    // Rows are packed downwards from the end of the page without gaps: a
    // row ends where the one before it starts.
    const int start = p.low - int(row.size());
    std::memcpy(p.bytes.data() + start, row.constData(), size_t(row.size()));
    // Example: the first 100-byte row on an empty 4096-byte page with slots at 14 starts at 3996.
    // The slot at 14 holds 3996 with the flags, and offset 2 gets the free space, 3996 - 16 =
    // 3980.
    put16(p.bytes, l.firstSlot() + 2 * p.rows, quint32(start | flags));
    ++p.rows;
    p.low = start;
    put16(p.bytes, l.rowCountOffset, quint32(p.rows));
    put16(p.bytes, 2, quint32(p.low - (l.firstSlot() + 2 * p.rows)));
}

quint32 Jet4Writer::placeRow(Table& t, std::unique_ptr<Page>& slot, const QByteArray& row,
                             int flags)
{
    // A row over maxRow could not fit even an empty page, so it is rejected before any page
    // changes.
    if (row.size() > m_l.maxRow())
        fail(QStringLiteral("a row of table %1 takes %2 bytes, more than a page holds")
                 .arg(t.name)
                 .arg(row.size()));
    // A full page is written out before a new one replaces it in slot; the last open page stays in
    // memory until finish().
    if (!slot || !fits(*slot, int(row.size()), m_l)) {
        if (slot)
            flushPage(*slot);
        slot.reset(newDataPage(t));
    }
    putRow(*slot, row, flags, m_l);
    // The returned pointer is the page number shifted left 8 bits with the row index in the low
    // byte, which is why a page holds at most 255 rows.
    return slot->number << 8 | quint32(slot->rows - 1);
}

quint32 Jet4Writer::storeLvalRow(const QByteArray& data)
{
    // Long values of all tables share these pages. The tag "LVAL" at offset 4 stands where a data
    // page names its table.
    if (!m_lval || !fits(*m_lval, int(data.size()), m_l)) {
        if (m_lval)
            flushPage(*m_lval);
        m_lval = std::make_unique<Page>();
        m_lval->number = allocPage();
        m_lval->bytes = QByteArray(m_l.pageSize, 0);
        m_lval->bytes[0] = 1;
        m_lval->bytes[1] = 1;
        m_lval->bytes.replace(4, 4, "LVAL");
        m_lval->low = m_l.pageSize;
    }
    putRow(*m_lval, data, 0, m_l);
    return m_lval->number << 8 | quint32(m_lval->rows - 1);
}

// Returns the 12-byte header a row stores for a long value: the length with its flags, then a row
// pointer or zero, then four zero bytes. There are three forms: the data appended inline, one row
// of a shared long-value page, or a chain of whole pages.
QByteArray Jet4Writer::encodeLongValue(const QByteArray& data, bool allowInline)
{
    QByteArray head;
    const auto length = quint32(data.size());
    if (length >= (1u << 24))
        fail(QStringLiteral("a long value of %1 bytes is over the 16 MB a file allows").arg(length));
    if (allowInline && data.size() <= inlineLongValue) {
        app32(head, length | inlineFlag);
        app32(head, 0);
        app32(head, 0);
        return head + data;
    }
    if (data.size() <= m_l.maxRow()) {
        // Small enough for one row of a page of long values, shared with others.
        app32(head, length | singleRowFlag);
        app32(head, storeLvalRow(data));
        app32(head, 0);
        return head;
    }
    // A chain: one row per page, each starting with a pointer to the next.
    const int piece = m_l.maxRow() - 4;
    // Example with 4096-byte pages: each piece holds 4080 - 4 = 4076 bytes, so 10000 bytes need 3
    // pages. All of them are allocated first so that each row can point to the next page; the last
    // row points to 0.
    const int count = int((data.size() + piece - 1) / piece);
    const quint32 first = m_pageCount;
    for (int i = 0; i < count; ++i)
        allocPage();
    for (int i = 0; i < count; ++i) {
        Page p;
        p.number = first + quint32(i);
        p.bytes = QByteArray(m_l.pageSize, 0);
        p.bytes[0] = 1;
        p.bytes[1] = 1;
        p.bytes.replace(4, 4, "LVAL");
        p.low = m_l.pageSize;
        QByteArray row;
        app32(row, i + 1 < count ? (first + quint32(i) + 1) << 8 : 0);
        row += data.mid(qsizetype(i) * piece, piece);
        putRow(p, row, 0, m_l);
        flushPage(p);
    }
    // A chain's header carries the bare length, with no flag bits, and row 0 of the first page.
    app32(head, length);
    app32(head, first << 8);
    app32(head, 0);
    return head;
}

QByteArray Jet4Writer::encodeText(const QString& s) const
{
    // The Jet3 layout stores one code page 1252 byte per character and fails on characters outside
    // it.
    if (m_l.jet3) {
        QByteArray out;
        for (QChar c : s) {
            const int b = toCp1252(c.unicode());
            if (b <= 0)
                fail(QStringLiteral("character U+%1 has no place in code page 1252")
                         .arg(c.unicode(), 4, 16, QLatin1Char('0')));
            out.append(char(b));
        }
        return out;
    }
    // Otherwise text is UTF-16LE or a packed form: bytes FF FE, then one byte per character, with
    // each 00 byte switching between one-byte and two-byte characters. "Hello" takes 10 bytes
    // plain and 7 packed; "A" takes 2 plain and 3 packed, so plain is kept.
    QByteArray plain;
    plain.reserve(s.size() * 2);
    bool compressible = true;
    for (QChar c : s) {
        app16(plain, c.unicode());
        // A 00 byte switches modes in compressed text, wherever it stands.
        if ((c.unicode() & 0xFF) == 0)
            compressible = false;
    }
    // Text starting with U+FEFF must be packed whatever m_compress says. If it also holds a
    // character with a zero low byte, no form can store it.
    const bool bomFirst = !s.isEmpty() && s.at(0).unicode() == 0xFEFF;
    if (!compressible) {
        if (bomFirst)
            fail(QStringLiteral("text starting with U+FEFF and holding a U+xx00 character "
                                "cannot be stored"));
        return plain;
    }
    // With m_compress off, text is stored plain unless it starts with U+FEFF.
    if (!m_compress && !bomFirst)
        return plain;
    QByteArray packed("\xFF\xFE", 2);
    bool oneByte = true;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u <= 0xFF) {
            if (!oneByte) {
                packed.append('\0');
                oneByte = true;
            }
            packed.append(char(u));
        } else {
            if (oneByte) {
                packed.append('\0');
                oneByte = false;
            }
            app16(packed, u);
        }
    }
    // Plain text that starts with U+FEFF would read as compressed.
    return bomFirst || packed.size() < plain.size() ? packed : plain;
}

// Row layout: the column count (one byte in the Jet3 layout, two otherwise), the fixed bytes, the
// variable values, their offset table and count, then the null mask. Offsets count from the row's
// first byte.
QByteArray Jet4Writer::assembleRow(const Table& t, const QByteArray& fixed,
                                   const QList<QByteArray>& varValues,
                                   const QList<bool>& present)
{
    const int ncols = int(t.cols.size());
    QByteArray r;
    if (m_l.jet3)
        r.append(char(ncols));
    else
        app16(r, quint32(ncols));
    r += fixed;
    const int V = t.varCount;
    if (V > 0) {
        QList<int> offs(V + 1);
        for (int k = 0; k < V; ++k) {
            offs[k] = int(r.size());
            r += varValues[k];
        }
        offs[V] = int(r.size());
        // Example: three columns, 4 fixed bytes and values of 3 and 5 bytes give offsets 6, 9 and
        // 14. The trailer holds 14, 9, 6 and the count 2 as 16-bit words, then one mask byte, 23
        // bytes in all.
        if (!m_l.jet3) {
            app16(r, quint32(offs[V]));
            for (int k = V - 1; k >= 0; --k)
                app16(r, quint32(offs[k]));
            app16(r, quint32(V));
        } else {
            // One byte per offset; the jump table holds where the offsets
            // pass each multiple of 256. A row that crosses into a new
            // 256-byte block only through its trailer gets one unused jump.
            const int E = offs[V];
            const int maskBytes = (ncols + 7) / 8;
            int J = 0;
            // J is the number of 256-byte boundaries the whole row crosses; counting them
            // lengthens the row, so J is iterated to a fixed point. Example: E = 300, V = 2 and
            // three columns: J = 0 gives length 305 and so J = 1, which gives 306 and stays at 1.
            for (;;) {
                const int len = E + (V + 1) + J + 1 + maskBytes;
                const int j2 = (len - 1) / 256;
                if (j2 == J)
                    break;
                J = j2;
            }
            const int needed = E / 256;
            if (needed != J && needed + 1 != J)
                fail(QStringLiteral("a Jet 3 row of table %1 has too many variable columns "
                                    "for its jump table")
                         .arg(t.name));
            if (V > 255)
                fail(QStringLiteral("too many variable columns"));
            QList<int> jumps(J, 0xFF);
            // Jump k is the index of the first offset at or past (k + 1) * 256; an unused jump
            // stays 0xFF.
            for (int k = 0; k < needed; ++k) {
                int i = 0;
                while (offs[i] < (k + 1) * 256)
                    ++i;
                jumps[k] = i;
            }
            // Only the low byte of each offset is stored, end first; the jumps supply the high
            // part.
            for (int k = V; k >= 0; --k)
                r.append(char(offs[k] & 0xFF));
            for (int k = J - 1; k >= 0; --k)
                r.append(char(jumps[k]));
            r.append(char(V));
        }
    }
    // Bit i is set for a present column, or for a yes/no column that is true.
    QByteArray mask((ncols + 7) / 8, 0);
    for (int i = 0; i < ncols; ++i)
        if (present[i])
            mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
    return r + mask;
}

// Converts one value per column into the fixed area or the variable list and sets the mask bits,
// then decides where long values go and assembles the row. A null value leaves its fixed bytes
// zero, its variable value empty and its bit clear.
QByteArray Jet4Writer::encodeRow(Table& t, const QVariantList& values)
{
    const int ncols = int(t.cols.size());
    if (values.size() != ncols)
        fail(QStringLiteral("table %1 has %2 columns, the row %3 values")
                 .arg(t.name)
                 .arg(ncols)
                 .arg(values.size()));
    QByteArray fixed(t.fixedSize, 0);
    QList<QByteArray> var(t.varCount);
    QList<QByteArray> longData(t.varCount);
    QList<bool> isLong(t.varCount, false);
    QList<bool> present(ncols, false);

    for (int i = 0; i < ncols; ++i) {
        const Col& c = t.cols[i];
        const QVariant& v = values[i];
        // An invalid QVariant and a null one both count as NULL.
        const bool null = !v.isValid() || v.isNull();
        auto bad = [&](const char* why) {
            fail(QStringLiteral("column %1 of table %2: %3").arg(c.def.name, t.name,
                                                                  QLatin1String(why)));
        };
        if (c.def.type == Type::Boolean) {
            if (null)
                bad("a yes/no value cannot be NULL");
            present[i] = v.toBool();
            continue;
        }
        if (null)
            continue;
        present[i] = true;
        char* f = fixed.data() + c.fixedOffset;
        bool ok = true;
        switch (c.def.type) {
        case Type::Byte: {
            const qlonglong n = v.toLongLong(&ok);
            if (!ok || n < 0 || n > 255)
                bad("not a byte");
            f[0] = char(n);
            break;
        }
        case Type::Integer: {
            const qlonglong n = v.toLongLong(&ok);
            if (!ok || n < -32768 || n > 32767)
                bad("not a 16-bit integer");
            const auto u = quint16(qint16(n));
            std::memcpy(f, &u, 2);
            break;
        }
        case Type::Long: {
            const qlonglong n = v.toLongLong(&ok);
            if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                bad("not a 32-bit integer");
            const auto u = quint32(qint32(n));
            std::memcpy(f, &u, 4);
            break;
        }
        // Doubles are scaled by 10000 and rounded, so 12.34 becomes 123400 units. Any other type
        // is taken as units already, so an integer 5 stores 5 units. The bound keeps llround
        // inside a 64-bit integer.
        case Type::Currency: {
            qint64 units;
            const int id = v.metaType().id();
            if (id == QMetaType::Double || id == QMetaType::Float) {
                const double x = v.toDouble() * 10000.0;
                if (!std::isfinite(x) || std::fabs(x) >= 9.2233720368547758e18)
                    bad("amount out of range");
                units = std::llround(x);
            } else {
                units = v.toLongLong(&ok);
                if (!ok)
                    bad("not an amount");
            }
            std::memcpy(f, &units, 8);
            break;
        }
        case Type::Single: {
            const float x = v.toFloat(&ok);
            if (!ok)
                bad("not a number");
            std::memcpy(f, &x, 4);
            break;
        }
        case Type::Double: {
            const double x = v.toDouble(&ok);
            if (!ok)
                bad("not a number");
            std::memcpy(f, &x, 8);
            break;
        }
        case Type::DateTime: {
            double x;
            const int id = v.metaType().id();
            // A double is stored as given; a date means midnight of that day; a date-time is
            // converted from its own date and time fields.
            if (id == QMetaType::Double)
                x = v.toDouble();
            else if (id == QMetaType::QDate)
                x = dateValue(QDateTime(v.toDate(), QTime(0, 0), Qt::UTC));
            else if (id == QMetaType::QDateTime)
                x = dateValue(v.toDateTime());
            else
                bad("not a date");
            std::memcpy(f, &x, 8);
            break;
        }
        case Type::Numeric:
            if (const char* why = encodeNumeric(v.toString(), c.def.precision, c.def.scale, f))
                bad(why);
            break;
        case Type::Guid: {
            const QUuid id = v.metaType().id() == QMetaType::QUuid ? v.toUuid() : QUuid(v.toString());
            // A null QUuid means the text did not parse, unless the text is the null QUuid's own
            // string form.
            if (id.isNull() && v.toString() != QUuid().toString())
                bad("not a GUID");
            // The first three groups little-endian, the rest as written.
            std::memcpy(f, &id.data1, 4);
            std::memcpy(f + 4, &id.data2, 2);
            std::memcpy(f + 6, &id.data3, 2);
            std::memcpy(f + 8, id.data4, 8);
            break;
        }
        case Type::Text: {
            const QString s = v.toString();
            // maxChars counts the UTF-16 code units of the text, checked before encoding.
            if (s.size() > c.def.maxChars)
                bad("text longer than the column");
            var[c.varIndex] = encodeText(s);
            break;
        }
        // Memo and Ole data are only collected here, since whether they stay inline depends on the
        // size of the whole row.
        case Type::Memo:
            isLong[c.varIndex] = true;
            longData[c.varIndex] = encodeText(v.toString());
            break;
        case Type::Ole:
            isLong[c.varIndex] = true;
            longData[c.varIndex] = v.toByteArray();
            break;
        case Type::Boolean:
            break;
        }
    }

    // Small long values stay in the row unless the row then outgrows its
    // page; the 12-byte placeholder stands for those that go elsewhere.
    bool allowInline = true;
    for (int pass = 0; pass < 2; ++pass) {
        QList<QByteArray> trial = var;
        for (int k = 0; k < t.varCount; ++k)
            if (isLong[k])
                trial[k] = allowInline && longData[k].size() <= inlineLongValue
                               ? QByteArray(12, 0) + longData[k]
                               : QByteArray(12, 0);
        if (assembleRow(t, fixed, trial, present).size() <= m_l.maxRow())
            break;
        allowInline = false;
    }
    // Encoding runs only once the decision is made, because it may write long-value rows and chain
    // pages.
    for (int k = 0; k < t.varCount; ++k)
        if (isLong[k])
            var[k] = encodeLongValue(longData[k], allowInline);
    return assembleRow(t, fixed, var, present);
}

// Checks the table and its columns, and gives fixed columns consecutive offsets and variable ones
// consecutive indexes, in declaration order. Any extra definition pages are reserved now: a
// definition's size depends only on its columns and their names, not on rows or maps, so the count
// holds at finish().
int Jet4Writer::addTableAt(const QString& name, const QList<Column>& columns, bool system,
                           quint32 tdefPage)
{
    if (m_finished)
        fail(QStringLiteral("the file is finished"));
    if (columns.isEmpty() || columns.size() > 255)
        fail(QStringLiteral("table %1 needs 1 to 255 columns").arg(name));
    // Names must be unique ignoring case, which also applies to the catalog, added the same way in
    // finish().
    for (const auto& other : m_tables)
        if (other->name.compare(name, Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("table %1 already exists").arg(name));
    auto t = std::make_unique<Table>();
    t->name = name;
    t->system = system;
    for (const Column& def : columns) {
        Col c;
        c.def = def;
        c.fixed = isFixed(def.type);
        if (c.fixed) {
            c.fixedOffset = t->fixedSize;
            c.fixedSize = fixedSizeOf(def.type);
            t->fixedSize += c.fixedSize;
        } else {
            c.varIndex = t->varCount++;
        }
        if (def.type == Type::Text && (def.maxChars < 1 || def.maxChars > 255))
            fail(QStringLiteral("text column %1 must hold 1 to 255 characters").arg(def.name));
        if (def.type == Type::Numeric
            && (def.precision < 1 || def.precision > 28 || def.scale < 0 || def.scale > def.precision))
            fail(QStringLiteral("numeric column %1 needs a precision of 1 to 28 and a scale up to it")
                     .arg(def.name));
        if ((def.type == Type::Numeric || def.type == Type::Guid) && m_l.jet3)
            fail(QStringLiteral("column %1: Jet 3 files have no such type").arg(def.name));
        t->cols << c;
    }
    // The first definition page identifies the table: its data pages name it, and its catalog row
    // uses it as the Id.
    t->tdefPages << tdefPage;
    const int extra = tdefPageCount(*t) - 1;
    for (int i = 0; i < extra; ++i)
        t->tdefPages << allocPage();
    m_tables.push_back(std::move(t));
    return int(m_tables.size()) - 1;
}

int Jet4Writer::addTable(const QString& name, const QList<Column>& columns, bool systemTable)
{
    if (m_finished)
        fail(QStringLiteral("the file is finished"));
    // The definition page is allocated when the table is added, before any of its data pages.
    return addTableAt(name, columns, systemTable, allocPage());
}

Jet4Writer::Table& Jet4Writer::table(int handle)
{
    if (m_finished || handle < 0 || handle >= int(m_tables.size()))
        fail(QStringLiteral("no table %1 to write to").arg(handle));
    return *m_tables[size_t(handle)];
}

void Jet4Writer::addRowAs(int handle, const QVariantList& values, int kind)
{
    // Kind 0 is a live row and kind 1 a deleted row that is not counted. Kind 2 is a moved row:
    // the row goes to the separate t.moved page stream marked deleted, and a 4-byte pointer to it,
    // flagged moved, takes its place in the main stream, counted once.
    Table& t = table(handle);
    const QByteArray row = encodeRow(t, values);
    if (kind == 0) {
        placeRow(t, t.current, row, 0);
        ++t.rowCount;
    } else if (kind == 1) {
        placeRow(t, t.current, row, deletedFlag);
    } else {
        const quint32 target = placeRow(t, t.moved, row, deletedFlag);
        QByteArray pointer;
        app32(pointer, target);
        placeRow(t, t.current, pointer, movedFlag);
        ++t.rowCount;
    }
}

void Jet4Writer::addRow(int table, const QVariantList& values)
{
    addRowAs(table, values, 0);
}

void Jet4Writer::addDeletedRow(int table, const QVariantList& values)
{
    addRowAs(table, values, 1);
}

void Jet4Writer::addMovedRow(int table, const QVariantList& values)
{
    addRowAs(table, values, 2);
}

// The stream's first 8 bytes are overwritten by the page header in writeTdef, so offset 8 holds
// the length after them. The table fields follow, then one entry per column, then the column
// names.
QByteArray Jet4Writer::tdefStream(const Table& t) const
{
    const Layout& l = m_l;
    QByteArray s(l.tdefColumnsStart, 0);
    s[0] = 2;
    s[1] = 1;
    put32(s, l.tdefRows, t.rowCount);
    s[l.tdefType] = char(t.system ? 0x53 : 0x4E);
    put16(s, l.tdefMaxCols, quint32(t.cols.size()));
    put16(s, l.tdefVarCols, quint32(t.varCount));
    put16(s, l.tdefCols, quint32(t.cols.size()));
    put32(s, l.tdefUsedMap, t.usedMap);
    put32(s, l.tdefFreeMap, t.freeMap);
    for (int i = 0; i < t.cols.size(); ++i) {
        const Col& c = t.cols[i];
        QByteArray e(l.colEntry, 0);
        e[0] = char(c.def.type);
        put16(e, l.colNum, quint32(i));
        put16(e, l.colVar, quint32(c.varIndex));
        put16(e, l.colRowNum, quint32(i));
        e[l.colFlags] = char(c.fixed ? 0x03 : 0x02);
        const bool text = c.def.type == Type::Text || c.def.type == Type::Memo;
        if (text && !l.jet3) {
            put16(e, 11, 0x0409); // sort order
            e[16] = 1;            // compressed text allowed
        }
        if (c.def.type == Type::Numeric) {
            e[11] = char(c.def.precision);
            e[12] = char(c.def.scale);
        }
        put16(e, l.colFixed, quint32(c.fixedOffset));
        int size = c.fixedSize;
        // A text column's size is its capacity in bytes: one per character in the Jet3 layout, two
        // otherwise.
        if (c.def.type == Type::Text)
            size = l.jet3 ? c.def.maxChars : 2 * c.def.maxChars;
        put16(e, l.colSize, quint32(size));
        s += e;
    }
    for (const Col& c : t.cols) {
        if (l.jet3) {
            const QByteArray name = encodeText(c.def.name);
            if (name.size() > 255)
                fail(QStringLiteral("column name too long"));
            s.append(char(name.size()));
            s += name;
        } else {
            // Outside the Jet3 layout a name is its byte length followed by uncompressed UTF-16LE.
            app16(s, quint32(c.def.name.size() * 2));
            for (QChar ch : c.def.name)
                app16(s, ch.unicode());
        }
    }
    put32(s, 8, quint32(s.size() - 8));
    return s;
}

int Jet4Writer::tdefPageCount(const Table& t) const
{
    // The first page carries pageSize bytes of the stream and each further page pageSize - 8,
    // rounded up. A 5000-byte stream on 4096-byte pages leaves 904 bytes, and (904 + 4087) / 4088
    // = 1 more page.
    const int size = int(tdefStream(t).size());
    if (size <= m_l.pageSize)
        return 1;
    const int rest = size - m_l.pageSize;
    return 1 + (rest + m_l.pageSize - 9) / (m_l.pageSize - 8);
}

void Jet4Writer::writeTdef(const Table& t)
{
    // One byte stream over a chain of pages; each continuation page starts
    // with its own 8-byte header.
    const QByteArray s = tdefStream(t);
    qsizetype pos = 0;
    for (int i = 0; i < t.tdefPages.size(); ++i) {
        QByteArray page(m_l.pageSize, 0);
        // Offset 2 gets the page's unused bytes and offset 4 the next definition page, 0 on the
        // last.
        const int headerSize = i == 0 ? 0 : 8;
        const qsizetype n = std::min<qsizetype>(s.size() - pos, m_l.pageSize - headerSize);
        std::memcpy(page.data() + headerSize, s.constData() + pos, size_t(n));
        pos += n;
        page[0] = 2;
        page[1] = 1;
        put16(page, 2, quint32(m_l.pageSize - headerSize - n));
        put32(page, 4, i + 1 < t.tdefPages.size() ? t.tdefPages[i + 1] : 0);
        writePage(t.tdefPages[i], page);
    }
}

QByteArray Jet4Writer::usedMapRow(Table& t)
{
    QByteArray row;
    const std::vector<quint32>& pages = t.dataPages;
    // Inline form: a 0 byte, the first data page, then one bit per page counted from it, used
    // while the bits fit in a row. Example: pages 5, 6 and 9 give first 5 and the single byte 0x13
    // (bits 0, 1 and 4).
    const int inlineBits = (m_l.maxRow() - 5) * 8;
    // A table without data pages gets an inline map starting at page 0 with no bits.
    if (pages.empty()) {
        row.append('\0');
        app32(row, 0);
        return row;
    }
    const quint32 first = pages.front();
    const quint32 last = pages.back();
    // m_indirectMaps forces the indirect form even for a map that would fit.
    if (!m_indirectMaps && last - first < quint32(inlineBits)) {
        row.append('\0');
        app32(row, first);
        QByteArray bits(int((last - first) / 8 + 1), 0);
        for (quint32 p : pages)
            bits[int((p - first) / 8)] = char(bits[int((p - first) / 8)] | (1 << ((p - first) % 8)));
        return row + bits;
    }
    // Indirect: entry k names a map page whose bits cover pages
    // k*B .. k*B+B-1, B being the bits of one page after its 4-byte header.
    const quint32 perPage = quint32(m_l.pageSize - 4) * 8;
    // With 4096-byte pages, B is 4092 * 8 = 32736. One entry is written for each block up to the
    // last page's block, and 0 for a block with no pages. Map pages are allocated and written at
    // once, because their numbers go into the row.
    const quint32 entries = last / perPage + 1;
    row.append('\1');
    for (quint32 k = 0; k < entries; ++k) {
        QByteArray map(m_l.pageSize, 0);
        bool any = false;
        for (quint32 p : pages)
            if (p / perPage == k) {
                const quint32 bit = p % perPage;
                map[int(4 + bit / 8)] = char(map[int(4 + bit / 8)] | (1 << (bit % 8)));
                any = true;
            }
        if (!any) {
            app32(row, 0);
            continue;
        }
        map[0] = 5;
        map[1] = 1;
        const quint32 number = allocPage();
        writePage(number, map);
        app32(row, number);
    }
    return row;
}

quint32 Jet4Writer::placeMapRow(const QByteArray& row)
{
    // Map rows of all tables are packed into page 1 and then into new map pages. Each returned
    // pointer goes into a table definition's used-map or free-map field.
    if (!fits(*m_mapPage, int(row.size()), m_l)) {
        flushPage(*m_mapPage);
        const quint32 number = allocPage();
        m_mapPage = std::make_unique<Page>();
        m_mapPage->number = number;
        m_mapPage->bytes = QByteArray(m_l.pageSize, 0);
        m_mapPage->bytes[0] = 1;
        m_mapPage->bytes[1] = 1;
        m_mapPage->low = m_l.pageSize;
    }
    putRow(*m_mapPage, row, 0, m_l);
    return m_mapPage->number << 8 | quint32(m_mapPage->rows - 1);
}

void Jet4Writer::writeHeader()
{
    // The magic string is copied with its closing NUL; byte 0x14 tells the two layouts apart.
    QByteArray h(m_l.pageSize, 0);
    h[1] = 1;
    const char magic[] = "Standard Jet DB";
    std::memcpy(h.data() + 4, magic, sizeof magic);
    h[0x14] = char(m_l.jet3 ? 0 : 1);
    // The block at 0x18 is stored masked with a fixed RC4 key; the database
    // key inside it must come out 0, or readers decrypt every page.
    QByteArray plain(m_l.headerMaskLength, 0);
    // Offsets inside plain are header offsets less 0x18; bytes not set here stay zero before
    // masking.
    put16(plain, 0x3C - 0x18, 1252); // code page
    if (m_l.jet3)
        put16(plain, 0x3A - 0x18, 0x0409);
    else
        put16(plain, 0x6E - 0x18, 0x0409);
    const QByteArray stream = rc4(QByteArray("\xC7\xDA\x39\x6B", 4), m_l.headerMaskLength);
    for (int i = 0; i < m_l.headerMaskLength; ++i)
        h[0x18 + i] = char(plain[i] ^ stream[i]);
    writePage(0, h);
}

void Jet4Writer::finish()
{
    // Calling finish() a second time does nothing.
    if (m_finished)
        return;
    // Counted before the catalog is added, so the loop below does not list the catalog again; its
    // own row comes first, with Id 2, the definition page it is given.
    const int userTables = int(m_tables.size());
    for (auto& t : m_tables) {
        if (t->current)
            flushPage(*t->current);
        if (t->moved)
            flushPage(*t->moved);
    }
    if (m_lval)
        flushPage(*m_lval);

    // The catalog comes last: its rows name the definition page of every table.
    const int catalog = addTableAt(QStringLiteral("MSysObjects"),
                                   {{QStringLiteral("Id"), Type::Long},
                                    {QStringLiteral("ParentId"), Type::Long},
                                    {QStringLiteral("Name"), Type::Text, 128},
                                    {QStringLiteral("Type"), Type::Integer},
                                    {QStringLiteral("DateCreate"), Type::DateTime},
                                    {QStringLiteral("DateUpdate"), Type::DateTime},
                                    {QStringLiteral("Flags"), Type::Long},
                                    {QStringLiteral("LvProp"), Type::Ole}},
                                   true, 2);
    const QDateTime stamp(QDate(2024, 1, 1), QTime(12, 0));
    auto catalogRow = [&](quint32 id, const QString& name, quint32 flags) {
        // Each catalog row takes a table's first definition page as its Id, parent 0, type 1, one
        // fixed creation and update stamp, and no LvProp. Id and flags pass through qint32 so that
        // they fit the Long columns.
        addRow(catalog, {qlonglong(qint32(id)), 0, name, 1, stamp, stamp,
                         qlonglong(qint32(flags)), QVariant()});
    };
    catalogRow(2, QStringLiteral("MSysObjects"), systemObject);
    for (int i = 0; i < userTables; ++i)
        catalogRow(m_tables[size_t(i)]->tdefPages.first(), m_tables[size_t(i)]->name,
                   m_tables[size_t(i)]->system ? systemObject : 0);
    Table& cat = *m_tables[size_t(catalog)];
    if (cat.current)
        flushPage(*cat.current);

    // A free map with no pages: the inline form starting at page 0 with no bits.
    QByteArray freeRow(1, '\0');
    app32(freeRow, 0);
    for (auto& t : m_tables) {
        // Maps must be placed before writeTdef, since each definition stores their row pointers;
        // usedMapRow may itself allocate and write map pages.
        t->usedMap = placeMapRow(usedMapRow(*t));
        t->freeMap = placeMapRow(freeRow);
    }
    flushPage(*m_mapPage);
    for (auto& t : m_tables)
        writeTdef(*t);
    // The header goes last, and the file then ends exactly after the last allocated page.
    writeHeader();
    if (!m_file.resize(qint64(m_pageCount) * m_l.pageSize) || !m_file.flush())
        fail(QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString()));
    m_file.close();
    m_finished = true;
}
