#pragma once

#include <QByteArray>
#include <QString>

// The role password on a server never travels, in a statement nor in a bound value: the
// server keeps a salted key derived from it (as SCRAM-SHA-256 does) and hands out a
// one-time challenge; the client answers with a proof that shows it knows the password
// and is worth nothing once used.
namespace kdb::roleproof {

// The key the server keeps: SHA-256 of HMAC(PBKDF2-SHA-256(password, salt, iterations),
// "Client Key").
QByteArray storedKey(const QString &password, const QByteArray &salt, int iterations);

// HMAC(PBKDF2-SHA-256(password, salt, iterations), "Client Key"): what a proof is made of.
// A connection keeps it, not the password, to take its role again after a reconnection.
QByteArray clientKey(const QString &password, const QByteArray &salt, int iterations);

// The answer to a challenge: the client key XOR HMAC(stored key, "ROLE:challenge").
QByteArray proof(const QByteArray &clientKey, const QString &role, const QString &challenge);
QByteArray proof(const QString &password, const QByteArray &salt, int iterations, const QString &role,
                 const QString &challenge);

} // namespace kdb::roleproof
