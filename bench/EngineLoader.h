#pragma once
// The engines' own loaders as the load benchmarks' references: the engine's shell (sqlite3,
// psql) on a test database, loading CSV files into the real tables (keys, indexes, triggers,
// case-blind columns) or into tables of text columns only.
#include "Harness.h"
#include "TestDatabase.h"

#include "db/Schema.h"
#include "db/Sql.h"
#include "platform/MessageBoxes.h"

#include "db/BulkInsert.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace bench {

// Nobody answers a load benchmark: a box means the load failed. Its text is printed and the run
// ends, where a real box would wait offscreen for ever.
class NoBoxes : public platform::MessageBoxes
{
public:
    NoBoxes() { platform::setMessageBoxes(this); }
    ~NoBoxes() override { platform::setMessageBoxes(nullptr); }
    NoBoxes(const NoBoxes&) = delete;
    NoBoxes& operator=(const NoBoxes&) = delete;
    platform::Answer show(const QString& text, platform::Buttons, platform::Icon, const QString& title, int) override
    {
        std::printf("a box came up, the run ends: %s: %s\n", qPrintable(title), qPrintable(text));
        std::fflush(stdout);
        std::_Exit(1);
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString&) override
    {
        show(prompt, platform::Buttons::Ok, platform::Icon::None, title, 0);
        return std::nullopt;
    }
};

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

struct CsvFile
{
    QString path;
    QString table;  // a real table of the registry, or a table of text columns to make
    int fields = 0; // for a table of text columns: its number of columns
};

// Seconds the engine's loader takes to fill the tables from the CSV files in one session, on an
// empty database of its own (the schema installed for real tables); check, when given, looks at
// the database afterwards. versionsByUpdate (SQLite): the real tables' insert triggers dropped
// first, untimed, and each table's row versions set by one UPDATE in the timed session.
inline double loadOnEmptyDatabase(const QList<CsvFile>& files, const std::function<void(const TestDatabase&)>& check = {},
                                  bool versionsByUpdate = false)
{
    const bool real = files.isEmpty() || files.front().fields == 0;
    TestDatabase tdb(real);
    db::closeConnection();
    QStringList commands, drops, updates;
    for (const CsvFile& f : files) {
        if (f.fields > 0) {
            createTextTable(tdb, f.table, f.fields);
            commands << loadCommand(f.path, f.table);
        } else {
            const db::Table& t = *db::findTable(f.table);
            commands << loadRealCommand(f.path, t);
            if (versionsByUpdate && onSqlite() && t.concurTs) {
                drops << QStringLiteral("DROP TRIGGER %1").arg(db::quoteName(db::Backend::SQLite, db::triggerNames(t, db::Backend::SQLite).front()));
                updates << QStringLiteral("UPDATE %1 SET %2 = randomblob(8)")
                               .arg(db::quoteName(db::Backend::SQLite, t.name), db::quoteName(db::Backend::SQLite, QLatin1String(db::kConcurTs)));
            }
        }
    }
    if (!drops.isEmpty())
        engineShell(tdb, drops);
    const double seconds = engineShell(tdb, commands + updates);
    if (check)
        check(tdb);
    return seconds;
}

// The loader filling the real tables, as the reference that holds the target where it does the
// same work as the loads. On PostgreSQL the insert trigger gives its rows and ours their versions
// alike. On SQLite the loads write each row's version with the row, while the loader's rows get
// theirs from the insert trigger, one more update a row: the loader is printed as it is, and
// beside it with the triggers dropped and the versions set by one UPDATE a table, which holds the
// target.
inline void realTablesReferences(Alternation& pairs, const QList<CsvFile>& files, const std::function<void(const TestDatabase&)>& check,
                                 double target)
{
    pairs.reference(loaderName() + " into the real tables", [files, check] { return loadOnEmptyDatabase(files, check); },
                    onSqlite() ? std::nullopt : std::optional<double>(target));
    if (onSqlite())
        pairs.reference(loaderName() + " into the real tables, versions by one UPDATE",
                        [files, check] { return loadOnEmptyDatabase(files, check, true); }, target);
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

// The rows of a CSV file of exportRows: a field left empty is Null, a quoted one a text.
inline QList<QVariantList> readCsv(const QString& csv)
{
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(csv));
    const QString text = QString::fromUtf8(f.readAll());
    QList<QVariantList> rows;
    QVariantList row;
    QString field;
    bool quoted = false, inQuotes = false;
    const auto endField = [&] {
        row << (quoted || !field.isEmpty() ? QVariant(field) : QVariant(QMetaType::fromType<QString>()));
        field.clear();
        quoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                inQuotes = false;
            else
                field += c;
        } else if (c == '"') {
            inQuotes = quoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n') {
            endField();
            rows << row;
            row.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    return rows;
}

// The columns of a CSV file of exportRows, unquoted, and whether each is the row version (which
// the writers below leave to the database).
inline QStringList csvColumnNames(const db::Table& t)
{
    QStringList out;
    for (const db::Column& c : t.columns)
        if (onSqlite() || c.name.compare(QLatin1String(db::kConcurTs), Qt::CaseInsensitive) != 0)
            out << c.name;
    return out;
}

// Seconds the engine's native client library takes to write the rows into the real table, in one
// transaction, on a connection of its own to the same database: the SQLite C API with one
// prepared statement (WAL, foreign keys on, as the data source sets them), or libpq's COPY FROM
// STDIN with the CSV file's bytes. The CSV file is read before the clock starts.
inline double nativeClientWrite(const TestDatabase& tdb, const db::Table& t, const QString& csv)
{
    QStringList names = csvColumnNames(t);
    if (onSqlite()) {
        const int version = int(names.indexOf(QString::fromLatin1(db::kConcurTs)));
        const QList<QVariantList> rows = readCsv(csv);
        if (version >= 0)
            names.removeAt(version);
        QStringList quotedNames, marks;
        for (const QString& n : names) {
            quotedNames << db::quoteName(db::Backend::SQLite, n);
            marks << "?";
        }
        const QByteArray insert = QString("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(db::quoteName(db::Backend::SQLite, t.name), quotedNames.join(", "), marks.join(", "))
                                      .toUtf8();
        QList<QList<QByteArray>> values;
        values.reserve(rows.size());
        for (const QVariantList& row : rows) {
            QList<QByteArray> v;
            for (qsizetype c = 0; c < row.size(); ++c)
                if (c != version)
                    v << (row[c].isNull() ? QByteArray() : row[c].toString().toUtf8());
            values << v;
        }
        sqlite3* handle = nullptr;
        QElapsedTimer timer;
        timer.start();
        if (sqlite3_open_v2(tdb.database().toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            qFatal("sqlite3_open: %s", sqlite3_errmsg(handle));
        sqlite3_busy_timeout(handle, 5000);
        sqlite3_exec(handle, "PRAGMA foreign_keys = ON; BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, insert.constData(), int(insert.size()), &statement, nullptr) != SQLITE_OK)
            qFatal("sqlite3_prepare: %s", sqlite3_errmsg(handle));
        for (const QList<QByteArray>& row : values) {
            for (qsizetype c = 0; c < row.size(); ++c)
                if (row[c].isNull())
                    sqlite3_bind_null(statement, int(c + 1));
                else
                    sqlite3_bind_text(statement, int(c + 1), row[c].constData(), int(row[c].size()), SQLITE_STATIC);
            if (sqlite3_step(statement) != SQLITE_DONE)
                qFatal("sqlite3_step: %s", sqlite3_errmsg(handle));
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("commit: %s", sqlite3_errmsg(handle));
        sqlite3_close(handle);
        return double(timer.nsecsElapsed()) / 1e9;
    }
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(csv));
    const QByteArray bytes = f.readAll();
    QStringList quotedNames;
    for (const QString& n : names)
        quotedNames << db::quoteName(db::Backend::PostgreSQL, n);
    const QByteArray info = QString("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                .arg(qEnvironmentVariable("XW_PG_HOST"), qEnvironmentVariable("XW_PG_PORT", "5432"), qEnvironmentVariable("XW_PG_USER"),
                                     qEnvironmentVariable("XW_PG_PASSWORD"), tdb.database())
                                .toUtf8();
    QElapsedTimer timer;
    timer.start();
    PGconn* pg = PQconnectdb(info.constData());
    if (PQstatus(pg) != CONNECTION_OK)
        qFatal("libpq: %s", PQerrorMessage(pg));
    PQclear(PQexec(pg, "BEGIN"));
    const QByteArray copy = QString("COPY %1 (%2) FROM STDIN WITH (FORMAT csv)")
                                .arg(db::quoteName(db::Backend::PostgreSQL, t.name), quotedNames.join(", "))
                                .toUtf8();
    PGresult* r = PQexec(pg, copy.constData());
    if (PQresultStatus(r) != PGRES_COPY_IN)
        qFatal("COPY: %s", PQerrorMessage(pg));
    PQclear(r);
    for (qsizetype at = 0; at < bytes.size(); at += 1 << 20)
        PQputCopyData(pg, bytes.constData() + at, int(std::min<qsizetype>(1 << 20, bytes.size() - at)));
    PQputCopyEnd(pg, nullptr);
    while ((r = PQgetResult(pg))) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("COPY: %s", PQerrorMessage(pg));
        PQclear(r);
    }
    r = PQexec(pg, "COMMIT");
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        qFatal("COMMIT: %s", PQerrorMessage(pg));
    PQclear(r);
    PQfinish(pg);
    return double(timer.nsecsElapsed()) / 1e9;
}

// Seconds the same rows take through the ODBC driver as the loads send them (db::BulkInsert,
// statements of a few thousand rows, one transaction), on the program's connection: what the
// driver costs against nativeClientWrite. The CSV file is read before the clock starts.
inline double driverWrite(const QSqlDatabase& conn, const db::Table& t, const QString& csv)
{
    QStringList names = csvColumnNames(t);
    const int version = int(names.indexOf(QString::fromLatin1(db::kConcurTs)));
    QList<QVariantList> rows = readCsv(csv);
    if (version >= 0) {
        names.removeAt(version);
        for (QVariantList& row : rows)
            row.removeAt(version);
    }
    const db::BulkInsert bulk(conn, t.name, names);
    QElapsedTimer timer;
    timer.start();
    db::Transaction tx(conn);
    for (qsizetype at = 0; at < rows.size(); at += 4096)
        bulk.insert(rows.mid(at, 4096));
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}


// The rows' writes alone, each on an empty database, as two more references: through the driver
// as the loads send them, and through the engine's own client library, which no driver stands
// between. Each part is a real table and its CSV file; check sees what the client library wrote.
inline void writesAlone(Alternation& pairs, const QList<std::pair<const db::Table*, QString>>& parts,
                        const std::function<void(const TestDatabase&)>& check)
{
    pairs.reference("the driver alone writing the rows (db::BulkInsert)", [parts] {
        TestDatabase tdb;
        double seconds = 0;
        {
            const QSqlDatabase conn = tdb.open();
            for (const auto& [table, csv] : parts)
                seconds += driverWrite(conn, *table, csv);
        }
        db::closeConnection();
        return seconds;
    });
    pairs.reference(onSqlite() ? "the SQLite C API alone writing the rows" : "libpq COPY FROM STDIN alone writing the rows",
                    [parts, check] {
                        TestDatabase tdb;
                        db::closeConnection();
                        double seconds = 0;
                        for (const auto& [table, csv] : parts)
                            seconds += nativeClientWrite(tdb, *table, csv);
                        check(tdb);
                        return seconds;
                    });
}

} // namespace bench
