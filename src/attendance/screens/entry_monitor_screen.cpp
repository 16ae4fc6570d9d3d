// inmonitor: reads the door readers' swipes on a timer and lets the members in; shows today's entries, painting the
// members whose membership is about to end, and changes the shift.

#include "attendance/rules/door_controllers.h"
#include "attendance/screens/attendance_screens.h"
#include "framework/library/site.h"
#include "framework/screens/screens.h"
#include "schema/kd/codes.h"
#include "schema/mq/attendance.h"

#include <QTimer>

namespace kesta {

namespace {

// A timer tick and the refresh button both end in readSwipes, which goes through the configured
// door controllers, records what they hold and reloads today's entries into the grid. The grid's
// rows and the pause flag live in one MonitorState, which the dialog's callbacks share through a
// shared pointer. The member screen and the question about clearing a reader run inside
// whilePaused, so a tick that falls while they are open reads nothing. Changing the shift stands
// apart from this: it takes what the class2 login hands back and puts the shift into the session.
const TextColumn shiftCode{"schno", 10};
const TextColumn shiftName{"schname", 20};
const TextColumn lastRead{"lastread", 40};

// Newest entries come first and the list stops at 200 rows, so on a day with 250 entries the 50
// earliest are not shown. The lookup adds the member's name and expiry date, which mindata is not
// asked for.
Query entriesOf(Date day)
{
    return from(mindata)
        .where(mindata.tradedate == day)
        .lookUp({ctm.ctmname, ctm.atvdate}, ctm.ctmno == mindata.ctmno)
        .orderBy({descending(mindata.mtime)})
        .limit(200);
}

struct MonitorState {
    // The query without a date serves only for its columns: it gives the grid its shape before
    // anything has been read.
    std::shared_ptr<Rows> entries = std::make_shared<Rows>(entriesOf({}).shape());
    /// While a screen that the monitor opened is open, the timer waits.
    bool paused = false;
};

Rows todaysEntries(const Reader& db, Date today)
{
    return db.rows(entriesOf(today));
}

// Assigns into the shared Rows and leaves the pointer alone, because the grid was built on that
// very object and would not see a new one.
void showEntries(Screen& screen, MonitorState& state)
{
    *state.entries = todaysEntries(screen.db(), screen.site().clock().today());
}

/// Opens a screen with the timer held.
template <class Open>
void whilePaused(MonitorState& state, Open open)
{
    // The flag is a plain bool and not a count, so a call nested in another would let the timer go
    // as soon as the inner one ended. The hold also lasts only as long as open() blocks.
    state.paused = true;
    open();
    state.paused = false;
}

void readSwipes(Screen& screen, MonitorState& state, SwipeReading reading)
{
    Site& site = screen.site();
    int entered = 0;
    // The controllers are set up afresh on each reading, so a change in the settings counts from
    // the next one. One that can't be connected is passed over and the rest are still read.
    for (const ControllerSetup& setup : configuredControllers(site.settings())) {
        auto controller = connectController(setup);
        if (!controller)
            continue;
        // Counts the entries that recordSwipes returns, not the swipes read: if a reader hands
        // over 5 and 3 come back, the count grows by 3. A reading that fails adds nothing.
        if (const auto swipes = controller->readSwipes())
            entered += int(recordSwipes(site, *swipes, reading).size());
        const int held = controller->heldSwipes();
        if (offersClearing(site.settings(), held)) {
            bool clear = false;
            // The question waits for the user while this controller is still in use; without the
            // hold, a tick could start a second reading inside this one.
            whilePaused(state, [&] {
                clear = screen.ask(QString("Y 卡機%1 刷卡記錄已達 %2 筆,是否清除?").arg(setup.reader).arg(held));
            });
            if (clear)
                controller->clearSwipes();
        }
    }
    // The count covers this one reading over all controllers and is not a total for the day.
    screen[lastRead] = QString("%1 接收 %2 筆").arg(site.clock().now().time().toString("HH:mm:ss")).arg(entered);
    showEntries(screen, state);
}

/// The timer, which reads the readers every so many seconds of the site's setting.
QWidget* pollingTimer(Screen& screen, std::shared_ptr<MonitorState> state)
{
    // An empty widget that exists to own the timer. It is also the context of the connection, so
    // both end when the form destroys it.
    auto* holder = new QWidget;
    const int seconds = screen.settings()[setting::readerPollSeconds];
    // With a setting of zero or less, or without a driver, no timer is made and the form gets the
    // bare holder.
    if (seconds <= 0 || !hasControllerDriver())
        return holder;
    auto* timer = new QTimer(holder);
    timer->setObjectName("polling");
    QObject::connect(timer, &QTimer::timeout, holder, [&screen, state] {
        // A tick during a pause is dropped, not kept for later; the next one after the pause reads
        // as usual.
        if (!state->paused)
            screen.act([&screen, state] { readSwipes(screen, *state, SwipeReading::Timer); });
    });
    timer->start(seconds * 1000);
    return holder;
}

void changeShift(Screen& screen)
{
    const auto login = screen.open("class2");
    const QString account = login ? login->key.trimmed() : QString();
    // The column is tested before it is read, since the row comes from another screen. A cancelled
    // login leaves both strings empty and so gets the same message as a blank shift.
    const QString shift = login && login->row.has(possch.schno) ? login->row[possch.schno].trimmed() : QString();
    if (account.isEmpty() || shift.isEmpty()) {
        screen.msgbox("S 請輸入正確的登入資訊或班別有誤,無法換班");
    } else {
        screen.site().session().shift = shift;
    }
    // Runs after a refusal too, when it shows the session's unchanged shift again.
    screen[shiftCode] = screen.site().session().shift;
    screen[shiftName] = screen.db().lookUp(possch.schname, possch.schno == screen[shiftCode]);
}

// clang-format off
Dialog entryMonitor()
{
    auto state = std::make_shared<MonitorState>();
    // Used by both the name and the expiry date, so the two are highlighted together.
    const auto expiring = [](Screen& screen, Row& row) {
        return nearExpiry(screen.settings(), row, screen.site().clock().today());
    };
    const auto openMember = [state](Screen& screen, Row& row) {
        const QString code = row[mindata.ctmno];
        whilePaused(*state, [&] { screen.open("meb", {.cell = {1, 1}, .key = code}); });
    };
    return {
        .caption = "門禁入場接收處理",
        .form = Vertical{
            Form{
                Field{"目前班別", shiftCode}.readOnly(), Field{"班別名稱", shiftName}.readOnly(), br,
                Field{"接收狀況", lastRead}.readOnly().width(30),
            },
            Lines{state->entries, {
                Field{"入場時間", mindata.mtime}, Field{"出場時間", mindata.mltime},
                Field{"會員代號", mindata.ctmno}, Field{"會員名稱", ctm.ctmname}.width(16).highlightedIf(expiring),
                Field{"有效日期", ctm.atvdate}.highlightedIf(expiring), Field{"組別", mindata.groupno},
            }}.name("entries").readOnly().height(14).activated(openMember),
            Custom{[state](Screen& screen) { return pollingTimer(screen, state); }},
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = "離開\\<Q",
        .buttons = {
            Button{"更新", [state](Screen& screen) { readSwipes(screen, *state, SwipeReading::Refresh); }}
                .name("refresh").icon("refresh"),
            Button{"換班作業", changeShift}.name("shift").icon("badge"),
        },
        .opened = [state](Screen& screen) {
            // Opening shows what is already recorded; the readers are first read by a tick or by
            // the refresh button.
            showEntries(screen, *state);
            screen[shiftCode] = screen.site().session().shift;
            screen[shiftName] = screen.db().lookUp(possch.schname, possch.schno == screen[shiftCode]);
            if (!hasControllerDriver())
                screen.msgbox("S 尚未安裝卡機驅動程式,無法接收刷卡資料");
        },
        .window = {.placement = Placement::Window},
    };
}
// clang-format on

} // namespace

void addEntryMonitor(Registry& registry)
{
    registry.add("inmonitor", entryMonitor);
}

} // namespace kesta
