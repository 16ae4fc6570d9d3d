// The same requisition for many members, brought in by criteria.

#include "framework/controls/condition_panel.h"
#include "framework/library/member_selection.h"
#include "framework/screens/fee_controls.h"
#include "framework/screens/screens.h"
#include "requisition/rules/batch_requisitions.h"
#include "requisition/rules/group_requisition.h"
#include "requisition/rules/picking.h"
#include "requisition/screens/requisition_screens.h"

namespace kesta {

namespace {

// These columns exist for the criteria form alone. The two kinds need names of their own because
// one form holds both ends of the range.
const TextColumn kindFrom{"kindfrom", 10};
const TextColumn kindTo{"kindto", 10};
const TextColumn birthMonth{"birthmonth", 2};
const TextColumn groupCode{"groupno", 10};
const IntegerColumn sexChoice{"sexchoice"};
const FlagColumn withoutWithdrawn{"nowithdrawn"};

// The lists are shared, not copied: each handler captures its own `Lists`, but all of them point
// to the rows that the two tabs show. Handlers therefore replace the contents through the pointer;
// a new pointer in one copy would leave the tabs on the old rows.
struct Lists {
    std::shared_ptr<Rows> members = std::make_shared<Rows>(Columns{ctm.ctmno, ctm.rem});
    std::shared_ptr<Rows> items = std::make_shared<Rows>(gpreqi);
};

// Replaces the member list with those who meet the criteria and, if a group is given, offers that
// group's goods as the item lines. A refused selection returns before anything is replaced, so the
// earlier list stays.
void bringInMembers(Screen& screen, const Lists& lists)
{
    const auto expiry = screen.range(ctm.atvdate);
    const MemberSelection selection{
        .codes = screen.range(ctm.ctmno),
        .birthMonth = screen[birthMonth],
        .conditions = customConditionsOf(screen),
        .kinds = {screen[kindFrom], screen[kindTo]},
        .expiry = expiry,
        .group = screen[groupCode],
        .parent = screen[ctm.parentno],
        .sex = screen[sexChoice].toInt(),
        .withoutWithdrawn = screen[withoutWithdrawn],
    };
    const auto found = selectMembers(screen.db(), selection);
    if (screen.refuses(found))
        return;
    *lists.members = Rows(lists.members->columns());
    for (const Row& member : screen.db().rows(found->select({ctm.ctmno, ctm.rem})))
        lists.members->add().copyFrom(member);
    const QString group = screen[groupCode];
    if (!group.isEmpty()) {
        Rows& items = *lists.items;
        // Only the first line decides whether there is something to lose. An empty list, or one
        // whose first line has no goods, is filled without asking; otherwise a "no" keeps the
        // items, while the members brought in above stay replaced.
        if (items.empty() || items[0][gpreqi.goodno].isEmpty() ||
            screen.ask("Y 品項明細已有資料,是否依組別品項明細代入")) {
            items = Rows(gpreqi);
            for (const Row& item : groupGoods(screen.db(), group)) {
                Row& line = items.add();
                line[gpreqi.goodno] = item[ctmgpitemg.goodno];
                line[gpreqi.tradeqty] = item[ctmgpitemg.tradeqty];
                line[gpreqi.saleprice] = item[ctmgpitemg.saleprice];
            }
        }
    }
    screen.rewind(*lists.members);
}

// Makes the requisitions from both lists and then either closes the screen or empties the lists
// for the next batch. Cancelling, an error and a refusal all return before the lists are emptied,
// so the clerk's entries are still there.
void save(Screen& screen, const Lists& lists)
{
    // Optional because it is filled inside the try block and read after it. Every catch returns,
    // so it holds an outcome once the code gets past them.
    std::optional<Outcome<QStringList>> made;
    try {
        made = makeBatchRequisitions(screen.site(),
                                     {.group = screen[groupCode], .members = *lists.members, .items = *lists.items});
    } catch (const Cancelled&) {
        return;
    } catch (const Error& error) {
        // Nothing of the batch was written; both lists stay for another try.
        screen.msgbox("S存檔不成功!請重存!\n" + error.message());
        return screen.rewind(*lists.members);
    }
    if (screen.refuses(*made))
        return;
    // A "no" closes the screen. A "yes" goes on to clear members and items, but leaves the
    // criteria as they are.
    if (!screen.ask("Y存檔完成,是否繼續"))
        return screen.accept();
    *lists.members = Rows(lists.members->columns());
    *lists.items = Rows(gpreqi);
}

/// An empty validity date takes that of the line above.
Hook likeLineAbove(const Lists& lists, const DateColumn& column)
{
    // The hook holds the shared rows, so it sees lines that are added later. It keeps only a
    // reference to the column, which must outlive the screen, as the columns of `gpreqi` do.
    return [items = lists.items, &column](Screen&, Row& line) {
        if (!line[column].isEmpty())
            return;
        for (int index = 1; index < items->size(); ++index) {
            if (&(*items)[index] == &line)
                line[column] = (*items)[index - 1][column];
        }
    };
}

// clang-format off
Element criteria(const Lists& lists)
{
    // The form starts with the third choice of sex, "全部", and with an expiry range open to the
    // highest date. The button's handler takes its own copy of `lists`, as the reference passed in
    // is gone by the time it is clicked.
    const QStringList months{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    return Form{
        RangeField{"會員代號 從", reference::member()}, br,
        Horizontal{List{"會員類別 從", kindFrom, ckind.ckindno}, Label{"至"}, List{"", kindTo, ckind.ckindno}}, br,
        RangeField{"到期日期 從", ctm.atvdate}.toHighest(), br,
        List{"生日月份", birthMonth, months}, br,
        Options{"性別", sexChoice, {"男", "女", "全部"}}.initial(3), br,
        Code{"組別代號", groupCode, reference::memberGroup()}.withName(), br,
        Code{"上層關係", ctm.parentno, reference::member()}.withName(), br,
        Horizontal{
            Tick{"排除退會", withoutWithdrawn}, Stretch{},
            Button{"帶入會員", [lists](Screen& screen) { bringInMembers(screen, lists); }}.icon("group_add"),
        },
    };
}

// Puts the criteria above two tabs, one for members and one for items. The dialog has no foot of
// its own, since saving and quitting have their buttons inside the form.
Dialog batchRequisitions(const Opening& opening)
{
    // Read once as the screen opens; it decides whether the unit price and the line total are
    // shown.
    const bool prices = opening.site.settings()[setting::requisitionShowsPrices];
    const Lists lists;
    // Uses the rounding of lineAmount with the site's decimals for amounts, so a line shows the
    // figure that the header totals add up. It is worked out from the line and has no column of
    // its own.
    const auto total = [](Screen& screen, Row& line) {
        return Value(lineAmount(line, gpreqi.tradeqty, gpreqi.saleprice, screen.site().decimals().amount));
    };
    return {
        .caption = "整批申請單建立系統",
        .form = Vertical{
            Horizontal{criteria(lists), ConditionPanel{}, Stretch{}},
            Tabs{
                {"會員明細", Lines{lists.members, {
                    Code{"會員代號", ctm.ctmno, reference::member()},
                    Shown{"會員名稱", reference::member(), ctm.ctmno}.name("ctmname").width(12),
                    Shown{"電話", ctm.tel1, ctm.ctmno, ctm.ctmno}.width(12),
                    Shown{"地址", ctm.addressc, ctm.ctmno, ctm.ctmno}.width(26),
                    Shown{"入會日期", ctm.indate, ctm.ctmno, ctm.ctmno},
                    Shown{"有效止日", ctm.atvdate, ctm.ctmno, ctm.ctmno},
                    Field{"備註", ctm.rem}.width(24),
                }}.name("members").height(8)},
                {"品項名細", Lines{lists.items, {
                    Code{"品項代號", gpreqi.goodno, reference::goods()},
                    Shown{"品項名稱", reference::goods(), gpreqi.goodno}.name("goodname").width(14),
                    Field{"數量", gpreqi.tradeqty}.quantity().width(8),
                    Shown{"單位", goods.unit, goods.goodno, gpreqi.goodno}.width(4),
                    Field{"單價", gpreqi.saleprice}.price().width(9).visibleIf(prices),
                    Shown{"總價", total}.name("linetotal").amount().width(10).visibleIf(prices),
                    Field{"有效起日", gpreqi.bvdate}.entered(likeLineAbove(lists, gpreqi.bvdate)),
                    Field{"有效止日", gpreqi.evdate}.entered(likeLineAbove(lists, gpreqi.evdate)),
                    Field{"領用註記", gpreqi.gprem}.width(20),
                }}.name("items").height(8)},
            },
            Horizontal{
                Stretch{},
                batchSaveButton([lists](Screen& screen) { save(screen, lists); }), batchQuitButton(),
            },
        },
        .foot = Dialog::Foot::None,
        .window = {.placement = Placement::Window},
    };
}
// clang-format on

} // namespace

void addBatchRequisitionScreen(Registry& registry)
{
    registry.add("gpreqall", batchRequisitions);
}

} // namespace kesta
