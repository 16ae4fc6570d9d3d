#pragma once

// Who may work, and with which rights. Blanks around an id or a password never count.

#include "framework/library/site.h"

namespace kesta {

inline constexpr int longestPassword = 20;

/// Whether one shared account from the settings stands in for the table of users.
bool usesSingleAccount(const Settings& settings);

/// The row of `usermark` that the id and the password belong to. A clear password of older data is replaced by its
/// hash on the way, in a transaction of its own.
Outcome<Row> verifyUser(Database& db, const QString& id, const QString& password);
/// Replaces every clear password that older data keep by its hash, so that none outlives an upgrade or a restore.
void protectClearPasswords(Transaction& tx);
/// A user's rights as they are stored now.
RightsTable storedRights(const Reader& db, const QString& user);
/// Makes a verified user the one who works here, with those rights and no others.
void changeUser(Site& site, const Row& user);

/// The login at the start. The session changes only if it succeeds.
Verdict logIn(Site& site, const QString& id, const QString& password);

} // namespace kesta
