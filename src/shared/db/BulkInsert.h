#pragma once
#include "Connection.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

// Writes many rows into some columns of one table in few statements. Bound value by value
// through ODBC a row costs more than the database's work on it, so a statement carries its rows
// in few parameters that the database unpacks: on PostgreSQL one array per column, on SQLite one
// JSON array of rows. Each value travels as the text or number its driver would have sent for it
// bound alone, so the database stores what a multi-row VALUES list stores. Rows holding a value
// these forms cannot carry (binary values on SQLite, infinities, unusual types) go as VALUES lists.
class BulkInsert
{
public:
    // Fewer rows than this go faster as VALUES lists than after a look at the table.
    static constexpr int kFewRows = 16;

    // Reads the column types of the table on PostgreSQL (one catalog query).
    BulkInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns);

    // One statement's worth of rows: its parameters, or the rows for VALUES lists.
    struct Statement
    {
        QVariantList params;
        QList<QVariantList> rows;
        qsizetype count = 0;
    };

    // Splits the rows into statements of a few megabytes each. Reads nothing but what the
    // constructor set, so another thread may prepare rows while this one writes.
    QList<Statement> encode(QList<QVariantList> rows) const;
    // Returns the rows written; throws DbError.
    qint64 write(const Statement& statement) const;
    qint64 insert(QList<QVariantList> rows) const;

    // Appends a text to the elements of a PostgreSQL array literal or of a JSON array (a comma
    // first when the list is not empty), as this class sends texts.
    static void appendText(QString& list, const QString& text, Backend backend);

private:
    enum class Form { Values, Arrays, Json };
    bool encodeArrays(const QList<QVariantList>& rows, qsizetype& at, Statement& s) const;
    bool encodeJson(const QList<QVariantList>& rows, qsizetype& at, Statement& s) const;

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    Form m_form = Form::Values;
    QString m_insert;
    // PostgreSQL: per column, whether it takes dates and times, binary values, or doubles.
    QList<bool> m_temporal, m_binary, m_double;
};

} // namespace db
