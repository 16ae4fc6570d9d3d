#pragma once

// Users and their grants: one row of `useritem` for each function of the menus.

#include "framework/library/document.h"
#include "framework/library/settings.h"

namespace kesta {

/// The heads of a grant's ten ticks.
inline constexpr std::array rightCaptions{"可用", "新增", "查詢", "修改", "刪除", "列印", "調整", "預1", "預2", "預3 "};

/// If the grants lack a function or call it otherwise, makes them anew and says so. A function keeps the ticks that it
/// had under its name, and a new one has them all; so a user without grants gets every right.
bool bringGrantsUpToDate(Rows& grants);
/// After the first tick has changed: without it there are no other rights, and with it alone there are all.
void followOpenTick(Row& grant);

/// Whether, under these settings, somebody can still get to the users screen.
Verdict checkNobodyIsLockedOut(const Reader& db, const Settings& settings);

// `user` is a row of `usermark` with its grants. After a refusal the transaction must not be committed.
Verdict saveUser(Transaction& tx, const Settings& settings, Document& user);
Verdict removeUser(Transaction& tx, const Settings& settings, const Document& user);

/// The administrator of data that have no users yet, with every right. Refused once there is a user.
Verdict createFirstUser(Transaction& tx, const Settings& settings, const QString& id, const QString& name,
                        const QString& password);

/// Whether the login is on but nobody could pass it: no user, and no single account.
bool awaitsFirstUser(const Reader& db, const Settings& settings);

} // namespace kesta
