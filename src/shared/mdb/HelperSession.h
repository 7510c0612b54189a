#pragma once
#include "HelperProcess.h"
#include "MdbTableInfo.h"
#include "WireReader.h"
#include <QStringList>

namespace mdb {

// One conversation with xwmdbread about one file: starts it, reads its
// messages, and turns whatever goes wrong into MdbError naming the file.
class HelperSession
{
public:
    // Starts the helper and reads its greeting. Throws MdbError.
    HelperSession(const QString& fileName, const QStringList& arguments);

    int jetVersion() const { return m_jetVersion; }
    WireReader& wire() { return m_wire; }
    // The next message's tag. An error message from the helper, or a stream
    // that stops, throws MdbError.
    char nextTag();
    // The body of a table message.
    MdbTableInfo readTable(QString& problem);
    // After the end message: collects the helper.
    void end();
    // Stops the helper at once.
    void stop();
    // Call from a catch of WireReader::Stopped or ::Garbled.
    [[noreturn]] void streamFailed(bool timedOut, bool garbled);

private:
    QString m_fileName;
    HelperProcess m_process;
    WireReader m_wire;
    int m_jetVersion = 0;
};

} // namespace mdb
