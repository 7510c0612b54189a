#pragma once
// glib first: mdbtools.h needs its types.
#include <glib.h>
#include <mdbtools.h>

#include "Wire.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mdb {

namespace wire {
class WireWriter;
}

// Why the helper gave up on a file.
struct JetFailure
{
    wire::ErrorKind kind;
    std::string message;
};

// The helper's side: one file read through libmdb, written to the stream.
// libmdb opens the file and takes table definitions, page maps and rows
// apart; the catalog scan, the walk over a table's pages, the row flags, the
// long values and the values themselves are handled here, because libmdb 1.0
// swaps the deleted and moved row flags, skips pages that are not where its
// map says, loses the null mask, misdates everything before 1900, cuts long
// memos and follows memo chains in circles. Damage found throws JetFailure.
class JetFileReader
{
public:
    explicit JetFileReader(const char* path);
    ~JetFileReader();
    JetFileReader(const JetFileReader&) = delete;
    JetFileReader& operator=(const JetFileReader&) = delete;

    int jetVersion() const;
    void writeSchema(wire::WireWriter& out);
    void writeRows(const char* tableName, wire::WireWriter& out);

private:
    // Called per live row with the row's bounds in the current page buffer
    // and its fields taken apart.
    using RowSink = std::function<void(MdbTableDef*, int start, int end,
                                       const std::vector<MdbField>&)>;
    struct FreeEntry
    {
        void operator()(MdbCatalogEntry* e) const { g_free(e); }
    };
    using Entry = std::unique_ptr<MdbCatalogEntry, FreeEntry>;

    void readCatalog();
    MdbTableDef* loadTable(MdbCatalogEntry* entry, std::string& problem);
    bool checkMapPages(MdbTableDef* def, std::string& problem);
    bool readColumnNames(MdbTableDef* def, std::string& problem);
    void writeTable(wire::WireWriter& out, MdbCatalogEntry* entry, MdbTableDef* def,
                    const std::string& problem);
    void scanTable(MdbTableDef* def, const RowSink& sink);
    // Hands visit each page the table's usage map lists, in order, until it returns false;
    // false when the map has a form libmdb does not know.
    bool walkUsageMap(MdbTableDef* def, const std::function<bool(guint32 page)>& visit);
    void scanPage(MdbTableDef* def, guint32 page, std::vector<MdbField>& fields,
                  const RowSink& sink);
    void crackRow(MdbTableDef* def, int start, int size, std::vector<MdbField>& fields,
                  guint32 page, int row, const RowSink& sink);
    void writeValue(wire::WireWriter& out, const MdbColumn* col, const MdbField& field,
                    int rowStart, int rowEnd);
    void checkField(const MdbColumn* col, const MdbField& f, int rowStart, int rowEnd,
                    int width) const;
    std::u16string text(const unsigned char* data, std::size_t size);
    std::string longValue(const unsigned char* field, int size);
    [[noreturn]] void damaged(const std::string& what) const;

    MdbHandle* m_mdb = nullptr;
    guint32 m_pages = 0;
    std::string m_where; // what is being read, for messages
    std::vector<Entry> m_userTables;
};

} // namespace mdb
