#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace PasswordHash {

static constexpr unsigned long long kOpsLimit = 2;
static constexpr size_t kMemLimit = 19u << 20;

static void initSodium()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

QString normalise(const QString& typed)
{
    return typed.trimmed().toUpper();
}

QString hash(const QString& typed)
{
    initSodium();
    const QByteArray pw = normalise(typed).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Argon2id with 19 MiB and two passes, the usual minimum for log-ins: every start of the
    // quoting application verifies one, so the cost shows in its start-up time.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& typed)
{
    const QString s = stored.trimmed();
    const QByteArray pw = normalise(typed).toUtf8();
    if (s.isEmpty())
        return pw.isEmpty();
    initSodium();
    const QByteArray h = s.toLatin1();
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    char buf[crypto_pwhash_STRBYTES] = {};
    memcpy(buf, h.constData(), size_t(h.size()));
    return crypto_pwhash_str_verify(buf, pw.constData(), quint64(pw.size())) == 0;
}

} // namespace PasswordHash
