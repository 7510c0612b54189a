#pragma once

#include "platform/FileDialogs.h"

#include <QList>

namespace fakes {

// File dialogs answered from a script; with the script empty they are cancelled.
class FakeFileDialogs : public platform::FileDialogs {
public:
    enum class Kind { Open, Save, Folder };
    struct Call {
        Kind kind;
        QString caption;
        QString startDir;
        QString filter; // as given, not converted
    };

    QString openFile(const QString& caption, const QString& startDir = {}, const QString& filter = {}) override;
    QString saveFile(const QString& caption, const QString& startDir = {}, const QString& filter = {}) override;
    QString pickFolder(const QString& caption, const QString& startDir = {}) override;

    // The path the next dialog returns; an empty path is Cancel.
    void answer(const QString& path) { m_answers.append(path); }

    const QList<Call>& calls() const { return m_calls; }
    void clear() { m_answers.clear(); m_calls.clear(); }

private:
    QString next(Kind kind, const QString& caption, const QString& startDir, const QString& filter);

    QStringList m_answers;
    QList<Call> m_calls;
};

} // namespace fakes
