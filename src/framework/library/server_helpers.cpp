/*
 * Lets site programs look up values, run statements, hold transactions and exchange settings
 * strings with the table `sysinit`, mostly without having to catch database errors. Names given as
 * text are first resolved to declared columns, and an unknown one throws. Lookups, begins and
 * commits are then repeated with a short pause until they succeed, the attempts run out or the
 * user cancels. A transaction goes from sqlsettrans to the caller and back into sqlsetcomi, which
 * ends it either way.
 */
#include "framework/library/server_helpers.h"

#include "framework/library/site.h"
#include "platform/db/structure.h"
#include "schema/schema.h"

namespace kesta {

namespace {

constexpr int retryPauseMs = 50;

// Both sysmark and sysmark1 end up as group '1', so the table has one more text column than there
// are settings strings. The strings are read from and written to sysmark; getsqlmark passes over
// sysmark1.
struct SysinitTable : Table {
    SysinitTable() : Table("", "sysinit") {}
    KESTA_TEXT(prgname, 40);
    KESTA_TEXTS(Settings::groupLength, sysmark, sysmark1, sysmark2, sysmark3, sysmark4, sysmark5, sysmark6, sysmark7,
                sysmark8, sysmark9, sysmark0, sysmarka, sysmarkb, sysmarkc, sysmarkd, sysmarke, sysmarkf, sysmarkg,
                sysmarkh, sysmarki, sysmarkj);
};
const SysinitTable sysinit;

setting::Place placeOf(const Column& group)
{
    // The last character of the column name is the group: "sysmark2" gives '2' and "sysmarkj"
    // gives 'j'. Plain sysmark has no such character and is recognised by its address, so the
    // argument must be the column of `sysinit` itself.
    return {&group == &sysinit.sysmark ? '1' : group.name().back().toLatin1(), 1, Settings::groupLength};
}

const Column& columnCalled(const QString& table, const QString& name)
{
    const Table* found = findTable(table.trimmed());
    const Column* column = found ? found->column(name.trimmed()) : nullptr;
    if (!column)
        throw Error(QString("沒有這個欄位: %1.%2").arg(table, name));
    return *column;
}

/// Says `retrying` and the attempt's number before each further one.
bool withAttempts(const Site& site, const QString& retrying, const std::function<void()>& step)
{
    // With the setting at 3, the step runs at most three times, with a status line and a pause
    // before the second and third.
    for (int attempt = 1; attempt <= site.settings()[setting::transactionAttempts]; ++attempt) {
        if (attempt > 1) {
            site.prompter().status(retrying + QString::number(attempt).rightJustified(5));
            QThread::msleep(retryPauseMs);
        }
        try {
            step();
            return true;
        } catch (const Cancelled&) {
            // Giving up counts as failure, so the callers show the same message as when the
            // attempts run out.
            break;
        } catch (const Error&) {
            continue;
        }
    }
    return false;
}

Condition keysOf(const QString& table, const std::vector<std::pair<QString, Value>>& keys)
{
    Condition where;
    for (const auto& [key, value] : keys)
        where = where && columnCalled(table, key) == value;
    return where;
}

} // namespace

Value getsqlname(const Site& site, const QString& table, const std::vector<std::pair<QString, Value>>& keys,
                 const QString& column)
{
    // The names are resolved before the retry loop is entered, so a misspelt one throws at once
    // instead of being tried again as a poor line.
    return getsqlname(site, site.db(), columnCalled(table, column), keysOf(table, keys));
}

Value getsqlname(const Site& site, const Reader& connection, const Column& column, const Condition& where)
{
    // With 3 allowed, the lookup runs for failed = 0, 1 and 2. With 0 allowed, only success or
    // Cancelled ends the loop.
    const int allowed = site.settings()[setting::lookupAttempts];
    std::optional<Progress> waiting;
    for (int failed = 0; allowed == 0 || failed < allowed; ++failed) {
        try {
            // The progress display exists only after a first failure, so a lookup that succeeds at
            // once shows nothing. It is updated inside the try, where a Cancelled also ends the
            // loop.
            if (waiting)
                (*waiting)(failed, allowed);
            return connection.lookUpValue(column, where);
        } catch (const Cancelled&) {
            break;
        } catch (const Error&) {
            if (!waiting)
                waiting = site.prompter().beginWork(site.text("遠端存取中.........#3", "Remote Access.........#3"));
            QThread::msleep(retryPauseMs);
        }
    }
    return " ";
}

Value lookUpByName(const Site& site, const QString& table, const std::vector<std::pair<QString, Value>>& keys,
                   const QString& column, const std::optional<Value>& missing)
{
    const Column& wanted = columnCalled(table, column);
    // No error is caught here: a failed query throws to the caller, and `missing` stands only for
    // a row that was not found.
    const auto row = site.db().first(from(*wanted.table()).select({wanted}).where(keysOf(table, keys)));
    return row ? row->value(wanted) : missing.value_or(wanted.emptyValue());
}

std::optional<SqlResult> sqlrun(const Site& site, const QString& statement, const std::vector<Value>& parameters)
{
    return sqlrun(site, site.db(), statement, parameters);
}

std::optional<SqlResult> sqlrun(const Site& site, Database& connection, const QString& statement,
                                const std::vector<Value>& parameters)
{
    try {
        return runSql(connection, statement, parameters);
    } catch (const Error& failure) {
        // Inside a transaction nothing may wait for the user.
        const QString kind = connection.inTransaction() ? "C" : "W";
        // The kind goes in front as the first letter of the text, like the W that opens the
        // messages of sqlsettrans.
        site.prompter().msgbox(
            kind + site.text("通道無法建立,請重新進入", "Connection can not be established, please re-enter the") +
            u'\n' + failure.message());
        return std::nullopt;
    }
}

std::unique_ptr<Transaction> sqlsettrans(const Site& site)
{
    const QString retrying = site.text("通道品質不良,請檢查通道<trans error>.....#",
                                       "Connection quality is poor, check the connection<trans error>.....#");
    std::unique_ptr<Transaction> tx;
    // If the constructor throws, tx is not assigned, so it is still null when the attempts run
    // out.
    if (!withAttempts(site, retrying, [&] { tx = std::make_unique<Transaction>(site.db()); }))
        site.prompter().msgbox(site.text("W通道連結不成功(Set Trans. Error),請重存",
                                         "WConnection is not successful(Set Trans. Error),please re-save"));
    return tx;
}

// Takes ownership, so the caller's pointer is empty afterwards whatever the result. It must not be
// null, because the commit dereferences it.
bool sqlsetcomi(const Site& site, std::unique_ptr<Transaction> tx)
{
    const QString retrying = site.text("通道品質不良,請檢查通道<commimt error>...#",
                                       "Connection quality is poor, check the connection<commimt error>...#");
    if (withAttempts(site, retrying, [&] { tx->commit(); }))
        return true;
    // The rollback comes before the message, so that no transaction stays open while the box waits
    // for the user.
    tx.reset();
    site.prompter().msgbox(site.text("W存檔通道連結不成功(Set Commit. Error),請重存",
                                     "WSave connection is not successful(Set Commit. Error),請重存"));
    return false;
}

QString serverAddress(const QString& server, const QString& database, const QString& user, const QString& password)
{
    const auto escaped = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    const QString port = QRegularExpression(":[0-9]+$").match(server).captured();
    return "postgresql://" + escaped(user) + (password.isEmpty() ? QString() : u':' + escaped(password)) + u'@' +
           escaped(server.chopped(port.size())) + port + u'/' + escaped(database);
}

std::unique_ptr<Database> getcnt(const Site& site, const QString& server, const QString& database)
{
    const QString url = serverAddress(server, database, site.session().user);
    try {
        return std::make_unique<Database>(Location{.url = url}, containers());
    } catch (const Error&) {
        return nullptr;
    }
}

SqlMarkStatus savesqlmark(const Site& site, const QString& program, const QString& group)
{
    const Column* column = sysinit.column(group.trimmed());
    // The key column is a real column of the table but holds no settings string, so it is refused
    // like an unknown name.
    if (!column || column == &sysinit.prgname)
        return SqlMarkStatus::UnknownGroup;
    // Holds the result to return if the next step throws. It starts as a read failure and becomes
    // an insert or update failure once the row has been looked up.
    auto failure = SqlMarkStatus::ReadFailed;
    try {
        ensureTable(site.db(), sysinit);
        Transaction tx(site.db());
        Row row = tx.find(sysinit.prgname, program).value_or(Row(sysinit));
        failure = row.isNew() ? SqlMarkStatus::NotInserted : SqlMarkStatus::NotUpdated;
        row[sysinit.prgname] = program;
        row.set(*column, site.settings().stored(placeOf(*column)));
        tx.save(row);
        tx.commit();
        return SqlMarkStatus::Done;
    } catch (const Error&) {
        return failure;
    }
}

SqlMarkStatus getsqlmark(Site& site, const QString& program)
{
    try {
        const auto row = site.db().find(sysinit.prgname, program);
        if (!row)
            return SqlMarkStatus::NotUpdated;
        // Empty columns are skipped, so the strings already in memory for those groups stay as
        // they are. Reading sysmark1 as well would overwrite what sysmark put into group '1'.
        for (const ColumnRef& column : sysinit.columns())
            if (!column.is(sysinit.prgname) && !column.is(sysinit.sysmark1) && !row->value(*column).isEmpty())
                site.settings().storeExactly(placeOf(*column), row->value(*column).toString());
        return SqlMarkStatus::Done;
    } catch (const Error&) {
        return SqlMarkStatus::ReadFailed;
    }
}

} // namespace kesta
