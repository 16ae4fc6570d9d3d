/*
 * Maintains standard phrases grouped under titles, and offers them for picking in other screens.
 * The main screen edits a title together with its phrases, while the older one edits the phrases
 * of a single title that the caller passes as the key. The lookups give back the phrase text
 * itself, not its code.
 */
#include "framework/screens/screens.h"
#include "masterdata/screens/masterdata_screens.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

// clang-format off
RecordScreen phrases()
{
    // Lines whose phrase is left empty are dropped, so an unused grid line does not end up as a
    // phrase. A blank title is permitted as a key, which other record screens would have to ask
    // for in the same way.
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

/// The older editor: the phrases of the title in `arguments.key`, as one list.
CodeList phraseList(const Opening& opening)
{
    // Ties each added row to its title; the column is not shown, so the user could not fill it in.
    // The title is copied because opening is only a parameter.
    const auto begin = [title = opening.arguments.key](Screen& screen, Row& row) {
        row[phrase.phmstno] = title;
        // The proposed number comes from the count of lines, padded to the column's width: a count
        // of 7 in a column three wide gives 007. It remains editable.
        row[phrase.phraseno] = zeroFilled(screen.lines(phrase).size(), phrase.phraseno.width());
    };
    return {
        .caption = "片語資料建立",
        .view = phrase_v,
        .key = phrase.phrasename,
        .columns = {Field{"項次", phrase.phraseno},
                    Field{"片      語       內        容", phrase.phrasename}.width(40)},
        .added = begin,
        .window = {.placement = Placement::Dialog, .name = "phrase"},
    };
}

Lookups phraseLookups()
{
    const Field text = Field{"片  語  內  容", phrase.phrasename}.width(40);
    // The picker does not list the whole table: its rows come from phrase_sv, queried with the key
    // it was opened with.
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
    registry.add("phrase_old", phraseList);
    addLookups(registry, {.picker = "seekphra", .chooser = "lookphrase"}, phraseLookups);
}

} // namespace kesta
