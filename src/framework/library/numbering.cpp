#include "framework/library/numbering.h"

#include "framework/library/site.h"
#include "platform/core/text.h"

#include <mutex>
#include <numeric>

namespace kesta {

namespace {

constexpr int serialDigits = 5;
constexpr int monthlySerialDigits = 4;

/// Texts that are a stem followed by a fixed count of digits.
struct Series {
    QString stem;
    int digits;

    int last() const { return QString(digits, u'9').toInt(); }
    QString at(int serial) const { return stem + zeroFilled(serial, digits); }
    /// 0 for a text of another form.
    int serialOf(const QString& text) const
    {
        const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
        const QStringView tail = QStringView(text).right(digits);
        const bool ours = text.size() == stem.size() + digits && text.startsWith(stem);
        return ours && std::ranges::all_of(tail, isDigit) ? tail.toInt() : 0;
    }
    /// The column's values from a serial on; a few of another form may be among them.
    Condition usedFrom(const TextColumn& column, int first, const Condition& upTo) const
    {
        const int length = int(stem.size()) + digits;
        return column >= at(first) && upTo && hasLength(column, length);
    }
    Query used(const TextColumn& column, int first, const Condition& upTo) const
    {
        return from(*column.table()).select({column}).where(usedFrom(column, first, upTo));
    }
};

/// Where a kind's count stands at this moment.
struct Count {
    Series numbers;
    const TextColumn* column;
    Row row;        ///< of the counter table; new if there is none yet
    Series counted; ///< the form in which the row holds the last number
    int last;
};

Row onlyRow(const Reader& db, const Table& table)
{
    return db.first(from(table)).value_or(Row(table));
}

/// Where a kind's count is read from, before it is read: the series that it numbers in, and the rows of its counter,
/// which say where the count stands.
struct CountSource {
    Series numbers;
    const TextColumn* column;
    Query rows;
    /// Of a one-row counter, the form in which it holds the last number; of a counter by period, the period's.
    Series counted;
    bool byPeriod;

    Count countOf(const Rows& rows) const
    {
        const Table& table = *column->table();
        if (!byPeriod) {
            const Row row = rows.empty() ? Row(table) : rows[0];
            // The count starts at the second character whatever the first is, so it runs on when the prefix changes.
            const int last = std::max(0, Decimal::parseLeading(row[*column].mid(1, serialDigits)).toInt());
            return {numbers, column, row, counted, last};
        }
        Count count{numbers, column, Row(table), counted, 0};
        for (const Row& row : rows) {
            if (const int serial = counted.serialOf(row[*column]); serial > count.last) {
                count.row = row;
                count.last = serial;
            }
        }
        return count;
    }
};

CountSource serialSource(const Numbering& numbering, const QString& prefix)
{
    const TextColumn& column = *numbering.counter;
    return {
        {prefix, serialDigits}, &column, from(*column.table()).limit(1), {padRight(prefix, 1), serialDigits}, false};
}

CountSource periodSource(const TextColumn& column, const QString& prefix, const Series& period)
{
    return {{prefix + period.stem, period.digits},
            &column,
            from(*column.table()).where(startsWith(column, period.stem)),
            period,
            true};
}

CountSource countSource(const Site& site, const Numbering& numbering, Date date)
{
    const QString prefix = site.settings()[numbering.style.prefix];
    const NumberMode mode = numberMode(site, numbering);
    if (mode == NumberMode::Serial || mode == NumberMode::Typed)
        return serialSource(numbering, prefix);

    if (date.isEmpty())
        date = site.today();
    const int year = site.dateStyle() == DateStyle::Roc ? std::max(0, date.rocYear()) : date.year();
    const auto yearAndMonth = [&](int digits) {
        return zeroFilled(year, digits).right(digits) + zeroFilled(date.month(), 2);
    };
    const Numbering::Periods& periods = numbering.periods;
    if (mode == NumberMode::Monthly)
        return periodSource(*periods.counter, prefix, {yearAndMonth(periods.monthlyYearDigits), monthlySerialDigits});
    const QString day = yearAndMonth(periods.dailyYearDigits) + zeroFilled(date.day(), 2);
    return periodSource(*periods.counter, {}, {day, periods.dailySerialDigits});
}

/// Where a kind's count stands at this moment.
Count currentCount(const Reader& db, const Site& site, const Numbering& numbering, Date date)
{
    const CountSource source = countSource(site, numbering, date);
    return source.countOf(db.rows(source.rows));
}

/// Where a series' count stood when this process last read or moved it on a connection, and the counter row that held
/// it.
struct Guess {
    int last;
    RowId row;
    QString stored; ///< what the counter held, as it held it
    /// The connection that read or moved it: another one may hold other data, such as a copy of the club, whose
    /// counter a guess of this one would miss, and reading the counter costs no more than a guess that misses.
    std::weak_ptr<const Connection> on;
};

/// Where each series' count stood when this process last read or moved it on the connection: a guess at where it
/// stands now, which lets a preview ask whether the next number is used in the same statement as it reads the
/// counter, and a save move the counter without reading it first. The guess counts only where the counter still
/// stands at it.
class LastCounts {
public:
    std::optional<Guess> of(const TextColumn& counter, const Series& numbers, const Reader& db) const
    {
        const std::scoped_lock lock(mutex_);
        const auto found = counts_.constFind(keyOf(counter, numbers));
        if (found == counts_.cend() || !sameConnection(found->on, db))
            return std::nullopt;
        return *found;
    }
    void note(const Count& count, int last, const Reader& db)
    {
        const std::scoped_lock lock(mutex_);
        counts_[keyOf(*count.column, count.numbers)] = {last, count.row.id(), count.row[*count.column],
                                                        db.connection()};
    }
    void note(const TextColumn& counter, const Series& numbers, const Guess& guess)
    {
        const std::scoped_lock lock(mutex_);
        counts_[keyOf(counter, numbers)] = guess;
    }

private:
    /// By the connection itself, which a new one cannot be, wherever it is made.
    static bool sameConnection(const std::weak_ptr<const Connection>& on, const Reader& db)
    {
        const std::shared_ptr<const Connection>& current = db.connection();
        return !on.owner_before(current) && !current.owner_before(on);
    }
    static QString keyOf(const TextColumn& counter, const Series& numbers)
    {
        return counter.table()->name() + '.' + counter.name() + ' ' + numbers.stem;
    }
    mutable std::mutex mutex_;
    QHash<QString, Guess> counts_;
};

LastCounts& lastCounts()
{
    static LastCounts counts;
    return counts;
}

/// The highest serial in use above `floor`, or `floor`.
int highestInUse(const Reader& db, const TextColumn& key, const Series& numbers, int floor)
{
    Condition below = key <= numbers.at(numbers.last());
    for (int pageSize = 1;; pageSize *= 4) {
        const Rows page = db.rows(numbers.used(key, floor, below).orderBy({key}).reversed().limit(pageSize));
        for (const Row& row : page)
            if (const int serial = numbers.serialOf(row[key]))
                return serial;
        if (page.size() < pageSize)
            return floor;
        below = key < page[pageSize - 1][key];
    }
}

/// The first serials after `last` that no document has; fewer than wanted when the series runs out.
std::vector<int> freeSerials(const Reader& db, const TextColumn& key, const Series& numbers, int last, int wanted)
{
    std::vector<int> free;
    // Windows grow, so that the usual case reads nothing much and a long run of used numbers takes few queries.
    for (int window = wanted; std::ssize(free) < wanted && last < numbers.last(); window *= 4) {
        const int end = std::min(last + window, numbers.last());
        std::set<int> used;
        // No more rows than the window has numbers: read in one answer, which on a server is one round trip where a
        // stream takes three.
        for (const Row& row : db.rows(numbers.used(key, last + 1, key <= numbers.at(end))))
            used.insert(numbers.serialOf(row[key]));
        while (last < end && std::ssize(free) < wanted)
            if (!used.contains(++last))
                free.push_back(last);
    }
    return free;
}

std::vector<int> nextSerials(const Reader& db, const Numbering& numbering, const Count& count, int wanted)
{
    int last = count.last;
    if (numbering.afterHighest) {
        // One code typed at the very end of the series must not use up all those before it.
        const int highest = highestInUse(db, *numbering.key, count.numbers, last);
        if (highest + wanted <= count.numbers.last())
            last = highest;
    }
    return freeSerials(db, *numbering.key, count.numbers, last, wanted);
}

/// Where the count stands and the serials that come next, `wanted` of them or fewer where the series runs out. While no
/// other workstation has moved the count since this process last did, one statement: the counter is read with the
/// first document numbered among the numbers after the guess, and only a guess that missed, or numbers found used
/// there, read on.
std::pair<Count, std::vector<int>> countAndNext(const Reader& db, const CountSource& source, const Numbering& numbering,
                                                int wanted)
{
    const Series& numbers = source.numbers;
    const std::optional<Guess> seen =
        numbering.afterHighest ? std::nullopt : lastCounts().of(*source.column, numbers, db);
    if (!seen || seen->last + wanted > numbers.last()) {
        const Count count = source.countOf(db.rows(source.rows));
        lastCounts().note(count, count.last, db);
        return {count, nextSerials(db, numbering, count, wanted)};
    }
    const TextColumn& key = *numbering.key;
    const int first = seen->last + 1, end = seen->last + wanted;
    const Rows rows = db.rows(source.rows.lookUp({key}, numbers.usedFrom(key, first, key <= numbers.at(end)), {key}));
    const Count count = source.countOf(rows);
    lastCounts().note(count, count.last, db);
    // A counter without a row has nothing to carry the look-up; a text of another form among the numbers reads on too.
    const bool free = !rows.empty() && std::ranges::all_of(rows, [&](const Row& row) { return row[key].isEmpty(); });
    if (count.last != seen->last || !free)
        return {count, nextSerials(db, numbering, count, wanted)};
    std::vector<int> serials(static_cast<std::size_t>(wanted));
    std::iota(serials.begin(), serials.end(), first);
    return {count, serials};
}

/// The write that takes the serials after the guess: it moves the one-row counter past them only if it still holds what
/// this process last saw in it and no document has any of them, the new-number check and the counter's advance in one
/// statement, so that a save reads the counter only when another workstation has moved it. None where there is no
/// guess to go by.
struct GuessedMove {
    const TextColumn* counter;
    Guess guess;
    int first, last;
    QString moved;
    Condition where;

    /// Under which a move sent ahead is found again: its counter and its series; and which move it is.
    QString key(const Series& numbers) const
    {
        return counter->table()->name() + '.' + counter->name() + ' ' + numbers.stem;
    }
    QString what() const { return QString::number(guess.row) + ' ' + guess.stored + ' ' + moved; }
};

std::optional<GuessedMove> guessedMove(const Reader& db, const CountSource& source, const Numbering& numbering,
                                       int wanted)
{
    if (numbering.afterHighest || source.byPeriod)
        return std::nullopt;
    const Series& numbers = source.numbers;
    const std::optional<Guess> guess = lastCounts().of(*source.column, numbers, db);
    if (!guess || guess->row == 0 || guess->last + wanted > numbers.last())
        return std::nullopt;
    const TextColumn& counter = *source.column;
    const TextColumn& key = *numbering.key;
    const int first = guess->last + 1, last = guess->last + wanted;
    const Condition free = !anyRowOf(numbers.used(key, first, key <= numbers.at(last)));
    return GuessedMove{&counter,
                       *guess,
                       first,
                       last,
                       source.counted.at(last),
                       hasRowId(guess->row) && counter == guess->stored && free};
}

/// The serials after the guess, taken by its move, or by the same move sent ahead. Nothing when the guess missed or one
/// of the numbers is used, with the counter then as it was; the count is read then.
std::optional<std::vector<int>> takenAfterGuess(Transaction& tx, const CountSource& source, const Numbering& numbering,
                                                int wanted)
{
    const std::optional<GuessedMove> move = guessedMove(tx, source, numbering, wanted);
    if (!move)
        return std::nullopt;
    const TextColumn& counter = *move->counter;
    const std::vector<Assignment> moving{{counter, move->moved}};
    const qint64 reached = tx.answersOverTheWire() ? tx.takeUpdate(move->key(source.numbers), move->what(),
                                                                   *counter.table(), moving, move->where)
                                                   : tx.update(*counter.table(), moving, move->where);
    if (reached != 1)
        return std::nullopt;
    lastCounts().note(counter, source.numbers, {move->last, move->guess.row, move->moved, tx.connection()});
    std::vector<int> serials(static_cast<std::size_t>(wanted));
    std::iota(serials.begin(), serials.end(), move->first);
    return serials;
}

Outcome<QString> firstOf(const Outcome<QStringList>& numbers)
{
    if (numbers.refused())
        return numbers.refusal();
    return numbers->front();
}

} // namespace

NumberMode numberMode(const Site& site, const Numbering& numbering)
{
    const char mode = site.settings()[numbering.style.mode];
    if (mode == '0')
        return NumberMode::Serial;
    if (mode < '2' || !numbering.periods.counter)
        return NumberMode::Typed;
    return mode == '2' ? NumberMode::Daily : NumberMode::Monthly;
}

bool isAutomatic(const Site& site, const Numbering& numbering)
{
    return numberMode(site, numbering) != NumberMode::Typed;
}

QString peekNumber(const Site& site, const Numbering& numbering, Date date)
{
    const Reader& db = site.db();
    const CountSource source = countSource(site, numbering, date);
    // The highest number in use counts only when a number is taken: a preview is the counter's next.
    Numbering fromCounter = numbering;
    fromCounter.afterHighest = false;
    const auto [count, serials] = countAndNext(db, source, fromCounter, 1);
    return serials.empty() ? QString() : count.numbers.at(serials.front());
}

Outcome<QStringList> takeNumbers(Transaction& tx, const Site& site, const Numbering& numbering, Date date, int count)
{
    QStringList numbers;
    if (count <= 0)
        return numbers;
    const CountSource source = countSource(site, numbering, date);
    if (const auto serials = takenAfterGuess(tx, source, numbering, count)) {
        for (const int serial : *serials)
            numbers += source.numbers.at(serial);
        return numbers;
    }
    auto [current, serials] = countAndNext(tx, source, numbering, count);
    if (std::ssize(serials) < count)
        return Refusal{site.text("S 編號已用完(最後一號為%1),請至參數設定調整編號方式或目前編號",
                                 "S The numbers have run out (the last is %1); please change the numbering settings")
                           .arg(current.numbers.at(current.numbers.last()))};

    current.row[*current.column] = current.counted.at(serials.back());
    tx.save(current.row);
    lastCounts().note(current, serials.back(), tx);
    for (const int serial : serials)
        numbers += current.numbers.at(serial);
    return numbers;
}

void sendNumbersAhead(Transaction& tx, const Site& site, const Numbering& numbering, Date date, int count)
{
    if (count <= 0 || !tx.answersOverTheWire())
        return;
    const CountSource source = countSource(site, numbering, date);
    const std::optional<GuessedMove> move = guessedMove(tx, source, numbering, count);
    if (!move)
        return;
    const TextColumn& counter = *move->counter;
    tx.updateAhead(move->key(source.numbers), move->what(), *counter.table(), {{counter, move->moved}}, move->where,
                   {{counter, move->guess.stored}}, hasRowId(move->guess.row) && counter == move->moved);
}

Outcome<QStringList> takeNumbers(const Site& site, const Numbering& numbering, Date date, int count)
{
    Transaction tx(site.db());
    auto numbers = takeNumbers(tx, site, numbering, date, count);
    tx.commit();
    return numbers;
}

Outcome<QString> takeNumber(Transaction& tx, const Site& site, const Numbering& numbering, Date date)
{
    return firstOf(takeNumbers(tx, site, numbering, date, 1));
}

Outcome<QString> takeNumber(const Site& site, const Numbering& numbering, Date date)
{
    return firstOf(takeNumbers(site, numbering, date, 1));
}

void keepNumberUsed(const Site& site, const Numbering& numbering, const QString& number, Date date)
{
    Transaction tx(site.db());
    Count current = currentCount(tx, site, numbering, date);
    const int serial = current.numbers.serialOf(number);
    if (serial <= current.last)
        return;
    current.row[*current.column] = current.counted.at(serial);
    tx.save(current.row);
    tx.commit();
}

void setCounter(Transaction& tx, const TextColumn& counter, const QString& lastNumber)
{
    Row row = onlyRow(tx, *counter.table());
    row[counter] = lastNumber;
    tx.save(row);
}

} // namespace kesta
