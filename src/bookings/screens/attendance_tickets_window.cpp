/*
 * Collects tickets for an attendance through a dialog that takes single ticket numbers or a choice
 * from a package. The accepted tickets are kept in an Entries object that the dialog's handlers
 * share, while the list box shows their numbers as editable text. Before a new entry is looked up,
 * and again on accepting, the text is reconciled with the entries, so a number the clerk has
 * deleted no longer counts. Accepting then checks that something can be collected, obtains a
 * collection number, saves, and hands number and count back through the screen's result.
 */
#include "bookings/rules/attendance_tickets.h"
#include "bookings/screens/bookings_screens.h"
#include "framework/screens/own_save.h"
#include "framework/screens/screens.h"
#include "schema/schema.h"

namespace kesta {

namespace {

const TextColumn entered{"tnum", 20};
const MemoColumn listed{"tnumlist"};
const NumberColumn quantity{"tqty", 6};

/// The tickets taken so far, as they were accepted, in the order taken.
struct Entries {
    std::vector<TicketRef> tickets;
};

// Rewrites the list box and sets the quantity to the number of entries, so a quantity typed by the
// clerk is replaced whenever a ticket is taken or the list is cleared.
void show(Screen& screen, const Entries& entries)
{
    QStringList numbers;
    for (const TicketRef& ticket : entries.tickets)
        numbers += ticket.number;
    screen[listed] = numbers.join(',');
    screen[quantity] = Decimal(qint64(entries.tickets.size()));
    screen.refresh();
}

/// The list as the clerk may have edited it: the entries that still stand, each as it was accepted, and a number
/// typed in by hand as the first ticket with it.
std::vector<TicketRef> standing(Screen& screen, const Entries& entries)
{
    // Each match is removed from this copy, so one entry answers for one typed number only. With
    // entries A and B and the text A,A,B, the first A uses its entry, the second goes to the
    // database, and B still finds its own entry.
    std::vector<TicketRef> unused = entries.tickets;
    std::vector<TicketRef> tickets;
    for (const QString& typed : screen[listed].split(',', Qt::SkipEmptyParts)) {
        const QString number = typed.trimmed();
        if (number.isEmpty())
            continue;
        if (const auto accepted = std::ranges::find(unused, number, &TicketRef::number); accepted != unused.end()) {
            tickets.push_back(*accepted);
            // The ticket is copied out before this line, because erasing invalidates the iterator.
            unused.erase(accepted);
        } else if (const std::optional<Row> first = findTicketByNumber(screen.db(), number)) {
            tickets.push_back(deskTicketRef(screen.settings(), *first));
        }
    }
    // A number found neither among the entries nor in the database is left out, so the result can
    // be shorter than the text.
    return tickets;
}

void take(Entries& entries, const Row& ticket, const Settings& settings)
{
    entries.tickets.push_back(deskTicketRef(settings, ticket));
}

void enter(Screen& screen, Entries& entries)
{
    const QString typed = screen[entered].left(20).trimmed();
    if (typed.isEmpty())
        return;
    // The box is emptied before the lookup; leaving it again with nothing typed then returns at
    // once instead of repeating the entry.
    screen[entered] = QString();
    // Reconciled first, so that the checks below compare the new ticket with those that still
    // stand and not with ones deleted from the text.
    entries.tickets = standing(screen, entries);
    const PackageLookup found = lookUpPackage(screen.db(), typed, PackagePurpose::Collection);
    if (found.isTicketNumber) {
        const DeskTicketCheck check =
            checkAttendanceTicket(screen.settings(), found.tickets[0], entries.tickets, screen.today());
        // A refusal ends the entry, whereas a warning is only shown and the ticket is still taken.
        if (!check.refusal.isEmpty()) {
            screen.msgbox(check.refusal);
            return screen.focus(entered);
        }
        if (!check.warning.isEmpty())
            screen.msgbox(check.warning);
        take(entries, found.tickets[0], screen.settings());
    } else if (found.tickets.empty()) {
        screen.msgbox("S 查無此票卷號碼，請重新確認");
        return screen.focus(entered);
    } else {
        const std::optional<Result> picked = screen.open("looktpubitem", {.rows = found.tickets});
        // The pointer form of any_cast gives null when `more` holds something other than Rows, so
        // that case and a quit both lead back to the entry box.
        const auto* ticked = picked ? std::any_cast<Rows>(&picked->more) : nullptr;
        if (!ticked)
            return screen.focus(entered);
        // The ticked tickets are judged together against the entries. The messages are shown
        // first, then the tickets that passed are added, so part of a choice can be taken.
        const PackageTaking taking = takePackageTickets(screen.settings(), *ticked, entries.tickets, screen.today());
        for (const QString& message : taking.messages)
            screen.msgbox(message);
        for (const Row& ticket : taking.taken)
            take(entries, ticket, screen.settings());
    }
    show(screen, entries);
    screen.focus(entered);
}

/// The number typed for the collection, or "" where the series gives it in the save.
std::optional<QString> collectionNumber(Screen& screen)
{
    if (isAutomatic(screen.site(), numbering::ticketCollection()))
        return QString();
    const auto typed = screen.open("gettbackno");
    // The comma expression shows the message and then yields nullopt; a quit and a blank number
    // are treated alike.
    if (!typed || typed->key.trimmed().isEmpty())
        return void(screen.msgbox("S 請輸入回收單號")), std::nullopt;
    return typed->key.trimmed();
}

// clang-format off
/// Hands back the collection's number as its key and the number of tickets taken in `more`; nothing after a quit or
/// a failure.
Dialog attendanceTickets(const Opening& opening)
{
    // The handlers run after this function has returned, so each holds a share of the entries.
    auto entries = std::make_shared<Entries>();
    // Without a row from the opener a blank one stands in, so the fields read on accepting exist
    // either way.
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
            // Reads the text once more, since it may have been edited after the last entry. The
            // result stays local and the entries keep their contents.
            const std::vector<TicketRef> tickets = standing(screen, *entries);
            if (tickets.empty()) {
                screen.focus(entered);
                return Refusal{"S 票券號碼不可為空白"};
            }
            // Tested before the collection number is asked for, so the clerk types none when
            // nothing can be collected.
            if (attendanceCollectable(screen.db(), screen.settings(), tickets, screen.today()).empty())
                return Refusal{"S 無可回收票卷資料，請確認"};
            const auto number = collectionNumber(screen);
            if (!number)
                return Refusal{""};
            // The quantity is passed on only if it differs from the count of entries: with three
            // entries, 3 in the box gives nullopt and 2 gives 2.
            const CollectionFor of{
                .attendance = attendance[inclass.tradeno],
                .member = attendance[inclass.ctmno],
                .course = attendance[inclass.schjno],
                .teacher = attendance[inclass.tsalesno],
                .equipment = attendance[inclass.goodno],
                .staff = attendance[inclass.psalesno],
                .date = attendance[inclass.datadate],
                .quantity = screen[quantity] == Decimal(qint64(entries->tickets.size()))
                                ? std::nullopt
                                : std::optional<Decimal>(screen[quantity]),
            };
            // Assigned inside the save below. The two results are told apart afterwards: a failed
            // save has its own message, a refused collection brings its own refusal.
            Outcome<Collected> taken = Refusal{""};
            const bool written = tryToSave(screen, [&] { taken = collectForAttendance(screen.site(), of, *number, tickets); });
            if (!written)
                return Refusal{"S 存檔失敗，請重新動作"};
            if (taken.refused())
                return taken.refusal();
            screen.msgbox("S 存檔完成");
            screen.result().key = taken->number;
            screen.result().more = taken->tickets;
            return {};
        },
        .okCaption = "確   定",
        .quitCaption = "結   束",
        .opened = [](Screen& screen) {
            screen.setMode(Mode::Edit);
            screen[quantity] = Decimal();
            screen.focus(entered);
        },
        // The use desk's site program adjusts this window too.
        .window = {.name = "tickbackc", .helpTopic = ""},
    };
}
// clang-format on

} // namespace

void addAttendanceTicketWindow(Registry& registry)
{
    registry.add("tickbackc2", attendanceTickets);
}

} // namespace kesta
