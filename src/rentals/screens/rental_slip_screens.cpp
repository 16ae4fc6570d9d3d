/*
 * Defines the two record screens on which whole rental and return slips are entered, and the
 * barcode panel of the rental slip. The screens describe their forms, lines and lookups as data,
 * while saving and deleting go to the rules through writingWith. The panel keeps its state in a
 * ScanPanel shared by its hooks, and its values in screen columns; a scan adds goods to the
 * document and remembers the code, by which a later correction finds the line again. On the return
 * slip, lent and open quantities are not fields of the line but are looked up from the rental line
 * it belongs to.
 */
#include "rentals/rules/rental_slips.h"
#include "rentals/rules/rental_stock.h"
#include "rentals/rules/slip_lines.h"
#include "rentals/screens/rental_fields.h"
#include "rentals/screens/rentals_screens.h"

namespace kesta {

namespace {

/// A save or delete of the rules, which refuse nothing.
template <class Rule>
RecordScreen::Write writingWith(Rule rule)
{
    // Runs in the transaction handed in and does not commit it. The default Verdict means
    // accepted, so the rule has no way to refuse through its return value.
    return [rule](Screen&, Transaction& tx, Document& slip) {
        rule(tx, slip);
        return Verdict();
    };
}

void startInDefaultStore(Screen& screen, const TextColumn& store)
{
    screen[store] = defaultStore(screen.settings());
}

// The barcode panel of the rental slip

const TextColumn scanned{"scanbarcode", 25};
const TextColumn lastScanned{"scangoods", 20};
const NumberColumn scanPrice{"scanprice", 14, 4};
const NumberColumn scanQuantity{"scanqty", 13, 3};

// State of the panel on one open screen. `shown` follows the barcode button; `correcting` makes
// the price and quantity boxes visible. Resetting the whole struct hides both.
struct ScanPanel {
    bool shown = false;
    bool correcting = false;
};

// Brings the panel back to its first state. It runs when the screen shows a slip, so that the
// goods last scanned on one slip cannot be corrected on the next, and also as the first half of
// the toggle.
void hidePanel(Screen& screen, ScanPanel& panel)
{
    panel = {};
    // The panel's boxes are made when it is first shown, but their values are the screen's from the start.
    for (const Column* column : std::initializer_list<const Column*>{&scanned, &lastScanned, &scanPrice, &scanQuantity})
        screen.provide(*column);
    screen[lastScanned].clear();
    screen[scanPrice] = 0;
    screen[scanQuantity] = 0;
}

void scan(Screen& screen, const QString& text)
{
    const auto item = scannedGoods(screen.db(), text, ScanMatch::Prefix);
    // An unknown barcode leaves lastScanned alone, so the correct button still refers to the goods
    // found before.
    if (!item) {
        screen.msgbox("S 無此貨品條碼");
        return;
    }
    addScannedGoods(screen.document(), *item);
    screen[lastScanned] = (*item)[goods.goodno];
}

// Looks the line up by goods code at each call instead of keeping a pointer, because the line may
// have been deleted or given other goods since the scan. The result is null then, and callers must
// check it.
Row* lineOfLastScanned(Screen& screen)
{
    return screen.lines(britem).find(britem.goodno == screen[lastScanned]);
}

void correctLastScanned(Screen& screen, ScanPanel& panel)
{
    const Row* line = lineOfLastScanned(screen);
    if (!line)
        return;
    // Set before the focus moves, since the price box is visible only while this is true.
    panel.correcting = true;
    screen[scanPrice] = (*line)[britem.saleprice];
    screen[scanQuantity] = (*line)[britem.tradeqty];
    screen.focus(scanPrice);
}

// Runs when the quantity box is left and writes price and quantity together; leaving the price box
// alone changes nothing on the line. The focus then goes back to the barcode box, ready for the
// next scan.
void takeCorrection(Screen& screen)
{
    if (Row* line = lineOfLastScanned(screen)) {
        (*line)[britem.tradeqty] = screen[scanQuantity];
        (*line)[britem.saleprice] = screen[scanPrice];
    }
    screen[scanQuantity] = 0;
    screen.focus(scanned);
}

// clang-format off
Element scanPanel(const std::shared_ptr<ScanPanel>& panel)
{
    const auto toggle = [panel](Screen& screen) {
        // Must be read before hidePanel, which resets `shown` to false; the wanted state is put
        // back afterwards. Opening the panel therefore begins with empty values too.
        const bool show = !panel->shown;
        hidePanel(screen, *panel);
        panel->shown = show;
        if (show)
            screen.focus(scanned);
    };
    const Predicate correcting = [panel](Screen&) { return panel->correcting; };
    return Horizontal{
        Button{"條碼\\<B", toggle}.name("barcodebtn").icon("qr_code_scanner").tip("刷條碼或按快速鍵Alt+B").whileEditing(),
        When{[panel](Screen& screen) { return panel->shown && screen.isEditing(); }, Horizontal{
            Scan{"條碼編號", scanned, scan}.width(25),
            Field{"貨品", lastScanned}.readOnly(),
            Button{"修改\\<N", [panel](Screen& screen) { correctLastScanned(screen, *panel); }}.name("fixbtn").icon("edit"),
            Field{"單價", scanPrice}.price().visibleIf(correcting),
            Field{"數量", scanQuantity}.quantity().visibleIf(correcting).left(takeCorrection),
        }}.madeWhenShown(),
        Stretch{},
    };
}

RecordScreen rentalSlips(const Opening& opening)
{
    // Shared, because the panel's hooks and the `shown` hook of the screen use it after this
    // function has returned.
    const auto panel = std::make_shared<ScanPanel>();
    const auto forMember = [](Screen& screen) { screen[borrow.ctmno] = screen.arguments().member.trimmed(); };
    return {
        .caption = "租借資料管理系統",
        .master = borrow_v,
        .details = rentalDetails(),
        .number = numbering::rental(),
        .search = {"borrowsfmt", Finder::FirstUnlessQuit},
        .browse = {"lookbrwbrs"},
        .print = printWith("pborrow"),
        .form = Vertical{
            Form{
                Key{"租借單號", borrow.tradeno, "seekborrow"},
                Field{"租借日期", borrow.tradedate}.initialFrom(workingDate).todayIfEmpty(), br,
                Code{"會員代號", borrow.ctmno, reference::member()}, memberName(borrow.ctmno), br,
                storeList("庫別代號", borrow.stno), Field{"預計歸還日", borrow.pretdate}, br,
                Span{2, Field{"備        註", borrow.rem}.lines(2).phrase("備註")},
            },
            scanPanel(panel),
            Lines{britem_v, {
                Code{"品項代號", britem.goodno, reference::goods()},
                Shown{"品項名稱", reference::goods(), britem.goodno}.width(24),
                Shown{"單位", goods.unit, goods.goodno, britem.goodno},
                Field{"借出數量", britem.tradeqty}.quantity(),
                Field{"單價", britem.saleprice}.price(),
                Field{"說          明", britem.desc2},
                Field{"結案", britem.closemark}.readOnly(),
                Field{"歸還數量", britem.retqty}.quantity().readOnly(),
                Field{"實際歸還日", britem.retdate},
                Field{"序", britem.pkno}.readOnly(),
            }}.height(10).copied([](Row& copy) {
                // A copied line stands for goods newly lent: without these resets it would begin
                // with the returned quantity, return date and closing mark of its source.
                copy[britem.retqty] = 0;
                copy[britem.retdate] = Date();
                copy[britem.closemark].clear();
            }),
        },
        .shown = [panel](Screen& screen) { hidePanel(screen, *panel); },
        .started = [forMember](Screen& screen) {
            // A new slip gets its store from the settings and its member from the opening
            // arguments.
            startInDefaultStore(screen, borrow.stno);
            forMember(screen);
        },
        .save = writingWith(saveRental),
        .remove = writingWith(deleteRental),
        .wording = Wording::OwnSave,
        .window = {.placement = opening.arguments.startNew ? std::optional(Placement::Dialog) : std::nullopt},
    };
}

// The return slip

Decimal ofRentalLine(Screen& screen, Row& line, Decimal (*figure)(const Row&))
{
    // A stored line shows the rental line that it is on; a new one that which its save would reach.
    const QString rental = screen[retbor.otradeno];
    // A new line is matched by rental slip, goods and the line number in bpkno. The slip number is
    // read from the screen each time, so changing it changes the figures on the next computation.
    const auto rentalLine = line.isNew()
                                ? rentalLineFor(screen.db(), rental, line[retitem.goodno], line[retitem.bpkno].toInt())
                                : reachedLine(screen.db(), rental, line);
    // A return line that reaches no rental line shows a default Decimal instead of failing.
    return rentalLine ? figure(*rentalLine) : Decimal();
}

// Has the same signature as openRentalQuantity, so that ofRentalLine can take either one as its
// `figure`.
Decimal lentOn(const Row& line)
{
    return line[britem.tradeqty];
}

void bringIn(Screen& screen)
{
    // Only the first line is looked at: if it has no goods code yet, there is taken to be nothing
    // to lose and no question is asked. If the user says no, neither lines nor date change.
    const Rows& lines = screen.lines(retitem);
    if (!lines.empty() && !lines[0][retitem.goodno].isEmpty() &&
        !screen.ask("Y 此歸還單已有資料,是否刪除重新抓入"))
        return;
    if (!bringInOpenLines(screen.db(), screen.document()))
        screen.msgbox("W 無此租借單未還貨資料");
    // Replaces whatever date stood in the box with today's date by the site's clock.
    screen[retbor.pretdate] = screen.site().clock().today();
}

// The two quantities shown from the rental are read-only figures, worked out by ofRentalLine; what
// is returned now is entered in returqty. The rental line number bpkno cannot be typed either.
RecordScreen returnSlips()
{
    return {
        .caption = "還貨資料管理系統",
        .master = retbor_v,
        .details = returnDetails(),
        .number = numbering::rentalReturn(),
        .search = {"retborsfmt", Finder::FirstUnlessQuit},
        .browse = {"lookretbbrs", Finder::First},
        .print = printWith("pretbor"),
        .form = Vertical{
            Form{
                Key{"歸還單號", retbor.tradeno, "seekretbor"},
                Field{"歸還日期", retbor.pretdate}.initialFrom(workingDate).todayIfEmpty(), br,
                Code{"會員代號", retbor.ctmno, reference::member()}, memberName(retbor.ctmno), br,
                Horizontal{
                    Code{"租借單號", retbor.otradeno, rentalSlip()},
                    Button{".....", bringIn}.name("bringin").icon("playlist_add").tip("代入此租借單未還的品項").whileEditing(),
                },
                storeList("庫別代號", retbor.stno), br,
                Span{2, Field{"備　　註", retbor.rem}.lines(2).phrase("備註")},
            },
            Lines{retitem_v, {
                Code{"品項代號", retitem.goodno, reference::goods()},
                Shown{"品項名稱", reference::goods(), retitem.goodno}.width(24),
                Shown{"借出數量", [](Screen& screen, Row& line) { return Value(ofRentalLine(screen, line, lentOn)); }}
                    .quantity().width(10),
                Shown{"單位", goods.unit, goods.goodno, retitem.goodno},
                Shown{"未還數量", [](Screen& screen, Row& line) { return Value(ofRentalLine(screen, line, openRentalQuantity)); }}
                    .quantity().width(10),
                Field{"本次還貨", retitem.returqty}.quantity(),
                Field{"說明", retitem.desc2},
                Field{"借貨序", retitem.bpkno}.readOnly(),
            }}.height(10),
        },
        .started = [](Screen& screen) { startInDefaultStore(screen, retbor.stno); },
        .save = writingWith(saveReturn),
        .remove = writingWith(deleteReturn),
        .wording = Wording::OwnSave,
    };
}
// clang-format on

} // namespace

void addRentalSlipScreens(Registry& registry)
{
    // The first builder takes the opening because its window depends on `startNew`: a rental slip
    // opened to begin a new one comes up as a dialog.
    registry.add("borrow", rentalSlips);
    registry.add("retbor", returnSlips);
}

} // namespace kesta
