/*
 * Test helpers for the launcher. ProgramFolder makes a temporary folder the program folder for as
 * long as it lives. It links in the built modules and adds stub executables that the tests can add
 * or remove. addUser, readUser and userCount write and read the Users table directly.
 * ModalRecorder takes over running modal windows: it records each one and lets the test drive it.
 */
#include "LauncherFixture.h"

#include "DbConnection.h"
#include "XwWindows.h"
#include "PasswordHash.h"
#include "db/Sql.h"
#include "db/UsersTable.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace launcherfixture {

namespace u = db::users;

ProgramFolder::ProgramFolder(const QStringList& programs)
{
    // The program folder points at the temporary folder before anything is placed in it.
    platform::setProgramFolder(m_dir.path());
    // The programs load their modules from their folder.
    for (const QFileInfo& module : QDir(XW_BIN_DIR).entryInfoList({"libxw*.so"}, QDir::Files))
        QFile::link(module.filePath(), file(module.fileName()));
    for (const QString& p : programs)
        add(p);
}

ProgramFolder::~ProgramFolder()
{
    // Runs before m_dir is destroyed, so the setting never names a folder that has already been
    // removed.
    platform::setProgramFolder(QString());
}

void ProgramFolder::add(const QString& fileName)
{
    QFile f(file(fileName));
    f.open(QIODevice::WriteOnly);
    // A shell-script stub containing only the interpreter line, which does nothing when run.
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

void ProgramFolder::remove(const QString& fileName)
{
    QFile::remove(file(fileName));
}

int addUser(const QSqlDatabase& conn, const QString& login, const QString& name, const QString& password,
            const QVariantMap& rights)
{
    // Hashing is slow on purpose; the tests reuse one hash per password.
    static QHash<QString, QString> hashes;
    if (!hashes.contains(password))
        hashes.insert(password, PasswordHash::hash(password));
    QStringList cols{u::login, u::name, u::password};
    QVariantList vals{login, name, hashes.value(password)};
    for (const QString& r : u::rights) {
        cols << r;
        // A right left out of the map gives 0. A right given as a null QVariant becomes a null of
        // type int.
        const QVariant v = rights.value(r, 0);
        vals << (v.isNull() ? QVariant(QMetaType::fromType<int>()) : v);
    }
    return int(db::insertReturningKey(conn, u::table, cols, vals, u::ID));
}

QVariantMap readUser(const QSqlDatabase& conn, const QString& login)
{
    const db::RecordSet rs = db::select(conn, db::sqlText(conn, "SELECT * FROM {Users} WHERE {login} = ?"), {login});
    QVariantMap m;
    if (rs.isEmpty())
        return m;
    for (int f = 0; f < rs.fieldCount(); ++f)
        m.insert(rs.fieldName(f).toLower(), rs.value(f));
    return m;
}

int userCount(const QSqlDatabase& conn)
{
    return db::scalar(conn, db::sqlText(conn, "SELECT count(*) FROM {Users}")).toInt();
}

ModalRecorder::ModalRecorder()
{
    // Instead of a modal loop, the window is only shown and handed to the step. Its result is
    // whatever the step leaves set, 0 when the step does nothing.
    XwWindows::setModalRunner([this](QDialog& window) {
        // Records whether the launcher's connection is open at the moment the window would run.
        seen.append({window.objectName(), window.parentWidget(), launcher::DbConnection().isOpen()});
        window.show();
        if (step)
            step(window);
        return window.result();
    });
}

ModalRecorder::~ModalRecorder()
{
    // Putting back an empty runner keeps later windows from reaching this object once it is gone.
    XwWindows::setModalRunner({});
}

} // namespace launcherfixture
