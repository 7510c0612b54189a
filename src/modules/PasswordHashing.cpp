// The password module: libsodium's Argon2id, loaded by the programs only to hash or check a
// password.
#include "PasswordHashing.h"

#include <cstring>
#include <sodium.h>

static_assert(kPasswordHashSize == crypto_pwhash_STRBYTES);

namespace {

constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 19u << 20;

bool sodiumReady()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

const char* xwPasswordHash(const char* password, std::size_t length, char* out)
{
    if (!sodiumReady())
        return "libsodium could not be initialised";
    // Argon2id with 19 MiB and two passes, the usual minimum for log-ins.
    if (crypto_pwhash_str(out, password, length, kOpsLimit, kMemLimit) != 0)
        return "Out of memory while hashing a password";
    return nullptr;
}

int xwPasswordVerify(const char* stored, const char* password, std::size_t length)
{
    if (!sodiumReady())
        return -1;
    const std::size_t size = std::strlen(stored);
    if (size >= crypto_pwhash_STRBYTES)
        return 0;
    char buf[crypto_pwhash_STRBYTES] = {};
    std::memcpy(buf, stored, size);
    return crypto_pwhash_str_verify(buf, password, length) == 0 ? 1 : 0;
}
