/*
 * Runs a SQL statement through the ODBC handle beneath a Qt database connection and reads its rows
 * in blocks of up to 256 per fetch, each column bound to a buffer of its own. BlockReader's
 * constructor binds the parameters, runs the statement, describes each column and binds a Buffer
 * for it. next() then copies values from the current block into a FetchedRows, fetching the next
 * block when the current one is used up and reading any value too long for its buffer separately.
 * FetchedRows keeps the values as raw bytes in one array, with an end offset and a null flag per
 * value, and makes QVariants only in value() or toRecordSet(). selectInBlocks reads all rows at
 * once, or in batches of 1000 between checks of a stop flag.
 */
#include "BlockSelect.h"
#include "DbError.h"
#include "Sql.h"

#include <QSqlDriver>
#include <sql.h>
#include <sqlext.h>
#include <QDateTime>
#include <QHash>
#include <mutex>
#include <cstring>
#include <limits>
#include <vector>

namespace db {

namespace {

// Wide buffers from the driver are turned into QString by reinterpreting them as char16_t, which
// holds only when both types have the same size; the build fails otherwise.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

// Rows asked of the driver per SQLFetchScroll; the constructor drops this to 1 when the driver
// cannot read long values inside a block, or refuses the array size.
constexpr SQLULEN kRowsPerFetch = 256;
// Characters (bytes for binary values) a buffer holds; a longer value is read apart from its block.
constexpr SQLULEN kBuffered = 255;

// Owns one ODBC statement handle for its lifetime; copying is deleted so that the handle is freed
// once, in the destructor.
class Statement
{
public:
    explicit Statement(SQLHANDLE hdbc)
    {
        // There is no statement handle yet to ask for a diagnostic, so the error carries only this
        // text.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &m_h)))
            throw DbError(-1, "Could not allocate a statement");
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, m_h); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT handle() const { return m_h; }

    // Throws the driver's first diagnostic record.
    [[noreturn]] void fail() const
    {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[1024] = {};
        SQLSMALLINT len = 0;
        // len counts the whole message, which may be longer than the buffer, so it is clamped to
        // 1023 characters to stay inside text.
        SQLGetDiagRecW(SQL_HANDLE_STMT, m_h, 1, state, &native, text, 1024, &len);
        throw DbError(int(native), QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::min<int>(len, 1023)));
    }

private:
    SQLHSTMT m_h = SQL_NULL_HSTMT;
};

using Kind = FetchedRows::Kind;

// One bound column: the driver writes rowsPerFetch values of width bytes each, one after another,
// into data, and the length or SQL_NULL_DATA of each into indicators.
struct Buffer
{
    Kind kind;
    SQLSMALLINT cType;
    SQLLEN width = 0; // bytes per row
    std::unique_ptr<char[]> data; // not cleared: the driver writes what is read
    std::vector<SQLLEN> indicators;
};

// Columns of any other type are read as text.
Kind kindOf(SQLSMALLINT type)
{
    switch (type) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT: case SQL_BIT:
        return Kind::Integer;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL:
        return Kind::Real;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP:
        return Kind::Timestamp;
    case SQL_TYPE_DATE: case SQL_DATE:
        return Kind::Date;
    case SQL_TYPE_TIME: case SQL_TIME:
        return Kind::Time;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
        return Kind::Binary;
    default:
        return Kind::Utf8Text; // or Utf16Text, as the driver gives texts
    }
}

// Whether the driver hands texts over as UTF-8 when asked for narrow characters: for most drivers
// that is their own form, and costs half as much to read as wide characters. It depends on the
// driver and the program's locale, so it is asked once per driver by reading a text back.
bool narrowTextIsUtf8(SQLHANDLE hdbc)
{
    // SQLGetInfoW gives the string length in bytes, so len is halved to characters and clamped to
    // the 255 the buffer holds.
    SQLWCHAR driver[256] = {};
    SQLSMALLINT len = 0;
    SQLGetInfoW(hdbc, SQL_DRIVER_NAME, driver, sizeof driver, &len);
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(driver), std::min<int>(len / 2, 255));
    // The cache is shared by all connections; the probe runs under the lock, so two threads never
    // probe the same driver at once.
    static std::mutex lock;
    static QHash<QString, bool> known;
    const std::lock_guard<std::mutex> guard(lock);
    const auto it = known.constFind(name);
    if (it != known.cend())
        return *it;
    bool utf8 = false;
    try {
        Statement st(hdbc);
        // The two characters take 5 bytes in UTF-8, so a 16-byte buffer holds them with the
        // terminator; ind is clamped to 0..15 to stay inside value.
        std::u16string sql = u"SELECT 'é€'";
        char value[16] = {};
        SQLLEN ind = 0;
        utf8 = SQL_SUCCEEDED(SQLExecDirectW(st.handle(), reinterpret_cast<SQLWCHAR*>(sql.data()), SQL_NTS))
               && SQL_SUCCEEDED(SQLFetch(st.handle()))
               && SQL_SUCCEEDED(SQLGetData(st.handle(), 1, SQL_C_CHAR, value, sizeof value, &ind))
               && QByteArray(value, qsizetype(std::clamp<SQLLEN>(ind, 0, 15))) == "\xc3\xa9\xe2\x82\xac";
    } catch (const DbError&) {
    }
    // A failed probe is cached as false too, so texts from that driver are read as wide characters
    // and it is not probed again.
    known.insert(name, utf8);
    return utf8;
}

// The type given to a null value, so a null still carries the column's type.
QMetaType metaTypeOf(Kind kind)
{
    switch (kind) {
    case Kind::Integer: return QMetaType::fromType<qlonglong>();
    case Kind::Real: return QMetaType::fromType<double>();
    case Kind::Timestamp: return QMetaType::fromType<QDateTime>();
    case Kind::Date: return QMetaType::fromType<QDate>();
    case Kind::Time: return QMetaType::fromType<QTime>();
    case Kind::Binary: return QMetaType::fromType<QByteArray>();
    case Kind::Utf8Text: case Kind::Utf16Text: break;
    }
    return QMetaType::fromType<QString>();
}

// p points at a value as the driver bound it; the ODBC fraction is in nanoseconds, so 123456789
// becomes 123 ms, and a UTF-16 size in bytes is halved to characters.
QVariant valueOf(Kind kind, const char* p, qsizetype size)
{
    switch (kind) {
    case Kind::Integer:
        return QVariant(*reinterpret_cast<const qint64*>(p));
    case Kind::Real:
        return QVariant(*reinterpret_cast<const double*>(p));
    case Kind::Timestamp: {
        const auto* t = reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(p);
        return QVariant(QDateTime(QDate(t->year, t->month, t->day),
                                  QTime(t->hour, t->minute, t->second, int(t->fraction / 1000000))));
    }
    case Kind::Date: {
        const auto* d = reinterpret_cast<const SQL_DATE_STRUCT*>(p);
        return QVariant(QDate(d->year, d->month, d->day));
    }
    case Kind::Time: {
        const auto* t = reinterpret_cast<const SQL_TIME_STRUCT*>(p);
        return QVariant(QTime(t->hour, t->minute, t->second));
    }
    case Kind::Binary:
        return QVariant(QByteArray(p, size));
    case Kind::Utf8Text:
        return QVariant(QString::fromUtf8(p, size));
    case Kind::Utf16Text:
        break;
    }
    return QVariant(QString::fromUtf16(reinterpret_cast<const char16_t*>(p), size / 2));
}

} // namespace

// position is the next unread row of the current block, fetched the rows the driver put into it;
// Impl stays on the heap, so the address of fetched handed to the driver stays valid.
struct BlockReader::Impl
{
    explicit Impl(SQLHANDLE hdbc) : st(hdbc) {}

    Statement st;
    QStringList names;
    std::vector<Buffer> buffers;
    SQLULEN rowsPerFetch = kRowsPerFetch;
    SQLULEN fetched = 0;
    SQLULEN position = 0; // in the block
    bool atEnd = false;

    // Returns false both at the end and for a block of no rows; only SQL_NO_DATA sets atEnd, so
    // later calls stop fetching.
    bool fetch()
    {
        position = 0;
        fetched = 0;
        const SQLRETURN r = SQLFetchScroll(st.handle(), SQL_FETCH_NEXT, 0);
        if (r == SQL_NO_DATA)
            atEnd = true;
        else if (!SQL_SUCCEEDED(r))
            st.fail();
        return !atEnd && fetched > 0;
    }

    // The whole of a value that did not fit its buffer, from the driver.
    QByteArray whole(SQLUSMALLINT column, SQLULEN row)
    {
        const SQLHSTMT s = st.handle();
        // SQLGetData reads from the cursor's current row, so within a block of several rows the
        // cursor is set to that row first (ODBC counts rows from 1).
        if (rowsPerFetch > 1 && !SQL_SUCCEEDED(SQLSetPos(s, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
            st.fail();
        const Buffer& b = buffers[column];
        // Character data gets a terminator in every chunk, binary data none.
        const SQLLEN terminator = b.cType == SQL_C_WCHAR ? SQLLEN(sizeof(SQLWCHAR)) : b.cType == SQL_C_CHAR ? 1 : 0;
        QByteArray value;
        char chunk[16384];
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN r = SQLGetData(s, SQLUSMALLINT(column + 1), b.cType, chunk, sizeof chunk, &ind);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                st.fail();
            const SQLLEN room = SQLLEN(sizeof chunk) - terminator;
            // A chunk that did not end the value is full less its terminator; the last gives its
            // own length. A wide value of 20000 bytes comes as 16382 bytes, then 3618.
            value.append(chunk, ind == SQL_NO_TOTAL || ind > room ? room : std::max<SQLLEN>(ind, 0));
            if (r == SQL_SUCCESS)
                break;
        }
        return value;
    }
};

BlockReader::BlockReader(const QSqlDatabase& db, const QString& sql, const QVariantList& params)
{
    // Only the QODBC driver hands out an SQLHANDLE here; any other connection is refused.
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        throw DbError(-1, QStringLiteral("The connection is no ODBC connection"));
    const SQLHANDLE hdbc = *static_cast<const SQLHANDLE*>(h.data());
    d = std::make_unique<Impl>(hdbc);
    const SQLHSTMT s = d->st.handle();

    // A value that does not fit its buffer is read apart, which a driver allows inside a block of
    // rows only when it says so; otherwise the blocks are one row long.
    SQLUINTEGER getData = 0;
    SQLGetInfo(hdbc, SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr);
    // whole() calls SQLGetData on bound columns inside a block, which needs both extensions.
    if (!(getData & SQL_GD_BLOCK) || !(getData & SQL_GD_BOUND))
        d->rowsPerFetch = 1;
    SQLSetStmtAttr(s, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    // With the array size refused, the buffers below are sized for one row to match what the
    // driver writes.
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(d->rowsPerFetch), 0)))
        d->rowsPerFetch = 1;
    SQLSetStmtAttr(s, SQL_ATTR_ROWS_FETCHED_PTR, &d->fetched, 0);

    struct Param
    {
        qint64 integer = 0;
        double real = 0;
        std::u16string text;
        SQLLEN indicator = 0;
    };
    // The driver reads the bound values only when the statement runs, so they must live until
    // then; the vector is sized once, so the pointers into its elements do not move.
    std::vector<Param> values(size_t(params.size())); // read by the driver when the statement runs
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(values.size()); ++i) {
        const QVariant& v = params[i];
        Param& p = values[i];
        SQLRETURN r;
        if (v.isNull()) {
            p.indicator = SQL_NULL_DATA;
            // A null is bound as a one-character text whose indicator says null; no data pointer
            // is needed.
            r = SQLBindParameter(s, i + 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &p.indicator);
        } else if (v.typeId() == QMetaType::Double) {
            p.real = v.toDouble();
            r = SQLBindParameter(s, i + 1, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &p.real, 0, &p.indicator);
        } else if (v.typeId() == QMetaType::QString) {
            p.text = v.toString().toStdU16String();
            p.indicator = SQLLEN(p.text.size() * sizeof(SQLWCHAR));
            // The column size is at least 1, so an empty text still binds; the indicator gives its
            // length in bytes.
            r = SQLBindParameter(s, i + 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, std::max<SQLULEN>(p.text.size(), 1), 0,
                                 p.text.data(), p.indicator, &p.indicator);
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt) {
            p.integer = v.toLongLong();
            // Int and UInt are widened to 64 bits; types not listed here, such as dates or bools,
            // are refused below.
            r = SQLBindParameter(s, i + 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &p.integer, 0, &p.indicator);
        } else {
            throw DbError(-1, QStringLiteral("A value of type %1 cannot be bound here").arg(QString::fromLatin1(v.typeName())));
        }
        if (!SQL_SUCCEEDED(r))
            d->st.fail();
    }

    std::u16string text = sql.toStdU16String();
    if (!SQL_SUCCEEDED(SQLExecDirectW(s, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS)))
        d->st.fail();

    SQLSMALLINT columns = 0;
    SQLNumResultCols(s, &columns);
    // The probe only runs when the statement returns columns.
    const bool narrowIsUtf8 = columns > 0 && narrowTextIsUtf8(hdbc);
    // Sized once before binding: each Buffer's data and indicators are handed to the driver and
    // must not move afterwards.
    d->buffers.resize(size_t(std::max<SQLSMALLINT>(columns, 0)));
    for (SQLUSMALLINT c = 0; c < SQLUSMALLINT(d->buffers.size()); ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(s, c + 1, name, 256, &nameLen, &type, &size, &digits, &nullable)))
            d->st.fail();
        d->names << QString::fromUtf16(reinterpret_cast<const char16_t*>(name), std::min<int>(nameLen, 255));
        Buffer& b = d->buffers[c];
        b.kind = kindOf(type);
        // Texts and binary values take the column's described size, up to a few hundred; a
        // driver that gives no size or a huge one (texts without a length) gets the most.
        const SQLULEN held = size == 0 || size > kBuffered ? kBuffered : size;
        switch (b.kind) {
        case Kind::Integer: b.width = sizeof(qint64); b.cType = SQL_C_SBIGINT; break;
        case Kind::Real: b.width = sizeof(double); b.cType = SQL_C_DOUBLE; break;
        case Kind::Timestamp: b.width = sizeof(SQL_TIMESTAMP_STRUCT); b.cType = SQL_C_TYPE_TIMESTAMP; break;
        case Kind::Date: b.width = sizeof(SQL_DATE_STRUCT); b.cType = SQL_C_TYPE_DATE; break;
        case Kind::Time: b.width = sizeof(SQL_TIME_STRUCT); b.cType = SQL_C_TYPE_TIME; break;
        case Kind::Binary: b.width = SQLLEN(held); b.cType = SQL_C_BINARY; break;
        case Kind::Utf8Text: case Kind::Utf16Text:
            // The width is reckoned in wide characters even for UTF-8: VARCHAR(10) gives 22 bytes,
            // room for ten two-byte UTF-8 characters and a terminator.
            b.width = SQLLEN((held + 1) * sizeof(SQLWCHAR));
            b.kind = narrowIsUtf8 ? Kind::Utf8Text : Kind::Utf16Text;
            b.cType = narrowIsUtf8 ? SQL_C_CHAR : SQL_C_WCHAR;
            break;
        }
        // One block of this column: a 64-bit integer column at 256 rows takes 2048 bytes.
        b.data.reset(new char[size_t(b.width) * d->rowsPerFetch]);
        b.indicators.resize(d->rowsPerFetch);
        if (!SQL_SUCCEEDED(SQLBindCol(s, c + 1, b.cType, b.data.get(), b.width, b.indicators.data())))
            d->st.fail();
    }
    // A statement without a result set leaves the reader at its end, so next() returns no rows.
    d->atEnd = columns <= 0;
}

BlockReader::~BlockReader() = default;

// Returns up to maxRows rows, fewer at the end, and none once the rows are used up; names and
// kinds are set even then.
FetchedRows BlockReader::next(int maxRows)
{
    std::vector<Kind> kinds;
    for (const Buffer& b : d->buffers)
        kinds.push_back(b.kind);
    FetchedRows rows(d->names, std::move(kinds));
    while (rows.rowCount() < maxRows) {
        // A new block is fetched only once every row of the current one has been read.
        if (d->position >= d->fetched && (d->atEnd || !d->fetch()))
            break;
        const SQLULEN r = d->position++;
        for (SQLUSMALLINT c = 0; c < SQLUSMALLINT(d->buffers.size()); ++c) {
            const Buffer& b = d->buffers[c];
            const SQLLEN ind = b.indicators[r];
            const char* p = b.data.get() + size_t(b.width) * r;
            if (ind == SQL_NULL_DATA)
                rows.appendNull();
            else if (b.kind != Kind::Utf8Text && b.kind != Kind::Utf16Text && b.kind != Kind::Binary)
                rows.append(p, b.width);
            else if (ind == SQL_NO_TOTAL || ind > b.width || (ind == b.width && b.kind != Kind::Binary))
                rows.append(d->whole(c, r)); // cut short
            else
                rows.append(p, qsizetype(ind));
        }
    }
    return rows;
}

FetchedRows::FetchedRows(QStringList names, std::vector<Kind> kinds) : m_names(std::move(names)), m_kinds(std::move(kinds))
{
}

// Values are appended row after row; m_ends holds the running end offset, so value i spans from
// the end of value i-1 to m_ends[i].
void FetchedRows::append(const char* bytes, qsizetype size)
{
    m_bytes.append(bytes, size);
    m_ends.push_back(m_bytes.size());
    m_nulls.push_back(false);
}

// A null takes no bytes; its end equals the previous one.
void FetchedRows::appendNull()
{
    m_ends.push_back(m_bytes.size());
    m_nulls.push_back(true);
}

int FetchedRows::rowCount() const
{
    // A partly filled row is not counted; with no columns there are no rows.
    return m_kinds.empty() ? 0 : int(m_ends.size() / m_kinds.size());
}

void FetchedRows::truncate(int rows)
{
    // With 3 columns, truncate(2) keeps 6 values, and the bytes up to the end of the sixth,
    // m_ends[5].
    const size_t values = size_t(std::clamp(rows, 0, rowCount())) * m_kinds.size();
    m_bytes.truncate(values == 0 ? 0 : m_ends[values - 1]);
    m_ends.resize(values);
    m_nulls.resize(values);
}

QVariant FetchedRows::value(int row, int column) const
{
    // Values are stored by row, so value (row, column) is at row × columns + column.
    const size_t i = size_t(row) * m_kinds.size() + size_t(column);
    if (row < 0 || column < 0 || column >= int(m_kinds.size()) || i >= m_ends.size())
        throw DbError(-1, QStringLiteral("No value %1 in row %2").arg(column).arg(row));
    if (m_nulls[i])
        return QVariant(metaTypeOf(m_kinds[size_t(column)])); // a null of the column's type, as Qt's own reading gives it
    const qsizetype begin = i == 0 ? 0 : m_ends[i - 1];
    return valueOf(m_kinds[size_t(column)], m_bytes.constData() + begin, m_ends[i] - begin);
}

// Walks all values in the order they were appended, begin carrying the end of the one before.
RecordSet FetchedRows::toRecordSet() const
{
    const int columns = int(m_kinds.size());
    // The last date-time of each column: a local one costs a time-zone look-up to make, and a
    // column often holds the same one many times.
    std::vector<QByteArray> lastStamp(m_kinds.size());
    std::vector<QVariant> lastDateTime(m_kinds.size());
    QVector<QVariantList> rows;
    rows.reserve(rowCount());
    size_t i = 0;
    qsizetype begin = 0;
    for (int r = 0; r < rowCount(); ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c, ++i) {
            const Kind kind = m_kinds[size_t(c)];
            const qsizetype end = m_ends[i];
            const char* p = m_bytes.constData() + begin;
            if (m_nulls[i]) {
                row << QVariant(metaTypeOf(kind));
            } else if (kind == Kind::Timestamp) {
                // Compares the raw timestamp bytes with the last ones of the same column; when
                // they are equal, the QDateTime already made is reused.
                if (lastStamp[c].size() != end - begin || std::memcmp(lastStamp[c].constData(), p, size_t(end - begin)) != 0) {
                    lastStamp[c] = QByteArray(p, end - begin);
                    lastDateTime[c] = valueOf(kind, p, end - begin);
                }
                row << lastDateTime[c];
            } else {
                row << valueOf(kind, p, end - begin);
            }
            begin = end;
        }
        rows << std::move(row);
    }
    return RecordSet(m_names, std::move(rows));
}

// Without stop, all rows are read in one FetchedRows. With stop, it is checked before each batch
// of 1000 rows, and the rows read so far are returned once it is set.
RecordSet selectInBlocks(const QSqlDatabase& db, const QString& sql, const QVariantList& params, const std::atomic<bool>* stop)
{
    BlockReader reader(db, sql, params);
    if (!stop)
        return reader.next(std::numeric_limits<int>::max()).toRecordSet();
    QStringList names;
    QVector<QVariantList> rows;
    while (!*stop) {
        const RecordSet block = reader.next(1000).toRecordSet();
        // Names are taken from each block, so a result with no rows still carries its column
        // names.
        names = block.fieldNames();
        if (block.isEmpty())
            break;
        for (int r = 0; r < block.rowCount(); ++r)
            rows << block.row(r);
    }
    return RecordSet(names, std::move(rows));
}

} // namespace db
