#include "admin/rules/bulletins.h"
#include "admin/screens/admin_screens.h"
#include "admin/screens/flows.h"
#include "framework/library/operation_log.h"
#include "framework/screens/dialog.h"
#include "platform/core/paths.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {

namespace {

class Bulletins : public SiteTest {
protected:
    // The number is both the key and the day in March 2026, so it must stay within 1 to 31, and a
    // higher number means a later date. A positive runorder also sets runmark; 0 leaves it off.
    Row addBulletin(int number, const QString& line, int runorder = 0, const QString& text = {})
    {
        return addRow(cr_pubmsg, {{cr_pubmsg.pkno, number},
                                  {cr_pubmsg.pubdate, Date(2026, 3, number)},
                                  {cr_pubmsg.pubrem, line},
                                  {cr_pubmsg.pubmemo, text},
                                  {cr_pubmsg.pubmark, 1},
                                  {cr_pubmsg.runmark, runorder > 0},
                                  {cr_pubmsg.runorder, runorder}});
    }
    // Reads the row from the database, so a test sees what was saved and not what the grid holds.
    Row stored(const char* line) { return db.find(cr_pubmsg.pubrem, line).value(); }

    Clerk clerk{*this, {addAdminScreens}};
};
KESTA_ON_BOTH_ENGINES(Bulletins);

TEST_P(Bulletins, TheBoardNumbersNewOnesAndDropsUndatedOnes)
{
    addBulletin(2, "old", 2, "舊內容");
    clerk.open("pubmsg").press("詳細");
    EXPECT_FALSE(clerk.isUsable("pubmemo"));
    clerk.press("離開").press("修改").typeCell(0, "訊息", "");
    clerk.press("詳細").type("pubmemo", "新內容").press("離開");
    // Dates are typed in the Taiwan calendar: 1150316 is 16 March of year 115, and 115 + 1911 =
    // 2026. B gets no date.
    clerk.typeCell(1, "pubrem", "A").typeCell(1, "發佈日期", "1150316").typeCell(2, "pubrem", "B");
    clerk.typeCell(3, "pubrem", "C").typeCell(3, "發佈日期", "1150316");
    // Stored while the edit is still open, so number 3 is taken by the time of the save, and the
    // new rows have to be numbered after it.
    addBulletin(3, "from another desk");
    clerk.press("存檔").acknowledge("存檔完畢");

    // Later dates come first: A and C of 16 March with 4 and 6, then 3, then 2. The undated B is
    // dropped, and no row on the board has number 5.
    EXPECT_EQ(clerk.column("序"), (QStringList{"4", "6", "3", "2"}));
    EXPECT_EQ(stored("old")[cr_pubmsg.runorder], 0);
    EXPECT_EQ(stored("old")[cr_pubmsg.pubmemo], "新內容");
}

TEST_P(Bulletins, AClickOnTheDetailsCellOpensThatRow)
{
    addBulletin(2, "newer", 0, "甲");
    addBulletin(1, "older", 0, "乙");
    auto* grid = clerk.open("pubmsg").screen().findChild<QTableView*>();
    clerk.run([grid] {
        // The newest bulletin is row 0, so row 1 is "older". The rectangle is in the coordinates
        // of the viewport, which is why the event goes there and not to the grid itself.
        const QPointF cell = grid->visualRect(grid->model()->index(1, 2)).center();
        QMouseEvent press(QEvent::MouseButtonPress, cell, cell, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(grid->viewport(), &press);
    });
    EXPECT_EQ(clerk.text("pubmemo"), "乙");
}

TEST_P(Bulletins, TheDesktopListsTheNewestAndOpensThoseWithAText)
{
    // Day 18 gets a single blank as its text, which has to count as no text.
    for (int day = 1; day <= 20; ++day)
        addBulletin(day, QString("第%1則").arg(day), 0, day == 18 ? " " : "內容");
    const auto change = [&](const std::function<void(Transaction&)>& write) {
        Transaction tx(db);
        write(tx);
        tx.commit();
    };
    change([](Transaction& tx) { tx.update(cr_pubmsg, {{cr_pubmsg.pubmark, 0}}, cr_pubmsg.pkno == 20); });
    clerk.open("fmenu");
    // With 20 unmarked, the fifteen places run from 19 down to 5, and there is no sixteenth.
    EXPECT_EQ(clerk.text("ppub1"), "115.03.19 第19則");
    EXPECT_EQ(clerk.text("ppub15"), "115.03.05 第5則");
    EXPECT_FALSE(clerk.isShown("ppub16"));

    change([](Transaction& tx) { tx.remove(cr_pubmsg, cr_pubmsg.pkno == 17); });
    // Place 2 is day 18 with its blank text, and place 3 is day 17, deleted since the menu was
    // opened. Neither press may leave the menu.
    EXPECT_EQ(clerk.press("ppub2").press("ppub3").screenId(), "fmenu");
    EXPECT_EQ(clerk.press("ppub1").text("pubmemo"), "內容");
    EXPECT_FALSE(clerk.isUsable("pubmemo"));
}

TEST_P(Bulletins, TheNoticeLineGoesRoundUpToTheFirstGap)
{
    NoticeLine line;
    // Ticks the line that many times and returns the last text.
    const auto after = [&](int ticks) {
        while (--ticks > 0)
            line.tick(db);
        return line.tick(db);
    };
    addBulletin(2, "休館", 2);
    addBulletin(4, "never", 4);
    // Order 1 is missing, so the first gap comes before both bulletins and nothing runs.
    EXPECT_EQ(after(3), "");

    addBulletin(1, "A" + QString(49, u'1'), 1);
    // Half-width characters come out in full width. After two ticks two characters have entered
    // behind 48 wide blanks, 50 places in all.
    EXPECT_EQ(after(2), QString(48, u'　') + "Ａ１");
    EXPECT_EQ(after(49), "Ａ" + QString(49, u'１'));
    EXPECT_EQ(after(49), "１");
    EXPECT_EQ(after(2).trimmed(), "休館");
    // The text of order 2 is followed by the start of order 1 again: the gap at 3 ends the round,
    // so order 4 never appears.
    EXPECT_EQ(after(2 * 48 - 1).trimmed(), "Ａ");
}

class DesktopScreen : public SiteTest {
protected:
    void addStandIns(Registry& registry)
    {
        for (const char* id : {"paytax", "counter", "counter2", "wkregistry", "paycharge"}) {
            registry.add(id, [this](const Opening& opening) {
                opened << opening.id + u' ' + opening.arguments.cell.funno();
                return Dialog{.opened = [](Screen& screen) { screen.quit(); }};
            });
        }
    }

    QStringList opened;
    Clerk clerk{*this, {addAdminScreens, [this](Registry& registry) { addStandIns(registry); }}};
};
KESTA_ON_BOTH_ENGINES(DesktopScreen);

TEST(Flows, EveryBoxHasAMenuCellAndEveryArrowABox)
{
    std::vector<FlowChart> flows = processFlows();
    flows.push_back(launcherFlow());
    for (const auto& [id, flow] : memberEditionFlows())
        flows.push_back(flow);
    for (const FlowChart& flow : flows) {
        for (const FlowBox& box : flow.boxes) {
            EXPECT_FALSE(box.cell().isEmpty()) << qPrintable(box.name);
            for (const QString& name : box.leadsTo) {
                const auto next = std::ranges::find(flow.boxes, name, &FlowBox::name);
                // The lane is read only once the box is found, since end() must not be
                // dereferenced. An arrow may stay in its lane or lead to a higher one, never back.
                EXPECT_TRUE(next != flow.boxes.end() && next->lane >= box.lane) << qPrintable(box.name + " to " + name);
            }
        }
    }
}

TEST_P(DesktopScreen, ModulesThatAreOffBarTheWay)
{
    clerk.open("fmenu").press("到場流程").acknowledge("到場精靈尚未啟動").press("待辦").acknowledge("待辦事項精靈");
    EXPECT_FALSE(clerk.isShown("bchkinout"));
    clerk.press("繳費流程").press("發票列印").acknowledge("不可使用此功能").press("櫃檯");

    // The menu stays open while the settings change, so the presses below pass only if the modules
    // are checked at the press.
    site.settings().store(setting::invoiceModule, "2");
    site.settings().set(setting::todoModule, true);
    site.settings().set(setting::standardConsole, false);
    clerk.press("發票流程").press("發票列印").press("待辦").press("櫃檯");
    // The first entry dates from before the change; the refused presses added none. The same 櫃檯
    // button led to counter and then, without the standard console, to counter2.
    EXPECT_EQ(opened, (QStringList{"counter 00-00", "paytax 08-07", "wkregistry 00-00", "counter2 00-00"}));
}

TEST_P(DesktopScreen, OnlyItsFirstExitIsLogged)
{
    site.settings().set(setting::operationLog, true);
    prepareOperationLog(site);
    int exits = 0;
    // The handler only counts, so the menu is still there for the second way out.
    clerk.workspace().onExitRequested = [&] { ++exits; };
    clerk.open("fmenu").press("結束");
    EXPECT_EQ(db.count(from(sysqxlog)), 0);
    clerk.press("離開系統");
    EXPECT_EQ(db.lookUp(sysqxlog.cmdname, sysqxlog.sysname == "離開系統"), "OSTREL");
    EXPECT_EQ(exits, 2);
}

TEST_P(DesktopScreen, ShowsTheSiteAndObeysItsProgram)
{
    setNow(Date(2027, 12, 31));
    site.settings().set(setting::companyTitle, "青 禾 會 館");
    site.settings().set(setting::loginRequired, true);
    site.session().rights.set({10, 11}, Rights().withhold(Right::Open));
    writeFile(site.folder().programs() + "/Scr_fmenu.js", "ooKey.designer.text = 'Own IT';");
    clerk.open("fmenu");
    // The day after 31 December 2027 is Saturday, 1 January 2028, so year, month and day all roll
    // over.
    EXPECT_EQ(clerk.text("tomorrow_month") + clerk.text("tomorrow_day") + clerk.text("tomorrow_weekday"),
              "2028 /01 1星 期 六");
    EXPECT_EQ(clerk.text("designer_label"), "公司:");
    EXPECT_FALSE(clerk.isShown("調整"));

    // Written with the menu already open: the adjust button, hidden there, has to be on the next
    // screen opened.
    writeFile(site.folder().path() + '/' + marker::maintenanceButtons, "");
    EXPECT_EQ(clerk.press("關於").text("company"), "青禾會館");
    clerk.press("調整").acknowledge("欄位名稱調整檔(prg\\scr_versview.js),不存在");
}

TEST_P(DesktopScreen, TheLauncherOpensScreensAndCanBeClosed)
{
    clerk.open("funiomeb").press("繳費單").press("關閉");
    EXPECT_EQ(opened, QStringList{"paycharge 03-06"});
    EXPECT_EQ(clerk.screenId(), "");
}

} // namespace

} // namespace kesta
