/*
 * Reads and writes one per-user setting through the platform store, using its application,
 * section, key and default; Program builds the "Dealer" section's "ProgramN" keys.
 */
#include "XwSettings.h"

#include "platform/Settings.h"

namespace XwSettings {

Value Program(int index)
{
    return {App, "Dealer", "Program" + QString::number(index), ""};
}

QString get(const Value& v)
{
    return platform::getSetting(v.app, v.section, v.key, v.defaultValue);
}

void save(const Value& v, const QString& text)
{
    platform::saveSetting(v.app, v.section, v.key, text);
}

} // namespace XwSettings
