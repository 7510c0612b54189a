#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// Writes desktop database (.mdb) files for tests: tables, typed columns and
// rows, in the Jet 4 layout (or Jet 3, to test reading older files). The
// result reads back through mdbtools (mdb-tables, mdb-schema, mdb-export) and
// through the xwmdb reader; it carries no indexes or properties, so it is
// not meant for other programs.
//
// Rows go to disk as pages fill, so a table of any length costs little
// memory. Errors (a value that does not fit its column, a row over one page,
// a failed write) throw std::runtime_error.
//
// Values by column type (a null QVariant, or one whose isNull() is true,
// writes NULL; yes/no columns cannot hold NULL):
//   Boolean            anything QVariant::toBool() takes
//   Byte/Integer/Long  integers in the type's range
//   Currency           a double: the amount (rounded to 1/10000); any integer
//                      type: the count of 1/10000 units, exact
//   Single/Double      numbers
//   DateTime           QDateTime or QDate: its date() and time() as they read,
//                      whatever its time zone; a double: the raw stored value
//   Text/Memo          QString (Text: at most maxChars characters)
//   Ole                QByteArray
//   Numeric            QString in decimal notation ("-12345.67"), at most
//                      `scale` digits after the point and `precision` in all
//   Guid               QUuid, or its text form
// Numeric and Guid columns exist in Jet 4 files only.
class Jet4Writer
{
public:
    enum class Format { Jet4, Jet3 };
    enum class Type : quint8 {
        Boolean = 0x01,
        Byte = 0x02,
        Integer = 0x03,
        Long = 0x04,
        Currency = 0x05,
        Single = 0x06,
        Double = 0x07,
        DateTime = 0x08,
        Text = 0x0A,
        Ole = 0x0B,
        Memo = 0x0C,
        Guid = 0x0F,
        Numeric = 0x10,
    };
    struct Column
    {
        QString name;
        Type type;
        int maxChars = 50; // Text only
        int precision = 18; // Numeric only: digits in all, 1 to 28
        int scale = 0;      // Numeric only: digits after the point
    };

    // Creates (or replaces) the file.
    explicit Jet4Writer(const QString& path, Format format = Format::Jet4);
    ~Jet4Writer();
    Jet4Writer(const Jet4Writer&) = delete;
    Jet4Writer& operator=(const Jet4Writer&) = delete;

    // Jet 4 text is stored compressed where that is shorter (default on).
    void setCompressText(bool on) { m_compress = on; }
    // Page maps that point to map pages instead of holding the bits inline,
    // as large tables have them (default: only where inline cannot reach).
    void setIndirectPageMaps(bool on) { m_indirectMaps = on; }

    // Returns the table's handle for addRow(). A system table is hidden from
    // table lists.
    int addTable(const QString& name, const QList<Column>& columns, bool systemTable = false);
    void addRow(int table, const QVariantList& values);
    // A row left behind as deleted: readers must not return it.
    void addDeletedRow(int table, const QVariantList& values);
    // A row that moved to another page when it grew: its slot holds a pointer
    // to the row, which sits on another page of the table flagged deleted.
    void addMovedRow(int table, const QVariantList& values);

    // Writes the catalog and the header. Nothing can be added afterwards;
    // a file never finished is incomplete.
    void finish();

    // The stored form of a date and time (days since 1899-12-30, the time of
    // day carrying the day's sign).
    static double dateValue(const QDateTime& wallClock);

private:
    struct Layout;
    struct Col
    {
        Column def;
        bool fixed = false;
        int fixedOffset = 0;
        int fixedSize = 0;
        int varIndex = 0;
    };
    struct Page
    {
        quint32 number = 0;
        QByteArray bytes;
        int rows = 0;
        int low = 0; // start of the lowest row
    };
    struct Table
    {
        QString name;
        bool system = false;
        QList<Col> cols;
        int fixedSize = 0;
        int varCount = 0;
        QList<quint32> tdefPages;
        std::vector<quint32> dataPages;
        std::unique_ptr<Page> current;
        std::unique_ptr<Page> moved;
        quint32 rowCount = 0;
        quint32 usedMap = 0;
        quint32 freeMap = 0;
    };

    static const Layout& layoutFor(Format f);
    quint32 allocPage();
    Page* newDataPage(Table& t);
    void writePage(quint32 number, const QByteArray& bytes);
    void flushPage(Page& p);
    // Puts a row on a page with room, returns its page and slot.
    quint32 placeRow(Table& t, std::unique_ptr<Page>& slot, const QByteArray& row, int flags);
    static bool fits(const Page& p, int rowSize, const Layout& l);
    static void putRow(Page& p, const QByteArray& row, int flags, const Layout& l);

    QByteArray encodeRow(Table& t, const QVariantList& values);
    QByteArray assembleRow(const Table& t, const QByteArray& fixed,
                           const QList<QByteArray>& varValues, const QList<bool>& present);
    QByteArray encodeText(const QString& s) const;
    QByteArray encodeLongValue(const QByteArray& data, bool allowInline);
    quint32 storeLvalRow(const QByteArray& data);
    QByteArray tdefStream(const Table& t) const;
    int tdefPageCount(const Table& t) const;
    void writeTdef(const Table& t);
    QByteArray usedMapRow(Table& t);
    quint32 placeMapRow(const QByteArray& row);
    void writeHeader();
    Table& table(int handle);
    int addTableAt(const QString& name, const QList<Column>& columns, bool system,
                   quint32 tdefPage);
    void addRowAs(int table, const QVariantList& values, int kind);

    const Layout& m_l;
    QFile m_file;
    bool m_compress = true;
    bool m_indirectMaps = false;
    bool m_finished = false;
    quint32 m_pageCount = 3; // 0 header, 1 first map page, 2 catalog definition
    std::vector<std::unique_ptr<Table>> m_tables;
    std::unique_ptr<Page> m_lval;
    std::unique_ptr<Page> m_mapPage;
};
