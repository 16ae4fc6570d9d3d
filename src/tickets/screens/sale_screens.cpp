/*
 * Builds the ticket sale screen with its tax rate dialog, the lookups for sales and for tickets to
 * sell, and the print dialog of a sale. Tickets are typed, scanned or added as a batch, and the
 * rules in sale.h fill the lines and work out totals from the document. Saving first clears and
 * checks the document, then writes it within a transaction. Payment is a separate step for a sale
 * that is being viewed: pay opens the till and then reloads the record.
 */
#include "framework/screens/screens.h"
#include "schema/schema.h"
#include "tickets/reports/ticket_prints.h"
#include "tickets/rules/sale.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/rules/till.h"
#include "tickets/screens/scan_panel.h"
#include "tickets/screens/ticket_batch.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

const TextColumn scanned{"scanned", 20};
const NumberColumn lineTotal{"linetotal", 14, 4};

void addUp(Screen& screen)
{
    addUpSale(screen.settings(), screen.document(), screen.site().decimals().amount);
}

void scan(Screen& screen, const QString& number)
{
    if (!screen.isEditing())
        return;
    // addScannedSale both checks the number and adds the line, and refuses is called here for
    // reporting its verdict, so the result is not needed. Totals and focus are renewed either way,
    // ready for the next scan.
    screen.refuses(addScannedSale(screen.db(), screen.settings(), screen.document(), number, screen.today()));
    addUp(screen);
    screen.focus(scanned);
}

void addBatch(Screen& screen)
{
    // The dialog asks for a validity under the same setting that shows the validity column in
    // saleLines, so a date is not requested where the lines would hide it.
    const TicketBatch request{.byType = ticketsKeyedByType(screen.settings()),
                              .withValidity = screen.settings()[setting::ticketValidFromSale],
                              .forSale = true,
                              .emptyTier = EmptyTier::TakesTheOneBefore};
    const std::optional<TicketBatch> batch = askForBatch(screen, "tsaleadd", request);
    if (!batch)
        return;
    addSaleRun(screen.document(), saleRun(*batch));
    screen.rewind(screen.lines(tsitem), tsitem.tnum);
}

void pay(Screen& screen)
{
    // A sale being edited may differ from the stored one, so payment waits until the editing is
    // over.
    if (screen.isEditing())
        return;
    // What is due is read afresh: a payment of the sale may have been edited or deleted since the sale was shown.
    const std::optional<Row> stored = screen.db().find(tsale.tradeno, screen.record()[tsale.tradeno]);
    // Falls back to the record on the screen when the sale is not found in the database, so there
    // is always a row to judge.
    const Row& sale = stored ? *stored : screen.record();
    // Covers overpayment as well as an exact one: anything due of 0 or less ends here, before the
    // till opens.
    if (dueOnSale(sale) <= Decimal())
        return void(screen.msgbox("S 此張銷售單已繳款"));
    // The sale itself is not asked for a member; the one on the first line stands for the whole
    // sale, and a sale without lines passes an empty code.
    const Rows& lines = screen.lines(tsitem);
    const TillRequest request{.sale = sale[tsale.tradeno],
                              .member = lines.empty() ? QString() : lines[0][tsitem.ctmno],
                              .taxKind = sale[tsale.taxmark].toInt()};
    // The outcome of the till is not examined. The record is reloaded in any case, so the amount
    // received on the screen matches what is stored afterwards.
    screen.open("getmoney2", {.more = request});
    reloadRecord(screen);
}

void enterRate(Screen& screen)
{
    // The rate is a field of the sale record, so the tax and totals have to be worked out again
    // once the dialog has changed it.
    if (screen.editRecordIn("gettaxrate"))
        addUp(screen);
}

Verdict checkBeforeNumber(Screen& screen)
{
    // Must run before the check, so that checkSale judges the document in the state in which it
    // will go on to be saved.
    clearMembersValidity(screen.db(), screen.settings(), screen.document());
    return checkSale(screen.db(), screen.site(), screen.document(), screen.today());
}

// clang-format off
Lines saleLines(const Opening& opening)
{
    const bool validity = opening.site.settings()[setting::ticketValidFromSale];
    // A copied line gets pkno 0, so it does not pass for the line it was copied from.
    return Lines{tsitem_v, {
        LineNumber{tsitem.line_no},
        Code{"票券號碼", tsitem.tnum, Reference{tpubitem.tnum, "seektpubitem3"}}.width(14)
            .left([](Screen& screen, Row& line) {
                // The defaults depend on the ticket number just left and may bring in a price, so
                // the totals are taken after them.
                takeSaleLineDefaults(screen.db(), screen.settings(), line, screen.today());
                addUp(screen);
            }),
        Code{"票券代號", tsitem.ticketno, reference::ticketType()},
        Shown{"票券名稱", reference::ticketType(), tsitem.ticketno}.width(14),
        Field{"數量", tsitem.tradeqty}.quantity().readOnly(),
        Shown{"單位", ticket.unit, ticket.ticketno, tsitem.ticketno}.width(4),
        Field{"單價", tsitem.saleprice}.price(),
        Shown{"總價", [](Screen& screen, Row& line) -> Value {
            // Worked out for display and not written to the line. It is rounded to the decimals
            // for amounts, not prices: 3 at 1.25 with 0 decimals shows 4.
            return (line[tsitem.tradeqty] * line[tsitem.saleprice]).rounded(screen.site().decimals().amount);
        }}.amount(),
        Code{"會員代號", tsitem.ctmno, reference::member()},
        Shown{"會員名稱", reference::member(), tsitem.ctmno}.width(10),
        Field{"有效日期", tsitem.atvdate}.visibleIf(validity),
        Field{"序", tsitem.pkno}.readOnly().width(4),
    }}.height(9).copied([](Row& line) { line[tsitem.pkno] = 0; }).changed(addUp);
}

RecordScreen ticketSales(const Opening& opening)
{
    const ScanPanel scanPanel{[](Screen& screen) { screen.focus(scanned); },
                              [](Screen& screen) { screen.rewind(screen.lines(tsitem), tsitem.line_no); }};
    // Decides whether the button for the rate is visible; it is read while the screen is built, so
    // a changed setting shows when the screen is next opened.
    const bool ownRate = opening.site.settings()[setting::useCustomTaxRate];
    return {
        .caption = "票券銷售管理系統",
        .master = tsale_v,
        .details = saleDetails(),
        .number = numbering::ticketSale(),
        .search = {"tsalesfmt"},
        .browse = {"looktsalebrs", Finder::First},
        .print = printWith("ptsale"),
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"銷售單號", tsale.tradeno, "seektsale"},
                    Field{"銷售日期", tsale.datadate}.initialFrom(workingDate).todayIfEmpty(), br,
                    Code{"部門代號", tsale.deptno, reference::department()}.withName().span(2), br,
                    Code{"業務人員", tsale.salesno, reference::staff()}.withName().span(2), br,
                    Code{"專案代號", tsale.caseno, reference::project()}.withName().span(2), br,
                    Field{"備註說明", tsale.remark}.width(30).span(2),
                },
                Stretch{},
                Form{
                    Field{"合計張數", tsale.totqty}.quantity().readOnly(), br,
                    Field{"金額小計", tsale.amount}.amount().readOnly(), br,
                    Options{"加  值  稅", tsale.taxmark, {"外加", "內含", "零稅"}}.name("稅別").changed(addUp).perRow(3),
                    br,
                    Field{"營  業  稅", tsale.tax}.amount().readOnly(), br,
                    Field{"總計金額", tsale.tamount}.amount().readOnly(), br,
                    Field{"已收金額", tsale.moneypay}.amount().readOnly(),
                },
                Vertical{
                    scanPanel.button(),
                    Button{"整批建立\\<A", addBatch}.name("整批建立").icon("playlist_add").whileEditing(),
                    Button{"...", enterRate}.name("稅率").icon("percent").tip("將單價含稅轉未稅").whileEditing()
                        .visibleIf(ownRate),
                    Button{"繳費\\<P", pay}.name("繳費").icon("point_of_sale").whileViewing(),
                    Stretch{},
                },
            },
            scanPanel.panel(Form{Scan{"條碼編號", scanned, scan}.width(24)}),
            saleLines(opening),
        },
        .started = [](Screen& screen) { startSale(screen.settings(), screen.record()); },
        .check = checkBeforeNumber,
        .save = [](Screen& screen, Transaction& tx, Document& sale) {
            return saveSale(tx, screen.site(), sale, screen.today());
        },
        .remove = [](Screen& screen, Transaction& tx, Document& stored) {
            // deleteSale gives no verdict to pass on, so an empty one is returned, which lets the
            // removal go ahead.
            deleteSale(tx, screen.site(), stored);
            return Verdict{};
        },
        .saved = scanPanel.hides(),
        .finished = scanPanel.hides(),
        .wording = Wording::OwnSave,
        .window = {.helpTopic = ""},
    };
}

Dialog taxRate()
{
    // The field is the sale's own taxrate column, which is how editRecordIn can carry it between
    // the record and this dialog. Quitting accepts too, so enterRate then renews the totals.
    return {
        .caption = "請輸入稅率",
        .form = Form{Field{"稅率", tsale.taxrate}.mask("99999.99"), Label{"％"}},
        .quit = [](Screen& screen) { screen.accept(); },
        .window = {.helpTopic = ""},
    };
}

Lookups saleLookups(const Opening& opening)
{
    // Shared by the columns, picker and browser below, so a caption or width changed here changes
    // in each list that uses the field.
    const Field number{"銷售單號", tsale.tradeno};
    const Field date{"銷售日期", tsale.datadate};
    const Field staff{"業務人員", tsale.salesno};
    const Field staffName = Shown{"業務名稱", reference::staff(), tsale.salesno}.width(10);
    const Field dept{"部門代號", tsale.deptno};
    const Field deptName = Shown{"部門名稱", reference::department(), tsale.deptno}.width(10);
    const Field project{"專案代號", tsale.caseno};
    const Field projectName = Shown{"專案名稱", reference::project(), tsale.caseno}.width(14);
    const Field count = Field{"銷售張數", tsale.totqty}.quantity();
    const Field total = Field{"銷售金額", tsale.tamount}.amount();
    return {
        .key = tsale.tradeno,
        .columns = {number, date, staff, staffName, dept, deptName, count, total},
        .picker = {"票券銷售資料選擇視窗", {number, date, dept, count, total}},
        .chooser = {"票券銷售資料瀏覽視窗"},
        .browse = {
            .caption = "票券銷售資料瀏覽",
            .columns = {number, date, staff, staffName, dept, deptName, project, projectName, count, total},
            .sorts = {number, date, staff, dept, project},
        },
        .search = {
            .caption = "票券銷售資料查詢視窗",
            .criteria = {
                Code{"銷售單號", tsale.tradeno, reference::ticketSale()}.anyCode(),
                RangeField{"查詢銷售日期範圍 從:", tsale.datadate}.between("至:").to(opening.site.today()),
                Code{"部門代號", tsale.deptno, reference::department()}.anyCode().matching(Match::BeginsWith),
                Code{"業務人員", tsale.salesno, reference::staff()}.anyCode().matching(Match::BeginsWith),
            },
            .takesSingleHit = true,
            .blankOnQuit = true,
        },
    };
}

ReportDialog salePrintDialog(const Opening& opening)
{
    // The sale number comes from the caller as the key and cannot be edited, so the dialog prints
    // the sale it was opened for.
    return {
        .caption = "票券銷售單列印",
        .criteria = Field{"銷售單號", tsale.tradeno}.initial(opening.arguments.key).readOnly(),
        .layouts = {{"rptsale", "票券銷售單"}},
        .run = [](Screen& screen, const OutputRequest&) -> Outcome<Printout> {
            return unlessEmpty(salePrint(screen.db(), screen[tsale.tradeno]), "S無資料");
        },
        .window = {.name = "ptsale", .helpTopic = ""},
    };
}

Lookups unsoldTicketLookups()
{
    // The query of tpubitem_sv3 decides which tickets are offered; the picked tnum goes into the
    // number field of a sale line, which names this lookup.
    return {
        .key = tpubitem.tnum,
        .columns = {Field{"票卷號碼", tpubitem.tnum}, Field{"有效日期", tpubitem.usedate},
                    Field{"數量", tpubitem.tradeqty}.quantity(), Field{"包裝號碼", tpubitem.packnum}},
        .rows = tpubitem_sv3.query(),
        .picker = {"票券資料選擇視窗"},
    };
}
// clang-format on

} // namespace

void addSaleScreens(Registry& registry)
{
    // ticketSales refers to gettaxrate, ptsale and several of the lookups by these names, so they
    // have to be changed in both places together.
    registry.add("tsale", ticketSales);
    registry.add("gettaxrate", taxRate);
    registry.add("ptsale", salePrintDialog);
    addLookups(registry, {"seektsale", "looktsale", "looktsalebrs", "tsalesfmt"}, saleLookups);
    addLookups(registry, {"seektpubitem3"}, unsoldTicketLookups);
}

} // namespace kesta
