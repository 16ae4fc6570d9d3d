/*
 * Builds the screen that records a purchase of invoice numbers, together with its lookups. The
 * form puts a heading over one or two groups of number fields, and trackForm makes each group from
 * a Track, which says which columns it edits. The letters offered in a group depend on the last
 * month in the heading, and the second group appears only while the purchase has two tracks.
 */
#include "fees/invoices/rules/purchase.h"
#include "fees/invoices/screens/invoice_parts.h"

namespace kesta {

namespace {

Reference seller()
{
    return {company.titleno, "seekcompany", company.titlename};
}

/// The letters of the period that ends with the purchase's last month.
Choices headChoices(Screen& screen, const Track& track)
{
    // The purchase's last month must equal the period's key exactly. With erecpmoth 11504 the list
    // offers the letters stored under monthno 11504 for this track's kind, in line order; a month
    // without such lines gives an empty list.
    Choices choices;
    const Query heads =
        from(rphitem).where(rphitem.monthno == screen[recpseq.erecpmoth] && rphitem.taxtype == track.kind);
    for (const Row& row : screen.db().rows(heads.orderBy({rphitem.line_no})))
        choices.push_back({row[rphitem.recphead], row[rphitem.recphead]});
    return choices;
}

// clang-format off
Element trackForm(const Track& track)
{
    const auto number = [](const char* caption, const Column& column) { return Field{caption, column}.mask("99999999"); };
    // The list's lambda copies the track, because it is asked for its choices after this function
    // has returned and the caller's Track may be gone by then.
    return Form{
        List{"啟始字母", track.head, [track](Screen& screen) { return headChoices(screen, track); }}.width(6), br,
        number("啟始號碼", track.first), br,
        number("終止號碼", track.last), br,
        number("目前號碼", track.counter).tip("最後開出的號碼;空白時從啟始號碼開起"), br,
        Field{"目前日期", track.lastDate}.mouseOnly(),
    };
}

Element heading()
{
    // Runs when the first month is left, and works on the purchase being edited, so that the last
    // month can be filled in from it.
    const auto propose = [](Screen& screen, Row& purchase) { proposeLastMonth(screen.db(), purchase); };
    return Form{
        Key{"序        號", recpseq.tradeno, "seekrecpseq"}, Field{"建檔日期", recpseq.datadate}.todayIfEmpty(), br,
        Code{"公司代號", recpseq.titleno, seller()}.anyCode(), Shown{"公司名稱", seller(), recpseq.titleno}.width(36), br,
        Horizontal{Field{"始迄月份", recpseq.brecpmoth}.left(propose), Field{"~", recpseq.erecpmoth},
                   Label{"(例如：90年10月，請輸入 9010)"}}, br,
        Tick{"三聯合併二聯序號", recpseq.rfixmark},
    };
}

RecordScreen purchases()
{
    const auto hasTwoTracks = [](const Row& purchase) { return !hasOneTrack(purchase); };
    return {
        .caption = "發票購買設定管理系統",
        .master = recpseq.tradeno,
        .number = numbering::invoicePurchase(),
        .search = {"recpisfmt", Finder::FirstUnlessQuit},
        .browse = {"lookrecpbrs", Finder::First},
        .form = Vertical{
            heading(),
            Horizontal{Group{"三聯", trackForm(Track::triplicate())},
                       When{hasTwoTracks, Group{"二聯", trackForm(Track::duplicate())}}},
        },
        .check = checkRanges,
    };
}

Lookups purchaseLookups()
{
    // Fields that the picker and the browse list share, named once so that their captions agree.
    // The serial number and the last month are captioned differently in the two and are therefore
    // written out in each.
    const Field date{"建檔日期", recpseq.datadate}, filed{"申報年月", recpseq.monthno}, code{"公司代號", recpseq.titleno},
        name{"公司名稱", company.titlename}, firstMonth{"發票月份(起)", recpseq.brecpmoth};
    return {
        .key = recpseq.tradeno,
        .columns = {{"序        號", recpseq.tradeno}, date, code, name, firstMonth, {"發票月份(終)", recpseq.erecpmoth}},
        .rows = from(recpseq).lookUp({company.titlename}, company.titleno == recpseq.titleno),
        .picker = {"自動發票管理瀏覽視窗"},
        .browse = {
            .caption = "發票購買設定資料瀏覽",
            .columns = {{"序號", recpseq.tradeno}, date, filed, code, name, firstMonth, {"發票月份(迄)", recpseq.erecpmoth}},
            .sorts = {{"序號", recpseq.tradeno}, date, filed, code},
        },
        .search = searchByKey("銷項發票經辦人指定查詢", serialBox({recpseq.tradeno, "seekrecpseq"})),
    };
}
// clang-format on

} // namespace

void addPurchaseScreens(Registry& registry)
{
    // The search and browse names must be those that purchases refers to, and seekrecpseq is also
    // the picker of the key field.
    registry.add("recpseq", purchases);
    addLookups(registry, {.picker = "seekrecpseq", .browse = "lookrecpbrs", .search = "recpisfmt"}, purchaseLookups);
}

} // namespace kesta
