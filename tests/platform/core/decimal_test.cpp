/*
 * Checks Decimal at the edges of its range and precision: parsing, rounding, writing, arithmetic
 * and the passage through double. Results are kept to ten decimals, ties go away from zero, and a
 * result that cannot be held throws Error instead of wrapping round.
 */
#include "platform/core/error.h"
#include "support/main/printers.h"

#include <gtest/gtest.h>

namespace kesta {
namespace {

TEST(Decimal, ReadsWholeTextsAndLeadingNumbers)
{
    EXPECT_EQ(Decimal::parse(u" -1,200.5 "), Decimal::fromScaled(-12005, 1));
    // The 5 stands in the eleventh decimal, half of the smallest unit, and rounds up to one unit.
    EXPECT_EQ(Decimal::parse(u".00000000005"), Decimal::fromScaled(1, 10));
    // Parse takes the whole text or nothing, so a trailing letter, a misplaced comma or a number
    // out of range gives no value; parseLeading below stops at the first character that does not
    // fit.
    for (const QString text :
         {"", " ", "-", ".", "12abc", "1.2.3", ",1", "1 2", "9999999999999999999999999999999999999999"})
        EXPECT_FALSE(Decimal::parse(text)) << text.toStdString();
    EXPECT_EQ(Decimal::parseLeading(u" 12.5abc"), 12.5_d);
    EXPECT_EQ(Decimal::parseLeading(u"abc"), 0);
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    EXPECT_EQ((2.5_d).rounded(), 3);
    EXPECT_EQ((-1.005_d).rounded(2), -1.01_d);
    EXPECT_EQ((1250_d).rounded(-2), 1300);
    EXPECT_EQ((-1.999_d).truncated(2), -1.99_d);
    EXPECT_EQ((-1.25_d).toScaled(1), -13);
    EXPECT_EQ(-2_d / 3, -0.6666666667_d);
    // The exact product is half a unit below zero, so rounding away from zero gives a whole unit
    // and not 0.
    EXPECT_EQ(-0.0000000001_d * 0.5_d, -0.0000000001_d);
}

TEST(Decimal, RoundsTheSameOnEitherSideOfAMachineWord)
{
    // 922337203.6854775807 holds the most units that one machine word does; the rest are counted in two.
    struct Case {
        Decimal number;
        int decimals;
        Decimal rounded, truncated;
        qint64 whole;
    };
    // The cases step one unit over the limit on both signs, where the way of counting changes but
    // the results may not. The last asks for more decimals than are kept, which leaves the number
    // as it is.
    for (const auto& [number, decimals, rounded, truncated, whole] : {
             Case{922337203.6854775807_d, 2, 922337203.69_d, 922337203.68_d, 922337203},
             Case{922337203.6854775808_d, 2, 922337203.69_d, 922337203.68_d, 922337203},
             Case{-922337203.6854775808_d, 2, -922337203.69_d, -922337203.68_d, -922337203},
             Case{-922337203.6854775809_d, 0, -922337204_d, -922337203_d, -922337203},
             Case{922337203.5_d, 0, 922337204_d, 922337203_d, 922337203},
             Case{922337204.5_d, 0, 922337205_d, 922337204_d, 922337204},
             Case{-50000000000.125_d, 2, -50000000000.13_d, -50000000000.12_d, -50000000000},
             Case{12.345_d, 12, 12.345_d, 12.345_d, 12},
         }) {
        EXPECT_EQ(number.rounded(decimals), rounded) << number.toString().toStdString();
        EXPECT_EQ(number.truncated(decimals), truncated) << number.toString().toStdString();
        EXPECT_EQ(number.toInt64(), whole) << number.toString().toStdString();
    }
}

TEST(Decimal, WritesTexts)
{
    EXPECT_EQ((1200.50_d).toString(), "1200.5");
    EXPECT_EQ((100_d).toString(), "100");
    // Whole numbers on either side of the 64-bit range.
    EXPECT_EQ((-9223372036854775807_d).toString(), "-9223372036854775807");
    EXPECT_EQ((100000000000000000000_d).toString(), "100000000000000000000");
    EXPECT_EQ((-100000000000000000000_d).toString(), "-100000000000000000000");
    // A negative number that rounds to nothing is written without its minus sign.
    EXPECT_EQ((-0.004_d).toString(2), "0.00");
    // Rounding comes before grouping: the carry makes a seventh whole digit, which needs a second
    // comma.
    EXPECT_EQ((-999999.995_d).toGrouped(2), "-1,000,000.00");
    EXPECT_EQ((-123_d).toGrouped(0), "-123");
    EXPECT_EQ((100000000000000000007.05_d).toString(), "100000000000000000007.05");
}

TEST(Decimal, OverflowsOnlyWhenTheResultIsTooLarge)
{
    const Decimal large = 999999999999.99_d;
    EXPECT_EQ(large * -large, -999999999999980000000000.0001_d);
    // The square is about 1e24 and fits, though multiplying the two counts of units passes through
    // about 1e44, more than 128 bits hold. Only the final result may decide on overflow.
    EXPECT_EQ(large * large / large, large);
    EXPECT_EQ(large * large / (large * large * 4), 0.25_d);
    EXPECT_THROW(large * large * large, Error);
    EXPECT_THROW(large * large / 0.0000001_d, Error);
    EXPECT_THROW((large * large).toScaled(2), Error);
    EXPECT_THROW(large / 0, Error);
}

TEST(Decimal, PassesThroughDoublesUnharmed)
{
    for (const Decimal number : {0.1_d, -1234567.1_d, 99999999999.9999_d, 0.0000000001_d})
        EXPECT_EQ(Decimal::fromDouble(number.toDouble()), number);
    // The double nearest to 1.005 lies slightly below it, so rounding its exact binary value would
    // give 1.00.
    EXPECT_EQ(Decimal::fromDouble(1.005, 2), 1.01_d);
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2), 0.3_d);
    EXPECT_THROW(Decimal::fromDouble(qQNaN()), Error);
    EXPECT_THROW(Decimal::fromDouble(1e300), Error);
}

} // namespace
} // namespace kesta
