/*
 * Holds a site's settings as strings of cells, one cell per position, beside a JSON object of
 * named values. Typed reads and writes turn a place or a name into a number, text, colour or
 * switch, falling back on the setting's default where the stored value is blank or unusable.
 * Writes change the memory and note an edit; `save` then takes the lock, reads the file again,
 * replays the noted edits on it and writes the result. This way two workstations that changed
 * different settings both keep their changes. The file is changed under the lock, while `load`
 * takes none and can therefore run inside a save.
 */
#include "framework/library/settings.h"

#include "framework/library/passwords.h"
#include "platform/core/file_lock.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

#include <cstdio>

namespace kesta {

namespace {

using Cells = std::u32string;

// The order counts for nothing in the file, but each name must be here: the constructor and `load`
// fill the groups from this list, and `character` throws for a group that is missing.
constexpr std::string_view groupNames = "1234567890abcdefghij";
// Marks the cell after a wide character, so that the index of a cell stays its position. Text may
// not contain it; `cellsOf` turns a zero character into a blank.
constexpr char32_t secondHalf = 0;
constexpr int zerosOfNewGroup = 400;
constexpr int lockTimeoutMs = 10'000;

// The first string has no suffix: '1' gives "_xsysmark", '2' gives "_xsysmark2" and 'a' gives
// "_xsysmarka".
QString nameInFile(char group)
{
    return group == '1' ? QString("_xsysmark") : "_xsysmark" + QString(QChar(group));
}

// Anything above 0x7f takes two positions: "A中B" becomes the four cells A, 中, 0, B. `textOf` is
// the way back.
Cells cellsOf(const QString& text)
{
    Cells cells;
    for (const char32_t character : text.toStdU32String()) {
        cells += character == secondHalf ? U' ' : character;
        if (character > 0x7f)
            cells += secondHalf;
    }
    return cells;
}

/// The half of a wide character that an end of the run cuts off reads as a blank.
QString textOf(const Cells& cells, size_t first, size_t count)
{
    // An empty run has to leave here, since `front` and `back` below need at least one cell.
    if (first >= cells.size() || count == 0)
        return {};
    // `substr` stops at the end of the cells, so a run that reaches past it comes back shorter and
    // not filled up.
    Cells run = cells.substr(first, count);
    // With the cells A, 中, 0, B, the two from index 2 begin with the zero and read as " B"; the
    // two from index 0 end in the bare 中 and read as "A ".
    if (run.front() == secondHalf)
        run.front() = U' ';
    if (run.back() > 0x7f)
        run.back() = U' ';
    // What zeros remain belong to whole wide characters. Without them the text can have fewer
    // characters than the run has positions.
    std::erase(run, secondHalf);
    return QString::fromStdU32String(run);
}

// Gives a group its cells, whether it comes from the file or is new. A lettered string with
// content keeps its own length, while a numbered one is padded, so that its 500 positions are
// there even if the file lost trailing blanks.
Cells madeWhole(char group, const QString& stored)
{
    const bool lettered = group >= 'a';
    if (!isBlank(stored))
        return cellsOf(lettered ? stored : padRight(stored, Settings::groupLength));
    // A blank group starts with a pattern: '1' is all blanks, the other numbered ones have 400
    // zeros and then 100 blanks, and the lettered ones are all zeros.
    Cells cells(lettered ? Settings::groupLength : group == '1' ? 0 : zerosOfNewGroup, U'0');
    cells.resize(Settings::groupLength, U' ');
    return cells;
}

// Replaces cells one for one, so that every later position stays where it was.
void overwrite(Cells& cells, size_t first, const Cells& run)
{
    // A lettered string may be shorter than the place being written; the gap is filled with
    // blanks.
    const size_t end = first + run.size();
    if (cells.size() < end)
        cells.resize(end, U' ');
    // The run starts on the second half of a wide character, whose first half would be left alone
    // before it. This must be looked at before the replacement, which overwrites the mark.
    if (first > 0 && cells[first] == secondHalf)
        cells[first - 1] = U' ';
    // The same at the other end: the run covers the first half, and the zero behind it would
    // otherwise belong to nothing.
    if (end < cells.size() && cells[end] == secondHalf)
        cells[end] = U' ';
    cells.replace(first, run.size(), run);
}

/// Between 0xRRGGBB and the stored 0xBBGGRR, either way.
int swapRedAndBlue(int colour)
{
    // 0x112233 becomes 0x332211, and a second call brings 0x112233 back.
    return (colour & 0xff) << 16 | (colour & 0xff00) | (colour >> 16 & 0xff);
}

// Takes "#RRGGBB" and drops the first character unseen. "#ff0000" gives 255; text that is not
// hexadecimal gives 0, which reads back as an unset colour.
int colourNumber(const QString& colour)
{
    return swapRedAndBlue(colour.mid(1).toInt(nullptr, 16));
}

bool isCalled(const auto& which, const QString& name)
{
    return name.trimmed().compare(QLatin1String(which.name), Qt::CaseInsensitive) == 0;
}

// `set` and `reveal` of a secret both find the key through this path, so a settings file moved to
// another folder needs its key file moved along.
QString keyFileBeside(const QString& settingsFile)
{
    return QFileInfo(settingsFile).path() + "/sysinit.sec";
}

} // namespace

Settings::Settings(QString path) : path_(std::move(path))
{
    for (const char group : groupNames)
        groups_[group] = madeWhole(group, {});
}

bool Settings::fileExists() const
{
    return QFile::exists(path_);
}

void Settings::load()
{
    // Everything is read into a second object and moved over this one at the end. An exception on
    // the way leaves the present settings and their unsaved edits as they were.
    Settings read(path_);
    // Through a link, or a second name, the settings of another club would be read and written over.
    if (plainEntry(path_) != Entry::None) {
        // Broken JSON gives an empty object here and no error; the check for the first string
        // below is what tells it from a settings file.
        read.values_ = QJsonDocument::fromJson(readFile(path_)).object();
        if (!read.values_.value(nameInFile('1')).isString())
            throw Error("參數檔已損毀或格式不符: " + path_);
        // `take` moves the strings out of the named values, so that each lives in one place;
        // `toFile` puts them back.
        for (const char group : groupNames)
            read.groups_[group] = madeWhole(group, read.values_.take(nameInFile(group)).toString());
    }
    *this = std::move(read);
}

namespace {

/// A save writes the file beside it under a name of six letters more, and renames it.
QStringList leftoversBeside(const QString& path)
{
    // The pattern asks for a dot and exactly six characters, so the lock file, which ends in
    // ".lock", is not among the finds.
    const QFileInfo file(path);
    QStringList found;
    for (const QString& name : file.dir().entryList({file.fileName() + ".??????"}, QDir::Files | QDir::Hidden))
        found << file.dir().filePath(name);
    return found;
}

/// Only one workstation writes the file at a time. The lock is the operating system's, so a workstation that was killed
/// as it saved holds nobody out; and what it was writing, which is nobody's while the lock is held, is removed.
class SavingAlone {
public:
    explicit SavingAlone(const QString& path) : lock_(path + ".lock")
    {
        if (!lock_.take(lockTimeoutMs))
            throw Error("參數檔使用中: " + path);
        // This has to wait for the lock: before that, such a file may be one that another
        // workstation is just writing.
        for (const QString& leftover : leftoversBeside(path))
            QFile::remove(leftover);
    }

private:
    HeldLockFile lock_;
};

} // namespace

// Merges into a copy, so this object does not take over what others saved meanwhile; that shows
// after the next `load`.
void Settings::save()
{
    // The lock needs a named object. A temporary would be gone at the end of this statement,
    // before the file is read and written.
    const SavingAlone alone(path_);
    plainEntry(path_);
    // Without a file the copy is written whole. With one, `load` replaces its contents, and the
    // edits kept in this object are applied on top.
    Settings merged = *this;
    if (fileExists()) {
        merged.load();
        // Replayed in the order they were made, so the last edit of a place wins.
        for (const Edit& edit : editedPlaces_)
            merged.storeExactly(edit.place, edit.text);
        for (const QString& name : editedValues_.keys())
            merged.values_.insert(name, editedValues_.value(name));
    }
    // The edits are forgotten after the write. If it throws they are still noted, and the next
    // save tries them again.
    writeFile(path_, merged.toFile());
    editedPlaces_.clear();
    editedValues_ = {};
}

// The bytes go to the file as given, and the settings in memory stay as they are until `load`.
void Settings::replaceFile(const QByteArray& contents) const
{
    const SavingAlone alone(path_);
    plainEntry(path_);
    writeFile(path_, contents);
}

void Settings::putInPlace(const QString& prepared) const
{
    // Taking the lock also removes leftovers, so the prepared file must not be named like one: the
    // settings file's name, a dot and six characters.
    const SavingAlone alone(path_);
    if (!QFile::exists(prepared))
        return;
    plainEntry(prepared);
    plainEntry(path_);
    if (std::rename(QFile::encodeName(prepared).constData(), QFile::encodeName(path_).constData()) != 0)
        throw fileError("無法更換檔案", path_, lastSystemFailure());
    // A rename is a change to the folder, so it is the folder that has to be synced.
    syncFolder(QFileInfo(path_).path());
}

void Settings::removeLeftovers() const
{
    // Constructing the object does the removal, and it lets go again within this statement.
    // Looking first spares taking the lock when there is nothing to remove.
    if (!leftoversBeside(path_).isEmpty())
        const SavingAlone alone(path_);
    // A save holds its lock from before the file has a byte until it removes it; an empty one that nobody holds was
    // left by a save that was killed.
    const QString lock = path_ + ".lock";
    if (QFileInfo(lock).size() != 0 || !QFileInfo(lock).isFile() || QFileInfo(lock).isSymLink())
        return;
    LockFile left(lock);
    // Tried without waiting, since a lock held by somebody is in use. The name is checked as well,
    // because the file opened here may have been removed and another made under its name
    // meanwhile.
    if (left.trySet(0, LockFile::Mode::Exclusive) && left.isStillNamed())
        QFile::remove(lock);
}

QByteArray Settings::toFile() const
{
    QJsonObject all = values_;
    for (const auto& [group, cells] : groups_)
        all.insert(nameInFile(group), textOf(cells, 0, cells.size()));
    return QJsonDocument(all).toJson();
}

// Positions count from 1. A position past the end reads as a blank, and so does either half of a
// wide character, so the result is plain ASCII.
char Settings::character(setting::Place place) const
{
    const Cells& cells = groups_.at(place.group);
    const char32_t cell = size_t(place.position) <= cells.size() ? cells[place.position - 1] : U' ';
    return cell == secondHalf || cell > 0x7f ? ' ' : char(cell);
}

// An unknown group or a position below 1 gives an empty text here, whereas `storeExactly` throws
// for them.
QString Settings::stored(setting::Place place) const
{
    const auto group = groups_.find(place.group);
    if (group == groups_.end() || place.position < 1 || place.width < 1)
        return {};
    return textOf(group->second, place.position - 1, place.width);
}

void Settings::store(setting::Place place, const QString& text)
{
    storeExactly(place, trimBlanks(text));
}

void Settings::storeExactly(setting::Place place, const QString& text)
{
    // The last position written may be 500 at most: 499 with width 2 is accepted, with width 3 it
    // throws.
    if (!groups_.contains(place.group) || place.position < 1 || place.position + place.width - 1 > groupLength)
        throw Error(QString("沒有這個參數位置: %1/%2").arg(QChar(place.group)).arg(place.position));
    // Fitted before comparing, as `stored` returns the blanks of the place too; "5" in a place of
    // three has to be compared as "5  ".
    const QString fitted = padRight(text, place.width);
    // A page that stores all its boxes must not undo what another workstation saved in those it left alone.
    if (fitted == stored(place))
        return;
    overwrite(groups_[place.group], place.position - 1, cellsOf(fitted));
    editedPlaces_.push_back({place, fitted});
}

// Notes the value for the next save even if it is unchanged, so setters that must not overwrite
// others' work compare before they call this.
void Settings::setValue(const char* name, const QJsonValue& value)
{
    values_.insert(QLatin1String(name), value);
    editedValues_.insert(QLatin1String(name), value);
}

QString Settings::getNmark(const QString& group, int position, int length) const
{
    const QString name = group.trimmed().toLower();
    return name.size() == 1 ? stored({name[0].toLatin1(), position, length}) : QString();
}

// The fast reading comes first, and the decimal parser takes what it declines, such as a sign or a
// point. A blank place and a written 0 both give the setting's `ifZero`.
int Settings::operator[](setting::Number which) const
{
    const std::optional<int> plain = wholeNumberAt(which);
    const int number = plain ? *plain : Decimal::parseLeading(stored(which)).toInt();
    return number == 0 ? which.ifZero : number;
}

std::optional<int> Settings::wholeNumberAt(setting::Place place) const
{
    // The screens ask for the numbers of decimals at every refresh: a run of plain digits between blanks is read as it
    // stands, and anything else as the text that it shows.
    const auto group = groups_.find(place.group);
    // Nine digits are the most that surely fit an int: 999999999 does, while ten could overflow.
    if (group == groups_.end() || place.position < 1 || place.width < 1 || place.width > 9)
        return std::nullopt;
    const Cells& cells = group->second;
    int number = 0;
    // " 12 " passes through all three states and gives 12. In "1 2" the second digit comes after
    // the closing blank, so there is no plain number. Blanks alone give 0.
    enum { before, digits, after } at = before;
    for (std::size_t cell = std::size_t(place.position - 1); cell < std::size_t(place.position - 1 + place.width);
         ++cell) {
        const char32_t character = cell < cells.size() ? cells[cell] : U' ';
        if (character >= U'0' && character <= U'9' && at != after) {
            number = number * 10 + int(character - U'0');
            at = digits;
        } else if (character == U' ') {
            at = at == before ? before : after;
        } else {
            return std::nullopt;
        }
    }
    return number;
}

Decimal Settings::operator[](setting::Amount which) const
{
    return Decimal::parseLeading(stored(which));
}

QString Settings::operator[](setting::Text which) const
{
    const QString text = trimBlanks(stored(which));
    // A numbered group starts out full of zeros, so "0000" in a place of four means that nobody
    // filled it in. In a place of one, "0" is a real value.
    const bool neverFilledIn = which.width > 1 && text.count(u'0') == which.width;
    return text.isEmpty() || neverFilledIn ? QString(which.ifBlank) : text;
}

QString Settings::operator[](setting::Named which) const
{
    // Going through a variant lets a value that the file holds as a number read as text too.
    const QString text = values_.value(QLatin1String(which.name)).toVariant().toString();
    return isBlank(text) ? QString(which.ifBlank) : text;
}

int Settings::operator[](setting::NamedNumber which) const
{
    // Kept as text, as the earlier versions wrote it.
    bool isNumber = false;
    const int number = values_.value(QLatin1String(which.name)).toVariant().toString().toInt(&isNumber);
    // Both bounds are allowed values. A number outside them, perhaps edited into the file by hand,
    // is treated like a missing one.
    return isNumber && number >= which.least && number <= which.most ? number : which.ifUnset;
}

QString Settings::operator[](setting::Colour which) const
{
    const int number = values_.value(QLatin1String(which.name)).toInt();
    // Padded to six digits: a stored 255 is 0x0000ff and shows as "#ff0000", a stored 0xff0000 as
    // "#0000ff". Zero and below count as unset.
    return number <= 0 ? QString(which.ifUnset) : QString("#%1").arg(swapRedAndBlue(number), 6, 16, QChar(u'0'));
}

void Settings::set(setting::Switch which, bool on)
{
    // Off is written as its mark, so that a blank, which some readers take as on, does not stay.
    const char mark = on ? which.on : which.on == '0' ? '1' : '0';
    // Compares the marks and not on with off, since a blank already reads as off and would look
    // unchanged.
    if (character(which) != mark)
        store(which, QChar(mark));
}

void Settings::set(setting::Mark which, char mark)
{
    store(which, QChar(mark));
}

// The number must fit its place, because `store` cuts what is too long.
void Settings::set(setting::Number which, int number)
{
    store(which, QString::number(number));
}

void Settings::set(setting::Amount which, Decimal amount)
{
    store(which, amount.toString());
}

void Settings::set(setting::Text which, const QString& text)
{
    store(which, text);
}

void Settings::set(setting::Named which, const QString& text)
{
    // Compared with what is shown, default included, so saving an untouched page does not write
    // the default into the file.
    if (trimRight(text) != (*this)[which])
        setValue(which.name, trimRight(text));
}

QString boundsText(setting::NamedNumber which)
{
    return QString("須在 %1 至 %2 %3之間").arg(which.least).arg(which.most).arg(which.unit);
}

void Settings::set(setting::NamedNumber which, int number)
{
    if (number < which.least || number > which.most)
        throw Error(QString("%1 %2").arg(which.name, boundsText(which)));
    setValue(which.name, QString::number(number));
}

void Settings::set(setting::Colour which, const QString& colour)
{
    if (colour != (*this)[which])
        setValue(which.name, colourNumber(colour));
}

void Settings::set(setting::Password which, const QString& password)
{
    // The file gets the hash alone, so a password can be checked with `matches` but not read back;
    // a secret can, through `reveal`.
    setValue(which.name, hashPassword(password));
}

bool Settings::isSet(setting::Password which) const
{
    return isPasswordHash(values_.value(QLatin1String(which.name)).toString());
}

bool Settings::matches(setting::Password which, const QString& typed) const
{
    return passwordMatches(values_.value(QLatin1String(which.name)).toString(), typed);
}

void Settings::set(setting::Secret which, const QString& secret)
{
    setValue(which.name, sealSecret(secret, keyFileBeside(path_)));
}

QString Settings::reveal(setting::Secret which) const
{
    return openSecret(values_.value(QLatin1String(which.name)).toString(), keyFileBeside(path_));
}

std::optional<QString> Settings::named(const QString& name) const
{
    for (const setting::Named& text : setting::namedTexts)
        if (isCalled(text, name))
            return (*this)[text];
    // Colours are given as the stored number in decimal, so "#ff0000" comes out as "255", the form
    // that `setNamed` takes. An unset colour gives the number of its default.
    for (const setting::Colour& colour : setting::colours)
        if (isCalled(colour, name))
            return QString::number(colourNumber((*this)[colour]));
    if (isCalled(setting::singleAccountPassword, name) || isCalled(setting::smtpPassword, name))
        return QString();
    return std::nullopt;
}

bool Settings::setNamed(const QString& name, const QString& value)
{
    // Refused before anything is stored, since named texts stand readable in the file.
    if (isCalled(setting::databaseUrl, name) && holdsPassword(value))
        return false;
    // The type of `which` picks the `set` overload: a text is stored as it is, a password hashed
    // and a secret sealed.
    const auto setIfCalled = [&](const auto& which) {
        if (isCalled(which, name))
            set(which, value);
        return isCalled(which, name);
    };
    for (const setting::Colour& colour : setting::colours) {
        bool isNumber = false;
        if (const int number = value.toInt(&isNumber); isNumber && isCalled(colour, name)) {
            // The number is already in the stored order of red and blue, so it goes past `set`,
            // which expects "#RRGGBB".
            setValue(colour.name, number);
            return true;
        }
    }
    // Stops at the first name that fits. A colour whose value is no number fits none of these and
    // ends as false.
    return std::ranges::any_of(setting::namedTexts, setIfCalled) || setIfCalled(setting::singleAccountPassword) ||
           setIfCalled(setting::smtpPassword);
}

std::chrono::seconds siteProgramTimeLimit(const Settings& settings)
{
    return std::chrono::seconds(settings[setting::siteProgramSeconds]);
}

} // namespace kesta
