#pragma once
#include "UpdatesFixture.h"

#include "TestDatabase.h"
#include "fakes/ScopedFakes.h"

#include <QTemporaryDir>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace conversionfixture {

using updatesfixture::SourceTable;

// A table of an older desktop database with the columns of the shared table of that name (the
// ZARN quote's BEGIN_HOURS as BEGIN); each row names its values, the other columns are Null.
// Columns named in `without` are left out; `asText` columns are text columns.
SourceTable source(const QString& table, const QList<QVariantMap>& rows, const QStringList& without = {},
                   const QStringList& asText = {});

// Writes the file with the tables given; returns its path.
QString writeSource(const QString& path, const QList<SourceTable>& tables);

// The frame and box of a table's converter.
std::pair<int, int> boxOf(const QString& table);

// Runs the conversion with the tables' boxes ticked, each frame's path from paths (by frame); the
// last status text in status, all of them in statuses.
bool convert(const QSqlDatabase& dest, const QStringList& tables, const QMap<int, QString>& paths,
             QString* status = nullptr, QStringList* statuses = nullptr);

// The rows of a table as "value|value|..." in the column order given, sorted.
QStringList rows(const QSqlDatabase& conn, const QString& table, const QStringList& columns);

// Every line of a duplicate log, decoded from the code page; CR LF required.
QStringList logLines(const QString& path);

// What each conversion test runs in: a fresh database, the doubles with the clock at the logs'
// fixed stamp (20240131094500), and a data folder of its own for the logs.
struct TestPlace
{
    TestPlace();
    ~TestPlace();
    TestDatabase tdb;
    fakes::ScopedFakes fakes;
    QTemporaryDir dir;

    QString file(const QString& name) const { return dir.filePath(name); }
    // A duplicate log of this run.
    QString log(const QString& table) const;
    // The text of the last message box, or empty.
    QString message() const;
};

} // namespace conversionfixture
