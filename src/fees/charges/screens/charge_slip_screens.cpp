/*
 * Edits charge slips on two screens: a full record screen with search, browsing and printing, and
 * a dialog for the desk that takes one new slip and closes. Both use the same table views,
 * numbering, save rule, instalment button and set of line fields, but they order the fields
 * differently. The total is a read-only field that addUp refreshes when lines change, and prepare
 * works it out again on the slip itself. Instalments come from a separate dialog, whose result is
 * merged into the open slip.
 */
#include "fees/charges/rules/charge_lines.h"
#include "fees/charges/rules/edited_slips.h"
#include "fees/charges/rules/fee_items.h"
#include "fees/charges/rules/instalments.h"
#include "fees/charges/screens/charges_screens.h"
#include "fees/charges/screens/slip_fields.h"
#include "framework/library/formats.h"

namespace kesta {

namespace {

constexpr MenuCell chargeCell{3, 2};

// Hook for the line grids. The total cannot be typed, so a step that alters line amounts has to be
// followed by this or by another rule that adds them up.
void addUp(Screen& screen)
{
    addUpCharges(screen.document());
}

// Opens the instalment dialog for the member of the slip and puts the lines it hands back into the
// document. If the slip already has lines with a fee item, the user decides: Yes appends, No
// replaces, and another answer leaves the lines as they were. Without such lines the question is
// skipped and the new lines replace what is there.
void generateInstalments(Screen& screen)
{
    Document& slip = screen.document();
    if (const auto plan = screen.open("getchargeadd", {.member = screen[charge.ctmno]})) {
        // The cast throws std::bad_any_cast unless the dialog stored exactly a Rows value, so this
        // type and the one in layOut have to change together.
        const Rows instalments = std::any_cast<Rows>(plan->more);
        // Only lines with a fee item count as data, so a slip holding just a blank line does not
        // raise the question.
        const bool hasItems = slip[chargei].find(!isEmpty(chargei.itemno));
        const Answer append = hasItems ? screen.msgbox("Z 明細中已有資料,是否附加資料?") : Answer::No;
        if (append == Answer::Yes)
            appendInstalments(slip, instalments);
        else if (append == Answer::No)
            replaceByInstalments(slip, instalments, plan->key);
    }
    // This stands outside the block on purpose of order: it runs after the lines are merged, and
    // also when the dialog was cancelled.
    closeUpCharges(slip);
}

// The hook works on the open document, so the button is tied to editing. Each screen passes its
// own caption; the rest is shared.
Button instalmentButton(QString caption)
{
    return Button{std::move(caption), generateInstalments}
        .name("instalments")
        .icon("date_range")
        .tip("按左鍵,可自動抓取未沖帳資料")
        .whileEditing();
}

// Adds up the slip once more, so the total does not depend on a change hook having run last. The
// verdict is always empty, so nothing is refused here.
Verdict prepare(Screen&, Document& slip)
{
    addUpCharges(slip);
    return {};
}

// Writes through the transaction it is given instead of opening one. The verdict is always empty,
// so a slip is not turned down at this point.
Verdict save(Screen&, Transaction& tx, Document& slip)
{
    saveChargeSlip(tx, slip);
    return {};
}

/// The columns that the two screens show in different orders.
struct LineFields {
    // The amount is the only field here that needs the site, so it is set in the constructor while
    // the others have default initialisers.
    explicit LineFields(const Site& site) : amount(feeAmount(site, {"金額", chargei.amount}).width(11)) {}

    // Caption and column come from the same number: remark(3) takes plainNumerals(3) for its
    // caption and chargei.remark(3) for its column.
    static Field remark(int number) { return Field{"備註 " + plainNumerals(number), chargei.remark(number)}.width(12); }

    Field number = LineNumber{chargei.line_no};
    Field item = Code{"科目代號", chargei.itemno, reference::feeItem()};
    Field name = Shown{"名稱", reference::feeItem(), chargei.itemno}.width(16);
    Field amount;
    Field due{"預計收款日", chargei.exdate};
    Field summary = Field{"摘要", chargei.rem}.phrase().width(20);
    Field paidOn = Field{"實際收款日", chargei.actdate}.readOnly();
    Field closed = Tick{"結案", chargei.clsmark}.readOnly();
    Field closingNote = Field{"結案說明", chargei.clsnote}.phrase().readOnly().width(12);
    Field group = Code{"班別序號", chargei.groupno, reference::memberGroup()};
};

Field total(const Site& site)
{
    return feeAmount(site, {"合　　計", charge.tamount}).readOnly();
}

// Runs when the user leaves the item code in slipLines. The total is added up after the line has
// been filled, since the other order would count the line as it was before.
void takeDefaultAmount(Screen& screen, Row& line)
{
    takeDefaultCharge(screen.db(), line);
    addUp(screen);
}

// clang-format off
Lines slipLines(const Site& site)
{
    LineFields line(site);
    // The setting is used as a yes or no here, and it decides whether the instalment number and
    // billing month are shown.
    const bool billedByCard = site.settings()[setting::cardAuthorisationMonths];
    // A copied line passes through forgetPayments. The paid date, closed mark and closing note are
    // read-only in this grid, so the user could not clear them on the copy by hand.
    return Lines{chargei_v, {
        line.number, line.item.left(takeDefaultAmount), line.name, line.amount, line.due, line.summary,
        line.paidOn, line.closed, line.closingNote,
        line.remark(1), line.remark(2), line.remark(3), line.remark(4), line.group,
        Field{"期數", chargei.tno}.visibleIf(billedByCard),
        Field{"帳款月份", chargei.monthsec}.visibleIf(billedByCard),
    }}.height(12).copied(forgetPayments).changed(addUp);
}

/// With `arguments.startNew` it begins a slip for `arguments.member`.
RecordScreen chargeSlips(const Opening& opening)
{
    // Slips made here and in chargeAtDesk share their tables, numbering and save rule, so a change
    // to any of those has to suit both screens.
    return {
        .caption = "收費資料建立系統",
        .master = charge_v,
        .details = chargeDetails(),
        .number = numbering::charge(),
        .search = {"chargesfmt", Finder::FirstUnlessQuit},
        .browse = {"lookcgebrs"},
        .print = printWith("pcharge"),
        .form = Vertical{
            Form{
                Key{"收費單號", charge.tradeno, "seekcharge"},
                Field{"建檔日期", charge.datadate}.initialFrom(workingDate).todayIfEmpty(),
                Field{"收費批號", charge.batchno}.phrase(), br,
                searchableMember(charge.ctmno), memberNameOf(charge.ctmno), memberPhoneOf(charge.ctmno), br,
                Field{"摘　　要", charge.score}.phrase(),
            },
            slipLines(opening.site),
            Horizontal{instalmentButton("整批"), Stretch{}, total(opening.site)},
        },
        .started = forGivenMember(charge.ctmno),
        .prepare = prepare,
        .save = save,
        // Also when a desk opens it for a member.
        .window = {.cell = chargeCell},
    };
}

Lines deskLines(const Site& site)
{
    const LineFields line(site);
    // Unlike slipLines, this grid always shows the instalment number, fills in no default amount
    // on leaving the item, and allows no copying, so it needs no forgetPayments.
    return Lines{chargei_v, {
        line.number, line.item, line.name, line.amount, line.due, Field{"收款期別", chargei.tno}, line.summary,
        line.paidOn, line.closed, line.closingNote, line.group,
        line.remark(3), line.remark(4), line.remark(5), line.remark(2),
    }}.height(12).withoutInsert().withoutCopy().changed(addUp);
}
// clang-format on

void startForMember(Screen& screen, Row& header)
{
    // The hook that forGivenMember returns is called at once, so the member is filled in before
    // the date and the focus. The focus then goes to the lines, as the header needs no more
    // typing.
    forGivenMember(charge.ctmno)(screen, header);
    header[charge.datadate] = screen.site().clock().today();
    screen.focus(chargei.name());
}

// clang-format off
/// One new slip for `arguments.member`; it closes when that is saved.
RecordScreen chargeAtDesk(const Opening& opening)
{
    return {
        .caption = "收費資料建立系統",
        .master = charge_v,
        .details = chargeDetails(),
        .number = numbering::charge(),
        .form = Vertical{
            Form{
                Key{"收費單號", charge.tradeno, "seekcharge"}, Field{"建檔日期", charge.datadate}.todayIfEmpty(), br,
                searchableMember(charge.ctmno), memberNameOf(charge.ctmno), memberPhoneOf(charge.ctmno), br,
                Field{"摘　　要", charge.score}.phrase(),
            },
            deskLines(opening.site),
            Horizontal{instalmentButton("整批產生"), Stretch{}, total(opening.site), confirmButton("儲存收費"), endButton()},
        },
        .started = startForMember,
        .prepare = prepare,
        .save = save,
        .finished = [](Screen& screen, const Document&, bool) {
            // The message comes first because the next call closes the dialog.
            screen.msgbox("S建立完成!");
            screen.press("closebtn");
        },
        .desk = RecordScreen::Desk{.failure = "S存檔不成功,請重存!"},
        .window = {.placement = Placement::Dialog, .cell = chargeCell, .name = "charge"},
    };
}
// clang-format on

} // namespace

// The name "chargeadd" opens the desk dialog, while "charge" opens the full screen.
void addChargeSlipScreens(Registry& registry)
{
    registry.add("charge", chargeSlips);
    registry.add("chargeadd", chargeAtDesk);
}

} // namespace kesta
