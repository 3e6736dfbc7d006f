/*
 * Derives keys from a role password and answers a server's challenge without sending the password.
 * The password is stretched into the client key, whose hash is the stored key; proof signs the
 * role and challenge with the stored key and masks the client key with the result. A holder of the
 * stored key can undo the mask and check the hash.
 */
#include "db/RoleProof.h"

#include "db/Secret.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace kdb::roleproof {

namespace {

QByteArray hmac(const QByteArray &key, const QByteArray &message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// PBKDF2 with HMAC-SHA-256, one block: the 32 bytes of a SHA-256 key.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    // PBKDF2 appends the block number, here 1, as four big-endian bytes; the explicit length keeps
    // the zero bytes.
    QByteArray u = hmac(password, salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray out = u;
    // Starts at 1 because the first round is already in out.
    for (int i = 1; i < iterations; ++i) {
        u = hmac(password, u);
        for (int b = 0; b < out.size(); ++b)
            out[b] = char(out[b] ^ u[b]);
    }
    return out;
}

} // namespace

QByteArray clientKey(const QString &password, const QByteArray &salt, int iterations)
{
    QByteArray utf8 = password.toUtf8();
    QByteArray salted = pbkdf2(utf8, salt, iterations);
    QByteArray key = hmac(salted, QByteArrayLiteral("Client Key"));
    // The intermediate secrets are wiped here; the returned key is the caller's to wipe.
    wipe(utf8);
    wipe(salted);
    return key;
}

QByteArray storedKey(const QString &password, const QByteArray &salt, int iterations)
{
    return QCryptographicHash::hash(clientKey(password, salt, iterations), QCryptographicHash::Sha256);
}

QByteArray proof(const QString &password, const QByteArray &salt, int iterations, const QString &role,
                 const QString &challenge)
{
    QByteArray key = clientKey(password, salt, iterations);
    QByteArray out = proof(key, role, challenge);
    wipe(key);
    return out;
}

QByteArray proof(const QByteArray &key, const QString &role, const QString &challenge)
{
    const QByteArray stored = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    // The role is normalised, so " clerk " with challenge abc signs CLERK:abc.
    const QByteArray signature = hmac(stored, (role.trimmed().toUpper() + u':' + challenge).toUtf8());
    QByteArray out = key;
    // The key must not exceed the signature's 32 bytes, the length clientKey returns.
    for (int b = 0; b < out.size(); ++b)
        out[b] = char(out[b] ^ signature[b]);
    return out;
}

} // namespace kdb::roleproof
