/*
 * Defines the screen that records changes of member codes, and the picker for its numbers. A
 * document has a head with number, date and kind of change, and lines that pair a present code
 * with its new one. Saving hands the document and the open transaction to applyCodeChange, which
 * does the change itself.
 */
#include "members/screens/members_screens.h"

#include "framework/screens/screens.h"
#include "members/rules/code_change.h"

namespace kesta {

namespace {

// Shared by the form and the picker, so both show the same two captions.
Field typeOptions()
{
    return Options{"更新型態", chgdatac.chgtype, {"基本資料", "異動資料"}};
}

void noteOldName(Screen& screen, Row& line)
{
    const QString code = line[chgitemc.ctmno];
    // Looked up on leaving the code; an emptied code also clears the name, so the line does not
    // show the member before.
    line[chgitemc.octmname] = code.isEmpty() ? QString() : screen.db().lookUp(ctm.ctmname, ctm.ctmno == code);
}

Verdict checkNumber(Screen& screen)
{
    if (screen[chgdatac.tradeno].isEmpty())
        return Refusal{"s單號不可空白"};
    return {};
}

Verdict apply(Screen& screen, Transaction& tx, Document& change)
{
    // The progress display carries the screen's caption and lasts for the call.
    return applyCodeChange(tx, change, screen.site().prompter().beginWork(screen.caption()));
}

// clang-format off
RecordScreen codeChange()
{
    return {
        .caption = "會員代號更新處理",
        .master = chgdatac_v,
        .details = codeChangeDetails(),
        .form = Vertical{
            Form{
                Key{"單　　號", chgdatac.tradeno, "seekchgc"},
                Field{"日　　期", chgdatac.datadate}.todayIfEmpty(),
                typeOptions().initial(CodeChange::MemberRecordOnly),
            },
            Lines{chgitemc_v, {
                Code{"會員代號", chgitemc.ctmno, reference::member()}.anyCode().left(noteOldName),
                Field{"會員名稱", chgitemc.octmname}.readOnly(),
                Field{"更新代號", chgitemc.nctmno},
            }}.height(10),
            Label{"注意：不建議使用本功能，可能會造成資料混亂", Label::Tone::Warning},
        },
        .check = checkNumber,
        .save = apply,
        .wording = Wording::OwnSave,
        .addOnly = true,
        .adjustable = false,
    };
}

Lookups codeChangeLookups()
{
    return {
        .key = chgdatac.tradeno,
        .columns = {Field{"單　　號", chgdatac.tradeno}, typeOptions(), Field{"日　　期", chgdatac.datadate}},
        .picker = {"客戶更新單號選擇視窗"},
    };
}
// clang-format on

} // namespace

void addCodeChangeScreens(Registry& registry)
{
    registry.add("chgdatac", codeChange);
    addLookups(registry, {.picker = "seekchgc"}, codeChangeLookups);
}

} // namespace kesta
