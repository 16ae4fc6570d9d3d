#include "framework/controls/values.h"

#include "framework/controls/caption.h"
#include "framework/library/site.h"
#include "platform/core/text.h"

#include <QFontMetrics>

namespace kesta {

namespace {

constexpr int widestBox = 60;
constexpr int widestNumber = 12;

std::optional<int> decimalsOf(const Site& site, const Field& field)
{
    if (field->decimals)
        return field->decimals;
    // Only the setting that the figure needs: each box asks at every refresh.
    const Settings& settings = site.settings();
    switch (field->figure) {
    case Field::Figure::Quantity:
        return settings[setting::quantityDecimals];
    case Field::Figure::Price:
        return settings[setting::priceDecimals];
    case Field::Figure::Amount:
        return settings[setting::amountDecimals];
    case Field::Figure::Plain:
        break;
    }
    return {};
}

QString formatNumber(const Site& site, const Field& field, Decimal number)
{
    if (number.isZero() && field->blankZero)
        return {};
    const auto wanted = decimalsOf(site, field);
    if (!wanted)
        return number.toString();
    // Cents that are on file are shown even where the site types whole dollars.
    const int decimals = number.placesShown(*wanted, 4);
    return field->figure == Field::Figure::Plain ? number.toString(decimals) : number.toGrouped(decimals);
}

int storedDecimals(const Field& field)
{
    return field->column->table() ? field->column->decimals() : Decimal::places;
}

Outcome<Value> parseNumber(const Site& site, const Field& field, const QString& text)
{
    const QString normal = text.normalized(QString::NormalizationForm_KC);
    const auto typed = isBlank(text) ? std::optional(Decimal()) : Decimal::parse(normal);
    if (!typed)
        return Refusal{site.text("W請輸入數字", "WPlease enter a number")};
    // The box lets no finer fraction be typed than it takes, but shows the cents on file where it takes fewer: what it
    // holds is stored as it stands, to the finest the column keeps.
    const int places = std::min(std::max(typedDecimals(site, field), decimalsIn(normal)), storedDecimals(field));
    const Decimal number = typed->rounded(places);
    if (!field->column->fits(number))
        return Refusal{site.text("W%1的數值太大", "WThe number is too large for %1").arg(shownCaption(field->caption))};
    return Value(number);
}

} // namespace

int typedDecimals(const Site& site, const Field& field)
{
    return std::min(decimalsOf(site, field).value_or(field->column->decimals()), storedDecimals(field));
}

int decimalsIn(const QString& text)
{
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return 0;
    return int(std::count_if(text.begin() + point + 1, text.end(), [](QChar c) { return c.isDigit(); }));
}

QString formatValue(const Site& site, const Field& field, const Value& value)
{
    if (value.is<Decimal>())
        return formatNumber(site, field, value.as<Decimal>());
    return value.is<Date>() ? value.as<Date>().toString(site.dateStyle()) : value.toString();
}

Outcome<Value> parseValue(const Site& site, const Field& field, const QString& text)
{
    if (field->column->isNumber())
        return parseNumber(site, field, text);
    if (field->column->type() == ColumnType::Date) {
        if (const auto date = Date::parse(text.normalized(QString::NormalizationForm_KC), site.dateStyle()))
            return Value(*date);
        return Refusal{site.text("W日期不正確,請輸入如 %1", "WInvalid date; type it like %1")
                           .arg(site.today().toString(site.dateStyle()))};
    }
    // An untouched mask leaves only its own punctuation.
    if (!field->mask.isEmpty() && std::ranges::none_of(text, [](QChar c) { return c.isLetterOrNumber(); }))
        return Value(QString());
    return Value(field->secret ? text : trimRight(text));
}

bool isFigure(const Field& field)
{
    if (field->kind != Field::Kind::Box)
        return false;
    return field->figure != Field::Figure::Plain || field->decimals || (field.model() && field.model()->isNumber());
}

int charactersOf(const Field& field)
{
    const Column* model = field.model();
    if (field->width > 0)
        return field->width;
    if (!field->mask.isEmpty())
        return int(field->mask.size());
    if (isFigure(field))
        return !model || model->width() == 0 ? (model ? 8 : widestNumber) : std::min(model->width(), widestNumber);
    if (!model)
        return 20;
    if (model->type() == ColumnType::Date)
        return 9;
    return model->width() == 0 ? widestBox : std::min(model->width(), widestBox);
}

int pixelsFor(const QFontMetrics& metrics, int characters)
{
    // Short boxes hold codes in capitals, which are wider than half a Chinese character.
    const int narrow = metrics.horizontalAdvance(u'永') / 2 + 1;
    return characters * narrow + std::min(characters, 10) + 14;
}

} // namespace kesta
