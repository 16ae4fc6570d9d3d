#include "platform/script/script_wire.h"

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

QString placeOf(const QString& program, int line)
{
    return line > 0 ? QString("%1 第 %2 行").arg(program).arg(line) : program;
}

QString pastItsTime(const QString& place, std::chrono::milliseconds limit)
{
    return QString("%1：執行超過 %2 秒，已停止").arg(place, QString::number(double(limit.count()) / 1000));
}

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

std::optional<qsizetype> frameLength(const QByteArray& bytes)
{
    if (bytes.size() < qsizetype(sizeof(quint32)))
        return std::nullopt;
    return qsizetype(qFromBigEndian<quint32>(bytes.constData()));
}

} // namespace kesta::wire
