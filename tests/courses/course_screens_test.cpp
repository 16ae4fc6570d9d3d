/*
 * Works the code lists and the classroom, course and class screens through the clerk as one
 * continuous session per test, then checks the database for what was saved. Data typed into a
 * screen reaches the tables on saving, so a test reads them after the save and its follow-up
 * question have been dealt with. Later steps rely on records and numbers left by earlier ones, so
 * their order cannot be changed freely.
 */
#include "courses/screens/courses_screens.h"
#include "fees/charges/screens/charges_screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "schema/schema.h"
#include "support/clerk/captured_output.h"
#include "support/clerk/clerk.h"

namespace kesta {
namespace {

using testing::ElementsAre;

class CourseScreens : public SiteTest {
protected:
    // Gives each row as its values joined by "|", in the query's order. A query for more than one
    // row therefore needs orderBy to compare alike on both engines. Empty values leave nothing
    // between the bars.
    QStringList stored(const Query& query, const Columns& columns)
    {
        QStringList rows;
        for (const Row& row : db.rows(query)) {
            QStringList values;
            for (const ColumnRef& column : columns)
                values << row.value(*column).toString();
            rows << values.join('|');
        }
        return rows;
    }

    Clerk clerk{*this, {addCourseScreens, addChargeScreens, addMasterDataScreens, addMemberScreens}};
};
KESTA_ON_BOTH_ENGINES(CourseScreens);

TEST_P(CourseScreens, CodeListsNumberTheirNewRowsAndDropBlankCodes)
{
    for (const auto& [code, number] : std::vector<std::pair<QString, int>>{{"A", 1}, {"B", 2}, {"C", 5}})
        addRow(cokind, {{cokind.cokno, code}, {cokind.pkno, number}});
    clerk.open("cokind").press("修改");
    // Row 3 gets a name but no code, so it must vanish on saving, while row 4 is kept.
    clerk.typeCell(3, "類別代號", "").typeCell(3, "類 別 名 稱 ", "沒有代號").typeCell(4, "類別代號", "E");
    // Inserts a row below the first one, so AA becomes row 1 and the rows after it move down.
    clerk.goToCell(0, "類別代號").key(Qt::Key_Insert, Qt::ControlModifier).typeCell(1, "類別代號", "AA");
    clerk.press("存檔").acknowledge("存檔完畢");
    // New rows are numbered from top to bottom after the highest number, 5: AA takes 6, the blank
    // row uses up 7 though it is dropped, and E takes 8. Existing numbers stay.
    EXPECT_THAT(stored(from(cokind).orderBy({cokind.cokno}), {cokind.cokno, cokind.pkno}),
                ElementsAre("A|1", "AA|6", "B|2", "C|5", "E|8"));
    clerk.press("離開");

    clerk.open("timesec").press("修改").typeCell(0, "時段代號", "T1").typeCell(0, "時段名稱", "早上");
    // Four typed digits are stored with a colon: 0830 becomes 08:30.
    clerk.typeCell(0, "時段啟時", "0830").typeCell(0, "時段止時", "2599").press("存檔").acknowledge("存檔完畢");
    EXPECT_THAT(stored(from(timesec), {timesec.tsecno, timesec.begsec, timesec.endsec}), ElementsAre("T1|08:30|25:99"));
    clerk.press("離開");

    addRow(classkind, {{classkind.classkno, "K1"}, {classkind.classkname, "兒童班"}});
    addRow(classkind, {{classkind.classkno, "K2"}, {classkind.classkname, "成人班"}});
    // Opened with a key, the search list shows the matching row instead of both.
    EXPECT_THAT(clerk.open("seekclasskind", {.key = "K2"}).column("類別代號"), ElementsAre("K2"));
    clerk.press("離開");
}

TEST_P(CourseScreens, AClassroomAndACourseAreKeptWithTheirPicturesAndFound)
{
    addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "林老師"}});
    addRow(cokind, {{cokind.cokno, "K1"}, {cokind.cokname, "語文"}, {cokind.pkno, 1}});
    // The refused save leaves the record in editing, so the missing code can simply be added.
    clerk.open("classroom").press("新增").type("教室名稱", "大教室").press("存檔").acknowledge("教室代號無法為空白");
    clerk.type("教室代號", "R1").type("管理人員", "S1").type("容納人數", "30");
    // The answer to the file dialog must be waiting before the button is pressed.
    prompter.expectFileChoice("/pictures/room.jpg");
    // Yes to the question starts another new record, so R2 is typed without pressing 新增 again.
    clerk.press("csphoto_choose").press("存檔").answer("是否繼續", Answer::Yes);
    clerk.type("教室代號", "R2")
        .type("教室名稱", "小教室")
        .type("教室類別", "音樂")
        .press("存檔")
        .answer("是否繼續", Answer::No);
    // R2 was given no manager, number of people or picture: the texts stay empty and the number is
    // 0. Both records get the site's date.
    EXPECT_THAT(stored(from(classroom).orderBy({classroom.classno}),
                       {classroom.classno, classroom.salesno, classroom.people, classroom.csphoto, classroom.datadate}),
                ElementsAre("R1|S1|30|/pictures/room.jpg|2026-03-16", "R2||0||2026-03-16"));
    // Both fields match on part of the text. Both names contain 教室, but only R2 has a category
    // with 音, and a single hit is shown at once without a list.
    clerk.press("查詢").type("教室名稱", "教室").type("教室類別", "音").press("確定");
    EXPECT_EQ(clerk.text("教室代號"), "R2");
    clerk.press("離開");

    clerk.open("schjob").press("新增").type("課程代號", "A1").type("課程名稱", "英文會話").choose("課程類別", "K1");
    EXPECT_EQ(clerk.text("類別名稱"), "語文");
    // A path of 55 characters, 1 + 50 + 4, which the screen refuses.
    prompter.expectFileChoice("/" + QString(50, u'x') + ".jpg");
    clerk.press("sphoto1_choose").acknowledge("照片路徑超過");
    // A code already in the file is noticed when it is typed, not on saving.
    clerk.press("存檔").answer("是否繼續", Answer::Yes).type("課程代號", "A1").acknowledge("此編號已存在檔內");
    clerk.type("課程代號", "A10").type("課程名稱", "英文寫作").press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(db.lookUp(schjob.cokno, schjob.schjno == "A1"), "K1");

    // Two courses match, so one has to be picked from the list.
    clerk.press("查詢").type("課程名稱", "英文").press("確定").pick("A1");
    EXPECT_EQ(clerk.text("課程代號"), "A1");
    CapturedOutput output;
    clerk.press("列印").press("印表列印");
    EXPECT_TRUE(output.text().contains("英文會話"));
    // Printing takes the record on screen, not all those found.
    EXPECT_FALSE(output.text().contains("英文寫作"));
    clerk.press("結束離開");

    // The third picture, chosen in the enlarged view during an edit, is saved with the course.
    clerk.press("修改").run([this] { clerk.screen().editRecordIn("schspg"); });
    prompter.expectFileChoice("/pictures/c3.jpg");
    clerk.press("sphoto3_choose").press("quitbtn");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    EXPECT_EQ(db.lookUp(schjob.sphoto3, schjob.schjno == "A1"), "/pictures/c3.jpg");
}

TEST_P(CourseScreens, AClassIsOpenedWithItsTimetableAndFeesCopiedAndListed)
{
    addRow(schjob, {{schjob.schjno, "J1"}, {schjob.schjname, "游泳"}});
    addRow(timesec, {{timesec.tsecno, "T1"}, {timesec.begsec, "08:30"}, {timesec.endsec, "10:00"}});
    addRow(costi, {{costi.itemno, "F1"}, {costi.itemname, "學費"}, {costi.eamt, 3000}});
    addRow(costi, {{costi.itemno, "F2"}, {costi.itemname, "教材費"}, {costi.eamt, 500}});
    site.settings().set(setting::hourDecimals, 1);

    clerk.open("sclass").press("新增");
    // The number is proposed as soon as the new class is begun; it is kept to find the class
    // later.
    const QString number = clerk.text("班別代號");
    clerk.type("班別名稱", "暑期游泳班").type("課程代號", "J1");
    clerk.type("tsecno1", "T1").goTo("tsecno2");
    EXPECT_EQ(clerk.text("begsec1"), "08:30");
    // Passing through an empty period copies the one before it, so T1 and its 08:30 are repeated.
    clerk.goTo("begsec2");
    EXPECT_EQ(clerk.text("tsecno2"), "T1");
    clerk.type("總  時  數", "45").type("每節時數", "1.5");
    // 45 hours / 1.5 per lesson = 30.
    EXPECT_EQ(clerk.text("總天數"), "30");
    clerk.type("總堂數", "20");
    // The total is first put down entirely as lessons to attend, until it is divided by hand.
    EXPECT_EQ(clerk.text("實"), "20");
    // 15 + 6 = 21 is more than the 20 in all; the 5 typed next just fits.
    clerk.type("實", "15").type("贈", "6").acknowledge("實上堂數及贈送堂數之和大於總堂數");
    clerk.type("贈", "5");
    // F1 takes its price of 3000 from the fee items, while F2's 500 is overtyped with 800.
    clerk.turnTo("費用明細").typeCell(0, "科目代號", "F1").typeCell(1, "科目代號", "F2").typeCell(1, "單位金額", "800");
    // A line whose amount is 0 is not saved.
    clerk.typeCell(2, "科目代號", "F1").typeCell(2, "單位金額", "0");
    // Going back to another cell and leaving it ends the editing of the last line before the total
    // of 3000 + 800 is read.
    clerk.goToCell(1, "科目代號").key(Qt::Key_Tab);
    EXPECT_EQ(clerk.text("totamo2"), "3,800");
    clerk.press("存檔").answer("是否繼續", Answer::No);

    const Row opened = *db.find(sclass.sclassno, number);
    EXPECT_EQ(opened[sclass.stype], ClassStatus::Registering);
    EXPECT_EQ(opened[sclass.totamo], 3800);
    EXPECT_EQ(opened[sclass.cimaxno], 3); // the third line took a number before it was dropped
    EXPECT_EQ(opened[sclass.begsec2], "08:30");
    EXPECT_THAT(stored(from(sclassci).orderBy({sclassci.line_no}),
                       {sclassci.line_no, sclassci.itemno, sclassci.amount, sclassci.pkno, sclassci.sclassno}),
                ElementsAre("1|F1|3000|1|" + number, "2|F2|800|2|" + number));

    clerk.press("複製").acknowledge("僅能在新增或修改狀態下執行");
    clerk.press("新增");
    const QString copy = clerk.text("班別代號");
    // The copy fills the new class from the old one but keeps the new number.
    clerk.press("複製").type("班別代號", number).press("確定");
    EXPECT_EQ(clerk.text("班別名稱"), "暑期游泳班");
    // The lessons to attend are not copied; they start again at 0.
    EXPECT_EQ(clerk.text("實"), "0");
    clerk.press("存檔").answer("是否繼續", Answer::No);
    // The fee lines are written again under the new number: the two that were saved, without the
    // dropped third.
    EXPECT_EQ(db.count(from(sclassci).where(sclassci.sclassno == copy)), 2);
    EXPECT_EQ(db.lookUp(sclass.totamo, sclass.sclassno == copy), 3800);

    addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
    addRow(classreg, {{classreg.regidno, "R1"},
                      {classreg.ctmno, "M1"},
                      {classreg.sclassno, copy},
                      {classreg.schjno, "J1"},
                      {classreg.times, 20},
                      {classreg.rqty, 3},
                      {classreg.tamount, 3800}});
    // Two payments on one registration, which must be added up against its amount.
    addRow(charge, {{charge.tradeno, "C1"}, {charge.regidno, "R1"}, {charge.pamount, 1000}});
    addRow(charge, {{charge.tradeno, "C2"}, {charge.regidno, "R1"}, {charge.pamount, 300}});
    clerk.press("學員明細");
    // The member has neither phone nor mobile, so only the separator is left.
    EXPECT_THAT(clerk.column("電話/行動"), ElementsAre("/"));
    // 20 lessons less 3 leaves 17; the amount open is 3800 - 1000 - 300 = 2,500.
    EXPECT_THAT(clerk.column("未上堂數"), ElementsAre("17"));
    EXPECT_THAT(clerk.column("目前未收額"), ElementsAre("2,500"));
    clerk.press("離開");

    CapturedOutput output;
    clerk.press("列印").press("印表列印");
    EXPECT_TRUE(output.text().contains("暑期游泳班"));
    EXPECT_TRUE(output.text().contains("08:30-10:00"));
    clerk.press("結束離開");

    clerk.press("查詢").type("班別名稱", "暑期").press("確定");
    // The copy has the same name, so the search finds two classes and shows a list.
    EXPECT_EQ(clerk.screenId(), "looksclass");
    clerk.pick(number);
    EXPECT_EQ(clerk.text("班別代號"), number);
}

TEST_P(CourseScreens, ClassNumbersFollowTheirModeAndTypedOnesAreTested)
{
    // The mode is set before the screen opens, because the number is proposed when the new record
    // begins.
    const auto open = [this](char mode) -> Clerk& {
        site.settings().set(setting::classNumbers.mode, mode);
        site.settings().set(setting::classNumbers.prefix, "C");
        return clerk.open("sclass").press("新增");
    };
    // Finds the number by the class name, so each call needs a name of its own.
    const auto save = [this](const QString& name) {
        clerk.type("班別名稱", name).press("存檔").answer("是否繼續", Answer::No);
        return db.lookUp(sclass.sclassno, sclass.scname == name);
    };
    addRow(coseqno, {{coseqno.scseqno, "X00042"}});
    open('0');
    // The count goes on from the last number, 42, while the prefix comes from the setting and not
    // from the old X.
    EXPECT_EQ(clerk.text("班別代號"), "C00043");
    EXPECT_EQ(save("流水號"), "C00043");
    clerk.press("離開");

    open('2');
    // The year counts from 1911, so 2026 is 115: 0115, 03 and 16 for the date, then 01 as the
    // day's first number. The prefix is not used in this mode.
    EXPECT_EQ(clerk.text("班別代號"), "0115031601");
    EXPECT_EQ(save("年月日"), "0115031601");
    clerk.press("離開");

    open('3');
    // The prefix, year 115 and month 03, then a four-digit count that starts at 0001.
    EXPECT_EQ(save("年月"), "C115030001");
    clerk.press("離開");

    // In this mode nothing is proposed, and saving without a number is refused.
    open('1').press("存檔").acknowledge("班別單號未輸入，請檢查");
    // Already taken by the class saved first in this test.
    clerk.type("班別代號", "C00043").acknowledge("此編號已存在檔內");
    clerk.type("班別代號", "自訂01");
    EXPECT_EQ(save("自定"), "自訂01");
}

} // namespace
} // namespace kesta
