#include "framework/screens/screens.h"
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

namespace {

CodeList memberKinds()
{
    return {
        .caption = "客戶會員類別資料建立",
        .view = ckind_v,
        .key = ckind.ckindno,
        .columns = {LineNumber{ckind.line_no}, Field{"客戶會員類別", ckind.ckindno},
                    Field{"色號", ckind.rgbno}.colour()},
    };
}

Lookups memberKindLookups()
{
    return {
        .key = ckind.ckindno,
        .columns = {Field{"客戶會員類別", ckind.ckindno}},
        .picker = {"客戶會員類別查詢視窗"},
    };
}

} // namespace

void addCodeTables(Registry& registry)
{
    registry.add("ckind", memberKinds);
    addLookups(registry, {.picker = "seekckind"}, memberKindLookups);
}

} // namespace kesta
