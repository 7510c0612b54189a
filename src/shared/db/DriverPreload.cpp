#include "DriverPreload.h"

#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace db {

namespace {

std::mutex g_mutex;
std::thread g_thread;

using ProfileString = int (*)(const char* section, const char* entry, const char* defaultValue, char* out,
                              int outSize, const char* file);

// The driver library's file as the driver manager finds it: the data source's Driver= (a file,
// or the name of a driver of odbcinst.ini and that driver's file).
std::string driverFile(const std::string& dsn)
{
    // The driver manager's own ini reading, from its installer library, which the drivers load
    // anyway; only an absolute file is taken, as the driver manager's search path is its own.
    void* inst = dlopen("libodbcinst.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!inst)
        return {};
    const auto profile = reinterpret_cast<ProfileString>(dlsym(inst, "SQLGetPrivateProfileString"));
    if (!profile)
        return {};
    char value[1024] = {};
    if (profile(dsn.c_str(), "Driver", "", value, sizeof value, "odbc.ini") <= 0)
        return {};
    std::string file = value;
    if (file.find('/') == std::string::npos) {
        value[0] = '\0';
        if (profile(file.c_str(), "Driver", "", value, sizeof value, "odbcinst.ini") <= 0)
            return {};
        file = value;
    }
    return file.rfind('/', 0) == 0 ? file : std::string();
}

} // namespace

DriverPreload::DriverPreload(const QString& dsn)
{
    std::lock_guard lock(g_mutex);
    if (g_thread.joinable() || dsn.isEmpty())
        return;
    g_thread = std::thread([name = dsn.toStdString()] {
        const std::string file = driverFile(name);
        // Kept loaded: the connection takes the same library, bound already.
        if (!file.empty())
            dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    });
}

DriverPreload::~DriverPreload()
{
    wait();
}

void DriverPreload::wait()
{
    std::lock_guard lock(g_mutex);
    if (g_thread.joinable())
        g_thread.join();
}

} // namespace db
