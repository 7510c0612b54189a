#pragma once
#include "Connection.h"
#include "RecordSet.h"

#include <QSqlQuery>
#include <QVariantList>
#include <optional>

namespace db {

// Every value travels as a bound parameter; statements hold only the program's own names.
// All throw DbError on failure.
// On PostgreSQL a data change (INSERT, UPDATE or DELETE without RETURNING) runs on the
// connection's kept query of its text (execKept), so its query's numRowsAffected() holds until
// the same text runs again; every other statement gets a query of its own.
QSqlQuery exec(QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
QSqlQuery exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// Runs a statement with parameters on a query kept for its text and connection, used again by
// the next run of that text. For statements whose rows (if any) the caller reads at once: the
// query is valid until the next execKept on the connection. On PostgreSQL the driver makes every
// prepared statement a named plan on the server and drops it with a round trip of its own when
// its query goes (inside a transaction wrapped in a savepoint); a kept query keeps its plan.
// Elsewhere, and without parameters, a query of its own. context: put before the driver's error
// text, as statementError does.
QSqlQuery& execKept(const QSqlDatabase& db, const QString& sql, const QVariantList& params, const QString& context = {});
// Drops the queries kept for a connection: it was closed or lost, or a table changed its columns.
void forgetKeptQueries(const QString& connectionName);
int execAffected(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
// Runs a query and reads every row into a record set cut off from the connection.
RecordSet select(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});
// The first row's first value, or nothing when no row is found (a Null is a value).
std::optional<QVariant> firstValue(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {});

// A key text found with "=" as the original server found it: letter case and blanks at the end of
// either side do not count. Returns the condition on the column (a program name, quoted here) and
// appends its parameters; an index on the column still serves it.
QString keyEquals(const QSqlDatabase& db, const QString& column, const QString& key, QVariantList& params);
// The letter case keys are compared in: only A to Z are folded, on both backends (SQLite folds no
// other letters, and PostgreSQL folds others as the server's locale says), so the same keys find
// the same rows. foldedKey gives the fold of a text expression in a statement, foldKey the same
// fold of a text on the client.
QString foldedKey(Backend b, const QString& expression);
QString foldKey(QString text);

// The rows of a table whose key text column equals any of the keys as keyEquals finds one; the
// keys travel as one or two parameters and each is looked up in the column's index. A row that two
// of the keys find comes twice. Returns the query before its first row, the given columns in order.
QSqlQuery selectByKeys(const QSqlDatabase& db, const QString& table, const QString& keyColumn,
                       const QStringList& columns, const QStringList& keys);
// The same for keys of several text columns: each key one text per column, all of them equal.
QSqlQuery selectByKeys(const QSqlDatabase& db, const QString& table, const QStringList& keyColumns,
                       const QStringList& columns, const QList<QStringList>& keys);

// Inserts one row and returns the key the database gave it.
qint64 insertReturningKey(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                          const QVariantList& values, const QString& keyColumn);

// Inserts many rows in few statements (BulkInsert); the caller decides on the transaction. Returns
// the number of rows written.
qint64 insertRows(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                  const QList<QVariantList>& rows);
// The same as multi-row VALUES lists of a few hundred rows, every value bound alone.
qint64 insertValueLists(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                        const QList<QVariantList>& rows);

// A transaction that rolls back unless committed; after an error PostgreSQL refuses all but a
// rollback, so every failure path must end it. One begun while another is open on the same
// connection joins it: its commit leaves the commit to the outer one, and its rollback makes the
// outer one roll back too (its commit then throws DbError).
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase& db);
    ~Transaction();
    void commit();
    void rollback();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

// Keeps other connections from writing to the tables (not from reading them) until the open
// transaction ends. SQLite can only hold the whole file, which a transaction holds from its first
// write on: the hold is a write that changes nothing.
void holdAgainstOtherWriters(const QSqlDatabase& db, const QStringList& tables);
bool isEmptyTable(const QSqlDatabase& db, const QString& table);

} // namespace db
