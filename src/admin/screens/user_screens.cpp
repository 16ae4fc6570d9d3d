#include "admin/reports/user_report.h"
#include "admin/rules/login.h"
#include "admin/rules/users.h"
#include "admin/screens/desktop_parts.h"
#include "admin/screens/site_screens.h"
#include "framework/library/passwords.h"
#include "framework/screens/screens.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

const TextColumn typedUser{"userid", 20};
const TextColumn password{"password", longestPassword};
const FlagColumn staffCodeTyped{"stafftyped"};

Verdict enter(Screen& screen)
{
    const Verdict verdict = logIn(screen.site(), screen[typedUser], screen[password]);
    if (verdict.refused())
        screen.focus(typedUser);
    else
        screen[password].clear();
    return verdict;
}

Dialog login(const Opening& opening)
{
    const Site& site = opening.site;
    const auto submit = [](Screen& screen) { screen.press("okbtn"); };
    return {
        .caption = QString("系統登入處理          [%1-%2]#%3 # %4")
                       .arg(site.today().toDigits(), site.clock().now().toString("hh:mm:ss"), workstationName(),
                            systemUserName()),
        .form =
            Vertical{
                Custom{banner},
                Horizontal{
                    Stretch{},
                    Form{
                        Field{"使用識別碼", typedUser}.width(26),
                        br,
                        Field{"使用者密碼", password}
                            .width(26)
                            .secret()
                            .onKey(Qt::Key_Return, submit)
                            .onKey(Qt::Key_Enter, submit),
                    },
                    Stretch{},
                },
            },
        .accept = enter,
        .okCaption = "進入系統",
        .quitCaption = "放棄登入",
        .window = {.adjustable = false},
    };
}

const TextColumn firstName{"username", 20};
const TextColumn repeated{"repeated", longestPassword};

/// The data have no user yet: whoever sets up the first one becomes their administrator, and is logged in.
Verdict enterAsFirstUser(Screen& screen)
{
    if (screen[password] != screen[repeated]) {
        screen.focus(repeated);
        return Refusal{"W兩次輸入的密碼不同,請重新輸入"};
    }
    Site& site = screen.site();
    Transaction tx(site.db());
    if (const Verdict made =
            createFirstUser(tx, site.settings(), screen[typedUser], screen[firstName], screen[password]);
        made.refused())
        return made;
    tx.commit();
    return logIn(site, screen[typedUser], screen[password]);
}

Dialog firstUser(const Opening&)
{
    const auto submit = [](Screen& screen) { screen.press("okbtn"); };
    // clang-format off
    return {
        .caption = "建立系統管理員",
        .form = Vertical{
            Label{"資料庫中還沒有使用者。請建立第一位使用者,他將擁有所有權限,\n並可在「系統密碼設定」中建立其他使用者。"},
            Form{
                Field{"使用識別碼", typedUser}.width(26), br,
                Field{"名    稱", firstName}.width(26), br,
                Field{"使用者密碼", password}.width(26).secret(), br,
                Field{"確認密碼", repeated}.width(26).secret().onKey(Qt::Key_Return, submit).onKey(Qt::Key_Enter, submit),
            },
        },
        .accept = enterAsFirstUser,
        .okCaption = "建立並進入",
        .quitCaption = "放棄登入",
        .window = {.adjustable = false},
    };
    // clang-format on
}

/// Fills the box of a stored user, whose password is not known. Nobody can type it.
constexpr QChar standIn = u'\x7f';
const QString untouchedPassword(6, standIn);

void resetBoxes(Screen& screen)
{
    screen[password] = screen.record().isNew() ? QString() : untouchedPassword;
    screen.provide(staffCodeTyped);
    screen[staffCodeTyped] = false;
}

void startUser(Screen& screen)
{
    resetBoxes(screen);
    screen.site().prompter().status("功能表整理中,請稍待!");
    bringGrantsUpToDate(screen.lines(useritem));
}

void reviseGrants(Screen& screen)
{
    screen.site().prompter().status("項目檢核中,請稍待!");
    screen.msgbox(bringGrantsUpToDate(screen.lines(useritem)) ? "S檢核項目有更新,請再定義權限" : "C檢核項目完成");
}

Verdict prepareUser(Screen& screen, Document& user)
{
    screen.site().prompter().status("密碼設定檢核中,請稍待!");
    // The login drops the blanks around an id, so one that began with a blank could never log in.
    if (screen.isNew())
        user.header[usermark.logno] = trimBlanks(user.header[usermark.logno]);
    if (screen[password] != untouchedPassword)
        user.header[usermark.logid] = hashPassword(screen[password]);
    screen.site().prompter().status("檢核完成,存檔中!");
    return {};
}

Lines grants()
{
    Fields columns{Field{"代 號", useritem.funno}.readOnly(), Field{"功 能 名 稱", useritem.funname}.readOnly(),
                   Tick{rightCaptions[0], useritem.ok0}.changed(followOpenTick)};
    for (int tick = 2; tick <= Rights::count; ++tick)
        columns.push_back(Tick{rightCaptions[tick - 1], useritem.right(tick)});
    columns.push_back(Field{"特  別  說  明", useritem.rem}.width(16).readOnly());
    return Lines{mq::useritem_v, columns}.fixedRows().height(13);
}

Element userFields()
{
    const auto noStaffTyped = [](const Row& row) { return !row.has(staffCodeTyped) || !row[staffCodeTyped]; };
    const auto noteStaff = [](Screen& screen) { screen[staffCodeTyped] = !isBlank(screen[usermark.salesno]); };
    const auto dropStandIns = [](Screen& screen) { screen[password].remove(standIn); };
    // clang-format off
    return Form{
        Key{"使用識別碼", usermark.logno, "seekuser"}, Field{"名    稱", usermark.logname}.enabledIf(noStaffTyped),
            Field{"使用者密碼", password}.secret().typed(dropStandIns).enabledIf(noStaffTyped), br,
        Field{"地      址", usermark.address}.span(2).width(52).enabledIf(noStaffTyped), Field{"連絡電話", usermark.tel}.width(20), br,
        Field{"部    門", usermark.deptno}, Code{"員工代號", usermark.salesno, reference::staff()}.withName().typed(noteStaff),
            Tick{"啟動前台入出場", usermark.inmark}, br,
        Field{"備    註", usermark.rem}.lines(2),
    };
    // clang-format on
}

RecordScreen users()
{
    return {
        .caption = "系統權限設定",
        .master = mq::usermark_v,
        .details = {{.view = mq::useritem_v}},
        .print = printWith("pusermark"),
        .form = Vertical{userFields(), grants(),
                         Label{"「調整」可修改畫面並撰寫自訂程式,自訂程式可執行任何資料庫指令,只宜授予系統管理員。"}},
        .shown = resetBoxes,
        .started = startUser,
        .editing = reviseGrants,
        .prepare = prepareUser,
        .save = [](Screen& screen, Transaction& tx, Document& user) { return saveUser(tx, screen.settings(), user); },
        .remove = [](Screen& screen, Transaction& tx,
                     Document& user) { return removeUser(tx, screen.settings(), user); },
        .adjustable = false,
    };
}

Lookups userLookups()
{
    return {
        .key = usermark.logno,
        .columns = {Field{"識別碼", usermark.logno}, Field{"名稱", usermark.logname}},
        .rows = mq::usermark_sv.base,
        .picker = {"業務選擇視窗"},
    };
}

ReportDialog userPrint(const Opening& opening)
{
    return {
        .caption = "使用者密碼列印視窗",
        .criteria = Form{Field{"使用識別碼", typedUser}.initial(opening.arguments.key).readOnly()},
        .layouts = {{"rpumark"}},
        .run =
            [](Screen& screen, const OutputRequest&) {
                return unlessEmpty(userReport(screen.db(), screen[typedUser]), "S檔內無任何資料");
            },
    };
}

} // namespace

void addUserScreens(Registry& registry)
{
    registry.add("getpass", login);
    registry.add("firstuser", firstUser);
    registry.add("usermark", users);
    addLookups(registry, {.picker = "seekuser"}, userLookups);
    registry.add("pusermark", userPrint);
}

} // namespace kesta
