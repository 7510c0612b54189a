/*
 * Reads an INI-style installation file into a hash keyed by lower-case "section/key". Every load
 * first clears the values and warnings of the previous one. It records a warning for a missing or
 * unreadable file, or for one open to other users, and then parses each line. installation() keeps
 * a single instance and loads it from the default path on first use. dataFolder and the database
 * accessors read their values from that hash.
 */
#include "InstallationSettings.h"

#include "Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sys/stat.h>

namespace platform {

namespace {

QString keyOf(const QString& section, const QString& key)
{
    // "[Database]" with " User " gives "database/user". A key before any section gets an empty
    // section, as in "/user".
    return section.trimmed().toLower() + QLatin1Char('/') + key.trimmed().toLower();
}

QString unquoted(QString value)
{
    value = value.trimmed();
    // At least two characters, so a lone quote is kept. `"a b"` gives `a b`, and `"x` stays as is.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString InstallationSettings::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("TORVANSUITE_CONF");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(programFolder()).filePath(QStringLiteral("torvansuite.conf"));
}

bool InstallationSettings::load(const QString& path)
{
    m_path = path.isEmpty() ? defaultPath() : path;
    m_values.clear();
    m_warnings.clear();
    // Set before reading, so a failed load still counts as loaded, and installation() does not
    // retry it by itself.
    m_loaded = true;

    QFile file(m_path);
    if (!file.exists()) {
        m_warnings.append(QStringLiteral("Installation settings file not found: %1. "
                                         "The database user and password are empty.").arg(m_path));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_warnings.append(QStringLiteral("Installation settings file %1 cannot be read: %2. "
                                         "The database user and password are empty.")
                              .arg(m_path, file.errorString()));
        return false;
    }

    // Readable by a group is allowed: on a workstation shared by several people the file
    // belongs to the installation's group.
    struct stat info {};
    // If stat fails the check is skipped. Only the bits for other users raise the warning; group
    // bits do not.
    if (::stat(QFile::encodeName(m_path).constData(), &info) == 0 && (info.st_mode & (S_IROTH | S_IWOTH)) != 0) {
        m_warnings.append(QStringLiteral("Installation settings file %1 holds the database password "
                                         "and every user of this computer can read or change it; make it "
                                         "readable by its owner and the installation's group only "
                                         "(chmod 640 or 600).").arg(m_path));
    }

    QTextStream in(&file);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Only whole lines are comments.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // "[ folders ]" gives section "folders", which applies to each later line until the
            // next header.
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines without "=", or starting with it, are skipped. The split is at the first "=", so a
        // value may itself hold "=".
        if (equals <= 0)
            continue;
        // A repeated key replaces the earlier one: the last line wins.
        m_values.insert(keyOf(section, line.left(equals)), unquoted(line.mid(equals + 1)));
    }
    return true;
}

QString InstallationSettings::dataFolder() const
{
    const QString folder = value(QStringLiteral("folders"), QStringLiteral("data"));
    if (folder.isEmpty())
        return {};
    // A relative value is taken from the settings file's folder: "data" beside
    // /etc/x/torvansuite.conf gives /etc/x/data. An absolute value stays as it is.
    return QDir::cleanPath(QFileInfo(m_path).absoluteDir().absoluteFilePath(folder));
}

QString InstallationSettings::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    return m_values.value(keyOf(section, key), defaultValue);
}

InstallationSettings& installation()
{
    static InstallationSettings settings;
    // Loads only on the first call. An explicit load() replaces the contents of this same
    // instance.
    if (!settings.isLoaded())
        settings.load();
    return settings;
}

} // namespace platform
