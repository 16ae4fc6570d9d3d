/*
 * Builds the list in which projects are kept, the dialog for a project's long description and the
 * lookup that picks a project. The description is edited on a copy of the row and copied back, and
 * on saving a shortened form of it is stored for the lookup to show.
 */
#include "framework/screens/screens.h"
#include "platform/core/text.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

void editDescription(Screen& screen)
{
    Row* project = screen.currentLine(screen.lines(case_));
    if (!project)
        return;
    // The dialog gets the row and the list's own mode, so it also opens for reading. Just the memo
    // is copied back, and not at all unless the list is being edited.
    const auto edited = screen.open("editcase", {.row = *project, .mode = screen.mode()});
    if (edited && screen.isEditing())
        (*project)[case_.memo] = edited->row[case_.memo];
}

/// Codes in capitals; the first code, in code order, that two rows hold refuses the save.
Verdict checkProjectCodes(Screen& screen)
{
    // The check also alters the rows, writing the codes back in capitals, so a1 and A1 count as
    // the same code. Blank codes are not collected and so never count as repeated.
    QStringList codes;
    for (Row& project : screen.lines(case_)) {
        project[case_.caseno] = project[case_.caseno].toUpper();
        if (!project[case_.caseno].trimmed().isEmpty())
            codes += project[case_.caseno].trimmed();
    }
    // Sorting puts equal codes side by side, so comparing neighbours is enough: B2, A1, A1 becomes
    // A1, A1, B2 and is refused at the first pair.
    std::ranges::sort(codes);
    for (qsizetype at = 1; at < codes.size(); ++at) {
        if (codes[at] == codes[at - 1])
            return Refusal{"S專案代號 [ " + codes[at] + " ] 有重複, 不可存檔"};
    }
    return {};
}

CodeList projects(const Opening& opening)
{
    return {
        .caption = "專案資料建立系統",
        .view = case_v,
        .key = case_.caseno,
        .columns =
            {
                Field{"專案代號", case_.caseno},
                Field{"專案名稱", case_.casename}.width(40),
                Field{"專案日期", case_.datadate},
                Field{"預算金額", case_.budget}.amount().decimals(opening.site.settings()[setting::budgetDecimals]),
                Tick{"結案", case_.closemark},
                Field{"結案日期", case_.closedate},
                Field{"負責人", case_.checkman}.width(12),
                CellButton{"說明", [](Screen&) { return "說明…"; }, editDescription}.width(6),
            },
        .check = checkProjectCodes,
        .saving =
            [](Screen&, Transaction&, Rows& rows) {
                // The remark is derived from the memo at each save, so a value put there by other
                // means is overwritten.
                for (Row& project : rows)
                    project[case_.remark] = cutToWidth(project[case_.memo], 30);
            },
        .window = {.helpTopic = ""},
    };
}

/// The description of the project in `arguments.row`, which it hands back.
Dialog description()
{
    // Quitting accepts, so the edited text goes back to editDescription instead of being dropped.
    return {
        .caption = "專案說明",
        .form = Field{"", case_.memo}.width(60).lines(12).phrase("備註片語"),
        .quit = [](Screen& screen) { screen.accept(); },
        .foot = Dialog::Foot::Quit,
    };
}

Lookups projectLookups()
{
    return {
        .key = case_.caseno,
        .columns = {Field{"專案代號", case_.caseno}, Field{"專案名稱", case_.casename}.width(30),
                    Field{"說                       明", case_.remark}},
        .picker = {"專案選擇視窗"},
    };
}

} // namespace

void addProjectScreens(Registry& registry)
{
    registry.add("case", projects);
    registry.add("editcase", description);
    addLookups(registry, {"seekcase"}, projectLookups);
}

} // namespace kesta
