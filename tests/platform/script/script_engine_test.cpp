#include "platform/script/script_engine.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/rows.h"
#include "platform/script/loop_marks.h"
#include "support/main/printers.h"

#include <QtWidgets>
#include <gmock/gmock.h>

#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A pipe that nobody writes would keep the read waiting for ever.
    const QString pipe = folder.filePath("scr_pipe.js");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_THAT([&] { scripts.runFile(pipe); }, failsWith("scr_pipe.js：不是一般檔案"));
    EXPECT_THROW(scripts.run("(function again() { again(); })()", "a"), Error);
    EXPECT_THROW(scripts.run("giveUp()", "a"), Cancelled);
    EXPECT_EQ(scripts.evaluate("try { fail() } catch (error) { error.message }"), "磁碟已滿");
}

TEST(ScriptEngine, StopsAProgramPastItsOwnTimeLimitAndNotForWhatItCalls)
{
    using namespace std::chrono_literals;
    QWidget window;
    ScriptEngine scripts;
    scripts.setTimeLimit(300ms);
    scripts.define("slow", [](const auto&) {
        std::this_thread::sleep_for(200ms);
        return Value(1);
    });
    scripts.expose("window", window);
    // Nothing that the program catches keeps it going, and the engine serves the next one.
    for (const char* endless : {"while (true) {}", "try { while (true) {} } catch (e) {}\nx = 1;",
                                "function f() { try { f() } finally { while (true) {} } }\nf();"}) {
        SCOPED_TRACE(endless);
        EXPECT_THAT([&] { scripts.run(QString("var x = 0;\n") + endless, "scr_meb.js"); },
                    failsWith("scr_meb.js 第 2 行：執行超過 0.3 秒，已停止"));
        EXPECT_EQ(scripts.evaluate("x"), 0);
    }
    // What it calls, functions and methods of objects alike, is not its own time.
    EXPECT_EQ(scripts.evaluate("var n = 0; for (let i = 0; i < 3; ++i) n += slow(); n"), 3);
    QObject::connect(&window, &QWidget::windowTitleChanged, [] { std::this_thread::sleep_for(200ms); });
    EXPECT_NO_THROW(scripts.run("for (let i = 0; i < 3; ++i) window.setWindowTitle('w' + i);", "a"));
    EXPECT_EQ(window.windowTitle(), "w2");
}

/// The worker that runs the desk's programs, which is this process's child.
pid_t scriptWorker()
{
    QFile children(QString("/proc/self/task/%1/children").arg(getpid()));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& child : children.readAll().split(' ')) {
        QFile command("/proc/" + child.trimmed() + "/comm");
        if (command.open(QIODevice::ReadOnly) && command.readAll().startsWith("kesta-script"))
            return pid_t(child.trimmed().toInt());
    }
    return 0;
}

// A program that its worker cannot stop, or that takes all the memory there is or crashes, ends with the worker; the
// desk goes on, and the engine's next program runs with what was given to it.
TEST(ScriptEngine, EndsTheWorkerOfAProgramThatDoesNotStopOrTakesAllTheMemoryAndGoesOn)
{
    using namespace std::chrono_literals;
    QWidget window;
    window.setWindowTitle("會員");
    ScriptEngine scripts;
    scripts.expose("window", window);
    scripts.expose("given", Value(7));
    scripts.define("crash", [](const auto&) {
        kill(scriptWorker(), SIGSEGV);
        return Value();
    });
    // Another engine's program, which ends the worker that this one waits in.
    scripts.define("inner", [](const auto&) {
        ScriptEngine inner;
        inner.setTimeLimit(300ms);
        inner.run("function f() { try { f() } catch (e) { f() } }\nf()", "inner.js");
        return Value();
    });
    // Those that take all the memory have all the time they want for it.
    const struct {
        const char* program;
        std::chrono::milliseconds limit;
        std::string message;
    } cases[] = {
        {"function f() { try { f() } catch (e) { f() } }\nf()", 300ms, "scr_meb.js：執行超過 0.3 秒，已停止"},
        {"'x'.repeat(2 ** 29)", 1h, "scr_meb.js：使用記憶體超過 512 MB，已停止"},
        {"Array(1e9).fill(0)", 1h, "scr_meb.js：使用記憶體超過 512 MB，已停止"},
        {"JSON.parse('[' + '0,'.repeat(1e8) + '0]')", 1h, "scr_meb.js：使用記憶體超過 512 MB，已停止"},
        {"crash(); while (true) {}", 300ms, "scr_meb.js：程式意外中止，已停止"},
        {"inner(); x = 2", 1h, "inner.js：執行超過 0.3 秒，已停止"},
    };
    ASSERT_EQ(scripts.evaluate("given"), 7);
    for (const auto& [program, limit, message] : cases) {
        SCOPED_TRACE(program);
        scripts.setTimeLimit(limit);
        const pid_t before = scriptWorker();
        EXPECT_THAT([&] { scripts.run(QString("var x = 1;\n") + program, "scr_meb.js"); },
                    testing::ThrowsMessage<Error>(testing::StrEq(message)));
        EXPECT_NE(scriptWorker(), before);
        EXPECT_EQ(scripts.evaluate("typeof x + window.windowTitle + given"), "undefined會員7");
    }
}

TEST(ScriptEngine, MarksEachLoopAndNothingElse)
{
    const std::pair<QString, QString> cases[] = {
        {"while (a) b();", "while (m(1) && (a)) b();"},
        {"do {\n} while (a < 1)", "do {\n} while (m(2) && (a < 1))"},
        {"x;\nfor (let i = 0; i < f(1, 2); ++i) {}", "x;\nfor (let i = 0;m(2) && ( i < f(1, 2)); ++i) {}"},
        {"for (;;);", "for (;m(1););"},
        {"for (const k in {a: [1]}) { f(k) }", "for (const k in {a: [1]}) {m(1); f(k) }"},
        {"for await (const k of o) f(k)", "for await (const k of o) f(k)"},
        {"x = 'while (a)' + `\nfor (${\"for (;;)\" + `${1}`})` + /while (a[)/]/g.source; // while (a)",
         "x = 'while (a)' + `\nfor (${\"for (;;)\" + `${1}`})` + /while (a[)/]/g.source; // while (a)"},
        {"a.while(1); b = {for: 2}; /* while (a) */ c = d / 2 / 3;",
         "a.while(1); b = {for: 2}; /* while (a) */ c = d / 2 / 3;"},
        {"while (a", "while (a"},
        {"x = {while() { for (;;) {} }}", "x = {while(m(1) && ()) { for (;m(1);) {} }}"},
    };
    for (const auto& [program, marked] : cases)
        EXPECT_EQ(withLoopMarks(program, "m"), marked) << program.toStdString();
    // Where the marks break what was sound, the program runs as it stands.
    ScriptEngine scripts;
    EXPECT_EQ(scripts.evaluate("var x = {while() { return 7 }}; x.while()"), 7);
}

TEST(ScriptEngine, ChecksSyntaxWithoutRunning)
{
    EXPECT_NO_THROW(ScriptEngine::checkSyntax("missing(); while (true) {}", "a.js"));
    EXPECT_THAT([] { ScriptEngine::checkSyntax("1;\nif (a { }", "a.js"); }, failsWith("a.js 第 2 行"));
}

} // namespace
} // namespace kesta
