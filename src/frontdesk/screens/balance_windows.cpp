// The small windows of the console: a member's open charge lines and payment lines, and the stock of the goods.

#include "framework/screens/screens.h"
#include "schema/kd/codes.h"
#include "schema/kd/goods.h"
#include "schema/kd/members.h"
#include "schema/mq/charges.h"
#include "schema/mq/payments.h"

namespace kesta {

namespace {

const TextColumn memberCode{"member", 10};
const TextColumn memberName{"membername", 50};
const TextColumn memberMobile{"membermobile", 20};
// Worked out for each line in `unpaidLines` and not read from the charge table.
const NumberColumn openBalance{"openbalance", 14, 2};
const TextColumn goodsCode{"goodscode", 20};
const TextColumn warehouseCode{"warehouse", 10};

/// A list that shows one blank row while it has nothing to show.
void fill(Rows& list, Rows rows)
{
    list = std::move(rows);
    // The blank row goes into the list itself, so a caller that wants to know whether anything was
    // found must test its rows before calling this.
    if (list.empty())
        list.add();
}

// clang-format off
/// unpaylist: the member's charge lines that are not closed.
Dialog unpaidLines(const Opening& opening)
{
    const QString code = opening.arguments.key.trimmed();
    // The form and the `opened` hook hold the same rows through the shared pointer, so what the
    // hook fills in after this function has returned reaches the list on screen.
    auto lines = std::make_shared<Rows>(Columns{chargei.tradeno, chargei.itemno, chargei.exdate, chargei.amount,
                                                chargei.rem, chargei.payamo, openBalance});
    return {
        .caption = "會員未繳明細資料",
        .form = Vertical{
            Form{
                Field{"會員代號", memberCode}.readOnly(), Field{"會員名稱", memberName}.readOnly(),
                Field{"行動電話", memberMobile}.readOnly(),
            },
            Lines{lines, {
                Field{"收費單號", chargei.tradeno}, Field{"科目代號", chargei.itemno},
                Shown{"科目名稱", reference::feeItem(), chargei.itemno}, Field{"預計收款日", chargei.exdate},
                Field{"金額", chargei.amount}.amount(), Field{"摘要", chargei.rem}.width(20),
                Field{"已收金額", chargei.payamo}.amount(), Field{"目前未收", openBalance}.amount(),
            }}.name("lines").readOnly().height(12),
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = "結束",
        .opened = [code, lines](Screen& screen) {
            // A filter that lets no row through gives an empty set with the columns of the list,
            // `openBalance` among them, so the rows added below can take the computed balance.
            // Without a member code it stays empty and `fill` shows one blank row.
            Rows rows = lines->filtered([](const Row&) { return false; });
            if (!code.isEmpty()) {
                screen[memberCode] = code;
                screen[memberName] = screen.db().lookUp(ctm.ctmname, ctm.ctmno == code);
                screen[memberMobile] = screen.db().lookUp(ctm.motel2, ctm.ctmno == code);
                for (const Row& line : screen.db().rows(from(chargei)
                                                            .where(chargei.ctmno == code && chargei.clsmark != 1)
                                                            .orderBy({chargei.exdate}))) {
                    Row& row = rows.add();
                    row.copyFrom(line);
                    // A charge of 1000 with 300 paid so far shows 700 still open.
                    row[openBalance] = line[chargei.amount] - line[chargei.payamo];
                }
            }
            fill(*lines, std::move(rows));
        },
        .window = {.placement = Placement::Dialog},
    };
}

// Used both on opening and by the query button, so the two list payments in the same order.
Rows paymentLines(const Reader& db, const Condition& where)
{
    return db.rows(from(paychai).where(where).orderBy({SortKey(paychai.datadate, true)}));
}

/// paychailist: payment lines of one member, or of everybody within the dates.
Dialog paidLines(const Opening& opening)
{
    const QString code = opening.arguments.key.trimmed();
    auto lines = std::make_shared<Rows>(paychai);
    const auto query = [lines](Screen& screen) {
        // The date range applies in every query, and the member narrows it only when the box holds
        // a code. A box with nothing but spaces counts as empty.
        Condition where = screen.within(paychai.datadate);
        if (!screen[ctm.ctmno].trimmed().isEmpty())
            where = where && paychai.ctmno == screen[ctm.ctmno].trimmed();
        Rows rows = paymentLines(screen.db(), where);
        // Tested before `fill`, which would add its blank row and make the list look found.
        if (rows.empty())
            screen.msgbox("S查無資料");
        fill(*lines, std::move(rows));
    };
    return {
        .caption = "會員繳費明細資料",
        .form = Vertical{
            Form{
                Code{"會員代號", ctm.ctmno, reference::member()}, Field{"", memberName}.readOnly().width(20), br,
                RangeField{"繳款日期 從", paychai.datadate}.toToday(),
                Button{"查詢", query}.name("query").icon("search"),
            },
            Lines{lines, {
                Field{"繳費日期", paychai.datadate}, Field{"繳費單號", paychai.cashino},
                Field{"收費單號", paychai.tradeno}, Field{"科目代號", paychai.itemno},
                Shown{"科目名稱", reference::feeItem(), paychai.itemno}, Field{"預計收款日", paychai.exdate},
                Field{"本次繳款", paychai.tpay}.amount(),
            }}.name("lines").readOnly().height(12),
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = "結束",
        .opened = [code, lines](Screen& screen) {
            screen[ctm.ctmno] = code;
            screen[memberName] = code.isEmpty() ? QString() : screen.db().lookUp(ctm.ctmname, ctm.ctmno == code);
            // On opening, a member's payments are listed whatever their date, as the range is used
            // only by the query button. Without a member the list starts blank instead of reading
            // the payments of everybody.
            fill(*lines, code.isEmpty() ? Rows(paychai) : paymentLines(screen.db(), paychai.ctmno == code));
        },
        .window = {.placement = Placement::Dialog},
    };
}

// Both filters match from the start of the code, so item "A1" finds A1, A10 and A1B, and an empty
// filter does not narrow the result. The left join keeps stock whose item has no goods record,
// which an inner join would drop.
Rows stockRows(const Reader& db, const QString& warehouse, const QString& item)
{
    Condition where;
    if (!warehouse.isEmpty())
        where = startsWith(dgoods.stno, warehouse);
    if (!item.isEmpty())
        where = where && startsWith(dgoods.goodno, item);
    return db.rows(from(dgoods)
                       .select({dgoods.stno, dgoods.goodno, dgoods.quantity})
                       .leftJoin(goods, goods.goodno == dgoods.goodno)
                       .with({goods.goodname, goods.listprice})
                       .where(where)
                       .orderBy({dgoods.goodno}));
}

/// lookgqty: how much of each item lies in each warehouse.
Dialog stockByWarehouse(const Opening&)
{
    auto lines = std::make_shared<Rows>(Columns{dgoods.stno, dgoods.goodno, dgoods.quantity, goods.goodname, goods.listprice});
    // What is typed in the two boxes takes effect only here, when the button is pressed, and
    // spaces around it are dropped.
    const auto reload = [lines](Screen& screen) {
        *lines = stockRows(screen.db(), screen[warehouseCode].trimmed(), screen[goodsCode].trimmed());
        screen.rewind(*lines);
    };
    // Activating a line just closes the window; the line chosen is not handed to the opener.
    const auto close = [](Screen& screen, Row&) { screen.quit(); };
    return {
        .caption = "品項庫存瀏覽視窗",
        .form = Vertical{
            Form{
                Code{"品項代號", goodsCode, reference::goods()}.withName(), br,
                Code{"庫別代號", warehouseCode, reference::warehouse()}.withName().anyCode(),
                Button{"代入庫存資料", reload}.name("reload").icon("refresh"),
            },
            Lines{lines, {
                Field{"品項代號", dgoods.goodno}, Field{"品項名稱", goods.goodname},
                Field{"庫別代號", dgoods.stno}, Shown{"庫別名稱", reference::warehouse(), dgoods.stno},
                Field{"目前庫存", dgoods.quantity}.quantity(), Field{"標準售價", goods.listprice}.price(),
            }}.name("lines").readOnly().height(14).activated(close),
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = "結束",
        .opened = [lines](Screen& screen) {
            *lines = stockRows(screen.db(), {}, {});
            // The list has just been filled with the stock of all items and warehouses, so the
            // cursor goes to the item box, where the clerk can narrow it.
            screen.focus(goodsCode);
        },
        .window = {.placement = Placement::Dialog},
    };
}
// clang-format on

} // namespace

// The console's command buttons open these windows by the same ids, so an id changed here must
// change there too. The first two take the member code from the `key` argument, and the stock
// window ignores its arguments.
void addBalanceWindows(Registry& registry)
{
    registry.add("unpaylist", unpaidLines);
    registry.add("paychailist", paidLines);
    registry.add("lookgqty", stockByWarehouse);
}

} // namespace kesta
