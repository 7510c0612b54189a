/*
 * Opens one Jet database file through libmdb and writes either the list of its user tables with
 * their columns, or one table's header and rows, to a WireWriter stream. Both paths start with
 * readCatalog, which loads MSysObjects through loadTable and scans it like any table; loadTable
 * checks a definition, its column names and its page map against the file's length. Rows flow from
 * scanTable through walkUsageMap, scanPage and crackRow to a sink, which turns fields into values
 * with writeValue, text and longValue. Field offsets point into libmdb's current page buffer, so a
 * row must be used before another page is read. Damage throws JetFailure, prefixed with m_where.
 */
#include "JetFileReader.h"
#include "JetText.h"
#include "WireWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>

namespace mdb {

namespace {

// Row offset flags of a data page. libmdb 1.0 has these two swapped (it
// returns deleted rows and drops moved ones), so the scan here is our own.
constexpr int deletedRow = 0x8000;
constexpr int movedRow = 0x4000;
// The low 13 bits of an offset entry give the row's start; a raw entry of 0x4123, for example, is
// a moved row starting at 0x123.
constexpr int offsetMask = 0x1FFF;
// Bounds how many moved-row pointers one row may follow, so a pointer cycle ends as "points in a
// circle" rather than looping.
constexpr int maxMoveHops = 8;

// Flag bits in a long value's 32-bit header, whose low 24 bits are its length; with neither flag
// set the value is a chain of pieces.
constexpr guint32 inlineValue = 0x80000000u;
constexpr guint32 singleRowValue = 0x40000000u;

guint32 get32(const unsigned char* p)
{
    // Little-endian: bytes 01 02 03 04 give 0x04030201.
    return guint32(p[0]) | guint32(p[1]) << 8 | guint32(p[2]) << 16 | guint32(p[3]) << 24;
}

int get16(const unsigned char* p)
{
    // Unsigned, 0..65535; callers that need a signed value cast to gint16.
    return p[0] | p[1] << 8;
}

std::string num(long long n)
{
    return std::to_string(n);
}

std::string rowAt(int row, guint32 page)
{
    return "row " + num(row) + " of page " + num(page);
}

const MdbColumn* column(MdbTableDef* def, guint i)
{
    return static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, i));
}

// Owns a definition returned by loadTable and frees it on every exit path, including throws; a
// null definition is allowed.
struct FreeTable
{
    MdbTableDef* def;
    ~FreeTable()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

void writeUtf16(wire::WireWriter& out, const std::u16string& s)
{
    out.utf16(s.data(), s.size());
}

// What a page holds, for saying what was found where something else belongs.
std::string pageKind(const unsigned char* page, int pageSize)
{
    // An all-zero page is reported as empty before its type byte is looked at.
    bool empty = true;
    for (int i = 0; i < pageSize && empty; ++i)
        empty = page[i] == 0;
    if (empty)
        return "an empty page";
    switch (page[0]) {
    case MDB_PAGE_DATA:
        // Bytes 4..7 of a data page hold "LVAL" on long-value pages and otherwise the owning
        // table's definition page, which scanTable compares.
        if (std::memcmp(page + 4, "LVAL", 4) == 0)
            return "a page of long values";
        return "a data page of the table defined on page " + num(get32(page + 4));
    case MDB_PAGE_TABLE: return "a table definition";
    case MDB_PAGE_INDEX:
    case MDB_PAGE_LEAF: return "an index page";
    case MDB_PAGE_MAP: return "a page map";
    default: return "a page of unknown type " + num(page[0]);
    }
}

bool hasVariableColumn(MdbTableDef* def)
{
    // Used only to check libmdb's count of variable-length columns against the columns themselves.
    for (guint i = 0; i < def->num_cols; ++i)
        if (!column(def, i)->is_fixed)
            return true;
    return false;
}

// Copies UTF-8 into one of libmdb's name fields, cut at a character
// boundary when it is too long.
void setName(char (&field)[MDB_MAX_OBJ_NAME + 1], const char* utf8)
{
    std::size_t n = std::strlen(utf8);
    if (n > MDB_MAX_OBJ_NAME) {
        n = MDB_MAX_OBJ_NAME;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a
        // character's first byte; the field has one byte more than the limit, so the terminator
        // always fits.
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(field, utf8, n);
    field[n] = '\0';
}

} // namespace

JetFileReader::JetFileReader(const char* path)
{
    struct stat st{};
    // errno from stat becomes the message.
    if (::stat(path, &st) != 0)
        throw JetFailure{wire::ErrorKind::CannotOpen, std::strerror(errno)};
    // Opening a named pipe or a device would wait for a writer for ever.
    if (!S_ISREG(st.st_mode))
        throw JetFailure{wire::ErrorKind::NotADatabase, "it is not a regular file"};
    m_mdb = mdb_open(path, MDB_NOFLAGS);
    if (!m_mdb)
        throw JetFailure{wire::ErrorKind::NotADatabase, "it has no database header"};
    // Bytes after the last whole page are no page: libmdb would read them as
    // a page padded with zeros, so a file cut inside its last page would
    // lose rows unseen. A table that needs that page is reported truncated.
    const auto pageSize = static_cast<off_t>(m_mdb->fmt->pg_size);
    // Integer division drops a trailing partial page: with 4096-byte pages a 10000-byte file has 2
    // pages, numbered 0 and 1, and page 2 counts as past the end. Every page number read later is
    // bounded by this.
    m_pages = static_cast<guint32>(st.st_size / pageSize);
}

JetFileReader::~JetFileReader()
{
    // Entries are freed while the handle they point to still exists.
    m_userTables.clear();
    if (m_mdb)
        mdb_close(m_mdb);
}

int JetFileReader::jetVersion() const
{
    return static_cast<int>(m_mdb->f->jet_version);
}

void JetFileReader::damaged(const std::string& what) const
{
    // Never returns; m_where names the catalog or table being read.
    throw JetFailure{wire::ErrorKind::Damaged, m_where + what};
}

void JetFileReader::readCatalog()
{
    // The catalog goes through the same strict scan as any table: libmdb's
    // own catalog reader skips rows it cannot take apart, returns deleted
    // ones, and parses property blobs that nothing here needs.
    Entry msys(g_new0(MdbCatalogEntry, 1));
    // A catalog entry built by hand so that loadTable reads MSysObjects with the same checks as a
    // user table.
    msys->mdb = m_mdb;
    msys->object_type = MDB_TABLE;
    msys->table_pg = 2;
    std::strcpy(msys->object_name, "MSysObjects");
    std::string problem;
    FreeTable def{loadTable(msys.get(), problem)};
    if (!def.def)
        throw JetFailure{wire::ErrorKind::Damaged, "its list of tables cannot be read: " + problem};

    auto find = [&](const char* name) {
        // ASCII case-insensitive; the first match wins, and a missing column makes the whole
        // catalog damaged.
        for (guint i = 0; i < def.def->num_cols; ++i)
            if (g_ascii_strcasecmp(column(def.def, i)->name, name) == 0)
                return i;
        throw JetFailure{wire::ErrorKind::Damaged,
                         std::string("its list of tables has no column ") + name};
    };
    const guint idCol = find("Id");
    const guint nameCol = find("Name");
    const guint typeCol = find("Type");
    const guint flagsCol = find("Flags");

    // Null gives 0. Byte, Int and LongInt read little-endian, the two wider ones signed. Text
    // keeps ASCII, turns other characters into '?', and strtoll stops at the first non-digit, so
    // "12a" gives 12 and empty text 0. Other types throw.
    auto number = [&](MdbTableDef* t, guint c, const MdbField& f, int start, int end) -> long long {
        const MdbColumn* col = column(t, c);
        if (f.is_null)
            return 0;
        // f.start is an offset into the page buffer holding the row, valid only until another page
        // is read.
        const unsigned char* p = m_mdb->pg_buf + f.start;
        switch (col->col_type) {
        case MDB_BYTE:
            checkField(col, f, start, end, 1);
            return p[0];
        case MDB_INT:
            checkField(col, f, start, end, 2);
            return gint16(get16(p));
        case MDB_LONGINT:
            checkField(col, f, start, end, 4);
            return gint32(get32(p));
        case MDB_TEXT: {
            checkField(col, f, start, end, 0);
            std::string digits;
            for (char16_t c : text(p, std::size_t(f.siz)))
                digits.push_back(c < 0x80 ? char(c) : '?');
            return std::strtoll(digits.c_str(), nullptr, 10);
        }
        default:
            damaged(std::string("column ") + col->name + " has an unexpected type");
        }
    };

    // Prefix for messages while the catalog rows are scanned.
    m_where = "its list of tables: ";
    scanTable(def.def, [&](MdbTableDef* t, int start, int end, const std::vector<MdbField>& f) {
        const long long type = number(t, typeCol, f[typeCol], start, end);
        const auto flags = static_cast<guint32>(number(t, flagsCol, f[flagsCol], start, end));
        // Type 1 is a local table; these flag bits mark system tables.
        if (type != MDB_TABLE || (flags & 0x80000002u))
            return;
        const MdbField& nf = f[nameCol];
        const MdbColumn* ncol = column(t, nameCol);
        // Rows without a usable name are skipped, not reported.
        if (nf.is_null || ncol->col_type != MDB_TEXT)
            return;
        checkField(ncol, nf, start, end, 0);
        const std::u16string name16 = text(m_mdb->pg_buf + nf.start, std::size_t(nf.siz));
        gchar* name = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(name16.data()),
                                      glong(name16.size()), nullptr, nullptr, nullptr);
        if (!name)
            damaged("a table name is not valid text");
        Entry e(g_new0(MdbCatalogEntry, 1));
        e->mdb = m_mdb;
        e->object_type = MDB_TABLE;
        // Only the low 24 bits of Id are kept: 0x05000123 becomes 0x000123, taken as the table's
        // definition page.
        e->table_pg = static_cast<unsigned long>(number(t, idCol, f[idCol], start, end))
                      & 0x00FFFFFFu;
        e->flags = int(flags);
        // Copies at most a quarter of the field's size in characters; a UTF-8 character takes at
        // most four bytes, so it fits.
        g_utf8_strncpy(e->object_name, name, MDB_MAX_OBJ_NAME / 4);
        g_free(name);
        m_userTables.push_back(std::move(e));
    });
    m_where.clear();
}

MdbTableDef* JetFileReader::loadTable(MdbCatalogEntry* entry, std::string& problem)
{
    // Page 0 and pages past the file are refused before libmdb reads them.
    MdbTableDef* def = entry->table_pg > 0 && entry->table_pg < m_pages ? mdb_read_table(entry)
                                                                         : nullptr;
    if (!def) {
        problem = "its definition cannot be read";
        return nullptr;
    }
    // column(def, i) indexes up to num_cols, so the array libmdb built must have exactly that many
    // entries.
    if (!mdb_read_columns(def) || def->columns->len != def->num_cols) {
        problem = "its columns cannot be read";
    } else if (def->num_cols == 0 || def->num_cols > MDB_MAX_COLS) {
        problem = "its definition gives " + num(def->num_cols) + " columns";
    } else if (def->num_var_cols == 0 && hasVariableColumn(def)) {
        // libmdb then leaves out every variable-length value of every row.
        problem = "its definition counts no variable-length columns but has some";
    } else if (!def->usage_map || def->map_sz < 5) {
        problem = "its page map is missing";
    } else if (checkMapPages(def, problem) && readColumnNames(def, problem)) {
        // Every page the map names must be in the file: libmdb silently ends
        // the table at the first page it cannot read.
        guint32 last = 0;
        guint32 seen = 0;
        // walkUsageMap returns true when visit stops it, so a problem set here survives; known is
        // false only for a map form libmdb does not know.
        const bool known = walkUsageMap(def, [&](guint32 page) {
            if (page >= m_pages) {
                problem = "its data reach page " + num(page) + " but the file ends at page "
                          + num(m_pages - 1) + ": the file is truncated";
                return false;
            }
            if (page <= last || ++seen > m_pages) {
                problem = "its page map is inconsistent";
                return false;
            }
            last = page;
            return true;
        });
        if (!known)
            problem = "its page map has an unknown form";
    }
    if (!problem.empty()) {
        // Any problem frees the definition here, so callers own only definitions that passed every
        // check.
        mdb_free_tabledef(def);
        return nullptr;
    }
    return def;
}

bool JetFileReader::checkMapPages(MdbTableDef* def, std::string& problem)
{
    // A map of the second form names the pages that hold its bits; libmdb
    // reads whatever page is there.
    if (def->usage_map[0] != 1)
        return true;
    const int pageSize = static_cast<int>(m_mdb->fmt->pg_size);
    // Each nonzero 32-bit value after the form byte names a map page; zeros are skipped.
    for (std::size_t at = 1; at + 4 <= def->map_sz; at += 4) {
        const guint32 page = get32(def->usage_map + at);
        if (page == 0)
            continue;
        if (page >= m_pages) {
            problem = "its page map continues on page " + num(page) + " but the file ends at page "
                      + num(m_pages - 1) + ": the file is truncated";
            return false;
        }
        // Read into libmdb's second buffer, leaving the main page buffer alone; a short read or a
        // wrong type byte is reported with what the page actually holds.
        if (mdb_read_alt_pg(m_mdb, page) != pageSize || m_mdb->alt_pg_buf[0] != MDB_PAGE_MAP) {
            problem = "its page map continues on page " + num(page) + ", but that is "
                      + pageKind(m_mdb->alt_pg_buf, pageSize);
            return false;
        }
    }
    return true;
}

bool JetFileReader::readColumnNames(MdbTableDef* def, std::string& problem)
{
    // libmdb converts Jet 4 names through UCS-2 and turns every character
    // beyond it into "??"; they are decoded here from the definition.
    if (IS_JET3(m_mdb))
        return true;
    const MdbFormatConstants* fmt = m_mdb->fmt;
    const int pageSize = static_cast<int>(fmt->pg_size);
    std::string stream; // the definition, one stream over its chain of pages
    guint32 page = static_cast<guint32>(def->entry->table_pg);
    // Follows the chain through bytes 4..7 of each page until 0; later pages lose their first 8
    // bytes, so the stream is one run. n bounds the walk, so a looping chain ends.
    for (guint32 n = 0; page != 0; ++n) {
        if (page >= m_pages || n >= m_pages || mdb_read_alt_pg(m_mdb, page) != pageSize
            || m_mdb->alt_pg_buf[0] != MDB_PAGE_TABLE) {
            problem = "its definition continues on page " + num(page) + ", which is none";
            return false;
        }
        const int skip = n == 0 ? 0 : 8;
        stream.append(reinterpret_cast<const char*>(m_mdb->alt_pg_buf) + skip, std::size_t(pageSize - skip));
        page = get32(m_mdb->alt_pg_buf + 4);
    }
    const auto* s = reinterpret_cast<const unsigned char*>(stream.data());
    // Names follow the index and column entries: at starts after num_real_idxs index entries and
    // num_cols column entries.
    const std::size_t columns = fmt->tab_cols_start_offset
                                + std::size_t(def->num_real_idxs) * fmt->tab_ridx_entry_size;
    std::size_t at = columns + std::size_t(def->num_cols) * fmt->tab_col_entry_size;
    // Keyed by the one-byte column number in each entry, hence 256 slots.
    std::vector<std::string> byNumber(256);
    for (guint i = 0; i < def->num_cols; ++i) {
        // The first test guards reading the length; the second its bytes: at 100 with length 10
        // needs at least 112 bytes.
        if (at + 2 > stream.size() || at + 2 + std::size_t(get16(s + at)) > stream.size()) {
            problem = "its column names run past its definition";
            return false;
        }
        const std::size_t size = std::size_t(get16(s + at));
        const std::u16string name = jettext::decodeJet4(s + at + 2, size);
        at += 2 + size;
        // Names hold no control characters; finding one means the count of
        // columns or a name's length is wrong.
        if (name.empty() || std::any_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20; })) {
            problem = "its column names cannot be read";
            return false;
        }
        gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(name.data()),
                                      glong(name.size()), nullptr, nullptr, nullptr);
        if (!utf8) {
            problem = "a column name is not valid text";
            return false;
        }
        byNumber[s[columns + i * fmt->tab_col_entry_size + fmt->col_num_offset]] = utf8;
        g_free(utf8);
    }
    for (guint i = 0; i < def->num_cols; ++i) {
        MdbColumn* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        // Matched to libmdb's columns by number; a column with no decoded name keeps libmdb's.
        const std::string& name = byNumber[std::size_t(col->col_num) & 0xFF];
        if (!name.empty())
            setName(col->name, name.c_str());
    }
    return true;
}

void JetFileReader::writeTable(wire::WireWriter& out, MdbCatalogEntry* entry, MdbTableDef* def,
                               const std::string& problem)
{
    // Table tag, name, row count, column count, then per column name, type, size, precision and
    // scale, then the problem; a null definition writes 0 rows and 0 columns, so a table that
    // cannot be read still appears with its problem.
    out.tag(wire::Table);
    out.str(entry->object_name);
    out.u32(def ? def->num_rows : 0);
    const guint n = def ? def->num_cols : 0;
    out.u16(static_cast<std::uint16_t>(n));
    for (guint i = 0; i < n; ++i) {
        const MdbColumn* col = column(def, i);
        out.str(col->name);
        out.u8(static_cast<std::uint8_t>(col->col_type));
        int size = col->col_size;
        if (col->col_type == MDB_TEXT && !IS_JET3(m_mdb))
            size /= 2; // characters, not bytes
        if (col->col_type == MDB_MEMO || col->col_type == MDB_OLE || col->col_type == MDB_BOOL)
            size = 0;
        out.u16(static_cast<std::uint16_t>(size));
        // libmdb swaps the two names: its col_scale holds the precision
        // (byte 11 of the column's description), its col_prec the scale.
        const bool numeric = col->col_type == MDB_NUMERIC;
        out.u8(static_cast<std::uint8_t>(numeric ? col->col_scale : 0));
        out.u8(static_cast<std::uint8_t>(numeric ? col->col_prec : 0));
    }
    out.str(problem);
}

void JetFileReader::writeSchema(wire::WireWriter& out)
{
    // A catalog that cannot be read throws; a broken table writes its problem and the next table
    // follows.
    readCatalog();
    for (const Entry& entry : m_userTables) {
        std::string problem;
        FreeTable def{loadTable(entry.get(), problem)};
        writeTable(out, entry.get(), def.def, problem);
    }
}

void JetFileReader::writeRows(const char* tableName, wire::WireWriter& out)
{
    readCatalog();
    MdbCatalogEntry* found = nullptr;
    // An exact match is searched over all tables first, then an ASCII case-insensitive one, so an
    // exact name wins even behind a case variant.
    for (const Entry& e : m_userTables)
        if (!found && std::strcmp(e->object_name, tableName) == 0)
            found = e.get();
    for (const Entry& e : m_userTables)
        if (!found && g_ascii_strcasecmp(e->object_name, tableName) == 0)
            found = e.get();
    if (!found)
        throw JetFailure{wire::ErrorKind::NoSuchTable, tableName};

    m_where = std::string("table \"") + found->object_name + "\": ";
    std::string problem;
    FreeTable def{loadTable(found, problem)};
    // Unlike writeSchema, a table that cannot be loaded ends the request.
    if (!def.def)
        damaged(problem);
    writeTable(out, found, def.def, problem);
    scanTable(def.def, [&](MdbTableDef* t, int start, int end, const std::vector<MdbField>& fields) {
        // A row that turns out damaged half way must not reach the reader.
        out.begin();
        try {
            out.tag(wire::Row);
            for (guint i = 0; i < t->num_cols; ++i)
                writeValue(out, column(t, i), fields[i], start, end);
        } catch (...) {
            out.rollback();
            throw;
        }
        out.commit();
    });
}

void JetFileReader::scanTable(MdbTableDef* def, const RowSink& sink)
{
    // The pages the map lists, each of which must be a data page of this
    // table: libmdb skips any other with a warning, and its rows are lost.
    std::vector<MdbField> fields(def->num_cols);
    const int pageSize = static_cast<int>(m_mdb->fmt->pg_size);
    const auto owner = static_cast<guint32>(def->entry->table_pg);
    const bool known = walkUsageMap(def, [&](guint32 page) {
        if (mdb_read_pg(m_mdb, page) != pageSize)
            damaged("page " + num(page) + " cannot be read");
        // Bytes 4..7 of a data page must name this table's definition page.
        if (m_mdb->pg_buf[0] != MDB_PAGE_DATA || get32(m_mdb->pg_buf + 4) != owner)
            damaged("its page map lists page " + num(page) + ", but that is "
                    + pageKind(m_mdb->pg_buf, pageSize));
        scanPage(def, page, fields, sink);
        return true;
    });
    if (!known)
        damaged("its page map cannot be read");
}

bool JetFileReader::walkUsageMap(MdbTableDef* def, const std::function<bool(guint32 page)>& visit)
{
    guint32 page = 0;
    for (;;) {
        // libmdb returns the page after the one given: 0 at the end, negative for a map form it
        // does not know.
        const gint32 next = mdb_map_find_next(m_mdb, def->usage_map,
                                              static_cast<unsigned>(def->map_sz), page);
        if (next == 0)
            return true;
        if (next < 0)
            return false;
        page = static_cast<guint32>(next);
        if (!visit(page))
            return true;
    }
}

void JetFileReader::scanPage(MdbTableDef* def, guint32 page, std::vector<MdbField>& fields,
                             const RowSink& sink)
{
    const int pageSize = static_cast<int>(m_mdb->fmt->pg_size);
    const int rco = m_mdb->fmt->row_count_offset;
    const unsigned char* buf = m_mdb->pg_buf;
    const int rows = get16(buf + rco);
    // The offset table is a 16-bit row count then one 16-bit entry per row.
    const int tableEnd = rco + 2 + 2 * rows;
    if (tableEnd > pageSize)
        damaged("page " + num(page) + " claims " + num(rows) + " rows");

    for (int r = 0; r < rows; ++r) {
        const int raw = get16(buf + rco + 2 + 2 * r);
        if (raw & deletedRow)
            continue;
        const int start = raw & offsetMask;
        // Rows are packed downward from the page end, so a row ends where the previous entry
        // starts: with 4096-byte pages, offsets 4000 and 3900 give rows 4000..4096 and 3900..4000.
        const int end = r == 0 ? pageSize : get16(buf + rco + 2 * r) & offsetMask;
        if (start == end)
            continue; // an empty slot, as libmdb skips it
        // A row must start after the offset table and not run past the page.
        if (start < tableEnd || start > end || end > pageSize)
            damaged(rowAt(r, page) + " lies outside its page");
        if (!(raw & movedRow)) {
            crackRow(def, start, end - start, fields, page, r, sink);
            continue;
        }

        // A row that grew moved elsewhere and left a pointer here; the moved
        // copy is flagged deleted so that scans do not meet it twice.
        if (end - start < 4)
            damaged(rowAt(r, page) + " is a broken pointer");
        // The pointer is page << 8 | row: 0x00001203 is row 3 of page 18.
        guint32 target = get32(buf + start);
        bool done = false;
        for (int hop = 0; hop < maxMoveHops && !done; ++hop) {
            const guint32 tp = target >> 8;
            const int tr = static_cast<int>(target & 0xFF);
            // buf aliases libmdb's page buffer, so after each read it shows the target page.
            if (tp == 0 || tp >= m_pages || !mdb_read_pg(m_mdb, tp) || buf[0] != MDB_PAGE_DATA)
                damaged(rowAt(r, page) + " points to a missing page");
            const int trows = get16(buf + rco);
            // An out-of-range row gives 0 here and is then rejected by the next check.
            const int traw = tr < trows ? get16(buf + rco + 2 + 2 * tr) : 0;
            const int tstart = traw & offsetMask;
            const int tend = tr == 0 ? pageSize : get16(buf + rco + 2 * tr) & offsetMask;
            if (tr >= trows || rco + 2 + 2 * trows > pageSize || tstart < rco + 2 + 2 * trows
                || tstart >= tend || tend > pageSize)
                damaged(rowAt(r, page) + " points to a missing row");
            if (traw & movedRow) {
                if (tend - tstart < 4)
                    damaged(rowAt(r, page) + " is a broken pointer");
                target = get32(buf + tstart);
                continue;
            }
            crackRow(def, tstart, tend - tstart, fields, tp, tr, sink);
            done = true;
        }
        if (!done)
            damaged(rowAt(r, page) + " points in a circle");
        // The sink has finished with the moved row; the original page is reloaded because the loop
        // still reads its offset table through buf.
        if (!mdb_read_pg(m_mdb, page))
            damaged("page " + num(page) + " cannot be read again");
    }
}

void JetFileReader::crackRow(MdbTableDef* def, int start, int size, std::vector<MdbField>& fields,
                             guint32 page, int row, const RowSink& sink)
{
    // libmdb fills fields with offsets into the page buffer; a negative result means the row could
    // not be split.
    if (mdb_crack_row(def, start, static_cast<size_t>(size), fields.data()) < 0)
        damaged(rowAt(row, page) + " cannot be taken apart");
    sink(def, start, start + size, fields);
}

void JetFileReader::checkField(const MdbColumn* col, const MdbField& f, int rowStart, int rowEnd,
                               int width) const
{
    // width is how many bytes the reader will take from the field's start, which may exceed its
    // size: in a row 100..150, a field at 148 with width 4 reaches 152 and is cut short. Width 0
    // checks only that the field lies within the row.
    if (f.siz < 0 || f.start < rowStart || f.start + f.siz > rowEnd)
        damaged(std::string("a value of column \"") + col->name + "\" lies outside its row");
    if (f.start + width > rowEnd)
        damaged(std::string("a value of column \"") + col->name + "\" is cut short");
}

std::u16string JetFileReader::text(const unsigned char* data, std::size_t size)
{
    if (!IS_JET3(m_mdb))
        return jettext::decodeJet4(data, size);
    // Single-byte text in the file's code page; libmdb knows the code pages.
    std::string utf8(size * 4 + 16, '\0');
    const int n = mdb_unicode2ascii(m_mdb, reinterpret_cast<const char*>(data), size, utf8.data(),
                                    utf8.size());
    glong units = 0;
    gunichar2* s = g_utf8_to_utf16(utf8.data(), n, nullptr, &units, nullptr);
    if (!s)
        damaged("a text is not valid in the file's code page");
    std::u16string out(reinterpret_cast<const char16_t*>(s), std::size_t(units));
    g_free(s);
    return out;
}

std::string JetFileReader::longValue(const unsigned char* field, int size)
{
    // Too short to hold the header and pointer: an empty value.
    if (size < MDB_MEMO_OVERHEAD)
        return {};
    const guint32 head = get32(field);
    const guint32 length = head & 0x00FFFFFFu;
    if (head & inlineValue)
        return std::string(reinterpret_cast<const char*>(field + MDB_MEMO_OVERHEAD),
                           std::size_t(size - MDB_MEMO_OVERHEAD));

    // Loads the piece a page << 8 | row pointer names, which must be a row on a long-value page.
    auto fetch = [&](guint32 pgRow, const unsigned char*& data, size_t& len) {
        void* buf = nullptr;
        int off = 0;
        len = 0;
        if ((pgRow >> 8) == 0 || (pgRow >> 8) >= m_pages
            || mdb_find_pg_row(m_mdb, static_cast<int>(pgRow), &buf, &off, &len) != 0)
            damaged("a long value points to a missing page");
        const auto* page = static_cast<const unsigned char*>(buf);
        if (page[0] != MDB_PAGE_DATA || std::memcmp(page + 4, "LVAL", 4) != 0)
            damaged("a long value points to page " + num(pgRow >> 8) + ", but that is "
                    + pageKind(page, static_cast<int>(m_mdb->fmt->pg_size)));
        data = page + off;
    };

    if (head & singleRowValue) {
        const unsigned char* data = nullptr;
        size_t len = 0;
        fetch(get32(field + 4), data, len);
        // The one row must hold at least the stated length; bytes beyond it are ignored.
        if (length > len)
            damaged("a long value is shorter than its length says");
        return std::string(reinterpret_cast<const char*>(data), length);
    }
    // Any other high header bits are a form not handled.
    if ((head & 0xFF000000u) != 0)
        damaged("a long value has an unknown form");

    // A chain of rows, each starting with the pointer to the next.
    std::string value;
    value.reserve(length);
    guint32 next = get32(field + 4);
    guint32 remaining = length;
    std::set<guint32> seen;
    while (remaining > 0) {
        if (next == 0)
            damaged("a long value ends early");
        if (!seen.insert(next).second)
            damaged("a long value's chain of pages runs in a circle");
        const unsigned char* data = nullptr;
        size_t len = 0;
        fetch(next, data, len);
        if (len <= 4)
            damaged("a long value has an empty piece");
        next = get32(data);
        // Each piece gives at most its bytes after the pointer: length 5000 over pieces of 4000
        // and 2000 takes 4000, then 1000.
        const guint32 piece = std::min<guint32>(remaining, static_cast<guint32>(len - 4));
        value.append(reinterpret_cast<const char*>(data + 4), piece);
        remaining -= piece;
    }
    // A final pointer back to a piece already read also counts as a circle.
    if (next != 0 && seen.count(next))
        damaged("a long value's chain of pages runs in a circle");
    return value;
}

void JetFileReader::writeValue(wire::WireWriter& out, const MdbColumn* col, const MdbField& f,
                               int rowStart, int rowEnd)
{
    // Every value starts with a presence byte; a yes/no value always has 1, then 0 or 1 taken from
    // its null flag.
    if (col->col_type == MDB_BOOL) {
        // A yes/no value lives in the null mask itself.
        out.u8(1);
        out.u8(f.is_null ? 0 : 1);
        return;
    }
    if (f.is_null) {
        out.u8(0);
        return;
    }
    auto need = [&](int width) { checkField(col, f, rowStart, rowEnd, width); };
    // The field must lie within its row before any type reads it.
    need(0);
    const unsigned char* p = m_mdb->pg_buf + f.start;
    out.u8(1);
    switch (col->col_type) {
    case MDB_BYTE:
        need(1);
        out.u8(p[0]);
        break;
    case MDB_INT:
        need(2);
        out.i16(static_cast<std::int16_t>(get16(p)));
        break;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        need(4);
        out.i32(static_cast<std::int32_t>(get32(p)));
        break;
    case MDB_MONEY: {
        need(8);
        // Two little-endian words make one signed 64-bit integer.
        const guint64 v = guint64(get32(p)) | guint64(get32(p + 4)) << 32;
        out.i64(static_cast<std::int64_t>(v));
        break;
    }
    case MDB_FLOAT: {
        need(4);
        const guint32 bits = get32(p);
        float v;
        std::memcpy(&v, &bits, 4);
        out.f32(v);
        break;
    }
    case MDB_DOUBLE:
    // DateTime is sent as its stored double, unconverted.
    case MDB_DATETIME: {
        need(8);
        const guint64 bits = guint64(get32(p)) | guint64(get32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &bits, 8);
        out.f64(v);
        break;
    }
    case MDB_NUMERIC: {
        // Sign byte, then a 128-bit magnitude as four 32-bit words, most
        // significant first; the library applies the column's scale.
        need(17);
        out.u8(p[0] & 0x80 ? 1 : 0);
        // Each half is built from two 32-bit little-endian words, the higher one first.
        out.u64(guint64(get32(p + 1)) << 32 | get32(p + 5));
        out.u64(guint64(get32(p + 9)) << 32 | get32(p + 13));
        break;
    }
    case MDB_REPID: {
        // {8-4-4-4-12}; the first three groups are stored little-endian.
        need(16);
        // Reverses the first four bytes, swaps the next two pairs and keeps the last eight: stored
        // 78 56 34 12 starts "{12345678-". Hyphens before output bytes 4, 6, 8 and 10 give
        // 8-4-4-4-12 hex digits.
        static const char order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
        static const char hex[] = "0123456789ABCDEF";
        std::u16string text = u"{";
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                text.push_back(u'-');
            const unsigned char b = p[int(order[i])];
            text.push_back(char16_t(hex[b >> 4]));
            text.push_back(char16_t(hex[b & 15]));
        }
        text.push_back(u'}');
        writeUtf16(out, text);
        break;
    }
    case MDB_TEXT:
        writeUtf16(out, text(p, static_cast<std::size_t>(f.siz)));
        break;
    case MDB_MEMO: {
        const std::string raw = longValue(p, f.siz);
        // A memo is a long value decoded as text of the file's format; an OLE value is sent as raw
        // bytes.
        writeUtf16(out, text(reinterpret_cast<const unsigned char*>(raw.data()), raw.size()));
        break;
    }
    case MDB_OLE: {
        const std::string raw = longValue(p, f.siz);
        out.bytes(raw.data(), raw.size());
        break;
    }
    default:
        // Any other type is sent as its raw field bytes.
        out.bytes(p, static_cast<std::size_t>(f.siz));
        break;
    }
}

} // namespace mdb
