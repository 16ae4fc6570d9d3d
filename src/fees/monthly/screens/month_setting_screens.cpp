/*
 * Builds the editors and lookups for the two kinds of month setting, charges on payset and work on
 * workset. chargeMonths and workMonths each hand a SettingKind to monthSettings, which lays out
 * the shared fields and derives its lookup names from the kind's id. addMonthSettingScreens
 * registers the lookups under those same names, so an id and its registered strings must change
 * together. A start hook fills in the member that the screen was opened for.
 */
#include "fees/monthly/screens/monthly_fields.h"
#include "framework/library/numbering.h"
#include "schema/kd/members.h"
#include "schema/mq/monthly.h"

namespace kesta {

// The run screens use this reference too, and read their item range under its key, worki.workno.
Reference workItem()
{
    return {worki.workno, "seekworki", worki.workname};
}

namespace {

constexpr MenuCell chargeMonthsCell{9, 73};
constexpr MenuCell workMonthsCell{9, 79};

/// Only the first new setting takes the member that the screen was opened for.
template <class Settings>
Hook firstForGivenMember(const Settings& settings)
{
    // Held by pointer so that copies of the hook share one flag, and so that the const lambda can
    // change it.
    const auto given = std::make_shared<bool>(true);
    // `settings` is captured by reference and must outlive the hook, as the schema objects payset
    // and workset do; a temporary would dangle.
    return [given, &settings](Screen& screen) {
        // The exchange stands first, so the first start spends the flag even when no member was
        // given. Later new settings in the same screen then begin without the member filled in.
        if (std::exchange(*given, false) && screen.arguments().startNew &&
            !screen.arguments().member.trimmed().isEmpty()) {
            screen[settings.ctmno] = screen.arguments().member.trimmed();
            // The member is already filled in, so entry goes on at the date.
            screen.focus(settings.datadate);
        }
    };
}

/// What a setting's screen differs by: the screen's caption and id, and what falls due.
struct SettingKind {
    QString caption;
    // Root of the lookup names as well as the screen's own name; see monthSettings.
    QString id;
    Numbering number;
    MenuCell cell;
    // Placed in the form after the member's row and before the month and day ticks.
    Elements scheduled;
};

/// The one editor of both kinds of month setting, on its table.
template <class Settings>
RecordScreen monthSettings(const Settings& settings, SettingKind kind)
{
    // clang-format off
    Elements fields{
        Key{"序        號", settings.tradeno, "seek" + kind.id},
        Field{"建檔日期", settings.datadate}.initialFrom(workingDate).todayIfEmpty(), br,
        Code{"會員代號", settings.ctmno, reference::member()},
        Shown{"會員名稱", reference::member(), settings.ctmno}.width(20), br,
    };
    // clang-format on
    fields.insert(fields.end(), kind.scheduled.begin(), kind.scheduled.end());
    // For the id "payset" the names come out as seekpayset (the key above), paysetsfmt and
    // lookpaysetbrs. Each must match a name given to addLookups.
    return {
        .caption = kind.caption,
        .master = settings.tradeno,
        .number = kind.number,
        .search = {kind.id + "sfmt", Finder::FirstUnlessQuit},
        .browse = {"look" + kind.id + "brs", Finder::First},
        .form = Vertical{Form{std::move(fields)}, monthAndDayTicks(settings)},
        .started = firstForGivenMember(settings),
        .window = {.cell = kind.cell},
    };
}

// clang-format off
RecordScreen chargeMonths()
{
    // A charge setting adds an amount and a cycle to its item; the work setting below has neither.
    return monthSettings(payset, {
        .caption = "收費月份資料設定 ",
        .id = "payset",
        .number = numbering::monthlyCharge(),
        .cell = chargeMonthsCell,
        .scheduled = {
            Code{"科目代號", payset.itemno, reference::feeItem()},
            Shown{"科目名稱", reference::feeItem(), payset.itemno}.width(20), br,
            Field{"收費金額", payset.amount}.price(), Field{"收費週期", payset.mcycle}.width(4),
        },
    });
}

RecordScreen workMonths()
{
    return monthSettings(workset, {
        .caption = "工作月份資料設定",
        .id = "workset",
        .number = numbering::monthlyWork(),
        .cell = workMonthsCell,
        .scheduled = {Code{"工作項目", workset.workno, workItem()}, Shown{"工作名稱", workItem(), workset.workno}.width(20)},
    });
}

Lookups chargeMonthLookups()
{
    // These fields are shared by several lists. They are const, so the columns that need a width
    // of 16 set it on a copy, and the browse list keeps the fields as declared here.
    const Field number{"序號", payset.tradeno};
    const Field made{"建檔日期", payset.datadate};
    const Field member{"會員代號", payset.ctmno};
    const Field name{"會員名稱", ctm.ctmname};
    const Field item{"科目代號", payset.itemno};
    const Field itemName{"科目名稱", costi.itemname};
    const Field amount = Field{"收費金額", payset.amount}.price();
    const Field cycle{"收費週期", payset.mcycle};
    // The member and item names are not columns of payset. The two lookUp calls bring them in by
    // code, and the lists that show or sort by them depend on that.
    return {
        .key = payset.tradeno,
        .columns = {number, made, member, Field(name).width(16), item, Field(itemName).width(16), amount},
        .rows = from(payset)
                    .lookUp({ctm.ctmname}, ctm.ctmno == payset.ctmno)
                    .lookUp({costi.itemname}, costi.itemno == payset.itemno),
        .picker = {"收費月份資料瀏覽"},
        .chooser = {"收費月份資料設定查詢"},
        .browse = {
            .caption = "收費月份資料設定瀏覽",
            .columns = {number, member, name, item, itemName, amount, cycle},
            .sorts = {number, member, name, item, itemName, amount, cycle},
        },
        .search = {
            .caption = "收費月份資料設定查詢處理",
            .criteria = {
                Code{"序        號", payset.tradeno, {payset.tradeno, "seekpayset"}},
                Code{"會員代號", payset.ctmno, reference::member()}.withName().matching(Match::BeginsWith),
                Code{"科目代號", payset.itemno, reference::feeItem()}.withName().matching(Match::BeginsWith),
            },
            .blankOnChooserQuit = true,
        },
    };
}

// Holds the typed work code apart from workset.workno; `narrow` turns it into a condition.
const TextColumn soughtWork{"soughtwork", 10};

Lookups workMonthLookups()
{
    const Field made{"建檔日期", workset.datadate};
    const Field member{"會員代號", workset.ctmno};
    const Field name = Field{"會員名稱", ctm.ctmname}.width(16);
    const Field workName = Field{"工作名稱", worki.workname}.width(16);
    // A member's settings, else those of the work items whose codes begin with the one typed.
    const auto narrow = [](Screen& screen, Query query) -> Outcome<Query> {
        // With no member typed, "A1" finds settings for A1 and for A10. With a member typed, the
        // query passes through unchanged and the work code is not applied here. A code of blanks
        // counts as none, since an empty prefix would match everything.
        if (screen[workset.ctmno].isEmpty() && !screen[soughtWork].trimmed().isEmpty())
            query = query.where(startsWith(workset.workno, screen[soughtWork].trimmed()));
        return query;
    };
    // The number and work code are written out in each list because their captions differ from
    // list to list, while the other fields are shared.
    return {
        .key = workset.tradeno,
        .columns = {Field{"序     號", workset.tradeno}, made, member, name, Field{"工作項目", workset.workno}, workName},
        .rows = from(workset)
                    .lookUp({ctm.ctmname}, ctm.ctmno == workset.ctmno)
                    .lookUp({worki.workname}, worki.workno == workset.workno),
        .picker = {"工作月份資料瀏覽視窗"},
        .chooser = {"工作月份資料瀏覽視窗", {Field{"序    號", workset.tradeno}, made, member, name,
                                           Field{"工作項目", workset.workno}, workName}},
        .browse = {
            .caption = "工作月份資料瀏覽",
            .columns = {Field{"序    號", workset.tradeno}, made, member, name, Field{"工作代號", workset.workno}, workName},
            .sorts = {Field{"序號", workset.tradeno}, made, member, name, Field{"工作代號", workset.workno}, workName},
        },
        .search = {
            .caption = "工作月份查詢視窗",
            .criteria = {
                Code{"序        號", workset.tradeno, {workset.tradeno, "seekworkset"}},
                Code{"會員代號", workset.ctmno, reference::member()}.withName(),
                Code{"工作項目", soughtWork, workItem()}.withName(),
            },
            .blankOnChooserQuit = true,
            .narrow = narrow,
        },
    };
}
// clang-format on

} // namespace

void addMonthSettingScreens(Registry& registry)
{
    registry.add("payset", chargeMonths);
    registry.add("workset", workMonths);
    // monthSettings builds three of these names from the id; lookpayset is spelled out only here.
    // The lookworkset entry below follows the same pattern.
    addLookups(registry, {"seekpayset", "lookpayset", "lookpaysetbrs", "paysetsfmt"}, chargeMonthLookups);
    addLookups(registry, {"seekworkset", "lookworkset", "lookworksetbrs", "worksetsfmt"}, workMonthLookups);
}

} // namespace kesta
