#pragma once

#include "platform/ProgramStarter.h"

#include <QList>

namespace fakes {

// Records what would have started and starts nothing. Names are resolved against the real
// folder with the real routine, so a missing file fails with the real message; a found
// file must also pass the real checks (exists, is executable).
class FakeProgramStarter : public platform::ProgramStarter {
public:
    struct Start {
        QString requested;      // the name or path the caller gave
        QString program;        // the file that would have started (or was looked for)
        QStringList arguments;
        bool ok = false;
        QString error;
        QString secret;         // what would have gone to the program's standard input
    };

    platform::StartResult startByName(const QString& name, const QStringList& arguments = {},
                                      const QString& folder = {}, const QString& secret = {}) override;
    platform::StartResult startPath(const QString& path, const QStringList& arguments = {},
                                    const QString& secret = {}) override;

    // Makes the next start fail with this error even when the file is fine.
    void failNext(const QString& error) { m_failures.append(error); }

    const QList<Start>& starts() const { return m_starts; }
    // The successful starts only.
    QList<Start> started() const;
    void clear() { m_starts.clear(); m_failures.clear(); }

private:
    QList<Start> m_starts;
    QStringList m_failures;
    QString m_requested;
};

} // namespace fakes
