#pragma once
#include <QString>

// Every per-user setting of the quoting application with its default, under the application
// names, sections and value names the installations already have. Values are texts compared
// exactly ("on" is not "ON").
namespace XwSettings {

inline const QString App = QStringLiteral("WZ\\Xwplus");

struct Value
{
    QString app;
    QString section;
    QString key;
    QString defaultValue;
};

// Section "options"
inline const Value FollowupDays{App, "options", "FollowupDays", "14"};
inline const Value OpenDays{App, "options", "OpenDays", "30"};
inline const Value FollowupNotify{App, "options", "FollowupNotify", "ON"};
inline const Value QikQuote{App, "options", "QikQuote", "Yes"};
inline const Value NumLock{App, "options", "NumLock", "No"};
inline const Value BkupFreq{App, "options", "BkupFreq", "21"};
inline const Value SkipLetter{App, "options", "SkipLetter", "No"};
inline const Value Itemize{App, "options", "Itemize", "Yes"};
inline const Value XwWP{App, "options", "XwWP", "Yes"};
inline const Value WPLoc{App, "options", "WPLoc", ""};
inline const Value Copies{App, "options", "Copies", "1"};
inline const Value Color{App, "options", "Color", "Color"};
inline const Value PrnType{App, "options", "PrnType", "Fax"};
inline const Value PMlogo{App, "options", "PMlogo", "Yes"};
inline const Value BkgrdColor{App, "options", "BkgrdColor", "240"};
inline const Value Pswd{App, "options", "Pswd", ""};
// Section "Settings"
inline const Value ScreenPrint{App, "Settings", "ScreenPrint", "disabled"};
// Section "Install": this installation's representative id, 1 to 32767; 0 when none is stored.
inline const Value RepID{App, "Install", "RepID", "0"};
// Section "Database": counter of substitute planned-maintenance codes.
inline const Value MissingZcode{App, "Database", "MissingZcode", "0"};
// Application "VKT": the kit-contents lookup's one setting.
inline const Value VktPN{"VKT", "Contents", "PN", "True"};

// Section "Dealer", "Program0" to "Program9": caption, "@", command line; or a command line alone.
Value Program(int index);
inline constexpr int ProgramCount = 10;

QString get(const Value& v);
void save(const Value& v, const QString& text);

} // namespace XwSettings
