/*
 * Each dialog call records its kind, caption, start folder and filter, then returns the oldest
 * queued answer and removes it. With the queue empty it returns an empty string, which stands for
 * Cancel. A folder pick records an empty filter.
 */
#include "FakeFileDialogs.h"

namespace fakes {

QString FakeFileDialogs::next(Kind kind, const QString& caption, const QString& startDir, const QString& filter)
{
    m_calls.append({kind, caption, startDir, filter});
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

QString FakeFileDialogs::openFile(const QString& caption, const QString& startDir, const QString& filter)
{
    return next(Kind::Open, caption, startDir, filter);
}

QString FakeFileDialogs::saveFile(const QString& caption, const QString& startDir, const QString& filter)
{
    return next(Kind::Save, caption, startDir, filter);
}

QString FakeFileDialogs::pickFolder(const QString& caption, const QString& startDir)
{
    return next(Kind::Folder, caption, startDir, QString());
}

} // namespace fakes
