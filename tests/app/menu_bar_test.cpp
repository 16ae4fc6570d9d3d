#include "app/running_program.h"
#include "framework/controls/theme.h"
#include "framework/library/operation_log.h"

namespace kesta {

class MenuBar : public ProgramTest {
protected:
    const QStringList members{"會員管理", "會員基本資料建立"};
    const QStringList exit{"系統維護", "結束系統作業"};
};

TEST_F(MenuBar, ABarIsDisabledWhileItsScreenIsOpenOrWithheld)
{
    addScreen("meb");
    ASSERT_TRUE(start());
    choose(members);
    EXPECT_EQ(opened, QStringList{"meb 01-01"});
    EXPECT_FALSE(entry(members).isEnabled());
    window->workspace().current()->quit();

    site.session().rights.set({1, 1}, Rights().withhold(Right::Open));
    EXPECT_TRUE(entry(members).isEnabled());
    settings.set(setting::loginRequired, true);
    EXPECT_FALSE(entry(members).isEnabled());
}

TEST_F(MenuBar, WizardsFollowTheirSwitchesAndOpenTheirPage)
{
    addDialog("advmark", [](Site&) { return false; });
    ASSERT_TRUE(start());
    settings.set(setting::courseModule, true);
    settings.set(setting::memberTransferModule, true);
    EXPECT_TRUE(entry({"精靈模組2", "課程精靈模組"}).isEnabled());
    choose({"精靈模組2", "課程精靈模組", "課程精靈參數設定"});
    choose({"精靈模組1", "會員傳輸精靈", "會員資料傳出處理"});
    EXPECT_EQ(opened, QStringList{"advmark 09-02 page 12"});

    settings.set(setting::loginRequired, true);
    site.session().rights.set({8, 1}, Rights().withhold(Right::Open));
    EXPECT_FALSE(entry({"精靈模組1", "會員傳輸精靈", "會員傳輸精靈設定"}).isEnabled());
}

TEST_F(MenuBar, OnlyAZeroTurnsAWizardModuleOff)
{
    ASSERT_TRUE(start());
    const QStringList courses{"精靈模組2", "課程精靈模組"};
    settings.store(setting::courseModule, " ");
    EXPECT_TRUE(entry(courses).isEnabled()) << "a site whose file never wrote the switch keeps the module";
    settings.set(setting::courseModule, false);
    EXPECT_FALSE(entry(courses).isEnabled());
    settings.store(setting::courseModule, "1");
    EXPECT_TRUE(entry(courses).isEnabled());
}

TEST_F(MenuBar, TheMemberMenuChoosesItsScreensBySetting)
{
    for (const char* id : {"meb2", "meb3", "paycharge3", "usermark"})
        addScreen(id);
    ASSERT_TRUE(start({.menu = MenuChoice::Member}));
    choose({"會員管理", "會員基本資料建立系統"});
    settings.set(setting::firstMemberLayout, false);
    choose({"會員管理", "會員基本資料建立系統"});
    settings.set(setting::expiryNoticeDays, 7);
    choose({"收費管理", "收款繳費管理系統"});
    choose({"系統維護", "系統密碼設定"});
    EXPECT_EQ(opened, (QStringList{"meb2 01-01", "meb3 01-01", "paycharge3 03-06", "usermark 10-03"}));
}

TEST_F(MenuBar, AltAloneShowsThatTheBarHasTheKeys)
{
    installTheme();
    ASSERT_TRUE(start());
    QCoreApplication::processEvents();
    const auto pressAlt = [&] {
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Alt, Qt::AltModifier);
            QApplication::sendEvent(&*window, &event);
        }
    };
    QMenuBar& bar = *window->menuBar();
    const QPoint inFirstPad = bar.actionGeometry(bar.actions().front()).topLeft() + QPoint(2, 4);
    const auto shade = [&] { return bar.grab().toImage().pixelColor(inFirstPad); };
    const QColor plain = shade();
    pressAlt();
    EXPECT_EQ(shade(), colour::accentLight);
    pressAlt();
    EXPECT_EQ(shade(), plain);
}

TEST_F(MenuBar, TheExitBarAsksNothing)
{
    addScreen("meb");
    ASSERT_TRUE(start());
    choose(members);
    choose(exit);
    EXPECT_TRUE(window->hasEnded());
}

TEST_F(MenuBar, MaintenanceClosesEverythingAndEndsTheProgram)
{
    settings.set(setting::operationLog, true);
    addScreen("fmenu", Placement::Backdrop);
    addDialog("autondx", [&](Site&) {
        EXPECT_FALSE(window->workspace().isOpen("fmenu"));
        return false;
    });
    ASSERT_TRUE(start());
    choose({"系統維護", "系統資料索引"});
    EXPECT_EQ(opened, (QStringList{"fmenu", "autondx 10-01"}));
    EXPECT_EQ(site.db().lookUp(sysqxlog.tradeno, sysqxlog.sysname == "索引離開"), site.session().exitKey);
    EXPECT_TRUE(window->hasEnded());
}

TEST_F(MenuBar, AnExitAskedForByADialogWaitsForItsEnd)
{
    addScreen("preduce", Placement::Dialog);
    ASSERT_TRUE(start());
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(window->menuBar()->isEnabled());
        window->workspace().requestExit();
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->hasEnded());
        window->workspace().current()->accept();
    });
    choose({"系統維護", "資料還原處理"});
    EXPECT_TRUE(window->hasEnded());
}

} // namespace kesta
