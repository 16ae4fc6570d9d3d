// checkinout: the front desk's kiosk. A member scans a card, or types a code, and is let in or out; what happened
// stands large on the screen until the next scan.

#include "attendance/screens/attendance_screens.h"
#include "framework/library/desktop_services.h"
#include "framework/library/menus.h"
#include "framework/screens/screens.h"
#include "framework/screens/workspace.h"
#include "platform/core/text.h"
#include "platform/db/structure.h"

#include <QLabel>

namespace kesta {

namespace {

const TextColumn code{"code", 30};
const TextColumn group{"groupno", 10};
const TextColumn said{"said", 200};
const IntegerColumn refused{"refused"};

void show(Screen& screen, const QString& text, bool refusal)
{
    QString shown = text;
    if (shown.startsWith(u'S'))
        shown = shown.mid(1).trimmed();
    screen[said] = shown;
    screen[refused] = refusal ? 1 : 0;
}

/// What the kiosk shows of a member refused admission or a visit; where the site wants it, an expired card only rings.
void showRefused(Screen& screen, const QString& name, const Refusal& refusal)
{
    if (screen.settings()[setting::expirySound] && refusal.kind == RefusalKind::Expired) {
        show(screen, name, true);
        bellbox(screen.site(), "qxmsg.wav");
        return;
    }
    show(screen, name + "\n" + refusal.message.mid(1).trimmed(), true);
}

void showDone(Screen& screen, const QString& name, const QString& task, const Outcome<VisitDone>& done)
{
    if (done.refused())
        return show(screen, name + "\n" + done.message().mid(1).trimmed(), true);
    QString outcome = visitMessage(done->kind).mid(1);
    if (outcome.isEmpty())
        outcome = "已加入編組 " + task;
    if (!done->notice.isEmpty())
        outcome = done->notice.mid(1).trimmed() + "\n" + outcome;
    show(screen, name + "\n" + outcome, false);
}

void letInOrOut(Screen& screen, const QString& typed)
{
    Site& site = screen.site();
    if (typed.trimmed().isEmpty())
        return;
    const QString task = screen[group].trimmed();
    if (const Verdict given = checkGroupCode(site.settings(), task); given.refused())
        return show(screen, given.message(), true);
    // Where there is no lesson to choose and no group to join, which ask or read before the visit, a member's code is
    // found and admitted in the visit's own transaction: the scan waits for nothing else. A card or ID number, which no
    // member has as a code, is then sought as before.
    const bool inVisit = task.isEmpty() && !countsLessonsAtEntry(site.settings());
    if (inVisit) {
        std::optional<Row> read;
        const auto done =
            togglevisit(site, {.member = scannedCode(typed), .desk = EntryDesk::Kiosk, .admission = &read});
        if (read) {
            // The visit's refusal says its kind: an expired card's rings as the admission's refusal would.
            const QString name = (*read)[ctm.ctmname];
            if (done.refused())
                return showRefused(screen, name, done.refusal());
            return showDone(screen, name, task, done);
        }
    }
    // The visit reads again in its transaction what it needs of the member; the kiosk needs only what it shows and
    // admits by.
    const auto member = inVisit ? findVisitorByCard(screen.db(), typed, admissionColumns())
                                : findVisitor(screen.db(), typed, admissionColumns());
    if (!member) {
        show(screen, "S 查無此卡號", true);
        screen.open("nocrdmsg");
        return;
    }
    const QString name = (*member)[ctm.ctmname];
    if (const Verdict admitted = checkAdmission(*member, site.clock().today(), EntryDesk::Kiosk); admitted.refused())
        return showRefused(screen, name, admitted.refusal());
    const QString ctmno = (*member)[ctm.ctmno];
    const auto lesson = chooseClassLesson(screen, ctmno);
    showDone(screen, name, task,
             togglevisit(site, {.member = ctmno, .group = task, .desk = EntryDesk::Kiosk, .lesson = lesson}));
}

/// The outcome, in letters that can be read from a step back.
QWidget* outcomeBoard(Screen& screen)
{
    screen.provide(said);
    screen.provide(refused);
    auto* board = new QLabel;
    board->setObjectName("outcome");
    board->setAlignment(Qt::AlignCenter);
    board->setWordWrap(true);
    board->setMinimumSize(900, 260);
    QFont font = board->font();
    font.setPixelSize(44);
    font.setBold(true);
    board->setFont(font);
    screen.onRefresh([&screen, board] {
        board->setText(screen[said]);
        board->setStyleSheet(screen[refused] == 1 ? "color: #b00020;" : "color: #1b5e20;");
    });
    return board;
}

void leave(Screen& screen)
{
    screen.quit();
}

void leaveProgram(Screen& screen)
{
    const bool frontDesk = screen.site().session().frontDesk;
    Workspace& workspace = screen.workspace();
    screen.quit();
    if (frontDesk)
        workspace.requestExit();
}

// clang-format off
Dialog kiosk(const Opening& opening)
{
    const bool grouped = opening.site.settings()[setting::groupCodeInput] != GroupCodeInput::Hidden;
    const bool offersReport = opening.site.settings()[setting::deskOffersEntryReport];
    return {
        .caption = "入出場",
        .form = Vertical{
            Stretch{},
            Horizontal{
                Stretch{},
                Vertical{
                    Horizontal{
                        Stretch{},
                        Vertical{
                            Label{"請刷卡或輸入會員代號", Label::Tone::Heading},
                            Form{
                                Scan{"會員卡號", code, letInOrOut}.width(30), br,
                                Field{"任務編組", group}.width(10).visibleIf(grouped),
                            },
                        },
                        Stretch{},
                    },
                    Custom{outcomeBoard},
                },
                Stretch{},
            },
            Stretch{},
        },
        .foot = Dialog::Foot::None,
        .buttons = {
            Button{"入場明細", [](Screen& screen) { screen.open("pdaymin", {.cell = cellOfScreen("pdaymin")}); }}
                .name("report").icon("list_alt").visibleIf(offersReport).mouseOnly(),
            Button{"離開", leave}.name("leave").icon("logout").unchecked().mouseOnly(),
            Button{"結束系統", leaveProgram}.name("end").icon("power_settings_new").unchecked().mouseOnly(),
        },
        .opened = [](Screen& screen) {
            screen.setStyleSheet("#code, #group { font-size: 30px; min-height: 48px; }"
                                 "QLabel { font-size: 22px; }");
            screen.focus(code);
            // A scan reads before it writes: the tables that its visit writes are readied first.
            readyToWrite(screen.db(), {&ctm, &mindata});
        },
        .window = {.placement = Placement::Window, .fullScreen = true},
    };
}
// clang-format on

} // namespace

void addKiosk(Registry& registry)
{
    registry.add("checkinout", kiosk);
}

} // namespace kesta
