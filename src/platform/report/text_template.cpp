#include "platform/report/text_template.h"

#include "platform/core/error.h"

#include <QRegularExpression>

#include <utility>

namespace kesta {

namespace {

ValueSource requireSource(const QString& text)
{
    const auto source = ValueSource::parse(text.trimmed());
    if (!source)
        throw Error(QString("「%1」不是欄位、變數或函數的名稱").arg(text));
    return *source;
}

Placeholder parsePlaceholder(const QString& inside, const ValueMaps& maps)
{
    Placeholder placeholder{requireSource(inside.section(u':', 0, 0))};
    for (const QString& word : inside.section(u':', 1).split(u',', Qt::SkipEmptyParts)) {
        if (!placeholder.format.apply(word.trimmed(), maps))
            throw Error(QString("不認得的格式「%1」").arg(word));
    }
    return placeholder;
}

} // namespace

bool ValueFormat::apply(const QString& word, const ValueMaps& maps)
{
    static const QHash<QString, Figure> figures{
        {"quantity", Figure::Quantity}, {"price", Figure::Price}, {"amount", Figure::Amount}, {"cash", Figure::Cash}};
    static const QHash<QString, DatePart> dateParts{
        {"year", DatePart::Year}, {"rocyear", DatePart::RocYear}, {"month", DatePart::Month}, {"day", DatePart::Day}};
    static const QRegularExpression digit("^[0-9]$");
    static const QRegularExpression last("^last([1-9][0-9]?)$");

    if (maps.contains(word))
        map = maps[word];
    else if (figures.contains(word))
        figure = figures[word];
    else if (dateParts.contains(word))
        datePart = dateParts[word];
    else if (word == u"plain")
        grouped = false;
    else if (word == u"nozero")
        blankWhenZero = true;
    else if (digit.match(word).hasMatch())
        decimals = word.toInt();
    else if (const auto match = last.match(word); match.hasMatch())
        lastCharacters = match.captured(1).toInt();
    else
        return false;
    return true;
}

std::optional<ValueSource> ValueSource::parse(const QString& text)
{
    static const QRegularExpression form(R"(^([a-z_][\w.]*)(\(([\w.]*)\))?$)");
    static const QHash<QString, Kind> overColumn{{"sum", Kind::Sum}, {"average", Kind::Average}};
    static const QHash<QString, Kind> bare{{"count", Kind::Count}, {"row", Kind::RowNumber},     {"page", Kind::Page},
                                           {"pages", Kind::Pages}, {"lastpage", Kind::LastPage}, {"part", Kind::Part}};

    const QString lowered = text.toLower();
    const auto match = form.match(lowered);
    if (!match.hasMatch())
        return {};
    const QString name = match.captured(1);
    if (match.captured(2).isEmpty()) {
        const QString written = lowered.size() == text.size() ? text.first(name.size()) : name;
        return name == u"ntotpage" ? ValueSource{Kind::Pages} : ValueSource{Kind::Name, name, written};
    }
    const QString argument = match.captured(3);
    const auto& functions = argument.isEmpty() ? bare : overColumn;
    if (!functions.contains(name))
        throw Error(QString("不認得的函數「%1」").arg(text));
    return ValueSource{functions[name], argument};
}

TextTemplate TextTemplate::parse(const QString& text, const ValueMaps& maps)
{
    TextTemplate result;
    QString literal;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if ((character == u'{' || character == u'}') && at + 1 < text.size() && text[at + 1] == character) {
            literal += text[at++];
        } else if (character == u'{') {
            const qsizetype end = text.indexOf(u'}', at);
            if (end < 0)
                throw Error(QString("「%1」少了 }").arg(text));
            result.pieces.push_back(
                {std::exchange(literal, {}), parsePlaceholder(text.mid(at + 1, end - at - 1), maps)});
            at = end;
        } else {
            literal += character;
        }
    }
    if (!literal.isEmpty())
        result.pieces.push_back({literal});
    return result;
}

TextTemplate TextTemplate::parseValue(const QString& text, const ValueMaps& maps)
{
    if (const auto source = ValueSource::parse(text))
        return {{Piece{{}, Placeholder{*source}}}};
    return parse(text, maps);
}

const Placeholder* TextTemplate::sole() const
{
    return pieces.size() == 1 && pieces[0].literal.isEmpty() && pieces[0].placeholder ? &*pieces[0].placeholder
                                                                                      : nullptr;
}

Placeholder* TextTemplate::sole()
{
    return const_cast<Placeholder*>(std::as_const(*this).sole());
}

LayoutCondition LayoutCondition::parse(const QString& text)
{
    static const QRegularExpression comparison(R"(^(.*?)(!?=)(.*)$)");
    if (const auto match = comparison.match(text); match.hasMatch())
        return {requireSource(match.captured(1)), match.captured(2) == u"!=", match.captured(3).trimmed()};
    const QString negation = "not ";
    if (text.startsWith(negation))
        return {requireSource(text.mid(negation.size())), true};
    return {requireSource(text)};
}

} // namespace kesta
