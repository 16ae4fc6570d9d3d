// bchkinout: the back office's entry and exit desk. A code lets the member in or out, or only shows the member; the
// desk shows who is inside, the member's visits, messages, open charges and payments on one page.

#include "attendance/rules/entry_desk.h"
#include "attendance/rules/visits.h"
#include "attendance/screens/attendance_screens.h"
#include "fees/charges/rules/charge_lines.h"
#include "framework/controls/pick_list.h"
#include "framework/controls/theme.h"
#include "framework/library/menus.h"
#include "framework/screens/screens.h"
#include "platform/core/text.h"
#include "platform/db/structure.h"
#include "requisition/reports/check_in_slip.h"
#include "schema/mq/attendance.h"
#include "schema/mq/codes.h"
#include "schema/mq/groups.h"
#include "schema/mq/payments.h"

#include <QLabel>
#include <QSet>

namespace kesta {

namespace {

/// The two things a code can do at the desk.
enum DeskMode { LetInOrOut = 1, ShowOnly };

const IntegerColumn deskMode{"deskmode"};
const TextColumn typed{"typed", 30};
const TextColumn taskGroup{"taskgroup", 10};
const IntegerColumn inside{"inside"};
const TextColumn notes{"notes", 0};
const TextColumn statusName{"statusname", 10};
const IntegerColumn kindColour{"kindcolour"};
const NumberColumn paidTotal{"paidtotal", 14, 2};
const NumberColumn unpaidTotal{"unpaidtotal", 14, 2};
const TextColumn lastOutcome{"outcome", 60};
/// 1 while the band tells of a code refused, or of one that found nobody.
const IntegerColumn outcomeRefused{"refused"};

/// What the band says after a code, in red when the member was not let in or out.
void tell(Screen& screen, const QString& outcome, bool refused = false)
{
    screen[lastOutcome] = outcome;
    screen[outcomeRefused] = refused ? 1 : 0;
}

/// Leaves the refusal in the band, and shows its message over the member it concerns.
template <typename Refusable>
bool refuses(Screen& screen, const Refusable& outcome)
{
    if (!outcome.refused())
        return false;
    tell(screen, outcome.message().mid(1).trimmed(), true);
    screen.refresh();
    screen.msgbox(outcome.message());
    return true;
}

/// What the desk's lists show, read again at each member action.
struct DeskLists {
    /// Who is inside: hundreds at a busy club, so each line's name and minutes are worked out only when it is in view.
    PickList* inside = nullptr;
    /// When that list was read; its minutes count up to then.
    QDateTime insideReadAt;
    /// The members' codes of its lines, in its order.
    QStringList insideCodes;
    /// The names of the members in view since then, which each refresh of the screen would otherwise look up again.
    QHash<QString, QString> insideNames;
    std::shared_ptr<Rows> history = std::make_shared<Rows>(mindata);
    std::shared_ptr<Rows> charges = std::make_shared<Rows>(
        Columns{overdueMark, chargei.exdate, chargei.itemno, chargei.amount, chargei.payamo, openBalance});
    std::shared_ptr<Rows> payments = std::make_shared<Rows>(paychai);
};

QString statusCaption(const Decimal& status)
{
    static const QStringList names{"未入會", "入會", "休會", "退會", "復會", "移籍"};
    const int index = status.toInt();
    return index >= 0 && index < names.size() ? names[index] : QString();
}

/// How many lines of who is inside are in view.
constexpr int insideLines = 6;

/// Who is inside, as read at `readAt`.
void showInside(Screen& screen, DeskLists& lists, Rows visits, const QDateTime& readAt)
{
    lists.insideReadAt = readAt;
    lists.insideNames.clear();
    lists.insideCodes.clear();
    lists.insideCodes.reserve(visits.size());
    for (const Row& visit : visits)
        lists.insideCodes << visit[mindata.ctmno];
    lists.inside->showAgain(std::move(visits));
    screen[inside] = lists.inside->rowCount();
}

void readInside(Screen& screen, DeskLists& lists)
{
    const QDateTime now = screen.site().clock().now();
    showInside(screen, lists, screen.db().rows(membersInside()), now);
}

/// The name of the member of a line, read with those of the lines after it that fill the view and are not read yet,
/// in one statement, as the list paints its lines in view from the top.
QString insideName(Screen& screen, DeskLists& lists, const QString& code)
{
    if (const auto known = lists.insideNames.constFind(code); known != lists.insideNames.cend())
        return *known;
    std::vector<Value> wanted{Value(code)};
    QSet<QString> asked{code};
    for (qsizetype line = std::max<qsizetype>(lists.insideCodes.indexOf(code), 0);
         line < lists.insideCodes.size() && wanted.size() < size_t(insideLines); ++line) {
        const QString& other = lists.insideCodes[line];
        if (!asked.contains(other) && !lists.insideNames.contains(other)) {
            asked.insert(other);
            wanted.emplace_back(other);
        }
    }
    // The first member of each code by row id, as a look-up of one code finds it.
    for (const Row& member :
         screen.db().rows(from(ctm).select({ctm.ctmno, ctm.ctmname}).where(oneOf(ctm.ctmno, wanted)))) {
        const QString found = member[ctm.ctmno];
        if (asked.remove(found))
            lists.insideNames.insert(found, member[ctm.ctmname]);
    }
    // A code that matched none word for word, or no member, is looked up on its own.
    for (const QString& other : std::as_const(asked))
        lists.insideNames.insert(other, screen.db().lookUp(ctm.ctmname, ctm.ctmno == other));
    return lists.insideNames.value(code);
}

/// The list of who is inside; Enter or a double click on a line shows that member.
QWidget* insideList(Screen& screen, const std::shared_ptr<DeskLists>& lists,
                    const std::function<void(Screen&, const Row&)>& chosen)
{
    // clang-format off
    Fields columns{
        Field{"會員代號", mindata.ctmno},
        Shown{"會員名稱", ctm.ctmname, [lists](Screen& screen, const Row& visit) {
            return Value(insideName(screen, *lists, visit[mindata.ctmno]));
        }}.width(12),
        Field{"入場時間", mindata.mtime},
        Shown{"分鐘", insideMinutes, [lists](Screen&, const Row& visit) {
            return Value(minutesInside(visit[mindata.tradedate], visit[mindata.mtime], lists->insideReadAt));
        }}.width(5),
    };
    // clang-format on
    auto& list = screen.adopt(std::make_unique<PickList>(
        screen, std::move(columns),
        [&screen, lists, chosen] {
            screen.act([&screen, lists, chosen] {
                if (const auto visit = lists->inside->chosen())
                    chosen(screen, *visit);
            });
        },
        insideLines));
    list.widget().setObjectName("inside");
    lists->inside = &list;
    return &list.widget();
}

/// What showMember reads besides the member's own lists: the member's visits, which a visit at the desk reads again
/// anyway, and who is inside. Until then no visits are shown, rather than those of the member before.
enum class Visits { Read, Left, ReadWithInside };

/// Puts the member on display with all that hangs on the member.
void showMember(Screen& screen, DeskLists& lists, const Row& member, Visits visits = Visits::Read)
{
    const QDateTime now = screen.site().clock().now();
    DeskView view = readDesk(screen.db(), member, Date(now.date()), screen.settings()[setting::expiryNoticeDays],
                             {.history = visits != Visits::Left, .inside = visits == Visits::ReadWithInside});
    screen.record().copyFrom(member);
    screen[statusName] = statusCaption(member[ctm.chgmode]);
    screen[kindColour] = view.kindColour;
    screen[notes] = view.notes;
    screen[paidTotal] = view.charges.totals.paid;
    screen[unpaidTotal] = view.charges.totals.unpaid;
    if (view.history)
        *lists.history = std::move(*view.history);
    else
        lists.history->clear();
    *lists.charges = std::move(view.charges.lines);
    *lists.payments = std::move(view.payments);
    for (int i = 1; i <= 10; ++i)
        screen[mindata.rmark(i)] = 0;
    screen[mindata.rrem].clear();
    if (view.inside)
        showInside(screen, lists, std::move(*view.inside), now);
}

/// Nobody on display: what a code that found no member leaves, so that no button acts on the member before.
void clearMember(Screen& screen, DeskLists& lists)
{
    screen.record().copyFrom(Row(ctm));
    screen[statusName].clear();
    screen[kindColour] = 0;
    screen[notes].clear();
    screen[paidTotal] = 0;
    screen[unpaidTotal] = 0;
    lists.history->clear();
    lists.charges->clear();
    lists.payments->clear();
    for (int i = 1; i <= 10; ++i)
        screen[mindata.rmark(i)] = 0;
    screen[mindata.rrem].clear();
}

/// After a visit was opened or closed: what a visit changes, the member's counts, visits and who is inside. The
/// charges, payments and messages stand as they were read a moment ago, and so does the member where the visit gave
/// the count that it left; a group joined reads the member again.
void rereadVisits(Screen& screen, DeskLists& lists, const std::optional<VisitDone>& done)
{
    const QString code = screen[ctm.ctmno];
    if (done && done->visits) {
        screen[ctm.incount] = *done->visits;
    } else if (done) {
        if (const auto member = screen.db().first(from(ctm).where(ctm.ctmno == code)))
            screen.record().copyFrom(*member);
    }
    const QDateTime now = screen.site().clock().now();
    std::vector<Rows> read = screen.db().rowsTogether({visitHistory(code), membersInside()});
    *lists.history = std::move(read[0]);
    showInside(screen, lists, std::move(read[1]), now);
}

void rereadMember(Screen& screen, DeskLists& lists)
{
    if (const auto member = screen.db().first(from(ctm).where(ctm.ctmno == screen[ctm.ctmno])))
        showMember(screen, lists, *member, Visits::ReadWithInside);
    else
        readInside(screen, lists);
}

/// The words of the desk's offer, which the band keeps when the member is not added.
const QString noSuchMember = "無此會員資料";

/// A code that finds no member: nobody stays on display, and the member is offered to be added at once where the
/// site wants it.
void offerNewMember(Screen& screen, DeskLists& lists, const QString& code)
{
    clearMember(screen, lists);
    tell(screen, noSuchMember, true);
    // The window and the question stand over nobody, not over the member before.
    screen.refresh();
    if (!screen.settings()[setting::addUnknownMember]) {
        screen.open("nocrdmsg");
        return;
    }
    if (!screen.ask("Y " + noSuchMember + ",是否即時新增?"))
        return;
    if (!screen.settings()[setting::quickMemberAdd]) {
        screen.open("meb", {.cell = {1, 1}, .startNew = true});
        return;
    }
    const auto added = screen.open("newmeb", {.key = code});
    if (!added || added->key.isEmpty())
        return;
    if (const auto member = screen.db().first(from(ctm).where(ctm.ctmno == added->key))) {
        showMember(screen, lists, *member);
        tell(screen, {});
    }
    readInside(screen, lists);
}

/// What a code found: a member, nobody, or several of whom the clerk chose none.
struct Found {
    std::optional<Row> member;
    bool chooserQuit = false;
};

/// With `codeSought`, the code was sought as a member's own already.
Found findMember(Screen& screen, const QString& code, bool codeSought = false)
{
    if (auto member = codeSought ? findVisitorByCard(screen.db(), code) : findVisitor(screen.db(), code))
        return {member};
    const auto chosen = chooseAmong(screen, membersLike(screen.db(), code), ctm.ctmno, "lookctm", true);
    if (!chosen)
        return {.chooserQuit = true};
    if (chosen->key.isEmpty())
        return {};
    return {screen.db().first(from(ctm).where(ctm.ctmno == chosen->key))};
}

/// The visit written or closed, if any, told in the band.
std::optional<VisitDone> told(Screen& screen, const Outcome<VisitDone>& done)
{
    if (refuses(screen, done))
        return {};
    if (!done->notice.isEmpty())
        screen.msgbox(done->notice);
    tell(screen, visitMessage(done->kind).mid(1));
    if (done->kind == VisitKind::JoinedGroup || done->kind == VisitKind::JoinedGroupOnly)
        tell(screen, "已加入編組 " + screen[taskGroup]);
    return *done;
}

/// The visit written or closed, if any.
std::optional<VisitDone> letInOrOut(Screen& screen, const Row& member)
{
    Site& site = screen.site();
    const QString code = member[ctm.ctmno];
    if (refuses(screen, checkAdmission(member, site.clock().today(), EntryDesk::BackOffice)))
        return {};
    // A member inside has no lesson to choose; the choice reads the open visit only where lessons are counted.
    const auto lesson = chooseClassLesson(screen, code);
    if (site.settings()[setting::askOutsideHours] && outsideAllowedHours(member, site.clock().now().time()) &&
        !screen.ask("Y 刷入/出超時,是否繼續?"))
        return {};
    return told(
        screen,
        togglevisit(site,
                    {.member = code, .group = screen[taskGroup], .desk = EntryDesk::BackOffice, .lesson = lesson}));
}

/// Where the desk lets in or out with nothing to ask before the visit, no lesson to choose, no group to join and no
/// hours to confirm, a member's code is found and admitted in the visit's own transaction, and the member's lists and
/// who is inside are read together after it. False where no member has the code as its own, which is then sought as a
/// card or ID number as before.
bool letInOrOutAtOnce(Screen& screen, DeskLists& lists, const QString& code)
{
    Site& site = screen.site();
    std::optional<Row> read;
    const auto done = togglevisit(
        site, {.member = scannedCode(code), .desk = EntryDesk::BackOffice, .admission = &read, .wholeMember = true});
    if (!read)
        return false;
    tell(screen, {});
    showMember(screen, lists, *read, Visits::ReadWithInside);
    if (!done.refused() && done->visits)
        screen[ctm.incount] = *done->visits;
    // The member stands under a notice; otherwise the action's own refresh shows all at once.
    if (!done.refused() && !done->notice.isEmpty())
        screen.refresh();
    told(screen, done);
    return true;
}

void act(Screen& screen, DeskLists& lists, const QString& code)
{
    if (const Verdict grouped = checkGroupCode(screen.settings(), screen[taskGroup]); grouped.refused()) {
        clearMember(screen, lists);
        refuses(screen, grouped);
        return;
    }
    const Settings& settings = screen.settings();
    const bool atOnce = screen[deskMode] == LetInOrOut && screen[taskGroup].trimmed().isEmpty() &&
                        !countsLessonsAtEntry(settings) && !settings[setting::askOutsideHours];
    if (atOnce && letInOrOutAtOnce(screen, lists, code))
        return;
    const Found found = findMember(screen, code, atOnce);
    if (found.chooserQuit)
        return;
    if (!found.member)
        return offerNewMember(screen, lists, code);
    tell(screen, {});
    showMember(screen, lists, *found.member, Visits::Left);
    screen.refresh();
    const auto done = screen[deskMode] == LetInOrOut ? letInOrOut(screen, *found.member) : std::nullopt;
    rereadVisits(screen, lists, done);
}

void updateMarks(Screen& screen)
{
    std::array<int, 10> ticks{};
    for (int i = 0; i < 10; ++i)
        ticks[size_t(i)] = screen[mindata.rmark(i + 1)].toInt();
    if (screen[ctm.ctmno].isEmpty()) {
        screen.msgbox("S 請先輸入會員代號");
        return;
    }
    if (!screen.refuses(markVisit(screen.site(), screen[ctm.ctmno], ticks, screen[mindata.rrem])))
        screen.msgbox("S 註記更新完畢");
}

/// The band at the head of the member panel, in the colour of the member's kind; red when the code was refused, so
/// that a member turned away never looks like one let in.
QWidget* kindBand(Screen& screen)
{
    screen.provide(kindColour);
    screen.provide(lastOutcome);
    screen.provide(outcomeRefused);
    screen.provide(ctm.ckindno);
    auto* band = new QLabel;
    band->setObjectName("kindband");
    band->setMinimumHeight(28);
    band->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    band->setAlignment(Qt::AlignCenter);
    QFont font = band->font();
    font.setBold(true);
    font.setPixelSize(18);
    band->setFont(font);
    screen.onRefresh([&screen, band] {
        const int rgb = screen[kindColour].toInt();
        QColor colour = rgb > 0 ? QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff) : QColor("#e8eaed");
        if (screen[outcomeRefused] == 1)
            colour = colour::warning;
        const bool dark = colour.lightness() < 128;
        // A style set again, even the same, has the band polished and laid out anew: an action refreshes the desk
        // several times over one member.
        if (const QString style =
                QString("background: %1; color: %2; border-radius: 3px;").arg(colour.name(), dark ? "white" : "black");
            band->styleSheet() != style)
            band->setStyleSheet(style);
        if (const QString text =
                QString("%1 %2  %3").arg(screen[ctm.ctmname], screen[ctm.ckindno], screen[lastOutcome]).trimmed();
            band->text() != text)
            band->setText(text);
    });
    return band;
}

/// A screen that the desk opens for the member shown, with its own cell; one that `startsNew` begins a new record for
/// the member at once. Tab passes it by, so that a scanner's Enter stays in the code box; its letter opens it.
Button opener(const QString& caption, const QString& id, const QString& icon, bool withMember,
              const std::shared_ptr<DeskLists>& lists, bool startsNew = false)
{
    return Button{caption,
                  [id, withMember, lists, startsNew](Screen& screen) {
                      const QString code = screen[ctm.ctmno];
                      if (withMember && code.isEmpty()) {
                          screen.msgbox("S 請先輸入會員代號");
                          return;
                      }
                      screen.open(id, {.cell = cellOfScreen(id), .member = code, .startNew = startsNew});
                      rereadMember(screen, *lists);
                  }}
        .name(id)
        .icon(icon)
        .mouseOnly();
}

// clang-format off
Dialog entryDesk(const Opening& opening)
{
    auto lists = std::make_shared<DeskLists>();
    const bool grouped = opening.site.settings()[setting::groupCodeInput] != GroupCodeInput::Hidden;
    const auto scanned = [lists](Screen& screen, const QString& code) { act(screen, *lists, code); };
    const auto fromInside = [lists](Screen& screen, const Row& row) {
        screen[deskMode] = ShowOnly;
        tell(screen, {});
        if (const auto member = screen.db().first(from(ctm).where(ctm.ctmno == row[mindata.ctmno])))
            showMember(screen, *lists, *member);
        screen[inside] = lists->inside->rowCount();
    };
    const auto overtime = [](const Row& row) { return row[mindata.overtime] > 0; };
    Elements ticks;
    for (int i = 1; i <= 10; ++i)
        ticks.push_back(Tick{QString("註記%1").arg(i), mindata.rmark(i)});
    ticks.push_back(Stretch{});
    return {
        .caption = "入出場管理系統",
        .form = Horizontal{
            Vertical{
                Form{
                    Options{"作業", deskMode, {"出入場", "查詢狀態"}}, Field{"在館數", inside}.readOnly().width(5), br,
                    Scan{"會員代號/卡號", typed, scanned}.width(20),
                    Field{"任務編組", taskGroup}.width(10).visibleIf(grouped),
                },
                Custom{kindBand},
                Horizontal{
                    Picture{ctm.cphoto, {130, 160}, true, false},
                    Form{
                        Field{"會員代號", ctm.ctmno}.readOnly(), Field{"狀態", statusName}.readOnly().width(6), br,
                        Field{"會員名稱", ctm.ctmname}.readOnly().width(16), Field{"卡號", ctm.cardno}.readOnly(), br,
                        Field{"入會日期", ctm.indate}.readOnly(), Field{"有效日期", ctm.atvdate}.readOnly(), br,
                        Field{"入場時段", ctm.sbtime}.readOnly(), Field{"至", ctm.setime}.readOnly(), br,
                        Field{"電話", ctm.tel1}.readOnly(), Field{"行動電話", ctm.mobtel}.readOnly(), br,
                        Field{"入場次數", ctm.incount}.readOnly().width(6), Field{"組別", ctm.groupno}.readOnly(),
                    },
                },
                Form{Field{"留言事項", notes}.readOnly().lines(2).width(50)},
                Horizontal{ticks},
                Horizontal{Form{Field{"注意事項", mindata.rrem}.width(40)},
                           Button{"更新註記", updateMarks}.name("marks").icon("done"), Stretch{}},
                Label{"繳費記錄", Label::Tone::Heading},
                Lines{lists->payments, {
                    Field{"日期", paychai.datadate}, Field{"繳費單號", paychai.cashino}, Field{"科目", paychai.itemno},
                    Field{"金額", paychai.tpay}.amount(),
                }}.name("payments").readOnly().height(3),
            },
            Vertical{
                Label{"在館會員", Label::Tone::Heading},
                Custom{[lists, fromInside](Screen& screen) { return insideList(screen, lists, fromInside); }},
                Label{"入場記錄", Label::Tone::Heading},
                Lines{lists->history, {
                    Field{"日期", mindata.tradedate}, Field{"入場", mindata.mtime}, Field{"出場", mindata.mltime},
                    Field{"時數", mindata.ttime}.decimals(2), Field{"超時(分)", mindata.overtime}.decimals(0).highlightedIf(overtime),
                }}.name("history").readOnly().height(3),
                Label{"未繳費用", Label::Tone::Heading},
                Lines{lists->charges, {
                    Field{"逾", overdueMark}.width(2), Field{"應繳日", chargei.exdate}, Field{"科目", chargei.itemno},
                    Field{"金額", chargei.amount}.amount(), Field{"已繳", chargei.payamo}.amount(),
                    Field{"未繳", openBalance}.amount(),
                }}.name("charges").readOnly().height(3),
                Form{Field{"已繳合計", paidTotal}.amount().readOnly(), Field{"未繳合計", unpaidTotal}.amount().readOnly()},

            },
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = "離開\\<Q",
        .buttons = {
            opener("會員資料\\<M", "meb", "person", false, lists),
            opener("收費單\\<C", "charge", "receipt_long", true, lists, true),
            opener("繳費單\\<P", "paycharge2", "payments", true, lists),
            opener("借還單\\<B", "brcontrol", "inventory_2", false, lists),
            opener("待辦事項\\<T", "wkmsg", "task", false, lists),
            opener("留言\\<N", "mebmsg", "add_comment", true, lists),
            opener("留言結案\\<K", "msgclose", "mark_chat_read", true, lists),
        },
        .opened = [lists](Screen& screen) {
            screen[deskMode] = LetInOrOut;
            // A code reads before it writes: the tables that its visit and a group joined write are readied first,
            // so that the desk's reads are prepared once.
            readyToWrite(screen.db(), {&ctm, &mindata, &ctmgpitem});
            readInside(screen, *lists);
            screen.focus(typed);
        },
        .window = {.placement = Placement::Window},
    };
}

const TextColumn newCode{"ctmno", 10};
const TextColumn newName{"ctmname", 50};
const IntegerColumn newSex{"sex"};
const TextColumn newGroup{"groupno", 10};

/// The quick add of a member at the desk; hands back the new code.
Dialog quickMember(const Opening& opening)
{
    const QString typedCode = opening.arguments.key.trimmed();
    const auto store = [](Screen& screen) -> Verdict {
        if (screen[newName].trimmed().isEmpty())
            return Refusal{"S 會員名稱不可為空白"};
        const auto code = addMemberAtDesk(screen.site(), {.code = screen[newCode],
                                                          .name = screen[newName],
                                                          .sex = screen[newSex].toInt(),
                                                          .group = screen[newGroup]});
        if (code.refused())
            return code.refusal();
        if (screen.settings()[setting::requisitionModule])
            xReport2(screen.site(), &screen, {OutputKind::Printer}, {checkInSlip(screen.db(), *code, *code, *code)});
        screen.result().key = *code;
        return {};
    };
    return {
        .caption = "會員快速新增",
        .form = Form{
            Field{"會員代號", newCode}.initial(typedCode).tip("空白時依序編號"), br,
            Field{"會員名稱", newName}.width(30), br,
            Options{"性別", newSex, {"男", "女"}}, br,
            Code{"組別", newGroup, reference::memberGroup()}.withName(),
        },
        .accept = store,
        .okCaption = "存檔",
        .quitCaption = "取消",
        .window = {.placement = Placement::Dialog},
    };
}
// clang-format on

} // namespace

void addEntryDesk(Registry& registry)
{
    registry.add("bchkinout", entryDesk);
    registry.add("newmeb", quickMember);
}

} // namespace kesta
