/*
 * Defines the screen on which tickets are taken out and the lookups that go with it, and registers
 * them by id. Ticket numbers reach the lines by keying, by scan or by a batch run, and each way
 * ends in a recount of the lines. Check, save and remove pass the document on to the take-out
 * rules. The lookups serve the boxes, the search and the browse list that the screen names by id.
 */
#include "framework/screens/screens.h"
#include "tickets/rules/take_out.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/screens/scan_panel.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

const TextColumn scanned{"scanned", 20};

// Counts lines, not a quantity: with three lines tickcount becomes 3. The lines call it when they
// change, and the scan box and the batch button through addUp.
void count(Screen& screen)
{
    screen[tickrec.tickcount] = screen.lines(tritem).size();
}

// clang-format off
RecordScreen takeOuts(const Opening& opening)
{
    // The panel is a local, but the lambdas it makes hold their own copies of its flag and hooks,
    // so they go on working after this function returns.
    const ScanPanel scanPanel{[](Screen& screen) { screen.focus(scanned); },
                              [](Screen& screen) { screen.rewind(screen.lines(tritem), tritem.line_no); }};
    // TicketEntry keeps references to its box and its lines, so both must outlive the screen;
    // scanned is at namespace scope and does. The button and the scan box copy the entry itself.
    const TicketEntry entry{
        .box = scanned,
        .batchDialog = "trecadd",
        .lines = tritem,
        .rewindTo = tritem.tnum,
        .addNumber = [](Screen& screen, const QString& number) {
            return addScannedTakeOut(screen.db(), screen.document(), number);
        },
        .addRun = [](Screen& screen, const QStringList& numbers, const QString& type) {
            addTakeOutRun(screen.document(), numbers, type);
        },
        .addUp = count,
    };
    // Read once, as the screen is built. If it is true, a new document starts with the session's
    // staff code and the box is disabled; otherwise the box starts empty and is open.
    const bool staffLocked = staffIsTheUser(opening.site.settings());
    return {
        .caption = "票券領用管理系統",
        .master = tickrec_v,
        .details = takeOutDetails(),
        .number = numbering::ticketTakeOut(),
        .search = {"tickrecsfmt"},
        .browse = {"looktickrecbrs", Finder::First},
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"領用單號", tickrec.tradeno, "seektickrec"},
                    Field{"領用日期", tickrec.datadate}.initialFrom(workingDate).todayIfEmpty(), br,
                    Code{"部門代號", tickrec.deptno, reference::department()}.withName().span(2), br,
                    Code{"領用人員", tickrec.salesno, reference::staff()}.withName()
                        .initialFrom([staffLocked](Screen& screen) -> Value {
                            return staffLocked ? screen.site().session().staffCode : QString();
                        })
                        .enabledIf(!staffLocked).span(2), br,
                    Field{"領用說明", tickrec.rem}.width(50).span(2), br,
                    Field{"合計張數", tickrec.tickcount}.readOnly().width(10),
                },
                Stretch{},
                Vertical{
                    scanPanel.button(),
                    batchButton(entry),
                    Stretch{},
                },
            },
            scanPanel.panel(Form{scanBox(entry)}),
            Lines{tritem_v, {
                LineNumber{tritem.line_no},
                Code{"票券號碼", tritem.tnum, Reference{tpubitem.tnum, "seektpubitem"}}.width(16)
                    .left([](Screen& screen, Row& line) {
                        takeTypeOfNumber(screen.db(), ticketDocumentKind(TicketDocument::TakeOut), line);
                    }),
                Code{"票券代號", tritem.ticketno, reference::ticketType()},
                Shown{"票券名稱", reference::ticketType(), tritem.ticketno}.width(16),
                Shown{"票券種類", [](Screen& screen, Row& line) -> Value {
                    // Worked out from the type code on the line, so it has no column of its own to
                    // be kept in step.
                    return faceTypeText(screen.db(), line[tritem.ticketno]);
                }}.width(6),
                Shown{"有效日期", tpubitem.usedate, tpubitem.tnum, tritem.tnum},
                Field{"領用說明", tritem.note}.width(40),
                Field{"序", tritem.pkno}.readOnly().width(4),
            }}.height(9).copied([](Row& line) { line[tritem.pkno] = 0; }).changed(count),
        },
        .check = [](Screen& screen) { return checkTakeOut(screen.db(), screen.site(), screen.document()); },
        .save = [](Screen& screen, Transaction& tx, Document& takeOut) { return saveTakeOut(tx, screen.site(), takeOut); },
        .remove = [](Screen& screen, Transaction& tx, Document& stored) {
            // The empty Verdict is returned in every case, so this hook itself never refuses a
            // removal.
            deleteTakeOut(tx, screen.site(), stored);
            return Verdict{};
        },
        .saved = scanPanel.hides(),
        .finished = scanPanel.hides(),
        .wording = Wording::OwnSave,
        .window = {.helpTopic = ""},
    };
}

// Holds the remark keyed in the search window. It is not a column of the take-outs, so the
// narrowing step below has to make the condition from it.
const TextColumn searchedRemark{"searchedremark", 150};

Lookups takeOutLookups(const Opening& opening)
{
    const Field number{"領用單號", tickrec.tradeno};
    const Field date{"領用日期", tickrec.datadate};
    const Field staff{"領用人員", tickrec.salesno};
    const Field staffName = Shown{"人員名稱", reference::staff(), tickrec.salesno}.width(10);
    const Field dept{"部門代號", tickrec.deptno};
    const Field deptName = Shown{"部門名稱", reference::department(), tickrec.deptno}.width(10);
    const Field remark = Field{"領用說明", tickrec.rem}.width(30);
    return {
        .key = tickrec.tradeno,
        .columns = {number, date, staff, staffName, dept, deptName, remark},
        .picker = {"票券領用資料選擇視窗", {number, date, remark}},
        .chooser = {"票卷領用資料瀏覽視窗"},
        .browse = {.caption = "票卷領用資料瀏覽", .sorts = {number, date, staff, dept}},
        .search = {
            .caption = "票卷領用資料查詢視窗",
            .criteria = {
                Code{"領用單號", tickrec.tradeno, reference::ticketTakeOut()}.anyCode(),
                Code{"部門代號", tickrec.deptno, reference::department()}.anyCode().matching(Match::BeginsWith),
                Code{"領用人員", tickrec.salesno, reference::staff()}.anyCode().matching(Match::BeginsWith),
                RangeField{"查詢領用日期範圍 從:", tickrec.datadate}.between("至:").to(opening.site.today()),
                Field{"領用說明", searchedRemark}.width(50),
            },
            .takesSingleHit = true,
            .blankOnQuit = true,
            .narrow = [](Screen& screen, Query hits) -> Outcome<Query> {
                // Trimmed first, so a remark of nothing but spaces counts as empty and leaves the
                // hits as they are. Any other text keeps the take-outs whose remark contains it.
                const QString remark = screen[searchedRemark].trimmed();
                return remark.isEmpty() ? hits : hits.where(contains(tickrec.rem, remark));
            },
        },
    };
}

// The rows come from tpubitem_sv while the key and the columns are named from tpubitem, so those
// rows have to go on carrying these columns.
Lookups notTakenOutLookups()
{
    return {
        .key = tpubitem.tnum,
        .columns = {Field{"票卷號碼", tpubitem.tnum}, Field{"有效日期", tpubitem.usedate},
                    Field{"數量", tpubitem.tradeqty}.quantity(), Field{"包裝號碼", tpubitem.packnum}},
        .rows = tpubitem_sv.query(),
        .picker = {"票券資料選擇視窗"},
    };
}
// clang-format on

} // namespace

void addTakeOutScreens(Registry& registry)
{
    // The ids are tied to the form above by their text alone: its number box opens seektickrec,
    // its ticket box seektpubitem, its search tickrecsfmt and its browse list looktickrecbrs.
    // Renaming one here means renaming it there.
    registry.add("tickrec", takeOuts);
    addLookups(registry, {"seektickrec", "looktickrec", "looktickrecbrs", "tickrecsfmt"}, takeOutLookups);
    addLookups(registry, {"seektpubitem"}, notTakenOutLookups);
}

} // namespace kesta
