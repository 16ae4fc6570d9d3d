// The front desk's use of a member's tickets: numbers scanned or typed, a package's tickets picked, an expired ticket
// surcharged, and one collection stored on confirmation.

#include "framework/controls/extras.h"
#include "framework/controls/theme.h"
#include "framework/library/numbering.h"
#include "framework/screens/screens.h"
#include "schema/schema.h"
#include "tickets/rules/collection.h"
#include "tickets/rules/desk.h"
#include "tickets/rules/ticket_rules.h"
#include "tickets/rules/till.h"
#include "tickets/screens/tickets_screens.h"

#include <QtWidgets>

namespace kesta {

namespace {

// Keeps the tickets taken in one Entries object shared by the dialog's closures, and stores
// nothing of the collection until 確定 is pressed. Typed or scanned text goes through enter, which
// looks it up and hands it to takeSingle or takePackage; both end in take, which appends to
// Entries and fills the boxes from that ticket. confirm then passes the gathered tickets through
// collectableTickets, builds one document from them and the boxes, and saves it in a transaction
// before clear empties the desk. The layout setting decides which boxes show, and also which are
// reset and saved.
const TextColumn entered{"entered", 20};
const TextColumn collector{"collector", 10};
const DateColumn boughtOn{"boughton"};
const DateColumn validUntil{"validuntil"};
const MemoColumn numberList{"numberlist"};

/// The tickets taken so far, as they were accepted, and their numbers in the order taken.
struct Entries {
    // Later tickets are checked against this list, and confirm collects from it, while numbers
    // serves the display and the count. take appends to both, so equal positions mean the same
    // ticket.
    std::vector<TicketRef> tickets;
    QStringList numbers;
};
using SharedEntries = std::shared_ptr<Entries>;

// True gives the pick lists with the staff and course boxes, false the equipment tiles. It is read
// once as the dialog is built and handed on, so that building, clearing and saving agree on the
// layout.
bool withListLayout(const Settings& settings)
{
    return settings[setting::bookingModule];
}

// Three numbers taken give 共3張, and a cleared desk gives 共0張.
QString countText(const Entries& entries)
{
    return "共" + QString::number(entries.numbers.size()) + "張";
}

// Checks nothing itself, so callers must have had the ticket accepted first. The memo lists every
// number while the boxes show the latest ticket: after A1 and then A2 it reads "A1,A2", with the
// type and dates of A2.
void take(Screen& screen, Entries& entries, const Row& ticket)
{
    entries.tickets.push_back(deskTicketRef(screen.settings(), ticket));
    entries.numbers += ticket[tpubitem.tnum].trimmed();
    screen[numberList] = entries.numbers.join(',');
    // confirm stores the member from this box, so the ticket taken last sets the member of the
    // collection.
    screen[tbitem.ctmno] = ticket[tpubitem.ctmno].trimmed();
    screen[tbitem.ticketno] = ticket[tpubitem.ticketno].trimmed();
    screen[boughtOn] = ticket[tpubitem.salesdate];
    screen[validUntil] = ticket[tpubitem.usedate];
}

/// The surcharge window, which stores its payment at once; whether it took anything.
bool paySurcharge(Screen& screen, const QString& number, int daysOver)
{
    const TillRequest request{.surchargedTicket = number, .proposed = expiredSurcharge(screen.settings(), daysOver)};
    const std::optional<Result> paid = screen.open("getmoney4", {.more = request});
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so a closed window and an unexpected result both count as nothing taken.
    const auto* taken = paid ? std::any_cast<Decimal>(&paid->more) : nullptr;
    return taken && !taken->isZero();
}

// A refusal ends the entry, whereas a warning is shown and the entry goes on. The surcharge comes
// last, so that no money is asked for on a ticket that is refused.
void takeSingle(Screen& screen, Entries& entries, const Row& ticket)
{
    const DeskTicketCheck check = checkDeskTicket(screen.settings(), ticket, entries.tickets, screen.today());
    if (!check.refusal.isEmpty())
        return void(screen.msgbox(check.refusal));
    if (!check.warning.isEmpty())
        screen.msgbox(check.warning);
    // Zero days skip the window through the short circuit. With 3 days over, the window opens, and
    // the ticket is taken only if a payment other than zero comes back.
    if (check.surchargeDays > 0 && !paySurcharge(screen, ticket[tpubitem.tnum].trimmed(), check.surchargeDays))
        return;
    take(screen, entries, ticket);
}

// Offers the tickets found and goes on with those ticked. Messages do not stop the taking: what
// takePackageTickets lists as taken is added after they have been shown.
void takePackage(Screen& screen, Entries& entries, const Rows& tickets)
{
    const std::optional<Result> picked = screen.open("looktpubitem", {.rows = tickets});
    const auto* ticked = picked ? std::any_cast<Rows>(&picked->more) : nullptr;
    // Null both when the picker gave no result and when its payload is not Rows; the entries then
    // stay as they are.
    if (!ticked)
        return;
    const PackageTaking taking = takePackageTickets(screen.settings(), *ticked, entries.tickets, screen.today());
    for (const QString& message : taking.messages)
        screen.msgbox(message);
    for (const Row& ticket : taking.taken)
        take(screen, entries, ticket);
}

void enter(Screen& screen, Entries& entries, const QString& typed)
{
    // Cut to the 20 characters of the entry box before trimming, so text that is blank within them
    // ends here without a look-up.
    const QString text = typed.left(20).trimmed();
    if (text.isEmpty())
        return;
    const PackageLookup found =
        lookUpPackage(screen.db(), text, PackagePurpose::Collection, deskTicketRead(screen.db()));
    // Reads tickets[0] directly, and so relies on lookUpPackage giving at least one row whenever
    // isTicketNumber is set.
    if (found.isTicketNumber) {
        screen.tookLookUps(found.tickets[0], ticket.ticketno, tpubitem.ticketno);
        screen.tookLookUps(found.tickets[0], ctm.ctmno, tpubitem.ctmno);
        takeSingle(screen, entries, found.tickets[0]);
    } else if (found.tickets.empty())
        screen.msgbox("S 查無此票卷號碼，請重新確認");
    else
        takePackage(screen, entries, found.tickets);
    // Reached whether the ticket was taken, refused or not found, so that the next scan lands in
    // the entry box.
    screen.focus(entered);
}

void clear(Screen& screen, Entries& entries, bool listLayout)
{
    // Empties the shared object in place. The count button and the dialog's closures hold pointers
    // to it, so a new object would leave them showing and using the old one.
    entries = {};
    screen[numberList] = QString();
    screen[tbitem.ctmno] = QString();
    screen[tbitem.ticketno] = QString();
    screen[boughtOn] = Date();
    screen[validUntil] = Date();
    // The touch layout keeps its equipment for the next collection. The date and the collector are
    // kept in both layouts.
    if (listLayout) {
        screen[tbitem.goodno] = QString();
        screen[tbitem.tsalesno] = QString();
        screen[tbitem.schjno] = QString();
    }
    screen.focus(entered);
}

/// The number typed for the collection, or "" where the series gives it in the save.
std::optional<QString> collectionNumber(Screen& screen)
{
    // An empty string is still a value and lets confirm go on; no value at all, as returned below,
    // makes it stop.
    if (isAutomatic(screen.site(), numbering::ticketCollection()))
        return QString();
    const std::optional<Result> typed = screen.open("gettbackno");
    // A closed window and a blank number end alike, with the entries untouched, so that confirm
    // can be pressed again.
    if (!typed || typed->key.trimmed().isEmpty()) {
        screen.msgbox("S 請輸入回收單號");
        return {};
    }
    return typed->key.trimmed();
}

// Asks for the number only once there are tickets to collect, and opens the transaction only after
// that, so that no window waits for the user while it is open.
void confirm(Screen& screen, Entries& entries, bool listLayout)
{
    if (entries.tickets.empty()) {
        screen.msgbox("S 票券號碼不可為空白");
        return screen.focus(entered);
    }
    // Entries holds references rather than rows, so the rows to store are obtained here, at the
    // moment of confirming. If none come back, the desk keeps its entries.
    const Rows tickets = collectableTickets(screen.db(), screen.settings(), entries.tickets, screen.today());
    if (tickets.empty())
        return void(screen.msgbox("S 無可回收票卷資料，請確認"));
    const std::optional<QString> number = collectionNumber(screen);
    if (!number)
        return;
    // Staff and course are read only where the layout shows their boxes; otherwise they are passed
    // empty.
    Document collection = deskCollection(tickets, {
                                                      .date = screen[tbitem.datadate],
                                                      .collector = screen[collector],
                                                      .member = screen[tbitem.ctmno],
                                                      .equipment = screen[tbitem.goodno],
                                                      .staff = listLayout ? screen[tbitem.tsalesno] : QString(),
                                                      .course = listLayout ? screen[tbitem.schjno] : QString(),
                                                  });
    // Set before numberCollection runs, which gets the document with either the typed number or an
    // empty one.
    collection.header[tickback.tbackno] = *number;
    QString outcome = "S 存檔完成";
    try {
        // Numbering and saving share one transaction, and commit is reached only when neither
        // refuses, so a number is not kept for a collection that failed.
        Transaction tx(screen.db());
        Verdict saved = numberCollection(tx, screen.site(), collection);
        if (!saved.refused())
            saved = saveCollection(tx, screen.site(), collection);
        // Drops the marker letter at the front of the refusal, since the text is joined to one
        // that has its own: "S 查無資料" becomes "查無資料".
        if (saved.refused())
            outcome = "S 存檔失敗，請重新動作\n" + saved.refusal().message.mid(1).trimmed();
        else
            tx.commit();
    } catch (const Error&) {
        outcome = "S 存檔失敗，請重新動作";
    }
    screen.msgbox(outcome);
    // Runs after a failed save as well, so the tickets must then be entered again.
    clear(screen, entries, listLayout);
}

/// "預約代入": the equipment, teacher and course of one of the member's bookings.
void takeBooking(Screen& screen)
{
    const QString member = screen[tbitem.ctmno].trimmed();
    const Rows bookings = screen.db().rows(from(boclass).where(boclass.ctmno == member).orderBy({boclass.tradeno}));
    // Stays empty when nothing is found or the window is closed, and the boxes below are then
    // blanked rather than left with earlier codes.
    std::optional<Row> booking;
    if (member.isEmpty() || bookings.empty())
        screen.msgbox("S 查無資料");
    else if (bookings.size() == 1)
        booking = bookings[0];
    else if (const std::optional<Result> chosen = screen.open("lookboclass", {.rows = bookings}))
        booking = screen.db().first(from(boclass).where(boclass.tradeno == chosen->key.trimmed()));
    // Cut to the width of the box's column, as the booking's code may be longer.
    screen[tbitem.goodno] = booking ? (*booking)[boclass.goodno].left(tbitem.goodno.width()) : QString();
    screen[tbitem.tsalesno] = booking ? (*booking)[boclass.tsalesno] : QString();
    screen[tbitem.schjno] = booking ? (*booking)[boclass.schjno] : QString();
    screen.focus(tbitem.goodno);
}

std::vector<Tile> equipmentTiles(const Reader& db)
{
    std::vector<Tile> tiles;
    // Each tile carries the code first, which is what the touch handler receives, and then the
    // name.
    for (const Row& item : db.rows(from(kd::goods).where(kd::goods.equipment == 1).orderBy({kd::goods.goodno})))
        tiles.push_back({item[kd::goods.goodno].trimmed(), item[kd::goods.goodname].trimmed()});
    return tiles;
}

/// The list that the navigation buttons move: the one clicked last, none before.
using LastList = std::shared_ptr<std::shared_ptr<Rows>>;

/// A list of names to choose from, which puts the code of the one clicked into the box.
Element pickList(const Reader& db, LastList last, const QString& title, const Query& query, const Column& nameColumn,
                 const TextColumn& code, const TextColumn& box)
{
    // The query runs once, as the dialog is built. The table, the click handler and later the
    // navigation buttons share these rows by pointer, which is how the buttons know the list to
    // move. The columns are captured by reference, so callers must pass ones that outlive the
    // dialog.
    const auto rows = std::make_shared<Rows>(db.rows(query));
    return Group{
        title,
        Lines{rows, {Field{"名稱", nameColumn}.width(14), Field{"代號", code}}}.name(title).readOnly().height(8).moved(
            [&code, &box, rows, last](Screen& screen, Row& row) {
                *last = rows;
                screen[box] = row[code];
            })};
}

/// "最前", "最後", "上筆" and "下筆" over the list clicked last.
Element listNavigation(LastList last)
{
    // Turns a rule for the target position into a button action. The rule gets the current
    // position and the number of rows, so with 5 rows 下筆 at position 2 asks for 3, and 最後 asks for
    // 4.
    const auto move = [last](std::function<int(int at, int count)> next) {
        return [last, next](Screen& screen) {
            // Does nothing until a list has been clicked, or when that list is empty.
            if (const std::shared_ptr<Rows> rows = *last; rows && !rows->empty()) {
                const int at = rows->indexOf(screen.currentLine(*rows));
                // A position below zero, as for a line not in the list, is counted as the first
                // row.
                screen.goToLine(*rows, next(std::max(at, 0), rows->size()));
            }
        };
    };
    return Horizontal{
        Button{"上筆", move([](int at, int) { return at - 1; })}.icon("keyboard_arrow_up"),
        Button{"下筆", move([](int at, int) { return at + 1; })}.icon("keyboard_arrow_down"),
        Button{"最前", move([](int, int) { return 0; })}.icon("first_page"),
        Button{"最後", move([](int, int count) { return count - 1; })}.icon("last_page"),
        Stretch{},
    };
}

/// The count of tickets taken, which opens the list of their numbers.
Element countButton(SharedEntries entries)
{
    // The button follows the entries through the refresh callback, so take and clear need not know
    // of it.
    return Custom{[entries](Screen& screen) {
        auto* button = new QPushButton;
        button->setObjectName("ptnumcount");
        button->setFlat(true);
        QFont font = button->font();
        font.setPixelSize(18);
        button->setFont(font);
        // Where the font's digits are all as wide, a count is as wide as any other of as many digits, so that each
        // width is measured once rather than at every ticket taken.
        struct Widths {
            QFont font;
            std::optional<bool> evenDigits;
            // Keyed by text length: 共7張 and 共9張 share the entry for 3, while 共10張 is measured anew
            // under 4.
            QHash<qsizetype, QSize> byLength;
        };
        auto widths = std::make_shared<Widths>();
        screen.onRefresh([button, entries, widths] {
            // A button whose text changes has the desk laid out again, a level of its widgets at each turn of the
            // events, unless its size is fixed: it is held at the size of its text, which changes with the digits.
            const QString text = countText(*entries);
            if (button->text() == text)
                return;
            // Painted alone, not with the blocks beneath it.
            paintOwnGround(*button);
            button->setText(text);
            // The first refresh and a change of font both start the measuring afresh, since sizes
            // taken in one font do not hold for another.
            if (!widths->evenDigits || widths->font != button->font()) {
                *widths = {button->font(), {}, {}};
                const QFontMetrics metrics = button->fontMetrics();
                const int zero = metrics.horizontalAdvance(u'0');
                widths->evenDigits = std::ranges::all_of(
                    QStringView(u"123456789"), [&](QChar digit) { return metrics.horizontalAdvance(digit) == zero; });
            }
            // A default QSize is empty, so a length not yet measured and a font with uneven digits
            // both lead to measuring below.
            QSize needed = *widths->evenDigits ? widths->byLength.value(text.size()) : QSize();
            if (needed.isEmpty()) {
                needed = button->sizeHint();
                widths->byLength.insert(text.size(), needed);
            }
            // setFixedSize sets the minimum and the maximum alike, so both are compared, and an
            // unchanged size causes no new layout.
            if (button->minimumSize() != needed || button->maximumSize() != needed)
                button->setFixedSize(needed);
        });
        // With the screen as context object, Qt drops the connection when the screen is destroyed,
        // so the captured reference is not used after that.
        QObject::connect(button, &QPushButton::clicked, &screen, [&screen, entries] {
            screen.act([&] { screen.open("tickedit", {.key = entries->numbers.join(',')}); });
        });
        return button;
    }};
}

Button deskButton(const QString& caption, const QString& icon, Hook action)
{
    return Button{caption, std::move(action)}.icon(icon).look(Button::Look::Bar);
}

// clang-format off
Dialog collectionDesk(const Opening& opening)
{
    const Settings& settings = opening.site.settings();
    const bool listLayout = withListLayout(settings);
    // Where a login is required, the collector is the signed-in user and the box is locked;
    // otherwise it starts blank and can be filled.
    const bool collectorFixed = settings[setting::loginRequired];
    auto entries = std::make_shared<Entries>();
    const Reader& db = opening.site.db();
    // The outer pointer is shared by the three lists and the navigation buttons, and a click swaps
    // the inner one. Passing the inner pointer alone would fix the buttons to whatever it held at
    // the start.
    const auto last = std::make_shared<std::shared_ptr<Rows>>();
    const Element lists = Vertical{
        Horizontal{
            pickList(db, last, "設備", from(kd::goods).orderBy({kd::goods.goodname}), kd::goods.goodname, kd::goods.goodno,
                     tbitem.goodno),
            pickList(db, last, "人員", from(sales).orderBy({sales.salesname}), sales.salesname, sales.salesno,
                     tbitem.tsalesno),
            pickList(db, last, "課程", from(schjob).orderBy({schjob.schjname}), schjob.schjname, schjob.schjno,
                     tbitem.schjno),
        },
        listNavigation(last),
    };
    const Element tiles = TouchTiles{
        .tiles = equipmentTiles(opening.site.db()),
        .touched = [](Screen& screen, const QString& code) { screen[tbitem.goodno] = code.left(tbitem.goodno.width()); },
        .rows = 4,
        .byRow = true,
    };
    return {
        .caption = "票卷使用回收前檯作業系統",
        .form = Vertical{
            Form{
                Field{"回收日期", tbitem.datadate}.initialFrom(workingDate),
                Code{"回收人員", collector, reference::staff()}.withName()
                    .initialFrom([collectorFixed](Screen& screen) -> Value {
                        return collectorFixed ? screen.site().session().staffCode : QString();
                    })
                    .enabledIf(!collectorFixed),
                ClockBox{"現在時間"}, br,
                Code{"會員代號", tbitem.ctmno, reference::member()}.withName(),
                Code{"票券代號", tbitem.ticketno, reference::ticketType()}.withName(), br,
                Field{"購買日期", boughtOn}.readOnly(), Field{"有效日期", validUntil}.readOnly(), br,
                Code{"設備代號", tbitem.goodno, reference::equipment()}.withName(), br,
                Code{"人員代號", tbitem.tsalesno, reference::staff()}.withName().visibleIf(listLayout),
                Code{"課程代號", tbitem.schjno, reference::course()}.withName().visibleIf(listLayout), br,
                Scan{"票券號碼", entered, [entries](Screen& screen, const QString& text) { enter(screen, *entries, text); }}
                    .width(24),
                countButton(entries), br,
                Field{"回收明細", numberList}.width(60).lines(2).readOnly().span(3),
            },
            listLayout ? lists : tiles,
            Horizontal{
                deskButton("確   定", "done", [entries, listLayout](Screen& screen) { confirm(screen, *entries, listLayout); }),
                deskButton("清   除", "backspace", [entries, listLayout](Screen& screen) { clear(screen, *entries, listLayout); }),
                listLayout ? Element(deskButton("預約代入", "event_available", takeBooking)) : Element(),
                deskButton("繳費單", "payments", [](Screen& screen) {
                    screen.open("paycharge2", {.cell = {3, 6}, .member = screen[tbitem.ctmno].trimmed()});
                }),
                Stretch{},
                deskButton("結   束", "logout", [](Screen& screen) { screen.quit(); }).name("quitbtn").unchecked(),
            },
        },
        .foot = Dialog::Foot::None,
        .opened = [](Screen& screen) {
            // A member handed over by the opening screen fills the box; a blank one leaves it as
            // it is.
            if (const QString member = screen.arguments().member.trimmed(); !member.isEmpty())
                screen[tbitem.ctmno] = member;
            screen.focus(entered);
        },
        .window = {.placement = Placement::Dialog, .helpTopic = ""},
    };
}
// clang-format on

} // namespace

void addDeskCollection(Registry& registry)
{
    registry.add("tickbackc", collectionDesk);
}

} // namespace kesta
