/*
 * Pins down how text is measured, ordered, encoded and compared, mostly by literal inputs and
 * results. Widths count Big5 bytes, one for an ASCII character and two for a Chinese one, and
 * cutting, padding and slicing share that unit. Order is checked both by direct comparison and by
 * byte keys, which must agree.
 */
#include "platform/core/text.h"
#include "support/main/printers.h"

#include <gtest/gtest.h>

namespace kesta {
namespace {

TEST(Text, CountsBytesAndNeverSplitsACharacter)
{
    EXPECT_EQ(big5Width(u"A王堃𠀀"), 7);
    EXPECT_EQ(cutToWidth("A王小", 4), "A王");
    EXPECT_EQ(cutToWidth("A𠀀", 2), "A");
    EXPECT_EQ(padRight("王小明", 5), "王小 ");
    EXPECT_EQ(padLeft("王", 4, u'0'), "00王");
    // Columns count from 0, so 王 fills 0 and 1, 小 2 and 3, 明 4 and 5. The window of columns 1 to 4
    // halves 王 and 明, and both are dropped.
    EXPECT_EQ(midByWidth("王小明A", 1, 4), "小");
    EXPECT_EQ(midByWidth("𠀀AB", 1, 2), "A");
    EXPECT_EQ(midByWidth("AB", 5, 2), "");
    EXPECT_EQ(fullWidth("X 12.5王"), "Ｘ　１２．５王");
    EXPECT_EQ(trimBlanks(" 　王 "), "　王");
}

TEST(Text, SortsByStrokesAndKeepsCharactersThatBig5Lacks)
{
    const QStringList ordered{"", "A", "A1", "a", "王", "王A", "王小明", "李", "林", "張", "陳", "喆", "堃", "𠀀"};
    for (qsizetype i = 1; i < ordered.size(); ++i) {
        EXPECT_TRUE(compareText(ordered[i - 1], ordered[i]) < 0) << i;
        EXPECT_TRUE(sortKey(ordered[i - 1]) < sortKey(ordered[i])) << i;
    }
    EXPECT_EQ(sortKey(u"A-01"), "A-01");
    EXPECT_TRUE(sortKey(u"王堃明").startsWith(sortKey(u"王堃")));
}

TEST(Text, GivesEveryCharacterItsOwnKey)
{
    QSet<QByteArray> keys;
    // Lone surrogates are included, and two units sharing a key would leave the set short.
    for (int unit = 0; unit <= 0xFFFF; ++unit)
        keys.insert(sortKey(QString(QChar(unit))));
    EXPECT_EQ(keys.size(), 0x10000);
}

TEST(Text, ConvertsBetweenEncodings)
{
    const QByteArray big5 = "\xB3\x5C\xA5\x5C\xBB\x5C";
    // 堃 and 𠀀 each become two question marks, which keeps their width.
    EXPECT_EQ(toBig5(u"許功蓋堃𠀀"), big5 + "????");
    EXPECT_EQ(fromBig5("\xB3,A\xB3"), "\uFFFD,A\uFFFD");
    for (const QByteArray& bytes : {big5, QByteArray("許功蓋"), QByteArray("\uFEFF許功蓋")})
        EXPECT_EQ(decodeText(bytes), "許功蓋");
    EXPECT_EQ(toSimplified("會員A"), "会员A");
    EXPECT_EQ(toTraditional("会员"), "會員");
}

TEST(Text, FillsNumbersWithZerosToTheirWidth)
{
    // The sign takes up a place, and a number too long is never cut.
    const std::tuple<qint64, int, QString> cases[] = {
        {0, 2, "00"},
        {7, 3, "007"},
        {20260206, 8, "20260206"},
        {1234, 2, "1234"},
        {9'223'372'036'854'775'807, 0, "9223372036854775807"},
        {-5, 3, "-05"},
    };
    for (const auto& [number, digits, expected] : cases)
        EXPECT_EQ(zeroFilled(number, digits), expected) << number;
}

TEST(Value, ComparesTextsWithoutTrailingBlanksInStrokeOrder)
{
    EXPECT_EQ(Value("王 "), Value("王"));
    EXPECT_LT(Value("王"), Value("李"));
    EXPECT_LT(Value(9), Value(10));
    EXPECT_NE(Value("1"), Value(1));
}

} // namespace
} // namespace kesta
