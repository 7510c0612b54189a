#pragma once

namespace platform {

// The one instance of a service the program calls: the real one, made when first asked for,
// unless a test has installed a double in its place (nullptr puts the real one back).
template <class Service, class Real>
struct Installed
{
    static Service& current()
    {
        static Real real;
        return standIn ? *standIn : real;
    }
    static inline Service* standIn = nullptr;
};

} // namespace platform
