#pragma once
#include "Jet4Writer.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace updatesfixture {

// One table of an update database to write.
struct SourceTable
{
    QString name;
    QList<Jet4Writer::Column> columns;
    QList<QVariantList> rows;
};

// Writes an update database with the tables given; returns its path.
QString writeUpdateFile(const QString& path, const QList<SourceTable>& tables);
// An update table with the columns of the reference table of that name.
SourceTable reference(const QString& name, const QList<QVariantList>& rows, const QStringList& currency = {},
                      const QStringList& numeric = {});

// The rows of a table as texts "value|value|...", sorted, each value formatted by its column's
// type in the schema so that both backends read the same ("NULL" for a null).
QStringList rowsOf(const QSqlDatabase& conn, const QString& table);
// Replaces a table's rows.
void fill(const QSqlDatabase& conn, const QString& table, const QList<QVariantList>& rows);

// The lines of a log file, CR LF line ends required (a bare LF fails the test's comparison).
QStringList logLines(const QString& path);

} // namespace updatesfixture
