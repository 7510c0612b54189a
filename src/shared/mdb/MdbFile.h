#pragma once
#include "MdbColumnInfo.h"
#include "MdbCurrency.h"
#include "MdbDecimal.h"
#include "MdbError.h"
#include "MdbRowReader.h"
#include "MdbTableInfo.h"
#include <QList>
#include <QString>
#include <QStringList>

// Reading desktop database (.mdb) files, Jet 3 and Jet 4, through libmdb.
//
//   mdb::MdbFile file(path);                         // reads the table list
//   mdb::MdbRowReader rows = file.readRows("mfr");   // letter case ignored
//   const int name = rows.columnIndex("BrandName");
//   while (rows.next())
//       use(rows.value(name));
//
// Errors: every failure throws mdb::MdbError; its kind() tells missing file,
// not a database, damaged, missing table or column, unreadable, and its
// text() is a sentence naming the file for a message box.
//
// libmdb never runs in the calling program: a helper program, xwmdbread,
// installed beside it, reads the file and streams the result through a pipe.
// A file that crashes, aborts or stalls libmdb ends only the helper, and the
// caller gets MdbError(Damaged). A helper silent for 60 seconds counts as
// stalled (XWMDB_TIMEOUT_MS changes that).
//
// The table list and definitions are read once, when the file is opened;
// each readRows() reads the file afresh. Nothing keeps the file open between.
//
// The classes live in namespace mdb: libmdb's C header declares a global
// MdbFile of its own (do not pull both into one scope with a using-directive).
namespace mdb {

class MdbFile
{
public:
    enum class Format {
        Jet3, // 2 KB pages, single-byte text in the file's code page
        Jet4, // 4 KB pages, Unicode text
        Ace,  // Jet 4 layout with a newer version mark
    };

    // Opens the file and reads its list of tables. Throws MdbError.
    explicit MdbFile(const QString& fileName);

    QString fileName() const { return m_fileName; }
    Format format() const { return m_format; }
    // The user tables in catalog order; system tables are left out.
    QStringList tableNames() const;
    // Letter case ignored, as in every lookup here.
    bool hasTable(const QString& name) const;
    // Throws MdbError: NoSuchTable, or Damaged when its definition is.
    MdbTableInfo table(const QString& name) const;
    // Starts streaming a table's rows. Throws MdbError as table() does.
    MdbRowReader readRows(const QString& table) const;

private:
    struct Entry
    {
        MdbTableInfo info;
        QString problem; // why its definition is unusable; empty when fine
    };
    const Entry& entry(const QString& name) const;

    QString m_fileName;
    QString m_path;
    Format m_format = Format::Jet4;
    QList<Entry> m_tables;
};

} // namespace mdb
