/*
 * Touches timed and point tiles against the database without any screen, and checks the lines and
 * totals left in the host. A touch looks the item up in the local tables or their twins, adds a
 * line and totals the slip into the host's boxes. With the second screen switched on, the slip
 * also goes to DBF files, which the first test reads back.
 */
#include "controls/tiles/timed_tiles.h"
#include "platform/files/dbf.h"
#include "tiles_fixture.h"

#include <QDir>

namespace kesta::tiles {

namespace {
const auto& g = localTables().goods;
const auto& l = opitem_v;
} // namespace

class TimedTiles : public TileTest {};
KESTA_ON_BOTH_ENGINES(TimedTiles);

TEST_P(TimedTiles, TotalTheTimeInMinutesAndHours)
{
    auto& s = site.settings();
    s.set(setting::timed::secondScreen, true);
    addGoods("H30", 300, {{g.tunitqty, 30}, {g.scost, 100}, {g.cost, 120}});
    addGoods("H45", 450, {{g.tunitqty, 45}});
    addGoods("OFF", 100, {{g.stopmark, 1}});
    const auto& c = localTables().ctm;
    addRow(c, {{c.ctmno, "V1"}, {c.ctmname, "王小明"}, {c.vipno, "VIP9"}, {c.prepay, 500}});
    host.header[outp_v.ctmno] = "V1";
    host.setBox(Box::Key, "V1");
    host.setBox(Box::InvoiceKind, "三聯");
    host.header[outp_v.taxrate] = Decimal(10);

    touchTile({"H30"}, timedTile());
    touchTile({"H30"}, timedTile());
    ASSERT_EQ(host.lines.size(), 2);
    EXPECT_EQ(number(0, l.tunitqty), 30);
    EXPECT_EQ(number(0, l.cost), 120);
    // Takes a line off behind the tiles' back. The next total is 30 + 45 = 75, not 105, so it is
    // counted from the lines still there.
    host.lines.removeAt(1);
    touchTile({"H45"}, timedTile());
    EXPECT_EQ(host.box(Box::TotalQuantity), Value(Decimal(75)));
    // 75 minutes / 60 = 1.25 hours.
    EXPECT_EQ(host.box(Box::TotalInHours), Value("(1.25)"));
    // The tax is added on top: 10% of 300 + 450 is 75.
    EXPECT_EQ(host.box(Box::Tax), Value(Decimal(75)));

    // The expected message is announced before the touch that raises it; a stopped item adds no
    // line.
    expectMessage("此品項目前停用狀態");
    touchTile({"OFF"}, timedTile());
    EXPECT_EQ(host.lines.size(), 2);

    const QDir screen(folder.path());
    const DbfTable summary = readDbf(screen.filePath(secondScreen::summaryFile));
    EXPECT_EQ(summary.records[0][summary.indexOf(u"vipno")], Value("VIP9"));
    EXPECT_EQ(summary.records[0][summary.indexOf(u"itemcount")], Value(Decimal(2)));
    const DbfTable rows = readDbf(screen.filePath(secondScreen::linesFile));
    // Three rows for a slip of two lines: the removed H30 stays in the file as the second row with
    // its delmark set.
    ASSERT_EQ(rows.records.size(), 3u);
    EXPECT_EQ(rows.records[1][rows.indexOf(u"delmark")], Value(Decimal(1)));
    EXPECT_EQ(rows.records[2][rows.indexOf(u"tunitqty")], Value(Decimal(45)));
}

TEST_P(TimedTiles, GiveAndTakePoints)
{
    addGoods("G", 10, {{g.pointtype, 2}, {g.pointqty, 20}, {g.pgoodno, "PARENT"}});
    addGoods("T", 0, {{g.pointtype, 3}, {g.pointqty, 50}});
    addGoods("N", 5, {{g.pointtype, 1}, {g.pointqty, 99}});
    // The point type sets the sign: type 2 counts as +20, type 3 as -50 and type 1 as 0 despite
    // its 99. The total is 20 - 50 - 50 + 0 = -80.
    for (const char* code : {"G", "T", "T", "N"})
        touchTile({code}, pointTile());
    EXPECT_EQ(number(0, l.pointqty), 20);
    EXPECT_EQ(text(0, l.goodno2), "PARENT");
    EXPECT_EQ(number(1, l.pointqty), -50);
    EXPECT_EQ(number(3, l.pointqty), 0);
    EXPECT_EQ(host.box(Box::TotalQuantity), Value(Decimal(-80)));
    // Points are not time, so the hours box is never even created.
    EXPECT_EQ(host.boxes.count(Box::TotalInHours), 0u);

    const TextTileLook look = refreshTextTile(site, {"G", "點數", {}, 10, 20}, true);
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.figure, "20");
    EXPECT_EQ(look.labelFontSize, 12);
    // A code of one space counts as an empty tile.
    EXPECT_FALSE(refreshTextTile(site, {" "}, false).shown);
    EXPECT_EQ(refreshTextTile(site, {"G"}, false).figure, "");
}

TEST_P(TimedTiles, ReadTheTwinsAndEndOnTheirFailure)
{
    const auto& t = twinTables();
    addGoods(t, "S", 200, {{t.goods.tunitqty, 60}});
    host.overSql = true;
    touchTile({"S"}, timedTile());
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(host.box(Box::CurrentName), Value("品項S"));
    EXPECT_EQ(host.box(Box::TotalInHours), Value("(1.00)"));

    breakTwin(db, t.goods);
    // A single attempt, so that the broken twin is reported at once; the slip keeps its one line.
    site.settings().set(setting::lookupAttempts, 1);
    expectMessage("無法建立通道");
    touchTile({"S"}, timedTile());
    EXPECT_EQ(host.lines.size(), 1);
}

} // namespace kesta::tiles
