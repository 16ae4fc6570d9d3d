#pragma once

#include <QString>

#include <compare>
#include <map>

namespace kesta {

/// The place of a function in the main menu, under which its rights are kept. The default one names no function.
struct MenuCell {
    int column = 0;
    int row = 0;

    bool isEmpty() const { return column == 0 || row == 0; }
    /// As `useritem.funno` holds it: "03-06".
    QString funno() const;
    static MenuCell fromFunno(const QString& funno);

    friend auto operator<=>(const MenuCell&, const MenuCell&) = default;
};

/// The positions of a rights string. On a report screen 2 to 6 mean print, preview, file, printer set-up and export.
enum class Right { Open = 1, New, Find, Edit, Delete, Print, Adjust };

/// What a user may do with one function. All is granted until it is withheld.
class Rights {
public:
    static constexpr int count = 10;

    Rights() = default;
    /// From `useritem.usright`, where a '0' withholds.
    explicit Rights(const QString& usright);

    bool allows(Right right) const { return !(withheld_ & bit(right)); }
    Rights& withhold(Right right)
    {
        withheld_ |= bit(right);
        return *this;
    }
    /// Ten characters, '1' or '0'.
    QString toString() const;

    friend bool operator==(const Rights&, const Rights&) = default;

private:
    static unsigned bit(Right right) { return 1U << int(right); }
    unsigned withheld_ = 0;
};

/// A user's rights by menu cell. A cell that was never set grants everything.
class RightsTable {
public:
    Rights of(MenuCell cell) const;
    void set(MenuCell cell, Rights rights);
    void clear() { cells_.clear(); }

private:
    std::map<MenuCell, Rights> cells_;
};

} // namespace kesta
