#include "platform/script/script_engine.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/db/rows.h"
#include "platform/script/loop_marks.h"
#include "platform/script/script_worker.h"
#include "support/main/printers.h"
#include "support/main/script_worker_process.h"

#include <QtWidgets>
#include <gmock/gmock.h>

#include <thread>

#include <pthread.h>
#include <sched.h>
#include <time.h>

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
    // The first and last days that a date column holds come back as they went; a Date beyond them, or none at all, is
    // refused where it is handed back, never taken for the empty date, which is null.
    for (const Date day : {Date(1, 1, 1), Date(9999, 12, 31)}) {
        scripts.expose("given", Value(day));
        EXPECT_EQ(scripts.evaluate("given"), day);
    }
    scripts.define("keep", [](const auto& given) { return given.at(0); });
    const std::pair<const char*, std::string> outside[] = {
        {"new Date(NaN)", "日期無效（Invalid Date），無法處理"},
        {"new Date('')", "日期無效（Invalid Date），無法處理"},
        {"keep(new Date(10000, 0, 1))", "日期的年份 10000 不在 1 至 9999 之間，無法處理"},
        {"new Date(8.64e15)", "日期的年份 275760 不在 1 至 9999 之間，無法處理"},
        {"var d = new Date(2000, 0, 1); d.setFullYear(-1); d", "日期的年份 -1 不在 1 至 9999 之間，無法處理"},
    };
    for (const auto& [program, message] : outside)
        EXPECT_THAT([&] { scripts.evaluate(program, "a"); }, failsWith(message)) << program;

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
        EXPECT_THAT([&] { scripts.runFile(path, "prg/scr_meb.js"); },
                    testing::ThrowsMessage<Error>(testing::StartsWith("prg/scr_meb.js 第 3 行：" + cause)));
    }
    // A pipe that nobody writes would keep the read waiting for ever.
    const QString pipe = folder.filePath("scr_pipe.js");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_THAT([&] { scripts.runFile(pipe, "prg/scr_pipe.js"); },
                testing::ThrowsMessage<Error>(testing::StrEq("無法讀取檔案 prg/scr_pipe.js：不是一般檔案,未讀取")));
    // A file that is neither UTF-8 nor Big5 is refused at the line of its first stray byte; a link is followed.
    const std::pair<QByteArray, QString> texts[] = {
        {"var got = 1;\n\n'\xc4\xe3\x80\xff';", "prg/scr_text.js 第 3 行：含有不是 UTF-8 或 Big5 的字元，未執行"},
        {"\xef\xbb\xbfvar got = 1;\n'\xe4\xb8';", "prg/scr_text.js 第 2 行：含有不是 UTF-8 或 Big5 的字元，未執行"},
        {"var got = '\xef\xbf\xbd';", "\uFFFD"},
        {"var got = '" + toBig5(u"許功蓋") + "';", "許功蓋"},
    };
    const QString text = folder.filePath("scr_text.js");
    ASSERT_TRUE(QFile::link(text, folder.filePath("scr_link.js")));
    for (const auto& [bytes, outcome] : texts) {
        writeFile(text, bytes);
        scripts.run("var got = 0", "a");
        try {
            scripts.runFile(folder.filePath("scr_link.js"), "prg/scr_text.js");
            EXPECT_EQ(scripts.evaluate("got"), outcome);
        } catch (const Error& failure) {
            EXPECT_EQ(failure.message(), outcome);
            EXPECT_EQ(scripts.evaluate("got"), 0);
        }
    }
    // One larger than the worker could compile is refused before the desk reads it.
    const QString large = folder.filePath("scr_large.js");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30));
    }
    EXPECT_THAT([&] { scripts.runFile(large, "prg/scr_large.js"); },
                testing::ThrowsMessage<Error>(testing::StrEq("prg/scr_large.js：程式檔超過 8 MB，未執行")));
    EXPECT_THAT(
        [&] { scripts.run("1;\n(function again() { again(); })()", "a"); },
        testing::ThrowsMessage<Error>(testing::StrEq("a 第 2 行：函數呼叫的層數超過上限（遞迴沒有結束？），已停止")));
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
    scripts.declare("function declared() { return 5; }");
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
        EXPECT_EQ(scripts.evaluate("typeof x + window.windowTitle + given + declared()"), "undefined會員75");
    }
}

// Arrays and objects that hold one another deeper than the engine's conversions can follow are refused where the
// program hands them over, in the worker it runs in; one as deep as the bound, or that holds itself, goes.
TEST(ScriptEngine, RefusesValuesNestedTooDeepWhereTheyAreHandedOver)
{
    QWidget window;
    ScriptEngine scripts;
    scripts.expose("window", window);
    scripts.define("take", [](const auto& given) { return Value(int(given.size())); });
    scripts.run("function deep(n) { let a = []; for (let i = 0; i < n; ++i) a = [a]; return a; }", "a");
    const pid_t worker = scriptWorker();
    const std::pair<const char*, std::string> cases[] = {
        {"window.given = deep(100)", "a 第 2 行："},
        {"window.given = {a: [{b: deep(1e5)}]}", "a 第 2 行："},
        {"window.setWindowTitle(deep(1e5))", "a 第 2 行："},
        {"take(deep(1e5))", "a 第 2 行："},
        {"throw deep(1e5)", "a 第 2 行："},
        {"deep(1e5)", "a："},
    };
    for (const auto& [handing, place] : cases) {
        SCOPED_TRACE(handing);
        EXPECT_THAT([&] { scripts.evaluate(QString("1;\n") + handing, "a"); },
                    testing::ThrowsMessage<Error>(testing::StrEq(place + "陣列或物件相套超過 100 層，無法處理")));
    }
    // An array that holds itself, which the engine would write out without end.
    for (const char* handing : {"self", "take(self)", "window.given = {self}", "throw self"}) {
        SCOPED_TRACE(handing);
        EXPECT_THAT([&] { scripts.evaluate(QString("var self = [1]; self.push(self);\n") + handing, "a"); },
                    failsWith("陣列包含其自身，無法處理"));
    }
    EXPECT_EQ(scriptWorker(), worker);
    EXPECT_EQ(scripts.evaluate("var o = {a: deep(98)}; o.o = o;\nwindow.given = deep(99); window.other = o;\n"
                               "take([[o, 1], 2])"),
              2);
    EXPECT_EQ(window.property("given").toList().size(), 1);
    EXPECT_EQ(window.property("other").toMap().value("a").toList().size(), 1);
}

// A run's ten-thousandth call of the desk, and its ten-thousandth handle on a control, work as its first did.
TEST(ScriptEngine, AnswersTheManyThousandthCallAndHandleOfARun)
{
    QWidget window;
    (new QLabel(&window))->setObjectName("title");
    ScriptEngine scripts;
    scripts.expose("window", window);
    int calls = 0;
    scripts.define("count", [&](const auto&) { return Value(++calls); });
    EXPECT_EQ(scripts.evaluate("var n = 0; for (let i = 0; i < 10000; ++i) n = count(); n"), 10'000);
    EXPECT_EQ(scripts.evaluate("var held = []; for (let i = 0; i < 10000; ++i) held.push(window.find('title'));\n"
                               "held[9999].text = 'last'; held[0].text"),
              "last");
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

// Engines opened and closed as fast as the desk can, and one engine's many programs, leave the worker the memory it
// had.
TEST(ScriptEngine, GivesBackTheMemoryOfClosedEnginesAndOfPrograms)
{
    ScriptEngine kept;
    kept.evaluate("var total = 0");
    const long first = scriptWorkerStatus("VmPeak:");
    ASSERT_GT(first, 0);
    for (int engine = 0; engine < 1000; ++engine) {
        ScriptEngine once;
        once.expose("n", Value(engine));
        ASSERT_EQ(once.evaluate("var a = new Array(1000).fill(n); a[999]"), engine);
    }
    for (int program = 0; program < 10'000; ++program)
        kept.run(QString("total += %1; var text%2 = 'x'.repeat(100);").arg(program).arg(program % 10), "a");
    EXPECT_EQ(kept.evaluate("total"), 49'995'000);
    EXPECT_LE(scriptWorkerStatus("VmPeak:"), first + 64 * 1024);
}

// Once the desk closes its end, the worker puts away its interpreters, open, closed and spare alike, and ends as it
// should without a word: under the sanitizers, with no leak told. So too while a program waits on the call that closes
// it, which is stopped however it catches what the call throws.
TEST(ScriptEngine, PutsItsInterpretersAwayAndEndsWhenTheDeskClosesIt)
{
    ScriptWorker& worker = ScriptWorker::shared();
    worker.close();
    // The workers started from here on say what they say into the file.
    QTemporaryFile said;
    ASSERT_TRUE(said.open());
    int stderrKept = dup(STDERR_FILENO);
    dup2(said.handle(), STDERR_FILENO);
    const auto restore = [&] {
        if (stderrKept >= 0)
            dup2(stderrKept, STDERR_FILENO), close(std::exchange(stderrKept, -1));
    };
    const auto restored = qScopeGuard(restore);

    ScriptEngine kept;
    kept.run("var total = 'x'.repeat(1000)", "a");
    for (int engine = 0; engine < 3; ++engine) {
        ScriptEngine once;
        once.expose("n", Value(engine));
        ASSERT_EQ(once.evaluate("new Array(1000).fill(n)[999]"), engine);
    }
    ASSERT_EQ(kept.evaluate("total.length"), 1000);
    EXPECT_TRUE(worker.close());
    EXPECT_EQ(scriptWorker(), 0);

    bool closedInCall = false;
    kept.define("quit", [&](const auto&) {
        closedInCall = worker.close();
        return Value();
    });
    EXPECT_THAT(
        [&] { kept.run("try { quit() } catch (e) {}\nwhile (true) {}", "prg/a.js"); },
        testing::ThrowsMessage<Error>(testing::StrEq("prg/a.js：執行調整程式的程式已為另一個程式停止，已停止")));
    EXPECT_TRUE(closedInCall);
    EXPECT_EQ(kept.evaluate("typeof total"), "undefined");
    EXPECT_TRUE(worker.close());

    restore();
    said.seek(0);
    // The start of what was said is enough to tell.
    EXPECT_EQ(said.read(4000).toStdString(), "");
}

// The worker stops a program by the processor time of the thread that runs it, however busy the machine is.
TEST(ScriptEngine, StopsAProgramByItsOwnProcessorTimeOnABusyMachine)
{
    using namespace std::chrono_literals;
    ScriptEngine scripts;
    scripts.setTimeLimit(1s);
    // A loop that runs until 1.3 s have passed by the clock: on a processor shared with three busy threads, about a
    // quarter of that is the worker's own. A loop measured beforehand may run faster once warm, or have been measured
    // slow on a loaded machine, and end before the limit.
    scripts.run("function spin(n) { let x = 0; for (let i = 0; i < n; ++i) x += i % 7; return x; }\n"
                "function spinFor(ms) { const until = Date.now() + ms; let x = 0; "
                "while (Date.now() < until) x += spin(1000); return x; }",
                "a");
    clockid_t workerClock{};
    ASSERT_EQ(clock_getcpuclockid(scriptWorker(), &workerClock), 0);
    const auto ownTime = [&] {
        timespec time{};
        clock_gettime(workerClock, &time);
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    };

    // The worker and three busy threads share one processor.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    QDir tasks(QString("/proc/%1/task").arg(scriptWorker()));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ASSERT_EQ(sched_setaffinity(pid_t(task.toInt()), sizeof one, &one), 0);
    std::atomic<bool> busy = true;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 3; ++thread) {
        threads.emplace_back([&] {
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
            while (busy)
                ;
        });
    }
    const auto loaded = std::chrono::steady_clock::now();
    const auto ownBefore = ownTime();
    EXPECT_NO_THROW(scripts.evaluate("spinFor(1300)"));
    const auto took = std::chrono::steady_clock::now() - loaded;
    EXPECT_LT(ownTime() - ownBefore, 800ms);
    busy = false;
    for (std::thread& thread : threads)
        thread.join();
    // Had it been counted by the clock, it would have been stopped.
    EXPECT_GT(took, 1s);
}

// A worker that gets no processor time is ended once the desk has waited on it long past the limit, and the next
// program has a fresh one.
TEST(ScriptEngine, EndsAWorkerThatDoesNotAnswer)
{
    using namespace std::chrono_literals;
    ScriptEngine scripts;
    scripts.setTimeLimit(300ms);
    scripts.expose("given", Value(7));
    scripts.define("stop", [](const auto&) {
        kill(scriptWorker(), SIGSTOP);
        return Value();
    });
    const pid_t before = scriptWorker() ? scriptWorker() : (scripts.evaluate("1"), scriptWorker());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_THAT([&] { scripts.run("stop();\nwhile (true) {}", "prg/scr_meb.js"); },
                testing::ThrowsMessage<Error>(testing::StrEq("prg/scr_meb.js：超過 30.3 秒仍未執行完畢，已停止")));
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_GE(waited, 30300ms);
    EXPECT_LT(waited, 32s);
    EXPECT_EQ(scripts.evaluate("given"), 7);
    EXPECT_NE(scriptWorker(), before);
}

// What a program does with the objects' properties is its own time; a text past the longest it may set is refused
// before it costs the desk anything.
TEST(ScriptEngine, CountsPropertiesAsTheProgramsTimeAndBoundsTheirTexts)
{
    using namespace std::chrono_literals;
    QWidget window;
    auto* label = new QLabel(&window);
    label->setObjectName("title");
    ScriptEngine scripts;
    scripts.setTimeLimit(300ms);
    scripts.expose("window", window);
    QObject::connect(&window, &QWidget::windowTitleChanged, [] { std::this_thread::sleep_for(100ms); });
    // Each write waits on the desk's last, whose text fills what lies between them.
    EXPECT_THAT(
        [&] {
            scripts.run("var big = 'x'.repeat(1 << 17);\nfor (let i = 0; ; ++i) window.windowTitle = big + i;", "a");
        },
        failsWith("a 第 2 行：執行超過 0.3 秒，已停止"));

    scripts.setTimeLimit(2s);
    scripts.run("window.title.text = 'x'.repeat(1e6)", "a");
    EXPECT_EQ(label->text().size(), 1'000'000);
    // So is one handed to a method, which may lay it out as a label's setText() does.
    const std::pair<const char*, std::string> longer[] = {
        {"window.title.text = 'y'.repeat(1e6 + 1)", "text 的文字有 1000001 個字元，超過 1000000 個，未設定"},
        {"window.title.setText('y'.repeat(3e7))", "setText 的文字有 30000000 個字元，超過 1000000 個，未呼叫"},
        {"window.setWindowTitle('y'.repeat(1e6 + 1))",
         "setWindowTitle 的文字有 1000001 個字元，超過 1000000 個，未呼叫"},
    };
    for (const auto& [program, message] : longer) {
        SCOPED_TRACE(program);
        const auto began = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { scripts.run(QString("\n") + program, "prg/Scr_settitle.js"); },
                    testing::ThrowsMessage<Error>(testing::StrEq("prg/Scr_settitle.js 第 2 行：" + message)));
        EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
    }
    EXPECT_TRUE(label->text().startsWith('x'));
    EXPECT_LT(window.windowTitle().size(), 1'000'000);
    // A write that is not waited on and fails says so at the end of its program.
    scripts.define("drop", [&](const auto&) {
        delete label;
        return Value();
    });
    EXPECT_THAT([&] { scripts.run("var t = window.title;\nt.text = 'a';\ndrop();\nt.text = 'b';", "a"); },
                testing::ThrowsMessage<Error>(testing::StrEq("a：物件已不存在")));
}

// A program stopped at its limit while it reads, looks up or writes an object's properties is stopped there as any
// other, in the same worker, however often: the stop lands inside the worker's handling of those properties too.
TEST(ScriptEngine, StopsAProgramAmidItsPropertiesEveryTime)
{
    using namespace std::chrono_literals;
    QWidget window;
    window.setProperty("given", 1);
    (new QLabel(&window))->setObjectName("title");
    ScriptEngine scripts;
    scripts.setTimeLimit(5ms);
    scripts.expose("window", window);
    scripts.evaluate("1");
    const pid_t worker = scriptWorker();
    const QString stopped = "a 第 2 行：執行超過 0.005 秒，已停止";
    for (const char* loop : {"for (;;) window.given = ++n;", "for (;;) n += window.given;",
                             "for (;;) window.title.text;", "for (;;) window.find('title');"}) {
        SCOPED_TRACE(loop);
        for (int run = 0; run < 100; ++run) {
            QString failure;
            try {
                scripts.run(QString("var n = 0;\n") + loop, "a");
            } catch (const Error& error) {
                failure = error.message();
            }
            ASSERT_EQ(failure, stopped) << run;
        }
    }
    EXPECT_EQ(scriptWorker(), worker);
    // What the writes set before their stop is set.
    EXPECT_GT(window.property("given").toInt(), 1);
}

/// What a window's dynamic properties were set to, in order.
struct SetProperties : QObject {
    std::vector<std::pair<QByteArray, QVariant>> seen;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
            seen.emplace_back(name, watched->property(name));
        }
        return false;
    }
};

// The writes after a property's first go to the desk together, without waiting: each comes as it was set, in the
// order set, and one that fails fails the program's next call to the desk at its line, or else its end, while the
// writes after it are still made.
TEST(ScriptEngine, SendsWritesTogetherInTheirOrderAsTheyWereSet)
{
    QWidget window;
    auto* label = new QLabel(&window);
    label->setObjectName("title");
    SetProperties set;
    window.installEventFilter(&set);
    ScriptEngine scripts;
    scripts.expose("window", window);
    scripts.run("window.given = 0;\nwindow.other = 0;\n"
                "var other = 0;\n"
                "for (const value of [null, 7, -0, 2.5, 1e300, 2147483648, true, '許功蓋', '']) {\n"
                "    window.given = value;\n    window.other = ++other;\n}\n"
                "for (let i = 1; i <= 300; ++i) window.given = 'x'.repeat(i * 100);\nwindow.given = 'last';",
                "a");
    // A dynamic property is told of only when it changes, so none is set twice alike.
    std::vector<std::pair<QByteArray, QVariant>> expected{{"given", 0}, {"other", 0}};
    int other = 0;
    for (const QVariant& value :
         {QVariant::fromValue(nullptr), QVariant(7), QVariant(-0.0), QVariant(2.5), QVariant(1e300),
          QVariant(2147483648.0), QVariant(true), QVariant("許功蓋"), QVariant("")}) {
        expected.emplace_back("given", value);
        expected.emplace_back("other", ++other);
    }
    for (int i = 1; i <= 300; ++i)
        expected.emplace_back("given", QString(i * 100, u'x'));
    expected.emplace_back("given", "last");
    ASSERT_EQ(set.seen.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(set.seen[index].first, expected[index].first) << index;
        EXPECT_EQ(set.seen[index].second.metaType(), expected[index].second.metaType()) << index;
        EXPECT_EQ(set.seen[index].second, expected[index].second) << index;
    }
    EXPECT_TRUE(std::signbit(set.seen[6].second.toDouble()));
    // What a program set before it failed is set.
    EXPECT_THROW(scripts.run("window.given = 1;\nwindow.given = 2;\nthrow 'x';", "a"), Error);
    EXPECT_EQ(window.property("given"), 2);

    scripts.define("drop", [&](const auto&) {
        delete label;
        return Value();
    });
    EXPECT_THAT(
        [&] { scripts.run("var t = window.title;\nt.text = 'a';\ndrop();\nt.text = 'b';\nwindow.windowTitle", "a"); },
        testing::ThrowsMessage<Error>(testing::StrEq("a 第 5 行：物件已不存在")));
    set.seen.clear();
    EXPECT_THAT([&] { scripts.run("t.text = 'c';\nwindow.given = 'after';", "a"); },
                testing::ThrowsMessage<Error>(testing::StrEq("a：物件已不存在")));
    ASSERT_EQ(set.seen.size(), 1);
    EXPECT_EQ(set.seen[0].second, "after");
    EXPECT_EQ(scripts.evaluate("window.given"), "after");
}

TEST(ScriptEngine, SaysWhatHappenedOnceAndHowDeepItWent)
{
    ScriptEngine scripts;
    scripts.define("fail", [](const auto&) -> Value { throw Error("磁碟已滿"); });
    scripts.define("down", [&](const ScriptEngine::Arguments& given) {
        return scripts.evaluate(QString("go(%1)").arg(given.at(0).toString()), "prg/down.js");
    });
    scripts.run("function go(n) { return n == 0 ? fail() : down(n - 1) }", "prg/down.js");
    const std::pair<int, std::string> cases[] = {
        {0, "prg/down.js 第 1 行：磁碟已滿"},
        {2, "prg/down.js 第 1 行：prg/down.js 第 1 行：prg/down.js 第 1 行：磁碟已滿"},
        {3, "prg/down.js 第 1 行：（經 3 層呼叫）prg/down.js 第 1 行：磁碟已滿"},
        {300, "prg/down.js 第 1 行：（經 300 層呼叫）prg/down.js 第 1 行：磁碟已滿"},
    };
    for (const auto& [depth, message] : cases) {
        EXPECT_THAT([&] { scripts.evaluate(QString("go(%1)").arg(depth), "prg/down.js"); },
                    testing::ThrowsMessage<Error>(testing::StrEq(message)));
    }
    // Deeper than the worker's stack goes.
    EXPECT_THAT(
        [&] { scripts.evaluate("go(1000)", "prg/down.js"); },
        testing::ThrowsMessage<Error>(testing::MatchesRegex("prg/down.js 第 1 行：（經 [0-9]+ 層呼叫）prg/down.js 第 1 "
                                                            "行：函數呼叫的層數超過上限（遞迴沒有結束？），已停止")));
    // That the worker cannot start is told the first time only.
    const WorkerUnavailable missing("程式安裝不完整：找不到執行調整程式的程式 kesta-script-worker");
    EXPECT_EQ(causeToShow(missing, false), missing.message());
    EXPECT_EQ(causeToShow(missing, true), "");
    EXPECT_EQ(causeToShow(Error("磁碟已滿"), true), "磁碟已滿");
    EXPECT_EQ(causeToShow(Error("磁碟已滿"), false), "");
}

} // namespace
} // namespace kesta
