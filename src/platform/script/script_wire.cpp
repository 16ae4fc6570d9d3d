#include "platform/script/script_wire.h"

#include "platform/script/script_messages.h"

#include <QtEndian>

namespace kesta {
namespace {

enum class ValueSort : quint8 { Text, Number, Date, Flag };

} // namespace

QDataStream& operator<<(QDataStream& out, const Value& value)
{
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

QByteArray failureFrame(const std::exception& failure)
{
    const auto* program = dynamic_cast<const script::ProgramFailure*>(&failure);
    return frame(Kind::Failed, QString::fromUtf8(failure.what()), dynamic_cast<const Cancelled*>(&failure) != nullptr,
                 qint32(program ? program->depth() : 0), program ? program->innermost() : QString());
}

void throwFailure(Reader& failed)
{
    const auto message = failed.next<QString>();
    const auto cancelled = failed.next<bool>();
    const auto depth = failed.next<qint32>();
    const auto innermost = failed.next<QString>();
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
    return qsizetype(qFromBigEndian<quint32>(bytes.constData()));
}

} // namespace kesta::wire
