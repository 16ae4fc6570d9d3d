/*
 * Builds the desk screen for collected tickets, and the lookups that it and other screens choose
 * records with. Tickets reach the document's lines by typing in the grid, by the scan box or by a
 * batch of numbers, and the collection rules fill in the line in each case. A change of the lines
 * leads to addUp, which keeps the totals in the header in step. On saving, checkBeforeNumber tests
 * the document first, and saveCollection then relies on that test within the transaction. The
 * screen names its lookups by text, and addCollectionScreens registers them under the same names.
 */
#include "framework/screens/screens.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/screens/scan_panel.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

// Belongs to the scan box alone: it holds the number being entered, which addNumber then turns
// into a line.
const TextColumn scanned{"scanned", 20};
/// Value of a line: its quantity times its price.
const NumberColumn lineValue{"linevalue", 14, 4};

// Shared by the grid and the ticket entry, so that typed, scanned and batch lines are totalled by
// one rule with the site's amount decimals.
void addUp(Screen& screen)
{
    addUpCollection(screen.document(), screen.site().decimals().amount);
}

// The save step tells saveCollection that repeated tickets are already tested, and that holds only
// because this check has run. Taking it out, or letting repeats through, would leave them
// unnoticed there.
Verdict checkBeforeNumber(Screen& screen)
{
    const Outcome<QStringList> tested = checkCollection(screen.db(), screen.site(), screen.document());
    if (tested.refused())
        return tested.refusal();
    // The numbers returned are of expired tickets. Each gets a message, but none stops the save;
    // only a refusal does.
    for (const QString& number : *tested)
        screen.msgbox(expiredWarning(number));
    return {};
}

// Asks whether the module is switched off, not whether it is on, so any setting that does not
// count as off shows the booking fields.
bool withBookings(const Opening& opening)
{
    return !opening.site.settings().isOff(setting::bookingModule);
}

// clang-format off
Lines collectionLines(const Opening& opening)
{
    // Read once as the screen opens: the teacher and course columns stay in the grid's definition
    // and are only hidden without bookings.
    const bool bookings = withBookings(opening);
    // Leaving the ticket number or the ticket type fills in the rest of the line by the collection
    // rules. A copied line has its pkno set back to 0, so that it does not carry the one of the
    // line it came from.
    return Lines{tbitem_v, {
        LineNumber{tbitem.line_no},
        Code{"票券號碼", tbitem.tnum, reference::uncollectedTicket()}.width(14)
            .left([](Screen& screen, Row& line) { takeCollectedNumber(screen.db(), line); }),
        Code{"票券代號", tbitem.ticketno, reference::ticketType()}
            .left([](Screen& screen, Row& line) { takeCollectedType(screen.db(), screen.settings(), line); }),
        Shown{"票券名稱", reference::ticketType(), tbitem.ticketno}.width(16),
        Field{"回收數量", tbitem.tradeqty}.quantity().readOnly(),
        Shown{"單位", ticket.unit, ticket.ticketno, tbitem.ticketno}.width(4),
        Field{"單價", tbitem.saleprice}.price(),
        Shown{"總價", [](Screen& screen, Row& line) -> Value {
            // Worked out for display from the line's own quantity and price, and rounded per line:
            // 3 at 33.333 with two decimals shows 100.00, not 99.999.
            return (line[tbitem.tradeqty] * line[tbitem.saleprice]).rounded(screen.site().decimals().amount);
        }}.amount(),
        Code{"會員代號", tbitem.ctmno, reference::member()},
        Shown{"會員名稱", reference::member(), tbitem.ctmno}.width(10),
        Code{"設備代號", tbitem.goodno, reference::equipment()},
        Shown{"設備名稱", reference::equipment(), tbitem.goodno}.width(12),
        Code{"教師代號", tbitem.tsalesno, reference::staff()}.visibleIf(bookings),
        Shown{"教師名稱", reference::staff(), tbitem.tsalesno}.width(8).visibleIf(bookings),
        Field{"課程代號", tbitem.schjno}.visibleIf(bookings),
        Shown{"課程名稱", reference::course(), tbitem.schjno}.width(12).visibleIf(bookings),
        Field{"序", tbitem.pkno}.readOnly().width(4),
    }}.height(9).copied([](Row& line) { line[tbitem.pkno] = 0; }).changed(addUp);
}

RecordScreen collections(const Opening& opening)
{
    // The two actions move the cursor between the scan box and the ticket number column of the
    // lines. The panel's button, its body and its hiding after a save all come from this one
    // object.
    const ScanPanel scanPanel{[](Screen& screen) { screen.focus(scanned); },
                              [](Screen& screen) { screen.rewind(screen.lines(tbitem), tbitem.tnum); }};
    // Both the batch button and the scan box are built from this entry, so a single number and a
    // run of numbers go into the same lines and are added up alike.
    const TicketEntry entry{
        .box = scanned,
        .batchDialog = "tbackadd",
        .lines = tbitem,
        .addNumber = [](Screen& screen, const QString& number) -> Verdict {
            // The rules find the ticket and add its line to the document; a refusal is passed on
            // with its own wording, and no names are then handed to the screen.
            const Outcome<Row> issued =
                addScannedTicket(screen.db(), screen.document(), number, ticketWithNames(screen.db(), true));
            if (issued.refused())
                return issued.refusal();
            // The row found for the ticket also carries its type and its member. Handing both to
            // the screen lets it use what was just read for the name columns.
            screen.tookLookUps(*issued, ticket.ticketno, tpubitem.ticketno);
            screen.tookLookUps(*issued, ctm.ctmno, tpubitem.ctmno);
            return {};
        },
        .addRun = [](Screen& screen, const QStringList& numbers, const QString& type) {
            // Unlike a single scan, a run reports no verdict here: the numbers and their common
            // ticket type go straight to the rules.
            addBatchTickets(screen.db(), screen.document(), numbers, type);
        },
        .addUp = addUp,
    };
    // The header's count and total are read only, as addUp works them out from the lines. The same
    // collectionDetails serve the record editor and saveCollection, which is why the lines tidied
    // by the one need no second tidying by the other.
    return {
        .caption = "票券回收管理系統",
        .master = tickback_v,
        .details = collectionDetails(),
        .number = numbering::ticketCollection(),
        .search = {"tickbacksfmt"},
        .browse = {"looktickbackbrs", Finder::First},
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"回收單號", tickback.tbackno, "seektback"},
                    Field{"回收日期", tickback.datadate}.initialFrom(workingDate).todayIfEmpty(),
                    Field{"上課單號", tickback.intradeno}.readOnly().visibleIf(withBookings(opening)), br,
                    Code{"部門代號", tickback.deptno, reference::department()}.withName().span(2),
                    Field{"合計張數", tickback.tqty}.quantity().readOnly(), br,
                    Code{"業務代號", tickback.salesno, reference::staff()}.withName().span(2),
                    Field{"面額總額", tickback.totamo}.amount().readOnly(), br,
                    Code{"專案代號", tickback.caseno, reference::project()}.withName().span(2),
                },
                Stretch{},
                Vertical{
                    scanPanel.button(),
                    batchButton(entry),
                    Stretch{},
                },
            },
            scanPanel.panel(Form{scanBox(entry)}),
            collectionLines(opening),
        },
        .check = checkBeforeNumber,
        .readAhead = [](Screen&, Transaction& tx, const Document& collection) { sendCollectionReadsAhead(tx, collection); },
        .save = [](Screen& screen, Transaction& tx, Document& collection) {
            // The record editor has tested the key in this transaction and tidied the lines by the same details; the
            // check before the number found no ticket twice in them before they were tidied.
            return saveCollection(tx, screen.site(), collection, collectionDetails(),
                                  {.keyTested = true, .linesTidied = true, .repeatsTested = true});
        },
        .savesAsHeld = true,
        .remove = [](Screen& screen, Transaction& tx, Document& stored) {
            // The deletion gives no verdict of its own, so the step reports success once the call
            // returns.
            deleteCollection(tx, screen.site(), stored);
            return Verdict{};
        },
        .saved = scanPanel.hides(),
        .finished = scanPanel.hides(),
        .wording = Wording::OwnSave,
        .window = {.helpTopic = ""},
    };
}

Lookups collectionLookups(const Opening& opening)
{
    // Each field is defined once and used again in the column list, the picker and the sort
    // orders, so a changed caption or width shows in all of them.
    const Field number{"回收單號", tickback.tbackno};
    const Field date{"回收日期", tickback.datadate};
    const Field staff{"業務代號", tickback.salesno};
    const Field staffName = Shown{"業務名稱", reference::staff(), tickback.salesno}.width(10);
    const Field dept{"部門代號", tickback.deptno};
    const Field deptName = Shown{"部門名稱", reference::department(), tickback.deptno}.width(10);
    const Field project{"專案代號", tickback.caseno};
    const Field projectName = Shown{"專案名稱", reference::project(), tickback.caseno}.width(16);
    const Fields all{number, date, staff, staffName, dept, deptName, project, projectName};
    // The picker shows only number, date and staff, while browsing offers five sort orders without
    // the name columns. The search's date range ends at the site's today, and the codes for
    // department, staff and project match by their beginning, so "A1" also finds "A12".
    return {
        .key = tickback.tbackno,
        .columns = all,
        .picker = {"票券回收資料選擇視窗", {number, date, staff, staffName}},
        .chooser = {"票卷回收資料瀏覽視窗"},
        .browse = {.caption = "票卷回收資料瀏覽", .sorts = {number, date, staff, dept, project}},
        .search = {
            .caption = "票卷回收資料查詢視窗",
            .criteria = {
                Code{"回收單號", tickback.tbackno, reference::ticketCollection()},
                RangeField{"查詢回收日期範圍 從:", tickback.datadate}.between("至:").to(opening.site.today()),
                Code{"部門代號", tickback.deptno, reference::department()}.anyCode().matching(Match::BeginsWith),
                Code{"業務代號", tickback.salesno, reference::staff()}.anyCode().matching(Match::BeginsWith),
                Code{"專案代號", tickback.caseno, reference::project()}.anyCode().matching(Match::BeginsWith),
            },
            .takesSingleHit = true,
            .blankOnQuit = true,
        },
    };
}

Lookups uncollectedTicketLookups()
{
    // The rows come from the view's own query rather than the whole ticket table, so what may be
    // picked for collection is decided there.
    return {
        .key = tpubitem.tnum,
        .columns = {Field{"票卷號碼", tpubitem.tnum}, Field{"有效日期", tpubitem.usedate},
                    Field{"數量", tpubitem.tradeqty}.quantity(), Field{"包裝號碼", tpubitem.packnum}},
        .rows = tpubitem_sv2.query(),
        .picker = {"票券資料選擇視窗"},
    };
}

Lookups equipmentLookups()
{
    // Likewise limited by a view, goods2_sv, while the key and columns are those of the goods
    // table.
    return {
        .key = kd::goods.goodno,
        .columns = {Field{"設備代號", kd::goods.goodno}, Field{"設備名稱", kd::goods.goodname}.width(30),
                    Field{"單位", kd::goods.unit}},
        .rows = goods2_sv.query(),
        .picker = {"設備資料查詢視窗"},
    };
}
// clang-format on

} // namespace

void addCollectionScreens(Registry& registry)
{
    // The screen refers to its lookups by these texts: "seektback" on its key, "looktickbackbrs"
    // for browsing and "tickbacksfmt" for searching. One definition serves all four collection
    // names, so a change to it reaches each use.
    registry.add("tickback", collections);
    addLookups(registry, {"seektback", "looktickback", "looktickbackbrs", "tickbacksfmt"}, collectionLookups);
    addLookups(registry, {"seektpubitem2"}, uncollectedTicketLookups);
    addLookups(registry, {"seekgood2"}, equipmentLookups);
}

} // namespace kesta
