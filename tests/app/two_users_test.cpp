/*
 * Takes one site folder through three runs of the whole program: the first creates two users and
 * switches on the password check, the others sign in as each of them. Each block destroys its
 * program before the next starts, so rights and passwords must come back from what was saved. A
 * last scan looks for readable passwords in the site's files.
 */
#include "app/main_window.h"
#include "app/modules.h"
#include "app/start_up.h"
#include "framework/library/menus.h"
#include "platform/core/paths.h"
#include "support/clerk/clerk.h"

namespace kesta {

namespace {

/// The whole program, started at that desk.
class Program {
public:
    explicit Program(Workstation& desk) : window(desk.site, allScreens()), clerk(desk, window.workspace())
    {
        clerk.run([this] { startUp(window, {}); });
    }

    bool menuOffers(const QString& screen)
    {
        // The menus are never really opened here, so the signal is sent by hand before the
        // action's state is read.
        for (QMenu* menu : window.findChildren<QMenu*>())
            Q_EMIT menu->aboutToShow();
        return window.findChild<QAction*>(screen)->isEnabled();
    }

    // Must stay declared before the clerk, whose constructor takes this window's workspace.
    MainWindow window;
    Clerk clerk;
};

int rowOf(const QString& screen)
{
    return int(std::ranges::find(menuitem(), screen, &MenuFunction::screen) - menuitem().begin());
}

class TwoUsers : public SiteTest {};
KESTA_ON_BOTH_ENGINES(TwoUsers);

TEST_P(TwoUsers, TheMenuTheDesktopAndTheButtonsObeyAfterARestart)
{
    {
        Program program(*this);
        Clerk& clerk = program.clerk;
        clerk.open("usermark").press("新增").type("使用識別碼", "BOSS").type("使用者密碼", "boss-secret");
        clerk.press("存檔").answer("存檔完畢", Answer::Yes);
        // Answering Yes leads straight into another new record, so 新增 is not pressed again.
        clerk.type("使用識別碼", "AMY").type("名稱", "林美玲").type("使用者密碼", "amy-secret");
        clerk.typeCell(rowOf("ckind"), "可用", "").typeCell(rowOf("usermark"), "可用", "");
        // Only deletion is withdrawn: AMY can still open sales, but finds no 刪除 button.
        clerk.typeCell(rowOf("sales"), "刪除", "");
        clerk.press("存檔").answer("存檔完畢", Answer::No).press("離開");
        clerk.open("setmark").choose("[02]密碼檢查", "啟動密碼").press("確定").acknowledge("系統參數更新完成");
    }
    {
        Workstation desk(siteFolder());
        Program program(desk);
        Clerk& clerk = program.clerk;
        clerk.enter({"AMY", "boss-secret"}).acknowledge("密碼不符").enter({"AMY", "amy-secret"});
        EXPECT_EQ(clerk.text("user"), "AMY");
        EXPECT_FALSE(program.menuOffers("ckind"));
        EXPECT_FALSE(program.menuOffers("usermark"));
        EXPECT_TRUE(program.menuOffers("sales"));
        clerk.press("會員流程").press("會員類別").acknowledge("使用權限不足").press("業務資料");
        EXPECT_TRUE(clerk.isShown("新增"));
        EXPECT_FALSE(clerk.isShown("刪除"));
    }
    {
        Workstation desk(siteFolder());
        Program program(desk);
        program.clerk.enter({"BOSS", "boss-secret"});
        EXPECT_TRUE(program.menuOffers("usermark"));
        EXPECT_EQ(program.clerk.press("會員流程").press("會員類別").screenId(), "ckind");
    }
    // Both passwords end in "-secret", so one search covers them.
    for (QDirIterator files(siteFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
        EXPECT_FALSE(readFile(files.next()).contains("-secret")) << qPrintable(files.filePath());
}

} // namespace

} // namespace kesta
