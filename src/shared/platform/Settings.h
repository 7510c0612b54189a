#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace platform {

// Per-user settings, kept by QSettings in the user's configuration folder
// (~/.config/<organisation>/<application>.conf).
//
// An application name maps to QSettings' organisation and application: "WZ\Xwplus" is
// organisation "WZ", application "Xwplus" (a deeper name such as "A\B\C" is organisation
// "A", application "B/C"); a name without a backslash, such as "VKT" or "Xwplus", is both
// the organisation and the application. A section is a QSettings group.
//
// Sections and keys ignore letter case, as they did before: reading "options"/"color"
// finds a value saved as "Options"/"Color", and saving over it keeps the stored spelling.
// Tests call QStandardPaths::setTestModeEnabled(true) to keep away from the real files.
class Settings {
public:
    static QString getSetting(const QString& appName, const QString& section, const QString& key,
                              const QString& defaultValue = {});
    static void saveSetting(const QString& appName, const QString& section, const QString& key,
                            const QString& value);
    // Deletes one key; an empty key deletes the whole section.
    static void deleteSetting(const QString& appName, const QString& section, const QString& key = {});
    // Every key of a section with its value, sorted by key.
    static QList<QPair<QString, QString>> getAllSettings(const QString& appName, const QString& section);

    // The QSettings organisation and application of an application name (see above).
    static QPair<QString, QString> organisationAndApplication(const QString& appName);
};

inline QString getSetting(const QString& appName, const QString& section, const QString& key,
                          const QString& defaultValue = {})
{
    return Settings::getSetting(appName, section, key, defaultValue);
}

inline void saveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    Settings::saveSetting(appName, section, key, value);
}

inline void deleteSetting(const QString& appName, const QString& section, const QString& key = {})
{
    Settings::deleteSetting(appName, section, key);
}

} // namespace platform
