/*
 * Works the company, system and advanced settings pages as a clerk would and checks what ends up
 * in the settings file. Results are mostly read through a fresh load of that file, apart from the
 * settings in memory, because much of what is tested is the moment at which a change counts: at
 * the save, or for a few fields at once. Further tests cover site programs that are ended by
 * force, values that a page must leave alone, and the layout of numbered positions that the pages
 * share.
 */
#include "admin/screens/admin_screens.h"
#include "framework/controls/input.h"
#include "framework/library/numbering.h"
#include "framework/library/operation_log.h"
#include "platform/core/paths.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

namespace kesta {

namespace {

class SettingsScreens : public SiteTest {
protected:
    // Loads the file anew, so changes that exist only in the memory of the site do not show.
    Settings saved() const
    {
        Settings read(site.settings().path());
        read.load();
        return read;
    }
    /// How many of the page's controls cover each position of a group, as a digit.
    QString coverage(int group, int positions)
    {
        // A 0 is a position without a control, and a 2 would be one that two controls both write.
        QString counts(positions, u'0');
        for (const auto& control : clerk.screen().controls()) {
            const Column& column = *static_cast<Input&>(*control).field()->column;
            // The underscore belongs to the prefix: without it, group 1 would also take in names
            // such as mark10_5.
            if (!column.name().startsWith(QString("mark%1_").arg(group)))
                continue;
            // Names count from 1 and the string from 0: mark8_58 with width 3 raises the digits at
            // 57, 58 and 59. A column without a width still counts as one position.
            const int first = column.name().section(u'_', 1).toInt() - 1;
            for (int at = first; at < first + std::max(column.width(), 1); ++at)
                counts[at] = QChar(counts.at(at).unicode() + 1);
        }
        return counts;
    }
    void confirmSystem() { clerk.press("確定").acknowledge("系統參數更新完成"); }

    Clerk clerk{*this, {addAdminScreens}};
};
KESTA_ON_BOTH_ENGINES(SettingsScreens);

TEST_P(SettingsScreens, TheCompanyCountsOnlyOnceItIsSaved)
{
    clerk.open("settitle").type("公司名稱", "放棄的名稱").press("放棄");
    EXPECT_EQ(site.company().title, "");

    clerk.open("settitle").type("公司名稱", " 青 禾" + QString(40, u'館')).type("傳真", "02-2700");
    const QString lock = site.settings().path() + ".lock";
    // A folder in place of the settings file makes the save fail. The message must name the file,
    // and the company in memory must stay as it was.
    QFile::rename(site.settings().path(), lock + ".kept");
    QDir().mkdir(site.settings().path());
    clerk.press("確定").acknowledge("sysinit.ovl");
    EXPECT_EQ(site.company().title, "");

    QDir().rmdir(site.settings().path());
    QFile::rename(lock + ".kept", site.settings().path());
    // The page is still open with what was typed, so the same press succeeds once the file is
    // back.
    clerk.press("確定").acknowledge("更新完成");
    EXPECT_EQ(site.company().fax, "02-2700");
    // 44 characters were typed and 31 are kept: 29 Chinese ones counted as 2 and two blanks as 1
    // make 60. The leading blank survives.
    EXPECT_EQ(saved()[setting::companyTitle], " 青 禾" + QString(27, u'館'));
}

// However a site program runs on, recurses, grows or fails, the screen opens, what the program did stays done, and the
// desk goes on.
TEST_P(SettingsScreens, ASiteProgramThatWillNotStopOrTakesAllTheMemoryIsEndedAndTheScreenOpens)
{
    // Those that take all the memory have all the time they want for it.
    const struct {
        const char* rest;
        int seconds;
        const char* message;
    } cases[] = {
        {"while (true) {}", 1, "prg/Scr_settitle.js 第 3 行：執行超過 1 秒，已停止"},
        {"function f() { try { f() } catch (e) { f() } }\nf();", 1, "prg/Scr_settitle.js：執行超過 1 秒，已停止"},
        {"'x'.repeat(2 ** 29);", 3600, "prg/Scr_settitle.js：使用記憶體超過 512 MB，已停止"},
        {"Array(1e9).fill(0);", 3600, "prg/Scr_settitle.js：使用記憶體超過 512 MB，已停止"},
        {"JSON.parse('[' + '0,'.repeat(1e8) + '0]');", 3600, "prg/Scr_settitle.js：使用記憶體超過 512 MB，已停止"},
        {"throw new Error('磁碟已滿');", 1, "prg/Scr_settitle.js 第 3 行：磁碟已滿"},
        {"\nfunction f(n) {\n    return f(n + 1) + 1;\n}\nf(0);", 60,
         "prg/Scr_settitle.js 第 5 行：函數呼叫的層數超過上限（遞迴沒有結束？），已停止"},
        // A label would lay out a longer text for as long as the clerk waits.
        {"ooKey._xtitle_label.setText('x'.repeat(3e7));", 60,
         "prg/Scr_settitle.js 第 3 行：setText 的文字有 30000000 個字元，超過 1000000 個，未呼叫"},
    };
    for (const auto& [rest, seconds, message] : cases) {
        SCOPED_TRACE(rest);
        site.settings().set(setting::siteProgramSeconds, seconds);
        // Added anew in each round, as each program deletes it before it fails.
        addRow(ckind, {{ckind.ckindno, "一般"}});
        writeFile(site.folder().programs() + "/Scr_settitle.js",
                  QString("ooKey._xtitle_label.text = '抬頭';\nsqlrun('DELETE FROM ckind');\n%1").arg(rest).toUtf8());
        // The program by its place in the club, as the clerk can find it, and by no path of this computer.
        clerk.open("settitle");
        // Compared whole, since a search for the message alone would let a longer path pass.
        EXPECT_EQ(clerk.message(), QString("調整程式prg/Scr_settitle.js有誤,請修正\n") + message);
        clerk.acknowledge(message);
        EXPECT_EQ(clerk.text("_xtitle_label"), "抬頭");
        // The deletion stays even though the program was ended after it.
        EXPECT_EQ(db.rows(from(ckind)).size(), 0);
        clerk.type("公司名稱", "青禾").press("確定").acknowledge("更新完成");
        EXPECT_EQ(saved()[setting::companyTitle], "青禾");
        site.settings().set(setting::companyTitle, "");
    }
}

TEST_P(SettingsScreens, SystemSettingsLandInTheirPlacesAndLeaveTheRest)
{
    const QString longFolder = QString(45, u't') + u'\\';
    // Not a valid choice; the page has to show 台灣年 for it.
    site.settings().store(setting::dateOrder, "x");
    site.settings().store({3, 3}, "1");
    site.settings().set(setting::temporaryFolder, longFolder);
    site.settings().save();
    const auto other = otherWorkstation();
    // Saved by another desk after this one loaded its settings. The save below must not put the
    // old industry back.
    other->site.settings().set(setting::industry, Industry::School);
    other->site.settings().save();

    clerk.open("setmark");
    EXPECT_EQ(clerk.text("[01]日期型態") + clerk.text("[14]圖檔存放目錄"), "台灣年jpg\\");
    clerk.choose("[07]總價小數", "2")
        .type("進銷路徑", "D:\\進銷存")
        .choose("[12]拜訪洽談記錄修改及刪除鎖定主要業務", "是");
    clerk.choose("[28]繳費單若沖帳金額為0是否刪除", "否").type("稅率自訂啟動", "!").type("稅率%", "12.5");
    clerk.choose("[15]待辦單號", "年月").type("mark1_274", "K");
    confirmSystem();

    const Settings now = saved();
    // Joined from 0, 2, K3 and 0. The typed K lands at position 274, next to the 3 at 275, and
    // position 3 of group 3 has gone from the 1 stored above to 0.
    EXPECT_EQ(now.getmark(31, 1) + now.getmark(263, 1) + now.getmark(274, 2) + now.stored({3, 3}), "02K30");
    EXPECT_EQ(now[setting::stockFolder], "D:\\進銷存");
    EXPECT_TRUE(now[setting::visitsLockedToOwner] && now[setting::useCustomTaxRate] &&
                !now[setting::dropZeroPaymentLines]);
    EXPECT_EQ(now[setting::customTaxRate].toString(), "12.5");
    EXPECT_EQ(now[setting::industry], Industry::School);
    // Its 46 characters come through whole because the field was not touched.
    EXPECT_EQ(now[setting::temporaryFolder], longFolder);

    clerk.open("setmark").type("[04]暫存目錄", " c:\\temp");
    confirmSystem();
    // A typed folder loses its leading blank and gains the closing backslash.
    EXPECT_EQ(saved()[setting::temporaryFolder], "c:\\temp\\");
}

TEST_P(SettingsScreens, EachPageSavesByF3AndByALetterThatNoOtherButtonOfItHas)
{
    for (const QString id : {"settitle", "setmark", "advmark"}) {
        clerk.open(id);
        QStringList letters;
        for (const QAbstractButton* button : clerk.screen().findChildren<QAbstractButton*>()) {
            // Takes the letter in brackets at the very end of a caption, the one pressed together
            // with Alt.
            if (const auto letter = QRegularExpression(R"(\((\w)\)$)").match(button->text()); letter.hasMatch())
                letters << letter.captured(1);
        }
        // removeDuplicates returns how many it took out, so 0 means that no two buttons share a
        // letter.
        EXPECT_EQ(letters.removeDuplicates(), 0) << id.toStdString() << ": " << letters.join(' ').toStdString();
        EXPECT_TRUE(letters.contains(id == "advmark" ? "S" : "O")) << id.toStdString();
        clerk.press("quitbtn");
    }
    clerk.open("settitle").type("公司名稱", "青禾").key(Qt::Key_F3).acknowledge("更新完成");
    clerk.open("setmark")
        .type("[04]暫存目錄", "d:\\tmp")
        .key(Qt::Key_O, Qt::AltModifier)
        .acknowledge("系統參數更新完成");
    clerk.open("advmark").key(Qt::Key_F3).acknowledge("進階參數更新完成");
    EXPECT_EQ(saved()[setting::companyTitle] + saved()[setting::temporaryFolder], "青禾d:\\tmp\\");
}

TEST_P(SettingsScreens, ACurrentNumberIsStoredEvenIfThePageIsGivenUp)
{
    // The second number is typed last, and the page is left straight from its field, so it must be
    // stored without a move to another field.
    clerk.open("setmark")
        .type("chaseqno", "C00120")
        .type("mark1_291", "X")
        .goTo("ctmseqno")
        .keys("M00500")
        .press("離開");
    // Peeking gives the stored number plus one and uses none up: the page still shows C00120
    // afterwards.
    EXPECT_EQ(peekNumber(site, numbering::charge()), "C00121");
    EXPECT_EQ(peekNumber(site, numbering::member()), "M00501");
    EXPECT_EQ(clerk.open("setmark").text("chaseqno"), "C00120");
}

TEST_P(SettingsScreens, ALinkIsRefusedOnTheServerAndCanBeUndoneIfItLeadsNowhere)
{
    clerk.open("setmark").choose("[24]進銷連結", "連結").type("進銷路徑", "nowhere").press("確定");
    // Only SQLite accepts the link; on the server the refusal ends the test.
    if (GetParam() != Engine::Sqlite) {
        clerk.acknowledge("PostgreSQL");
        return;
    }
    clerk.acknowledge("系統參數更新完成");
    // Opens the database with the link to a missing folder in force. The page must still open, or
    // the link could not be taken back.
    site.reopenDatabase();
    clerk.open("setmark").choose("[24]進銷連結", "獨立");
    confirmSystem();
    EXPECT_FALSE(saved()[setting::stockLinked]);
}

TEST_P(SettingsScreens, TheWizardPagesCoverTheirPositionsOnce)
{
    const QString before = site.settings().stored({8, 1, 500});
    clerk.open("advmark");
    EXPECT_EQ(coverage(8, 352), QString(351, u'1') + u'0');
    // The gaps are positions 3, 8, 10 to 13, 22 and 24. Position 3 is one that the system page
    // writes.
    EXPECT_EQ(coverage(3, 24), "110111101000011111111010");
    clerk.press("存檔").acknowledge("進階參數更新完成");
    // Saving an untouched page must give back all 500 positions, including those beyond the 351 it
    // covers.
    EXPECT_EQ(saved().stored({8, 1, 500}), before);
}

TEST_P(SettingsScreens, AWizardOpensOnItsPageAndLogsItsSave)
{
    site.settings().set(setting::operationLog, true);
    prepareOperationLog(site);
    EXPECT_EQ(clerk.open("advmark", {.page = 12}).focused(), "mark8_58");
    clerk.choose("[01]課程精靈", "啟動").choose("[02]天數小數", "3").tick("mark8_34").type("mark8_246", "150");
    // The refused -5 leaves the clerk in the field, so the next keys replace it.
    clerk.type("[05]入場登入延遲時間", "-5").acknowledge("負數").keys("5").key(Qt::Key_S, Qt::AltModifier);
    clerk.acknowledge("進階參數更新完成");

    const Settings now = saved();
    // Values are left-aligned and padded with blanks: 103 from position 58, 1 at 34, 150 in ten
    // places and 5 in three.
    EXPECT_EQ(now.stored({8, 58, 3}) + now.stored({8, 34}) + now.stored({8, 246, 10}) + now.stored({3, 14, 3}),
              "1031150       5  ");
    EXPECT_EQ(
        db.count(from(sysqxlog).where(sysqxlog.cmdname == "進階參數設定" && oneOf(sysqxlog.okmark, {"START", "END"}))),
        2);
}

TEST_P(SettingsScreens, ASiteProgramsTimeLimitIsTheWholeNumberOfSecondsTyped)
{
    clerk.open("setmark", {.page = 3});
    // Just outside the limits 1 and 3600, and well beyond them. After each refusal the clerk must
    // still be in the field.
    for (const char* outside : {"0", "3601", "5000", ""}) {
        clerk.type("[07]調整程式執行時間上限", outside).acknowledge("[07]調整程式執行時間上限須在 1 至 3600 秒之間");
        EXPECT_EQ(clerk.focused(), "_xprgseconds");
    }
    clerk.type("[07]調整程式執行時間上限", "90");
    confirmSystem();
    EXPECT_EQ(siteProgramTimeLimit(saved()), std::chrono::seconds(90));
    EXPECT_EQ(clerk.open("setmark", {.page = 3}).text("[07]調整程式執行時間上限"), "90");
}

TEST_P(SettingsScreens, OnlyTheMonitorsColourCountsWithoutASave)
{
    const auto pickRed = [&] {
        clerk.press("更改顏色").run([&] {
            // The cast holds because the press has just brought the colour dialog to the front.
            auto& dialog = static_cast<QColorDialog&>(clerk.front());
            dialog.setCurrentColor(Qt::red);
            dialog.accept();
        });
    };
    clerk.open("advmark", {.page = 14});
    pickRed();
    clerk.press("放棄").open("setmark");
    pickRed();
    // The first page was given up, yet its colour counts already. The form colour picked on the
    // second page has to wait for the save.
    EXPECT_EQ(site.settings()[setting::expiryColour], "#ff0000");
    EXPECT_NE(site.settings()[setting::formColour], "#ff0000");
    confirmSystem();
    EXPECT_EQ(saved()[setting::formColour] + saved()[setting::expiryColour], "#ff0000#ff0000");
}

} // namespace

} // namespace kesta
