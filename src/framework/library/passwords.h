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

} // namespace kesta
