#pragma once
#include "db/Connection.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh database for one test, behind an ODBC data source name written into this process's own
// odbc.ini. The backend comes from XW_TEST_BACKEND ("sqlite", the default, or "pg") unless a test
// names one; PostgreSQL needs the server that scripts/test starts for every run (XW_PG_HOST,
// XW_PG_PORT, XW_PG_USER, XW_PG_PASSWORD).
class TestDatabase
{
public:
    static db::Backend backend();
    static bool available(QString* why = nullptr);
    static bool available(db::Backend backend, QString* why = nullptr);
    // Writes odbcinst.ini, odbc.ini and the installation settings file, and points the process at
    // them. Called by the test main before anything touches ODBC.
    static void setUpEnvironment();
    static QString environmentFolder();

    // Creates the database with the whole schema installed (or none when schema is false).
    explicit TestDatabase(bool withSchema = true);
    // A database of the given backend whatever the run's, so that one test can hold both.
    explicit TestDatabase(db::Backend backend, bool withSchema = true);
    ~TestDatabase();

    db::Backend databaseBackend() const { return m_backend; }

    QString dsn() const { return m_dsn; }
    // The SQLite file's path, or the PostgreSQL database's name.
    QString database() const { return m_database; }
    // Opens a connection with the installation's user and password under the given name.
    QSqlDatabase open(const QString& connectionName = QString::fromLatin1(db::kProgramConnection)) const;

    // A connection of another workstation that writes while a write of this one is under way. On
    // SQLite, whose write lock keeps it out until that write is over, it gives up soon (DbError)
    // instead of waiting.
    QSqlDatabase openOtherWorkstation(const QString& connectionName) const;
    // What another workstation meets when it runs a statement ({names} as db::sqlText takes them)
    // and gives up soon where it would wait for a lock, on both backends: empty when it ran.
    QString writeAtOnce(const QString& sql) const;

    // Another data source name for this database, with some of its keys given other values
    // ("Timeout=100"); returns the name. Its connections close with the database.
    QString addAlias(const QString& name, const QStringList& overrides = {}) const;
    // A data source for a database on another PostgreSQL server (its socket folder and port).
    static void addPostgresSource(const QString& name, const QString& host, const QString& port,
                                  const QString& database);

    // Drops the schema template that the first TestDatabase of this process made on PostgreSQL;
    // every test program does at its end.
    static void dropTemplate();

    // A data source whose database does not exist or whose server does not answer.
    static QString unreachableDsn();

    // On PostgreSQL, gives a text column the collation of a server made with a locale, where the
    // case-blind type and lower() fold every letter (É and é), not only A to Z as the test
    // servers' C locale does; nothing on SQLite.
    static void foldEveryLetter(const QSqlDatabase& conn, const QString& table, const QString& column);

private:
    db::Backend m_backend;
    QString m_dsn;
    QString m_database; // file path (SQLite) or database name (PostgreSQL)
};
