/*
 * Builds one counter with sale, SQL, weighing and text tiles over the fixture's host, then clicks
 * their faces through the clerk. The tests read two sides: the child widgets inside a face, for
 * what it shows, and the host's lines and boxes, for what a touch did. Flags on the host and site
 * settings decide how faces are drawn, so a test that changes them on an open counter refreshes
 * the screen before looking again.
 */
#include "controls/tiles/tile_faces.h"
#include "framework/controls/layout.h"
#include "framework/screens/screens.h"
#include "support/clerk/clerk.h"
#include "tiles_fixture.h"

#include <QAbstractButton>
#include <QLabel>

namespace kesta::tiles {

namespace {
const auto& g = localTables().goods;
} // namespace

/// A counter that places a tile of each kind over the fixture's host, the text tiles in a control with its own label.
class TileFaces : public TileTest {
protected:
    TileFaces()
    {
        addGoods("A", 35, {{g.tunitqty, 30}});
        addGoods("B", 55);
    }

    // Tiles of one kind share an object name, so n picks among them in the order they were placed:
    // for "thobj", 0 is the tea and 1 the empty tile.
    QAbstractButton* face(const QString& name, int n = 0)
    {
        return clerk.screen().findChildren<QAbstractButton*>(name).at(n);
    }
    // isVisibleTo asks whether the child would show if the tile did, so the answer does not depend
    // on the window being on screen. The member must exist, as the pointer is not tested.
    bool shows(QWidget* tile, const char* member) { return tile->findChild<QWidget*>(member)->isVisibleTo(tile); }
    QString textOf(QWidget* tile, const char* member) { return tile->findChild<QLabel*>(member)->text(); }
    Clerk& touch(const QString& name, int n = 0)
    {
        return clerk.run([&] { face(name, n)->click(); });
    }

    // An aliasing pointer with no owner: it points at the fixture's host but never deletes it. The
    // host is a base class member, so it outlives the clerk and its tiles.
    std::shared_ptr<TestTileHost> shared{std::shared_ptr<TestTileHost>(), &host};
    std::shared_ptr<Tile> tea = std::make_shared<Tile>(Tile{"A", "烏龍茶", {}, 35, 30});
    std::shared_ptr<Tile> empty = std::make_shared<Tile>();
    // Declared last because its screens use the host pointer and both tiles; it is also destroyed
    // first.
    Clerk clerk{
        *this, {[this](Registry& registry) {
            registry.add("counter", [this] {
                const auto textTiles = [this](Screen& screen) {
                    auto* holder = new QWidget;
                    auto* layout = new QHBoxLayout(holder);
                    auto* caption = new QLabel("計時", holder);
                    // The text tiles' label size lands on this caption, which the test finds by
                    // the same name.
                    caption->setObjectName(member::holderLabel);
                    layout->addWidget(caption);
                    for (const auto& tile : {tea, empty})
                        layout->addWidget(whole(itemTile(timedTile(), tile, shared).make(screen)));
                    return holder;
                };
                return Dialog{
                    .caption = "櫃台",
                    .form = Vertical{Horizontal{itemTile(saleTile(), tea, shared), itemTile(saleTile(), empty, shared),
                                                itemTile(sqlSaleTile(), empty, shared), weighingTile(tea, shared)},
                                     Custom{textTiles}}};
            });
        }}};
};
KESTA_ON_BOTH_ENGINES(TileFaces);

TEST_P(TileFaces, ShowTheirItemsAndAddThemToTheSlipWhenTouched)
{
    // Set before opening, so that the first drawing already has the price frame.
    host.prices = true;
    clerk.open("counter");
    QWidget* sale = face("thobj");
    EXPECT_EQ(textOf(sale, member::nameLabel), "烏龍茶");
    EXPECT_EQ(textOf(sale, member::price), "35");
    EXPECT_TRUE(shows(sale, member::nameLabel));
    EXPECT_TRUE(shows(sale, member::priceFrame));
    EXPECT_FALSE(shows(sale, member::nameFrame));
    // An empty sale tile hides all; the SQL tile's Refresh leaves its empty label and price frame.
    EXPECT_FALSE(shows(face("thobj", 1), member::nameLabel));
    EXPECT_FALSE(shows(face("thobj", 1), member::priceFrame));
    EXPECT_TRUE(shows(face("thobjs"), member::nameLabel));
    EXPECT_TRUE(shows(face("thobjs"), member::priceFrame));

    // Two touches make two lines, not one line of two: 35 + 35 = 70.
    touch("thobj");
    touch("thobj");
    ASSERT_EQ(host.lines.size(), 2);
    EXPECT_EQ(host.lines[1][opitem_v.line_no], 2);
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(70)));
    touch("thobj", 1);
    EXPECT_EQ(host.lines.size(), 2);

    // The host switches to pictures: a missing picture leaves only the name box.
    host.pictures = true;
    clerk.screen().refresh();
    EXPECT_FALSE(shows(sale, member::nameLabel));
    EXPECT_FALSE(shows(sale, member::picture));
    EXPECT_TRUE(shows(sale, member::nameFrame));
    EXPECT_EQ(textOf(sale, member::nameBox), "烏龍茶");

    // The name comes from the goods row, "品項A", not from the tile's own "烏龍茶".
    touch("thobje");
    EXPECT_EQ(host.box(Box::Name), Value("品項A"));
    EXPECT_EQ(host.focused, Box::Input);
}

TEST_P(TileFaces, TextTilesSetTheirHoldersLabelAndIgnoreTouchesWhenEmpty)
{
    site.settings().set(setting::timed::labelFontSize, 18);
    clerk.open("counter");
    auto* caption = clerk.screen().findChild<QLabel*>(member::holderLabel);
    EXPECT_EQ(caption->font().pointSize(), 18);
    QWidget* timed = face("thobjmt");
    // The figures stand in reverse order of the tile's fields: 30 units first, then the price of
    // 35.
    EXPECT_EQ(textOf(timed, "Stextbox1"), "30");
    EXPECT_EQ(textOf(timed, "Stextbox2"), "35");

    touch("thobjmt");
    ASSERT_EQ(host.lines.size(), 1);
    EXPECT_EQ(host.lines[0][opitem_v.tunitqty], 30);
    // A disabled button ignores click(), so this tile cannot add a line.
    EXPECT_FALSE(face("thobjmt", 1)->isEnabled());
    EXPECT_FALSE(shows(face("thobjmt", 1), "Slabel1"));

    // A size of 0 falls back to 12 points, and the refresh applies it to the caption already on
    // screen.
    site.settings().set(setting::timed::labelFontSize, 0);
    clerk.screen().refresh();
    EXPECT_EQ(caption->font().pointSize(), 12);
}

} // namespace kesta::tiles
