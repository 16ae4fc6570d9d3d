/*
 * Builds a dialog that fetches unreturned rental lines and hands back the ticked ones. The table,
 * its buttons, the scan and the accept handler work on one `Rows` held by shared pointer. Fetching
 * or scanning replaces its contents through `workRows`, ticking writes into it, and accepting
 * filters it into the result.
 */
#include "rentals/rules/slip_lines.h"
#include "rentals/screens/rental_fields.h"
#include "rentals/screens/rentals_screens.h"

namespace kesta {

namespace {

const IntegerColumn chosen{"chktype"};
const TextColumn scanned{"scanbarcode", 30};

// Renames the rental columns to those of a return line: the rental's `tradeno` becomes `otradeno`
// and its `pkno` becomes `bpkno`, so the link back to the rental line survives.
Rows workRows(const Rows& rentalLines)
{
    Rows rows({chosen, retitem.otradeno, retitem.goodno, goods.goodname, retitem.tradeqty, retitem.retqty,
               retitem.returqty, retitem.bpkno});
    for (const Row& line : rentalLines) {
        Row& row = rows.add();
        row[retitem.otradeno] = line[britem.tradeno];
        row[retitem.goodno] = line[britem.goodno];
        row[goods.goodname] = line[goods.goodname];
        row[retitem.tradeqty] = line[britem.tradeqty];
        row[retitem.retqty] = line[britem.retqty];
        row[retitem.returqty] = line[retitem.returqty];
        row[retitem.bpkno] = line[britem.pkno];
    }
    return rows;
}

void tickAll(Rows& rows, bool on)
{
    for (Row& row : rows)
        row[chosen] = int(on);
}

// With nothing ticked this still succeeds and hands back an empty `Rows`, so whoever opened the
// dialog has to cope with that.
Verdict handBack(Screen& screen, const Rows& rows)
{
    screen.result().more = rows.filtered(chosen == 1);
    return {};
}

// clang-format off
/// Rental lines not yet fully returned, of `arguments.member` or a scanned item. It hands back the ticked ones as
/// `Rows` in `Result::more`, each with the rental slip (`otradeno`), the line (`bpkno`) and what is open (`returqty`).
Dialog unreturnedLinesList(const Opening& opening)
{
    // The lambdas run after this function has returned, so they share ownership of the rows.
    // Starting from a table without lines gives the list its columns before anything is fetched.
    const auto rows = std::make_shared<Rows>(workRows(Rows(britem)));
    // Assigns through the pointer instead of making new rows, because the list and the other
    // lambdas hold this same object.
    const auto bringIn = [rows](Screen& screen) {
        *rows = workRows(unreturnedLines(screen.db(), screen[britem.ctmno].left(10)));
        screen.rewind(*rows);
    };
    const auto scan = [rows](Screen& screen, const QString& text) {
        const auto item = scannedGoods(screen.db(), text, ScanMatch::Exact);
        // An unknown barcode leaves the present list as it was.
        if (!item)
            return;
        *rows = workRows(unreturnedLines(screen.db(), screen[britem.ctmno].left(10), (*item)[goods.goodno]));
        screen.rewind(*rows);
        // A single match needs no choice, so it is ticked, handed back and the dialog accepted at
        // once. With none, or with two or more, the dialog stays open.
        if (rows->size() == 1) {
            tickAll(*rows, true);
            (void)handBack(screen, *rows);
            screen.accept();
        }
    };
    return {
        .caption = "借貨未還整批代入",
        .form = Vertical{
            Form{
                Code{"會員代號", britem.ctmno, reference::member()}.withName().initial(opening.arguments.member), br,
                Horizontal{Scan{"條碼編號", scanned, scan}.width(30),
                           Button{"資料代入", bringIn}.name("bringin").icon("playlist_add"), Stretch{}},
            },
            Lines{rows, {
                Tick{"選擇", chosen},
                Field{"租借單號", retitem.otradeno}.readOnly(),
                Field{"品項代號", retitem.goodno}.readOnly(),
                Field{"品項名稱", goods.goodname}.readOnly().width(24),
                Field{"借貨數", retitem.tradeqty}.quantity().readOnly(),
                Field{"已還數", retitem.retqty}.quantity().readOnly(),
                Field{"本次還貨", retitem.returqty}.quantity(),
            }}.height(12).fixedRows().buttons({
                Button{"全選", [rows](Screen&) { tickAll(*rows, true); }}.name("tickall").icon("done_all"),
                Button{"取消", [rows](Screen&) { tickAll(*rows, false); }}.name("untickall").icon("remove_done"),
            }),
        },
        .accept = [rows](Screen& screen) { return handBack(screen, *rows); },
        .okCaption = "確定",
        .quitCaption = "結束",
        .opened = [](Screen& screen) { screen.focus(scanned); },
    };
}
// clang-format on

} // namespace

void addUnreturnedLinesList(Registry& registry)
{
    registry.add("gbadd", unreturnedLinesList);
}

} // namespace kesta
