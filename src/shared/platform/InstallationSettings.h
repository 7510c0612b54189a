#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

// The settings of one installation, shared by both programs: the database user and
// password of the connection string and the data folder. They live in an INI file:
//
//   [database]
//   user=xwuser
//   password=secret
//   [folders]
//   data=/var/lib/torvansuite      ; optional, relative paths are taken from the file's folder
//
// The file is $TORVANSUITE_CONF when set, else torvansuite.conf in the program folder.
// Values are taken literally after "=" (trimmed; one pair of surrounding double quotes is
// removed), so a password may hold any character. Section and key names ignore case.
// Lines starting with ";" or "#" are comments.
//
// The password is never part of a warning or of anything this class prints.
class InstallationSettings {
public:
    // $TORVANSUITE_CONF, else <programFolder()>/torvansuite.conf.
    static QString defaultPath();

    // Reads the file (defaultPath() when path is empty), replacing what was loaded before.
    // Returns false when the file cannot be read; then user and password are empty and
    // warnings() says why.
    bool load(const QString& path = {});

    bool isLoaded() const { return m_loaded; }
    QString path() const { return m_path; }
    QString dbUser() const { return value(QStringLiteral("database"), QStringLiteral("user")); }
    QString dbPassword() const { return value(QStringLiteral("database"), QStringLiteral("password")); }
    // The data folder named by the file, made absolute; empty when the file names none.
    QString dataFolder() const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Problems found by the last load: the file is missing or unreadable, or every user may
    // read or change it (its owner's group may read it). The programs show and print these.
    QStringList warnings() const { return m_warnings; }

private:
    QString m_path;
    bool m_loaded = false;
    QHash<QString, QString> m_values; // "section/key" in lower case
    QStringList m_warnings;
};

// The installation settings of this run, loaded from defaultPath() on first use.
// Call installation().load() again to re-read (tests after changing TORVANSUITE_CONF).
InstallationSettings& installation();

} // namespace platform
