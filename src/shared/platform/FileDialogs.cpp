#include "FileDialogs.h"

#include "Installed.h"
#include "QtFileDialogs.h"

#include <QRegularExpression>
#include <QStringList>

namespace platform {

FileDialogs::~FileDialogs() = default;

QString FileDialogs::qtFilter(const QString& filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;

    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        // Qt reads the patterns from the last parentheses, so the description's own list
        // (which may not match the real patterns) is replaced by the real one.
        description.remove(trailingPatterns);
        QStringList patterns;
        for (QString pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*") || pattern == QLatin1String(ExecutablePattern))
                pattern = QStringLiteral("*");
            patterns.append(pattern);
        }
        entries.append(QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.join(QLatin1Char(' '))));
    }
    return entries.join(QStringLiteral(";;"));
}

FileDialogs& fileDialogs() { return Installed<FileDialogs, QtFileDialogs>::current(); }
void setFileDialogs(FileDialogs* dialogs) { Installed<FileDialogs, QtFileDialogs>::standIn = dialogs; }

} // namespace platform
