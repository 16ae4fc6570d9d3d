#include "courses/rules/course_codes.h"
#include "courses/screens/courses_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

/// Numbers the rows before the blank ones are dropped, so that a dropped row uses up its number.
std::function<void(Screen&, Transaction&, Rows&)> numberedBy(const NumberColumn& number, const Column& code)
{
    return [&number, &code](Screen&, Transaction&, Rows& rows) {
        giveSequenceNumbers(rows, number);
        rows.removeIf(isEmpty(code));
    };
}

/// A list of kinds, whose rows number themselves.
CodeList kinds(QString caption, const View& view, const TextColumn& code, const TextColumn& name,
               const NumberColumn& number)
{
    return {
        .caption = std::move(caption),
        .view = view,
        .columns = {Field{"類別代號", code}, Field{"類 別 名 稱 ", name}.width(40), Field{"序", number}.readOnly()},
        .adjustable = false,
        .saving = numberedBy(number, code),
        .window = {.placement = Placement::Dialog, .helpTopic = ""},
    };
}

CodeList courseKinds()
{
    return kinds("課程類別資料建立系統", cokind_v, cokind.cokno, cokind.cokname, cokind.pkno);
}

CodeList classKinds()
{
    return kinds("班別類別資料建立系統", classkind_v, classkind.classkno, classkind.classkname, classkind.pkno);
}

// clang-format off
CodeList timeSections()
{
    return {
        .caption = "時段資料建立系統",
        .view = timesec_v,
        .key = timesec.tsecno,
        .columns = {Field{"時段代號", timesec.tsecno}, Field{"時段名稱", timesec.tsecname}.width(30),
                    Field{"時段啟時", timesec.begsec}.mask("99:99"), Field{"時段止時", timesec.endsec}.mask("99:99")},
        .adjustable = false,
        .window = {.placement = Placement::Dialog, .helpTopic = ""},
    };
}

Lookups courseKindLookups()
{
    return {
        .key = cokind.cokno,
        .columns = {Field{"類別代號", cokind.cokno}, Field{"類別名稱", cokind.cokname}},
        .picker = {"課程類別選擇視窗"},
    };
}

Lookups classKindLookups()
{
    return {
        .key = classkind.classkno,
        .columns = {Field{"類別代號", classkind.classkno}, Field{"類別名稱", classkind.classkname}},
        .picker = {"班別資料選擇視窗"},
    };
}

Lookups timeSectionLookups()
{
    return {
        .key = timesec.tsecno,
        .columns = {Field{"時段代號", timesec.tsecno}, Field{"時段名稱", timesec.tsecname},
                    Field{"時段啟時", timesec.begsec}.mask("99:99"), Field{"時段止時", timesec.endsec}.mask("99:99")},
        .picker = {"時段資料選擇視窗"},
    };
}
// clang-format on

} // namespace

void addCourseCodeLists(Registry& registry)
{
    registry.add("cokind", courseKinds);
    registry.add("classkind", classKinds);
    registry.add("timesec", timeSections);
    addLookups(registry, {.picker = "seekcokind"}, courseKindLookups);
    addLookups(registry, {.picker = "seekclasskind"}, classKindLookups);
    addLookups(registry, {.picker = "seektimesec"}, timeSectionLookups);
}

} // namespace kesta
