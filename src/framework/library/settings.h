#pragma once

#include "framework/library/setting_catalogue.h"
#include "platform/core/decimal.h"
#include "platform/core/error.h"

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kesta {

/// The site's configuration: twenty strings in which each run of positions is one setting, and some named values.
/// A change counts at once in this program, and for others once it is saved and they start again.
class Settings {
public:
    static constexpr int groupLength = 500;

    /// Empty settings that would be saved to that file; `load` reads it.
    explicit Settings(QString path);

    const QString& path() const { return path_; }
    bool fileExists() const;
    /// Forgets what was not saved. A missing file is empty; one that cannot be read or understood throws.
    void load();
    /// Writes only what was changed here over the file as it is now, in one step. Throws if that fails.
    void save();
    /// Replaces the file with that one, in one step, as a save does; what was changed here and not saved stays so.
    void replaceFile(const QByteArray& contents) const;
    /// Renames the prepared file over the file, in one step, as a save does; nothing if it is not there.
    void putInPlace(const QString& prepared) const;
    /// Removes what saves that were killed on their way left beside the file: what they were writing, and the lock file
    /// that nobody holds any more.
    void removeLeftovers() const;
    /// What a settings file holding exactly these settings reads.
    QByteArray toFile() const;

    bool operator[](setting::Switch which) const { return character(which) == which.on; }
    /// Whether the switch holds '0', the one mark that turns a module off: a blank position leaves it on.
    bool isOff(setting::Switch which) const { return character(which) == '0'; }
    char operator[](setting::Mark which) const { return character(which); }
    int operator[](setting::Number which) const;
    Decimal operator[](setting::Amount which) const;
    QString operator[](setting::Text which) const;
    QString operator[](setting::Named which) const;
    int operator[](setting::NamedNumber which) const;
    QString operator[](setting::Colour which) const;
    template <class Enum>
    Enum operator[](setting::Choice<Enum> which) const
    {
        const int digit = character(which) - '0';
        return Enum(digit >= 0 && digit <= int(which.last) ? digit : 0);
    }

    void set(setting::Switch which, bool on);
    void set(setting::Mark which, char mark);
    void set(setting::Number which, int number);
    void set(setting::Amount which, Decimal amount);
    void set(setting::Text which, const QString& text);
    void set(setting::Named which, const QString& text);
    /// Throws unless the number is within the setting's bounds.
    void set(setting::NamedNumber which, int number);
    void set(setting::Colour which, const QString& colour);
    template <class Enum>
    void set(setting::Choice<Enum> which, Enum option)
    {
        store(which, QString::number(int(option)));
    }

    void set(setting::Password which, const QString& password);
    bool isSet(setting::Password which) const;
    /// Never true of a password that is not set.
    bool matches(setting::Password which, const QString& typed) const;
    /// The key lies in a file of its own beside the settings, so that a backup does not give the secret away.
    void set(setting::Secret which, const QString& secret);
    /// "" if it is not set or its key is gone.
    QString reveal(setting::Secret which) const;

    // By place and by name, for the settings pages, the support console and scripts.

    /// The characters as they stand, blanks included; as many as the string has there.
    QString stored(setting::Place place) const;
    /// Left-aligned; cut or filled with blanks to the width.
    void store(setting::Place place, const QString& text);
    /// The same, but leading blanks stay.
    void storeExactly(setting::Place place, const QString& text);
    QString getmark(int position, int length) const { return stored({1, position, length}); }
    QString get2mark(int position, int length) const { return stored({2, position, length}); }
    /// `group` is "1" to "9", "0" or "a" to "j" in either case; any other gives "".
    QString getNmark(const QString& group, int position, int length) const;
    /// Nothing for an unknown name; "" for a password or a secret.
    std::optional<QString> named(const QString& name) const;
    /// False for an unknown name, a colour that is no number, or a database address with a password in it.
    bool setNamed(const QString& name, const QString& value);

private:
    struct Edit {
        setting::Place place;
        QString text;
    };

    char character(setting::Place place) const;
    /// The number that the run holds where it is digits alone between blanks, none where it holds anything else.
    std::optional<int> wholeNumberAt(setting::Place place) const;
    void setValue(const char* name, const QJsonValue& value);

    QString path_;
    /// One cell for each position; a wide character is followed by a zero cell.
    std::map<char, std::u32string> groups_;
    QJsonObject values_;
    std::vector<Edit> editedPlaces_;
    QJsonObject editedValues_;
};

/// What a number outside the setting's bounds is told: "須在 1 至 3600 秒之間".
QString boundsText(setting::NamedNumber which);

/// How long a site program may run, counting its own time only.
std::chrono::seconds siteProgramTimeLimit(const Settings& settings);

} // namespace kesta
