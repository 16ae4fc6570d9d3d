/*
 * Maintains the sales staff and provides the windows for finding them. The record screen refers to
 * its lookups by name, so the strings in its key, search and browse entries must match those
 * registered in addStaffScreens. All of them work on the sales table with salesno as the key.
 */
#include "framework/screens/screens.h"
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

namespace {

Verdict checkStaffCode(Screen& screen)
{
    // An empty verdict lets the save go on; a Refusal stops it and carries the message for the
    // user.
    if (screen[sales.salesno].isEmpty())
        return Refusal{"S 廠商代號無法為空白,故不可存檔"};
    return {};
}

// clang-format off
RecordScreen staff()
{
    // The start date is proposed from the working date, whereas the leaving date starts without a
    // proposal, so a new record is not marked as having left.
    return {
        .caption = "業務基本資料建立系統",
        .master = sales.salesno,
        .search = {"salessfmt"},
        .browse = {"looksalesbrs", Finder::First},
        .form = Horizontal{
            Form{
                Key{"業務代號", sales.salesno, "seeksales"}, Field{"業務名稱", sales.salesname}, br,
                Field{"電        話", sales.tel}, Field{"手        機", sales.mobile}, br,
                addressField(Field{"地        址", sales.saddr}), br,
                Field{"到職日期", sales.startdate}.initialFrom(workingDate), Field{"離職日期", sales.leftdate}, br,
                Field{"聘用方式", sales.emptype}, br,
                Field{"職務說明", sales.rem},
            },
            Picture{sales.photopath, {200, 230}},
        },
        .check = checkStaffCode,
        .onConflict = OnConflict::Overwrite,
        .window = {.adjustCaption = "員工資料調整劃面", .helpTopic = "CH04"},
    };
}

Lookups staffLookups()
{
    // Each field is described once and used in several windows. The search copies phone, name and
    // address before setting how they match, as the originals are const.
    const Field code{"業務代號", sales.salesno};
    const Field name{"業務名稱", sales.salesname};
    const Field phone{"電      話", sales.tel};
    const Field mobile{"手      機", sales.mobile};
    const Field joined{"到職日期", sales.startdate};
    const Field left{"離職日期", sales.leftdate};
    const Field address{"地      址", sales.saddr};
    // The phone number is matched from its beginning, so 02 finds 0212345 but not 1302; name and
    // address match anywhere in the text.
    return {
        .key = sales.salesno,
        .picker = {"業務選擇視窗", {code, name}},
        .chooser = {"業務資料瀏覽視窗", {code, name, phone, address}},
        .browse = {
            .caption = "業務基本資料瀏覽",
            .columns = {code, name, phone, mobile, joined, Field{"聘用方式", sales.emptype}, left, address},
            .sorts = {code, name, phone, mobile, joined, left, address},
        },
        .search = {
            .caption = "業務資料查詢",
            .criteria = {
                Code{"業務代號", sales.salesno, reference::staff()},
                Field(phone).matching(Match::BeginsWith),
                Field(name).matching(Match::Contains),
                Field(address).matching(Match::Contains).width(40),
            },
            .takesSingleHit = true,
        },
    };
}
// clang-format on

} // namespace

void addStaffScreens(Registry& registry)
{
    registry.add("sales", staff);
    // Given by position as picker, chooser, browser and search.
    addLookups(registry, {"seeksales", "looksales", "looksalesbrs", "salessfmt"}, staffLookups);
}

} // namespace kesta
