// The open to-do list `wkregistry`: every item not yet closed, newest first, coloured by urgency. Clicking an item's
// 結案 box opens `newwkmsg` on it, and the list is read again afterwards.

#include "crm/rules/todo_items.h"
#include "crm/screens/crm_screens.h"
#include "framework/controls/pick_list.h"
#include "framework/printing/adjust_window.h"
#include "framework/screens/screens.h"

#include <QColor>

namespace kesta {

namespace {

const DateColumn todayBox{"today"};
const IntegerColumn daysBox{"days"};
const TextColumn subjectBox{"subject", 120};
const TextColumn kindBox{"kind", 30};
const TextColumn handlerBox{"handler", 10};

/// A colour written "r,g,b"; invalid when it is not.
QColor colourOf(const QString& text)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 3)
        return {};
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return {};
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

/// The colours are the screen's properties `prgb0` to `prgb9`, which its site program may set.
QColor urgencyShade(Screen& screen, const Row& item)
{
    const int colour = urgencyColour(item[wkmsg.impmark].toInt());
    const QVariant set = screen.property(qPrintable(QString("prgb%1").arg(colour)));
    const QColor chosen = set.isValid() ? colourOf(set.toString()) : QColor();
    return chosen.isValid() ? chosen : colourOf(defaultUrgencyColours()[colour]);
}

/// The list, which fetches the items as it scrolls.
using ItemList = std::shared_ptr<PickList*>;

void readItems(Screen& screen, const ItemList& list)
{
    // clang-format off
    (*list)->show(openTodoItems({
        .handler = screen[handlerBox],
        .subjectPart = screen[subjectBox],
        .kindPart = screen[kindBox],
        .daysAgo = screen[daysBox].toInt(),
    }, screen.today()));
    // clang-format on
    // Like a picker, the list reads on a page at a time as it scrolls, and counts its items only when End is pressed:
    // counting every open item at each reading took longer than all the rest of it.
    (*list)->setCurrentRow(0);
}

/// Opens the edit dialog on the item, and reads the list again afterwards.
void closeItem(Screen& screen, const ItemList& list)
{
    const auto item = (*list)->chosen();
    if (!item)
        return;
    screen.open("newwkmsg", {.row = *item, .mode = Mode::Edit});
    readItems(screen, list);
}

// clang-format off
Fields itemColumns()
{
    return {
        Tick{"結案", wkmsg.okmark},
        Field{"處理狀況", wkmsg.msgtype}.width(10),
        Field{"日    期", wkmsg.tradedate},
        Field{"時間", wkmsg.tradetime}.width(8),
        Field{"待辦單號", wkmsg.tradeno}.width(12),
        Shown{"建檔人員", sales.salesname, sales.salesno, wkmsg.tsalesno}.width(10),
        Shown{"處理人員", sales.salesname, sales.salesno, wkmsg.salesno}.width(10),
        Field{"待辦主旨", wkmsg.wksub}.width(30),
        Shown{"待辦內容", [](const Row& item) { return item[wkmsg.wkmemo].left(100); }}.width(40),
    };
}

Dialog openItems()
{
    const auto list = std::make_shared<PickList*>(nullptr);
    const auto makeList = [list](Screen& screen) {
        auto& made = screen.adopt(std::make_unique<PickList>(screen, itemColumns(), [&screen, list] {
            screen.act([&screen, list] { closeItem(screen, list); });
        }));
        made.shadeRows([&screen](const Row& item) { return urgencyShade(screen, item); });
        made.widget().setObjectName("wkmsg");
        *list = &made;
        return &made.widget();
    };
    return {
        .caption = "待辦事項查詢系統",
        .form = Vertical{
            Form{
                Field{"今天日期", todayBox}.initialFrom(workingDate), Field{"查詢天數", daysBox}.width(4),
                    List{"處理人員", handlerBox, sales.salesno, sales.salesno, sales.salesname}.orTyped(), br,
                Field{"待辦主旨", subjectBox}.width(40).span(2), Field{"待辦類別", kindBox}.width(20),
            },
            Custom{makeList},
        },
        .foot = Dialog::Foot::None,
        .buttons = {
            Button{"結案\\<K", [list](Screen& screen) { closeItem(screen, list); }}.icon("task_alt").name("okmarkbtn").tip("開啟所選待辦事項，可結案或修改"),
            Button{"查詢資料", [list](Screen& screen) { readItems(screen, list); }}.icon("search"),
            Button{"程式調整", [](Screen& screen) { adjustScreenProgram(screen.site(), &screen, screen.name()); }}
                .icon("tune").name("showbtn").visibleIf([](Screen& screen) { return !screen.settings()[setting::hideAdjustButtons]; }),
            Button{"結束作業", [](Screen& screen) { screen.quit(); }}.icon("exit_to_app").name("quitbtn").unchecked(),
        },
        .opened = [list](Screen& screen) { readItems(screen, list); },
    };
}
// clang-format on

} // namespace

void addTodoList(Registry& registry)
{
    registry.add("wkregistry", openItems);
}

} // namespace kesta
