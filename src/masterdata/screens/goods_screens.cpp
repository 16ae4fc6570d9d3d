/*
 * Defines the goods master screen, its enlarged photo, the screen for goods templates and the
 * lookups for both tables. The screens reach each other only by registered name: the master opens
 * "goodspg" for the photo, "goodscapsfmt" to choose a template, and its own lookups for searching
 * and browsing. A chosen template fills the record being edited. Renaming an entry in
 * addGoodsScreens therefore means changing the strings used in the builders too.
 */
#include "framework/screens/screens.h"
#include "masterdata/rules/goods_templates.h"
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

namespace {

// These two columns belong to no table. They only hold what is typed in the template search, where
// narrowTemplates reads them.
const TextColumn captionSought{"udfcap", 24};
const TextColumn valueSought{"udffld", 40};

void takeOverTemplate(Screen& screen)
{
    // Without a chosen template the record stays as it is. The values go into the screen's current
    // record, which is why the button that calls this works only while editing.
    if (const auto code = screen.choose("goodscapsfmt"))
        fillFromGoodsTemplate(screen.db(), screen.record(), *code);
}

void enlargePhoto(Screen& screen)
{
    screen.editRecordIn("goodspg");
}

Outcome<Query> narrowTemplates(Screen& screen, Query templates)
{
    // The caption takes precedence: when both boxes are filled, only the caption narrows the
    // templates and the value is not looked at. Blanks alone count as an empty box, and with both
    // empty the query passes through unchanged.
    if (const QString caption = screen[captionSought].trimmed(); !caption.isEmpty())
        return templates.where(templateCaptionContains(caption));
    if (const QString value = screen[valueSought].trimmed(); !value.isEmpty())
        return templates.where(templateValueContains(value));
    return templates;
}

// clang-format off
Element basicPage()
{
    // The page is built apart from goodsMaster to keep the nesting there readable. Double-clicking
    // the picture opens the same record in the larger photo window.
    return Horizontal{
        Vertical{
            Form{
                Field{"品項規格", goods.spec_}.phrase(), Field{"存放位置", goods.stocks}, br,
                Field{"品項條碼", goods.gbarcode}.phrase(), Tick{"發佈", goods.omark}, br,
                Field{"標準成本", goods.scost}.price(), Field{"標準售價", goods.listprice}.price(), br,
                Field{"產品描述", goods.desc2}.phrase(), br,
                Field{"備　　註", goods.rem}.phrase(),
            },
            Group{"借用資訊", Form{
                Code{"借用會員", goods.ctmno, reference::member()}.withName().readOnly(), br,
                Field{"借用有效起日", goods.bbdate}, Field{"有效止日", goods.bedate},
            }},
        },
        Picture{.column = goods.photopath, .size = {260, 260}, .keepsShape = false, .doubleClicked = enlargePhoto},
    };
}

RecordScreen goodsMaster()
{
    return {
        .caption = "品項基本資料管理系統",
        .master = goods.goodno,
        .search = {"goodsfmt", Finder::First},
        .browse = {"lookgoodsbrs", Finder::First},
        .print = printWith("pgoods"),
        .form = Vertical{
            Form{
                Key{"品項代號", goods.goodno, "seekgood"}, Field{"品項名稱", goods.goodname}.phrase(), br,
                List{"類別", goods.kindno, kind.kindno}, Horizontal{Field{"計量單位", goods.unit}, Tick{"設備", goods.equipment}},
            },
            Tabs{
                {"基本資料", basicPage()},
                {"專屬欄位", Vertical{customFields(goods), Button{"專屬資料代入", takeOverTemplate}.icon("input").whileEditing()}},
            },
        },
        .window = {.cell = {4, 6}, .helpTopic = "CH04"},
    };
}

Dialog goodsPhoto(const Opening& opening)
{
    // The keeps-shape setting is read while the dialog is being built, so a change to it shows the
    // next time the photo is opened. Quitting accepts the screen instead of cancelling it, and
    // Quit is the only button in the foot.
    return {
        .caption = "圖片放大檢視視窗",
        .form = Picture{goods.photopath, {640, 480}, opening.site.settings()[setting::goodsPhotoKeepsShape]},
        .quit = [](Screen& screen) { screen.accept(); },
        .foot = Dialog::Foot::Quit,
    };
}

Lookups goodsLookups()
{
    // These fields are shared by the picker, chooser, browser and search. They are const, so the
    // search writes Field(name) to get a copy on which it can set the matching, and the columns of
    // the other lists are not affected.
    const Field code{"品項代號", goods.goodno};
    const Field name{"品項名稱", goods.goodname};
    const Field size{"規        格", goods.spec_};
    const Field unit{"單位", goods.unit};
    const Field makersCode{"原廠貨號", goods.sgoodno};
    const Field barcode{"條碼編號", goods.gbarcode};
    // Joins name and specification for the one wide picker column: the name Desk with the
    // specification 120x60 is shown as Desk 120x60.
    const auto nameAndSize = [](const Row& item) { return item[goods.goodname] + ' ' + item[goods.spec_]; };
    return {
        .key = goods.goodno,
        .picker = {"品項查詢視窗", {code, Shown{"品項名稱/品項規格", nameAndSize}.width(44), unit}},
        .chooser = {"品項資料瀏覽視窗", {code, name, size, Field{"主供應商", goods.supno}, makersCode, barcode}},
        .browse = {
            .caption = "品項基本資料瀏覽",
            .columns = {code, name, Field{"品項規格", goods.spec_}, unit, Field{"類別", goods.kindno},
                        Field{"標準成本", goods.scost}.price(), Field{"存放位置", goods.stocks}},
            .sorts = {code, name, size},
        },
        .search = {
            .caption = "品項查詢視窗",
            .criteria = {
                Code{"品項代號", goods.goodno, reference::goods()},
                Field(name).matching(Match::Contains),
                Field(size).matching(Match::Contains),
                Field(makersCode).matching(Match::Contains),
                Field(barcode).matching(Match::Contains),
            },
            .alone = Lookups::Search::Alone::Each,
            .takesSingleHit = true,
            .narrow = [](Screen& screen, Query hits) -> Outcome<Query> {
                // A search with every box empty would otherwise match the whole goods table. The
                // never condition makes it find nothing, while a single filled box is enough to
                // let the hits through as they are.
                const bool nothingAsked = std::ranges::all_of(screen.record().columns(), [&](ColumnRef box) { return screen.value(*box).isEmpty(); });
                return nothingAsked ? hits.where(Condition::never()) : hits;
            },
        },
    };
}

RecordScreen goodsTemplates()
{
    // customFields is given goodscap here and goods in the master's second tab, so both screens
    // build their custom fields the same way.
    return {
        .caption = "品項範例資料建立",
        .master = goodscap.exno,
        .search = {"goodscapsfmt", Finder::FirstUnlessQuit},
        .form = Vertical{
            Form{Key{"範例代號", goodscap.exno, "seekgcap"}, List{"品項類別", goodscap.kindno, kind.kindno}},
            customFields(goodscap),
        },
        .window = {.helpTopic = "CH04"},
    };
}

Lookups templateLookups()
{
    // The kind column is the same in the picker and the chooser; only the heading of the code
    // differs between them.
    const Field goodsKind{"品項類別", goodscap.kindno};
    return {
        .key = goodscap.exno,
        .picker = {"品項範例瀏覽視窗", {Field{"範例單號", goodscap.exno}, goodsKind}},
        .chooser = {"品項範例瀏覽視窗", {Field{"範例代號", goodscap.exno}, goodsKind}},
        .search = {
            .caption = "品項範例查詢處理",
            .criteria = {
                Code{"範例代號", goodscap.exno, {goodscap.exno, "seekgcap"}},
                List{"品項類別", goodscap.kindno, kind.kindno},
                Field{"欄位名稱", captionSought},
                Field{"欄位值", valueSought},
            },
            .alone = Lookups::Search::Alone::Each,
            .narrow = narrowTemplates,
        },
    };
}
// clang-format on

} // namespace

void addGoodsScreens(Registry& registry)
{
    registry.add("goodsm", goodsMaster);
    registry.add("goodspg", goodsPhoto);
    // The names are given by position: picker, chooser, browser, search. goodsMaster looks for the
    // last two and uses the first for its key field, so swapping them would open the wrong kind of
    // window.
    addLookups(registry, {"seekgood", "lookgood", "lookgoodsbrs", "goodsfmt"}, goodsLookups);
    registry.add("goodscap", goodsTemplates);
    // Templates have no browser, so the names are given by member to leave that one out.
    addLookups(registry, {.picker = "seekgcap", .chooser = "lookgcap", .search = "goodscapsfmt"}, templateLookups);
}

} // namespace kesta
