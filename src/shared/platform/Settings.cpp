/*
 * Reads and writes per-user string settings through QSettings, matching section and key names
 * without regard to letter case. Each public call builds a fresh Store, which opens QSettings for
 * the organisation and application derived from the name. The Store looks up the stored spelling
 * of the section among the top-level groups and enters that group; only then does it look up the
 * key's spelling.
 */
#include "Settings.h"

#include <QSettings>
#include <QStringList>

namespace platform {

namespace {

QString matchNoCase(const QStringList& names, const QString& wanted)
{
    // An exact spelling wins over a case-insensitive one, so when "Color" and "color" are both
    // stored, asking for "color" finds "color". Otherwise the first match in the list wins, and
    // the result is empty when nothing matches.
    if (names.contains(wanted))
        return wanted;
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

class Store {
public:
    explicit Store(const QString& appName)
        : m_settings(Settings::organisationAndApplication(appName).first,
                     Settings::organisationAndApplication(appName).second)
    {
    }

    // The stored spelling of a section, or the given one when it does not exist yet.
    QString section(const QString& wanted)
    {
        const QString found = matchNoCase(m_settings.childGroups(), wanted);
        return found.isEmpty() ? wanted : found;
    }

    // Must run after beginGroup, because childKeys lists the keys of the group entered.
    QString key(const QString& wanted)
    {
        const QString found = matchNoCase(m_settings.childKeys(), wanted);
        return found.isEmpty() ? wanted : found;
    }

    QSettings& settings() { return m_settings; }

private:
    QSettings m_settings;
};

} // namespace

QPair<QString, QString> Settings::organisationAndApplication(const QString& appName)
{
    const qsizetype backslash = appName.indexOf(QLatin1Char('\\'));
    if (backslash < 0)
        return {appName, appName};
    QString application = appName.mid(backslash + 1);
    // Only the first backslash splits the name; any later ones become slashes in the application
    // part.
    application.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return {appName.left(backslash), application};
}

QString Settings::getSetting(const QString& appName, const QString& section, const QString& key,
                             const QString& defaultValue)
{
    Store store(appName);
    store.settings().beginGroup(store.section(section));
    const QString storedKey = store.key(key);
    // A missing key gives the default rather than an empty string.
    if (!store.settings().contains(storedKey))
        return defaultValue;
    return store.settings().value(storedKey).toString();
}

void Settings::saveSetting(const QString& appName, const QString& section, const QString& key,
                           const QString& value)
{
    // QSettings writes pending changes when it is destroyed, so the value reaches the file no
    // later than the end of this call, when store goes.
    Store store(appName);
    store.settings().beginGroup(store.section(section));
    store.settings().setValue(store.key(key), value);
}

void Settings::deleteSetting(const QString& appName, const QString& section, const QString& key)
{
    Store store(appName);
    const QString storedSection = store.section(section);
    // An empty key removes the section's group from the top level, together with every key in it.
    if (key.isEmpty()) {
        store.settings().remove(storedSection);
        return;
    }
    store.settings().beginGroup(storedSection);
    store.settings().remove(store.key(key));
}

QList<QPair<QString, QString>> Settings::getAllSettings(const QString& appName, const QString& section)
{
    Store store(appName);
    store.settings().beginGroup(store.section(section));
    QList<QPair<QString, QString>> result;
    // Keys come back in their stored spelling, not lower-cased.
    for (const QString& key : store.settings().childKeys())
        result.append({key, store.settings().value(key).toString()});
    return result;
}

} // namespace platform
