/*
 * Turns the rows of the condition panel into one condition on the members, and lists the captions
 * that members use. As a caption may stand in any of a member's pairs, each row becomes a test
 * over all the pairs, built by `inAnyPair` from a test of the caption and `valueTest` on the value
 * beside it. `udfwhere` gathers rows joined by "and" into one alternative and joins the
 * alternatives by "or".
 */
#include "framework/library/custom_fields.h"

#include "platform/core/text.h"
#include "schema/kd/members.h"

namespace kesta {

namespace {

constexpr std::array<std::pair<const char*, Relation>, 6> relations{{{">", Relation::Greater},
                                                                     {">=", Relation::GreaterOrEqual},
                                                                     {"=", Relation::Equal},
                                                                     {"<=", Relation::LessOrEqual},
                                                                     {"<", Relation::Less},
                                                                     {"<>", Relation::NotEqual}}};

/// Compares only as many characters as the text has.
Condition beginningIs(const Column& column, Relation relation, const QString& text)
{
    const Condition same = startsWith(column, text);
    switch (relation) {
    case Relation::Equal:
        return same;
    case Relation::NotEqual:
        return !same;
    // A value that begins with the text is never below it, so this case needs no test of the
    // beginning, nor does GreaterOrEqual.
    case Relation::Less:
        return column < text;
    case Relation::LessOrEqual:
        return same || column < text;
    case Relation::Greater:
        // "ABC" sorts after "AB" but begins with it, so it counts as equal here and must be kept
        // out.
        return !same && column > text;
    case Relation::GreaterOrEqual:
        return column >= text;
    }
    return Condition::never();
}

// A comparison outside the table, which is "like" once `udfwhere` has checked the row, looks for
// the value anywhere in the column. With the others, 170 is compared as a number, while a value
// that parses to zero, "0" included, is compared as text by its beginning.
Condition valueTest(const Column& column, const QString& comparison, const QString& value)
{
    const auto named = std::ranges::find_if(relations, [&](const auto& entry) { return comparison == entry.first; });
    if (named == relations.end())
        return isLike(column, u'%' + value + u'%');
    const Decimal number = Decimal::parseLeading(value);
    return number.isZero() ? beginningIs(column, named->second, value) : leadingNumberIs(column, named->second, number);
}

} // namespace

Condition inAnyPair(const std::function<Condition(int)>& test)
{
    Condition any = test(1);
    for (int pair = 2; pair <= customFieldCount; ++pair)
        any = any || test(pair);
    return any;
}

QStringList customComparisons()
{
    QStringList all;
    for (const auto& entry : relations)
        all << entry.first;
    return all << "like";
}

QStringList customJoins()
{
    return {"and", "or"};
}

Outcome<Condition> udfwhere(const Reader& db, const CustomConditions& rows)
{
    std::vector<Condition> alternatives;
    bool continues = false;
    for (const CustomCondition& row : rows) {
        const QString caption = trimBlanks(row.caption);
        const QString value = trimBlanks(row.value);
        // A row without a caption is passed over and leaves `continues` alone, so the next row is
        // joined as the last row read asked.
        if (caption.isEmpty())
            continue;
        if (value.isEmpty() || !customComparisons().contains(row.comparison))
            return Refusal{"S 專屬欄位條件輸入不完全,請重新輸入"};
        const auto hasCaption = [&](int pair) { return startsWith(ctm.udfcap(pair), caption); };
        // A caption that begins no member's caption ends the reading; the alternatives gathered
        // before it still count.
        if (!db.exists(from(ctm).where(inAnyPair(hasCaption))))
            break;
        if (!continues)
            alternatives.emplace_back();
        // Caption and value are tested within the same pair: a caption found in pair 3 has to go
        // with the value of pair 3.
        alternatives.back() = alternatives.back() && inAnyPair([&](int pair) {
                                  return hasCaption(pair) && valueTest(ctm.udffld(pair), row.comparison, value);
                              });
        if (!customJoins().contains(row.join))
            break;
        // The join says how the next row is taken: a "and" b "or" c gives two alternatives, a && b
        // and c.
        continues = row.join == "and";
    }
    if (alternatives.empty())
        return Condition();
    return std::accumulate(alternatives.begin() + 1, alternatives.end(), alternatives.front(),
                           [](const Condition& a, const Condition& b) { return a || b; });
}

Rows customCaptions(const Reader& db)
{
    Columns columns;
    for (int pair = 1; pair <= customFieldCount; ++pair)
        columns.push_back(ctm.udfcap(pair));
    QSet<QString> found;
    db.forEach(from(ctm).select(columns), [&](const Row& member) {
        // Columns of the selected row count from 0 and pairs from 1, so index 0 holds `udfcap(1)`.
        for (int index = 0; index < customFieldCount; ++index) {
            if (const Value& caption = member.value(index); !caption.isEmpty())
                found << caption.as<QString>();
        }
    });
    Rows captions(Columns{ctm.udfcap1});
    for (const QString& caption : found)
        captions.add()[ctm.udfcap1] = caption;
    // The set dropped the duplicates but keeps no order, so the captions are sorted here.
    captions.sort({ctm.udfcap1});
    return captions;
}

} // namespace kesta
