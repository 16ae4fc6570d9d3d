#include "framework/screens/screens.h"
#include "masterdata/screens/masterdata_screens.h"

namespace kesta {

namespace {

// clang-format off
RecordScreen phrases()
{
    return {
        .caption = "片語資料建立系統",
        .master = phmst_v,
        .details = {{.view = phrase_v, .dropIf = isEmpty(phrase.phrasename), .counter = &phmst.imaxno}},
        .form = Vertical{
            Form{
                Horizontal{Key{"標題", phmst.phmstno}, Label{"{(共用片語)為保留字}"}}, br,
                Field{"建檔日期", phmst.datadate}.initialFrom(workingDate).todayIfEmpty(),
            },
            Lines{phrase_v, {
                Field{"片   語  內  容", phrase.phrasename}.width(40),
                Field{"說明/代號", phrase.phraseno},
                Field{"序  號", phrase.pkno}.blankZero().readOnly(),
            }}.height(10),
        },
        .blankKeyAllowed = true,
        .adjustable = false,
    };
}
// clang-format on

Lookups phraseLookups()
{
    const Field text = Field{"片  語  內  容", phrase.phrasename}.width(40);
    return {
        .key = phrase.phrasename,
        .picker = {"片語選擇視窗", {text, Field{"代號", phrase.phraseno}}},
        .chooser = {"片語參考檔查詢視窗", {text, Field{"片語代號", phrase.phraseno}}},
        .pickerRows = [](const Arguments& start) { return phrase_sv.query(start.key); },
    };
}

} // namespace

void addPhraseScreens(Registry& registry)
{
    registry.add("phrase", phrases);
    addLookups(registry, {.picker = "seekphra", .chooser = "lookphrase"}, phraseLookups);
}

} // namespace kesta
