#include "BlockSelect.h"
#include "DbError.h"
#include "Sql.h"

#include <QSqlDriver>
#include <sql.h>
#include <sqlext.h>
#include <QDateTime>
#include <memory>
#include <vector>

namespace db {

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

constexpr SQLULEN kRowsPerFetch = 256;
constexpr SQLULEN kLongestText = 1024; // characters; longer texts go the ordinary way

class Statement
{
public:
    explicit Statement(SQLHANDLE hdbc)
    {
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
        SQLGetDiagRecW(SQL_HANDLE_STMT, m_h, 1, state, &native, text, 1024, &len);
        throw DbError(int(native), QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::min<int>(len, 1023)));
    }

private:
    SQLHSTMT m_h = SQL_NULL_HSTMT;
};

enum class Kind { Integer, Real, Text, Timestamp, Binary };

struct Buffer
{
    Kind kind;
    SQLLEN width = 0; // bytes per row
    std::unique_ptr<char[]> data; // not cleared: the driver writes what is read
    std::vector<SQLLEN> indicators;
};

bool kindOf(SQLSMALLINT type, Kind* kind)
{
    switch (type) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT: case SQL_BIT:
        *kind = Kind::Integer;
        return true;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL:
        *kind = Kind::Real;
        return true;
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR: case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
        *kind = Kind::Text;
        return true;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP:
        *kind = Kind::Timestamp;
        return true;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
        *kind = Kind::Binary;
        return true;
    default:
        return false;
    }
}

} // namespace

RecordSet selectInBlocks(const QSqlDatabase& db, const QString& sql)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return select(db, sql);
    Statement st(*static_cast<const SQLHANDLE*>(h.data()));
    const SQLHSTMT s = st.handle();
    const auto ordinary = [&] {
        SQLFreeStmt(s, SQL_CLOSE);
        return select(db, sql);
    };

    SQLULEN fetched = 0;
    SQLSetStmtAttr(s, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(s, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kRowsPerFetch), 0)))
        return ordinary();
    SQLSetStmtAttr(s, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);

    std::u16string text = sql.toStdU16String();
    if (!SQL_SUCCEEDED(SQLExecDirectW(s, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS)))
        st.fail();

    SQLSMALLINT columns = 0;
    SQLNumResultCols(s, &columns);
    QStringList names;
    std::vector<Buffer> buffers(columns);
    for (SQLUSMALLINT c = 0; c < columns; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(s, c + 1, name, 256, &nameLen, &type, &size, &digits, &nullable)))
            st.fail();
        names << QString::fromUtf16(reinterpret_cast<const char16_t*>(name), std::min<int>(nameLen, 255));
        Buffer& b = buffers[c];
        if (!kindOf(type, &b.kind))
            return ordinary();
        SQLSMALLINT cType = SQL_C_SBIGINT;
        switch (b.kind) {
        case Kind::Integer: b.width = sizeof(qint64); break;
        case Kind::Real: b.width = sizeof(double); cType = SQL_C_DOUBLE; break;
        case Kind::Text:
            b.width = SQLLEN((std::clamp<SQLULEN>(size, 256, kLongestText) + 1) * sizeof(SQLWCHAR));
            cType = SQL_C_WCHAR;
            break;
        case Kind::Timestamp: b.width = sizeof(SQL_TIMESTAMP_STRUCT); cType = SQL_C_TYPE_TIMESTAMP; break;
        case Kind::Binary:
            b.width = SQLLEN(std::clamp<SQLULEN>(size, 16, kLongestText));
            cType = SQL_C_BINARY;
            break;
        }
        b.data.reset(new char[size_t(b.width) * kRowsPerFetch]);
        b.indicators.resize(kRowsPerFetch);
        if (!SQL_SUCCEEDED(SQLBindCol(s, c + 1, cType, b.data.get(), b.width, b.indicators.data())))
            return ordinary();
    }

    QVector<QVariantList> rows;
    SQLRETURN r;
    while (SQL_SUCCEEDED(r = SQLFetchScroll(s, SQL_FETCH_NEXT, 0))) {
        for (SQLULEN i = 0; i < fetched; ++i) {
            QVariantList row;
            row.reserve(columns);
            for (const Buffer& b : buffers) {
                const SQLLEN ind = b.indicators[i];
                const char* p = b.data.get() + size_t(b.width) * i;
                if (ind == SQL_NULL_DATA) {
                    // A null of the column's type, as Qt's own reading gives it.
                    row << QVariant(b.kind == Kind::Integer     ? QMetaType::fromType<qlonglong>()
                                    : b.kind == Kind::Real      ? QMetaType::fromType<double>()
                                    : b.kind == Kind::Timestamp ? QMetaType::fromType<QDateTime>()
                                    : b.kind == Kind::Binary    ? QMetaType::fromType<QByteArray>()
                                                                : QMetaType::fromType<QString>());
                } else if (b.kind == Kind::Timestamp) {
                    const auto* t = reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(p);
                    row << QVariant(QDateTime(QDate(t->year, t->month, t->day),
                                              QTime(t->hour, t->minute, t->second, int(t->fraction / 1000000))));
                } else if (b.kind == Kind::Binary) {
                    if (ind == SQL_NO_TOTAL || ind > b.width)
                        return ordinary(); // cut short: read it whole the ordinary way
                    row << QVariant(QByteArray(p, qsizetype(ind)));
                } else if (b.kind == Kind::Integer) {
                    row << QVariant(*reinterpret_cast<const qint64*>(p));
                } else if (b.kind == Kind::Real) {
                    row << QVariant(*reinterpret_cast<const double*>(p));
                } else if (ind == SQL_NO_TOTAL || ind >= b.width) {
                    return ordinary(); // cut short: read it whole the ordinary way
                } else {
                    row << QVariant(QString::fromUtf16(reinterpret_cast<const char16_t*>(p), ind / SQLLEN(sizeof(SQLWCHAR))));
                }
            }
            rows << row;
        }
    }
    if (r != SQL_NO_DATA)
        st.fail();
    return RecordSet(names, std::move(rows));
}

} // namespace db
