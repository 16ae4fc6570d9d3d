// checkin and checkout greet a member who has just come in or is leaving, and close by themselves; nocrdmsg says that
// a card was not found.

#include "attendance/screens/attendance_screens.h"
#include "framework/screens/screens.h"
#include "schema/mq/attendance.h"

#include <QTimer>

namespace kesta {

namespace {

// These two columns belong to the screen and not to the member's record, so copying the record
// does not fill them.
const TextColumn greeting{"greeting", 80};
const IntegerColumn visitsThisMonth{"visits"};

QString greetingOf(const Row& member)
{
    // An unknown sex is greeted as a man's is; any other value gets the second form.
    const Decimal sex = member[ctm.sex];
    return member[ctm.ctmname] + (sex == Sex::Unknown || sex == Sex::Male ? " 先生您好" : " 小姐您好");
}

int monthsVisits(const Reader& db, const QString& member, Date today)
{
    // Counts the member's rows over the whole calendar month of today, both ends included: on 15
    // March the range runs from 1 to 31 March.
    return int(db.count(from(mindata).where(mindata.ctmno == member && mindata.tradedate >= today.firstOfMonth() &&
                                            mindata.tradedate <= today.lastOfMonth())));
}

/// Closes the window after the site's delay, unless that is 0.
QWidget* closingTimer(Screen& screen, const setting::Number& delay)
{
    // An empty widget that gives the timer an owner: Qt drops the single shot when its context
    // object is destroyed, so the callback cannot run on the captured screen after this widget has
    // gone.
    auto* holder = new QWidget;
    const int seconds = screen.settings()[delay];
    // Without a member in the arguments the window stays open whatever the delay. The setting is
    // in seconds and the timer in milliseconds, so 5 becomes 5000.
    if (seconds > 0 && !screen.arguments().member.isEmpty())
        QTimer::singleShot(seconds * 1000, holder, [&screen] {
            // The user may have pressed the button before the time ran out.
            if (!screen.isClosed())
                screen.quit();
        });
    return holder;
}

// clang-format off
Dialog greetingWindow(const Opening& opening, const setting::Number& delay)
{
    // Kept as a copy, because the opened handler below captures it and runs after this function
    // has returned.
    const QString member = opening.arguments.member;
    return {
        .caption = "會員入場登入系統",
        .form = Horizontal{
            Picture{ctm.cphoto, {180, 220}, true, false},
            Vertical{
                Form{
                    Field{"", greeting}.readOnly().width(40).span(2), br,
                    Field{"會員代號", ctm.ctmno}.readOnly(), Field{"卡號", ctm.cardno}.readOnly(), br,
                    Field{"行動電話", ctm.mobtel}.readOnly(), Field{"電話", ctm.tel1}.readOnly(), br,
                    Field{"聯絡人", ctm.attention}.readOnly(), Field{"聯絡電話", ctm.tel2}.readOnly(), br,
                    Field{"入會日期", ctm.indate}.readOnly(), Field{"有效日期", ctm.atvdate}.readOnly(), br,
                    Field{"本月入場次數", visitsThisMonth}.readOnly().width(6),
                },
                Custom{[&delay](Screen& screen) { return closingTimer(screen, delay); }},
            },
        },
        .foot = Dialog::Foot::Ok,
        .okCaption = "確定",
        .opened = [member](Screen& screen) {
            // With no member given the fields stay blank, and the window is placed as an ordinary
            // window instead of a dialog.
            if (member.isEmpty())
                return;
            // A number that matches no member leaves the fields blank, with no message.
            if (const auto found = screen.db().first(from(ctm).where(ctm.ctmno == member))) {
                screen.record().copyFrom(*found);
                screen[greeting] = greetingOf(*found);
                screen[visitsThisMonth] = monthsVisits(screen.db(), member, screen.site().clock().today());
            }
        },
        .window = {.placement = member.isEmpty() ? Placement::Window : Placement::Dialog},
    };
}

Dialog noCardWindow()
{
    // Needs neither the opening's arguments nor the database, so it is registered below as a plain
    // function.
    return {
        .caption = "查無此卡號",
        .form = Vertical{
            Label{"查無此卡號,請洽櫃檯人員", Label::Tone::Warning},
        },
        .foot = Dialog::Foot::Ok,
        .okCaption = "確定",
        .window = {.placement = Placement::Dialog},
    };
}
// clang-format on

} // namespace

void addWelcomeScreens(Registry& registry)
{
    // The form's callback holds the setting by reference, so what is passed here must outlive the
    // window; a temporary would not do.
    registry.add("checkin", [](const Opening& opening) { return greetingWindow(opening, setting::welcomeSeconds); });
    registry.add("checkout", [](const Opening& opening) { return greetingWindow(opening, setting::goodbyeSeconds); });
    registry.add("nocrdmsg", noCardWindow);
}

} // namespace kesta
