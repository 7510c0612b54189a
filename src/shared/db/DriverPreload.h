#pragma once
#include <QString>

namespace db {

// Loads the ODBC driver library of a data source on a thread of its own while the program does
// other work first: PostgreSQL's driver brings its client and security libraries, some 15 ms
// to load. Opening a connection waits for it; so does the object's end. One at a time; where the
// data source or its driver cannot be found nothing is loaded, and the connection finds out why.
class DriverPreload
{
public:
    explicit DriverPreload(const QString& dsn);
    ~DriverPreload();
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

    // Waits for a preload under way, if any.
    static void wait();
};

} // namespace db
