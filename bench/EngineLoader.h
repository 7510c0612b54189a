#pragma once
// The engines' own loaders as the load benchmarks' references: the engine's shell (sqlite3,
// psql) on a test database, loading CSV files into the real tables (keys, indexes, triggers,
// case-blind columns) or into tables of text columns only.
#include "Harness.h"
#include "TestDatabase.h"

#include "db/Schema.h"
#include "db/Sql.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace bench {

inline bool onSqlite()
{
    return TestDatabase::backend() == db::Backend::SQLite;
}

// The loader's name as printed: "sqlite3 .import" or "psql \copy".
inline QString loaderName()
{
    return onSqlite() ? QStringLiteral("sqlite3 .import") : QStringLiteral("psql \\copy");
}

// Runs the engine's shell on the database with these commands in one session; its output goes to
// the file when one is named. Returns the seconds it took, its start included.
inline double engineShell(const TestDatabase& tdb, const QStringList& commands, const QString& outputFile = {})
{
    QProcess p;
    QStringList args;
    QString program;
    if (onSqlite()) {
        program = QStringLiteral("sqlite3");
        args << tdb.database() << commands;
    } else {
        program = QStringLiteral("psql");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        args << "-q" << "-v" << "ON_ERROR_STOP=1" << "-h" << qEnvironmentVariable("XW_PG_HOST") << "-p" << qEnvironmentVariable("XW_PG_PORT", "5432")
             << "-U" << qEnvironmentVariable("XW_PG_USER") << "-d" << tdb.database();
        for (const QString& c : commands)
            args << "-c" << c;
    }
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(3600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return double(t.nsecsElapsed()) / 1e9;
}

// The columns of a real table that a CSV file of exportRows holds, quoted for the shell: every
// column on SQLite, whose .import takes no list (the row version empty, for the trigger to set);
// on PostgreSQL all but the row version, which its trigger sets.
inline QStringList csvColumns(const db::Table& t)
{
    QStringList out;
    for (const db::Column& c : t.columns)
        if (onSqlite() || c.name.compare(QLatin1String(db::kConcurTs), Qt::CaseInsensitive) != 0)
            out << db::quoteName(TestDatabase::backend(), c.name);
    return out;
}

// The shell's command that loads the CSV file into the table.
inline QString loadCommand(const QString& csv, const QString& table, const QStringList& columns = {})
{
    if (onSqlite())
        return QStringLiteral(".import --csv %1 %2").arg(csv, table);
    const QString list = columns.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(columns.join(", "));
    return QStringLiteral("\\copy %1%2 FROM '%3' WITH (FORMAT csv)").arg(db::quoteName(db::Backend::PostgreSQL, table), list, csv);
}

// The command that loads a CSV file of exportRows into the real table.
inline QString loadRealCommand(const QString& csv, const db::Table& t)
{
    return loadCommand(csv, onSqlite() ? t.name : t.name.toLower(), onSqlite() ? QStringList() : csvColumns(t));
}

// Writes the rows of a real table to a CSV file, as its loader reads them back into the same
// table (the row version left empty).
inline void exportRows(const TestDatabase& tdb, const db::Table& t, const QString& csv)
{
    QStringList select;
    for (const QString& c : csvColumns(t))
        select << (c.compare(db::quoteName(TestDatabase::backend(), QLatin1String(db::kConcurTs)), Qt::CaseInsensitive) == 0 ? QStringLiteral("NULL") : c);
    const QString query = QStringLiteral("SELECT %1 FROM %2").arg(select.join(", "), db::quoteName(TestDatabase::backend(), t.name));
    if (onSqlite())
        engineShell(tdb, {".mode csv", query}, csv);
    else
        engineShell(tdb, {QStringLiteral("\\copy (%1) TO '%2' WITH (FORMAT csv)").arg(query, csv)});
}

// Creates a table of that many text columns named f0, f1, ... for a staging load.
inline void createTextTable(const TestDatabase& tdb, const QString& table, int fields)
{
    QStringList columns;
    for (int c = 0; c < fields; ++c)
        columns << QStringLiteral("f%1 text").arg(c);
    engineShell(tdb, {QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(", "))});
}

// Rows of a table, through the shell.
inline qint64 shellCount(const TestDatabase& tdb, const QString& table)
{
    QProcess p;
    QStringList args;
    const QString query = QStringLiteral("SELECT count(*) FROM %1").arg(db::quoteName(TestDatabase::backend(), table));
    if (onSqlite()) {
        p.start("sqlite3", {tdb.database(), query});
    } else {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", qEnvironmentVariable("XW_PG_PASSWORD"));
        p.setProcessEnvironment(env);
        p.start("psql", {"-qtA", "-h", qEnvironmentVariable("XW_PG_HOST"), "-p", qEnvironmentVariable("XW_PG_PORT", "5432"), "-U",
                         qEnvironmentVariable("XW_PG_USER"), "-d", tdb.database(), "-c", query});
    }
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toLongLong();
}

} // namespace bench
