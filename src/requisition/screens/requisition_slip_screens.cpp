// The requisition screen and the picking slip screen.

#include "requisition/rules/open_lines.h"
#include "requisition/rules/picking.h"
#include "requisition/rules/requisitions.h"
#include "requisition/screens/requisition_screens.h"
#include "requisition/screens/slip_parts.h"

namespace kesta {

namespace {

// The tick on the picking slip screen, held in no table; bringInOpenLines hands it to the gpadd
// dialog.
const FlagColumn checksCheckIn{"checkin"};

bool showsPrices(const Opening& opening)
{
    // Decides only what is shown. Where prices are hidden, the totals are still added up in the
    // document.
    return opening.site.settings()[setting::requisitionShowsPrices];
}

Field quantity(QString caption, const NumberColumn& column)
{
    return Field{std::move(caption), column}.quantity().width(8);
}

Field lineTotal(const NumberColumn& quantity, const NumberColumn& price)
{
    // The lambda refers to the caller's columns and runs after this function has returned, so pass
    // columns of a table object, not temporaries. The total is calculated from the line and not
    // stored in it.
    const auto total = [&quantity, &price](Screen& screen, Row& line) {
        return Value(lineAmount(line, quantity, price, screen.site().decimals().amount));
    };
    return Shown{"總價", total}.name("linetotal").amount().width(10);
}

// The requisition

void addUpRequisition(Screen& screen)
{
    addUpRequisition(screen.document(), screen.site().decimals().amount);
}

// clang-format off
RecordScreen requisitions(const Opening& opening)
{
    const bool prices = showsPrices(opening);
    // A copied line starts with shipqty at 0, since what was collected on the original does not
    // count for the copy: a line of 10 with 4 collected is copied as 10 with none collected.
    return {
        .caption = "物品領用申請系統",
        .master = gpreq_v,
        .details = requisitionDetails(),
        .number = numbering::requisition(),
        .search = {"gpreqsfmt", Finder::FirstUnlessQuit},
        .browse = {"lookgprbrs"},
        .print = printWith("pgpreq"),
        .form = Vertical{
            slipHeader({
                Key{"申請單號", gpreq.tradeno, "seekgpreq"},
                Code{"會員代號", gpreq.ctmno, reference::member()},
                Field{"申請日期", gpreq.datadate}.todayIfEmpty(),
            }, gpreq.ctmno, {
                Field{"備　　註", gpreq.remark}.phrase().lines(2).span(3),
            }),
            Lines{gpreqi_v, {
                LineNumber{gpreqi.line_no},
                Code{"編組代號", gpreqi.groupno, reference::memberGroup()},
                Shown{"名稱", reference::memberGroup(), gpreqi.groupno}.name("groupname").width(12),
                Code{"品項代號", gpreqi.goodno, reference::goods()},
                Shown{"名稱", reference::goods(), gpreqi.goodno}.name("goodname").width(14),
                Field{"預領日期", gpreqi.pshipdate},
                quantity("數量", gpreqi.tradeqty),
                Shown{"單位", goods.unit, goods.goodno, gpreqi.goodno}.width(4),
                Field{"單價", gpreqi.saleprice}.price().width(9).visibleIf(prices),
                Field{"序", gpreqi.pkno}.readOnly().width(3),
                lineTotal(gpreqi.tradeqty, gpreqi.saleprice).visibleIf(prices),
                Field{"有效啟日", gpreqi.bvdate},
                Field{"有效止日", gpreqi.evdate},
                quantity("已領數量", gpreqi.shipqty).readOnly(),
                Field{"領用註記", gpreqi.gprem}.width(20),
            }}.height(10).copied([](Row& copy) { copy[gpreqi.shipqty] = 0; }).changed(addUpRequisition),
            Horizontal{Stretch{}, Field{"合計金額", gpreq.amount}.amount().width(12).readOnly().visibleIf(prices)},
        },
        .prepare = [](Screen& screen, Document& requisition) {
            // Adds up again from the document handed in, so the amount does not depend on the
            // changed handler having run.
            addUpRequisition(requisition, screen.site().decimals().amount);
            return Verdict();
        },
        // The picked quantities are the picking slips' to write, and a line edited meanwhile elsewhere is not overwritten.
        .onConflict = OnConflict::Fail,
    };
}
// clang-format on

// The picking slip

void addUpPicking(Screen& screen)
{
    addUpPicking(screen.document(), screen.site().decimals().amount);
}

std::optional<Row> requestedLine(Screen& screen, const Row& line)
{
    // Requisition number and ppkno together name the line; with either missing there is nothing to
    // look up and no query is made.
    if (line[gmopi.ptradeno].isEmpty() || line[gmopi.ppkno].isZero())
        return std::nullopt;
    // Reads the database on each call, so the open quantity shown or proposed comes from the line
    // as stored.
    return screen.db().first(from(gpreqi).where(drawnOn(line)));
}

/// The requisition line that a picking line names gives it goods, price and group, and what is still open.
void followRequestedLine(Screen& screen, Row& line)
{
    if (line[gmopi.ptradeno].isEmpty() || line[gmopi.ppkno].isZero())
        return;
    // If the pair names no stored line, an empty row stands in, and the next three assignments
    // clear goods, price and group instead of leaving those of an earlier choice.
    const Row requested = requestedLine(screen, line).value_or(Row(gpreqi));
    line[gmopi.goodno] = requested[gpreqi.goodno];
    line[gmopi.saleprice] = requested[gpreqi.saleprice];
    line[gmopi.groupno] = requested[gpreqi.groupno];
    // Proposes the open quantity only where none was entered: a typed 2 stays 2 even if 5 are
    // open.
    if (line[gmopi.tradeqty].isZero())
        line[gmopi.tradeqty] = openQuantity(requested);
    addUpPicking(screen);
}

Field ofRequestedLine(QString caption, std::function<Value(const Row&)> value)
{
    // The function value is copied into the lambda, which the field keeps after this function
    // returns. A line that names no requisition line shows an empty cell.
    const auto shown = [value](Screen& screen, Row& line) {
        const auto requested = requestedLine(screen, line);
        return requested ? value(*requested) : Value();
    };
    return Shown{std::move(caption), shown};
}

void bringInOpenLines(Screen& screen)
{
    const auto brought = screen.open(
        "gpadd", {.member = screen[gmop.ctmno], .more = BringInOptions{.checksCheckIn = screen[checksCheckIn]}});
    // The answer travels as std::any, and the pointer form of any_cast gives null unless it holds
    // exactly Rows. A dialog left without an answer, an answer of another type and an empty choice
    // thus end in the same message, with the slip's lines untouched.
    const Rows* ticked = brought ? std::any_cast<Rows>(&brought->more) : nullptr;
    if (!ticked || ticked->empty()) {
        screen.msgbox("S 無資料代入");
        return;
    }
    Rows& lines = screen.lines(gmopi);
    // Clears lines without goods or with quantity 0 before the new ones are added, so blank entry
    // lines do not stay in between. Lines that have both remain, and the ticked ones join them.
    lines.removeIf(isEmpty(gmopi.goodno) || gmopi.tradeqty == 0);
    for (const Row& row : *ticked)
        lines.add(pickingLineFor(row));
    // The lines are booked to the first member among them. A line typed here has no member until the save, and must
    // not blank the slip's.
    if (const Row* first = lines.find(!isEmpty(gmopi.ctmno)))
        screen[gmop.ctmno] = (*first)[gmopi.ctmno];
    lines.renumber(gmopi.line_no);
    givePermanentNumbers(screen.document(), pickingDetails());
    addUpPicking(screen);
}

void copyOtherSlip(Screen& screen)
{
    const auto found = screen.choose("gmopsfmt");
    if (!found || found->isEmpty())
        return;
    Rows& lines = screen.lines(gmopi);
    // The question is put if the first line names a requisition; answering no leaves the slip as
    // it was.
    if (!lines.empty() && !lines[0][gmopi.ptradeno].isEmpty() && !screen.ask("Y 已有資料,是否刪除重新抓入"))
        return;
    // A slip that cannot be found and a slip without lines both give empty rows here, and so the
    // same message. Nothing on the screen has been changed up to this point.
    const auto header = screen.db().find(gmop.tradeno, *found);
    const Rows copied = header ? readDocument(screen.db(), *header, pickingDetails())[gmopi] : Rows(gmopi);
    if (copied.empty()) {
        screen.msgbox("S 該申請單無明細資料");
        return;
    }
    // The list holds references, so columns of different types can stand in it without being
    // copied. Slip number and date are left out, and the slip on the screen keeps its own.
    for (const Column& column :
         std::initializer_list<std::reference_wrapper<const Column>>{gmop.ctmno, gmop.psname, gmop.mptype, gmop.remark})
        screen.set(column, header->value(column));
    // The old lines go only now, once there are others to replace them.
    while (!lines.empty())
        lines.removeAt(0);
    for (const Row& line : copied) {
        Row& copy = lines.add(line.asNew());
        // The permanent number belongs to the line of the other slip and must not come along.
        copy[gmopi.pkno] = 0;
    }
    lines.renumber(gmopi.line_no);
    addUpPicking(screen);
}

// clang-format off
RecordScreen pickingSlips(const Opening& opening)
{
    const bool prices = showsPrices(opening);
    // One setting decides both whether the tick appears and how it starts. When it is off, the
    // tick is hidden and unset, so bringInOpenLines passes on a tick that is not set.
    const bool checkInTested = opening.site.settings()[setting::barcodeCheckInOrder.present];
    const auto quantityOf = [](const Row& requested) { return Value(openQuantity(requested)); };
    // Leaving the field 序 fetches the requisition line. The requisition number stands before it
    // because followRequestedLine does nothing until both are filled.
    return {
        .caption = "物品領用管理系統",
        .master = gmop_v,
        .details = pickingDetails(),
        .number = numbering::picking(),
        .search = {"gmopsfmt", Finder::FirstUnlessQuit},
        .browse = {"lookgmobrs"},
        .print = printWith("pgmop"),
        .form = Vertical{
            slipHeader({
                Key{"領用單號", gmop.tradeno, "seekgmop"},
                Code{"會員代號", gmop.ctmno, reference::member()},
                Field{"領用日期", gmop.datadate}.initialFrom(workingDate).todayIfEmpty(),
            }, gmop.ctmno, {
                Field{"領用人員", gmop.psname}, Field{"領用方式", gmop.mptype}.width(30).span(2), br,
                Field{"摘　　要", gmop.remark}.phrase().lines(2).span(3),
            }),
            Lines{gmopi_v, {
                LineNumber{gmopi.line_no},
                Code{"申請單號", gmopi.ptradeno, requisitionNumber()},
                Field{"序", gmopi.ppkno}.width(3).left(followRequestedLine),
                Code{"編組代號", gmopi.groupno, reference::memberGroup()},
                Shown{"編組名稱", reference::memberGroup(), gmopi.groupno}.name("groupname").width(12),
                Code{"品項代號", gmopi.goodno, reference::goods()}.left([](Row& line) {
                    // A line typed by goods code starts at a quantity of 1; one already entered,
                    // say 3, is kept.
                    if (line[gmopi.tradeqty].isZero())
                        line[gmopi.tradeqty] = 1;
                }),
                Shown{"品項名稱", reference::goods(), gmopi.goodno}.name("goodname").width(14),
                ofRequestedLine("預領日期", [](const Row& requested) { return requested[gpreqi.pshipdate]; }),
                ofRequestedLine("應領數", quantityOf).name("openqty").quantity().width(8),
                quantity("實領數", gmopi.tradeqty),
                Shown{"單位", goods.unit, goods.goodno, gmopi.goodno}.width(4),
                Field{"單價", gmopi.saleprice}.price().width(9).visibleIf(prices),
                lineTotal(gmopi.tradeqty, gmopi.saleprice).visibleIf(prices),
                Field{"領用註記", gmopi.rem}.width(20),
            }}.height(10).changed(addUpPicking),
            Horizontal{
                Button{"代未領", bringInOpenLines}.name("bringin").icon("playlist_add").whileEditing(),
                Button{"複製", copyOtherSlip}.name("copyslip").icon("content_copy").whileEditing(),
                Tick{"檢查報到序", checksCheckIn}.initial(checkInTested).visibleIf(checkInTested),
                Stretch{},
                Field{"合計金額", gmop.amount}.amount().width(12).readOnly().visibleIf(prices),
            },
        },
        .prepare = [](Screen& screen, Document& slip) {
            addUpPicking(slip, screen.site().decimals().amount);
            return Verdict();
        },
        .save = [](Screen&, Transaction& tx, Document& slip) {
            // The rule writes the slip through the transaction handed in, so what it writes is
            // kept or rolled back as a whole.
            savePickingSlip(tx, slip);
            return Verdict();
        },
        .remove = [](Screen&, Transaction& tx, Document& stored) {
            deletePickingSlip(tx, stored);
            return Verdict();
        },
        .wording = Wording::OwnSave,
    };
}
// clang-format on

} // namespace

void addRequisitionSlipScreens(Registry& registry)
{
    registry.add("gpreq", requisitions);
    registry.add("gmop", pickingSlips);
}

} // namespace kesta
