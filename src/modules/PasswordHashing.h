#pragma once
// What the password module (libxwsodium.so) offers: Argon2id hashes in libsodium's text form.
#include <cstddef>

// Room for a hash with its closing NUL.
inline constexpr std::size_t kPasswordHashSize = 128;

extern "C" {
// Hashes the password into out (kPasswordHashSize bytes). Null when done, else why not.
const char* xwPasswordHash(const char* password, std::size_t length, char* out);
// 1 when the stored hash is the password's, 0 when not (a stored text that is no hash too),
// -1 when the library cannot run.
int xwPasswordVerify(const char* stored, const char* password, std::size_t length);
}
