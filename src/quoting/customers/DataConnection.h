#pragma once
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/StoredProcedures.h"

#include <QSqlDatabase>
#include <utility>

namespace customers {

// The connection a data-access class works on: the one it is given, else the program's.
inline QSqlDatabase dataConnection(const QSqlDatabase& given)
{
    return given.isValid() ? given : db::programConnection();
}

// A fetcher's list: every row, by the ordered statement, when no pattern is given; else the rows its
// search procedure finds with the pattern anywhere in the searched text.
inline db::RecordSet listOrSearch(const QSqlDatabase& db, const QString& pattern, const QString& allInOrder,
                                  const QString& procedure, const QString& parameter)
{
    if (pattern.isEmpty())
        return db::select(db, db::sqlText(db, allInOrder));
    return db::StoredProcedures::search(db, procedure, {{parameter, db::StoredProcedures::likeContaining(pattern)}});
}

// What every fetcher and modifier of this folder stands on: its connection.
class DataAccess
{
public:
    explicit DataAccess(const QSqlDatabase& connection = QSqlDatabase())
        : m_db(dataConnection(connection))
    {
    }

protected:
    QSqlDatabase m_db;
};

// The fetches of a table whose rows have a key and belong to an account number.
class AccountRows : protected DataAccess
{
public:
    AccountRows(const QSqlDatabase& connection, QString table, QString key, QString account)
        : DataAccess(connection), m_table(std::move(table)), m_key(std::move(key)), m_account(std::move(account))
    {
    }

    db::RecordSet GetById(qint32 id) const
    {
        return db::select(m_db, db::sqlText(m_db, "SELECT * FROM {" + m_table + "} WHERE {" + m_key + "} = ?"), {id});
    }
    // The account's rows in the order they were added; blanks at both ends of the number do not count.
    db::RecordSet GetByNo(const QString& accountNo) const
    {
        return db::select(
            m_db,
            db::sqlText(m_db, "SELECT * FROM {" + m_table + "} WHERE {" + m_account + "} = ? ORDER BY {" + m_key + "}"),
            {accountNo.trimmed()});
    }

protected:
    db::RecordSet emptyRecord() const { return db::StoredProcedures::getEmpty(m_db, m_table); }

private:
    QString m_table;
    QString m_key;
    QString m_account;
};

} // namespace customers
