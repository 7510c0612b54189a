/*
 * Carries out the installation tool's work on an open connection. installSchema is the full
 * set-up. It shares an SQLite file with the installation's group, creates or upgrades the tables,
 * adds the one dealer record when the table is empty, and seeds agreement paragraphs and report
 * catalogue rows. It collects a short phrase for each thing it added. addUser, createAdmin and
 * setPassword keep the Users table, storing each password only as PasswordHash's hash, and give a
 * log-in one 0-or-1 column per right in db::users::rights.
 */
#include "Installer.h"

#include "AgreementParagraphs.h"
#include "PasswordHash.h"
#include "db/Connection.h"
#include "db/RecordSet.h"
#include "db/SchemaInstaller.h"
#include "db/Sql.h"
#include "db/DlrDataTable.h"
#include "db/UsersTable.h"
#include "db/XwPlusReportsTable.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Installer {

namespace u = db::users;

void shareSqliteFile(const QSqlDatabase& conn)
{
    // Other backends keep their files themselves, so there is nothing to change.
    if (db::backendOf(conn) != db::Backend::SQLite)
        return;
    QString file;
    // SQLite lists every attached database; the row named "main" is the opened file. Its file
    // column is empty for a database that has no file, and the function then returns below.
    const db::RecordSet list = db::select(conn, "PRAGMA database_list");
    for (int r = 0; r < list.rowCount(); ++r)
        if (list.value(r, "name").toString() == "main")
            file = list.value(r, "file").toString();
    struct stat folder {};
    // Nothing changes unless the folder can be read and carries the set-group-ID bit.
    if (file.isEmpty() || ::stat(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &folder) != 0
        || !(folder.st_mode & S_ISGID))
        return;
    // SQLite gives its -wal and -shm files the database's owner, group and mode, so these
    // follow; the folder's group write lets a clerk's program make them anew.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // The empty suffix is the database file itself.
        const QByteArray path = QFile::encodeName(file + suffix);
        struct stat info {};
        // lstat rather than stat means a symbolic link or a missing -wal or -shm file is skipped,
        // not followed.
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A uid of -1 leaves the owner as it is and changes only the group. A failure is reported
        // but does not stop the other files.
        if (info.st_gid != folder.st_gid && ::chown(path.constData(), uid_t(-1), folder.st_gid) != 0)
            std::fprintf(stderr, "torvaninstall: warning: cannot give %s to the folder's group\n", path.constData());
        // Only the permission bits are compared, so a file at 0644 is changed to 0660 and one at
        // 0660 is left untouched.
        if ((info.st_mode & 0777) != 0660 && ::chmod(path.constData(), 0660) != 0)
            std::fprintf(stderr, "torvaninstall: warning: cannot give the group write on %s\n", path.constData());
    }
}

QStringList installSchema(QSqlDatabase& conn)
{
    shareSqliteFile(conn);
    QStringList done = db::installSchema(conn);
    // The programs never insert the dealer record: it exists from the installation on.
    if (db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {DLRDATA}")).toInt() == 0) {
        // The record starts with an empty dealership name and a mark-up factor of 1.0. The
        // returned key is not needed.
        db::insertReturningKey(conn, db::dlrdata::table, {db::dlrdata::DEALERSHIP_NAME, db::dlrdata::MARK_UP_FACTOR},
                               {QString(), 1.0}, db::dlrdata::ID);
        done << "dealer record";
    }
    const QStringList paragraphs = seedAgreementParagraphs(conn);
    if (!paragraphs.isEmpty())
        done << "agreement paragraphs " + paragraphs.join(", ");
    // The reports are seeded from the folder named reports inside the program folder.
    const QStringList reports = seedReports(conn, QDir(platform::programFolder()).filePath("reports"));
    if (!reports.isEmpty())
        done << "reports " + reports.join(", ");
    return done;
}

// Each JSON file is read in name order, so a description in an earlier file shuts out the same
// description in a later one.
QStringList seedReports(const QSqlDatabase& conn, const QString& folder)
{
    namespace r = db::xwplusreports;
    // Eight columns against seven keys: the report's file name fills ReportName, second in the
    // row.
    const QStringList columns{r::Description,       r::ReportName,    r::DatabaseName,      r::QueryName,
                              r::CustomerFieldName, r::DateFieldName, r::ReportSectionDesc, r::CrystalSectionID};
    const QStringList keys{"Description",   "DatabaseName",      "QueryName",
                           "CustomerFieldName", "DateFieldName", "ReportSectionDesc", "CrystalSectionID"};
    QStringList added;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        // A file that cannot be opened or parsed gives a null document and is passed over with the
        // warning below.
        const QJsonDocument doc = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
        if (!doc.isObject()) {
            std::fprintf(stderr, "torvaninstall: warning: %s is no report definition\n", qPrintable(file.fileName()));
            continue;
        }
        QList<QVariantList> rows;
        QStringList descriptions;
        // A file without a "catalogue" array is an object but adds nothing, and no warning is
        // given.
        for (const QJsonValue& v : doc.object().value("catalogue").toArray()) {
            const QJsonObject o = v.toObject();
            const QString description = o.value("Description").toString();
            if (description.isEmpty() || added.contains(description) ||
                db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {XwPlusReports} WHERE {Description} = ?"), {description})
                        .toInt() > 0)
                continue;
            QVariantList row;
            for (const QString& key : keys) {
                // Each value is read as a JSON string, and a missing key gives an empty string.
                // Putting the file name right after Description gives, for example, [Description,
                // name.json, DatabaseName, QueryName, CustomerFieldName, DateFieldName,
                // ReportSectionDesc, CrystalSectionID], in the order of columns.
                row << o.value(key).toString();
                if (key == "Description")
                    row << name;
            }
            rows << row;
            if (!descriptions.contains(description))
                descriptions << description;
        }
        if (!rows.isEmpty())
            db::insertRows(conn, r::table, columns, rows);
        added << descriptions;
    }
    return added;
}

bool addUser(const QSqlDatabase& conn, const QString& login, const QString& name, const QString& password,
             const QStringList& rights)
{
    // The log-in is compared as given, without trimming; main trims it before calling.
    if (db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users} WHERE {login} = ?"), {login}).toInt() > 0)
        return false;
    QStringList cols{u::login, u::name, u::password};
    QVariantList vals{login, name, PasswordHash::hash(password)};
    // One column per known right: 1 when rights names it in any letter case, otherwise 0. Names
    // outside db::users::rights are ignored here.
    for (const QString& r : u::rights) {
        cols << r;
        vals << (rights.contains(r, Qt::CaseInsensitive) ? 1 : 0);
    }
    db::insertReturningKey(conn, u::table, cols, vals, u::ID);
    return true;
}

bool createAdmin(const QSqlDatabase& conn, const QString& password)
{
    return addUser(conn, "admin", "Admin", password, u::rights);
}

bool setPassword(const QSqlDatabase& conn, const QString& login, const QString& password)
{
    // Only the log-in is trimmed. The password is hashed exactly as typed. The result is true only
    // when exactly one row changed.
    return db::execAffected(conn, db::sqlText(conn, "UPDATE {Users} SET {password} = ? WHERE {login} = ?"),
                            {PasswordHash::hash(password), login.trimmed()}) == 1;
}

} // namespace Installer
