// The members' custom fields: their page, their templates, and the two windows of the condition panel.

#include "members/screens/custom_field_screens.h"

#include "framework/library/custom_fields.h"
#include "framework/screens/screens.h"
#include "members/rules/field_templates.h"
#include "members/screens/members_screens.h"

namespace kesta {

namespace {

// These two belong to no single pair: they carry what is typed into the search to its narrow step,
// which looks through the pairs.
const TextColumn soughtCaption{"udfcap", 24};
const TextColumn soughtValue{"udffld", 60};

/// Two columns of ten, over `ctm` or `cap`.
template <class TableWithPairs>
Element numberedPairs(const TableWithPairs& table)
{
    // Twenty pairs give ten to a column, so the columns start at pairs 1 and 11. An odd count
    // would lose its last pair here.
    constexpr int perColumn = customFieldCount / 2;
    Elements columns;
    for (const int first : {1, perColumn + 1}) {
        Elements cells{Label{"欄位名稱"}, Label{"欄位值"}, br};
        // The pair's number is both the caption and the index of its two table columns, so the
        // members' page and the template screen show the same pair in the same place.
        for (int pair = first; pair < first + perColumn; ++pair)
            cells.insert(cells.end(), {Field{QString::number(pair), table.udfcap(pair)}.width(18).phrase(),
                                       Field{"", table.udffld(pair)}.width(40).phrase(), br});
        columns.push_back(Form(cells).justified());
    }
    return Horizontal(columns);
}

RecordScreen templateScreen()
{
    // clang-format off
    return {
        .caption = "會員範例資料建立",
        .master = cap.exno,
        .search = {"capsfmt", Finder::FirstUnlessQuit},
        .form = Vertical{
            Form{Key{"範例代號", cap.exno, "seekcap"}, List{"會員類別", cap.ckindno, ckind.ckindno}.orTyped()},
            numberedPairs(cap),
        },
        .window = {.placement = Placement::Dialog},
    };
    // clang-format on
}

// One set of definitions for the three ways to a template: picker, chooser and search. The search
// replaces the framework's query with templatesMatching, since a caption or value may stand in
// more than one pair.
Lookups templateLookups()
{
    // clang-format off
    return {
        .key = cap.exno,
        .columns = {Field{"範例代號", cap.exno}.width(16), Field{"會員類別", cap.ckindno}.width(16)},
        .picker = {"會員範例瀏覽視窗", {Field{"範例單號", cap.exno}.width(16), Field{"會員類別", cap.ckindno}.width(16)}},
        .chooser = {"會員範例瀏覽視窗"},
        .search = {
            .caption = "會員範例查詢處理",
            .criteria = {
                Code{"範例代號", cap.exno, {cap.exno, "seekcap"}}.keepsCase(),
                List{"客戶會員類別", cap.ckindno, ckind.ckindno}.orTyped(),
                Field{"欄位名稱", soughtCaption},
                Field{"欄位值", soughtValue}.width(24),
            },
            .alone = Lookups::Search::Alone::Each,
            .blankOnChooserQuit = true,
            .narrow = [](Screen& screen, const Query&) { return templatesMatching(screen[cap.ckindno], screen[soughtCaption], screen[soughtValue]); },
        },
    };
    // clang-format on
}

Lookups captionChooser()
{
    return {.key = ctm.udfcap1, .columns = {Field{"欄位名稱", ctm.udfcap1}.width(30)}, .chooser = {"欄位名稱瀏覽視窗"}};
}

/// Under its heading row, boxes that look like those of the panel.
Element textTable(const std::vector<QStringList>& rows)
{
    constexpr int width = 8;
    Elements cells;
    for (const QStringList& row : rows) {
        // The heading is known by its address and not by its text, so a later row with the same
        // words still gets boxes. The text is captured by value because the rows are gone when the
        // box is drawn.
        for (const QString& text : row)
            cells.push_back(&row == &rows.front() ? Element(Label{text})
                                                  : Shown{"", [text](Screen&) { return text; }}.width(width));
        cells.push_back(br);
    }
    return Form(cells);
}

Element example(std::vector<QStringList> rows, const QString& outcome)
{
    // The rows are taken by value, so the heading goes into this copy.
    rows.insert(rows.begin(), {"欄位名稱", "運算式", "欄位值", "邏輯式"});
    return Vertical{textTable(rows), Label{outcome}};
}

// The sample results are fixed text, not worked out, so they must be kept in step with how
// conditions are applied. Above 20 and up to 40 finds 25 and 40 but not 60; 鋼 anywhere finds 鋼筋水泥
// and 輕鋼架; adding above 30 leaves the 60.
Dialog conditionHelp()
{
    // clang-format off
    return {
        .caption = "專屬欄位查詢說明視窗",
        .form = Vertical{
            Group{"假設有三位會員", textTable({{"會員", "2.坪數", "4.建築結構"}, {"王先生", "25", "鋼筋水泥"}, {"李小姐", "40", "磚造"}, {"林先生", "60", "輕鋼架"}})},
            Horizontal{
                Group{"一.數字查詢", Vertical{
                    Label{"> 大於　>= 大於或等於　= 等於\n<= 小於或等於　< 小於　<> 不等於"},
                    example({{"坪數", ">", "20", "and"}, {"坪數", "<=", "40", ""}}, "找到王先生、李小姐；林先生超過 40 坪，不列入。"),
                }},
                Group{"二.文字查詢", Vertical{
                    Label{">　>=　=　<=　<　<> 比較開頭的文字\nlike 任何位置含有該文字"},
                    example({{"建築結構", "like", "鋼", ""}}, "找到王先生、林先生。"),
                    example({{"建築結構", "like", "鋼", "and"}, {"坪數", ">", "30", ""}}, "找到林先生；王先生未超過 30 坪，\n李小姐的建築結構不含「鋼」。"),
                }},
            },
        },
        .foot = Dialog::Foot::Quit,
    };
    // clang-format on
}

} // namespace

Element customFieldsPage()
{
    const auto bringIn = [](Screen& screen, Row& member) {
        // Quitting the chooser leaves the member as it is. A chosen template is applied to the row
        // being edited, and storing it is left to the member's screen.
        if (const auto code = screen.choose("capsfmt"))
            applyTemplate(screen.db(), member, *code);
    };
    return Vertical{Button{"專屬資料代入", bringIn}.icon("playlist_add").whileEditing(), numberedPairs(ctm)};
}

void addCustomFieldScreens(Registry& registry)
{
    // The name capsfmt is used twice above, by the template screen's search and by the button on
    // the member's page.
    registry.add("cap", templateScreen);
    addLookups(registry, {.picker = "seekcap", .chooser = "lookcap", .search = "capsfmt"}, templateLookups);
    addLookups(registry, {.chooser = "lookudf"}, captionChooser);
    registry.add("udfhelp", conditionHelp);
}

} // namespace kesta
