/*
 * Gives each import test its own test database opened as the launcher's connection, the platform
 * doubles, a temporary folder with "exchange" and "data" subfolders, and an ImportSession pointed
 * at the exchange folder. The destructor takes these down in reverse order: the session, then the
 * "other" and launcher connections, the data folder setting, the doubles, the folder and the
 * database. Helpers write input files in Windows-1252, split import.log back into entries, turn
 * query results into text rows, and use a second connection to see what another workstation meets
 * while an import runs.
 */
#include "ImportFixture.h"

#include "TestDatabase.h"

#include "DbConnection.h"
#include "db/Sql.h"
#include "platform/Folders.h"
#include "platform/Windows1252.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

ImportFixture::ImportFixture()
{
    m_tdb = std::make_unique<TestDatabase>();
    // The connection is opened before the session is built, because the session takes
    // launcher::DbConnection().
    launcher::openDbConnection(m_tdb->dsn());
    m_fakes = std::make_unique<fakes::ScopedFakes>();
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkpath("exchange");
    QDir(m_dir->path()).mkpath("data");
    platform::setDataFolder(m_dir->filePath("data"));
    m_session = std::make_unique<ImportSession>(launcher::DbConnection());
    m_session->folder = folder();
    // Questions go to the message-box double, as the import window asks them.
    m_session->question = [](const platform::Box& box) { return platform::msgBox(box); };
}

ImportFixture::~ImportFixture()
{
    // The session, built on the connection, goes before any connection closes. The database object
    // goes last, once every connection to it has closed.
    m_session.reset();
    db::closeConnection("other");
    launcher::closeDbConnection();
    platform::setDataFolder({});
    m_fakes.reset();
    m_dir.reset();
    m_tdb.reset();
}

QSqlDatabase ImportFixture::db() const
{
    return launcher::DbConnection();
}

QString ImportFixture::folder() const
{
    // Has a trailing "/" for the session's folder field. writeBytes joins names through QDir, so
    // it works either way.
    return m_dir->filePath("exchange") + "/";
}

void ImportFixture::write(const QString& name, const QString& text) const
{
    writeBytes(name, platform::windows1252::encode(text));
}

void ImportFixture::writeBytes(const QString& name, const QByteArray& bytes) const
{
    QFile f(QDir(folder()).filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(name));
    f.write(bytes);
}

QStringList ImportFixture::log() const
{
    QFile f(QDir(m_dir->filePath("data")).filePath("import.log"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = platform::windows1252::decode(f.readAll());
    // Each entry starts with the date and time, " :   " and the message.
    static const QRegularExpression start(R"((?:^|\r\n)\d{1,2}/\d{1,2}/\d{4}(?: \d{1,2}:\d{2}:\d{2} [AP]M)? :   )");
    QStringList entries;
    qsizetype at = -1;
    QRegularExpressionMatchIterator it = start.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (at >= 0)
            entries << text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
    }
    if (at >= 0) {
        QString last = text.mid(at);
        if (last.endsWith("\r\n"))
            last.chop(2);
        entries << last;
    }
    return entries;
}

QStringList ImportFixture::rows(const QString& sql) const
{
    QStringList all;
    QSqlQuery q = db::exec(db(), db::sqlText(db(), sql));
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // Nulls print as NULL. Doubles keep 15 significant digits with trailing zeros dropped,
            // so 2.0 prints "2" and 12.35 prints "12.35". Strings that begin like "2004-03-05
            // 14:05:00" are cut to their date.
            if (v.isNull())
                values << "NULL";
            else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                values << v.toDateTime().toString("yyyy-MM-dd");
            else if (v.typeId() == QMetaType::Double)
                values << QString::number(v.toDouble(), 'g', 15);
            else if (static const QRegularExpression day(R"(^\d{4}-\d\d-\d\d[ T])"); v.toString().contains(day))
                values << v.toString().left(10);
            else
                values << v.toString();
        }
        all << values.join("|");
    }
    return all;
}

QSqlDatabase ImportFixture::otherWorkstation() const
{
    // The "other" connection is opened once, reused on later calls, and closed in the destructor.
    if (!QSqlDatabase::contains("other"))
        return m_tdb->open("other");
    return QSqlDatabase::database("other");
}

QString ImportFixture::changeAtOnce(const QString& table, const QString& column, const QString& value, const QString& keyColumn, qint64 key) const
{
    const QSqlDatabase other = otherWorkstation();
    QElapsedTimer clock;
    clock.start();
    try {
        // Names are quoted and value and key are bound, so any text can be set. A database error
        // returns its description, and a run of 2000 ms or more counts as waiting.
        db::exec(other, QString("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(db::quoteName(other, table), db::quoteName(other, column), db::quoteName(other, keyColumn)),
                 {value, key});
    } catch (const db::DbError& e) {
        return e.description();
    }
    return clock.elapsed() < 2000 ? QString() : QString("waited %1 ms").arg(clock.elapsed());
}

QString ImportFixture::writeAtOnce(const QString& sql) const
{
    return m_tdb->writeAtOnce(sql);
}

void ImportFixture::exec(const QString& sql) const
{
    db::exec(db(), db::sqlText(db(), sql));
}

void ImportFixture::refuse(const QString& table, const QString& column, const QString& value, bool onDelete) const
{
    // refuse("tblCustomer", "CustomerNo", "C200") makes trigger xw_refuse_INSERT_tblCustomer with
    // the test NEW.CustomerNo = 'C200'. The trigger name holds only the table and the kind, so a
    // table takes one refusal per kind.
    const QString when = onDelete ? "DELETE" : "INSERT";
    const QString name = when + "_" + table;
    const QString row = onDelete ? "OLD" : "NEW";
    if (db::backendOf(db()) == db::Backend::PostgreSQL) {
        // PostgreSQL names are lower-cased, as they are stored unquoted. The shared function is
        // replaced on each call.
        db::exec(db(), "CREATE OR REPLACE FUNCTION xw_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
        db::exec(db(), QString("CREATE TRIGGER xw_refuse_%6 BEFORE %1 ON %2 FOR EACH ROW WHEN (%3.%4 = '%5') EXECUTE FUNCTION xw_refuse()")
                           .arg(when, table.toLower(), row, column.toLower(), value, name));
    } else {
        // The other backend keeps the names quoted, in their case, and aborts through RAISE.
        db::exec(db(), QString("CREATE TRIGGER xw_refuse_%6 BEFORE %1 ON \"%2\" FOR EACH ROW WHEN %3.\"%4\" = '%5' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                           .arg(when, table, row, column, value, name));
    }
}
