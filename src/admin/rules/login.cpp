/*
 * Checks an id and password, either against the one account in the settings or against the table
 * of users, and sets up the session with the rights that belong to them. `logIn` chooses the way
 * and writes to the session only after its last possible refusal. Clear passwords are turned into
 * hashes in two ways: one by one as their users log in, or all together inside a caller's
 * transaction.
 */
#include "admin/rules/login.h"

#include "framework/library/passwords.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

const char* const wrongPassword = "W密碼不符;請重新輸入";

void protectClearPassword(Database& db, const Row& user, const QString& password)
{
    const QString hash = hashPassword(password);
    Transaction tx(db);
    // Not if an administrator has set another password meanwhile.
    tx.update(usermark, {{usermark.logid, hash}}, hasRowId(user.id()) && usermark.logid == user[usermark.logid]);
    // `useritem` has a `logid` of its own, which is blanked in the same transaction so that no
    // clear password remains there.
    tx.update(useritem, {{useritem.logid, ""}}, useritem.logno == user[usermark.logno]);
    tx.commit();
}

void setOperator(Session& session, const Row& user, RightsTable rights)
{
    session.user = user[usermark.logno];
    session.userName = user[usermark.logname];
    session.staffCode = user[usermark.salesno];
    session.rights = std::move(rights);
}

Outcome<Row> verifySingleAccount(const Settings& settings, const QString& id, const QString& password)
{
    if (trimBlanks(id) != settings[setting::singleAccountId].remove(u' ') ||
        !settings.matches(setting::singleAccountPassword, password))
        return Refusal{wrongPassword};
    // This row exists only in memory and has nothing but its `logno` filled in.
    Row account(usermark);
    account[usermark.logno] = trimBlanks(id);
    return account;
}

} // namespace

bool usesSingleAccount(const Settings& settings)
{
    // All three settings are needed; if the id or the password is missing, the login goes by the
    // table of users.
    return settings[setting::singleAccount] && !settings[setting::singleAccountId].isEmpty() &&
           settings.isSet(setting::singleAccountPassword);
}

Outcome<Row> verifyUser(Database& db, const QString& id, const QString& password)
{
    const auto user = db.find(usermark.logno, trimBlanks(id));
    if (!user)
        return Refusal{"W無此使用識別碼,請重新輸入"};
    const QString& stored = (*user)[usermark.logid];
    // A stored value that is no hash is still the clear password and is compared as text. Once it
    // has matched, it is replaced below.
    if (isPasswordHash(stored) ? !passwordMatches(stored, password) : stored != trimBlanks(password))
        return Refusal{wrongPassword};
    if (!isPasswordHash(stored))
        protectClearPassword(db, *user, password);
    return *user;
}

void protectClearPasswords(Transaction& tx)
{
    // Values that are already hashes are skipped, so a second run does not hash a hash. The commit
    // is left to the caller.
    for (const Row& user : tx.rows(from(usermark))) {
        if (const QString& stored = user[usermark.logid]; !isPasswordHash(stored))
            tx.update(usermark, {{usermark.logid, hashPassword(stored)}}, hasRowId(user.id()));
    }
    tx.update(useritem, {{useritem.logid, ""}}, !isEmpty(useritem.logid));
}

RightsTable storedRights(const Reader& db, const QString& user)
{
    RightsTable table;
    for (const Row& grant : db.rows(from(useritem).where(useritem.logno == user))) {
        Rights rights(grant[useritem.usright]);
        // A row that does not say yes opens nothing.
        if (!grant[useritem.usright].startsWith(u'1'))
            rights.withhold(Right::Open);
        table.set(MenuCell::fromFunno(grant[useritem.funno]), rights);
    }
    return table;
}

void changeUser(Site& site, const Row& user)
{
    setOperator(site.session(), user, storedRights(site.db(), user[usermark.logno]));
}

Verdict logIn(Site& site, const QString& id, const QString& password)
{
    const bool single = usesSingleAccount(site.settings());
    const auto user = single ? verifySingleAccount(site.settings(), id, password) : verifyUser(site.db(), id, password);
    if (user.refused())
        return user.refusal();
    if (single)
        setOperator(site.session(), *user, {});
    else if (site.db().find(useritem.logno, (*user)[usermark.logno]))
        changeUser(site, *user);
    else
        return Refusal{"W使用等級未建立,請洽系統管理員"};
    // `changeUser` does not set this, so a later change of user leaves the value from the login at
    // the start.
    site.session().frontDesk = (*user)[usermark.inmark] == 1;
    return {};
}

} // namespace kesta
