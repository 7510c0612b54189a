/*
 * Loads a module's shared object from the program folder on first use and looks up its functions
 * by name. Each path's handle is cached in a static table guarded by a mutex, so concurrent
 * callers open a file only once, and no handle is ever closed.
 */
#include "Module.h"

#include "Folders.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>

namespace platform {

Module::Module(const QString& fileName)
    : m_fileName(fileName)
{
}

QString Module::path() const
{
    return QDir(programFolder()).absoluteFilePath(m_fileName);
}

void* Module::symbol(const char* name, QString* error) const
{
    static QMutex mutex;
    static QHash<QString, void*> loaded; // never closed: the program keeps pointers into them
    const QString file = path();
    QMutexLocker lock(&mutex);
    void* handle = loaded.value(file);
    if (!handle) {
        // RTLD_NOW resolves every reference at load time, so a module with an unresolved
        // dependency fails here with dlerror's reason rather than on a later call.
        handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            if (error)
                *error = QStringLiteral("The module %1 cannot be loaded: %2").arg(file, QString::fromLocal8Bit(dlerror()));
            return nullptr;
        }
        loaded.insert(file, handle);
    }
    void* f = dlsym(handle, name);
    if (!f && error)
        *error = QStringLiteral("The module %1 has no function %2").arg(file, QLatin1String(name));
    return f;
}

} // namespace platform
