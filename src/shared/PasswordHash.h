#pragma once
#include <QString>

// Passwords are kept as Argon2id hashes of the text the log-in compares: trimmed and upper case,
// so a log-in still ignores blanks at the ends and letter case.
namespace PasswordHash {

QString normalise(const QString& typed);
// hash and verify throw std::runtime_error, naming the module file and why, when the hashing
// library cannot be loaded or cannot run.
QString hash(const QString& typed);
// A stored value without text matches only an empty password, as before.
bool verify(const QString& stored, const QString& typed);

} // namespace PasswordHash
