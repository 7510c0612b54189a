#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What each table of the older desktop databases is copied as: one description per table, read
// by the one copy routine (TableCopy). Names of tables and columns match without regard to case.
namespace conversion {

struct ColumnCopy
{
    enum class Change {
        None,
        First16,  // only the first 16 characters are kept
        DateText, // the date text rule (TableCopy::FormatDateField), bound as a date
    };
    QString dest;
    QString source; // empty: the destination's name
    Change change = Change::None;

    QString sourceName() const { return source.isEmpty() ? dest : source; }
};

// Rows of a child table copied under each copied parent row, without a duplicate test.
struct ChildCopy
{
    QString table; // the same name in both databases
    QString link;  // the column holding the parent's key
    QString key;   // a key made by the program for each row; empty when none
    QList<ColumnCopy> columns;
};

struct Converter
{
    QString table;        // the same name in both databases
    QString notNull;      // a source column whose Null keeps the row from being read at all
    QStringList test;     // destination test columns, each paired with the source column of its name
    QString logTable;     // names the duplicate log
    QString logKeyNames;  // as written in a log line
    QStringList logValues; // source columns of the log line's values; empty: the test columns
    QString key;          // the key column the copy sets; empty: the database fills it, or none
    QString parentKey;    // the source column that links the children
    QList<ColumnCopy> columns;
    QList<ChildCopy> children;
    // A parent row is taken once for each row of this child (an inner join); a row without any is
    // not read. Empty for none.
    QString joinedChild;

    QStringList logColumns() const { return logValues.isEmpty() ? test : logValues; }
};

struct Box
{
    QString caption;
    QString status;
    Converter converter;
};

struct Frame
{
    QString caption;
    QString label;
    QString defaultFile; // below the conversion folder
    QString boxArray;    // object name of the check boxes, "_<index>" after it
    QList<Box> boxes;
};

// The seven source databases in run order, each with its tables in run order.
const QList<Frame>& frames();

// Column lists written as the names they copy.
QList<ColumnCopy> sameNames(const QStringList& names);

} // namespace conversion
