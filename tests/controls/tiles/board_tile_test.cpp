/*
 * Drives a rental board of two tiles through the real rental dialogs and checks each face's text
 * and colours along with the stored goods row. Clicking a free tile lends the goods to a member,
 * clicking it again takes them back, and the face follows the tile's state after each. The
 * placeholder beside it shows the plain, unfilled look for comparison.
 */
#include "controls/tiles/board_tile.h"
#include "framework/controls/layout.h"
#include "framework/controls/theme.h"
#include "framework/screens/screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "members/screens/members_screens.h"
#include "rentals/screens/rentals_screens.h"
#include "schema/schema.h"
#include "support/clerk/clerk.h"

#include <QAbstractButton>

namespace kesta::tiles {

class BoardTile : public SiteTest {
protected:
    BoardTile()
    {
        // The test types and reads dates as 2026/03/31, which needs this order.
        site.settings().set(setting::dateOrder, DateOrder::YearMonthDay);
        site.settings().set(setting::rentalNumbers.prefix, "B");
        site.settings().set(setting::returnNumbers.prefix, "R");
        addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}});
        addRow(stock, {{stock.stno, "A"}, {stock.stname, "總倉"}});
        addRow(goods, {{goods.goodno, "G1"}, {goods.goodname, "網球拍"}, {goods.quantity, 10}, {goods.omark, 1}});
        // The quantity in warehouse A agrees with the total of 10 on the goods row.
        addRow(dgoods, {{dgoods.stno, "A"}, {dgoods.goodno, "G1"}, {dgoods.quantity, 10}});
    }

    // Faces come in the order of the layout: 0 is the tile, 1 the placeholder. They are looked up
    // anew for each use.
    QList<QAbstractButton*> faces() { return clerk.screen().findChildren<QAbstractButton*>("gobj"); }
    Clerk& click(int n)
    {
        // The click goes through run() because it opens a dialog that the clerk must then be able
        // to fill in.
        return clerk.run([this, n] { faces()[n]->click(); });
    }

    std::shared_ptr<RentalTile> tile = boardTile({.goodsCode = "G1", .goodsName = "網球拍", .rgb = "255,148,40"});
    std::shared_ptr<RentalTile> placeholder =
        boardTile({.goodsCode = "G1", .goodsName = "網球拍", .isFree = false, .placeholder = true});
    // Declared after the tiles because its board screen uses them; the clerk is thus destroyed
    // first.
    Clerk clerk{*this,
                {addRentalScreens, addMasterDataScreens, addMemberScreens, [this](Registry& registry) {
                     registry.add("board", [this] {
                         return Dialog{.caption = "租借看板", .form = Horizontal{mgobj(tile), mgobj(placeholder)}};
                     });
                 }}};
};
KESTA_ON_BOTH_ENGINES(BoardTile);

TEST_P(BoardTile, LendsAndTakesBackThroughTheRentalDialogs)
{
    clerk.open("board");
    EXPECT_EQ(tile->colour, QColor(255, 148, 40));
    // A filled background marks goods that are free; once lent, the face loses it.
    EXPECT_TRUE(faces()[0]->autoFillBackground());
    EXPECT_EQ(faces()[1]->text(), "貨號:G1\n貨名:網球拍");
    EXPECT_FALSE(faces()[1]->autoFillBackground());

    click(0).type("會員代號", "M1").type("預計歸還日", "2026/03/31").press("確定");
    EXPECT_EQ(faces()[0]->text(), "貨號:G1\n貨名:網球拍\n會員:M1/王小明\n預計歸還:2026/03/31");
    EXPECT_FALSE(faces()[0]->autoFillBackground());
    EXPECT_EQ(db.lookUp(goods.ctmno, goods.goodno == "G1"), "M1");

    // On a lent tile the same click opens the return, which needs no more than a confirmation and
    // clears the member on the tile and in the table.
    click(0).press("確定");
    EXPECT_EQ(faces()[0]->text(), "貨號:G1\n貨名:網球拍");
    EXPECT_TRUE(tile->memberCode.isEmpty());
    EXPECT_EQ(db.lookUp(goods.ctmno, goods.goodno == "G1"), "");

    // A face keeps its tile's colour, with the text in the theme's, through every refresh, and takes a new one.
    const auto colours = [this](int n) {
        const QPalette& palette = faces()[n]->palette();
        return std::pair(palette.color(QPalette::Button), palette.color(QPalette::ButtonText));
    };
    EXPECT_EQ(colours(0), std::pair(QColor(255, 148, 40), colour::text));
    EXPECT_EQ(colours(1), std::pair(QColor(Qt::white), colour::text));
    tile->colour = QColor(0, 128, 255);
    // A colour set on the tile reaches the face with the next refresh.
    clerk.run([this] { clerk.screen().refresh(); });
    EXPECT_EQ(colours(0), std::pair(QColor(0, 128, 255), colour::text));
}

TEST(BoardTileColour, ReadsThreeNumbersOrStaysWhite)
{
    EXPECT_EQ(boardTile({.rgb = "0, 128 ,255"})->colour, QColor(0, 128, 255));
    // One number above 255 spoils the whole colour; it is not cut down to the limit. Spaces around
    // numbers, as above, do no harm.
    EXPECT_EQ(boardTile({.rgb = "300,1,1"})->colour, QColor(Qt::white));
    EXPECT_EQ(boardTile({.rgb = "red"})->colour, QColor(Qt::white));
}

} // namespace kesta::tiles
