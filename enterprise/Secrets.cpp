/*
 * Makes password hashes and random secrets with libsodium. Both public functions initialise the
 * library first, so callers need no set-up of their own.
 */
#include "enterprise/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace enterprise {

namespace {

void initSodium()
{
    // Only a negative result is a failure: sodium_init returns 1 when the library is already
    // initialised, so repeated calls are harmless.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString &password, HashStrength strength)
{
    initSodium();
    const bool interactive = strength == HashStrength::Interactive;
    const unsigned long long ops = interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    const size_t mem = interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so the same password gives a different string every time; check
    // it with crypto_pwhash_str_verify, not by comparing hashes.
    if (crypto_pwhash_str(hash, utf8.constData(), utf8.size(), ops, mem) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(hash);
}

QString randomSecret(int length)
{
    initSodium();
    // The first 26 characters must stay the letters, because the first draw is limited to them.
    // Later draws use all 36; the array's size less one leaves out the terminating zero.
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString secret;
    secret.reserve(length);
    // A letter first: the secret must also stand as an unquoted Oracle password.
    for (int i = 0; i < length; ++i)
        secret.append(QLatin1Char(alphabet[randombytes_uniform(i == 0 ? 26 : sizeof(alphabet) - 1)]));
    return secret;
}

} // namespace enterprise
