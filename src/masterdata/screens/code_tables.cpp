/*
 * Describes ten small code tables as editing lists and registers each under the name that opens
 * it. A builder only fills in a CodeList with the view to edit, its key column and the columns to
 * show, and leaves the behaviour to the framework. addCodeTables passes the builders themselves,
 * not finished lists. Member kinds, membership types, departments and warehouses also get a
 * picker, which addPicker derives from their Reference.
 */
#include "framework/screens/screens.h"
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

namespace {

// clang-format off
CodeList memberKinds()
{
    return {
        .caption = "客戶會員類別資料建立",
        .view = ckind_v,
        .key = ckind.ckindno,
        .columns = {LineNumber{ckind.line_no}, Field{"客戶會員類別", ckind.ckindno}, Field{"色號", ckind.rgbno}.colour()},
    };
}

CodeList jobTitles()
{
    // keepsLineNumbers is set here and in trades, but not in the other lists that show a line_no,
    // so a new list has to choose it deliberately.
    return {
        .caption = "職稱基本資料建立",
        .view = posin_v,
        .key = posin.posiname,
        .columns = {LineNumber{posin.line_no}, Field{"  職         稱", posin.posiname}},
        .keepsLineNumbers = true,
    };
}

CodeList membershipTypes()
{
    return {
        .caption = "會籍基本資料建立",
        .view = idtype_v,
        .key = idtype.idnameno,
        .columns = {Field{"會  籍  代  號", idtype.idnameno}, Field{"會  籍  名  稱", idtype.idname}},
    };
}

CodeList areas()
{
    return {
        .caption = "區別基本資料建立",
        .view = ctmarea_v,
        .key = ctmarea.areano,
        .columns = {LineNumber{ctmarea.line_no}, Field{" 區別代號", ctmarea.areano}, Field{" 區別名稱", ctmarea.areaname}},
    };
}

CodeList intakeMethods()
{
    return {
        .caption = "受理方式基本資料建立",
        .view = inceptyp_v,
        .key = inceptyp.inceptna,
        .columns = {LineNumber{inceptyp.line_no}.decimals(0), Field{"受理方式", inceptyp.inceptna}.width(20)},
    };
}

CodeList goodsKinds()
{
    return {
        .caption = "品項類別資料建立系統",
        .view = kind_v,
        .key = kind.kindno,
        .columns = {LineNumber{kind.line_no}, Field{"類 別 名 稱 ", kind.kindno}.width(20)},
        .window = {.placement = Placement::Dialog},
    };
}

CodeList currencies()
{
    // The exchange rate is entered with four decimals, and datadate can be read here but not typed
    // over.
    return {
        .caption = "幣別資料建立",
        .view = cur_v,
        .key = currency.curtype,
        .columns = {Field{"幣別代號", currency.curtype}, Field{"匯        率", currency.exrate}.decimals(4),
                    Field{"幣別名稱", currency.curname}, Field{"更新日期", currency.datadate}.readOnly()},
    };
}

CodeList trades()
{
    return {
        .caption = "行業別基本資料建立",
        .view = job_v,
        .key = job.jobname,
        .columns = {LineNumber{job.line_no}, Field{"行業名稱", job.jobname}},
        .keepsLineNumbers = true,
    };
}

CodeList warehouses()
{
    return {
        .caption = "庫別基本資料建立系統",
        .view = stock_v,
        .key = stock.stno,
        .columns = {Field{"庫別代號  ", stock.stno}, Field{"庫   別   名   稱", stock.stname}},
        .adjustable = false,
        .window = {.placement = Placement::Dialog},
    };
}

CodeList departments()
{
    return {
        .caption = "部門資料建立",
        .view = dept_v,
        .key = dept.deptno,
        .columns = {Field{"部門代號", dept.deptno}, Field{"部 門 名 稱", dept.deptname}},
        .adjustable = false,
    };
}
// clang-format on

/// The picker of a code list: its code and, where it has one, its name.
void addPicker(Registry& registry, const Reference& codes, const QString& caption, const QStringList& heads)
{
    // Everything is captured by value, because codes, caption and heads refer to temporaries of
    // the call in addCodeTables that are gone once that call has returned.
    addLookups(registry, {.picker = codes.picker}, [=](const Opening&) {
        Fields columns{Field{heads[0], *codes.key}};
        // The second heading is read only when the reference has a name column. A caller may
        // therefore pass one heading, as for member kinds, only if its reference has no name; with
        // a name, heads[1] must exist.
        if (codes.name)
            columns.push_back(Field{heads[1], *codes.name});
        return Lookups{.key = *codes.key, .columns = columns, .picker = {caption}};
    });
}

} // namespace

void addCodeTables(Registry& registry)
{
    registry.add("ckind", memberKinds);
    registry.add("posin", jobTitles);
    registry.add("idtype", membershipTypes);
    registry.add("ctmarea", areas);
    registry.add("inceptype", intakeMethods);
    registry.add("kind", goodsKinds);
    registry.add("curtype", currencies);
    registry.add("job", trades);
    registry.add("stock", warehouses);
    registry.add("dept", departments);
    // The name of each picker comes from the Reference, so fields that use the same Reference find
    // it without repeating the name here.
    addPicker(registry, reference::memberKind(), "客戶會員類別查詢視窗", {"客戶會員類別"});
    addPicker(registry, reference::membershipType(), "會籍基本資料選擇視窗", {"會籍代號", "會籍名稱"});
    addPicker(registry, reference::department(), "部門選擇視窗", {"部門代號", "部  門  名  稱"});
    addPicker(registry, reference::warehouse(), "庫別選擇視窗", {"庫別代號", "庫  別  名  稱"});
}

} // namespace kesta
