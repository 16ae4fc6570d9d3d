#include "bookings/rules/attendance_tickets.h"
#include "bookings/screens/bookings_screens.h"
#include "framework/screens/own_save.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

const TextColumn entered{"tnum", 20};
const MemoColumn listed{"tnumlist"};
const NumberColumn quantity{"tqty", 6};

struct Entries {
    std::vector<AcceptedTicket> tickets;
};

void show(Screen& screen, const Entries& entries)
{
    QStringList numbers;
    for (const AcceptedTicket& ticket : entries.tickets)
        numbers += ticket.number;
    screen[listed] = numbers.join(',');
    screen[quantity] = Decimal(qint64(entries.tickets.size()));
    screen.refresh();
}

/// The list as the clerk may have edited it: the entries that still stand, and any number typed in by hand as the
/// first ticket with it.
std::vector<AcceptedTicket> standing(Screen& screen, const Entries& entries)
{
    std::vector<AcceptedTicket> tickets;
    for (const QString& typed : screen[listed].split(',', Qt::SkipEmptyParts)) {
        const QString number = typed.trimmed();
        if (number.isEmpty() || std::ranges::any_of(tickets, [&](const auto& t) { return t.number == number; }))
            continue;
        const auto accepted =
            std::ranges::find_if(entries.tickets, [&](const AcceptedTicket& t) { return t.number == number; });
        tickets.push_back(accepted != entries.tickets.end()
                              ? *accepted
                              : AcceptedTicket{number, screen.db().lookUp(tpubitem.ticketno, tpubitem.tnum == number)});
    }
    return tickets;
}

void enter(Screen& screen, Entries& entries)
{
    const QString number = screen[entered].trimmed();
    if (number.isEmpty())
        return;
    screen[entered] = QString();
    entries.tickets = standing(screen, entries);
    Outcome<TicketEntry> entry = enterTicketNumber(screen.db(), screen.site(), number, entries.tickets);
    if (entry.refused() && entry.refusal().message == "S 查無此票卷號碼，請重新確認") {
        const Rows package = uncollectedTicketsOfPackage(screen.db(), number);
        if (package.empty())
            return void(screen.msgbox(entry.refusal().message));
        const auto chosen = screen.open("looktpubitem", {.rows = package});
        if (!chosen || !chosen->more.has_value())
            return;
        entry = enterPackageTickets(screen.site(), std::any_cast<Rows>(chosen->more), entries.tickets);
    }
    if (entry.refused())
        return void(screen.msgbox(entry.refusal().message));
    if (!entry->warning.isEmpty())
        screen.msgbox(entry->warning);
    entries.tickets.insert(entries.tickets.end(), entry->tickets.begin(), entry->tickets.end());
    show(screen, entries);
    screen.focus(entered);
}

std::optional<QString> collectionNumber(Screen& screen)
{
    if (isAutomatic(screen.site(), numbering::ticketCollection())) {
        const auto number = takeNumber(screen.site(), numbering::ticketCollection());
        if (number.refused())
            return void(screen.msgbox(number.refusal().message)), std::nullopt;
        return *number;
    }
    const auto typed = screen.open("gettbackno");
    if (!typed || typed->key.trimmed().isEmpty())
        return void(screen.msgbox("S 請輸入回收單號")), std::nullopt;
    return typed->key.trimmed();
}

// clang-format off
/// Hands back the collection's number as its key and the number of tickets taken in `more`; nothing after a quit or
/// a failure.
Dialog attendanceTickets(const Opening& opening)
{
    auto entries = std::make_shared<Entries>();
    const Row attendance = opening.arguments.row.value_or(Row(inclass));
    return {
        .caption = "票卷使用回收作業",
        .form = Vertical{
            Form{
                Field{"票券號碼", entered}.left([entries](Screen& screen) { enter(screen, *entries); }), br,
                Field{"票券明細", listed}.lines(6).width(40), br,
                Field{"回收數量", quantity}.quantity(),
                Label{[entries](Screen&) { return Value(QString("共%1張").arg(entries->tickets.size())); }},
            },
            Horizontal{Button{"清   除", [entries](Screen& screen) {
                entries->tickets.clear();
                show(screen, *entries);
                screen.focus(entered);
            }}.icon("clear"), Stretch{}},
        },
        .accept = [entries, attendance](Screen& screen) -> Verdict {
            const std::vector<AcceptedTicket> tickets = standing(screen, *entries);
            if (tickets.empty()) {
                screen.focus(entered);
                return Refusal{"S 票券號碼不可為空白"};
            }
            const auto number = collectionNumber(screen);
            if (!number)
                return Refusal{""};
            const CollectionFor of{
                .attendance = attendance[inclass.tradeno],
                .member = attendance[inclass.ctmno],
                .course = attendance[inclass.schjno],
                .teacher = attendance[inclass.tsalesno],
                .equipment = attendance[inclass.goodno],
                .staff = attendance[inclass.psalesno],
                .date = attendance[inclass.datadate],
                .quantity = screen[quantity],
            };
            Outcome<int> taken = Refusal{""};
            const bool written = tryToSave(screen, [&] { taken = collectForAttendance(screen.site(), of, *number, tickets); });
            if (!written)
                return Refusal{"S 存檔失敗，請重新動作"};
            if (taken.refused())
                return taken.refusal();
            screen.msgbox("S 存檔完成");
            screen.result().key = *number;
            screen.result().more = *taken;
            return {};
        },
        .okCaption = "確   定",
        .quitCaption = "結   束",
        .opened = [](Screen& screen) {
            screen.setMode(Mode::Edit);
            screen[quantity] = Decimal();
            screen.focus(entered);
        },
    };
}
// clang-format on

} // namespace

void addAttendanceTicketWindow(Registry& registry)
{
    registry.add("tickbackc2", attendanceTickets);
}

} // namespace kesta
