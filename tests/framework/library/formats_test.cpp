/*
 * Compares the text made from amounts, dates and ticket numbers with exact expected strings, and
 * checks which id numbers are accepted. The tests need neither a site nor a database and share no
 * state, so each case can be changed by itself.
 */
#include "framework/library/formats.h"
#include "framework/library/id_numbers.h"
#include "support/main/printers.h"

namespace kesta {

TEST(Formats, WritesAmountsInWords)
{
    const struct {
        // The price is what capprice gives, with sign and 圓整, and plain is what plainNumerals
        // gives, which leaves out the sign. Zeros inside a number are skipped without a 零, as in
        // 1005, and 2.5 is rounded up to 3 in both.
        Decimal number;
        const char *price, *plain;
    } cases[] = {
        {0, "圓整", "○"},
        {10, "壹拾圓整", "一十"},
        {1005, "壹仟伍圓整", "一千五"},
        {20305, "貳萬參佰伍圓整", "二萬三百五"},
        {100000, "壹拾萬圓整", "一十萬"},
        {100000000, "壹億圓整", "一億"},
        {100000007, "壹億柒圓整", "一億七"},
        {876543219, "捌億柒仟陸佰伍拾肆萬參仟貳佰壹拾玖圓整", "八億七千六百五十四萬三千二百一十九"},
        {-1230, "＜負＞壹仟貳佰參拾圓整", "一千二百三十"},
        {2.5_d, "參圓整", "三"},
    };
    for (const auto& [number, price, plain] : cases) {
        EXPECT_EQ(capprice(number), price);
        EXPECT_EQ(plainNumerals(number), plain);
    }
    EXPECT_EQ(capnum(0), "零");
    EXPECT_EQ(capnum(-15), "＜負＞壹拾伍");
}

TEST(Formats, MakesMasksAndGroupedNumbers)
{
    EXPECT_EQ(getimk(14, 2), "99999999999.99");
    EXPECT_EQ(getimk(5, 0), "99999");
    // The width counts commas and the point: nine digits, two commas, the point and two decimals
    // make 14. At 15 the mask would begin with a comma, so it gets one more digit and is 16 long.
    EXPECT_EQ(getpiccomma(14, 2), "999,999,999.99");
    EXPECT_EQ(getpiccomma(14, 4), "9,999,999.9999");
    EXPECT_EQ(getpiccomma(15, 2), "9,999,999,999.99");
    EXPECT_EQ(getcomma(7654321.896_d, 14, 2), "     7,654,321.90");
    // A negative amount that rounds to zero loses its minus sign.
    EXPECT_EQ(getcomma(-0.4_d, 10, 0), "           0");
    EXPECT_EQ(getcomma(-1234567890, 10, 0), "-1,234,567,890");
    EXPECT_EQ(figure(35.5_d, 7, 2), "35.50");
    // Two decimals would need eight places, so one is given up and 12345.25 becomes 12345.3. The
    // next number does not fit even without decimals, and asterisks fill its six places.
    EXPECT_EQ(figure(12345.25_d, 7, 2), "12345.3");
    EXPECT_EQ(figure(-123456_d, 6, 1), "******");
}

TEST(Formats, WritesDatesAndCostCodes)
{
    EXPECT_EQ(getMmaxday(DateStyle::YearMonthDay, 2024, 2), 29);
    EXPECT_EQ(getMmaxday(DateStyle::Roc, 114, 2), 28);
    EXPECT_EQ(capdate(Date(2025, 1, 5)), "JAN. 5 ,2025");
    EXPECT_EQ(capdate(Date()), "    ,    ");
    // The first ten letters stand for the digits 0 to 9, so 5678 becomes FGHI and the decimals 50
    // become FA. The slash replaces the point and M the minus sign. Where the code is too short,
    // as in the next case, a blank is left.
    EXPECT_EQ(ntop(-5678.5_d, "ABCDEFGHIJ/PM", 2), "MFGHI/FA");
    EXPECT_EQ(ntop(1.5_d, "AB", 1), "B  ");
    EXPECT_EQ(ntop(0, "1X", 0), "X");
}

TEST(IdNumbers, ChecksTheCheckDigit)
{
    // A 7 as the seventh digit of a company number allows two check digits. For 10458575 the
    // weighted digit sums without that 7 give 20, and 7 times 4 is 28, then 10, which may count as
    // 1 or 0. So both 5 and 4 can end the number, but 3 cannot.
    const struct {
        const char *type, *number;
        bool valid;
    } cases[] = {
        {"C", " 04595257 ", true},  {"C", "04595258", false},   {"C", "10458575", true},    {"C", "10458574", true},
        {"C", "10458573", false},   {"C", "4595257", false},    {"C", "X4595257", false},   {"P", "A123456789", true},
        {"P", "a123456789", true},  {"P", "A123456780", false}, {"P", "I100000003", true},  {"P", "W100000001", true},
        {"P", "I1000O0003", false}, {"P", "1123456789", false}, {"X", "A123456789", false},
    };
    for (const auto& [type, number, valid] : cases)
        EXPECT_EQ(chkid(type, number), valid) << number;
}

TEST(TicketNumberLists, RunsOfFollowingNumbersAreJoinedByATilde)
{
    EXPECT_EQ(getnumstr("A001,A002,A003,A005,"), "A001~A003,A005");
    EXPECT_EQ(getnumstr("A001,A003,A004"), "A001,A003~A004");
    EXPECT_EQ(getnumstr(" A001, "), "A001");
    // The digits decide, not the letter: 10 follows 9 across A and B, while 0 does not follow 999.
    EXPECT_EQ(getnumstr("A009,B010"), "A009~B010");
    EXPECT_EQ(getnumstr("A999,B000"), "A999,B000");
    EXPECT_EQ(getnumstr(""), "");
}

} // namespace kesta
