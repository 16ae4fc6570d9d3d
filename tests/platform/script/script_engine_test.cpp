#include "platform/script/script_engine.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/rows.h"
#include "support/main/printers.h"

#include <QtWidgets>
#include <gmock/gmock.h>

namespace kesta {
namespace {

auto failsWith(const std::string& text)
{
    return testing::ThrowsMessage<Error>(testing::HasSubstr(text));
}

TEST(ScriptEngine, AdjustsTheControlsOfAWindow)
{
    QWidget window;
    auto* box = new QLineEdit("舊", new QWidget(&window));
    box->setObjectName("getkey1");
    box->setProperty("caption", "代號");
    {
        ScriptEngine scripts;
        scripts.expose("ooKey", window);
        EXPECT_FALSE(scripts.isStarted());
        scripts.run(R"(ooKey.windowTitle = "會員" + ooKey.getkey1.text;
                       ooKey.find("Getkey1").caption += "!";
                       ooKey.getkey1.enabled = ooKey.find("missing") !== null;
                       ooKey.getkey1.setText("新");)",
                    "a");
        EXPECT_THAT([&] { scripts.run("\nooKey.getkey1.hasSelectedText = true", "a"); }, failsWith("第 2 行"));
        scripts.run("var kept = ooKey.getkey1", "a");
        EXPECT_EQ(box->property("caption").toString(), "代號!");
        EXPECT_EQ(box->text(), "新");
        EXPECT_FALSE(box->isEnabled());
        delete box;
        EXPECT_THROW(scripts.evaluate("kept.text"), Error);
    }
    EXPECT_EQ(window.windowTitle(), "會員舊");
}

TEST(ScriptEngine, PassesValuesRowsAndVariablesBothWays)
{
    ScriptEngine scripts;
    for (const Value& value : {Value("許功蓋"), Value(-1200.55_d), Value(true), Value(Date(1970, 2, 6))}) {
        scripts.expose("given", value);
        EXPECT_EQ(scripts.evaluate("given"), value);
    }
    EXPECT_EQ(scripts.evaluate("given.getDate()"), 6);

    const NumberColumn amount{"amount"};
    Rows rows(Columns{amount});
    rows.add()[amount] = 0.1_d;
    rows.add()[amount] = 0.2_d;
    scripts.expose("rows", rows);
    Value total = 1;
    scripts.defineVariable(
        "total", [&] { return total; }, [&](const Value& value) { total = value; });
    scripts.define("last", [&](const auto& given) { return scripts.evaluate(given.back().toString()); });
    scripts.run("for (const row of rows) total += last('x', [0, row.amount]);", "a");
    EXPECT_EQ(total, 1.3_d);
}

TEST(ScriptEngine, NamesTheFileAndLineOfAFailure)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("scr_meb.js");
    ScriptEngine scripts;
    scripts.define("fail", [](const auto&) -> Value { throw Error("磁碟已滿"); });
    scripts.define("giveUp", [](const auto&) -> Value { throw Cancelled(); });
    const std::pair<QString, std::string> cases[] = {
        {"missing()", "ReferenceError"},
        {"var = ;", "SyntaxError"},
        {"throw '許功蓋'", "許功蓋"},
        {"fail()", "磁碟已滿"},
    };
    for (const auto& [statement, cause] : cases) {
        writeFile(path, toBig5("1;\n2;\n" + statement + "\n4;"));
        EXPECT_THAT([&] { scripts.runFile(path); }, failsWith("scr_meb.js 第 3 行：" + cause));
    }
    EXPECT_THROW(scripts.run("(function again() { again(); })()", "a"), Error);
    EXPECT_THROW(scripts.run("giveUp()", "a"), Cancelled);
    EXPECT_EQ(scripts.evaluate("try { fail() } catch (error) { error.message }"), "磁碟已滿");
}

TEST(ScriptEngine, ChecksSyntaxWithoutRunning)
{
    EXPECT_NO_THROW(ScriptEngine::checkSyntax("missing(); while (true) {}", "a.js"));
    EXPECT_THAT([] { ScriptEngine::checkSyntax("1;\nif (a { }", "a.js"); }, failsWith("a.js 第 2 行"));
}

} // namespace
} // namespace kesta
