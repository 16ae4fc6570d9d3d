/*
 * Works the rental, return, search and browse screens as a clerk does, then compares what they
 * show with what is stored. Slips are made either on the screens or directly with lend and
 * giveBack, as if another desk had posted them. A new slip begins with 新增 and a change with 修改,
 * and the database is checked after 存檔, so the order of the presses matters. Several tests change
 * data while a screen is open, to see when it takes notice.
 */
#include "platform/db/engine/engine_counts.h"
#include "rentals/rentals_fixture.h"

namespace kesta {
namespace {

class RentalScreens : public RentalsTest {
protected:
    // For new slips, which ask whether to go on with another. The tests that edit a slip press 存檔
    // alone, since no such question is answered there.
    Clerk& save() { return clerk.press("存檔").answer("存檔完成,是否繼續", Answer::No); }
};
KESTA_ON_BOTH_ENGINES(RentalScreens);

TEST_P(RentalScreens, TheBarcodePanelIsMadeWhenFirstShownAndCorrectsTheLineLastScanned)
{
    clerk.open("borrow");
    // Most openings never show it.
    EXPECT_EQ(clerk.screen().findChild<QWidget*>("scanbarcode"), nullptr);
    clerk.press("新增").type("會員代號", "M1").press("barcodebtn").type("條碼編號", "G1").type("條碼編號", "G2");
    EXPECT_FALSE(clerk.isUsable("scanprice"));
    // The price and quantity go to G2, the line scanned last; the line of G1 keeps 1 and 50.
    clerk.press("fixbtn").type("scanprice", "35").type("scanqty", "4").key(Qt::Key_Return);
    EXPECT_THAT(clerk.column("借出數量"), ElementsAre("1", "4"));
    EXPECT_THAT(clerk.column("單價"), ElementsAre("50", "35"));
    EXPECT_EQ(clerk.text("貨品"), "G2");
    clerk.press("barcodebtn");
    EXPECT_FALSE(clerk.isUsable("條碼編號"));
    clerk.press("barcodebtn");
    EXPECT_TRUE(clerk.isUsable("條碼編號"));
    // The panel shown again has forgotten the last scan.
    EXPECT_EQ(clerk.text("貨品"), "");
}

// On a server the names of the lines in sight are read with the member's name; those below are read as they come
// into sight, and a name changed at another desk shows at the next slip shown.
TEST_P(RentalScreens, EachLineShowsTheNameAndUnitOfItsOwnGoods)
{
    // Twelve lines with the three goods in turn, so that a name put on the wrong row shows up at
    // once.
    std::vector<Line> lines;
    for (int round = 0; round < 4; ++round) {
        for (const char* item : {"G1", "G2", "G3"})
            lines.push_back({item, 1});
    }
    lend("B1", "A", lines);
    lend("B2", "A", {{"G3", 1}}, "M2");
    const auto expectNames = [&](const QString& second, const QString& thirdUnit) {
        QStringList names, units;
        for (int round = 0; round < 4; ++round) {
            names << "網球拍" << second << "置物櫃鎖";
            units << "支"
                  << "支" << thirdUnit;
        }
        EXPECT_THAT(clerk.column("品項名稱"), testing::ElementsAreArray(names));
        EXPECT_THAT(clerk.column("單位"), testing::ElementsAreArray(units));
    };
    clerk.open("borrow");
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    expectNames("羽球拍", "");

    // Committed while B1 is on show with the old names, so they must be read again when the clerk
    // comes back to it.
    Transaction elsewhere(db);
    elsewhere.update(goods, {{goods.goodname, "羽毛球拍"}}, goods.goodno == "G2");
    elsewhere.update(goods, {{goods.unit, "個"}}, goods.goodno == "G3");
    elsewhere.commit();
    // The lines' names are read with the lines: a slip of twelve lines of three goods costs what a slip of one does.
    const auto step = [&](const char* command) {
        // The difference of two readings counts the statements of this press alone.
        const EngineCounts before = engineCounts();
        clerk.press(command);
        return (engineCounts() - before).statements;
    };
    const qint64 one = step("下筆");
    EXPECT_EQ(clerk.text("會員名稱"), "林美玲");
    EXPECT_THAT(clerk.column("品項名稱"), ElementsAre("置物櫃鎖"));
    EXPECT_THAT(clerk.column("單位"), ElementsAre("個"));
    // Going back shows the slip of twelve lines, and it has to cost exactly what the slip of one
    // line did.
    EXPECT_EQ(step("上筆"), one);
    expectNames("羽毛球拍", "個");
}

TEST_P(RentalScreens, GoodsAreLentByScanningAndReturnedInPartAndInFull)
{
    site.settings().set(setting::defaultStore, "A");
    clerk.open("borrow").press("新增");
    EXPECT_EQ(clerk.text("租借單號"), "B00001");
    EXPECT_FALSE(clerk.isUsable("租借單號"));
    clerk.type("會員代號", "M1").type("預計歸還日", "2026/03/20");
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    // The barcode 471000 and the number G1 are the same goods, so the second scan raises the line
    // to 2 instead of adding another.
    clerk.press("barcodebtn").type("條碼編號", "471000").type("條碼編號", "G1").type("條碼編號", "G2");
    clerk.type("條碼編號", "X9").acknowledge("無此貨品條碼");
    EXPECT_THAT(clerk.column("品項代號"), ElementsAre("G1", "G2"));
    EXPECT_THAT(clerk.column("借出數量"), ElementsAre("2", "1"));
    EXPECT_THAT(clerk.column("單價"), ElementsAre("50", "0"));
    save();
    EXPECT_THAT(rentalLines(), ElementsAre("B00001 G1 2 0", "B00001 G2 1 0"));
    EXPECT_THAT(db.rows(from(britem)).size(), 2);
    // Lines are numbered from 1 in the order scanned. Returns name a rental line by this number.
    EXPECT_EQ(db.lookUp(britem.pkno, britem.goodno == "G2"), 2);
    EXPECT_EQ(renterOf("G1"), "M1 B00001 2026/03/16 2026/03/20");
    EXPECT_EQ(quantityAt("A", "G1"), 8);
    expectInStep();

    clerk.open("retbor").press("新增").type("租借單號", "B00001").press("bringin");
    EXPECT_EQ(clerk.text("會員代號"), "M1");
    // Bringing in fills the return with what is still out on the rental; the clerk then types what
    // comes back now.
    EXPECT_THAT(clerk.column("未還數量"), ElementsAre("2", "1"));
    clerk.typeCell(0, "本次還貨", "1");
    save();
    EXPECT_THAT(rentalLines(), ElementsAre("B00001 G1 2 1 N", "B00001 G2 1 0"));
    // The line of G2 was brought in but got no quantity, so it is not stored.
    EXPECT_THAT(db.rows(from(retitem)).size(), 1);
    EXPECT_EQ(renterOf("G1"), "");
    expectInStep();

    clerk.press("新增").type("租借單號", "B00001").press("bringin");
    // The piece of G1 is the second of two, so both lines close.
    clerk.typeCell(0, "本次還貨", "1").typeCell(1, "本次還貨", "1");
    save();
    EXPECT_THAT(rentalLines(), ElementsAre("B00001 G1 2 2 Y", "B00001 G2 1 1 Y"));
    expectInStep();
    clerk.press("新增").type("租借單號", "B00001").press("bringin").acknowledge("無此租借單未還貨資料");
    // Nothing was brought in, so the return just begun is dropped before the next screen opens.
    clerk.press("還原");

    // The rental edited: another store and a line more; then deleted.
    clerk.open("borrow")
        .press("修改")
        .choose("庫別代號", "B")
        .typeCell(2, "品項代號", "G3")
        .typeCell(2, "借出數量", "4");
    clerk.press("存檔");
    // Nothing of G1 and G2 is out any more, and the new line takes its 4 from the new store.
    EXPECT_EQ(quantityAt("B", "G3"), -4);
    EXPECT_EQ(renterOf("G3"), "M1 B00001 2026/03/16 2026/03/20");
    expectInStep();
    clerk.press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_THAT(rentalLines(), IsEmpty());
    EXPECT_EQ(renterOf("G3"), "");
    // Deleting the rental gives back the 4 of G3 that were still out.
    EXPECT_EQ(quantityOf("G3"), 10);
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(RentalScreens, NamesShowAsStoredOnceTheClerkActsOrAnythingIsWritten)
{
    lend("B1", "A", {{"G1", 1}});
    clerk.open("borrow");
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    EXPECT_THAT(clerk.column("品項名稱"), ElementsAre("網球拍"));
    EXPECT_THAT(clerk.column("單位"), ElementsAre("支"));
    // Member and goods change in one transaction, so a screen does not see one without the other.
    // It takes the database to write through, which lets the same change come from this
    // workstation or from another.
    const auto rename = [](Database& data, const QString& member, const QString& item, const QString& unit = "支") {
        Transaction tx(data);
        tx.update(ctm, {{ctm.ctmname, member}}, ctm.ctmno == "M1");
        tx.update(goods, {{goods.goodname, item}, {goods.unit, unit}}, goods.goodno == "G1");
        tx.commit();
    };
    // Another workstation renames them: the slip shows the new names at the clerk's next button or key, and the
    // goods' unit, read with its name, along with it.
    Database other(site.location(), db.containers());
    rename(other, "王大明", "網球拍甲", "把");
    clerk.press("修改");
    EXPECT_EQ(clerk.text("會員名稱"), "王大明");
    EXPECT_THAT(clerk.column("品項名稱"), ElementsAre("網球拍甲"));
    EXPECT_THAT(clerk.column("單位"), ElementsAre("把"));
    // Typed before the next renaming: fetching the names again must not lose what the clerk has
    // entered, as the last check of the test confirms.
    clerk.type("備註", "x");
    rename(other, "王中明", "網球拍乙");
    clerk.type("預計歸還日", "2026/03/31");
    EXPECT_EQ(clerk.text("會員名稱"), "王中明");
    // A write at this one shows at the next refresh, whatever started it.
    rename(db, "王小明", "網球拍");
    // No key or button here, just a refresh, to show that the write alone is enough to have the
    // names read again.
    clerk.run([this] { clerk.screen().refresh(); });
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    EXPECT_THAT(clerk.column("品項名稱"), ElementsAre("網球拍"));
    clerk.press("存檔");
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 1 0"));
    // The note typed while the names changed has reached the slip.
    EXPECT_EQ(db.lookUp(borrow.rem, borrow.tradeno == "B1"), "x");
}

TEST_P(RentalScreens, SearchesFillTheirCriteriaFromATypedNumber)
{
    lend("B1", "A", {{"G1", 1}});
    lend("B2", "A", {{"G2", 1}}, "M2");
    // M9 is not on file, which keeps B3 out of the list further down.
    lend("B3", "A", {{"G3", 1}}, "M9");
    {
        Transaction tx(db);
        tx.update(borrow, {{borrow.tradedate, Date(2026, 3, 1)}}, borrow.tradeno == "B2");
        tx.commit();
    }
    // A typed number fills in the other criteria from its slip and locks the member.
    clerk.open("borrow").press("查詢").type("租借單號", "B2");
    EXPECT_EQ(clerk.text("會員代號"), "M2");
    EXPECT_EQ(clerk.text("tradedate_from"), "2026/03/01");
    EXPECT_FALSE(clerk.isUsable("會員代號"));
    // The starting date filled in from B2, 1 March, stays when number and member are cleared, so
    // the period covers both slips.
    clerk.type("租借單號", "").type("會員代號", "").type("tradedate_to", "2026/03/16").press("確定");
    // In date order, and without the slip of a member who is not on file.
    EXPECT_THAT(clerk.column("租借單號"), ElementsAre("B2", "B1"));
    clerk.pick("B2");
    EXPECT_EQ(clerk.text("租借單號"), "B2");
    // Leaving the list after a search moves the screen from B2 to B1, whereas leaving the search
    // box itself keeps the slip on show.
    clerk.press("查詢").press("確定").press("離開");
    EXPECT_EQ(clerk.text("租借單號"), "B1");
    clerk.press("查詢").press("離開");
    EXPECT_EQ(clerk.text("租借單號"), "B1");
    clerk.press("nextbtn").press("查詢").type("租借單號", "B7").acknowledge("此資料不在檔內");
    EXPECT_EQ(clerk.text("會員代號"), "");
    clerk.press("確定");
    EXPECT_EQ(clerk.text("租借單號"), "B1");

    // The returns are numbered against the order of their rentals, so B2 before B1 shows that the
    // list goes by return.
    giveBack("R1", "B2", "A", {{"G2", 1}});
    giveBack("R2", "B1", "A", {{"G1", 1}});
    clerk.open("retbor").press("nextbtn");
    EXPECT_EQ(clerk.text("歸還單號"), "R2");
    clerk.press("browbtn");
    EXPECT_THAT(clerk.column("租借單號"), ElementsAre("B2", "B1"));
    clerk.press("離開");
    EXPECT_EQ(clerk.text("歸還單號"), "R1");
}

TEST_P(RentalScreens, TheBrowseListByNameFollowsTheMembersWhoeverWritesThem)
{
    // With this set, saving the member below needs no answer to a question.
    site.settings().set(setting::noContinueQuestion, true);
    lend("B1", "A", {{"G1", 1}});
    lend("B2", "A", {{"G2", 1}}, "M2");
    lend("B3", "A", {{"G3", 1}}, "M9");
    const auto expectOrder = [&](const std::vector<QString>& numbers, const std::vector<QString>& names) {
        clerk.open("lookbrwbrs").choose("排序欄位", "會員名稱");
        EXPECT_THAT(clerk.column("借貨單號"), testing::ElementsAreArray(numbers));
        EXPECT_THAT(clerk.column("會員名稱"), testing::ElementsAreArray(names));
        clerk.press("離開");
    };
    // A slip whose member is not on file has a blank name and comes first. 王 before 林 agrees with
    // the stroke counts, 4 and 8; by code point 林 would come first.
    expectOrder({"B3", "B1", "B2"}, {"", "王小明", "林美玲"});
    // One member changes through the screen and one is added straight to the table, and the list
    // has to follow both.
    clerk.open("meb", {.key = "M1"}).press("修改").type("ctmname", "陳大文").press("存檔");
    addRow(ctm, {{ctm.ctmno, "M9"}, {ctm.ctmname, "丁一"}});
    expectOrder({"B3", "B2", "B1"}, {"丁一", "林美玲", "陳大文"});
}

// The list reads only the columns that it shows and sorts by; the slip chosen comes whole, with its member's telephone,
// and one deleted meanwhile is refused.
TEST_P(RentalScreens, TheBrowseListHandsBackTheWholeSlipItChose)
{
    lend("B1", "A", {{"G1", 1}});
    lend("B2", "A", {{"G2", 1}}, "M2");
    const auto elsewhere = [this](const std::function<void(Transaction&)>& change) {
        Transaction tx(db);
        change(tx);
        tx.commit();
    };
    clerk.open("lookbrwbrs").choose("排序欄位", "會員名稱");
    // Both changes come after the list was read, so it still offers B1 and knows nothing of the
    // new telephone.
    elsewhere([](Transaction& tx) {
        tx.update(ctm, {{ctm.tel1, "02-7"}}, ctm.ctmno == "M2");
        tx.remove(borrow, borrow.tradeno == "B1");
    });
    clerk.pick("B1").acknowledge("本筆資料已被其他使用者刪除");
    // The refusal leaves the list open without a result, so the clerk can choose another slip.
    EXPECT_FALSE(clerk.result());
    clerk.type("速查", "林").pick("B2");
    const Row chosen = clerk.result().value().row;
    EXPECT_EQ(chosen[borrow.stno], "A");
    EXPECT_EQ(chosen[ctm.ctmname], "林美玲");
    // The telephone written after the list was opened shows that the slip is read at the moment of
    // choosing.
    EXPECT_EQ(chosen[ctm.tel1], "02-7");
}

// On a server the stores are read with the names of the slip on show.
TEST_P(RentalScreens, TheStoreBoxOpensOnTheSlipsStoreAmongAllTheStores)
{
    lend("B1", "B", {{"G1", 1}});
    clerk.open("borrow");
    EXPECT_EQ(clerk.text("庫別代號"), "B  分倉");
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    const auto* box = clerk.screen().findChild<QComboBox*>("stno");
    // The loop below goes through the pointer, so the test must stop here if the box is not found.
    ASSERT_NE(box, nullptr);
    QStringList stores;
    for (int index = 0; index < box->count(); ++index)
        stores << box->itemText(index);
    // A blank entry comes first, for slips without a store.
    EXPECT_THAT(stores, ElementsAre("", "A  總倉", "B  分倉"));
}

TEST_P(RentalScreens, ACopiedLineLendsAnewUnderANumberOfItsOwn)
{
    lend("B1", "A", {{"G1", 2}});
    giveBack("R1", "B1", "A", {{"G1", 2}});
    // Ctrl+D copies the line that the cursor is on, here one that is fully returned.
    clerk.open("borrow").press("修改").goToCell(0, "借出數量").key(Qt::Key_D, Qt::ControlModifier);
    // The copy starts with 0 returned. With the 2 copied along, it would be closed at once
    // although its goods are going out now.
    EXPECT_THAT(clerk.column("歸還數量"), ElementsAre("2", "0"));
    clerk.press("存檔");
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 2 2 Y", "B1 G1 2 0"));
    EXPECT_THAT(clerk.column("序"), ElementsAre("1", "2"));
    // The first line is closed and the copy is open, so G1 counts as rented again.
    EXPECT_EQ(renterOf("G1"), "M1 B1 2026/03/16 2026/03/23");
    expectInStep();
}

TEST_P(RentalScreens, AConsoleBeginsASlipForItsMember)
{
    site.settings().set(setting::defaultStore, "0000000000");
    clerk.open("borrow", {.cell = {6, 1}, .member = "M2", .startNew = true});
    EXPECT_EQ(clerk.text("會員代號"), "M2");
    EXPECT_EQ(clerk.text("庫別代號"), "");
    // Answering Yes begins another slip at once, and it has the member again.
    clerk.typeCell(0, "品項代號", "G1").typeCell(0, "借出數量", "1").press("存檔").answer("是否繼續", Answer::Yes);
    EXPECT_EQ(clerk.text("會員代號"), "M2");
    EXPECT_EQ(quantityAt("", "G1"), -1);
    // The slip begun by that answer must be dropped before the screen can be left.
    clerk.press("還原").press("離開");
    clerk.open("borrow", {.startNew = true});
    // Without a member handed over, a new slip starts with the field empty, so M2 is not carried
    // over from the earlier opening.
    EXPECT_EQ(clerk.text("會員代號"), "");
}

TEST_P(RentalScreens, TheBringInHandsBackTheTickedLines)
{
    lend("B1", "A", {{"G1", 3}, {"G2", 1}});
    lend("B2", "A", {{"G1", 1}}, "M2");
    giveBack("R1", "B1", "A", {{"G1", 1}});
    clerk.open("gbadd", {.member = "M1"}).press("bringin");
    EXPECT_THAT(clerk.column("品項代號"), ElementsAre("G1", "G2"));
    // Offered is what is still out: 3 less the 1 returned, and 1.
    EXPECT_THAT(clerk.column("本次還貨"), ElementsAre("2", "1"));
    // With no member given, the open lines of both members are listed.
    clerk.type("會員代號", "").press("bringin");
    EXPECT_THAT(clerk.column("租借單號"), ElementsAre("B1", "B1", "B2"));
    clerk.typeCell(2, "選擇", "V").press("確定");
    // The lines come in the open-typed part of the result, and the cast throws if it holds
    // anything but Rows.
    const Rows chosen = std::any_cast<Rows>(clerk.result()->more);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][retitem.otradeno], "B2");
    // The line carries the rental's number and the number of the line in it, which is what a
    // return needs to reach it.
    EXPECT_EQ(chosen[0][retitem.bpkno], 1);

    // A barcode that fits a line hands it back at once, without 確定.
    clerk.open("gbadd", {.member = "M1"}).type("條碼編號", "4710002");
    ASSERT_TRUE(clerk.result());
    EXPECT_EQ(std::any_cast<Rows>(clerk.result()->more)[0][retitem.goodno], "G2");
}

} // namespace
} // namespace kesta

namespace kesta {
namespace {

TEST_P(RentalScreens, GoodsReturnedOnAnotherRentalStayWithTheirRenter)
{
    lend("B1", "A", {{"G1", 1}});
    lend("B2", "A", {{"G2", 1}}, "M2");
    clerk.open("retbor").press("新增").type("租借單號", "B2").press("bringin");
    // G1 is typed by hand into a return for B2, although it is out on B1.
    clerk.typeCell(0, "本次還貨", "1").typeCell(1, "品項代號", "G1").typeCell(1, "本次還貨", "1");
    save();
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G1 1 0", "B2 G2 1 1 Y"));
    EXPECT_THAT(clerk.column("未還數量"), ElementsAre("0", "0"));
    // B2 holds no G1, so the typed line shows 0 lent.
    EXPECT_THAT(clerk.column("借出數量"), ElementsAre("1", "0"));
    // The typed line puts one piece into stock, 9 to 10, but B1 is still open, so M1 stays the
    // renter and G1 is refused as not free.
    EXPECT_EQ(quantityOf("G1"), 10);
    EXPECT_EQ(renterOf("G1"), "M1 B1 2026/03/16 2026/03/23");
    EXPECT_EQ(renterOf("G2"), "");
    EXPECT_TRUE(isStillFree(db, "G1").refused());
    expectInStep();
}

TEST_P(RentalScreens, ADeletedReturnTakesBackOnlyFromTheLineItReached)
{
    lend("B1", "A", {{"G2", 1}});
    clerk.open("retbor").press("新增").type("租借單號", "B1").press("bringin");
    // B1 has no G1 at this time, so the second line reaches no rental line.
    clerk.typeCell(0, "本次還貨", "1").typeCell(1, "品項代號", "G1").typeCell(1, "本次還貨", "1");
    save();
    // The rental gets a line of the same goods after the return was stored. That must not tie the
    // two together.
    clerk.open("borrow").press("修改").typeCell(1, "品項代號", "G1").typeCell(1, "借出數量", "2").press("存檔");
    clerk.open("retbor").press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    EXPECT_THAT(rentalLines(), ElementsAre("B1 G2 1 0 N", "B1 G1 2 0"));
    // G1 goes from 10 to 11 with the typed return, to 9 when 2 are lent and to 8 when the return
    // is deleted, and the new line keeps 0 returned.
    EXPECT_EQ(quantityOf("G1"), 8);
    expectInStep();
}

TEST_P(RentalScreens, TheReturnsOfADeletedRentalMoveNothingMoreAndReachNoLineUnderItsNumberGivenAgain)
{
    // Lets the clerk type the rental number, so that X1 can be given a second time.
    site.settings().set(setting::rentalNumbers.mode, '1');
    const auto rentOut = [&](Decimal quantity) {
        clerk.open("borrow").press("新增").type("租借單號", "X1").type("會員代號", "M1").choose("庫別代號", "A");
        clerk.typeCell(0, "品項代號", "G1").typeCell(0, "借出數量", quantity.toString());
        save();
    };
    rentOut(3);
    clerk.open("retbor").press("新增").type("租借單號", "X1").press("bringin").typeCell(0, "本次還貨", "2");
    save();
    clerk.open("borrow").press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    // 3 went out and 2 came back, which made 9. The delete gives back the last one.
    EXPECT_EQ(quantityOf("G1"), 10);
    expectInStep();

    // Changing 2 to 1 would take a piece out of stock on a living rental. Here the delete has
    // settled the rental, so the stock stays at 10.
    clerk.open("retbor").press("修改").typeCell(0, "本次還貨", "1").press("存檔");
    EXPECT_THAT(clerk.column("借出數量"), ElementsAre("0"));
    EXPECT_EQ(quantityOf("G1"), 10);
    expectInStep();

    rentOut(2);
    clerk.open("retbor").press("刪除").answer("確定刪除本筆資料", Answer::Yes);
    // The new X1 has the same number, goods and line number as the deleted one, yet the old return
    // must not count against it. Otherwise the line would fall below 0 returned and the stock to
    // 7.
    EXPECT_THAT(rentalLines(), ElementsAre("X1 G1 2 0"));
    EXPECT_EQ(quantityOf("G1"), 8);
    expectInStep();
}

} // namespace
} // namespace kesta
