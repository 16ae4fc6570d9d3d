// Choosing many members at once. Both screens hand the chosen ones back as `Rows` in `Result::more`, by code.

#include "members/screens/members_screens.h"

#include "framework/controls/condition_panel.h"
#include "framework/library/member_selection.h"
#include "framework/screens/screens.h"
#include "members/screens/member_ticking.h"

namespace kesta {

namespace {

// Set to 1 or 0 on each row in the tick list; it exists only in the rows of that dialog and in
// those handed back from it.
const IntegerColumn ticked{"ticked"};

void tickAll(Rows& members, bool on)
{
    for (Row& member : members)
        member.set(ticked, on);
}

/// Lists `arguments.rows`, which hold at least `ctm.ctmno` and `ctm.ctmname`, all ticked.
Dialog tickList(const Opening& opening)
{
    const auto members = std::make_shared<Rows>(opening.arguments.rows.value_or(Rows(ctm)));
    // The column is added to this dialog's own copy of the rows before tickAll() can set it. The
    // form and both handlers share that copy through the pointer, which keeps it alive after this
    // function returns.
    members->addColumns({ticked});
    tickAll(*members, true);
    // The first row decides for all: if it is ticked, every row is cleared, otherwise every row is
    // ticked. Testing for an empty list first keeps [0] from reading a row that is not there.
    const auto toggle = [members](Screen&) { tickAll(*members, members->empty() || (*members)[0][ticked] == 0); };
    const auto handBack = [members](Screen& screen) {
        // Rows without a member code are dropped even when ticked. With nothing ticked the dialog
        // is still accepted and hands back an empty list.
        Rows chosen = members->filtered(ticked == 1 && !isEmpty(ctm.ctmno));
        chosen.sort({ctm.ctmno});
        screen.result().more = std::move(chosen);
        return Verdict();
    };
    // clang-format off
    return {
        .caption = "對象代號選擇列印",
        .form = Lines{members, {
            Field{"對  象  代  號", ctm.ctmno},
            Field{"  對       象       名       稱", ctm.ctmname}.width(30),
            Tick{"是否列印", ticked}.tip("選擇"),
        }}.height(15).buttons({Button{"", toggle}.name("toggle").icon("done_all").tip("全部選擇或取消")}),
        .accept = handBack,
        // Usually the list is right as it stands, and a stray key must not overwrite the first code.
        .opened = [](Screen& screen) { screen.focus("okbtn"); },
    };
    // clang-format on
}

} // namespace

Outcome<Rows> tickedMembers(Screen& screen, const Columns& columns)
{
    const MemberSelection selection{
        .codes = screen.range(ctm.ctmno),
        .addressPart = screen[ctm.addressc],
        .kind = screen[ctm.ckindno],
        .birthMonth = screen[birthMonth],
        .conditions = customConditionsOf(screen),
    };
    const auto found = selectMembers(screen.db(), selection);
    if (found.refused())
        return found.refusal();
    // `columns` must include the code and the name, since the tick list shows both and filters on
    // the code.
    const auto chosen = screen.open("ctmcho", {.rows = screen.db().rows(found->select(columns))});
    // Quitting gives an empty refusal, unlike refused criteria, whose own refusal is passed on
    // above.
    if (!chosen)
        return Refusal{};
    // The cast relies on handBack storing Rows in `more`; with another type there, any_cast
    // throws.
    return std::any_cast<const Rows&>(chosen->more);
}

namespace {

Verdict selectAndTick(Screen& screen)
{
    const auto ticked = tickedMembers(screen, {ctm.ctmno, ctm.ctmname, ctm.birthdate});
    if (ticked.refused())
        return ticked.refusal();
    screen.result().more = ticked->filtered(bornIn(screen[birthMonth]));
    return {};
}

// clang-format off
Dialog memberSelection()
{
    const QStringList months{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    return {
        .caption = "會員基本資料整批代入",
        .form = Vertical{
            Form{
                RangeField{"會員代號 從", reference::member()}, br,
                Field{"地        址", ctm.addressc}.width(50).chinese(), br,
                List{"會員類別", ctm.ckindno, ckind.ckindno}, List{"生日月份", birthMonth, months}.orTyped(),
            },
            ConditionPanel{},
        },
        .accept = selectAndTick,
    };
}
// clang-format on

} // namespace

void addMemberSelectionScreens(Registry& registry)
{
    registry.add("ctmadd", memberSelection);
    // The name must stay the one that tickedMembers() opens.
    registry.add("ctmcho", tickList);
}

} // namespace kesta
