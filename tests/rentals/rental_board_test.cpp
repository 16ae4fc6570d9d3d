/*
 * Drives the rental board through the clerk, by tile clicks, keys and buttons, and checks both
 * what the tiles show and what was posted. The helpers look the tiles and the page label up afresh
 * at each call, so an expectation sees the page as the last action left it. Slips posted with lend
 * while the board is open play the part of another desk.
 */
#include "framework/controls/theme.h"
#include "framework/library/numbering.h"
#include "rentals/rentals_fixture.h"

#include <QAbstractButton>
#include <QApplication>

namespace kesta {
namespace {

class RentalBoard : public RentalsTest {
protected:
    QList<QAbstractButton*> tiles() { return clerk.screen().findChildren<QAbstractButton*>("gobj"); }
    QStringList shown()
    {
        // Takes the first line of a tile and drops its three-character caption: "貨號:G1" gives
        // "G1". Tiles without text are empty places and are skipped, so the size of the result is
        // the number of items on the page.
        QStringList texts;
        for (QAbstractButton* tile : tiles()) {
            if (!tile->text().isEmpty())
                texts << tile->text().section('\n', 0, 0).mid(3);
        }
        return texts;
    }
    Clerk& click(int tile)
    {
        // The tile is looked up inside the run, by its place on the page at that moment.
        return clerk.run([this, tile] { tiles()[tile]->click(); });
    }
    QString pageLabel()
    {
        for (QLabel* label : clerk.screen().findChildren<QLabel*>()) {
            if (label->text().startsWith("目前頁數:"))
                return label->text();
        }
        return {};
    }
};
KESTA_ON_BOTH_ENGINES(RentalBoard);

TEST_P(RentalBoard, LendsAndTakesBackOneItemAtATime)
{
    clerk.open("brcontrol").tabTo("gobj");
    EXPECT_EQ(tiles().size(), 56);
    // The tile that Tab has come to is framed, the others not.
    const auto framed = [this](int tile) {
        // One pixel in from the left edge and halfway down lies on the frame and clear of the
        // text.
        const QImage picture = tiles()[tile]->grab().toImage();
        return picture.pixelColor(1, picture.height() / 2) == colour::accent;
    };
    EXPECT_TRUE(framed(0));
    EXPECT_FALSE(framed(1));
    EXPECT_THAT(shown(), ElementsAre("G1", "G2"));
    EXPECT_EQ(pageLabel(), "目前頁數:1/1");
    clerk.press("下頁").acknowledge("已為最後頁").press("上頁").acknowledge("已為最前頁");

    // The refusal leaves the slip open under its number, so the clerk can go on and fill in the
    // member.
    click(0).press("確定").acknowledge("會員代號未輸入");
    EXPECT_EQ(clerk.text("租借單號"), "B00001");
    clerk.type("會員代號", "M1").type("預計歸還日", "2026/03/31").press("確定");
    EXPECT_EQ(tiles()[0]->text(), "貨號:G1\n貨名:網球拍\n會員:M1/王小明\n有效止日:2026/03/31");
    EXPECT_THAT(rentalLines(), ElementsAre("B00001 G1 1 0"));
    // The board lends without a store, so the stock row of the blank store goes to -1.
    EXPECT_EQ(quantityAt("", "G1"), -1);
    expectInStep();

    // A click on a lent tile brings up its slip, and the same button now takes the item back.
    click(0);
    EXPECT_EQ(clerk.text("租借單號"), "B00001");
    EXPECT_EQ(clerk.text("會員名稱"), "王小明");
    clerk.press("確定");
    EXPECT_EQ(tiles()[0]->text(), "貨號:G1\n貨名:網球拍");
    EXPECT_THAT(rentalLines(), ElementsAre("B00001 G1 1 1 Y"));
    EXPECT_EQ(db.lookUp(retbor.otradeno, retbor.tradeno == "R00001"), "B00001");
    expectInStep();

    // Another desk lends the second item first.
    lend("B00009", "A", {{"G2", 1}}, "M2");
    // The tile still showed G2 as free when it was clicked. The refusal comes on confirming, and
    // the tile then shows who has it.
    click(1).type("會員代號", "M1").press("確定").acknowledge("已被借出");
    EXPECT_EQ(tiles()[1]->text(), "貨號:G2\n貨名:羽球拍\n會員:M2/林美玲\n有效止日:2026/03/23");
    // The two are B00001 and B00009. The refused slip stored nothing and used up no number, so
    // B00002 is still the next.
    EXPECT_EQ(db.count(from(borrow)), 2);
    EXPECT_EQ(peekNumber(site, numbering::rental()), "B00002");
    expectInStep();
}

TEST_P(RentalBoard, ArrowsMoveTheFrameOverTheTilesAsTheyAreLaidOut)
{
    // Tiles count row by row, so a place is row times 8 plus column: from 9, eight steps right
    // stop at 15 after six, and eight steps down from there stop at 55 after five.
    clerk.open("brcontrol").tabTo("gobj");
    // Eight across and seven down; at an edge the frame stays where it is.
    const std::vector<std::tuple<Qt::Key, int, int>> walk = {
        {Qt::Key_Left, 1, 0},  {Qt::Key_Up, 1, 0},     {Qt::Key_Right, 1, 1},
        {Qt::Key_Down, 1, 9},  {Qt::Key_Right, 8, 15}, {Qt::Key_Down, 8, 55},
        {Qt::Key_Left, 1, 54}, {Qt::Key_Up, 7, 6},     {Qt::Key_Left, 5, 1},
    };
    // Each entry starts from where the one before it left the frame.
    for (const auto& [key, times, tile] : walk) {
        for (int n = 0; n < times; ++n)
            clerk.key(key);
        EXPECT_EQ(tiles().indexOf(QApplication::focusWidget()), tile) << "after " << times << " of key " << key;
    }
    clerk.key(Qt::Key_Return);
    EXPECT_EQ(clerk.text("租借貨品"), "G2");
}

TEST_P(RentalBoard, PagesByGoodsCodeAndKind)
{
    // With G1 and G2 these make 57 items, one more than a page holds. The zeros keep the codes in
    // number order, so that P055 is the one left over.
    for (int n = 1; n <= 55; ++n)
        addRow(goods, {{goods.goodno, QString("P%1").arg(n, 3, 10, QChar('0'))},
                       {goods.omark, 1},
                       {goods.kindno, n <= 3 ? "K1" : ""}});
    addRow(kind, {{kind.kindno, "K1"}});
    clerk.open("brcontrol");
    EXPECT_EQ(pageLabel(), "目前頁數:1/2");
    EXPECT_EQ(shown().size(), 56);
    clerk.press("下頁");
    EXPECT_THAT(shown(), ElementsAre("P055"));
    EXPECT_EQ(pageLabel(), "目前頁數:2/2");
    // After a turn the free item is filled white and the empty places are not; all write in the theme's colour.
    EXPECT_TRUE(tiles()[0]->autoFillBackground());
    EXPECT_FALSE(tiles()[1]->autoFillBackground());
    for (QAbstractButton* tile : {tiles()[0], tiles()[1]})
        EXPECT_EQ(std::pair(tile->palette().color(QPalette::Button), tile->palette().color(QPalette::ButtonText)),
                  std::pair(QColor(Qt::white), colour::text));
    clerk.press("下頁").acknowledge("已為最後頁").press("上頁");
    EXPECT_EQ(shown().first(), "G1");
    EXPECT_EQ(pageLabel(), "目前頁數:1/2");
    // Each button answers its letter.
    for (const auto& [letter, page] : {std::pair(Qt::Key_L, "2/2"), std::pair(Qt::Key_I, "1/2"),
                                       std::pair(Qt::Key_K, "2/2"), std::pair(Qt::Key_J, "1/2")}) {
        // With two pages, each letter has to turn to the other one, so a key that does nothing
        // fails here.
        clerk.key(letter, Qt::AltModifier);
        EXPECT_EQ(pageLabel(), QString("目前頁數:") + page);
    }
    clerk.press("最後");
    EXPECT_THAT(shown(), ElementsAre("P055"));
    // Chosen while the last page is on show: the shorter list has to start again at its first
    // page.
    clerk.choose("貨品類別", "K1");
    EXPECT_THAT(shown(), ElementsAre("P001", "P002", "P003"));
    EXPECT_EQ(pageLabel(), "目前頁數:1/1");
}

} // namespace
} // namespace kesta
