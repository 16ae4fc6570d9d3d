/*
 * Changes member codes through the chgdatac screen and checks where the old and new codes stand
 * afterwards. The fixture searches the text columns of every table for a code, so a column that
 * was missed shows up by name. The tests contrast a change of the member record alone with a full
 * one, run several lines in order, follow a member from import to her new code, and check that
 * paid slips keep their ledger intact.
 */
#include "members/member_desk.h"
#include "platform/core/paths.h"
#include "support/clerk/captured_output.h"
#include "support/money/money_checks.h"
#include "support/money/rewrite_checks.h"

namespace kesta {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

class CodeChanges : public MemberDesk {
protected:
    static std::vector<const Table*> allTables()
    {
        std::vector<const Table*> tables;
        for (const Container* container : containers())
            tables.insert(tables.end(), container->tables.begin(), container->tables.end());
        return tables;
    }

    /// Every text column of the whole database in which some row holds exactly that code.
    QStringList placesOf(const QString& code)
    {
        // Only a value equal to the whole code counts, and a column is listed once however many
        // rows match. Sorting gives the expected lists a fixed order.
        QStringList places;
        for (const Table* table : allTables()) {
            for (const Row& row : db.rows(from(*table))) {
                for (const ColumnRef& column : table->columns()) {
                    if (column->isText() && row.value(*column) == Value(code))
                        places << column->fullName();
                }
            }
        }
        places.removeDuplicates();
        places.sort();
        return places;
    }

    // Returns right after the save is pressed, with its message still unanswered, so the caller
    // can either acknowledge a refusal or call finish().
    Clerk& change(const QString& number, const QString& type, const std::vector<std::pair<QString, QString>>& lines)
    {
        clerk.open("chgdatac").press("新增").type("tradeno", number).choose("更新型態", type);
        for (int row = 0; const auto& [oldCode, newCode] : lines) {
            clerk.typeCell(row, "會員代號", oldCode).typeCell(row, "更新代號", newCode);
            ++row;
        }
        return clerk.press("存檔");
    }
    void finish() { clerk.answer("存檔完成", Answer::No).press("離開"); }
};
KESTA_ON_BOTH_ENGINES(CodeChanges);

TEST_P(CodeChanges, TheRecordAloneLeavesItsDocumentsBehindUntilAFullChangeFetchesThem)
{
    // Seeds each table that has a ctmno column, so a newly added table is covered without touching
    // this test. chgitemc is left out because it records the changes themselves and keeps the old
    // code; a seeded row would upset the counts below.
    for (const Table* table : allTables()) {
        if (const Column* code = table->column(u"ctmno"); code && table != &chgitemc)
            addRow(*table, {{*code, "OLD"}});
    }
    // These columns hold a member code under other names or in another role, so the loop above
    // does not fill them.
    addMember("KID", "小孩", {{ctm.parentno, "OLD"}, {ctm.ctmno2, "OLD"}});
    addRow(ctmgpitem, {{ctmgpitem.ctmno, "KID"}, {ctmgpitem.ctmno2, "OLD"}});
    const qsizetype everywhere = placesOf("OLD").size();

    change("C1", "基本資料", {{"OLD", "NEW"}});
    finish();
    EXPECT_THAT(placesOf("NEW"), ElementsAre("chgitemc.nctmno", "ctm.ctmno", "ctm2.ctmno"));

    change("C2", "異動資料", {{"OLD", "NEW"}});
    finish();
    EXPECT_THAT(placesOf("OLD"), ElementsAre("chgitemc.ctmno"));
    // The one extra place is chgitemc.nctmno, which holds the new code of the change lines.
    EXPECT_EQ(placesOf("NEW").size(), everywhere + 1);
    // One line each from C1 and C2: the second change does not rewrite the record of the first.
    EXPECT_EQ(db.count(from(chgitemc).where(chgitemc.ctmno == "OLD")), 2);
}

TEST_P(CodeChanges, LinesActInTurnAndOneThatWouldMergeTwoMembersUndoesThemAll)
{
    for (const auto& [code, name, amount] : {std::tuple("A", "王一", 100), {"B", "李二", 200}}) {
        addMember(code, name);
        addRow(chargei, {{chargei.ctmno, code}, {chargei.amount, amount}});
    }
    change("", "異動資料", {{"A", "T"}, {"B", "T"}}).acknowledge("單號不可空白");
    // T belongs to nobody at the start. The first line gives it to A, so the second would merge B
    // into the same member, and the whole save is undone.
    clerk.type("tradeno", "C1").press("存檔").acknowledge("B 的更新代號 T 已有其他會員使用");
    clerk.typeCell(1, "更新代號", "").press("存檔").acknowledge("B 的更新代號不可空白");
    EXPECT_THAT(placesOf("T") + placesOf("C1"), ElementsAre());

    // Swaps two codes by way of a spare one: A becomes T, B becomes A, then T becomes B. 王一 ends
    // as B with her 100, and 李二 as A with 200. In any other order a line would meet a code still
    // in use or not yet there.
    clerk.typeCell(1, "更新代號", "A").typeCell(2, "會員代號", "T").typeCell(2, "更新代號", "B");
    clerk.press("存檔").answer("存檔完成", Answer::No);
    EXPECT_THAT(clerk.column("會員名稱"), ElementsAre("王一", "李二", ""));
    EXPECT_EQ(stored("B")[ctm.ctmname], "王一");
    EXPECT_EQ(db.sum(chargei.amount, chargei.ctmno == "B"), 100);
    EXPECT_EQ(db.sum(chargei.amount, chargei.ctmno == "A"), 200);
}

TEST_P(CodeChanges, AMemberIsAddedFoundGroupedListedAndThenKnownEverywhereByHerNewCode)
{
    CapturedOutput output;
    site.settings().set(setting::groupNumbers.prefix, "G");
    addRow(costi, {{costi.itemno, "F1"}, {costi.itemname, "月費"}, {costi.eamt, 1500}});
    const QString file = site.folder().resolve("members.csv");
    writeFile(file, "代號,姓名,生日\nA00001,王大明,1980/03/02\n,沒有代號,\nA00002,陳美惠,1975/02/30\n");

    clerk.open("ctmind")
        .typeCell(1, "欄位名稱", "ctmname")
        .typeCell(2, "欄位名稱", "birthdate")
        .choose("標準型態", "CSV");
    clerk.type("匯入檔案名稱", "members.csv").press("匯入").acknowledge("不是日期");
    EXPECT_TRUE(prompter.messages.back().text.contains("members.csv") && prompter.messages.back().text.contains("4"));
    EXPECT_EQ(db.count(from(ctm)), 0);
    writeFile(file, "代號,姓名,生日\nA00001,王大明,1980/03/02\n,沒有代號,\nA00002,陳美惠,1975/08/09\n");
    clerk.press("匯入").acknowledge("略過無代號的 1 筆").press("離開");

    clerk.open("meb").press("新增").type("ctmname", "林美玲").type("birthdate", "80.03.20");
    clerk.turnTo("收費方式").typeCell(0, "科目代號", "F1");
    clerk.turnTo("專屬資料").type("udfcap3", "身高").type("udffld3", "168").press("存檔");
    // 美 matches both 陳美惠 and 林美玲, so the result has to be picked from a list.
    clerk.press("topbtn").press("查詢").type("客戶會員名稱", "美").press("確定").pick("林美玲");
    EXPECT_EQ(clerk.text("會員代號"), "A00003");
    const auto askForTheTall = [this]() -> Clerk& {
        return clerk.press("scmdbtn3").pick("身高").choose("combo1", ">").type("stextbox2", "160").press("確定");
    };
    clerk.press("topbtn").press("查詢");
    EXPECT_EQ(askForTheTall().text("會員代號"), "A00003");

    clerk.press("離開").open("ctmgroup").press("新增").type("組別名稱", "排球隊").press("select");
    askForTheTall().press("確定").press("存檔").press("組別回存").acknowledge("存檔完成").press("離開");

    clerk.open("pbirth").press("螢幕預視").press("結束離開");
    // Two birthdays fall in March and are printed; 陳美惠 was born in August and is not.
    EXPECT_TRUE(output.text().contains("王大明") && output.text().contains("林美玲"));
    EXPECT_FALSE(output.text().contains("陳美惠"));

    change("C1", "異動資料", {{"A00003", "VIP1"}});
    finish();
    EXPECT_THAT(placesOf("VIP1"), IsSupersetOf({"ctm.ctmno", "ctm2.ctmno", "ctmgpitem.ctmno", "mebplani.ctmno"}));
    // The number sequence keeps A00003 as well as the change line, since renaming a member does
    // not alter the last number issued.
    EXPECT_THAT(placesOf("A00003"), ElementsAre("baseqno.ctmseqno", "chgitemc.ctmno"));
    clerk.open("meb", {.key = "VIP1"});
    EXPECT_EQ(clerk.text("目前組別"), "G00001");
    EXPECT_THAT(clerk.turnTo("收費方式").column("科目代號"), ElementsAre("F1"));
}

TEST_P(CodeChanges, APaidMembersSlipsKeepTheirLinesIdentitiesAndRecordsAndArePaidBackToNothing)
{
    addMember("A", "王一");
    addRow(costi, {{costi.itemno, "F1"}, {costi.itemname, "月費"}});
    addRow(costi, {{costi.itemno, "F2"}, {costi.itemname, "教材費"}});
    raiseChargeSlip(site, "C1", "A", {{"F1", 500}, {"F2", 300}});
    raiseChargeSlip(site, "C2", "A", {{"F1", 200}});
    // The lines of 500, 300 and 200 add up to the 1000 paid, but no set of whole lines makes 600.
    // At least one line is therefore shared by P1 and P2, which makes the links between payments
    // and lines worth checking.
    payOpenLines(site, "P1", "A", 600);
    payOpenLines(site, "P2", "A", 400);
    const QStringList ledger = ledgerIdentities(db);

    change("C1", "異動資料", {{"A", "T"}});
    finish();
    EXPECT_EQ(db.count(from(chargei).where(chargei.ctmno == "T")), 3);
    // The identities were read before the change, so a line deleted and inserted again under the
    // new code would show as a difference.
    EXPECT_EQ(ledgerIdentities(db), ledger);
    EXPECT_THAT(moneyFaults(db), testing::IsEmpty());
    // Comes last because it alters the payments that the checks above rely on.
    EXPECT_THAT(everyPaymentEditedAndDeletedFaults(site), testing::IsEmpty());
}

} // namespace
} // namespace kesta
