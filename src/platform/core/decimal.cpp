/*
 * Does decimal arithmetic on 128-bit integers that count units of the last decimal place, `one`
 * units making up 1. Results are worked out in Wide and pass through fromUnits(), which throws
 * when a magnitude reaches 10^37. Rounding goes half away from zero, using a power of ten from
 * stepOf(). Text comes in through scan(), which both parsers share, and goes out through
 * digitsOf(); the grouped form adds its commas to the plain one.
 */
#include "platform/core/decimal.h"

#include "platform/core/error.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kesta {
namespace {

using Wide = __int128;

// An exponent of zero or less gives 1, which toScaled() relies on when no more decimals are asked
// for than are kept.
constexpr Wide powerOfTen(int exponent)
{
    Wide power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

/// Leaves room for ten times any value, which long division needs.
constexpr Wide limit = powerOfTen(37);

[[noreturn]] void overflow()
{
    throw Error("數值超出可計算的範圍");
}

Wide magnitude(Wide units)
{
    return units < 0 ? -units : units;
}

// The bounds are symmetric, so a checked value can be negated without leaving the range.
Wide checked(Wide units)
{
    if (units >= limit || units <= -limit)
        overflow();
    return units;
}

Wide product(Wide a, Wide b)
{
    Wide result;
    // Overflow of the 128 bits is caught before the range check, since a wrapped product could
    // land back inside the range.
    if (__builtin_mul_overflow(a, b, &result))
        overflow();
    return checked(result);
}

/// Whether both fit in a machine word, as nearly every amount and its step do: their division then takes one
/// instruction where a wide one takes a call of dozens.
bool inWord(Wide a, Wide b)
{
    // The divisors passed with these tests are positive, so the one word division that overflows,
    // the least value by -1, does not arise.
    constexpr Wide least = std::numeric_limits<qint64>::min(), most = std::numeric_limits<qint64>::max();
    return a >= least && a <= most && b >= least && b <= most;
}

Wide remainder(Wide dividend, Wide divisor)
{
    return inWord(dividend, divisor) ? Wide(qint64(dividend) % qint64(divisor)) : dividend % divisor;
}

/// Half away from zero; the divisor is positive.
Wide roundedQuotient(Wide dividend, Wide divisor)
{
    // Adding half the divisor, with the dividend's sign, makes the truncating division round: 25
    // by 10 becomes 30 / 10 = 3, -25 gives -3, and 24 gives 29 / 10 = 2. The word test looks at
    // this sum, which may be just too large where the dividend was not.
    const Wide nearest = dividend + (dividend < 0 ? -divisor : divisor) / 2;
    return inWord(nearest, divisor) ? Wide(qint64(nearest) / qint64(divisor)) : nearest / divisor;
}

/// The units in the last of that many decimals.
Wide stepOf(int decimals)
{
    constexpr int mostDigits = 37;
    static constexpr auto steps = [] {
        std::array<Wide, mostDigits + 1> steps{};
        for (int digits = 0; digits <= mostDigits; ++digits)
            steps[std::size_t(digits)] = powerOfTen(digits);
        return steps;
    }();
    // Zero decimals give `one`, and `places` or more give 1. Negative decimals give larger steps,
    // so -2 rounds to hundreds.
    return steps[std::size_t(std::clamp(Decimal::places - decimals, 0, mostDigits))];
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

struct Scanned {
    Wide units = 0;
    qsizetype length = 0;
    bool hasDigits = false;
    bool tooLarge = false;
};

// Reads a sign, digits and a fraction, and stops at the first character that does not fit;
// `length` says how far it got. Too large a number returns with no digits and only `tooLarge` set,
// so parse() gives nothing and parseLeading() throws.
Scanned scan(QStringView text, bool allowsThousandsMarks)
{
    constexpr Wide one = powerOfTen(Decimal::places);
    Scanned number;
    qsizetype& at = number.length;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        ++at;
    for (; at < text.size(); ++at) {
        if (allowsThousandsMarks && text[at] == u',' && number.hasDigits)
            continue;
        if (!isDigit(text[at]))
            break;
        // The limit is tested after each digit, so the next multiplication by ten still fits in a
        // Wide.
        number.units = number.units * 10 + (text[at].unicode() - u'0') * one;
        number.hasDigits = true;
        if (number.units >= limit)
            return {.tooLarge = true};
    }
    if (at < text.size() && text[at] == u'.') {
        qint64 weight = qint64(one);
        for (++at; at < text.size() && isDigit(text[at]); ++at, weight /= 10) {
            const int digit = text[at].unicode() - u'0';
            // The first digit past the last place rounds the magnitude up from 5, and later ones
            // add 0 because the weight has become 0. With two places, 1.235 would add 20, 3 and 1
            // to 100, giving 124 units.
            number.units += weight == 1 ? digit >= 5 : digit * (weight / 10);
            number.hasDigits = true;
        }
    }
    if (negative)
        number.units = -number.units;
    return number;
}

// Expects no negative number. Lower parts are padded to 18 digits, or the zeros inside a number
// would be lost: 10^18 + 5 is 1 followed by 000000000000000005.
QString digitsOf(Wide whole)
{
    constexpr int partDigits = 18;
    constexpr Wide part = powerOfTen(partDigits);
    if (whole < part)
        return QString::number(qint64(whole));
    return digitsOf(whole / part) + QString::number(qint64(whole % part)).rightJustified(partDigits, u'0');
}

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    const Scanned number = scan(text, true);
    if (!number.hasDigits || number.length != text.size())
        return std::nullopt;
    return fromUnits(number.units);
}

// Takes the number at the start and ignores the rest: 12a gives 12, abc gives 0, and 1,234 gives
// 1, as commas are not accepted here.
Decimal Decimal::parseLeading(QStringView text)
{
    const Scanned number = scan(text.trimmed(), false);
    if (number.tooLarge)
        overflow();
    return fromUnits(number.units);
}

Decimal Decimal::fromScaled(qint64 units, int decimals)
{
    if (decimals > places)
        return fromUnits(roundedQuotient(units, powerOfTen(decimals - places)));
    return fromUnits(product(units, stepOf(decimals)));
}

Decimal Decimal::fromDouble(double value, int decimals)
{
    constexpr double exactWholes = 9e15;
    // Whole doubles below this bound convert exactly and skip the text. Infinity and NaN do not
    // pass the test; their text is no number, so they end in the overflow error.
    if (std::abs(value) < exactWholes && value == std::trunc(value))
        return Decimal(qint64(value)).rounded(decimals);
    // The shortest text that gives this double is the number that was meant: 1.005, not 1.00499999999999989.
    const auto number = parse(QString::number(value, 'f', QLocale::FloatingPointShortest));
    if (!number)
        overflow();
    return number->rounded(decimals);
}

Decimal Decimal::fromUnits(Units units)
{
    Decimal number;
    number.units_ = checked(units);
    return number;
}

Decimal Decimal::rounded(int decimals) const
{
    const Wide step = stepOf(decimals);
    // Most numbers have no more decimals than asked for already.
    if (remainder(units_, step) == 0)
        return *this;
    return fromUnits(roundedQuotient(units_, step) * step);
}

Decimal Decimal::truncated(int decimals) const
{
    // The remainder has the sign of the number, so this cuts towards zero: -1.29 to one decimal is
    // -1.2.
    return fromUnits(units_ - remainder(units_, stepOf(decimals)));
}

qint64 Decimal::toScaled(int decimals) const
{
    // The reverse of fromScaled(): 123.45 with two decimals gives 12345. Decimals beyond those
    // kept are filled with zeros by the power of ten.
    const Wide scaled = product(roundedQuotient(units_, stepOf(decimals)), powerOfTen(decimals - places));
    if (magnitude(scaled) > std::numeric_limits<qint64>::max())
        overflow();
    return qint64(scaled);
}

double Decimal::toDouble() const
{
    // One division of two exact doubles gives the nearest double; larger numbers go through their text.
    constexpr Wide exactInDouble = Wide(1) << std::numeric_limits<double>::digits;
    if (magnitude(units_) <= exactInDouble)
        return double(qint64(units_)) / double(one);
    return units_ % one == 0 ? double(units_ / one) : toString().toDouble();
}

QString Decimal::toString() const
{
    // Counts, line numbers and most amounts are whole, and are written without a look at a fraction.
    if (const Wide whole = units_ / one; whole * one == units_ && whole >= std::numeric_limits<qint64>::min() &&
                                         whole <= std::numeric_limits<qint64>::max())
        return QString::number(qint64(whole));
    int decimals = places;
    // Drops trailing zeros, so 1.50 is written 1.5. The test on `decimals` ends the loop for whole
    // numbers too large for a word, whose fraction is 0.
    for (qint64 fraction = qint64(units_ % one); decimals > 0 && fraction % 10 == 0; fraction /= 10)
        --decimals;
    return toString(decimals);
}

// Finds the fewest decimals from `least` to `most` that show the number unrounded, or `most` if
// none do: from 0 to 4, 1.25 needs 2.
int Decimal::placesShown(int least, int most) const
{
    int decimals = least;
    while (decimals < most && rounded(decimals) != *this)
        ++decimals;
    return decimals;
}

QString Decimal::toString(int decimals) const
{
    // The sign is taken after rounding, so -0.004 with two decimals is written 0.00 without a
    // minus.
    const Wide units = rounded(decimals).units_;
    QString text = digitsOf(magnitude(units) / one);
    if (decimals > 0) {
        const QString fraction = digitsOf(magnitude(units) % one).rightJustified(places, u'0');
        // Cuts the fraction to the decimals asked for, or fills it with zeros if more are asked
        // for than are kept.
        text += u'.' + fraction.leftJustified(decimals, u'0', true);
    }
    return units < 0 ? u'-' + text : text;
}

QString Decimal::toGrouped(int decimals) const
{
    constexpr int group = 3;
    QString text = toString(decimals);
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    const qsizetype point = decimals > 0 ? text.indexOf(u'.') : text.size();
    // Works from the point leftwards, so that an inserted comma does not shift the places still to
    // come. Stopping at `first` keeps a comma from following the minus: -123456 becomes -123,456.
    for (qsizetype at = point - group; at > first; at -= group)
        text.insert(at, u',');
    return text;
}

Decimal Decimal::operator-() const
{
    return fromUnits(-units_);
}

Decimal& Decimal::operator+=(Decimal other)
{
    return *this = fromUnits(units_ + other.units_);
}

Decimal& Decimal::operator-=(Decimal other)
{
    return *this = fromUnits(units_ - other.units_);
}

Decimal& Decimal::operator*=(Decimal other)
{
    // Whole parts and fractions are multiplied apart, so that only a result that is too large overflows.
    const Wide fraction = units_ % one;
    // Only the product of the two fractions needs rounding. With two places, 1.50 times 2.25 is 1
    // * 225 + 50 * 2 + 12.5 rounded to 13, or 338 units: 3.38.
    return *this = fromUnits(product(units_ / one, other.units_) + product(fraction, other.units_ / one) +
                             roundedQuotient(fraction * (other.units_ % one), one));
}

Decimal& Decimal::operator/=(Decimal other)
{
    if (other.isZero())
        throw Error("除數不可為零");
    const Wide divisor = magnitude(other.units_);
    Wide quotient = magnitude(units_) / divisor;
    Wide rest = magnitude(units_) % divisor;
    // Long division on the magnitudes, one decimal per turn, with the sign put back at the end.
    // With two places, 2 / 3 gives the digits 6 and 6 and leaves 200 of 300, so the last digit
    // rounds up to 0.67.
    for (int place = 0; place < places; ++place) {
        quotient = checked(quotient * 10 + rest * 10 / divisor);
        rest = rest * 10 % divisor;
    }
    if (rest * 2 >= divisor)
        ++quotient;
    return *this = fromUnits((units_ < 0) == (other.units_ < 0) ? quotient : -quotient);
}

// Receives the literal as it is spelled in the source, so 0.1_d does not pass through a double.
// Digit separators are removed first, and a spelling that parse() does not take makes value()
// throw.
Decimal operator""_d(const char* digits)
{
    return Decimal::parse(QString::fromLatin1(digits).remove(u'\'')).value();
}

} // namespace kesta
