#pragma once
#include "ImportSession.h"

#include "fakes/ScopedFakes.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TestDatabase;

// A fresh database, an exchange folder and a data folder of their own, the platform doubles and
// an import session on the connection, for one test.
class ImportFixture
{
public:
    ImportFixture();
    ~ImportFixture();

    QSqlDatabase db() const;
    ImportSession& session() { return *m_session; }
    fakes::FakeMessageBoxes& messages() { return m_fakes->messages; }
    QString folder() const;

    // Writes a file into the exchange folder: the text in Windows-1252, as given (line ends
    // included).
    void write(const QString& name, const QString& text) const;
    void writeBytes(const QString& name, const QByteArray& bytes) const;
    // The entries of "import.log" without their date and time, in order.
    QStringList log() const;

    // The rows a query returns, each as its values joined by "|" (Null as NULL, dates as
    // yyyy-MM-dd, numbers as the shortest text).
    QStringList rows(const QString& sql) const;
    void exec(const QString& sql) const;

    // A second connection to the database, standing for another workstation.
    QSqlDatabase otherWorkstation() const;
    // What the other workstation meets when it changes a row of a table while a box of the import
    // is shown: empty when the change was made at once, else what kept it waiting.
    QString changeAtOnce(const QString& table, const QString& column, const QString& value, const QString& keyColumn, qint64 key) const;
    // What another workstation meets when it runs a statement ({names} as db::sqlText takes them)
    // and gives up at once where it would wait: empty when it ran.
    QString writeAtOnce(const QString& sql) const;

    // A trigger that makes the database refuse to insert (or delete) a row of table whose column
    // holds value, with the text "refused".
    void refuse(const QString& table, const QString& column, const QString& value, bool onDelete = false) const;

private:
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ImportSession> m_session;
};
