#pragma once
#include "Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

enum class ColumnType {
    AutoKey,  // integer key the database assigns
    Integer,  // 32-bit
    SmallInt, // 16-bit; also the flags and rights (0/1, other values kept)
    BigInt,
    Real,     // single and double precision numbers, money
    Text,     // case-blind text; size is the longest the windows let a user type (0: no limit)
    Memo,     // long case-blind text
    DateTime,
    Blob,
};

struct Column
{
    Column() = default;
    // Descriptions name what they need, in this order; the rest keeps its default.
    Column(QString name, ColumnType type = ColumnType::Text, int size = 0, bool notNull = false,
           QVariant defaultValue = {})
        : name(std::move(name)), type(type), size(size), notNull(notNull), defaultValue(std::move(defaultValue))
    {
    }

    QString name;
    ColumnType type = ColumnType::Text;
    int size = 0; // the most characters the windows let a person type into its box (0: no limit)
    bool notNull = false;
    QVariant defaultValue; // null: none
};

struct Index
{
    QStringList columns; // names, or an expression over {names} such as "ltrim({Kit No}, '0')"
    bool unique = false;
    // Text columns kept as stored (letter case and blanks count), for exact compares that the
    // case-blind columns' plain index cannot serve.
    bool exact = false;
    // A contains-search index on one text column ("%text%" patterns): a trigram GIN index over the
    // column's text on PostgreSQL, an FTS5 trigram table kept by triggers on SQLite.
    bool trigram = false;
    // One text column by its lower-case text, then as stored, on PostgreSQL: a list of many
    // distinct values read in one pass, where its case-blind type would convert both sides of
    // every compare. SQLite's case-blind index on the column serves the same pass; none is made.
    bool folded = false;
};

// One table of the shared database, its columns in the original's order.
struct Table
{
    QString name;
    std::vector<Column> columns;
    QString key;              // the AutoKey column, if any
    std::vector<Index> indexes;
    bool concurTs = false;    // carries the row version concur_ts
    // Contents of a read-only table, in column order: the installer fills an empty table with them.
    QList<QVariantList> fixedRows;

    const Column* column(const QString& name) const; // case-blind
    QStringList columnNames() const;                 // concur_ts included last when carried
};

inline constexpr const char* kConcurTs = "concur_ts";

// The first item whose name member equals the name, letter case aside (the database's names, and
// the files named for them, are case-blind); null when none does.
template <class Item>
const Item* findByName(const std::vector<Item>& items, const QString& name, QString Item::*nameOf)
{
    for (const Item& item : items)
        if ((item.*nameOf).compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

// Every table of the shared database. Subsystems describe their tables in their own files and
// list them in Schema.cpp.
const std::vector<Table>& schema();
const Table* findTable(const QString& name); // case-blind

// The statements that create a table, its indexes and its row-version triggers on a backend; its
// trigram indexes the installer adds where the server offers them.
QStringList createStatements(const Table& table, Backend backend);
// Names of a table's index and of its row-version triggers (as created, before quoting).
QString indexName(const Table& table, const Index& index);
QStringList triggerNames(const Table& table, Backend backend);
// The statements that create one index (a trigram index takes several), or the row-version
// triggers, of a table.
QStringList createIndexStatements(const Table& table, const Index& index, Backend backend);
QStringList createTriggerStatements(const Table& table, Backend backend);
QString columnDefinition(const Column& column, Backend backend);

} // namespace db
