#pragma once

#include <QString>

namespace enterprise {

// How much work a password hash costs. Installations use Interactive; throw-away test
// databases may use Minimal so that hundreds of log-ons stay quick.
enum class HashStrength { Interactive, Minimal };

// An Argon2 string (salt and parameters included) from libsodium's crypto_pwhash_str.
// Throws std::runtime_error when libsodium cannot be initialised or runs out of memory.
QString hashPassword(const QString &password, HashStrength strength);

// A random text of upper-case letters and digits from libsodium's generator, starting
// with a letter.
QString randomSecret(int length);

} // namespace enterprise
