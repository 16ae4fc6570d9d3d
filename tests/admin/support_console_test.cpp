#include "admin/screens/maintenance_screens.h"
#include "framework/library/menus.h"
#include "platform/core/paths.h"
#include "platform/db/typed_sql.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

class SupportConsole : public SiteTest {
protected:
    Settings saved()
    {
        Settings settings(site.folder().settingsFile());
        settings.load();
        return settings;
    }

    Clerk clerk{*this, {addMaintenanceScreens}};
};
KESTA_ON_BOTH_ENGINES(SupportConsole);

TEST_P(SupportConsole, ChangesSettingsByKeyboardAndNeverShowsASecret)
{
    clerk.open("qxtool").enter({"x", "k"}).acknowledge("頁數選擇設定完成");
    EXPECT_TRUE(saved()[setting::askPageRange]);
    clerk.enter({"1", "401", "78"});
    EXPECT_EQ(clerk.text("character"), "1");
    clerk.enter({"0"}).acknowledge("參數設定完成");
    clerk.enter({"g", "C:\\TEMP"}).acknowledge("暫存檔路徑設定完成");
    clerk.enter({"b", "_xsysmark"}).acknowledge("沒有可設定的變數").key(Qt::Key_Escape);
    clerk.enter({"b", "_xdatabase", "postgresql://a:hunter2@b/c"}).acknowledge("不能設為").key(Qt::Key_Escape);
    clerk.enter({"B", "_XSMTPPWD", "hunter2"}).acknowledge("變數設定完成").enter({"B", "_xsmtppwd"});
    EXPECT_EQ(clerk.text("secret"), "");
    clerk.enter({"", "a", "97", "!"}).acknowledge("參數設定完成");
    EXPECT_EQ(clerk.screen().caption(), "Parameter settings management system");
    clerk.enter({"B", "_xtitle", " 晨光會館 "}).acknowledge("Completion variable set").enter({"B", ""});
    EXPECT_EQ(clerk.screenId(), "");

    const Settings settings = saved();
    EXPECT_FALSE(settings[setting::askPageRange]);
    EXPECT_EQ(settings[setting::temporaryFolder], "C:\\TEMP");
    EXPECT_EQ(settings[setting::companyTitle], "晨光會館");
    EXPECT_EQ(settings.reveal(setting::smtpPassword), "hunter2");
    EXPECT_FALSE(readFile(settings.path()).contains("hunter2"));
}

TEST_P(SupportConsole, CommandsReachTheLibraryAndTheData)
{
    addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "陳國華"}, {ctm.debtday, 20}, {ctm.bcrddate, Date(2013, 12, 25)}});
    site.settings().set(setting::smtpPassword, "hunter2");
    clerk.open("qxtool").enter({"c"});
    const std::pair<const char*, const char*> commands[] = {
        {"chkmonth(); sql('select bmonth from ctm where ctmno = ?', 'M1')[0].bmonth", "10301"},
        {"setdb_code('CTM', 'gb'); sql('select ctmname from ctm')[0].ctmname", "陈国华"},
        {"gb2big('陈') + big2gb('國', false) + getMarkStr('a,b,c,', ',', 3)", "陳國c"},
        {"var a = [1, 2, 3]; M_Carray('a;b', ' ; ', a); a.join('/') + '.'", "a/b/."},
        {"GetSQLServersList('found'); JSON.stringify(found)", "[\"\"]"},
        {"MSFaxon(); npassokmark", "-1"},
        {"Word2Dec(Dec2Word(513)) + ' ' + UnMSBLSB(ToMSBLSB(70000, 3))", "513 70000"},
        {"typeof _xsmtppwd + capnum(2)", "undefined貳"},
        {"errHandler(12, 'm', 'code', 'prg', 7)", "Line number of error: 7\nProgram with error: prg"},
        {"nonsense()", "nonsense"},
    };
    for (const auto& [command, result] : commands)
        clerk.type("command", command).acknowledge(result);
    clerk.enter({""}).acknowledge("nonsense").type("command", " ");
    EXPECT_EQ(clerk.text("choice"), "C");
}

TEST_P(SupportConsole, TestsAConnectionAndKeepsItForCommands)
{
    clerk.open("qxtool");
    if (GetParam() == Engine::Sqlite) {
        clerk.enter({"j", "127.0.0.1:1", "", "u", "p@/?"}).acknowledge("測試失敗").enter({"J", "", "", "", ""});
        EXPECT_EQ(clerk.screenId(), "");
        return;
    }
    const QUrl url(site.location().url);
    const QString host = QUrlQuery(url).hasQueryItem("host") ? QUrlQuery(url).queryItemValue("host") : url.host();
    const SqlResult server = runSql(db, "select current_setting('port'), current_database()::text, current_user::text");
    const QList<Value>& here = server.rows.at(0);
    clerk.enter({"j", host + u':' + here[0].toString(), here[1].toString(), here[2].toString(), url.password()});
    clerk.acknowledge("通道測試成功").enter({"c", "sqlexec('select 6 * 7 as n')[0].n"}).acknowledge("42");
}

TEST_P(SupportConsole, SiteProgramsHaveTheSameLibrary)
{
    writeFile(site.folder().programs() + "/Scr_pbackup.js",
              "msgbox('S' + sql('select count(*) as n from ctm')[0].n + ' members')");
    clerk.open("pbackup", {.cell = cellOfScreen("pbackup")}).acknowledge("0 members");
}

} // namespace
} // namespace kesta
