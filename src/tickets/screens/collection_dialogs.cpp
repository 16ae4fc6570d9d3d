// The small dialogs that every collection made at a desk uses: the choice among a package's tickets, the typed
// collection number and the list of the numbers taken.

#include "framework/screens/screens.h"
#include "schema/schema.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

// Not a stored mark of the ticket: packageTickets adds this column to its own rows, where 1 means
// chosen.
const IntegerColumn ticked{"chmark"};
const NumberColumn howMany{"howmany", 5};
const MemoColumn numberList{"numberlist"};

// Only sets ticks and clears none, so ticks made by hand stay. A count of 5 among 3 tickets ticks
// all 3; zero or less ticks none.
void tickFirst(Rows& tickets, int count)
{
    for (int at = 0; at < tickets.size() && at < count; ++at)
        tickets[at][ticked] = 1;
}

// clang-format off
/// The tickets in `arguments.rows`, each with its tick; OK hands back the ticked ones, in their order, in
/// `result.more` as Rows.
Dialog packageTickets(const Opening& opening)
{
    // The buttons and the accept step run after this function has returned, so they share
    // ownership of one set of rows. Without rows in the arguments the list starts empty.
    auto tickets = std::make_shared<Rows>(opening.arguments.rows.value_or(Rows(tpubitem)));
    tickets->addColumns({ticked});
    const auto stamp = [](QString caption, const Column& column) { return Field{std::move(caption), column}.readOnly(); };
    return {
        .caption = "回收票卷資料選擇視窗",
        .form = Vertical{
            Lines{tickets, {
                stamp("票卷號碼", tpubitem.tnum).width(14), stamp("有效日期", tpubitem.usedate),
                stamp("領用日期", tpubitem.catchdate), stamp("領用單號", tpubitem.ctradeno),
                stamp("銷售日期", tpubitem.salesdate), stamp("銷售單號", tpubitem.stradeno),
                stamp("會員代號", tpubitem.ctmno), Shown{"會員名稱", reference::member(), tpubitem.ctmno}.width(10),
                Tick{"選取", ticked},
            }}.fixedRows().height(10),
            Horizontal{
                Form{Field{"張數", howMany}.width(6).blankZero()},
                Button{"更新\\<U", [tickets](Screen& screen) {
                    // The ticks are set in the shared rows, not through the screen, so it must be
                    // refreshed to show them.
                    tickFirst(*tickets, screen[howMany].toInt());
                    screen.refresh();
                }}.name("更新").icon("checklist"),
                Button{"", [tickets](Screen& screen) {
                    tickFirst(*tickets, tickets->size());
                    screen.refresh();
                }}.name("全選").icon("select_all").tip("點此鈕可全選"),
                Stretch{},
            },
        },
        .accept = [tickets](Screen& screen) -> Verdict {
            // The filter reads the same shared rows that the buttons and the tick column change;
            // with nothing ticked the caller gets an empty set, not a refusal.
            screen.result().more = tickets->filtered([](const Row& ticket) { return ticket[ticked].toInt() == 1; });
            return {};
        },
        .window = {.helpTopic = ""},
    };
}
// clang-format on

Verdict takeTypedNumber(Screen& screen)
{
    // An empty number is accepted and handed back as an empty key, so the caller must be ready for
    // it. Only a typed number is looked up among the stored collections, and refused if it is
    // there.
    const QString number = screen[tickback.tbackno].trimmed();
    if (!number.isEmpty() && screen.db().exists(from(tickback).where(tickback.tbackno == number)))
        return Refusal{"S此編號已存在檔內"};
    screen.result().key = number;
    return {};
}

// The field offers the existing collections but takes any code, as takeTypedNumber wants one that
// is not stored yet.
Dialog typedCollectionNumber()
{
    return {
        .caption = "回收單號輸入視窗",
        .form = Form{Code{"回收單號", tickback.tbackno, reference::ticketCollection()}.anyCode()},
        .accept = takeTypedNumber,
        .quitCaption = "取消",
        .window = {.helpTopic = ""},
    };
}

/// The numbers taken, as `arguments.key` holds them.
Dialog numbersTaken(const Opening& opening)
{
    // The text is only shown, so quitting accepts the dialog and the caller does not see a
    // cancellation.
    return {
        .caption = "票券回收明細視窗",
        .form = Field{"", numberList}.initial(opening.arguments.key).width(60).lines(10).readOnly(),
        .quit = [](Screen& screen) { screen.accept(); },
        .foot = Dialog::Foot::Quit,
        .window = {.helpTopic = ""},
    };
}

} // namespace

void addCollectionDialogs(Registry& registry)
{
    // These names are the keys under which the dialogs are opened, so renaming one means changing
    // its callers too.
    registry.add("looktpubitem", packageTickets);
    registry.add("gettbackno", typedCollectionNumber);
    registry.add("tickedit", numbersTaken);
}

} // namespace kesta
