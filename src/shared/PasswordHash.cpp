/*
 * Hashes and verifies passwords through functions looked up in a module on each call. Both
 * normalise the typed text (trimmed, upper case) and pass it as UTF-8. The hash comes back as
 * Latin-1 text in a fixed-size buffer. Verify gives 1 on a match and a negative value when the
 * library fails.
 */
#include "PasswordHash.h"

#include "PasswordHashing.h"
#include "platform/Module.h"

#include <stdexcept>

namespace PasswordHash {

// libsodium, with its Argon2id, is loaded at the first password.
template <class F>
static F sodium(const char* name)
{
    QString error;
    // A missing module or function ends in the runtime_error below, carrying the loader's error
    // text.
    if (const auto f = platform::Module(QStringLiteral("libxwsodium.so")).function<F>(name, &error))
        return f;
    throw std::runtime_error(("Passwords cannot be hashed or checked. " + error).toLocal8Bit().toStdString());
}

QString normalise(const QString& typed)
{
    return typed.trimmed().toUpper();
}

QString hash(const QString& typed)
{
    const QByteArray pw = normalise(typed).toUtf8();
    char out[kPasswordHashSize];
    // A non-null reason means the hash failed.
    if (const char* why = sodium<decltype(&xwPasswordHash)>("xwPasswordHash")(pw.constData(), size_t(pw.size()), out))
        throw std::runtime_error(why);
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& typed)
{
    const QString s = stored.trimmed();
    const QByteArray pw = normalise(typed).toUtf8();
    // A blank stored value matches an empty normalised password, so typed text of blanks alone
    // matches too.
    if (s.isEmpty())
        return pw.isEmpty();
    const QByteArray h = s.toLatin1();
    const int result = sodium<decltype(&xwPasswordVerify)>("xwPasswordVerify")(h.constData(), pw.constData(), size_t(pw.size()));
    if (result < 0)
        throw std::runtime_error("libsodium could not be initialised");
    return result == 1;
}

} // namespace PasswordHash
