/*
 * Makes the maintenance procedures callable from scripts under the names that the scripts use.
 * Each definition is a thin adapter that takes the arguments by position, counted from 0, calls a
 * C++ function and passes its result back. Where a script expects something that a native function
 * does not give it directly, such as a filled array or a list of rows, a native helper with a "$"
 * name is wrapped in a small function declared in script. Many adapters hold the screen or its
 * site by reference, so they must not be called once the screen is gone.
 */
#include "admin/screens/maintenance_procedures.h"

#include "admin/rules/outside_services.h"
#include "admin/rules/table_file_repair.h"
#include "admin/rules/text_procedures.h"
#include "admin/rules/weekly_backup.h"
#include "framework/screens/workspace.h"
#include "members/rules/billing_months.h"
#include "platform/script/script_call.h"

#include <QtWidgets>

namespace kesta {

namespace {

using Call = ScriptCall;

// File names are resolved against the site's folder. The switches of FixTable count as set for
// exactly 1, so 2 or -1 leaves them off.
void defineRepairs(ScriptEngine& engine, const Site& site)
{
    define(engine, "UFIXDBF", [&](Call call) { return UFIXDBF(site.folder().resolve(call.text(0))); });
    define(engine, "UFIXFPT", [&](Call call) { return UFIXFPT(site.folder().resolve(call.text(0))); });
    define(engine, "FixTable",
           [&](Call call) { return FixTable(site, call.text(0), call.whole(1) == 1, call.whole(2) == 1); });
    // Latin-1 maps each byte to the character of the same number, so binary results reach the
    // script with no byte changed, which UTF-8 would not ensure for bytes above 127.
    define(engine, "Dec2Word", [](Call call) { return QString::fromLatin1(Dec2Word(call.whole(0))); });
    define(engine, "Word2Dec", [](Call call) { return Word2Dec(call.bytes(0)); });
    define(engine, "UnMSBLSB", [](Call call) { return UnMSBLSB(call.bytes(0)); });
    define(engine, "ToMSBLSB", [](Call call) {
        return QString::fromLatin1(ToMSBLSB(call.number(0).toInt64(), call.value(1).is<Decimal>() ? call.whole(1) : 1));
    });
}

void defineDataWork(ScriptEngine& engine, Screen& screen)
{
    const Site& site = screen.site();
    // Wraps a backup so that success also ends the program. A backup that returns false leaves the
    // screen open, and the script gets that result either way. The function pointer is captured by
    // value, as the parameter is gone when the script calls.
    const auto thenExit = [&screen](bool (*backUp)(const Site&)) {
        return [&screen, backUp](Call) {
            const bool copied = backUp(screen.site());
            if (copied) {
                screen.workspace().requestExit();
                screen.quit();
            }
            return copied;
        };
    };
    define(engine, "backup7", thenExit(backup7));
    define(engine, "backupcld", thenExit(backupcld));
    define(engine, "setdb_code", [&](Call call) { setdb_code(site, call.text(0), call.text(1)); });
    define(engine, "chkmonth", [&](Call) { return chkmonth(site.db(), site.prompter().beginWork("帳款月份")); });
    defineSql(engine, "sql", [&](const QString& statement, const std::vector<Value>& values) {
        return runSql(site.db(), statement, values);
    });
}

void defineTexts(ScriptEngine& engine)
{
    define(engine, "decl_winapi", [](Call) {}); // the conversions need no preparing
    define(engine, "big2gb", [](Call call) { return big2gb(call.text(0), !call.value(1).isEmpty()); });
    define(engine, "gb2big", [](Call call) { return gb2big(call.text(0)); });
    define(engine, "getMarkStr", [](Call call) { return getMarkStr(call.text(0), call.text(1), call.whole(2)); });
    define(engine, "$piece", [](Call call) { return M_Carray(call.text(0), call.text(1), call.whole(2)).last(); });
    // Fills the caller's own array, whose length decides how many pieces are fetched. Pieces count
    // from 1 and elements from 0: an array of two gets pieces 1 and 2 in elements 0 and 1.
    engine.declare("function M_Carray(text, separator, array) {"
                   "    for (var i = 0; i < array.length; ++i) array[i] = $piece(text, separator, i + 1);"
                   "}");
}

void defineServices(ScriptEngine& engine, const Site& site)
{
    define(engine, "SendMailByGmail", [&](Call call) {
        constexpr size_t account = 5;
        MailOrder order{call.text(0), call.text(1), call.text(2), call.text(3), call.text(4)};
        // The login is optional: with five arguments or fewer, the order keeps its default one.
        if (call.arguments.size() > account)
            order.login = {call.text(account), call.text(account + 1)};
        return SendMailByGmail(site, order);
    });
    // One fax object is shared by all the procedures and variables below, since a job is spread
    // over several calls and its state must last between them. It lives as long as the engine
    // keeps one of them.
    const auto fax = std::make_shared<Fax>(site);
    define(engine, "MSFaxon", [fax](Call call) { fax->MSFaxon(call.text(0)); });
    define(engine, "MSFaxSetdoc", [fax](Call call) { fax->MSFaxSetdoc(call.text(0)); });
    define(engine, "MSFaxsend",
           [fax](Call call) { fax->MSFaxsend(call.text(0), call.text(1), call.text(2), call.text(3)); });
    define(engine, "MSFaxoff", [fax](Call) { fax->MSFaxoff(); });
    // Read from the fax object at each use, so a script sees the present state. The empty setter
    // makes an assignment from a script do nothing.
    engine.defineVariable(
        "npassokmark", [fax] { return fax->npassokmark; }, [](const Value&) {});
    engine.defineVariable(
        "njobno", [fax] { return fax->njobno; }, [](const Value&) {});
    define(engine, "getOS", [](Call) { return getOS(); });
    define(engine, "ISTS", [](Call) { return isRemoteSession(); });
    define(engine, "GetLoIp", [](Call) { return GetLoIp(); });
    define(engine, "decl_activekb", [&](Call) { decl_activekb(site); });
    define(engine, "$servers", [&](Call) { return GetSQLServersList(site).join(u','); });
    // The script passes the name of a variable, not an array. The arrow function takes "this" from
    // the top level, so the list ends up in a global variable of that name.
    engine.declare("var GetSQLServersList = name => { this[name] = $servers().split(','); return true; }");
}

void defineWindows(ScriptEngine& engine, Screen& screen)
{
    define(engine, "errHandler", [&](Call call) {
        // The last two arguments are swapped on purpose: the program is argument 3 and the line
        // number argument 4, but the message shows the line number first.
        screen.msgbox(QString("DError number: %1\nError message: %2\nLine of code with error: %3\n"
                              "Line number of error: %4\nProgram with error: %5")
                          .arg(call.text(0), call.text(1), call.text(2), call.text(4), call.text(3)));
    });
    define(engine, "tool_menu_model",
           [&](Call) { screen.showEditMenu(screen.focusWidget() ? *screen.focusWidget() : screen, QCursor::pos()); });
    // A picker lists from the key that it was opened with by itself.
    define(engine, "Showinit", [&](Call call) {
        screen.result().key = call.text(0);
        // Runs when control is back in the event loop, after the script that opened the picker has
        // gone on. The position is copied because the call's arguments may be gone by then, and
        // its order is turned round: argument 1 is the vertical place, argument 2 the horizontal
        // one.
        QTimer::singleShot(0, &screen, [&screen, place = QPoint(call.whole(2), call.whole(1))] {
            screen.move(place);
            screen.workspace().fit(screen);
        });
    });
}

QJsonValue toJson(const Value& value)
{
    // Goes through text to a double, so digits beyond a double's precision, about 15, are lost.
    // Values other than numbers and truth values, dates among them, reach the script as text.
    if (value.is<Decimal>())
        return value.toString().toDouble();
    return value.is<bool>() ? QJsonValue(value.as<bool>()) : QJsonValue(value.toString());
}

QString toJson(const SqlResult& result)
{
    // A statement without columns gives the number of changed rows, as a bare number that is valid
    // JSON. A query that finds nothing still has columns and gives an empty list.
    if (result.columns.isEmpty())
        return QString::number(result.changed);
    QJsonArray rows;
    for (const QList<Value>& values : result.rows) {
        QJsonObject row;
        // Two columns of the same name leave one entry, with the later value, so such a query
        // needs aliases.
        for (int column = 0; column < values.size(); ++column)
            row.insert(result.columns[column], toJson(values[column]));
        rows.append(row);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

} // namespace

void defineSql(ScriptEngine& engine, const QString& name, RunSql run)
{
    // The first argument is the statement and the rest are its values. The test for an empty list
    // keeps the range from starting beyond its end when a script passes nothing.
    engine.define(u'$' + name, [run = std::move(run)](const ScriptEngine::Arguments& given) {
        return toJson(run(Call{given}.text(0), {given.begin() + (given.empty() ? 0 : 1), given.end()}));
    });
    // For "sql" this declares sql(), which passes all its arguments to $sql and parses the JSON
    // text that comes back into script objects.
    engine.declare(QString("function %1() { return JSON.parse($%1.apply(null, arguments)); }").arg(name));
}

void defineMaintenanceProcedures(ScriptEngine& engine, Screen& screen)
{
    defineRepairs(engine, screen.site());
    defineDataWork(engine, screen);
    defineTexts(engine);
    defineServices(engine, screen.site());
    defineWindows(engine, screen);
}

} // namespace kesta
