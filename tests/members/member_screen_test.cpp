/*
 * Works the member screen the way a clerk would, by keys, buttons and pages, then checks the
 * stored rows, the fields on show and the photo files. Rows are usually put in before the screen
 * opens; where a test adds them afterwards, it is to see whether the screen copes with data that
 * changed meanwhile. The fixture adds a pretend camera whose picture has one flat colour, so a
 * test can tell which shot ended up on disk.
 */
#include "members/member_desk.h"
#include "platform/core/paths.h"
#include "platform/db/engine/engine_counts.h"
#include "support/main/waited_pipe.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class MemberScreen : public MemberDesk {
protected:
    // Calling it again with another colour swaps the picture for the next shot, which lets a test
    // tell a kept photo from one that replaced it.
    void plugInCamera(const QColor& colour)
    {
        site.settings().set(setting::photoModule, true);
        desktop.cameraPicture = QImage(8, 8, QImage::Format_RGB32);
        // A QImage made from a size and format starts with undefined pixels, so it has to be
        // filled before its colour can mean anything.
        desktop.cameraPicture.fill(colour);
    }
    QColor colourOfPhoto(const QString& code)
    {
        // The path comes from the member's stored row, so this checks the recorded name and the
        // file together; a wrong name would load no image.
        return QImage(site.folder().resolve(stored(code)[ctm.cphoto])).pixelColor(0, 0);
    }
};
KESTA_ON_BOTH_ENGINES(MemberScreen);

TEST_P(MemberScreen, AMemberIsAddedWithHerListsAndCustomFieldsThenFoundByNameAndByCondition)
{
    // The generation button takes the level of the member named above her and adds one: 3 here
    // becomes the 4 checked after the save.
    addMember("A00001", "王大明", {{ctm.datingno, 3}});
    addRow(costi, {{costi.itemno, "F1"}, {costi.itemname, "月費"}, {costi.eamt, 1500}});
    addRow(costi, {{costi.itemno, "F2"}, {costi.eamt, 300}});
    addRow(idtype, {{idtype.idnameno, "GOLD"}});
    addRow(cap, {{cap.exno, "FIT"}, {cap.udfcap2, "身高"}, {cap.udffld2, "0"}});

    clerk.open("meb").press("新增");
    EXPECT_EQ(clerk.text("會員代號"), "A00002");
    clerk.type("ctmname", "林美玲").type("簡稱", "愛游泳的美玲").choose("性別", "女").type("暱稱", "小美");
    // F5 in the mailing address copies the registered one, as the stored addressc shows. The time
    // typed as "0830" is stored as "08:30".
    clerk.type("入場時間從", "0830").type("戶籍地址", "台北市").goTo("通訊地址").key(Qt::Key_F5);
    // The second line has a post but no organisation, and is dropped at the save: one row remains
    // in mebenui.
    clerk.turnTo("經歷資料").typeCell(0, "任職機構名稱", "禾豐貿易").typeCell(1, "職務", "沒有機構的一行");
    clerk.turnTo("關係資料")
        .press("generation")
        .acknowledge("未輸入上層關係人代號")
        .type("上層關係人代號", "A00001")
        .press("generation");
    // Merely entering the date cell fills in today's date, which is what ends up in
    // ctmitem.indate.
    clerk.typeCell(0, "會籍代號", "GOLD").goToCell(0, "入會日期");
    // The first line is typed as F2 and then as F1, yet is stored with F2's amount of 300. The
    // second, F1 from the start, gets 1500.
    clerk.turnTo("收費方式").typeCell(0, "科目代號", "F2").typeCell(0, "科目代號", "F1").typeCell(1, "科目代號", "F1");
    // 13 is outside 0 to 12 and is refused, with the cell still open for the 12 that follows.
    clerk.typeCell(1, "月", "13").acknowledge("0 至 12").enter({"12"});
    clerk.turnTo("專屬資料")
        .type("udfcap1", "會被清除")
        .press("專屬資料代入")
        .press("確定")
        .pick("FIT")
        .type("udffld2", "168");
    // Another member takes A00150 while A00002 is still on show as the new code. The number is
    // settled at the save, so she becomes A00151.
    addMember("A00150", "另一台工作站");
    clerk.press("存檔");

    const Row her = stored("A00151");
    EXPECT_EQ(her[ctm.datadate], site.today());
    EXPECT_EQ(her[ctm.sex], Sex::Female);
    EXPECT_EQ(her[ctm.sbtime], "08:30");
    EXPECT_EQ(her[ctm.addressc], "台北市");
    EXPECT_EQ(her[ctm.datingno], 4);
    EXPECT_EQ(her[ctm.udfcap1], "");
    EXPECT_EQ(db.lookUp(ctm2.petname, ctm2.ctmno == "A00151"), "小美");
    EXPECT_EQ(db.lookUp(ctmitem.indate, ctmitem.ctmno == "A00151"), site.today());
    EXPECT_EQ(db.count(from(mebenui)), 1);
    const Rows plan = db.rows(mebplani_v.query("A00151"));
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0][mebplani.amount], 300);
    EXPECT_EQ(plan[1][mebplani.amount], 1500);
    EXPECT_EQ(plan[1][mebplani.line_no], 2);
    // The plan's short name holds the first five of the six characters typed.
    EXPECT_EQ(plan[1][mebplani.shortname], "愛游泳的美");

    // Going to the first member beforehand means the search itself has to bring her back on show.
    clerk.press("topbtn").press("查詢").type("客戶會員名稱", "美").press("確定");
    EXPECT_EQ(clerk.text("會員代號"), "A00151");
    clerk.press("查詢").press("quitbtn");
    EXPECT_EQ(clerk.text("會員代號"), "A00001");
    clerk.press("查詢").press("scmdbtn3").pick("身高").choose("combo1", ">").type("stextbox2", "160").press("確定");
    EXPECT_EQ(clerk.text("會員代號"), "A00151");
}

TEST_P(MemberScreen, ATypedCodeMustBeNewAndNotBlank)
{
    site.settings().set(setting::memberNumbers.mode, '1');
    addMember("A00001", "王大明");
    // A code already in use is refused as soon as it is typed, while a blank one is refused at the
    // save.
    clerk.open("meb").press("新增").type("會員代號", "A00001").acknowledge("此編號已存在檔內");
    clerk.type("會員代號", "").type("ctmname", "沒有代號").press("存檔").acknowledge("編號不可空白");
    clerk.type("會員代號", "VIP1").press("存檔");
    EXPECT_EQ(stored("VIP1")[ctm.ctmname], "沒有代號");
    EXPECT_EQ(db.count(from(ctm)), 2);
}

TEST_P(MemberScreen, DeletingTakesTheListsAndTheStatusHistoryButLeavesCharges)
{
    // One column for each table whose rows must go with the member. The same list fills those
    // tables and checks them afterwards.
    const std::vector<const TextColumn*> own{&ctm2.ctmno, &mebenui.ctmno, &ctmitem.ctmno, &mebplani.ctmno,
                                             &ctmiitem.ctmno};
    for (const char* code : {"A00001", "A00002"}) {
        addMember(code, code);
        addRow(chargei, {{chargei.ctmno, code}});
        for (const TextColumn* column : own)
            addRow(*column->table(), {{*column, code}});
    }
    clerk.open("meb").press("刪除").answer("是否確定刪除", Answer::Yes);

    EXPECT_EQ(clerk.text("會員代號"), "A00002");
    EXPECT_EQ(db.count(from(chargei)), 2);
    for (const TextColumn* column : own)
        EXPECT_EQ(db.lowest(*column), Value("A00002")) << qPrintable(column->fullName());
    // Deleting the last member leaves nothing on show, so the edit that follows is refused.
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes).press("修改").acknowledge("無資料可修改");
}

TEST_P(MemberScreen, CopyingTakesPersonalDataButNeitherTheCodeNorThePaymentDetails)
{
    addMember("A00001", "王大明", {{ctm.creditno, "mine"}, {ctm.udffld20, "old"}});
    addMember("A00002", "王小華", {{ctm.creditno, "hers"}, {ctm.cardno, "77"}});
    addRow(ctm2, {{ctm2.ctmno, "A00002"}, {ctm2.petname, "小華"}, {ctm2.deathmk, 1}});

    clerk.open("meb").press("修改").press("複製").type("會員代號", "A00002").press("確定").press("存檔");

    const Row member = stored("A00001");
    // The card number comes across, creditno stays the member's own, and the old custom value is
    // blanked because the copied member has none.
    EXPECT_THAT((QStringList{member[ctm.ctmname], member[ctm.cardno], member[ctm.creditno], member[ctm.udffld20]}),
                ElementsAre("王小華", "77", "mine", ""));
    const Row details = db.find(ctm2.ctmno, "A00001").value();
    EXPECT_EQ(details[ctm2.petname], "小華");
    EXPECT_EQ(details[ctm2.deathmk], 0);
}

TEST_P(MemberScreen, LeavingTheNameListsOtherMembersWithSimilarOnes)
{
    addMember("A00001", "王明");
    addMember("A00002", "王明德");
    addMember("A00003", "李四");
    clerk.open("meb").press("修改").type("ctmname", "王明");
    // The member being edited bears the very name typed but is left out of the list; 王明德 appears
    // because it contains that name.
    EXPECT_THAT(clerk.column("客戶代號"), ElementsAre("A00002"));
    clerk.pick("A00002");
    // Picking from the list changes nothing in the name just typed.
    EXPECT_EQ(clerk.text("ctmname"), "王明");
}

TEST_P(MemberScreen, TabAloneReachesTheEmptyFeePlanGridAndStartsItsFirstLine)
{
    addRow(costi, {{costi.itemno, "F1"}, {costi.eamt, 1500}});
    clerk.open("meb").press("新增").type("ctmname", "林美玲");
    auto& pages = *clerk.screen().findChild<QTabWidget*>();
    while (pages.tabText(pages.currentIndex()) != "收費方式")
        clerk.key(Qt::Key_Tab, Qt::ControlModifier);
    clerk.goTo("ctmname").tabTo("itemno_cell").keys("F1").key(Qt::Key_Tab).press("存檔");
    const auto plans = db.rows(from(mebplani));
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0][mebplani.itemno], "F1");
    EXPECT_EQ(plans[0][mebplani.line_no], 1);

    addMember("A00009", "王");
    clerk.screen().quit();
    // The same path again for a stored member without a plan, this time in an edit and not in a
    // new record.
    clerk.open("meb", {.key = "A00009"}).press("修改");
    // The first screen has been quit, so the tab widget is looked up afresh on the one now open.
    auto& again = *clerk.screen().findChild<QTabWidget*>();
    while (again.tabText(again.currentIndex()) != "收費方式")
        clerk.key(Qt::Key_Tab, Qt::ControlModifier);
    clerk.goTo("ctmname").tabTo("itemno_cell").keys("F1").key(Qt::Key_Tab).press("存檔");
    EXPECT_EQ(db.count(from(mebplani).where(mebplani.ctmno == "A00009")), 1);
}

TEST_P(MemberScreen, SettingsAndTheSiteProgramShapeTheFirstPage)
{
    addMember("A00001", "王大明");
    clerk.open("meb");
    EXPECT_FALSE(clerk.isShown("bcrddate"));
    EXPECT_FALSE(clerk.isShown("照片拍攝"));
    clerk.press("離開");

    // The settings and the site's script are put in place while the screen is closed, and take
    // effect when it next opens.
    site.settings().set(setting::industry, Industry::Kindergarten);
    site.settings().set(setting::cardAuthorisationMonths, true);
    writeFile(site.folder().programs() + "/Scr_meb.js", "ooKey.psetdate = true;");
    // In this industry the father's name is kept in the column that otherwise holds the first
    // phone.
    clerk.open("meb").press("修改").type("父親名稱", "王爸爸");
    clerk.type("開卡起日", "115.03.26").type("開卡止日", "116.03.20").type("結帳日", "25").press("存檔");

    const Row member = stored("A00001");
    // With closing day 25, a start on the 26th counts from the next month, 11504, and an end on
    // March 20 falls back to February, 11602.
    EXPECT_THAT((QStringList{member[ctm.tel1], member[ctm.bmonth], member[ctm.emonth]}),
                ElementsAre("王爸爸", "11504", "11602"));
    // The date follows the end typed above: 116.03.20 is March 20, 2027.
    EXPECT_EQ(member[ctm.atvdate], Date(2027, 3, 20));
}

// The lists of the choices need nothing of the member: on a server they go in the message of the first member's read,
// and the opening waits once.
TEST_P(MemberScreen, TheChoicesListsAreReadWithTheFirstMember)
{
    addRow(ckind, {{ckind.ckindno, "一般"}});
    addRow(ckind, {{ckind.ckindno, "VIP"}});
    addRow(ctmarea, {{ctmarea.areano, "100"}, {ctmarea.areaname, "中正區"}});
    addMember("A00001", "王大明", {{ctm.ckindno, "VIP"}, {ctm.areano, "100"}});
    addMember("A00002", "陳小華", {{ctm.ckindno, "一般"}});
    // Counted after the rows are in, so the difference below holds just the statements of the
    // opening.
    const EngineCounts before = engineCounts();
    clerk.open("meb");
    const EngineCounts opening = engineCounts() - before;
    // An engine that answers over the wire waits once for the whole opening; one that does not
    // makes no round trip.
    EXPECT_EQ(opening.roundTrips, db.answersOverTheWire() ? 1 : 0);
    EXPECT_EQ(opening.statements, 5);
    EXPECT_EQ(clerk.text("ctmname"), "王大明");
    EXPECT_EQ(clerk.text("會員類別"), "VIP");
    EXPECT_EQ(clerk.text("郵遞區號"), "100");

    clerk.press("下筆");
    EXPECT_EQ(clerk.text("會員類別"), "一般");
    clerk.press("修改").choose("會員類別", "VIP").press("存檔");
    EXPECT_EQ(stored("A00002")[ctm.ckindno], "VIP");
}

TEST_P(MemberScreen, OpenChargesAreReadAfreshWhenTheirPageIsTurnedTo)
{
    addMember("A00001", "王大明");
    clerk.open("meb");
    // The charges are added after the screen opened, so the page must read them when it is turned
    // to. 1000 due today is open but not late, 600 of yesterday's is late, and the one paid in
    // full is not listed.
    for (const auto& [daysLeft, paid] : {std::pair(0, 0), {-1, 400}, {-9, 1000}})
        addRow(chargei, {{chargei.ctmno, "A00001"},
                         {chargei.exdate, site.today().addDays(daysLeft)},
                         {chargei.amount, 1000},
                         {chargei.payamo, paid}});
    clerk.turnTo("收費未繳");
    EXPECT_THAT(clerk.column("未繳金額"), ElementsAre("600", "1,000"));
    EXPECT_THAT(clerk.column("逾期"), ElementsAre("V", ""));

    clerk.press("新增");
    EXPECT_THAT(clerk.column("未繳金額"), ElementsAre());
    // Charging is refused here because a new member has been started; the message asks for the
    // query mode.
    clerk.press("收費").acknowledge("查詢模式下");
}

TEST_P(MemberScreen, ASaveOfTheFirstPageKeepsTheListsOutOfSightWholeAndStampsTheirNames)
{
    struct List {
        const TextColumn &code, &name, &content;
    };
    // The three tables share a shape but not their columns, so each entry names its code, name and
    // content column and the test treats them alike.
    const std::vector<List> lists{{mebenui.ctmno, mebenui.ctmname, mebenui.befcom},
                                  {ctmitem.ctmno, ctmitem.ctmname, ctmitem.idnameno},
                                  {mebplani.ctmno, mebplani.ctmname, mebplani.itemno}};
    for (const char* code : {"A00001", "A00002"}) {
        addMember(code, "王大明");
        for (const List& list : lists)
            for (const int line : {1, 2})
                addRow(*list.code.table(), {{list.code, code},
                                            {*list.code.table()->column(u"line_no"), line},
                                            {list.name, "王大明"},
                                            {list.content, QString("%1-%2").arg(code).arg(line)}});
    }
    // The list pages are never turned to, so their lines were not on show. The save must keep them
    // and still write the new name into each.
    clerk.open("meb").press("修改").type("ctmname", "王小明").press("存檔");

    for (const List& list : lists) {
        // Both members began with the same name, so A00002's lines show that the change goes by
        // code and not by name.
        const Rows stored = db.rows(from(*list.code.table()).orderBy({list.code, list.content}));
        QStringList seen;
        for (const Row& line : stored)
            seen << line[list.code] + ' ' + line[list.name] + ' ' + line[list.content];
        EXPECT_THAT(seen, ElementsAre("A00001 王小明 A00001-1", "A00001 王小明 A00001-2", "A00002 王大明 A00002-1",
                                      "A00002 王大明 A00002-2"))
            << qPrintable(list.code.table()->name());
    }
}

TEST_P(MemberScreen, AListPageShowsTheListOfTheMemberOnShowAndKeepsWhatWasTypedOnIt)
{
    for (const char* code : {"A00001", "A00002", "A00003"}) {
        addMember(code, code);
        addRow(mebenui, {{mebenui.ctmno, code}, {mebenui.line_no, 1}, {mebenui.befcom, QString(code) + "的公司"}});
    }
    clerk.open("meb").press("nextbtn").turnTo("經歷資料");
    EXPECT_THAT(clerk.column("任職機構名稱"), ElementsAre("A00002的公司"));
    clerk.press("nextbtn");
    EXPECT_THAT(clerk.column("任職機構名稱"), ElementsAre("A00003的公司"));
    // Here the member changes while the list page is out of sight, so the page must catch up when
    // it is turned to again.
    clerk.turnTo("基本資料").press("topbtn").turnTo("經歷資料");
    EXPECT_THAT(clerk.column("任職機構名稱"), ElementsAre("A00001的公司"));

    // The typed line has not been saved yet; turning away and back must not read the list again
    // over it.
    clerk.press("修改").typeCell(1, "任職機構名稱", "新的公司").turnTo("基本資料").turnTo("經歷資料");
    EXPECT_THAT(clerk.column("任職機構名稱"), ElementsAre("A00001的公司", "新的公司"));
    clerk.press("存檔");
    EXPECT_EQ(db.count(from(mebenui).where(mebenui.ctmno == "A00001")), 2);
    EXPECT_EQ(db.count(from(mebenui)), 4);
}

TEST_P(MemberScreen, AQuickAddMakesTheGroupsRequisitionAndHandsTheCodeBack)
{
    site.settings().set(setting::requisitionForNewMember, true);
    site.settings().set(setting::amountDecimals, 2);
    site.settings().set(setting::requisitionNumbers.mode, '1');
    site.settings().set(setting::requisitionNumbers.prefix, "R");
    addRow(ctmgroup, {{ctmgroup.groupno, "EMPTY"}});
    addRow(ctmgroup, {{ctmgroup.groupno, "G1"}});
    // The items go in out of order. The requisition numbers them afresh by their line, so good 2
    // comes first and good 7 gets pkno 2.
    for (const int line : {7, 2})
        addRow(ctmgpitemg, {{ctmgpitemg.groupno, "G1"},
                            {ctmgpitemg.line_no, line},
                            {ctmgpitemg.goodno, QString::number(line)},
                            {ctmgpitemg.tradeqty, 1},
                            {ctmgpitemg.saleprice, 0.334_d}});

    clerk.open("meb", {.startNew = true}).type("ctmname", "甲").press("存檔");
    // A group without items is refused and makes no requisition, which leaves R00001 for the next
    // member.
    clerk.type("組別單號", "EMPTY").press("確定").acknowledge("無設定領用明細");
    clerk.press("新增")
        .type("ctmname", "乙")
        .press("存檔")
        .type("組別單號", "G1")
        .press("確定")
        .acknowledge("已轉申請單R00001");
    // A new member started and then undone does not count: the code handed back is that of the
    // last one saved.
    clerk.press("新增").press("還原").press("離開");
    EXPECT_EQ(clerk.result().value().key, "A00002");

    const Row requisition = db.find(gpreq.ctmno, "A00002").value();
    // Each line is rounded before adding: 0.334 becomes 0.33, and twice that is 0.66. Rounding the
    // sum of 0.668 would give 0.67.
    EXPECT_EQ(requisition[gpreq.amount], 0.66_d);
    EXPECT_EQ(requisition[gpreq.imaxno], 2);
    EXPECT_EQ(db.lookUp(gpreqi.goodno, gpreqi.tradeno == "R00001" && gpreqi.pkno == 2 && gpreqi.groupno == "G1"), "7");

    clerk.open("meb").press("新增").type("ctmname", "丙").press("存檔");
    // Opened without startNew, the screen does not ask for a group after the save.
    EXPECT_EQ(clerk.screenId(), "meb");
}

TEST_P(MemberScreen, APhotoIsNamedAtTheSaveAndAnUndoneOneReplacesNothing)
{
    plugInCamera(Qt::red);
    clerk.open("meb").press("新增").press("照片拍攝").press("影像擷取");
    // Takes the code the new member would have had after the picture was shot. The photo must be
    // named after A00002, the code given at the save, and leave no file for A00001.
    addMember("A00001", "先存檔的會員");
    clerk.press("存檔");
    EXPECT_EQ(stored("A00002")[ctm.cphoto], "jpg/A00002.JPG");
    EXPECT_FALSE(QFile::exists(site.folder().pictures() + "/A00001.JPG"));

    plugInCamera(Qt::blue);
    clerk.press("修改").press("照片拍攝").press("影像擷取").press("還原");
    // The blue picture was undone, so the file on disk is still the red one.
    EXPECT_EQ(colourOfPhoto("A00002"), Qt::red);

    site.settings().set(setting::photoNameHasDate, true);
    clerk.press("修改").press("照片拍攝").press("影像擷取").press("存檔");
    EXPECT_EQ(stored("A00002")[ctm.cphoto], "jpg/A00002_20260316.JPG");
    EXPECT_EQ(colourOfPhoto("A00002"), Qt::blue);
    // Neither the undone shot nor the saved ones may leave a working file behind.
    EXPECT_TRUE(QDir(site.folder().temporary()).isEmpty());
}

TEST_P(MemberScreen, APhotoStaysInsideItsFolderAndOneThatCannotBeKeptIsReported)
{
    // The code contains a path separator. Used as it stands in a file name it would lead out of
    // the photo folder, so it is stored as "..%2Fx".
    addMember("../x", "王大明", {{ctm.cphoto, "old.jpg"}});
    site.settings().set(setting::photoModule, true);
    clerk.open("meb").press("修改").press("照片拍攝").press("影像擷取").acknowledge("攝影機").press("結束");

    plugInCamera(Qt::red);
    const QString longFolder(40, 'p');
    site.settings().set(setting::photoFolder, longFolder);
    // The shot is refused while the folder does not exist. The capture window stays open, so once
    // the folder is made the same button works.
    clerk.press("照片拍攝").press("影像擷取").acknowledge("請先建立「" + longFolder + "」目錄");
    makeFolder(site.folder().resolve(longFolder));
    clerk.press("影像擷取").press("存檔").acknowledge("照片未存檔");
    // When the photo cannot be kept, the member still points to the earlier one and not to a file
    // that was never written.
    EXPECT_EQ(stored("../x")[ctm.cphoto], "old.jpg");

    site.settings().set(setting::photoFolder, "jpg");
    clerk.press("修改").press("照片拍攝").press("影像擷取").press("存檔");
    EXPECT_EQ(stored("../x")[ctm.cphoto], "jpg/..%2Fx.JPG");
    EXPECT_EQ(colourOfPhoto("../x"), Qt::red);
}

TEST_P(MemberScreen, APhotoIsNotWrittenThroughALinkThatStandsInItsPlace)
{
    const QString outside = siteFolder() + "-photo.jpg";
    writeFile(outside, "another file");
    addMember("A00001", "王大明");
    // The link stands exactly where the member's photo would go, so a plain write would follow it
    // and overwrite the other file.
    ASSERT_TRUE(QFile::link(outside, site.folder().pictures() + "/A00001.JPG"));
    plugInCamera(Qt::red);
    clerk.open("meb", {.key = "A00001"}).press("修改").press("照片拍攝").press("影像擷取");
    clerk.press("存檔").acknowledge("A00001.JPG 是連結,未寫入");
    EXPECT_EQ(readFile(outside), "another file");
    EXPECT_EQ(stored("A00001")[ctm.cphoto], "");
    // The file lies beside the site's folder and not in it, so the test removes it itself.
    QFile::remove(outside);
}

TEST_P(MemberScreen, APhotoThroughALinkIsShownAndOneThatIsAPipeIsNotWaitedFor)
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString outside = siteFolder() + "-photo.png";
    ASSERT_TRUE(red.save(outside));
    // The link is named .jpg but leads to a PNG, so showing it depends on the format being told
    // from the content.
    ASSERT_TRUE(QFile::link(outside, site.folder().pictures() + "/linked.jpg"));
    // Opening a pipe to read normally blocks until something writes to it, which would freeze the
    // screen.
    const WaitedPipe pipe(site.folder().pictures() + "/pipe.jpg");
    ASSERT_TRUE(pipe.made());
    addMember("A00001", "王大明", {{ctm.cphoto, "jpg/linked.jpg"}});
    addMember("A00002", "林美玲", {{ctm.cphoto, "jpg/pipe.jpg"}});
    for (const char* code : {"A00001", "A00002"}) {
        SCOPED_TRACE(code);
        clerk.open("meb", {.key = code}).turnTo("照片");
        const QImage shown = clerk.front().grab().toImage();
        const QWidget& box = *clerk.front().findChild<QWidget*>("cphoto_picture");
        // The grab covers the whole window, so the centre of the picture box is mapped to window
        // coordinates before its pixel is read.
        const QColor middle = shown.pixelColor(box.mapTo(&clerk.front(), box.rect().center()));
        // One check serves both members: the centre must be red for the linked photo and anything
        // else for the pipe.
        EXPECT_EQ(middle == Qt::red, code == QString("A00001"));
        clerk.press("closebtn");
    }
    EXPECT_FALSE(pipe.waited());
    QFile::remove(outside);
}

} // namespace
} // namespace kesta
