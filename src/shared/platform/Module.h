#pragma once

#include <QString>

namespace platform {

// A module of the suite: a shared object beside the programs holding what needs a large library
// that few uses reach (charts, .xlsx files, password hashes), so that a program loads that
// library only when it is first needed. It is loaded by its full path in the program folder,
// never through a search path, once per path, and stays loaded until the program ends.
class Module
{
public:
    explicit Module(const QString& fileName);

    // The file in the program folder.
    QString path() const;
    // The module's extern "C" function; null, with error naming the file and the reason, when
    // the module cannot be loaded or lacks the function.
    void* symbol(const char* name, QString* error) const;
    template <class F>
    F function(const char* name, QString* error) const
    {
        return reinterpret_cast<F>(symbol(name, error));
    }

private:
    QString m_fileName;
};

} // namespace platform
