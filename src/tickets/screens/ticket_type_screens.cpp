/*
 * Defines the screen on which ticket types are kept and the lookups that find them, and registers
 * both by id. A type has its own prices and, in a grid below them, four quantity tiers. The one
 * check before a save is that the code is not blank. The search narrows by face type in a step of
 * its own, because its box also offers a choice that stands for every type.
 */
#include "framework/screens/screens.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

// The search window below repeats these texts in the same order and compares the number chosen
// with ttype, so the two lists have to change together.
const QStringList faceTexts{"全　票", "半　票", "敬老票", "其　他"};

QString faceText(const Row& type)
{
    return faceTypeName(type[ticket.ttype].toInt());
}

// A code of nothing but spaces counts as missing. The focus is moved before the refusal is
// returned, so that the user lands in the box to be filled.
Verdict checkTicketCode(Screen& screen)
{
    if (screen[ticket.ticketno].trimmed().isEmpty()) {
        screen.focus(ticket.ticketno);
        return Refusal{"S請輸入票券代號"};
    }
    return {};
}

/// Four tiers side by side, each with its lowest quantity, standard and member price and days of validity.
Element tierGrid()
{
    // The cells fill the form from left to right. The empty label takes the caption's place in the
    // heading row, so that each tier heading stands above its own boxes.
    Elements cells{Label{""}};
    for (int tier = 1; tier <= 4; ++tier)
        cells.push_back(Label{QString("第%1級").arg(tier), Label::Tone::Heading});
    // Appends to the same list, hence the capture by reference. Each call adds a break, a caption
    // and four boxes, so 5 heading cells and 4 rows of 6 make 29.
    const auto row = [&](const QString& caption, const std::function<Field(int)>& box) {
        cells.push_back(br);
        cells.push_back(Label{caption});
        for (int tier = 1; tier <= 4; ++tier)
            cells.push_back(box(tier));
    };
    row("批　　量", [](int tier) { return Field{"", ticket.loqty(tier)}.width(10); });
    row("標準批價", [](int tier) { return Field{"", ticket.loprice(tier)}.price(); });
    row("會員批價", [](int tier) { return Field{"", ticket.mprice(tier)}.price(); });
    row("有效天數", [](int tier) { return Field{"", ticket.tierDays(tier)}.width(5); });
    return Group{"批量價格", Form(cells)};
}

// clang-format off
RecordScreen ticketTypes()
{
    return {
        .caption = "票券基本資料建立系統",
        .master = ticket.ticketno,
        .search = {"ticketsfmt"},
        .browse = {"lookticketbrs", Finder::First},
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"票券代號", ticket.ticketno, "seekticket"}, Field{"建檔日期", ticket.datadate}, br,
                    Field{"票券名稱", ticket.tickname}.width(40).span(2), br,
                    Field{"票券類別", ticket.tkindno}.phrase("票券類別"), Field{"單　　位", ticket.unit}, br,
                    Options{"票面類別", ticket.ttype, faceTexts}.perRow(4).span(2), br,
                    Field{"面　　額", ticket.tprice}.price(), Field{"有效天數", ticket.atvday}.width(5), br,
                    Field{"標準售價", ticket.listprice}.price(), Field{"會  員  價", ticket.vipprice}.price(), br,
                    Code{"科目代號", ticket.itemno, reference::feeItem()}.withName().span(2), br,
                    Field{"其　　他", ticket.trem}.width(40).span(2), br,
                    Field{"備　　註", ticket.remark}.phrase("備註片語").lines(3).span(2),
                },
                Stretch{},
            },
            tierGrid(),
        },
        .check = checkTicketCode,
        .window = {.helpTopic = "CH04"},
    };
}

// Belongs to the search window only. It is kept apart from ttype because it can also hold the
// fifth choice, which is no face type.
const IntegerColumn faceSearched{"facesearched"};

Lookups ticketLookups(const Opening& opening)
{
    const Field code{"票券代號", ticket.ticketno};
    const Field date{"建檔日期", ticket.datadate};
    const Field name{"票券名稱", ticket.tickname};
    const Field kind{"票券類別", ticket.tkindno};
    // Worked out from the row by faceText and not read from a column; it is listed among the
    // columns but not among the sorts.
    const Field face = Shown{"票面類別", faceText}.width(6);
    return {
        .key = ticket.ticketno,
        .columns = {code, name, face},
        .picker = {"票券選擇視窗"},
        .chooser = {"票券資料瀏覽視窗", {code, date, name, kind}},
        .browse = {.caption = "票券基本資料瀏覽", .columns = {code, date, name, face, kind}, .sorts = {code, date, name, kind}},
        .search = {
            .caption = "票券資料查詢",
            .criteria = {
                Code{"票券代號", ticket.ticketno, reference::ticketType()},
                Field(name).matching(Match::Contains).width(40),
                Field(kind).phrase("票券類別").matching(Match::Contains),
                Options{"票面類別", faceSearched, {"全　票", "半　票", "敬老票", "其　他", "全　部"}}.initial(1).perRow(5),
                RangeField{"建檔日期", ticket.datadate}.to(opening.site.today()),
            },
            .takesSingleHit = true,
            .blankOnChooserQuit = true,
            .narrow = [](Screen& screen, Query hits) -> Outcome<Query> {
                // Choices 1 to 4 are compared with ttype as they are: 3 keeps the types whose
                // ttype is 3. The fifth choice, or any number outside that range, leaves the hits
                // unfiltered.
                const int face = screen[faceSearched].toInt();
                return face >= 1 && face <= 4 ? hits.where(ticket.ttype == face) : hits;
            },
        },
    };
}
// clang-format on

} // namespace

void addTicketTypeScreens(Registry& registry)
{
    registry.add("ticket", ticketTypes);
    // The screen above refers to three of these ids by text: seekticket from its code box,
    // lookticketbrs for browsing and ticketsfmt for searching.
    addLookups(registry, {"seekticket", "lookticket", "lookticketbrs", "ticketsfmt"}, ticketLookups);
}

} // namespace kesta
