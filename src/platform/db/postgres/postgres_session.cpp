/*
 * Talks to a PostgreSQL server over one libpq connection that is kept in pipeline mode. Statements
 * are sent without waiting, each with an entry in expected_, and finish() then reads the answers
 * in the same order and hands them to their receivers. Streaming and COPY need the connection to
 * themselves, so they finish what is queued first. A stream interrupted by another statement has
 * its remaining rows moved into memory. Once outOfStep_ is set, answers can no longer be matched
 * to statements and the session counts as lost.
 */
#include "platform/db/postgres/postgres_session.h"

#include "platform/db/postgres/postgres_dialect.h"

#include "platform/core/text.h"
#include "platform/db/engine/engine_counts.h"

#include <libpq-fe.h>

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace kesta {

namespace {

// When this many are kept, all are forgotten at once and preparing starts afresh.
constexpr int mostKeptStatements = 500;
constexpr auto connectionLost = "與資料庫伺服器的連線中斷";

/// A number as the server writes a numeric or an integer, `-12.50`, read from its bytes without a text of its own;
/// none for any other spelling, or for more digits than a machine word holds, which the usual reading then takes.
std::optional<Decimal> plainNumber(const char* bytes)
{
    // This is 18 for a qint64, and any number of 18 digits fits, so the sum below cannot overflow.
    // Leading zeros count as digits too.
    constexpr int mostDigits = std::numeric_limits<qint64>::digits10;
    const bool negative = *bytes == '-';
    const char* at = bytes + (negative ? 1 : 0);
    qint64 units = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; *at; ++at) {
        if (*at == '.' && !point) {
            point = true;
            continue;
        }
        // Also turns away an exponent, a second point and words such as NaN.
        if (*at < '0' || *at > '9' || ++digits > mostDigits)
            return std::nullopt;
        // "-12.50" ends as 1250 units with 2 decimals, and the sign is put on at the end.
        units = units * 10 + (*at - '0');
        decimals += point ? 1 : 0;
    }
    // No digits at all covers an empty text, a lone sign and a lone point.
    if (digits == 0 || decimals > Decimal::places)
        return std::nullopt;
    return Decimal::fromScaled(negative ? -units : units, decimals);
}

// A view of one row that does not own the result, so it must not outlive the answer it was made
// from.
class PostgresFields final : public Fields {
public:
    PostgresFields(const PGresult* result, int row) : result_(result), row_(row) {}

    Value value(int field, ColumnType type) const override
    {
        // libpq gives an empty text for a NULL, so a NULL reads as the empty value of its type: an
        // empty text, zero, the empty date or false.
        const char* bytes = PQgetvalue(result_, row_, field);
        const auto text = [bytes] { return *bytes ? QString::fromUtf8(bytes) : QString(); };
        switch (type) {
        case ColumnType::Text:
        case ColumnType::Memo:
            return text();
        case ColumnType::Number:
        case ColumnType::Integer:
            // True when there is nothing but zeros and points, as in "0.00" or the empty text of a
            // NULL; such a field is zero without further parsing.
            if (!bytes[std::strspn(bytes, "0.")])
                return Decimal();
            if (const std::optional<Decimal> plain = plainNumber(bytes))
                return *plain;
            return Decimal::parseLeading(text());
        case ColumnType::Date:
            // Only -infinity begins with a minus, since the server marks years before Christ with
            // a suffix. It is the empty date, as serverText() writes it; a date that cannot be
            // read becomes empty as well.
            return *bytes == '-' ? Date() : Date::fromIso(text()).value_or(Date());
        case ColumnType::Flag:
            return *bytes == 't';
        }
        return {};
    }

private:
    const PGresult* result_;
    int row_;
};

// For results whose columns no table of ours describes. Any type not listed here is shown as text.
ColumnType typeOf(Oid type)
{
    enum : Oid { Bool = 16, Int8 = 20, Int2 = 21, Int4 = 23, Float4 = 700, Float8 = 701, Day = 1082, Numeric = 1700 };
    if (std::ranges::count(std::array{Int8, Int2, Int4, Float4, Float8, Numeric}, type) > 0)
        return ColumnType::Number;
    return type == Bool ? ColumnType::Flag : type == Day ? ColumnType::Date : ColumnType::Memo;
}

const char* causeOf(const QByteArray& state)
{
    // The first beginning that fits wins, so a full code has to stand before its class: 08P01
    // would otherwise be taken by "08" and reported as a lost connection, as 08006 is.
    static constexpr std::pair<const char*, const char*> causes[] = {
        {"23505", cause::duplicateKey}, {"53100", cause::diskFull},    {"42P01", cause::unknownName},
        {"42703", cause::unknownName},  {"3F000", cause::unknownName}, {"25P02", cause::transactionLost},
        {"25006", "資料庫唯讀"},        {"42501", "沒有資料庫的權限"}, {"22003", "數值超過欄位的寬度"},
        {"XX00", "資料庫損毀"},         {"08P01", cause::other},       {"08", connectionLost},
        {"57P", connectionLost}};
    for (const auto& [beginning, cause] : causes) {
        if (state.startsWith(beginning))
            return cause;
    }
    // Errors that libpq raises itself, such as a broken socket, carry no SQLSTATE.
    return state.isEmpty() ? connectionLost : cause::other;
}

ServerError errorOf(const PGresult* result)
{
    const QByteArray state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    return {failureText(causeOf(state), QString::fromUtf8(primary ? primary : PQresultErrorMessage(result))), state};
}

/// The bound values as libpq takes them: the server's texts, each ended by a zero, all in one buffer. A plain ASCII
/// text, as most values are, is written without a conversion of its own, and a statement's few short values need no
/// memory of their own.
class Parameters final : public Binding {
public:
    Parameters() = default;
    explicit Parameters(const std::vector<Value>& values)
    {
        for (const Value& value : values)
            Binding::value(value);
    }
    explicit Parameters(const BoundSql& sql) { bindTo(sql); }
    Parameters(const Parameters&) = delete;

    void bindTo(const BoundSql& sql)
    {
        sql.bindTo(*this);
        // Checked before anything is sent, so a wrong count leaves the pipeline as it was.
        if (starts_.size() != sql.count)
            throw Error(cause::wrongParameterCount);
    }

    void text(const QString& text) override
    {
        // Offsets are kept rather than pointers, because the buffer may move as later values are
        // added.
        starts_.push_back(bytes_.size());
        append(text);
    }
    void number(Decimal number) override
    {
        starts_.push_back(bytes_.size());
        if (!appendWhole(number))
            append(serverText(number));
    }
    void date(Date date) override
    {
        starts_.push_back(bytes_.size());
        // The empty date has no digits to write and takes its spelling, -infinity, from
        // serverText().
        if (date.isEmpty())
            append(serverText(date));
        else
            append(date);
    }
    void flag(bool flag) override
    {
        starts_.push_back(bytes_.size());
        append(serverText(flag));
    }

    int count() const { return int(starts_.size()); }
    /// The values' places, once all are written.
    const char* const* data()
    {
        // The pointers lead into the buffer, so they hold only until another value is written or
        // this object goes.
        pointers_.clear();
        for (const qsizetype start : starts_)
            pointers_.push_back(bytes_.constData() + start);
        return pointers_.data();
    }

private:
    static constexpr qsizetype inPlace = 32;

    void append(const QString& text)
    {
        const qsizetype start = bytes_.size();
        // Sized for one byte a unit and the closing zero, which is exact if the text proves to be
        // ASCII.
        bytes_.resize(start + text.size() + 1);
        // Plain ASCII, as most texts are, is written a unit to a byte; the first unit beyond it starts again as UTF-8.
        char* out = bytes_.data() + start;
        const char16_t* unit = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* const last = unit + text.size();
        if constexpr (std::endian::native == std::endian::little) {
            // Four units at a time while all four are ASCII.
            for (; last - unit >= 4; unit += 4, out += 4) {
                quint64 word;
                std::memcpy(&word, unit, sizeof word);
                // The mask keeps the bits from 0x80 up in each of the four units, so one unit such
                // as 0x00E9 is enough to leave the loop.
                if (word & 0xFF80'FF80'FF80'FF80)
                    break;
                // On a little-endian machine the first unit lies in the lowest 16 bits.
                out[0] = char(word);
                out[1] = char(word >> 16);
                out[2] = char(word >> 32);
                out[3] = char(word >> 48);
            }
        }
        // Takes the last units that do not fill a group of four, or those before the unit that
        // ended the loop above.
        while (unit < last && *unit < 0x80)
            *out++ = char(*unit++);
        if (unit == last) {
            *out = '\0';
            return;
        }
        // Any other is written as UTF-8 in place: at most three bytes for each unit of the text.
        bytes_.resize(start + text.size() * 3 + 1);
        // Starts from the beginning of the text and writes over the ASCII already there.
        char* end = utf8Into(bytes_.data() + start, text);
        *end = '\0';
        // Gives back the unused room: "é" had 3 + 1 bytes set aside and keeps 2 + 1.
        bytes_.resize(end - bytes_.data() + 1);
    }

    /// The text as UTF-8, written from `out` on, as `QString::toUtf8` writes it: a lone half of a surrogate pair as a
    /// question mark. Returns the end of what was written.
    static char* utf8Into(char* out, QStringView text)
    {
        const char16_t* at = text.utf16();
        const char16_t* const end = at + text.size();
        // The number of bytes follows from the size of the unit: "é" takes two, and 中, 0x4E2D,
        // takes three, E4 B8 AD.
        while (at < end) {
            const char16_t unit = *at++;
            if (unit < 0x80) {
                *out++ = char(unit);
            } else if (unit < 0x800) {
                *out++ = char(0xC0 | unit >> 6);
                *out++ = char(0x80 | (unit & 0x3F));
            } else if (!QChar::isSurrogate(unit)) {
                *out++ = char(0xE0 | unit >> 12);
                *out++ = char(0x80 | (unit >> 6 & 0x3F));
                *out++ = char(0x80 | (unit & 0x3F));
            } else if (QChar::isHighSurrogate(unit) && at < end && QChar::isLowSurrogate(*at)) {
                // A pair makes one character of four bytes, less than the six set aside for its
                // two units: D83D DE00 is 0x1F600 and is written F0 9F 98 80.
                const char32_t point = QChar::surrogateToUcs4(unit, *at++);
                *out++ = char(0xF0 | point >> 18);
                *out++ = char(0x80 | (point >> 12 & 0x3F));
                *out++ = char(0x80 | (point >> 6 & 0x3F));
                *out++ = char(0x80 | (point & 0x3F));
            } else {
                *out++ = '?';
            }
        }
        return out;
    }

    /// Counts, line numbers and most amounts are whole, and are written as their digits; false for any other number.
    bool appendWhole(Decimal number)
    {
        // Most amounts of a wide row are nothing.
        if (number.isZero()) {
            // Two bytes: the digit and the literal's own closing zero.
            bytes_.append("0", 2);
            return true;
        }
        // A fraction is lost on the way to an integer, so 12.50 does not compare equal and is left
        // to the caller, while 1200 is written here.
        const qint64 whole = number.toInt64();
        if (Decimal(whole) != number)
            return false;
        // The longest qint64 takes 20 characters with its sign, which leaves room for the closing
        // zero.
        std::array<char, 24> digits{};
        const auto end = std::to_chars(digits.begin(), digits.end(), whole).ptr;
        *end = '\0';
        bytes_.append(digits.data(), end - digits.begin() + 1);
        return true;
    }

    // As the server reads a date, YYYY-MM-DD, written digit by digit where it has four digits of year. The rows of a
    // batch mostly share their dates, a line its slip's day and its due day by turns, so the last two texts are kept.
    void append(Date date)
    {
        // Each thread has its own two, so no lock is needed. A text is ten characters and its
        // closing zero.
        thread_local std::array<std::pair<Date, std::array<char, 11>>, 2> kept;
        thread_local std::size_t older = 0;
        for (const auto& [day, text] : kept) {
            // Slots not yet used hold the empty date and no text, so the empty date must not match
            // them.
            if (day == date && !date.isEmpty()) {
                bytes_.append(text.data(), qsizetype(text.size()));
                return;
            }
        }
        int year, month, day;
        date.toQDate().getDate(&year, &month, &day);
        // Such a year does not fit the four digits written below.
        if (year < 0 || year > 9999) {
            append(serverText(date));
            return;
        }
        // The remainder picks the last digit of what is left: 2024 / 10 is 202 and gives '2'.
        const auto digit = [](int number) { return char('0' + number % 10); };
        const char text[] = {digit(year / 1000),
                             digit(year / 100),
                             digit(year / 10),
                             digit(year),
                             '-',
                             digit(month / 10),
                             digit(month),
                             '-',
                             digit(day / 10),
                             digit(day),
                             '\0'};
        bytes_.append(text, sizeof text);
        kept[older].first = date;
        std::copy(std::begin(text), std::end(text), kept[older].second.begin());
        // Switches between 0 and 1 only when a text is stored, so two dates that take turns both
        // stay kept.
        older ^= 1;
    }

    // Room for 32 values and 512 bytes within the object; beyond that these arrays move to the
    // heap by themselves.
    QVarLengthArray<char, 16 * inPlace> bytes_;
    QVarLengthArray<qsizetype, inPlace> starts_;
    QVarLengthArray<const char*, inPlace> pointers_;
};

/// A value of the server's options, where a space or a backslash is taken as it stands only behind a backslash.
QString optionValue(const QString& value)
{
    QString escaped;
    for (const QChar letter : value) {
        if (letter == u' ' || letter == u'\\')
            escaped += u'\\';
        escaped += letter;
    }
    return escaped;
}

PGconn* connectTo(const QString& url, const QStringList& settings)
{
    // What the URL says holds over the keywords before it; its own options are kept after ours, which they override.
    const QByteArray address = url.toUtf8();
    QStringList options;
    for (const QString& setting : settings)
        options << "-c " + optionValue(setting);
    // Gives null for a URL it cannot parse. That is passed over here, because the connection
    // attempt then fails and reports it.
    if (PQconninfoOption* given = PQconninfoParse(address.constData(), nullptr)) {
        for (const PQconninfoOption* option = given; option->keyword; ++option) {
            if (option->val && std::strcmp(option->keyword, "options") == 0)
                options << QString::fromUtf8(option->val);
        }
        PQconninfoFree(given);
    }
    const QByteArray optionText = options.join(u' ').toUtf8();
    // The order matters: libpq expands the URL where dbname stands, and a later keyword replaces
    // an earlier one. The URL can therefore change the timeout and the application name, but not
    // the encoding. It could not change the options either, which is why they were merged above.
    const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname",
                              "options",         "client_encoding",           nullptr};
    const char* values[] = {"10", "kesta", address.constData(), optionText.constData(), "UTF8", nullptr};
    // The 1 asks for dbname to be expanded as a URL. A failed attempt also returns a handle, which
    // carries the error message and has to be closed like any other.
    return PQconnectdbParams(keywords, values, 1);
}

} // namespace

// Takes ownership of the result, which is cleared when the answer goes.
ServerAnswer::ServerAnswer(pg_result* result) : result_(result, PQclear) {}

int ServerAnswer::rowCount() const
{
    return PQntuples(get());
}

void ServerAnswer::visitRows(const Connection::Visit& visit) const
{
    // The fields handed over are a temporary, good only during the call.
    for (int row = 0; row < rowCount(); ++row)
        visit(PostgresFields(get(), row));
}

Value ServerAnswer::single(ColumnType type) const
{
    // Reads the first field of the first row, so the statement has to be one that gives a row.
    return PostgresFields(get(), 0).value(0, type);
}

qint64 ServerAnswer::changedRows() const
{
    // For a SELECT libpq counts the rows read, which are not changes. A command without a count
    // gives an empty text, which converts to 0.
    return command().startsWith("SELECT") ? 0 : QByteArray(PQcmdTuples(get())).toLongLong();
}

QByteArray ServerAnswer::command() const
{
    return PQcmdStatus(get());
}

SqlResult ServerAnswer::toResult() const
{
    SqlResult result{.changed = changedRows()};
    // A kept copy is the engine's business, not the reader's.
    std::vector<int> shown;
    // Remembers the numbers of the fields that are shown, so the rows below skip the same ones: if
    // the second of three is a kept copy, fields 0 and 2 remain.
    for (int field = 0; field < PQnfields(get()); ++field) {
        const QString name = QString::fromUtf8(PQfname(get(), field));
        if (!name.endsWith(copyColumnSuffix)) {
            result.columns << name;
            shown.push_back(field);
        }
    }
    visitRows([&](const Fields& fields) {
        QList<Value>& row = result.rows.emplace_back();
        for (const int field : shown)
            row << fields.value(field, typeOf(PQftype(get(), field)));
    });
    return result;
}

PostgresSession::PostgresSession(const QString& url, const QStringList& settings)
    : handle_(connectTo(url, settings), PQfinish)
{
    if (isLost())
        throw Error(failureText("無法連線到資料庫伺服器", QString::fromUtf8(PQerrorMessage(handle_.get()))));
    // Sort keys rest on this: sortKeyOf() compares bytes with characters to find ASCII, and in a
    // single-byte encoding the two would agree for every text.
    if (const QByteArray encoding = PQparameterStatus(handle_.get(), "server_encoding"); encoding != "UTF8")
        throw Error(failureText("伺服器上的資料庫必須使用 UTF8 編碼", QString::fromUtf8(encoding)));
    // Without a processor of its own, libpq prints the server's notices to the standard error
    // output.
    PQsetNoticeProcessor(
        handle_.get(), [](void*, const char*) {}, nullptr);
    // The sending methods count on this mode; only copyOut() leaves it, and it returns to it at
    // its end.
    PQenterPipelineMode(handle_.get());
}

void PostgresSession::send(const Sql& sql, Receive receive, const Table* written)
{
    Parameters parameters(sql.values);
    sendKept(sql.text, parameters.count(), parameters.data(), std::move(receive), written);
}

void PostgresSession::sendRow(const BoundSql& sql, Receive receive, const Table* written)
{
    // Written before anything is sent, since a value that cannot be stored throws.
    Parameters parameters(sql);
    sendKept(sql.text, parameters.count(), parameters.data(), std::move(receive), written);
}

void PostgresSession::sendKept(const QString& text, int count, const char* const* values, Receive receive,
                               const Table* written)
{
    // An open stream still has rows on the way, which must be taken off the connection before
    // another statement goes out. The held statements then go ahead of this one.
    holdStream();
    sendHeld();
    QByteArray name = keptName(text);
    if (name.isEmpty()) {
        if (kept_.size() >= mostKeptStatements)
            forgetStatements();
        // Names are numbered on and not used again, so a new one cannot meet an earlier statement
        // of the same name on the server.
        name = "kept" + QByteArray::number(++namesGiven_);
        // Goes out in the same pipeline as the run below, without waiting. It has an answer of its
        // own and so needs its own entry; if it fails, take() removes the name again.
        expect(PQsendPrepare(handle_.get(), name.constData(), text.toUtf8().constData(), 0, nullptr),
               {.written = written, .preparing = text});
        kept_.insert(text, name);
        countKeptPrepared();
    }
    // Without formats the values go as text, and the closing 0 asks for the answer as text too,
    // which is how PostgresFields reads it.
    expect(PQsendQueryPrepared(handle_.get(), name.constData(), count, values, nullptr, nullptr, 0),
           {std::move(receive), written});
}

void PostgresSession::sendReadAfterwards(const Sql& sql, Receive receive, const Table* written)
{
    send(sql, std::move(receive), written);
    // The last entry is the statement itself, since a preparation is queued before it.
    expected_.back().readAfterwards = true;
}

QByteArray PostgresSession::keptName(const QString& text)
{
    // A text that shares its characters with one of those sent last is that one, since shared characters do not change.
    for (const auto& [known, name] : recent_) {
        // An unused slot has a null text, which must not match. The copy held in recent_ keeps its
        // characters alive, so their address cannot pass to a different text meanwhile.
        if (known.constData() == text.constData() && known.size() == text.size() && !known.isNull())
            return name;
    }
    QByteArray name = kept_.value(text);
    // Fills the slots in turn, replacing the one filled longest ago.
    if (!name.isEmpty())
        recent_[std::exchange(nextRecent_, (nextRecent_ + 1) % recent_.size())] = {text, name};
    return name;
}

void PostgresSession::sendHeld()
{
    if (held_.isEmpty())
        return;
    // The list is emptied before the loop, because sendOnce() calls this method again and would
    // otherwise never come to an end.
    for (const QString& statement : std::exchange(held_, {}))
        sendOnce({statement});
}

// For statements not worth keeping: it is sent unnamed and leaves nothing prepared on the server.
void PostgresSession::sendOnce(const Sql& sql, Receive receive)
{
    holdStream();
    sendHeld();
    Parameters parameters(sql.values);
    expect(PQsendQueryParams(handle_.get(), sql.text.toUtf8().constData(), parameters.count(), nullptr,
                             parameters.data(), nullptr, nullptr, 0),
           {std::move(receive)});
}

void PostgresSession::expect(int sent, Expected expected)
{
    if (!sent)
        throw lostError();
    // Answers are matched to statements by order alone, so each successful send needs exactly one
    // entry, queued at once.
    expected_.push_back(std::move(expected));
}

void PostgresSession::finish()
{
    holdStream();
    sendHeld();
    // The queue is taken over first, so it is empty even when this method ends by throwing.
    const std::vector<Expected> all = std::exchange(expected_, {});
    // The sync sends off what is buffered and marks where the server resumes after a failure: the
    // statements between a failed one and the next sync are not run.
    if (!PQpipelineSync(handle_.get()))
        throw lostError();
    // A statement prepared on the way is not one run.
    countStatements(std::ranges::count_if(
        all, [](const Expected& expected) { return expected.preparing.isEmpty() && !expected.endsPart; }));
    countRoundTrip();
    std::exception_ptr firstFailure;
    for (const Expected& expected : all) {
        if (expected.endsPart) {
            const ServerAnswer end(PQgetResult(handle_.get()));
            if (PQresultStatus(end.get()) != PGRES_PIPELINE_SYNC)
                outOfStep_ = true;
            // The part ended here by endPartPassingFailures(), so its failure is dropped and the
            // next part starts without one.
            firstFailure = nullptr;
            continue;
        }
        try {
            ServerAnswer answer(PQgetResult(handle_.get()));
            // A null ends each statement's answer.
            if (answer.get() && !isLost())
                PQclear(PQgetResult(handle_.get()));
            take(std::move(answer), expected);
        } catch (const Error&) {
            // Statements passed over after a failure come back without a reason of their own, so
            // only the first error tells the cause. The loop goes on regardless, since each answer
            // has to be read to stay in step.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    // The answer to the sync sent above. Anything else here means that answers and entries no
    // longer match.
    const ServerAnswer end(PQgetResult(handle_.get()));
    if (PQresultStatus(end.get()) != PGRES_PIPELINE_SYNC)
        outOfStep_ = true;
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    if (outOfStep_)
        throw lostError();
}

void PostgresSession::take(ServerAnswer answer, const Expected& expected)
{
    const ExecStatusType status = PQresultStatus(answer.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        if (expected.receive)
            expected.receive(std::move(answer));
        return;
    }
    // The server has no such statement, so the name is forgotten and the next send prepares it
    // again. The recent names go too, since one of them may be this.
    if (!expected.preparing.isEmpty()) {
        kept_.remove(expected.preparing);
        recent_ = {};
    }
    const ServerError error = answer.get() ? errorOf(answer.get()) : lostError();
    if (expected.written)
        throw writeFailure(expected.written, error);
    throw error;
}

bool PostgresSession::nothingRead() const
{
    // True for an empty queue as well. Statements sent by sendReadAfterwards() do not count as
    // reads.
    return std::ranges::none_of(expected_,
                                [](const Expected& expected) { return expected.receive && !expected.readAfterwards; });
}

void PostgresSession::endPartPassingFailures()
{
    holdStream();
    if (expected_.empty())
        return;
    // Closes off the statements so far: a failure among them no longer stops those sent later, and
    // finish() passes it over. Outside a transaction block the sync also commits them.
    if (!PQpipelineSync(handle_.get()))
        throw lostError();
    expected_.push_back({.endsPart = true});
}

ServerAnswer PostgresSession::run(const Sql& sql)
{
    ServerAnswer result;
    send(sql, [&](ServerAnswer answer) { result = std::move(answer); });
    // Delivers everything queued before as well, so an error thrown here may belong to an earlier
    // statement. It also has to run before the return, because the receiver writes into a local
    // variable.
    finish();
    return result;
}

ServerAnswer PostgresSession::runOnce(const Sql& sql)
{
    ServerAnswer result;
    sendOnce(sql, [&](ServerAnswer answer) { result = std::move(answer); });
    finish();
    return result;
}

void PostgresSession::streamOnce(const Sql& sql, const Connection::Visit& visit)
{
    holdStream();
    sendHeld();
    // Row by row reading applies to the statement whose answer is next, so earlier answers have to
    // be out of the way.
    if (!expected_.empty())
        finish();
    pg_conn* handle = handle_.get();
    // A statement stopped inside a transaction would fail the transaction: there the rest is passed over instead.
    const bool stoppable = PQtransactionStatus(handle) == PQTRANS_IDLE;
    Parameters parameters(sql.values);
    if (!PQsendQueryParams(handle, sql.text.toUtf8().constData(), parameters.count(), nullptr, parameters.data(),
                           nullptr, nullptr, 0) ||
        !PQpipelineSync(handle))
        throw lostError();
    countStatements(1);
    countRoundTrip();
    // Its statement is the first whose answer is to come, which alone can be read row by row.
    if (!PQsetSingleRowMode(handle))
        throw lostError();
    Stream stream;
    // Lets a visitor use the session: holdStream() finds the stream here and moves its remaining
    // rows into memory, where the loop below goes on reading them.
    stream_ = &stream;
    const auto ended = qScopeGuard([&] {
        // The pointer leads to a local variable and must not outlive it; the check leaves alone
        // another stream set in the meantime.
        if (stream_ == &stream)
            stream_ = nullptr;
    });
    std::optional<ServerError> failure;
    try {
        // Each row comes as a result of its own, then one without rows marks success, then a null
        // ends the loop. An error is only noted, so that the loop still reads up to the sync.
        while (const ServerAnswer answer = nextOfStream(stream)) {
            const ExecStatusType status = PQresultStatus(answer.get());
            if (status == PGRES_SINGLE_TUPLE)
                visit(PostgresFields(answer.get(), 0));
            else if (status != PGRES_TUPLES_OK && !failure)
                failure = errorOf(answer.get());
        }
    } catch (...) {
        // The server is told to stop, outside a transaction; what it sent is passed over.
        if (!stream.received) {
            if (PGcancel* cancel = stoppable ? PQgetCancel(handle) : nullptr) {
                std::array<char, 256> message{};
                PQcancel(cancel, message.data(), int(message.size()));
                PQfreeCancel(cancel);
            }
            // Reads to the end, including the error that the cancelling brings, so the connection
            // is ready for the next statement before the exception goes on.
            while (nextOfStream(stream)) {
            }
        }
        throw;
    }
    if (failure)
        throw *failure;
    if (outOfStep_)
        throw lostError();
}

ServerAnswer PostgresSession::nextOfStream(Stream& stream)
{
    // Rows that were set aside are older than those still on the connection, so they go first.
    if (stream.held.empty())
        return receiveOfStream(stream);
    ServerAnswer next = std::move(stream.held.front());
    stream.held.pop_front();
    return next;
}

ServerAnswer PostgresSession::receiveOfStream(Stream& stream)
{
    if (stream.received)
        return ServerAnswer();
    ServerAnswer next(PQgetResult(handle_.get()));
    if (!next.get()) {
        // The null ends the statement and its sync follows. Both are read here, so the connection
        // is free as soon as the stream counts as received.
        stream.received = true;
        const ServerAnswer end(PQgetResult(handle_.get()));
        if (PQresultStatus(end.get()) != PGRES_PIPELINE_SYNC)
            outOfStep_ = true;
    } else if (PQresultStatus(next.get()) == PGRES_FATAL_ERROR && isLost()) {
        // On a broken connection neither a null nor a sync can be relied on, so the stream is
        // ended here and the loops that read it stop.
        stream.received = true;
        outOfStep_ = true;
    }
    return next;
}

void PostgresSession::holdStream()
{
    // Cleared first, so that a second call finds nothing to do. All the rows still to come are
    // held in memory, which for a long answer can be much.
    Stream* stream = std::exchange(stream_, nullptr);
    if (!stream)
        return;
    while (ServerAnswer answer = receiveOfStream(*stream))
        stream->held.push_back(std::move(answer));
}

void PostgresSession::copyOut(const QString& statement, const std::function<void(const char*, int)>& take,
                              const QString& then)
{
    holdStream();
    if (!expected_.empty())
        finish();
    pg_conn* handle = handle_.get();
    // A COPY cannot be sent in a pipeline, so what goes with it is sent as one text with it.
    if (!PQexitPipelineMode(handle))
        throw lostError();
    // Runs on every way out, by exception too. libpq enters the mode only on an idle connection,
    // so each path below first reads its answers up to the null.
    const auto backInPipeline = qScopeGuard([handle] { PQenterPipelineMode(handle); });
    QStringList statements = std::exchange(held_, {});
    statements << statement;
    if (!then.isEmpty())
        statements << then;
    // Sends several statements in one text, which also means that none of them can have bound
    // values.
    if (!PQsendQuery(handle, statements.join("; ").toUtf8().constData()))
        throw lostError();
    countStatements(statements.size());
    countRoundTrip();
    const auto passOver = [handle] {
        while (PGresult* rest = PQgetResult(handle))
            PQclear(rest);
    };
    // Each statement before the COPY answers first: with one held statement there is one completed
    // command, then the start of the copy.
    for (;;) {
        const ServerAnswer started(PQgetResult(handle));
        if (PQresultStatus(started.get()) == PGRES_COPY_OUT)
            break;
        if (PQresultStatus(started.get()) != PGRES_COMMAND_OK) {
            passOver();
            throw started.get() ? errorOf(started.get()) : lostError();
        }
    }
    const auto drain = [handle] {
        char* line = nullptr;
        while (PQgetCopyData(handle, &line, 0) > 0)
            PQfreemem(line);
    };
    try {
        char* line = nullptr;
        // A size of 0 or less ends the loop both at the end of the data and on an error; the
        // result read afterwards tells which it was.
        for (int size; (size = PQgetCopyData(handle, &line, 0)) > 0;) {
            // Frees the line even when the receiver throws.
            const std::unique_ptr<char, void (*)(void*)> held(line, PQfreemem);
            take(line, size);
        }
    } catch (...) {
        // The server is told to stop; what it sent meanwhile is passed over, and what was to follow is not run.
        if (PGcancel* cancel = PQgetCancel(handle)) {
            std::array<char, 256> message{};
            PQcancel(cancel, message.data(), int(message.size()));
            PQfreeCancel(cancel);
        }
        drain();
        passOver();
        throw;
    }
    const ServerAnswer ended(PQgetResult(handle));
    if (PQresultStatus(ended.get()) != PGRES_COMMAND_OK) {
        passOver();
        throw ended.get() && !isLost() ? errorOf(ended.get()) : lostError();
    }
    if (!then.isEmpty()) {
        const ServerAnswer after(PQgetResult(handle));
        // The statement that follows must be one that returns no rows, since only a completed
        // command is accepted.
        if (PQresultStatus(after.get()) != PGRES_COMMAND_OK) {
            passOver();
            throw after.get() && !isLost() ? errorOf(after.get()) : lostError();
        }
    }
    passOver();
}

bool PostgresSession::isLost() const
{
    // Nothing in these methods clears outOfStep_, so a session once lost stays lost even if the
    // socket still looks open.
    return outOfStep_ || PQstatus(handle_.get()) != CONNECTION_OK;
}

bool PostgresSession::isAborted() const
{
    return PQtransactionStatus(handle_.get()) == PQTRANS_INERROR;
}

bool PostgresSession::leftTransaction()
{
    // While answers are outstanding the transaction's state is not settled, so the reply is no.
    if (!expected_.empty() || PQtransactionStatus(handle_.get()) != PQTRANS_IDLE)
        return false;
    // With the transaction over, the statements still waiting to go out ahead of the next one are
    // dropped.
    held_.clear();
    return true;
}

void PostgresSession::forgetStatements()
{
    kept_.clear();
    recent_ = {};
    // Travels in the pipeline like any other statement, so it takes effect after those already
    // sent and before whatever is prepared next.
    sendOnce({"DEALLOCATE ALL"});
}

ServerError PostgresSession::lostError()
{
    // Making this error also marks the session as lost, so it is meant only for failures after
    // which the connection is not used again.
    outOfStep_ = true;
    return {failureText(connectionLost, QString::fromUtf8(PQerrorMessage(handle_.get()))), {}};
}

} // namespace kesta
