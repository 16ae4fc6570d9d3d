/*
 * Keeps users and their grants in step with the menus, and refuses changes after which nobody
 * could reach the users screen. saveUser and removeUser write first and then run
 * checkNobodyIsLockedOut on the same transaction, so the check sees the new state and a refusal
 * counts only if the caller does not commit. createFirstUser passes an empty list through
 * bringGrantsUpToDate to get every right, then saves like any other user.
 */
#include "admin/rules/users.h"

#include "admin/rules/login.h"
#include "framework/library/menus.h"
#include "framework/library/passwords.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

Row fullGrant(const MenuFunction& function)
{
    Row grant(useritem);
    grant[useritem.funno] = function.cell.funno();
    grant.set(useritem.funname, useritem.funname.stored(function.name));
    grant.set(useritem.rem, useritem.rem.stored(function.remark));
    grant[useritem.menucol] = function.cell.column;
    grant[useritem.menurow] = function.cell.row;
    for (int tick = 1; tick <= Rights::count; ++tick)
        grant[useritem.right(tick)] = true;
    return grant;
}

Condition sameName(const Row& grant)
{
    return useritem.funname == grant[useritem.funname];
}

Condition sameFunction(const Row& grant)
{
    return useritem.funno == grant[useritem.funno] && sameName(grant);
}

QString rightsString(const Row& grant)
{
    QString text;
    for (int tick = 1; tick <= Rights::count; ++tick)
        text += grant[useritem.right(tick)] ? u'1' : u'0';
    return text;
}

} // namespace

bool bringGrantsUpToDate(Rows& grants)
{
    std::vector<Row> wanted;
    std::ranges::transform(menuitem(), std::back_inserter(wanted), fullGrant);
    // The old ticks are still needed after `grants` is emptied, and `old` below points into this
    // copy.
    const Rows before = grants;
    // Only a missing or renamed function starts a rebuild. A grant for a function that has left
    // the menus does not, but it disappears when one takes place.
    if (std::ranges::all_of(wanted, [&](const Row& grant) { return before.find(sameFunction(grant)); }))
        return false;

    grants.removeIf(Condition());
    for (Row& grant : wanted) {
        // Some functions stand in two menus under one name, so the number decides first.
        const Row* old = before.find(sameFunction(grant));
        if (!old)
            old = before.find(sameName(grant));
        // For a new function `old` is null, the loop does not run, and the ticks from fullGrant
        // all stay set.
        for (int tick = 1; old && tick <= Rights::count; ++tick)
            grant[useritem.right(tick)] = (*old)[useritem.right(tick)];
        grants.add(grant);
    }
    return true;
}

void followOpenTick(Row& grant)
{
    const bool mayOpen = grant[useritem.ok0];
    if (mayOpen && rightsString(grant).count(u'1') > 1)
        return;
    // "1000000000" becomes all ones, and "0110000000" becomes all zeros.
    for (int tick = 2; tick <= Rights::count; ++tick)
        grant[useritem.right(tick)] = mayOpen;
}

Verdict checkNobodyIsLockedOut(const Reader& db, const Settings& settings)
{
    if (!settings[setting::loginRequired] || usesSingleAccount(settings))
        return {};
    // Users without a single grant drop out in the query, so rights are read only for those who
    // might pass.
    const Query ableToLogIn = from(usermark).where(oneOf(usermark.logno, from(useritem).select({useritem.logno})));
    for (const Row& user : db.rows(ableToLogIn)) {
        if (storedRights(db, user[usermark.logno]).of(cellOfScreen("usermark")).allows(Right::Open))
            return {};
    }
    return Refusal{"W啟動密碼時,至少須有一位使用者可使用「系統密碼設定」"};
}

Verdict saveUser(Transaction& tx, const Settings& settings, Document& user)
{
    const QString id = user.header[usermark.logno];
    // The grants replace all that are stored, so that two administrators at once cannot leave a function twice.
    tx.remove(useritem, useritem.logno == id);
    tx.save(user.header);
    // Each grant is copied, so the document's own rows keep their values.
    for (Row grant : user[useritem]) {
        grant[useritem.logno] = id;
        grant[useritem.logid] = "";
        // The ticks are stored a second time as text; deriving it here on each save keeps the two
        // in agreement.
        grant[useritem.usright] = rightsString(grant);
        tx.insert(grant);
    }
    return checkNobodyIsLockedOut(tx, settings);
}

Verdict removeUser(Transaction& tx, const Settings& settings, const Document& user)
{
    erase(tx, user);
    return checkNobodyIsLockedOut(tx, settings);
}

Verdict createFirstUser(Transaction& tx, const Settings& settings, const QString& id, const QString& name,
                        const QString& password)
{
    if (tx.exists(from(usermark)))
        return Refusal{"W已有使用者,請由系統管理員在「系統密碼設定」中建立"};
    if (isBlank(id))
        return Refusal{"W使用識別碼不可空白"};
    if (isBlank(password))
        return Refusal{"W使用者密碼不可空白"};
    Rows grants(useritem);
    bringGrantsUpToDate(grants);
    Document user{Row(usermark), {grants}};
    user.header[usermark.logno] = trimBlanks(id);
    user.header.set(usermark.logname, usermark.logname.stored(trimBlanks(name)));
    // In `usermark` this field takes the password's hash, whereas saveUser leaves the field of the
    // same name empty in the grants.
    user.header[usermark.logid] = hashPassword(password);
    return saveUser(tx, settings, user);
}

bool awaitsFirstUser(const Reader& db, const Settings& settings)
{
    // Asks only whether there is a user at all; whether one may open the users screen is left to
    // checkNobodyIsLockedOut.
    return settings[setting::loginRequired] && !usesSingleAccount(settings) && !db.exists(from(usermark));
}

} // namespace kesta
