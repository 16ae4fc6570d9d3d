#include "admin/rules/login.h"
#include "admin/rules/users.h"
#include "admin/screens/admin_screens.h"
#include "framework/library/menus.h"
#include "framework/library/passwords.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {

namespace {

using testing::HasSubstr;

class Users : public SiteTest {
protected:
    void addOldUser(const char* id, const char* clearPassword, const char* funno, const char* usright, int inmark = 0)
    {
        addRow(usermark, {{usermark.logno, id}, {usermark.logid, clearPassword}, {usermark.inmark, inmark}});
        addRow(useritem, {{useritem.logno, id},
                          {useritem.logid, clearPassword},
                          {useritem.funno, funno},
                          {useritem.usright, usright}});
    }
    void makeUser(const char* id, const char* password)
    {
        clerk.press("新增").type("使用識別碼", id).type("使用者密碼", password);
        save();
    }
    void save() { clerk.press("存檔").answer("存檔完畢", Answer::No); }
    QString rightsTo(const char* funno) { return db.lookUp(useritem.usright, useritem.funno == funno); }
    bool accepts(const char* id, const char* password) { return !verifyUser(db, id, password).refused(); }

    Clerk clerk{*this, {addAdminScreens}};
};
KESTA_ON_BOTH_ENGINES(Users);

TEST_P(Users, ARefusedLoginChangesNothing)
{
    addOldUser("AMY", "pw", "01-01", "0000000000", 1);
    addRow(usermark, {{usermark.logno, "NEW"}, {usermark.logid, hashPassword("")}, {usermark.inmark, 1}});
    const std::array<const char*, 3> tries[] = {{"amy", "pw", "無此使用識別碼"},
                                                {"AM", "pw", "無此使用識別碼"},
                                                {"AMY", "p", "密碼不符"},
                                                {"AMY", "", "密碼不符"},
                                                {"NEW", "", "使用等級未建立"}};
    clerk.open("getpass");
    for (const auto& [id, password, message] : tries) {
        clerk.type("使用識別碼", id).type("使用者密碼", password).acknowledge(message);
        EXPECT_EQ(clerk.focused(), "userid");
    }
    EXPECT_FALSE(clerk.press("放棄登入").result());
    EXPECT_EQ(site.session().user, "單機作業");
    EXPECT_FALSE(site.session().frontDesk);
    EXPECT_EQ(db.lookUp(usermark.logid, usermark.logno == "AMY"), "pw");
}

TEST_P(Users, AGoodLoginProtectsAClearPasswordAndStartsFromNoRights)
{
    site.settings().set(setting::loginRequired, true);
    addOldUser("AMY", "pw", "01-01", "0000000000", 1);
    addOldUser("BOB", "", "03.06", "1101111111");
    addRow(useritem, {{useritem.logno, "BOB"}, {useritem.funno, "01-02"}, {useritem.usright, ""}});
    EXPECT_TRUE(clerk.open("getpass").enter({" AMY ", " pw "}).result());
    EXPECT_EQ(site.session().user, "AMY");
    EXPECT_TRUE(site.session().frontDesk);
    EXPECT_FALSE(site.rightsOf({1, 1}).allows(Right::Open));
    const QString hash = db.lookUp(usermark.logid, usermark.logno == "AMY");
    EXPECT_TRUE(passwordMatches(hash, "pw"));
    EXPECT_FALSE(accepts("AMY", qPrintable(hash)));
    EXPECT_EQ(db.lookUp(useritem.logid, useritem.logno == "AMY"), "");

    EXPECT_FALSE(logIn(site, "BOB", "").refused());
    EXPECT_FALSE(site.session().frontDesk);
    EXPECT_EQ(site.rightsOf({1, 1}), Rights());
    EXPECT_EQ(site.rightsOf({3, 6}), Rights().withhold(Right::Find));
    EXPECT_FALSE(site.rightsOf({1, 2}).allows(Right::Open));
}

TEST_P(Users, DataWithoutUsersLetInOnlyTheirFirstAdministrator)
{
    Settings& settings = site.settings();
    EXPECT_FALSE(awaitsFirstUser(db, settings)) << "no login, nobody awaited";
    settings.set(setting::loginRequired, true);
    EXPECT_TRUE(awaitsFirstUser(db, settings));

    clerk.open("firstuser").type("使用識別碼", "ADM").type("名    稱", "主管").type("使用者密碼", "s3cret");
    clerk.type("確認密碼", "other").acknowledge("兩次輸入的密碼不同");
    EXPECT_FALSE(db.exists(from(usermark)));
    EXPECT_TRUE(clerk.type("確認密碼", "s3cret").result());
    EXPECT_EQ(site.session().user, "ADM");
    EXPECT_TRUE(site.rightsOf(cellOfScreen("usermark")).allows(Right::Adjust));
    EXPECT_TRUE(passwordMatches(db.lookUp(usermark.logid, usermark.logno == "ADM"), "s3cret"));
    EXPECT_EQ(db.lookUp(usermark.logname, usermark.logno == "ADM"), "主管");
    EXPECT_FALSE(awaitsFirstUser(db, settings));

    Transaction tx(db);
    EXPECT_THAT(createFirstUser(tx, settings, "EVE", "", "x").message().toStdString(), HasSubstr("已有使用者"));
}

TEST_P(Users, TheSingleAccountAppliesOnlyWithItsIdAndPassword)
{
    addOldUser("AMY", "pw", "01-01", "0000000000");
    site.settings().set(setting::singleAccount, true);
    site.settings().set(setting::singleAccountId, "CLUB");
    EXPECT_TRUE(logIn(site, "CLUB", "").refused());
    EXPECT_FALSE(logIn(site, "AMY", "pw").refused());
    site.settings().set(setting::singleAccountId, "");
    site.settings().set(setting::singleAccountPassword, "shared");
    EXPECT_TRUE(logIn(site, "", "shared").refused());
    EXPECT_FALSE(logIn(site, "AMY", "pw").refused());

    site.settings().set(setting::singleAccountId, "CLUB");
    EXPECT_EQ(logIn(site, "AMY", "pw").message(), "W密碼不符;請重新輸入");
    EXPECT_TRUE(logIn(site, "CLUB", "").refused());
    EXPECT_FALSE(logIn(site, "CLUB", "shared").refused());
    EXPECT_EQ(site.session().rights.of({1, 1}), Rights());
}

TEST_P(Users, APasswordChangesOnlyWhenItsBoxIsTouched)
{
    clerk.open("usermark");
    makeUser("AMY", "first");
    EXPECT_EQ(db.count(from(useritem).where(useritem.usright == "1111111111" && isEmpty(useritem.logid))),
              qint64(menuitem().size()));
    EXPECT_FALSE(clerk.text("使用者密碼").contains(QRegularExpression("first|argon")));

    clerk.press("修改").enter({"林美玲", ""});
    save();
    EXPECT_TRUE(accepts("AMY", "first"));
    clerk.press("修改").goTo("使用者密碼").key(Qt::Key_End).keys("second");
    save();
    EXPECT_TRUE(accepts("AMY", "second"));
    clerk.press("修改").type("使用者密碼", "");
    save();
    EXPECT_TRUE(accepts("AMY", ""));

    clerk.press("修改").type("使用者密碼", "given up").press("還原").press("新增").type("使用識別碼", "BOB");
    clerk.goTo("員工代號").keys("S");
    EXPECT_FALSE(clerk.isUsable("使用者密碼"));
    clerk.key(Qt::Key_Backspace);
    save();
    EXPECT_TRUE(accepts("BOB", ""));
    EXPECT_TRUE(isPasswordHash(db.lookUp(usermark.logid, usermark.logno == "BOB")));
}

TEST_P(Users, TheFirstTickLeadsTheOthersAndThePrintShowsThem)
{
    clerk.open("usermark").press("新增").type("使用識別碼", "AMY").type("名稱", "林美玲");
    clerk.typeCell(0, "可用", "");
    clerk.typeCell(1, "可用", "").typeCell(1, "可用", "V");
    clerk.typeCell(2, "可用", "").typeCell(2, "列印", "V").typeCell(2, "可用", "V");
    save();
    EXPECT_EQ(rightsTo("01-01"), "0000000000");
    EXPECT_EQ(rightsTo("01-02"), "1111111111");
    EXPECT_EQ(rightsTo("01-03"), "1000010000");

    CapturedOutput output;
    clerk.press("列印").press("prtbtn");
    EXPECT_THAT(output.text().toStdString(), testing::HasSubstr("AMY 林美玲"));
    EXPECT_THAT(output.text().toStdString(), testing::HasSubstr("01-03 客戶會員類別建立 V V 會員管理"));
    EXPECT_FALSE(output.last().job.rows[0].has(useritem.logid));
}

TEST_P(Users, OutdatedGrantsKeepTheirTicksByNameAndThenByNumber)
{
    addOldUser("AMY", "pw", "55-55", "1111111111");
    const auto grant = [&](const char* funno, const char* name, const FlagColumn& tick) {
        addRow(useritem, {{useritem.logno, "AMY"}, {useritem.funno, funno}, {useritem.funname, name}, {tick, true}});
    };
    grant("01-09", "會員基本資料建立", useritem.ok0);
    grant("08-14", "會員留言管理系統", useritem.ok1);
    grant("09-39", "會員留言管理系統", useritem.ok2);
    clerk.open("usermark").press("修改").acknowledge("檢核項目有更新").press("還原");
    EXPECT_EQ(db.count(from(useritem)), 4);

    clerk.press("修改").acknowledge("檢核項目有更新").press("存檔").answer("存檔完畢", Answer::Yes);
    EXPECT_EQ(prompter.statuses.last(), "檢核項目完成");
    EXPECT_EQ(db.count(from(useritem)), qint64(menuitem().size()));
    EXPECT_EQ(rightsTo("01-01"), "1000000000");
    EXPECT_EQ(rightsTo("01-09"), "1111111111");
    EXPECT_EQ(rightsTo("08-14"), "0100000000");
    EXPECT_EQ(rightsTo("09-39"), "0010000000");
    EXPECT_TRUE(accepts("AMY", "pw"));
}

TEST_P(Users, SomebodyMustStayAbleToReachThem)
{
    const char* const lockOut = "至少須有一位使用者";
    addRow(usermark, {{usermark.logno, "ZED"}});
    clerk.open("setmark").choose("[02]密碼檢查", "啟動密碼").press("確定").acknowledge(lockOut).press("離開");
    EXPECT_FALSE(site.settings()[setting::loginRequired]);

    clerk.open("usermark");
    makeUser("BOSS", "");
    site.settings().set(setting::loginRequired, true);
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes).acknowledge(lockOut);
    const int row = int(clerk.column("代號").indexOf("10-03"));
    clerk.press("修改").typeCell(row, "可用", "").press("存檔").acknowledge(lockOut).press("還原");
    EXPECT_EQ(rightsTo("10-03"), "1111111111");

    makeUser("HEIR", "");
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_FALSE(db.find(useritem.logno, "HEIR"));
}

} // namespace

} // namespace kesta
