/*
 * Checks what a customer gets to see and what a scale reports. polePieces and digitWrites build
 * the bytes for a pole display, readScale turns the host's readings into a net weight, and
 * secondScreen keeps tables in a folder. Pole pieces are compared as decoded text and as byte
 * counts, because a display line is measured in Big5 bytes and a Chinese character takes two. The
 * scale cases queue readings in the test host and look at the ports it was asked for; the
 * second-screen case writes to a temporary folder and reads the tables back.
 */
#include "controls/tiles/customer_displays.h"
#include "platform/core/text.h"
#include "platform/files/dbf.h"
#include "tile_host/test_tile_host.h"

#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace kesta::tiles {

namespace {

// Decimal places for printed numbers, all 0 so that 700 prints without a point. The digit display
// test passes 1 in the middle, and 35.5 keeps its last digit.
const Decimals noDecimals{0, 0, 0};

QStringList texts(const QList<QByteArray>& pieces)
{
    QStringList list;
    for (const QByteArray& piece : pieces)
        list << fromBig5(piece);
    return list;
}

// Counts Big5 bytes, not characters: 茶 counts as 2. A piece may read correctly and still overrun
// its display line, so the layouts are checked by this too.
std::vector<int> sizes(const QList<QByteArray>& pieces)
{
    std::vector<int> list;
    for (const QByteArray& piece : pieces)
        list.push_back(int(piece.size()));
    return list;
}

// The name has 12 characters, 24 bytes in Big5, too long to share a line of 30 with the numbers.
// Quantity 2 at 350 gives the 700 expected below. The fourth value is the number by which the
// second screen finds a row again.
const DisplayLine tea{"烏龍茶葉禮盒特級款式一號", 2, 350, 7, {}};

} // namespace

TEST(PoleDisplay, BuildsEachModeAndLayoutToItsSizes)
{
    const SlipTotals slip{700, 35};
    // Quantity and amount take 14 bytes (X, five for the 2, eight for the 700), which leaves 16
    // for the name: 8 of its 12 characters. The second piece adds the tax to the amount, 700 + 35
    // = 735.
    const auto nameSingle = polePieces({PoleMode::Name, PoleLayout::SingleWidth, 30}, tea, slip, noDecimals);
    EXPECT_THAT(texts(nameSingle),
                testing::ElementsAre("烏龍茶葉禮盒特級X    2     700", "小計:                      735"));
    EXPECT_THAT(sizes(nameSingle), testing::ElementsAre(30, 30));

    // Full-width digits take two bytes each, so the numbers get a piece of their own: 15
    // characters make 30 bytes. The total has 6 bytes of caption and 12 full-width places, again
    // 30.
    const auto nameDouble = polePieces({PoleMode::Name, PoleLayout::DoubleWidth, 30}, tea, slip, noDecimals);
    EXPECT_THAT(sizes(nameDouble), testing::ElementsAre(30, 30, 30));
    EXPECT_EQ(texts(nameDouble)[1], fullWidth("X    2      700"));
    EXPECT_EQ(texts(nameDouble)[2], "小計：" + fullWidth("         735"));

    const auto nameWide = polePieces({PoleMode::Name, PoleLayout::WideName, 30}, tea, slip, noDecimals);
    EXPECT_THAT(sizes(nameWide), testing::ElementsAre(60, 30, 30));

    const SlipTotals thousand{1000, 50};
    EXPECT_THAT(texts(polePieces({PoleMode::Price, PoleLayout::SingleWidth, 20}, tea, thousand, noDecimals)),
                testing::ElementsAre("PRICE:           700", "TOTAL:          1050"));
    const auto priceDouble = polePieces({PoleMode::Price, PoleLayout::DoubleWidth, 30}, tea, thousand, noDecimals);
    EXPECT_THAT(sizes(priceDouble), testing::ElementsAre(30, 15));
    const auto priceWide = polePieces({PoleMode::Price, PoleLayout::WideName, 30}, tea, thousand, noDecimals);
    EXPECT_THAT(sizes(priceWide), testing::ElementsAre(60, 30, 30));
    // Trimming drops the padding of the 60-byte piece and leaves 6 + 21 + 3 = 30 characters. The
    // blank second piece keeps the count at three, as in name mode.
    EXPECT_EQ(texts(priceWide)[0].trimmed(), "PRICE:" + QString(21, u' ') + "700");
    EXPECT_EQ(texts(priceWide)[1], QString(30, u' '));
}

TEST(PoleDisplay, NeverSplitsACharacterNorCountsBlanksBelowNone)
{
    // Fifteen bytes of name in a single-width line of 29 leave half of the eighth character: a blank takes it.
    const auto odd = polePieces({PoleMode::Name, PoleLayout::SingleWidth, 29}, tea, {}, noDecimals);
    EXPECT_EQ(texts(odd)[0], "烏龍茶葉禮盒特 X    2     700");
    // Too narrow for the numbers: every piece still has its size.
    const auto narrow = polePieces({PoleMode::Name, PoleLayout::DoubleWidth, 10}, tea, {123456, 0}, noDecimals);
    EXPECT_THAT(sizes(narrow), testing::ElementsAre(10, 10, 10));
    // No line at all shows an empty name and zeros.
    EXPECT_THAT(texts(polePieces({PoleMode::Price, PoleLayout::SingleWidth, 20}, {}, {}, noDecimals)),
                testing::ElementsAre("PRICE:             0", "TOTAL:             0"));
}

TEST(PoleDisplay, SendsTheDigitDisplayItsEscapes)
{
    const DisplayLine line{"茶", 1, Decimal::fromScaled(355, 1), 1, {}};
    // The literal is split after \x41 because a hex escape takes in every hex digit that follows;
    // joined up, the 3 and 5 of the price would become part of the escape.
    EXPECT_THAT(digitWrites(true, line, {}, {0, 1, 0}), testing::ElementsAre(QByteArray("\x1B\x51\x41"
                                                                                        "35.5\x0D"),
                                                                             QByteArray("\x1B\x73\x31")));
    // With false the slip's total goes out, 1000 + 50, and the closing escape ends in \x32 instead
    // of \x31.
    EXPECT_THAT(digitWrites(false, line, {1000, 50}, {0, 1, 0}), testing::ElementsAre(QByteArray("\x1B\x51\x41"
                                                                                                 "1050\x0D"),
                                                                                      QByteArray("\x1B\x73\x32")));
}

TEST(PoleDisplay, ChoosesAClassicSetUp)
{
    EXPECT_EQ(PoleSetup::classic('0', false)->layout, PoleLayout::DoubleWidth);
    EXPECT_EQ(PoleSetup::classic('1', false)->width, 20);
    // The selector alone does not settle the mode: '2' gives Digits with true but Price with no
    // flag at all. '3' has no set-up, so the result can be empty.
    EXPECT_EQ(PoleSetup::classic('2', true)->mode, PoleMode::Digits);
    EXPECT_FALSE(PoleSetup::classic('3', true));
    EXPECT_EQ(PoleSetup::classic('2', std::nullopt)->mode, PoleMode::Price);
}

TEST(Scale, ReadsUntilAWeightAndTakesOffTheTare)
{
    QTemporaryDir folder;
    TestTileHost host(nullptr, folder.path(), Date(2026, 3, 16));
    // Two empty readings use up two of the three attempts; the third gives 1.25 - 0.05 = 1.2. Each
    // attempt leaves its port in scalePorts.
    host.weights = {Decimal(), Decimal(), Decimal::fromScaled(125, 2)};
    EXPECT_EQ(readScale(host, {4, 3, false, Decimal::fromScaled(5, 2)}).net, Decimal::fromScaled(12, 1));
    EXPECT_THAT(host.scalePorts, testing::ElementsAre(4, 4, 4));

    host.scalePorts.clear();
    // Zero attempts still read once, and the 2 that waits behind the empty reading is not fetched.
    host.weights = {Decimal(), Decimal(2)};
    EXPECT_EQ(readScale(host, {4, 0, false, {}}).net, Decimal());
    EXPECT_EQ(host.scalePorts.size(), 1u);

    // The part before the comma is the net weight, the part after it the wording: 0.4.5 drops its
    // zero 斤 and reads 4兩5, while 1.4.5 below keeps the 斤.
    host.weights = {QString("1.5,0.4.5")};
    const Weighing ounces = readScale(host, {1, 1, true, {}});
    EXPECT_EQ(ounces.net, Decimal::fromScaled(15, 1));
    EXPECT_EQ(ounces.text, "4兩5");
    host.weights = {QString("1.5,1.4.5")};
    EXPECT_EQ(readScale(host, {1, 1, true, {}}).text, "1斤4兩5");

    // A reading below the tare weighs nothing.
    host.weights = {Decimal::fromScaled(3, 2)};
    EXPECT_EQ(readScale(host, {1, 1, false, Decimal::fromScaled(5, 2)}).net, Decimal());
}

TEST(SecondScreen, WritesItsTablesInOneStepEach)
{
    QTemporaryDir folder;
    secondScreen::addLine(folder.path(), {"烏龍茶", 1, 350, 3, {}});
    secondScreen::addLine(folder.path(), {"茶杯", 2, 80, 4, "附"});
    // Rows are matched by number, not by name: 3 changes the first row, and 9, which no row has,
    // must not add one.
    secondScreen::updateLine(folder.path(), {"烏龍茶", 3, 350, 3, "促"});
    secondScreen::updateLine(folder.path(), {"沒有", 1, 1, 9, {}});
    const DbfTable lines = readDbf(QDir(folder.path()).filePath(secondScreen::linesFile));
    ASSERT_EQ(lines.records.size(), 2u);
    EXPECT_EQ(lines.records[0][lines.indexOf(u"tradeqty")], Value(Decimal(3)));
    EXPECT_EQ(lines.records[0][lines.indexOf(u"okind")], Value("促"));
    secondScreen::removeLine(folder.path(), 4);
    EXPECT_EQ(readDbf(QDir(folder.path()).filePath(secondScreen::linesFile)).records.size(), 1u);

    // The text line multiplies out quantity and price, 3 X 350=1050, while tamount includes the
    // tax: 1050 + 53 = 1103.
    secondScreen::showSummary(folder.path(), {"烏龍茶", 3, 350, 3, {}}, Decimal(3), {1050, 53}, {0, 0, 0});
    const DbfTable summary = readDbf(QDir(folder.path()).filePath(secondScreen::summaryFile));
    ASSERT_EQ(summary.records.size(), 1u);
    EXPECT_EQ(summary.records[0][summary.indexOf(u"scr_line2")], Value("3 X 350=1050"));
    EXPECT_EQ(summary.records[0][summary.indexOf(u"tamount")], Value(Decimal(1103)));
}

} // namespace kesta::tiles
