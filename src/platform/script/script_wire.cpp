/*
 * Turns what the desk and the worker say to each other into bytes and back. Values and members go
 * through QDataStream with a one-byte sort in front, while property writes are laid out flat and
 * their parts are checked against the bytes left before they are read. Failures cross as a message
 * with a few facts beside it, from which the receiving side throws an error of the matching type.
 * Each writer and its reader must agree on the order and width of the fields.
 */
#include "platform/script/script_wire.h"

#include "platform/script/script_messages.h"

#include <QtEndian>

#include <cstring>

namespace kesta {
namespace {

// The position of each entry is what crosses, not its name, so reordering them changes the format.
enum class ValueSort : quint8 { Text, Number, Date, Flag };

} // namespace

QDataStream& operator<<(QDataStream& out, const Value& value)
{
    // A number travels as its decimal text, so 0.1 does not pass through a binary fraction.
    if (value.is<Decimal>())
        return out << quint8(ValueSort::Number) << value.as<Decimal>().toString();
    if (value.is<Date>())
        return out << quint8(ValueSort::Date) << value.as<Date>().toQDate();
    if (value.is<bool>())
        return out << quint8(ValueSort::Flag) << value.as<bool>();
    return out << quint8(ValueSort::Text) << value.as<QString>();
}

QDataStream& operator>>(QDataStream& in, Value& value)
{
    quint8 sort = 0;
    in >> sort;
    switch (ValueSort(sort)) {
    case ValueSort::Number: {
        QString text;
        in >> text;
        // Text that does not parse as a number becomes a default Decimal rather than an error.
        value = Decimal::parse(text).value_or(Decimal());
        break;
    }
    case ValueSort::Date: {
        QDate date;
        in >> date;
        value = date.isValid() ? Date(date) : Date();
        break;
    }
    case ValueSort::Flag: {
        bool flag = false;
        in >> flag;
        value = flag;
        break;
    }
    case ValueSort::Text: {
        QString text;
        in >> text;
        value = text;
        break;
    }
    }
    return in;
}

} // namespace kesta

namespace kesta::wire {

QDataStream& operator<<(QDataStream& out, const Member& member)
{
    return out << quint8(member.sort) << member.value << member.handle;
}

QDataStream& operator>>(QDataStream& in, Member& member)
{
    quint8 sort = 0;
    in >> sort >> member.value >> member.handle;
    member.sort = Member::Sort(sort);
    return in;
}

namespace {

enum class WrittenSort : quint8 { Null, Whole, Number, Flag, Text, Streamed };

/// The length that stands for the name of the write before.
constexpr quint32 sameName = ~quint32(0);

[[noreturn]] void unreadable()
{
    throw Error("調整程式的程序傳來無法辨識的要求");
}

} // namespace

template <class T>
void MemberWrites::put(const T& part)
{
    bytes_.append(reinterpret_cast<const char*>(&part), sizeof part);
}

void MemberWrites::put(const QString& text)
{
    // The length counts UTF-16 units, not bytes: "ab" is a length of 2 and then 4 bytes. Without
    // this overload the template would copy the QString object itself, pointer and all.
    put(quint32(text.size()));
    bytes_.append(reinterpret_cast<const char*>(text.constData()), size_t(text.size()) * sizeof(QChar));
}

QByteArray MemberWrites::take()
{
    QByteArray taken(bytes_.data(), qsizetype(bytes_.size()));
    bytes_.clear();
    return taken;
}

void MemberWrites::add(quint32 handle, const QString& name, const QVariant& value)
{
    put(handle);
    // A program mostly sets one property again and again, so a name like the one before is not repeated.
    if (!bytes_.empty() && name == name_) {
        put(sameName);
    } else {
        put(name);
        name_ = name;
    }
    switch (value.typeId()) {
    case QMetaType::Nullptr:
        put(WrittenSort::Null);
        break;
    case QMetaType::Int:
        put(WrittenSort::Whole);
        put(qint32(value.toInt()));
        break;
    case QMetaType::Double:
        put(WrittenSort::Number);
        put(value.toDouble());
        break;
    case QMetaType::Bool:
        put(WrittenSort::Flag);
        put(quint8(value.toBool()));
        break;
    case QMetaType::QString:
        put(WrittenSort::Text);
        put(*static_cast<const QString*>(value.constData()));
        break;
    default: {
        // Streamed into a buffer of its own first, as the byte count has to stand before the
        // bytes.
        QByteArray streamed;
        QDataStream out(&streamed, QIODevice::WriteOnly);
        out << value;
        put(WrittenSort::Streamed);
        put(quint32(streamed.size()));
        bytes_.append(streamed.constData(), size_t(streamed.size()));
    }
    }
}

template <class T>
T MemberWrites::Reader::take()
{
    if (bytes_.size() - at_ < qsizetype(sizeof(T)))
        unreadable();
    T part;
    // A sort is a single byte, so what follows it may be unaligned; memcpy reads it at any
    // address.
    std::memcpy(&part, bytes_.data() + at_, sizeof part);
    at_ += qsizetype(sizeof part);
    return part;
}

bool MemberWrites::Reader::next(quint32& handle, QString& name, QVariant& value)
{
    // Only an end exactly between two writes is a proper one; leftover bytes too few for a handle
    // throw in take().
    if (at_ == bytes_.size())
        return false;
    const auto units = [this](quint32 count) {
        // Widened to 64 bits so that a huge count cannot wrap when doubled. With 5 bytes left, a
        // count of 3 needs 6 and is refused.
        if (quint64(bytes_.size() - at_) < quint64(count) * sizeof(QChar))
            unreadable();
        const QString text(reinterpret_cast<const QChar*>(bytes_.data() + at_), qsizetype(count));
        at_ += qsizetype(count) * qsizetype(sizeof(QChar));
        return text;
    };
    handle = take<quint32>();
    if (const auto length = take<quint32>(); length != sameName)
        name_ = units(length);
    else if (at_ == sizeof handle + sizeof length)
        unreadable();
    name = name_;
    switch (take<WrittenSort>()) {
    case WrittenSort::Null:
        value = QVariant::fromValue(nullptr);
        break;
    case WrittenSort::Whole:
        value = take<qint32>();
        break;
    case WrittenSort::Number:
        value = take<double>();
        break;
    case WrittenSort::Flag:
        value = take<quint8>() != 0;
        break;
    case WrittenSort::Text:
        value = units(take<quint32>());
        break;
    case WrittenSort::Streamed: {
        const auto length = take<quint32>();
        if (quint64(bytes_.size() - at_) < length)
            unreadable();
        // The stream gets exactly its own bytes, and at_ then moves by the declared length,
        // however much of it the stream used.
        QDataStream in(bytes_.sliced(at_, length).toByteArray());
        in >> value;
        at_ += length;
        break;
    }
    default:
        unreadable();
    }
    return true;
}

QByteArray failureFrame(const std::exception& failure)
{
    // Depth 0 tells throwFailure() that this was no ProgramFailure.
    const auto* program = dynamic_cast<const script::ProgramFailure*>(&failure);
    return frame(Kind::Failed, QString::fromUtf8(failure.what()), dynamic_cast<const Cancelled*>(&failure) != nullptr,
                 qint32(program ? program->depth() : 0), program ? program->innermost() : QString());
}

void throwFailure(Reader& failed)
{
    // Read in the order failureFrame() wrote them; separate statements fix that order, which
    // function arguments would not.
    const auto message = failed.next<QString>();
    const auto cancelled = failed.next<bool>();
    const auto depth = failed.next<qint32>();
    const auto innermost = failed.next<QString>();
    // Checked first, so a cancellation comes out as Cancelled and its message is dropped.
    if (cancelled)
        throw Cancelled();
    if (depth > 0)
        throw script::ProgramFailure(message, depth, innermost);
    throw Error(message);
}

std::optional<qsizetype> frameLength(QByteArrayView bytes)
{
    if (bytes.size() < qsizetype(sizeof(quint32)))
        return std::nullopt;
    // The length is big-endian, QDataStream's default, and leaves out its own four bytes: a frame
    // of 10 bytes in all says 6.
    return qsizetype(qFromBigEndian<quint32>(bytes.constData()));
}

} // namespace kesta::wire
