/*
 * Turns the placeholders of a layout into printed text for one job. A source is looked up by name
 * in the row's columns and then in the variables, or computed over a span of rows, and the
 * resulting value passes through the formatting rules. Conditions and the grouping of rows use the
 * same lookup, so they agree with what is printed. The page, last-page and part values are read at
 * the moment of filling, so they must be set before a page's texts are filled. Column positions
 * and pictures are remembered between calls.
 */
#include "platform/report/job_values.h"

#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/report/painting.h"
#include "platform/report/text_metrics.h"

#include <algorithm>

namespace kesta {

namespace {

// Stands in for figures while a layout is shown with names instead of data.
constexpr int madeUpFigure = 1200;

/// With '\n' as the only control character.
QString printable(QString text)
{
    // The pair is replaced first so that it makes one line break, not two. "A\r\nB\tC " becomes
    // "A\nB C".
    if (std::ranges::any_of(std::as_const(text), [](QChar character) { return character < u' '; })) {
        text.replace("\r\n", "\n");
        for (QChar& character : text) {
            if (character < u' ')
                character = character == u'\r' || character == u'\n' ? u'\n' : u' ';
        }
    }
    while (text.endsWith(u' ') || text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

/// The form in which maps and conditions know a value.
QString keyOf(const Value& value)
{
    // Blanks are trimmed from everything but a bool, so padded codes still match a map or a
    // condition.
    return value.is<bool>() ? value.toNumber().toString() : trimBlanks(value.toString());
}

QString datePartText(Date date, DatePart part, DateStyle style)
{
    // An empty date has no year or month to take out, so it goes the same way as a whole one.
    if (part == DatePart::Whole || date.isEmpty())
        return date.toString(style);
    if (part == DatePart::Year || part == DatePart::RocYear)
        return QString::number(part == DatePart::Year ? date.year() : date.rocYear());
    return zeroFilled(part == DatePart::Month ? date.month() : date.day(), 2);
}

int countOf(RowSpan rows)
{
    return int(std::ranges::count_if(rows, [](const Row* row) { return !isFiller(*row); }));
}

} // namespace

// A filler is a row whose columns are all empty; counts and averages leave it out.
bool isFiller(const Row& row)
{
    for (int index = 0; index < int(row.columns().size()); ++index) {
        if (!row.value(index).isEmpty())
            return false;
    }
    return true;
}

JobValues::JobValues(const ReportJob& job, const ReportSetting& setting) : setting_(setting), shape_(job.rows.shape())
{
    // Known to be valid even when nobody sets them, so they print blank and are not reported as
    // unknown.
    for (const char* name : {"_xtitle", "_xaddress", "_xtel", "_xfax", "_xtoday"})
        variables_.insert(name, {});
    // The job's variables come second and so override those of the setting. Names are kept in
    // lower case.
    for (const Variables* given : {&setting.variables, &job.variables}) {
        for (const auto& [name, value] : given->asKeyValueRange())
            variables_.insert(name.toLower(), value);
    }
    // A variable can override the site's decimals, held between 0 and what Decimal can keep. This
    // reads `variables_`, so it must follow the loops above.
    const auto decimals = [&](const char* variable, int usual) {
        return std::clamp(variables_.value(variable, usual).toNumber().toInt(), 0, Decimal::places);
    };
    // The order is that of the figure kinds, whose number is used as the index.
    decimals_ = {decimals("cqtydec", setting.quantityDecimals), decimals("cpridec", setting.priceDecimals),
                 decimals("camodec", setting.amountDecimals), setting.cashDecimals};
}

int JobValues::columnIndex(const QString& name)
{
    // The exact name is tried first, then the columns in lower case, which can match only if
    // `name` is in lower case itself. A miss is remembered as -1, so an unknown name is recorded
    // once.
    auto column = columns_.constFind(name);
    if (column == columns_.cend()) {
        int index = shape_->indexOf(name);
        for (int other = 0; index < 0 && other < int(shape_->columns().size()); ++other) {
            if (shape_->columns()[other]->name().toLower() == name)
                index = other;
        }
        if (index < 0 && !variables_.contains(name))
            unknown_ << name;
        column = columns_.insert(name, index);
    }
    return *column;
}

Value JobValues::named(const QString& name, const Row* row, const QString& written)
{
    const int column = columnIndex(name);
    // A column hides a variable of the same name, but only while there is a row to read.
    if (column >= 0 && row)
        return row->value(column);
    return variables_.value(name, setting_.showsNames ? Value(written.isEmpty() ? name : written) : Value());
}

// How many decimals a stored figure may show beyond the site's setting. Counts, averages and the
// like have none on file.
int JobValues::keptDecimals(const ValueSource& source)
{
    using Kind = ValueSource::Kind;
    if (source.kind != Kind::Name && source.kind != Kind::Sum)
        return 0;
    // A report hands over in its variables figures that it read or added up, as it stores them.
    const int column = columnIndex(source.name);
    if (column < 0)
        return source.kind == Kind::Name ? shownDecimals : 0;
    return std::min(shape_->columns()[column]->decimals(), shownDecimals);
}

Decimal JobValues::sum(const QString& name, RowSpan rows)
{
    // With names shown, three rows add up to 3600, whatever the column.
    Decimal total;
    for (const Row* row : rows)
        total += setting_.showsNames ? Decimal(madeUpFigure) : named(name, row).toNumber();
    return total;
}

Value JobValues::value(const ValueSource& source, const RowScope& scope)
{
    using Kind = ValueSource::Kind;
    switch (source.kind) {
    case Kind::Name:
        return named(source.name, scope.row, source.written);
    case Kind::Sum:
        return sum(source.name, scope.rows);
    case Kind::Average:
        // Fillers don't count: 10, 20 and a filler average 15. With no real rows the divisor is 1,
        // which avoids dividing by zero.
        return (sum(source.name, scope.rows) / std::max(countOf(scope.rows), 1)).rounded(4);
    case Kind::Count:
        return countOf(scope.rows);
    case Kind::RowNumber:
        return scope.number;
    case Kind::Page:
        return page;
    case Kind::Pages: {
        const Decimal given = variables_.value("ntotpage").toNumber();
        // A page count handed over in the variables wins unless the setting insists on counting;
        // otherwise a mark goes out in place of a number.
        return given > 0 && !setting_.alwaysCountsPages ? Value(given) : Value(QString(pageCountMark));
    }
    case Kind::LastPage:
        return lastPage;
    case Kind::Part:
        return part;
    }
    return {};
}

FilledText JobValues::formattedNumber(Decimal number, const ValueFormat& format, int kept) const
{
    std::optional<int> decimals = format.decimals;
    // A figure prints as the screens show it: cents on file stand where the site now sets fewer decimals. An average
    // and decimals that the layout names are rounded.
    if (!decimals && format.figure)
        decimals = number.placesShown(decimals_[int(*format.figure)], kept);
    // Rounded before the test for zero, so 0.004 with two decimals counts as zero and can be left
    // blank.
    if (decimals)
        number = number.rounded(*decimals);
    // A blank still says it is unbreakable, so one zero doesn't change how the column is treated.
    if (format.blankWhenZero && number.isZero())
        return {.unbreakable = true};
    if (!decimals)
        return {number.toString(), number, true};
    return {format.grouped ? number.toGrouped(*decimals) : number.toString(*decimals), number, true};
}

// The order of the tests matters: a map or a cut to the last characters applies to a value of any
// type, before dates and numbers get their own forms.
FilledText JobValues::formatted(const Value& value, const ValueFormat& format, int kept) const
{
    if (setting_.showsNames && format.isNumeric() && value.is<QString>())
        return formattedNumber(madeUpFigure, format, 0);
    if (format.map) {
        const QString key = keyOf(value);
        // A key missing from the map takes the "else" entry, and without one prints as it is.
        return {format.map->value(key, format.map->value("else", value.isEmpty() ? QString() : key))};
    }
    if (format.lastCharacters > 0)
        return {printable(value.toString()).right(format.lastCharacters)};
    if (value.is<Date>())
        return {datePartText(value.as<Date>(), format.datePart, setting_.dateStyle), {}, true};
    // False prints as nothing.
    if (value.is<bool>())
        return {value.as<bool>() ? "是" : ""};
    if (value.is<Decimal>())
        return formattedNumber(value.as<Decimal>(), format, kept);
    // Figures held as text are formatted like numbers if they can be parsed, and otherwise print
    // as they stand.
    if (const auto number = format.isNumeric() ? Decimal::parse(value.as<QString>()) : std::nullopt)
        return formattedNumber(*number, format, kept);
    return {printable(value.as<QString>())};
}

FilledText JobValues::formatted(const Placeholder& placeholder, const RowScope& scope)
{
    const int kept = placeholder.format.figure ? keptDecimals(placeholder.source) : 0;
    return formatted(value(placeholder.source, scope), placeholder.format, kept);
}

FilledText JobValues::fill(const TextTemplate& text, const RowScope& scope)
{
    // A placeholder standing alone keeps its number and its unbreakable mark, which column widths
    // and alignment depend on. Mixed with other text, only the words remain.
    if (const Placeholder* sole = text.sole())
        return formatted(*sole, scope);
    QString filled;
    for (const auto& [literal, placeholder] : text.pieces) {
        filled += literal;
        if (placeholder)
            filled += formatted(*placeholder, scope).text;
    }
    return {printable(filled)};
}

// All conditions must hold, so an empty list always does. Without a value to compare with, a
// condition asks whether anything is there; `negated` turns either answer round.
bool JobValues::hold(const LayoutConditions& conditions, const RowScope& scope)
{
    return std::ranges::all_of(conditions, [&](const LayoutCondition& condition) {
        const Value found = value(condition.source, scope);
        return (condition.equals ? keyOf(found) == *condition.equals : !found.isEmpty()) != condition.negated;
    });
}

// Each row is judged in a scope of its own. The result points at the caller's rows, which must
// outlive it.
std::vector<const Row*> JobValues::matching(RowSpan rows, const LayoutConditions& conditions)
{
    std::vector<const Row*> kept;
    std::ranges::copy_if(rows, std::back_inserter(kept),
                         [&](const Row* const& row) { return hold(conditions, RowSpan(&row, 1)); });
    return kept;
}

// Each row is compared with the first of its run. Fillers never start a new run: keys A, A, B,
// filler, B give two runs, of 2 and 3 rows. No rows give no runs.
std::vector<RowSpan> JobValues::runs(RowSpan rows, const std::vector<ValueSource>& keys)
{
    std::vector<RowSpan> all;
    size_t first = 0;
    for (size_t next = 1; next <= rows.size(); ++next) {
        const auto differs = [&](const ValueSource& key) {
            return named(key.name, rows[first]) != named(key.name, rows[next]);
        };
        // The end is tested first, because there is no row at `next` by then.
        if (next == rows.size() || (std::ranges::any_of(keys, differs) && !isFiller(*rows[next]))) {
            all.push_back(rows.subspan(first, next - first));
            first = next;
        }
    }
    return all;
}

QImage JobValues::picture(const QString& path, QSizeF room)
{
    // Finer than this only makes the files large.
    constexpr double dotsPerMillimetre = 300 / millimetresPerInch;
    if (path.isEmpty())
        return {};
    // A photo of 26 by 32 mm comes to 307 by 378 dots. At least one dot each way keeps the size
    // valid for tiny rooms.
    const QSize finest = (room * dotsPerMillimetre).toSize().expandedTo({1, 1});
    // The size is part of the key, since one file may be wanted at several sizes.
    const QString key = QString("%1x%2 ").arg(finest.width()).arg(finest.height()) + path;
    if (!pictures_.contains(key)) {
        QImage image = readPicture(resolvePath(setting_.folder, path));
        // Pictures are only ever made smaller, and keep their proportions.
        if (image.width() > finest.width() || image.height() > finest.height())
            image = image.scaled(finest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Whatever was read is kept, even an image that came back null, so a file is read once for
        // each size.
        pictures_.insert(key, image);
    }
    return pictures_[key];
}

} // namespace kesta
