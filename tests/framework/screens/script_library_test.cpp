/*
 * Evaluates short script programs in a ScriptEngine that defineLibrary has bound to a test site,
 * and checks both what they return and what they leave behind in the site, its database and the
 * desktop. One engine serves a whole test, so what one program changes is there for the next.
 * Dialog boxes are answered from expectations that must be set before the program that raises
 * them.
 */
#include "framework/screens/script_library.h"
#include "platform/core/paths.h"
#include "platform/script/script_engine.h"
#include "schema/schema.h"
#include "support/site/site_test.h"

namespace kesta {

TEST(ScriptLibrary, GivesProgramsTheProceduresButNoSecrets)
{
    TestSite test;
    test.addRow(ctm, {{ctm.ctmno, "M00001"}, {ctm.ctmname, "王小明"}, {ctm.sex, 1}});
    test.addRow(britem, {{britem.tradeno, "B00001"}, {britem.pkno, 2}, {britem.tradeqty, 3}});
    test.site.settings().set(setting::smtpPassword, "secret");
    ScriptEngine engine;
    defineLibrary(engine, test.site);
    // Must come before the first case below: msgbox takes this answer, and No reaches the program
    // as 7.
    test.expectMessage("是否繼續", Answer::No);

    // The order matters: the lookups that expect 王小明 run before sqlrun renames M00001, and the one
    // after it expects 李大同. Only item 2 of B00001 has a row, so getretbor gives 3 for it, while
    // the two lookups that match no row add up to 0.
    const std::pair<const char*, Value> cases[] = {
        {"msgbox('Y是否繼續')", 7},
        {"capprice(1230)", "壹仟貳佰參拾圓整"},
        {"getnumstr('A001,A002,A004')", "A001~A002,A004"},
        {"getmark(290, 2)", "0C"},
        {"getname('M00001', 'ctm', 'ctmno', 'ctmname')", "王小明"},
        {"getname1('M0', 'ctm', 'ctmno', 'sex')", ""},
        {"getseekname('M00001', 'ctm', 'ctmno', 'sex', 'ctmn')", 1},
        {"getfldname('M0', 'ctm', 'ctmno', 'sex')", 0},
        {"get2fldname('M00001', 1, 'ctm', 'ctmno', 'sex', 'ctmname')", "王小明"},
        {"getretbor('B00001', 2, 'britem', 'tradeqty')", 3},
        {"getretbor('B00001', 1, 'britem', 'tradeqty') + getretbor(1, 2, 'britem', 'tradeqty')", 0},
        {"sqlrun('update ctm set ctmname = ? where ctmno = ?', '李大同', 'M00001')", true},
        {"get2sqlname('M00001', 1, 'ctm', 'ctmno', 'sex', '*', 'ctmname')", "李大同"},
        {"_xtitle = '青山會館'; _xnowuser", "單機作業"},
        {"typeof _xsmtppwd", "undefined"},
    };
    for (const auto& [program, expected] : cases)
        EXPECT_EQ(engine.evaluate(program), expected) << program;
    // The last but one case assigned _xtitle inside the script; the assignment has to reach the
    // site itself.
    EXPECT_EQ(test.site.company().title, "青山會館");
    EXPECT_THROW(engine.evaluate("getname()"), Error);

    // The desktop's services: a sound found along the search path, and a draft for a mail program that is missing.
    writeFile(test.site.folder().pictures() + "/Ding.WAV", "");
    // Asked for in lower case, the file is still found and reported under its spelling on disk.
    engine.evaluate("bellbox('ding.wav')");
    EXPECT_EQ(test.desktop.sounds, QStringList{test.site.folder().pictures() + "/Ding.WAV"});
    test.desktop.equipped = false;
    test.expectMessage("電子郵件服務程式未安裝完整");
    EXPECT_EQ(engine.evaluate("qxmail('club@example.com', '', '', '')"), false);
    // The draft is recorded even though qxmail returned false.
    EXPECT_EQ(test.desktop.drafts.back().recipient, "club@example.com");
}

TEST(ScriptLibrary, AProgramStoppedInsideATransactionLeavesNothingOfIt)
{
    using namespace std::chrono_literals;
    TestSite test;
    ScriptEngine engine;
    defineLibrary(engine, test.site);
    // Whether the worker stops it or it is ended with the worker; one that takes all the memory has all the time it
    // wants for it.
    const struct {
        const char* rest;
        std::chrono::seconds limit;
        const char* message;
    } cases[] = {
        {"while (true) {}", 1s, "a.js 第 2 行：執行超過 1 秒，已停止"},
        {"function f() { try { f() } catch (e) { f() } }\nf();", 1s, "a.js：執行超過 1 秒，已停止"},
        {"Array(1e9).fill(0);", 1h, "a.js：使用記憶體超過 512 MB，已停止"},
    };
    for (const auto& [rest, limit, message] : cases) {
        engine.setTimeLimit(limit);
        {
            Transaction tx(test.db);
            EXPECT_THAT(
                [&] { engine.run(QString("sqlrun(\"INSERT INTO ctm (ctmno) VALUES ('M9')\");\n") + rest, "a.js"); },
                testing::ThrowsMessage<Error>(testing::HasSubstr(message)));
        }
        // The transaction went out of scope without a commit, so the insert is undone and the next
        // case starts with an empty table.
        EXPECT_FALSE(test.db.inTransaction());
        EXPECT_TRUE(test.db.rows(from(ctm)).empty());
    }
    // The same engine still runs programs after three forced stops, and outside a transaction the
    // same insert stays.
    EXPECT_EQ(engine.evaluate("sqlrun(\"INSERT INTO ctm (ctmno) VALUES ('M9')\")"), true);
    EXPECT_EQ(test.db.rows(from(ctm)).size(), 1);
}

} // namespace kesta
