// mebmsg: what members ask of the front desk, kept until someone closes it; msgclose closes a member's open ones.

#include "attendance/screens/attendance_screens.h"
#include "framework/library/numbering.h"
#include "framework/screens/screens.h"
#include "schema/cr/service.h"

namespace kesta {

namespace {

/// What every message added here says it came from.
const QString messageSource = "會員客服留言";

/// The member's data, copied when the code is entered.
void copyMember(Screen& screen)
{
    // Where no member has the code, an empty member row takes its place, so the fields are blanked
    // and don't keep the previous member's name and telephone. The copies belong to the message: a
    // later change to the member doesn't reach them.
    const QString code = screen[svevent.ctmno];
    const Row member = screen.db().first(from(ctm).where(ctm.ctmno == code)).value_or(Row(ctm));
    screen[svevent.ctmname] = member[ctm.ctmname];
    screen[svevent.tel] = member[ctm.tel1];
    screen[svevent.fax] = member[ctm.fax1];
    screen[svevent.address] = member[ctm.addressc];
    screen[svevent.email] = member[ctm.email];
}

// Fills in today only when the tick is set and no date stands there. A date typed beforehand is
// kept, and taking the tick away again leaves the date as it is.
void closeDated(Screen& screen)
{
    if (screen[svevent.clsmark] == 1 && screen[svevent.clsdate].isEmpty())
        screen[svevent.clsdate] = screen.today();
}

// clang-format off
RecordScreen memberMessages(const Opening& opening)
{
    const QString member = opening.arguments.member;
    // Opened for a member, or to start a new message, the screen comes up as a dialog; otherwise
    // it is an ordinary window.
    const bool forMember = !member.isEmpty() || opening.arguments.startNew;
    return {
        .caption = "會員客服留言管理系統",
        .master = svevent.tradeno,
        .number = numbering::memberMessage(),
        .numberDate = svevent.tradedate,
        .search = {"mebmsgsfmt"},
        .form = Vertical{
            Form{
                Key{"留言單號", svevent.tradeno, "seekmebmsg"}, Field{"留言日期", svevent.tradedate}.initialFrom(workingDate), br,
                Code{"會員代號", svevent.ctmno, reference::member()}.changed(copyMember),
                Field{"會員名稱", svevent.ctmname}, br,
                Shown{"會員類別", ctm.ckindno, ctm.ctmno, svevent.ctmno},
                Field{"資料來源", svevent.dbsource}.readOnly(), br,
                Field{"電話", svevent.tel}, Field{"傳真", svevent.fax}, br,
                Field{"通訊地址", svevent.address}.span(2), br,
                Field{"E-MAIL", svevent.email}.span(2), br,
                Field{"留言內容", svevent.askmemo}.lines(6).span(2), br,
                Code{"建檔人員", svevent.tsalesno, reference::staff()}.withName(), br,
                Tick{"已結案", svevent.clsmark}.changed(closeDated), Field{"結案日期", svevent.clsdate}, br,
                Field{"處理時數(分)", svevent.wkhour}, Field{"", svevent.clsdata}.readOnly(),
            },
        },
        .opened = [member](Screen& screen) {
            // Opened for a member, the screen goes straight to a new message by pressing its own
            // button. The press is left out when a new record is already under way.
            if (!member.isEmpty() && !screen.isNew())
                screen.press("newbtn");
        },
        .started = [member](Screen& screen) {
            // The field is read-only on the form, so a new message gets its source here and not
            // from the user.
            screen[svevent.dbsource] = messageSource;
            if (!member.isEmpty()) {
                // The code must be set before copyMember is called, because copyMember reads it
                // back from the screen.
                screen[svevent.ctmno] = member;
                copyMember(screen);
            }
        },
        .window = {.placement = forMember ? Placement::Dialog : Placement::Window},
    };
}
// clang-format on

Lookups messageLookups()
{
    // The picker shows these fields as they stand, while the search takes copies of the number and
    // the name to set how they match. The constants themselves stay unchanged.
    const Field number{"留言單號", svevent.tradeno};
    const Field date{"留言日期", svevent.tradedate};
    const Field code{"會員代號", svevent.ctmno};
    const Field name{"會員名稱", svevent.ctmname};
    return {
        .key = svevent.tradeno,
        .picker = {"會員留言選擇視窗", {number, date, code, name}},
        .search =
            {
                .caption = "會員留言查詢",
                .criteria =
                    {
                        Field(number).matching(Match::BeginsWith),
                        Code{"會員代號", svevent.ctmno, reference::member()},
                        Field(name).matching(Match::Contains),
                        RangeField{"留言日期", svevent.tradedate},
                    },
                .takesSingleHit = true,
            },
    };
}

/// The member's open messages, newest first, with a tick for each to close.
Dialog messageClosing(const Opening& opening)
{
    const QString member = opening.arguments.member;
    // The grid and the store step share these rows, so ticks, dates and minutes entered in the
    // grid are what store finds. Only messages with a mark of 0 are loaded.
    auto open = std::make_shared<Rows>(
        opening.site.db().rows(from(svevent)
                                   .where(svevent.ctmno == member && svevent.clsmark == 0)
                                   .orderBy({descending(svevent.tradedate), descending(svevent.tradeno)})));
    const auto store = [open](Screen& screen) -> Verdict {
        // One transaction covers all the ticked messages, and the commit comes after the loop, so
        // they are closed together or not at all.
        Transaction tx(screen.db());
        for (Row& row : *open) {
            // Every row was loaded with a mark of 0, so a 1 here means that it was ticked in this
            // dialog. A date or minutes entered on a row without a tick are not saved.
            if (row[svevent.clsmark] != 1)
                continue;
            // The message is read again so that changes made to its other fields since the dialog
            // opened are not overwritten; only the mark, the date and the minutes are taken from
            // the grid. If the reread finds nothing, the row from the grid is used.
            Row stored = tx.reread(row).value_or(row);
            stored[svevent.clsmark] = 1;
            // A tick without a date closes the message as of today, while a date the user entered
            // stands.
            stored[svevent.clsdate] = row[svevent.clsdate].isEmpty() ? screen.today() : row[svevent.clsdate];
            stored[svevent.wkhour] = row[svevent.wkhour];
            tx.save(stored);
        }
        tx.commit();
        return {};
    };
    // Cuts the text to its first 100 characters for the narrow column; a shorter text is shown
    // whole.
    const auto gist = [](const Row& row) -> Value { return QString(row[svevent.askmemo]).left(100); };
    // clang-format off
    return {
        .caption = "會員留言結案",
        .form = Vertical{
            Label{"會員：" + member + " " + opening.site.db().lookUp(ctm.ctmname, ctm.ctmno == member)},
            Lines{open, {
                Field{"留言日期", svevent.tradedate}.readOnly(),
                Shown{"留言內容", gist}.width(50),
                Tick{"結案", svevent.clsmark},
                Field{"結案日期", svevent.clsdate},
                Field{"處理時數(分)", svevent.wkhour},
            }}.name("messages").fixedRows().height(10),
        },
        .accept = store,
        .okCaption = "確定",
        .quitCaption = "取消",
        .window = {.placement = Placement::Dialog},
    };
    // clang-format on
}

} // namespace

void addMessageScreens(Registry& registry)
{
    registry.add("mebmsg", memberMessages);
    registry.add("msgclose", messageClosing);
    // The two names must stay the same as those memberMessages uses: seekmebmsg on its key field
    // and mebmsgsfmt in its search.
    addLookups(registry, {.picker = "seekmebmsg", .search = "mebmsgsfmt"}, messageLookups);
}

} // namespace kesta
