#pragma once

#include <QString>

#include <compare>
#include <concepts>
#include <limits>
#include <optional>

namespace kesta {

/// An integer, or a plain enum of the values of a coded column.
template <class T>
concept WholeNumber = (std::integral<T> && !std::same_as<T, bool>) ||
                      (std::is_enum_v<T> && std::convertible_to<T, int>);

/// An exact decimal number with ten places after the point. Products and quotients round half away from zero.
/// Overflow and division by zero throw Error.
class Decimal {
public:
    static constexpr int places = 10;

    constexpr Decimal() = default;
    template <WholeNumber T>
    constexpr Decimal(T whole) : units_(Units(whole) * one)
    {
    }

    /// Reads a whole text such as " -1,200.5 "; nothing if it is blank or no number.
    static std::optional<Decimal> parse(QStringView text);
    /// Reads the number that a text begins with: "12abc" is 12, "abc" is 0.
    static Decimal parseLeading(QStringView text);
    /// `fromScaled(12005, 1)` is 1200.5.
    static Decimal fromScaled(qint64 units, int decimals);
    /// For the edges of the system (storage, spreadsheets, scripts), never for a rule.
    static Decimal fromDouble(double value, int decimals = places);

    Decimal rounded(int decimals = 0) const;
    Decimal truncated(int decimals = 0) const;
    /// The fewest decimals, from `least` up to `most`, that show the number unrounded: cents on file are shown where
    /// a figure is set to fewer.
    int placesShown(int least, int most) const;
    Decimal abs() const { return units_ < 0 ? -*this : *this; }
    bool isZero() const { return units_ == 0; }

    /// The whole part.
    int toInt() const { return int(toInt64()); }
    qint64 toInt64() const
    {
        // A division of machine words where the units fit in one, as nearly every amount's do.
        const bool inWord =
            units_ >= std::numeric_limits<qint64>::min() && units_ <= std::numeric_limits<qint64>::max();
        return inWord ? qint64(units_) / one : qint64(units_ / one);
    }
    qint64 toScaled(int decimals) const;
    double toDouble() const;
    /// The shortest exact text: "1200.5".
    QString toString() const;
    /// Rounded to exactly that many decimals: "1200.50".
    QString toString(int decimals) const;
    /// The same with thousands marks: "1,200.50".
    QString toGrouped(int decimals) const;

    Decimal operator-() const;
    Decimal& operator+=(Decimal other);
    Decimal& operator-=(Decimal other);
    Decimal& operator*=(Decimal other);
    Decimal& operator/=(Decimal other);
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend Decimal operator*(Decimal a, Decimal b) { return a *= b; }
    friend Decimal operator/(Decimal a, Decimal b) { return a /= b; }
    friend constexpr bool operator==(const Decimal&, const Decimal&) = default;
    friend constexpr std::strong_ordering operator<=>(const Decimal&, const Decimal&) = default;

private:
    using Units [[gnu::aligned(8)]] = __int128;
    static constexpr qint64 one = 10'000'000'000;
    static Decimal fromUnits(Units units);

    Units units_ = 0;
};

/// `1200.5_d` is exact; it never passes through a double.
Decimal operator""_d(const char* digits);

} // namespace kesta
