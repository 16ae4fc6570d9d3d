#pragma once

// The kinds of setting. The settings themselves are listed in setting_catalogue.h.

namespace kesta::setting {

/// A run of positions in one of the twenty settings strings. Positions count Big5 bytes from 1.
struct Place {
    char group; ///< '1' to '9', '0', 'a' to 'j'
    int position;
    int width;

    constexpr Place(int group, int position, int width = 1)
        : group(char(group < 10 ? '0' + group : group)), position(position), width(width)
    {
    }
};

/// bool: true at exactly one character.
struct Switch : Place {
    char on;
    constexpr Switch(int group, int position, char on = '1') : Place(group, position), on(on) {}
};

/// An enum, stored as its digit. Anything but a digit up to `last` reads as the first option.
template <class Enum>
struct Choice : Place {
    Enum last;
    constexpr Choice(int group, int position, Enum last) : Place(group, position), last(last) {}
};

/// char, as it stands.
struct Mark : Place {
    constexpr Mark(int group, int position) : Place(group, position) {}
};

/// int: the number that the run begins with, or `ifZero`.
struct Number : Place {
    int ifZero;
    constexpr Number(int group, int position, int width = 1, int ifZero = 0)
        : Place(group, position, width), ifZero(ifZero)
    {
    }
};

/// Decimal: the number that the run begins with.
struct Amount : Place {
    using Place::Place;
};

/// QString, trimmed, or `ifBlank`. A run of several characters that are all '0' was never filled in and is blank.
struct Text : Place {
    const char* ifBlank;
    constexpr Text(int group, int position, int width = 1, const char* ifBlank = "")
        : Place(group, position, width), ifBlank(ifBlank)
    {
    }
};

// The rest are kept in the settings file under a name.

/// QString, or `ifBlank`. `width` is what a screen lets one type; 0 for no limit.
struct Named {
    const char* name;
    int width = 0;
    const char* ifBlank = "";
};

/// int from `least` to `most`, or `ifUnset` where anything else is stored; `unit` is what it counts.
struct NamedNumber {
    const char* name;
    int least;
    int most;
    int ifUnset;
    const char* unit = "";
};

/// QString "#rrggbb"; stored as the number red + 256 * green + 65536 * blue.
struct Colour {
    const char* name;
    const char* ifUnset;
};

/// Stored as a hash: it can be set and tested, never read.
struct Password {
    const char* name;
};

/// Stored encrypted: the program can read it back, the user and scripts cannot.
struct Secret {
    const char* name;
};

} // namespace kesta::setting
