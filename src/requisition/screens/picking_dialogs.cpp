// The bring-in of open requisition lines into a picking slip, and the front desk's picking in one step.

#include "framework/screens/screens.h"
#include "platform/core/text.h"
#include "requisition/rules/open_lines.h"
#include "requisition/rules/requisition_barcode.h"
#include "requisition/screens/requisition_screens.h"
#include "requisition/screens/slip_parts.h"

namespace kesta {

namespace {

// The scan field is as wide as the 30 columns that the barcode rules read. The others are the
// filters, of which the desk dialog uses only group and goods.
const TextColumn scanned{"barcode", 30};
const TextColumn memberFilter{"ctmno", 10};
const TextColumn requisitionFilter{"tradeno", 10};
const TextColumn groupFilter{"groupno", 10};
const TextColumn goodsFilter{"goodno", 20};
const TextColumn kindFilter{"ckindno", 10};
const DateColumn listedFrom{"datadate"};
const FlagColumn checksCheckIn{"checkin"};

using Listing = std::shared_ptr<Rows>;

// Sets the tick as 1 or 0, the form in which `chosen == 1` later finds the ticked rows.
void tickAll(Rows& rows, bool on)
{
    for (Row& row : rows)
        row.set(chosen, int(on));
}

// Columns common to both dialogs, made anew on each call so that the bring-in can add one of its
// own. The tick is the only one that can be changed here. In these listings `shipqty` is shown as
// the quantity still due, not as what was picked.
Fields listedColumns()
{
    return {
        Tick{"選擇", chosen},
        Field{"申請單號", gpreqi.tradeno}.readOnly(),
        Field{"序", gmopi.ppkno}.readOnly().width(3),
        Field{"編組代號", gpreqi.groupno}.readOnly(),
        Field{"編組名稱", ctmgroup.groupname}.readOnly().width(12),
        Field{"品項代號", gpreqi.goodno}.readOnly(),
        Field{"名稱", goods.goodname}.readOnly().width(14),
        Field{"應領數", gpreqi.shipqty}.name("openqty").quantity().readOnly().width(8),
    };
}

// The bring-in

void fillFromFilters(Screen& screen, Rows& listing)
{
    // Assigning to the listing replaces the rows that the grid shares, so ticks and quantities
    // entered after an earlier search are gone.
    listing = listOpenLines(screen.db(), {.member = screen[memberFilter],
                                          .requisition = screen[requisitionFilter],
                                          .group = screen[groupFilter],
                                          .memberKind = screen[kindFilter],
                                          .dates = screen.range(listedFrom)});
    screen.rewind(listing);
}

// Turns a scan into filters and lists the open lines at once. The date range and the member kind
// are not part of a barcode, so they keep narrowing the list as the clerk set them.
void readScan(Screen& screen, Rows& listing, const QString& text)
{
    const RequisitionBarcode barcode = readRequisitionBarcode(screen.db(), screen.settings(), text);
    // A check-in order alone names nothing to look for, so it does not count here. Such a scan
    // leaves the filters and the list untouched.
    if (barcode.member.isEmpty() && barcode.requisition.isEmpty() && barcode.group.isEmpty())
        return;
    // All three filters are set, even to blank, so that no code from an earlier scan narrows this
    // one.
    screen[memberFilter] = barcode.member;
    screen[requisitionFilter] = barcode.requisition;
    screen[groupFilter] = barcode.group;
    // The check follows the filters: after a refusal they show what was scanned, while the list
    // still holds the earlier rows.
    if (screen[checksCheckIn] && screen.refuses(checkCheckIn(screen.db(), screen.settings(), barcode)))
        return;
    fillFromFilters(screen, listing);
}

// clang-format off
/// See BringInOptions.
Dialog bringIn(const Opening& opening)
{
    // Starts with an empty listing that already has its columns. The handlers and the grid share
    // it through the pointer, which keeps it alive after this function returns.
    const Listing listing = std::make_shared<Rows>(noOpenLines());
    // The pointer form of any_cast gives null instead of throwing when the opener passed no such
    // options; the tick below then starts off.
    const auto* options = std::any_cast<BringInOptions>(&opening.arguments.more);
    // Without the order in its barcodes a site has nothing to compare, and checkCheckIn lets
    // everything pass, so the tick is hidden.
    const bool checkInShown = opening.site.settings()[setting::barcodeCheckInOrder.present];
    Fields columns = listedColumns();
    // The quantity to hand out now, which the clerk may change, next to the read-only one that is
    // due.
    columns.push_back(Field{"實領數", gpreqi.tradeqty}.quantity().width(8));
    return {
        .caption = "領用申請未領整批代入",
        .form = Vertical{
            Form{
                Code{"會員代號", memberFilter, reference::member()}.withName()
                    .initial(opening.arguments.member.trimmed()),
                Scan{"條碼編號", scanned, [listing](Screen& screen, const QString& text) {
                    readScan(screen, *listing, text);
                }}.width(30), br,
                Code{"申請單號", requisitionFilter, requisitionNumber()},
                Code{"編組代號", groupFilter, reference::memberGroup()}.withName(), br,
                RangeField{"查詢期間 從", listedFrom}.to(opening.site.clock().today()),
                List{"會員類別", kindFilter, ckind.ckindno},
                Tick{"檢查報到", checksCheckIn}.initial(options && options->checksCheckIn).visibleIf(checkInShown),
            },
            Lines{listing, columns}.fixedRows().height(12),
        },
        .accept = [listing](Screen& screen) {
            // Only the ticked rows go back to the opener, with the quantities as edited. With none
            // ticked the result is an empty set of rows, and the dialog still closes as accepted.
            screen.result().more = listing->filtered(chosen == 1);
            return Verdict();
        },
        .okCaption = "確定",
        .quitCaption = "結束",
        .buttons = {
            Button{"資料代入", [listing](Screen& screen) { fillFromFilters(screen, *listing); }}.icon("manage_search"),
            Button{"全選", [listing](Screen&) { tickAll(*listing, true); }}.name("tickall").icon("done_all"),
            Button{"取消", [listing](Screen&) { tickAll(*listing, false); }}.name("untickall").icon("remove_done"),
        },
        .opened = [](Screen& screen) { screen.focus(scanned); },
    };
}
// clang-format on

// The front desk

const TextColumn typedMember{"ctmno", 30};
// Filled by listMember from the file and emptied by clearMember; the form shows it read-only.
const TextColumn memberName{"ctmname", 50};

/// The member that the typed code or scanned barcode names, with its code and name; none if it is not on file.
std::optional<Row> memberOf(Screen& screen)
{
    // The same field takes a typed code and a scanned barcode. Where barcodes carry the member,
    // the text is read as a barcode; elsewhere its first 10 characters are the code, so whatever
    // follows them in a longer scan is ignored.
    const QString text = screen[typedMember];
    const QString code = screen.settings()[setting::barcodeMember.present]
                             ? readRequisitionBarcode(screen.db(), screen.settings(), text).member
                             : trimBlanks(text.left(10));
    if (code.isEmpty())
        return {};
    // Built once and reused; the condition for the member goes into a new query each time and
    // leaves this one unchanged.
    static const Query codeAndName = from(ctm).select({ctm.ctmno, ctm.ctmname});
    return screen.db().first(codeAndName.where(ctm.ctmno == code));
}

// Runs on leaving the member field and again after a refused picking. An empty field does nothing,
// so the clerk can pass through it; an unknown member is cleared and the focus comes back.
void listMember(Screen& screen, Rows& listing)
{
    if (screen[typedMember].trimmed().isEmpty())
        return;
    const auto found = memberOf(screen);
    if (!found) {
        screen[typedMember].clear();
        screen.msgbox("S 查無此會員代號");
        screen.focus(typedMember);
        return;
    }
    // The code is taken from the row found, since the field may hold a whole barcode.
    const QString member = (*found)[ctm.ctmno];
    screen[memberName] = (*found)[ctm.ctmname];
    listing =
        listOpenLines(screen.db(), {.member = member, .group = screen[groupFilter], .goods = screen[goodsFilter]});
    // Exactly one row, the first, ends up ticked, whatever ticks the new listing came with. The
    // focus then moves to the pick button, so the usual case needs no more choosing.
    tickAll(listing, false);
    if (!listing.empty())
        listing[0].set(chosen, 1);
    screen.rewind(listing);
    screen.focus("pick");
}

// Empties the listing but keeps its columns, then waits for the next member. `filtersToo` also
// drops goods and group, which otherwise stay for the next member in the queue.
void clearMember(Screen& screen, Rows& listing, bool filtersToo)
{
    listing = Rows(listing.shape());
    screen[typedMember].clear();
    screen[memberName].clear();
    if (filtersToo) {
        screen[goodsFilter].clear();
        screen[groupFilter].clear();
    }
    screen.focus(typedMember);
}

void pick(Screen& screen, Rows& listing)
{
    // The member is worked out again from the field, because it may have changed since the listing
    // was made. An empty field and a code that is not on file both end in the same message.
    const auto found = screen[typedMember].trimmed().isEmpty() ? std::nullopt : memberOf(screen);
    const QString member = found ? QString((*found)[ctm.ctmno]) : QString();
    if (member.isEmpty()) {
        screen.msgbox("S 會員代號未輸入,請檢查");
        return clearMember(screen, listing, true);
    }
    // pickAtDesk is only called with at least one ticked row.
    if (!listing.find(chosen == 1)) {
        screen.msgbox("S 無任何可領取明細");
        return clearMember(screen, listing, true);
    }
    try {
        const auto slip = pickAtDesk(screen.site(), member, listing);
        // A refusal keeps the member and lists the open lines anew, which also resets the ticks to
        // the first row. That is why it returns before the clearing at the end.
        if (slip.refused()) {
            screen.msgbox(slip.refusal().message);
            // Another desk has handed some of it out: the clerk sees what is still open.
            return listMember(screen, listing);
        }
        screen.msgbox("S存檔成功");
    } catch (const Error& error) {
        screen.msgbox("S存檔不成功,請重存!\n" + error.message());
    }
    clearMember(screen, listing, false);
}

// clang-format off
Dialog deskPicking()
{
    const Listing listing = std::make_shared<Rows>(noOpenLines());
    // Captures a reference to the column itself, which works because the three columns passed here
    // live as long as the program; a temporary would be gone by the time of the click.
    const auto goTo = [](const Column& column) { return [&column](Screen& screen) { screen.focus(column); }; };
    return {
        .caption = "前台領用作業系統",
        .form = Vertical{
            Form{
                Field{"會員編號", typedMember}.width(30).left([listing](Screen& screen) { listMember(screen, *listing); }),
                Field{"會員名稱", memberName}.readOnly().width(20), br,
                Code{"品項代號", goodsFilter, reference::goods()},
                Shown{"品項名稱", reference::goods(), goodsFilter}.name("goodname").width(16),
                Shown{"單位", goods.unit, goods.goodno, goodsFilter}.name("unit").width(4), br,
                Code{"編組", groupFilter, reference::memberGroup()}.withName(),
            },
            Lines{listing, listedColumns()}.fixedRows().height(12),
        },
        .foot = Dialog::Foot::None,
        .buttons = {
            Button{"會員\\<A", goTo(typedMember)}.name("tomember").icon("person").mouseOnly(),
            Button{"品項\\<B", goTo(goodsFilter)}.name("togoods").icon("inventory_2").mouseOnly(),
            Button{"編組\\<D", goTo(groupFilter)}.name("togroup").icon("groups").mouseOnly(),
            Button{"領取\\<P", [listing](Screen& screen) { pick(screen, *listing); }}.name("pick")
                .icon("shopping_basket").look(Button::Look::Primary),
            Button{"取消\\<C", [listing](Screen& screen) { clearMember(screen, *listing, true); }}.name("clear")
                .icon("backspace").unchecked(),
            Button{"結束\\<Q", [](Screen& screen) { screen.quit(); }}.name("quitbtn").icon("exit_to_app").unchecked(),
        },
        .opened = [](Screen& screen) { screen.focus(typedMember); },
        .window = {.placement = Placement::Window},
    };
}
// clang-format on

} // namespace

// The names are how other screens open these dialogs. Only the bring-in takes the opening, from
// which it reads the member and its options.
void addPickingDialogs(Registry& registry)
{
    registry.add("gpadd", bringIn);
    registry.add("gmop2", deskPicking);
}

} // namespace kesta
