#include "gallery/exhibits.h"
#include "tickets/reports/ticket_reports.h"
#include "tickets/rules/till.h"
#include "tickets/screens/ticket_batch.h"

namespace kesta {

void addTicketExhibits(Exhibits& exhibits)
{
    const Database& db = exhibits.site.db();
    exhibits.screens["ptsale"] = {[&db] { return Arguments{.key = db.lowest(tsale.tradeno).toString()}; }};
    exhibits.screens["getmoney2"] = {[&db] {
        const Row sale = *db.first(from(tsale).orderBy({tsale.tradeno}).reversed());
        return Arguments{.more = TillRequest{.sale = sale[tsale.tradeno], .taxKind = sale[tsale.taxmark].toInt()}};
    }};
    // As the use desk opens it for an expired ticket, with its surcharge proposed.
    exhibits.screens["getmoney4"] = {[&db] {
        return Arguments{.more = TillRequest{.surchargedTicket = db.lowest(tpubitem.tnum).toString(), .proposed = 200}};
    }};
    exhibits.screens["editcase"] = {[&db] { return Arguments{.row = db.first(from(case_).orderBy({case_.caseno}))}; }};
    exhibits.screens["tsaleadd"] = {
        [] { return Arguments{.more = TicketBatch{.withValidity = true, .forSale = true}}; }};
    exhibits.screens["looktpubitem"] = {[&db] {
        return Arguments{.rows =
                             db.rows(from(tpubitem).where(tpubitem.packnum == "TK02-1" && isEmpty(tpubitem.btradeno)))};
    }};
    exhibits.screens["tickedit"] = {[] { return Arguments{.key = "A2026001,A2026002,A2026003,C2026001"}; }};
    // The desks, as a console opens them for a member, the sale desk with two tiles touched.
    for (const char* id : {"tickbackc", "tsalecount"})
        exhibits.screens[id].arguments = [&db] { return Arguments{.member = db.lowest(ctm.ctmno).toString()}; };
    exhibits.screens["tsalecount"].prepare = [](Screen& screen) {
        screen.press("tile1");
        screen.press("tile2");
    };
    // The layouts that only a tick chooses.
    const Date today = exhibits.site.today();
    exhibits.layouts["rpdtback1"] = [&db, today] { return useReport(db, {.dates = {Date(), today}, .byShift = true}); };
    exhibits.layouts["rpdtsales1"] = [&db, today, &site = exhibits.site] {
        return salesReport(db, site.settings(), {.dates = {Date(), today}, .summary = true});
    };
    // A stored document being edited with the scan panel open, as it is while more tickets are read in.
    for (const char* id : {"tickback", "tickpub", "tickrec", "tsale"})
        exhibits.screens[id].prepare = [](Screen& screen) {
            screen.press("editbtn");
            screen.press("刷條碼");
        };
}

const ExhibitRegistration registration(addTicketExhibits);

} // namespace kesta
