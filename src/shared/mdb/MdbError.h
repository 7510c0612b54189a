#pragma once
#include <QString>
#include <stdexcept>

namespace mdb {

// Every failure of the desktop-database reader. text() is a whole sentence
// naming the file, ready for a message box; what() holds the same in UTF-8.
class MdbError : public std::runtime_error
{
public:
    enum Kind {
        FileNotFound, // no such file
        NotADatabase, // not a Jet desktop database, or no regular file (a folder, a pipe)
        Damaged,      // truncated or damaged, or libmdb failed on it
        NoSuchTable,
        NoSuchColumn,
        ReadFailed,   // the file could not be read at all (permissions, the helper missing)
    };

    // detail: the damage found, the missing table or column name, or the
    // system's reason; table: for NoSuchColumn.
    MdbError(Kind kind, const QString& fileName, const QString& detail,
             const QString& table = QString());

    Kind kind() const { return m_kind; }
    QString fileName() const { return m_fileName; }
    QString detail() const { return m_detail; }
    QString text() const { return m_text; }

private:
    Kind m_kind;
    QString m_fileName;
    QString m_detail;
    QString m_text;
};

} // namespace mdb
