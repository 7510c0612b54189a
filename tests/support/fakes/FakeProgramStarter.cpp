/*
 * startByName runs the base class's name lookup, which reaches startPath for a file it finds.
 * startPath checks the file with checkProgram, takes the next queued failure only when that check
 * passes, and records the attempt without starting anything. While startByName runs, m_requested
 * carries the caller's name into that record. When startPath was never reached, startByName
 * records the failed lookup itself, so a missing program still shows up in starts().
 */
#include "FakeProgramStarter.h"

namespace fakes {

platform::StartResult FakeProgramStarter::startByName(const QString& name, const QStringList& arguments,
                                                      const QString& folder, const QString& secret)
{
    m_requested = name;
    const qsizetype before = m_starts.size();
    const platform::StartResult result = ProgramStarter::startByName(name, arguments, folder, secret);
    if (m_starts.size() == before) // not found: startPath was never reached
        m_starts.append({name, result.program, result.arguments, false, result.error, secret});
    m_requested.clear();
    return result;
}

platform::StartResult FakeProgramStarter::startPath(const QString& path, const QStringList& arguments,
                                                    const QString& secret)
{
    platform::StartResult result;
    result.program = path;
    result.arguments = arguments;
    result.error = checkProgram(path);
    if (result.error.isEmpty() && !m_failures.isEmpty())
        result.error = m_failures.takeFirst();
    result.ok = result.error.isEmpty();
    m_starts.append({m_requested.isEmpty() ? path : m_requested, path, arguments, result.ok, result.error, secret});
    return result;
}

QList<FakeProgramStarter::Start> FakeProgramStarter::started() const
{
    QList<Start> result;
    for (const Start& s : m_starts) {
        if (s.ok)
            result.append(s);
    }
    return result;
}

} // namespace fakes
