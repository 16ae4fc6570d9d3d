/*
 * Shows the rentable goods as pages of tiles and defines the two dialogs that lend one item or
 * take it back. The page buttons, the page counter and the tile widgets share one Board: a turn
 * fetches a page, show() writes it into the existing tiles and then refreshes the screen. The two
 * dialogs share their columns, start() for the first values and store() for saving; they differ in
 * their form, their numbering and the rule that store() runs. Both start from the item, member and
 * rental slip in the opening arguments.
 */
#include "rentals/rules/rental_board.h"
#include "framework/controls/extras.h"
#include "framework/controls/theme.h"
#include "framework/screens/own_save.h"
#include "rentals/rules/rental_slips.h"
#include "rentals/screens/rental_fields.h"
#include "rentals/screens/rentals_screens.h"

#include <QFrame>
#include <QGridLayout>

namespace kesta {

namespace {

constexpr int tilesAcross = 8;

const TextColumn boardKind{"kindno", 10};

// State of one open board, held by shared_ptr because the hooks and widgets that use it outlive
// rentalBoard(). `page` is the page on view and the starting point of the next turn; `tiles` is
// filled once and keeps the same objects from then on.
struct Board {
    BoardPage page;
    std::vector<std::shared_ptr<RentalTile>> tiles;
};

void show(Screen& screen, Board& board, const BoardPage& page)
{
    board.page = page;
    // Runs over all tiles, not just the items: with 40 items on the page, tiles 40 and up must be
    // emptied, or they would keep the goods of the page before.
    for (int n = 0; n < tilesPerPage; ++n) {
        RentalTile& tile = *board.tiles[n];
        // Clears every member but the colour, and does so in the same object, since the widget was
        // made from this pointer.
        tile = {.colour = tile.colour};
        if (n >= page.items.size())
            continue;
        const Row& item = page.items[n];
        tile.goodsCode = item[goods.goodno];
        tile.goodsName = item[goods.goodname];
        tile.memberCode = item[goods.ctmno];
        tile.memberName = item[ctm.ctmname];
        tile.slipNumber = item[goods.btradeno];
        tile.dueDate = item[goods.bedate];
        // The goods row carries the number of the slip it is lent on; without one the item is
        // free.
        tile.isFree = tile.slipNumber.isEmpty();
    }
    screen.refresh();
}

// Makes the hook of a page button or of the kind list. The kind is read when the hook runs, so a
// turn follows the list as it stands then. If turnPage gives no page, the board stays as it is and
// `atEnd` is shown.
Hook turning(const std::shared_ptr<Board>& board, PageTurn turn, QString atEnd = {})
{
    return [board, turn, atEnd](Screen& screen) {
        const auto page = turnPage(screen.db(), screen[boardKind].left(10), board->page, turn);
        if (page)
            show(screen, *board, *page);
        else
            screen.msgbox(atEnd);
    };
}

/// The tiles, eight by seven, on a panel of their own.
Element tilePanel(const std::shared_ptr<Board>& board)
{
    return Custom{[board](Screen& screen) {
        auto* panel = new QFrame;
        panel->setObjectName("tiles");
        // Without this the panel would not paint its own palette, and the one-pixel gaps between
        // the tiles would not show the workspace colour.
        panel->setAutoFillBackground(true);
        panel->setPalette(QPalette(colour::workspace));
        auto* grid = new QGridLayout(panel);
        // 56 tiles of the framework's size just fit the height of 1366x768.
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(1);
        // Fills row by row: tile 10 goes to row 10 / 8 = 1 and column 10 % 8 = 2, both counted
        // from zero.
        for (int n = 0; n < tilesPerPage; ++n)
            grid->addWidget(gobj(board->tiles[n]).make(screen).body, n / tilesAcross, n % tilesAcross);
        return panel;
    }};
}

// clang-format off
Dialog rentalBoard()
{
    auto board = std::make_shared<Board>();
    for (int n = 0; n < tilesPerPage; ++n)
        board->tiles.push_back(std::make_shared<RentalTile>());
    const Compute counter = [board](Screen&) {
        return Value(QString("目前頁數:%1/%2").arg(board->page.number).arg(board->page.pages));
    };
    return {
        .caption = "租還管制管理系統",
        .form = Vertical{
            Horizontal{
                List{"貨品類別", boardKind, kind.kindno}.changed(turning(board, PageTurn::First)),
                Label{counter}, Stretch{},
                Button{"最前\\<I", turning(board, PageTurn::First)}.name("firstbtn").icon("first_page"),
                Button{"上頁\\<J", turning(board, PageTurn::Previous, "S 已為最前頁")}.name("prevbtn").icon("chevron_left"),
                Button{"下頁\\<K", turning(board, PageTurn::Next, "S 已為最後頁")}.name("nextbtn").icon("chevron_right"),
                Button{"最後\\<L", turning(board, PageTurn::Last)}.name("lastbtn").icon("last_page"),
                Button{"離開\\<C", [](Screen& screen) { screen.quit(); }}.name("exitbtn").icon("logout").unchecked(),
            },
            tilePanel(board),
        },
        .foot = Dialog::Foot::None,
        .opened = [board](Screen& screen) { show(screen, *board, *turnPage(screen.db(), {}, {}, PageTurn::First)); },
        .window = {.placement = Placement::Window},
    };
}
// clang-format on

// The one-item dialogs

const TextColumn itemNumber{"tradeno", 10};
const TextColumn itemMember{"ctmno", 10};
const TextColumn itemGoods{"goodno", 20};
const TextColumn itemRental{"otradeno", 10};
const DateColumn itemDate{"tradedate"};
const DateColumn itemDue{"pretdate"};
const MemoColumn itemRemark{"rem"};

// The rental slip number travels in `more`, which may be empty. It must hold exactly a QString, as
// any_cast throws on any other type.
QString slipOf(const Arguments& arguments)
{
    return arguments.more.has_value() ? std::any_cast<QString>(arguments.more) : QString();
}

// The box is read-only if the program gives the number. Otherwise a typed number is checked in the
// box, where an empty one passes; store() checks again. The check keeps a reference to
// `numbering`, which must therefore outlive the dialog.
Field numberBox(const Site& site, QString caption, const Numbering& numbering)
{
    Field box = Field{std::move(caption), itemNumber};
    if (isAutomatic(site, numbering))
        return box.readOnly();
    return box.check([&numbering](Screen& screen) -> Verdict {
        const QString number = screen[itemNumber].trimmed();
        if (number.isEmpty())
            return {};
        return checkNewNumber(screen.db(), *numbering.key, number);
    });
}

void start(Screen& screen, const Numbering& numbering)
{
    // The lending form has no box for itemRental and the return form none for itemDue, yet store()
    // reads both, so all columns are provided before they are used.
    for (const Column* column : std::initializer_list<const Column*>{&itemNumber, &itemMember, &itemGoods, &itemRental,
                                                                     &itemDate, &itemDue, &itemRemark})
        screen.provide(*column);
    // Only a preview: the number is really taken in store(), and may be another by then.
    if (isAutomatic(screen.site(), numbering))
        screen[itemNumber] = peekNumber(screen.site(), numbering);
    screen[itemGoods] = screen.arguments().key;
    screen[itemMember] = screen.arguments().member.trimmed();
    screen[itemRental] = slipOf(screen.arguments());
    screen[itemDate] = screen.today();
}

/// Says so and closes the dialog, without a result, so that the tile shows the item as it stands.
Verdict itemChanged(Screen& screen, const Verdict& verdict)
{
    screen.msgbox(verdict.message());
    screen.quit();
    return {};
}

/// Stores the slip, in whose transaction it takes the number if the program gives it: a refusal leaves the number to
/// the next slip. An item that has changed elsewhere meanwhile is told before, and again in the transaction.
Verdict store(Screen& screen, const Numbering& numbering, Verdict (*rule)(Transaction&, const OneItem&))
{
    // The rule passed in also selects the check: taking back needs the item still lent on this
    // slip, lending needs it free.
    const Verdict stands = rule == takeBackOneItem ? isStillLentOn(screen.db(), screen[itemGoods], screen[itemRental])
                                                   : isStillFree(screen.db(), screen[itemGoods]);
    if (stands.refused())
        return itemChanged(screen, stands);
    const bool numbered = isAutomatic(screen.site(), numbering);
    if (!numbered) {
        if (const Verdict typed = checkNewNumber(screen.db(), *numbering.key, screen[itemNumber]); typed.refused())
            return typed;
    }
    OneItem slip{
        .number = screen[itemNumber],
        .item = screen[itemGoods],
        .member = screen[itemMember],
        .rentalSlip = screen[itemRental],
        .store = defaultStore(screen.settings()),
        .date = screen[itemDate],
        .due = screen[itemDue],
        .remark = screen[itemRemark],
    };
    Verdict verdict;
    std::optional<Refusal> runOut;
    const bool written = tryToSave(screen, [&] {
        Transaction tx(screen.db());
        if (numbered) {
            const auto number = takeNumber(tx, screen.site(), numbering);
            // Leaves before the rule runs and without a commit; the refusal is carried out through
            // `runOut`, as the lambda itself returns nothing.
            if (number.refused())
                return void(runOut = number.refusal());
            slip.number = *number;
        }
        verdict = rule(tx, slip);
        if (!verdict.refused())
            tx.commit();
    });
    // Must come before the other outcomes: the rule has not run in this case, so `verdict` still
    // reads as accepted.
    if (runOut)
        return *runOut;
    if (verdict.refused())
        return itemChanged(screen, verdict);
    // If the box showed 12 and another slip took 12 first, this slip was stored under the number
    // taken in the transaction, and the screen must now say that one.
    if (written)
        screen[itemNumber] = slip.number;
    if (!written)
        screen.quit();
    return {};
}

// clang-format off
Dialog oneItemRental(const Opening& opening)
{
    // Static, because the lambdas below use it without capturing it and numberBox keeps a
    // reference to it, both after this function has returned.
    static const Numbering numbering = numbering::rental();
    return {
        .caption = "借貨資料建立",
        .form = Form{
            numberBox(opening.site, "租借單號", numbering), br,
            Code{"會員代號", itemMember, reference::member()}, memberName(itemMember), br,
            Field{"租借日期", itemDate}.todayIfEmpty(), Field{"預計歸還日", itemDue}, br,
            Span{2, Field{"備        註", itemRemark}.lines(2).phrase("備註")}, br,
            Field{"租借貨品", itemGoods}.readOnly(),
        },
        .accept = [](Screen& screen) -> Verdict {
            // Only lending checks this, since here the member can be typed, while the return form
            // shows it read-only.
            if (screen[itemMember].trimmed().isEmpty())
                return Refusal{"S 會員代號未輸入,請檢查"};
            return store(screen, numbering, lendOneItem);
        },
        .opened = [](Screen& screen) { start(screen, numbering); },
    };
}

Dialog oneItemReturn(const Opening& opening)
{
    static const Numbering numbering = numbering::rentalReturn();
    return {
        .caption = "還貨單資料建立",
        .form = Form{
            numberBox(opening.site, "歸還單號", numbering), br,
            Field{"會員代號", itemMember}.readOnly(), memberName(itemMember), br,
            Field{"歸還日期", itemDate}.todayIfEmpty(), br,
            Span{2, Field{"備　　註", itemRemark}.lines(2).phrase("備註")}, br,
            Field{"租借貨品", itemGoods}.readOnly(), Field{"租借單號", itemRental}.readOnly(),
        },
        .accept = [](Screen& screen) { return store(screen, numbering, takeBackOneItem); },
        .opened = [](Screen& screen) { start(screen, numbering); },
    };
}
// clang-format on

} // namespace

void addRentalBoard(Registry& registry)
{
    registry.add("brcontrol", rentalBoard);
    registry.add("borrowadd", oneItemRental);
    registry.add("retboradd", oneItemReturn);
}

} // namespace kesta
