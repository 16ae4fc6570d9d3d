/*
 * Adapts the desk's ticket rules to a single attendance, where no surcharge is taken. One function
 * checks a ticket as it is entered, another reads the entered tickets again and drops those that
 * cannot be collected. The last one builds, numbers and saves the collection in one transaction,
 * using that second reading so that its lines reflect the state at saving time.
 */
#include "bookings/rules/attendance_tickets.h"

#include "platform/core/text.h"
#include "schema/schema.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/ticket_rules.h"

namespace kesta {

namespace {

bool refusesExpired(const Settings& settings)
{
    // The setting says that expired tickets are collected, so refusing them is its off state.
    return settings.isOff(setting::collectExpiredTickets);
}

} // namespace

DeskTicketCheck checkAttendanceTicket(const Settings& settings, const Row& ticket, const std::vector<TicketRef>& taken,
                                      Date today)
{
    DeskTicketCheck check = checkDeskTicket(settings, ticket, taken, today);
    // Surcharge days mark the ticket as expired. They are cleared in either case; where the site
    // refuses such tickets, the desk's warning text moves into the refusal and leaves the warning
    // empty, so the clerk is not told twice.
    if (check.surchargeDays > 0) {
        check.surchargeDays = 0;
        if (refusesExpired(settings))
            check.refusal = std::exchange(check.warning, QString());
    }
    return check;
}

Rows attendanceCollectable(const Reader& db, const Settings& settings, const std::vector<TicketRef>& entries,
                           Date today)
{
    Rows tickets = collectableTickets(db, settings, entries, today);
    // The desk keeps an expired ticket whose surcharge was paid; here none is.
    if (refusesExpired(settings))
        tickets.removeIf([today](const Row& ticket) { return isExpired(ticket[tpubitem.usedate], today); });
    return tickets;
}

Outcome<Collected> collectForAttendance(const Site& site, const CollectionFor& of, const QString& number,
                                        const std::vector<TicketRef>& entries)
{
    // Opened before the tickets are read, so that reading, numbering and saving belong together.
    // The commit is reached only when every step has passed.
    Transaction tx(site.db());
    const Rows tickets = attendanceCollectable(tx, site.settings(), entries, site.today());
    if (tickets.empty())
        return Refusal{"S 無可回收票卷資料，請確認"};
    Document collection = deskCollection(tickets, {
                                                      .date = of.date,
                                                      .collector = of.staff,
                                                      .member = of.member,
                                                      .equipment = of.equipment,
                                                      .staff = of.teacher,
                                                      .course = of.course,
                                                  });
    collection.header[tickback.tbackno] = number;
    // The attendance number is cut to the column's width; relinkCollections cuts it the same way.
    collection.header[tickback.intradeno] = cutToWidth(of.attendance, tickback.intradeno.width());
    if (const Verdict numbered = numberCollection(tx, site, collection); numbered.refused())
        return numbered.refusal();
    if (const Verdict saved = saveCollection(tx, site, collection); saved.refused())
        return saved.refusal();
    // Read back after numbering, because a number left blank has been filled in by then.
    const QString stored = collection.header[tickback.tbackno];
    // Set after the save, so the typed quantity is the one that stays. The result still counts
    // lines: three tickets with a typed quantity of 2 store 2 and return 3.
    if (of.quantity)
        tx.update(tickback, {{tickback.tqty, *of.quantity}}, tickback.tbackno == stored);
    tx.commit();
    return Collected{stored, int(collection[tbitem].size())};
}

} // namespace kesta
