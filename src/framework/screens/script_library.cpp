/*
 * Registers the library's procedures with a script engine. Each entry picks typed arguments out of
 * the ScriptCall by position, calls the C++ procedure and hands back its result. defineLibrary is
 * the way in: it sets the time limit, adds a few entries of its own and then the formats, the
 * settings and the data look-ups. Entries that need the Site hold it by reference, so it must stay
 * alive for as long as the engine can call them.
 */
#include "framework/screens/script_library.h"

#include "framework/library/desktop_services.h"
#include "framework/library/formats.h"
#include "framework/library/id_numbers.h"
#include "framework/library/lookups.h"
#include "framework/library/operation_log.h"
#include "framework/library/server_helpers.h"
#include "framework/library/settings_changes.h"
#include "framework/library/site.h"
#include "platform/script/script_call.h"

namespace kesta {

namespace {

using Call = ScriptCall;

void defineFormats(ScriptEngine& engine, const Site& site)
{
    define(engine, "getimk", [](Call c) { return getimk(c.whole(0), c.whole(1)); });
    define(engine, "getpiccomma", [](Call c) { return getpiccomma(c.whole(0), c.whole(1)); });
    define(engine, "getcomma", [](Call c) { return getcomma(c.number(0), c.whole(1), c.whole(2)); });
    // The date style comes from the site and not from the program: argument 0 is passed over.
    define(engine, "GetMmaxday", [&](Call c) { return getMmaxday(site.dateStyle(), c.whole(1), c.whole(2)); });
    define(engine, "capdate", [](Call c) { return capdate(c.value(0).toDate()); });
    define(engine, "capprice", [](Call c) { return capprice(c.number(0)); });
    define(engine, "capnum", [](Call c) { return capnum(c.number(0)); });
    define(engine, "ntop", [](Call c) { return ntop(c.number(0), c.text(1), c.whole(2)); });
    define(engine, "chkid", [](Call c) { return chkid(c.text(0), c.text(1)); });
    define(engine, "getmemotrim", [](Call c) { return getmemotrim(c.text(0)); });
    define(engine, "getnumstr", [](Call c) { return getnumstr(c.text(0)); });
}

void defineSettings(ScriptEngine& engine, Site& site)
{
    // A reference and not a copy. The save of a settings page assigns into site.settings() in
    // place, so the entries below see new settings without being defined again.
    Settings& settings = site.settings();
    define(engine, "getmark", [&](Call c) { return settings.getmark(c.whole(0), c.whole(1)); });
    define(engine, "get2mark", [&](Call c) { return settings.get2mark(c.whole(0), c.whole(1)); });
    define(engine, "getNmark", [&](Call c) { return settings.getNmark(c.text(0), c.whole(1), c.whole(2)); });
    // The snapshot is a copy that lives inside this entry, first taken while defining; mutable
    // lets INIT replace it. COMP hands the site and that copy to the C++ chksysMark. Any other
    // word answers "INIT" too, but leaves the snapshot as it was.
    define(engine, "chksysMark", [&site, snapshot = settings](Call c) mutable {
        if (c.text(0) == "INIT")
            snapshot = site.settings();
        return c.text(0) == "COMP" ? chksysMark(site, snapshot) : "INIT";
    });
    // Each named text becomes a variable whose getter and setter work on the live settings. named
    // is copied into both, because the loop's own variable is gone by the time they run. A value
    // that setNamed refuses ends in an Error.
    for (const setting::Named named : setting::namedTexts)
        engine.defineVariable(
            named.name, [&settings, named] { return Value(settings[named]); },
            [&settings, named](const Value& value) {
                if (!settings.setNamed(named.name, value.toString()))
                    throw Error(QString(named.name) + " 不能設為這個值");
            });
    // These four are worked out once, here: a later change of date, user or shift does not reach
    // them until the library is defined again.
    engine.expose("_xverno", Value(programVersion));
    engine.expose("_xtoday", Value(site.today()));
    engine.expose("_xnowuser", Value(site.session().user));
    engine.expose("_xschno", Value(site.session().shift));
}

/// How a look-up answers for a key that is not on file.
enum class Missing {
    Blank,      ///< "", whatever the column's type
    TypedEmpty, ///< the column's empty value
    Retried,    ///< the column's empty value, and a blank once the attempts have run out
};

/// Their arguments are the values, the table, the key columns and then the column to give. Those that ask a server take
/// the columns to select before the one to give; what else follows, such as an index's name, is not needed.
void defineLookup(ScriptEngine& engine, const Site& site, const char* name, size_t keyCount, Missing missing)
{
    // keyCount and missing are captured by value, since the entry runs after this function has
    // returned.
    define(engine, name, [&site, keyCount, missing](Call c) {
        std::vector<std::pair<QString, Value>> keys;
        // With two keys, arguments 0 and 1 are the values, 2 is the table, 3 and 4 are the key
        // columns and 5 is the column to give.
        for (size_t key = 0; key < keyCount; ++key)
            keys.emplace_back(c.text(keyCount + 1 + key), c.value(key));
        const QString table = c.text(keyCount);
        // Here the column to give is taken from the end, because the columns to select stand
        // between it and the keys.
        if (missing == Missing::Retried)
            return getsqlname(site, table, keys, c.text(c.arguments.size() - 1));
        // Counted from the front, since further arguments may follow it.
        const QString column = c.text(2 * keyCount + 1);
        return lookUpByName(site, table, keys, column,
                            missing == Missing::Blank ? std::optional(Value("")) : std::nullopt);
    });
}

void defineData(ScriptEngine& engine, Site& site)
{
    for (const char* name : {"getname", "getname1", "getnamebo", "getseekname"})
        defineLookup(engine, site, name, 1, Missing::Blank);
    defineLookup(engine, site, "getname2", 3, Missing::Blank);
    defineLookup(engine, site, "getfldname", 1, Missing::TypedEmpty);
    defineLookup(engine, site, "get2fldname", 2, Missing::TypedEmpty);
    defineLookup(engine, site, "get3fldname", 3, Missing::TypedEmpty);
    defineLookup(engine, site, "getsqlname", 1, Missing::Retried);
    defineLookup(engine, site, "get2sqlname", 2, Missing::Retried);
    defineLookup(engine, site, "get3sqlname", 3, Missing::Retried);
    // A rental line, by its slip's number and its permanent number; 0 for any other kind of argument.
    define(engine, "getretbor", [&](Call c) {
        // The types are checked before the database is asked. The same 0 is the answer when no
        // line is found.
        if (!c.value(0).is<QString>() || !c.value(1).is<Decimal>())
            return Value(0);
        return lookUpByName(site, c.text(2), {{"tradeno", c.value(0)}, {"pkno", c.value(1)}}, c.text(3), Value(0));
    });
    define(engine, "getsex", [&](Call c) { return getsex(site.db(), c.text(0)); });
    define(engine, "getudf", [&](Call c) { return getudf(site.db(), c.text(0)); });
    define(engine, "sqlrun", [&](Call c) {
        // Argument 0 is the text to run and the rest are its parameters, in order. The program
        // learns whether there was a result, not what it held.
        const auto parameters = c.arguments | std::views::drop(1);
        return sqlrun(site, c.text(0), {parameters.begin(), parameters.end()}).has_value();
    });
    define(engine, "savesqlmark", [&](Call c) { return int(savesqlmark(site, c.text(0), c.text(1))); });
    define(engine, "getsqlmark", [&](Call c) { return int(getsqlmark(site, c.text(0))); });
    define(engine, "insertlog",
           [&](Call c) { insertlog(site, c.text(0), c.text(1), c.text(2), c.text(3), c.text(4)); });
}

} // namespace

void defineLibrary(ScriptEngine& engine, Site& site)
{
    // Read once, so a limit changed in the settings holds for engines that are set up afterwards.
    engine.setTimeLimit(siteProgramTimeLimit(site.settings()));
    define(engine, "msgbox", [&](Call c) { return int(site.prompter().msgbox(c.text(0))); });
    define(engine, "bellbox", [&](Call c) { bellbox(site, c.text(0)); });
    define(engine, "qxmail", [&](Call c) { return qxmail(site, {c.text(0), c.text(1), c.text(2), c.text(3)}); });
    // "F" asks the site's folder; any other argument gets a name from uniqueName, which is not
    // given the folder.
    define(engine, "tempfile", [&](Call c) { return c.text(0) == "F" ? site.folder().tempfile() : uniqueName(); });
    define(engine, "erasetemp", [&](Call c) { site.folder().erasetemp(c.text(0)); });
    // The answer is turned round: true means that Right::Open is not allowed.
    define(engine, "isgetright", [&](Call c) { return !site.rightsOf({c.whole(0), c.whole(1)}).allows(Right::Open); });
    defineFormats(engine, site);
    defineSettings(engine, site);
    defineData(engine, site);
}

} // namespace kesta
