#pragma once

// Blanks around a password never count. An empty password is a password like any other.

#include <QString>

namespace kesta {

/// A salted Argon2id hash, as text of at most 127 characters.
QString hashPassword(const QString& password);
/// Whether a stored value is such a hash, rather than the clear password of older data.
bool isPasswordHash(const QString& stored);
/// Never true when `hash` is not a hash.
bool passwordMatches(const QString& hash, const QString& password);

/// Encrypts a secret that the program needs again, with the key in `keyFile`, which is made when it is missing.
QString sealSecret(const QString& secret, const QString& keyFile);
/// "" if the key is missing or another one.
QString openSecret(const QString& sealed, const QString& keyFile);

/// Whether a database URL gives a password away, and so must not be stored.
bool holdsPassword(const QString& url);

} // namespace kesta
