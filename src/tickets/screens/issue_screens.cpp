/*
 * Builds the screen for a ticket issue, the lookups that find issues, and a small dialog that
 * finds one by a ticket number. Lines come in by typing, from the scan panel or from a batch
 * dialog, and all three paths end in addUp, which renews the totals. On saving, checkBeforeNumber
 * judges the document and saveIssue writes it within the given transaction. The functions work on
 * the Screen and its document and keep no state of their own.
 */
#include "framework/screens/screens.h"
#include "tickets/rules/issue.h"
#include "tickets/screens/scan_panel.h"
#include "tickets/screens/ticket_batch.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

// These columns belong to neither tickpub nor tpubitem, so what is typed in the panel stays apart
// from the issue until scan hands it to addIssuedNumber.
const TextColumn scannedNumber{"scannednumber", 25};
const TextColumn scannedPackage{"scannedpackage", 20};
const DateColumn scannedValidity{"scannedvalidity"};
const TextColumn searchedTicket{"searchedticket", 20};

void addUp(Screen& screen)
{
    addUpIssue(screen.db(), screen.document(), screen.site().decimals().amount);
}

Verdict checkBeforeNumber(Screen& screen)
{
    // A blank number is refused just where the numbers are keyed by hand; with automatic numbering
    // the field may still be empty here. The test comes first, so the cursor lands on the number
    // before checkIssue looks further.
    if (!isAutomatic(screen.site(), numbering::ticketIssue()) && screen[tickpub.pubno].trimmed().isEmpty()) {
        screen.focus(tickpub.pubno);
        return Refusal{"S請輸入發行單號"};
    }
    return checkIssue(screen.db(), screen.settings(), screen.document());
}

void scan(Screen& screen, const QString& number)
{
    if (!screen.isEditing())
        return;
    // When the check refuses the number, nothing is added and the totals stay, but the cursor
    // still returns for the next scan. Validity and package are read at the moment of the scan, so
    // a change in the panel counts from the next ticket on.
    if (!screen.refuses(checkScannedIssueNumber(screen.db(), screen.settings(), screen.document(), number))) {
        addIssuedNumber(screen.document(), number, screen[scannedValidity], screen[scannedPackage]);
        addUp(screen);
    }
    screen.focus(scannedNumber);
}

void addBatch(Screen& screen)
{
    TicketBatch request{.test = TicketBatch::Test::New,
                        .fixedType = screen[tickpub.ticketno].trimmed(),
                        .byType = ticketsKeyedByType(screen.settings()),
                        .withPackage = true,
                        .withValidity = true,
                        .validUntil = screen[tickpub.usedate]};
    // Numbers on these lines may not be stored yet, so the database alone could miss them; the
    // request carries them to the batch dialog.
    for (const Row& line : screen.lines(tpubitem))
        request.onTheDocument += line[tpubitem.tnum].trimmed();
    const std::optional<TicketBatch> batch = askForBatch(screen, "tpubadd", request);
    if (!batch)
        return;
    addIssuedRun(screen.document(), batch->numbers, batch->validUntil, batch->package);
    addUp(screen);
    screen.rewind(screen.lines(tpubitem));
}

void leaveNumber(Screen& screen, Row& line)
{
    // A quantity of 0 becomes 1 before the totals are taken, while one already entered, say 5, is
    // kept.
    if (line[tpubitem.tradeqty].isZero())
        line[tpubitem.tradeqty] = 1;
    // For a repeated number just the number is emptied; the line stays, with its quantity and
    // date, and the totals are renewed in either case.
    if (numberRepeatedOnIssue(screen.document(), line)) {
        screen.msgbox("S票券號碼重複");
        line[tpubitem.tnum] = QString();
    }
    addUp(screen);
}

// clang-format off
Lines issueLines()
{
    const auto stamp = [](QString caption, const Column& column) { return Field{std::move(caption), column}.readOnly(); };
    // A copied line gets pkno 0, or it would share the pkno of the line it came from. The changed
    // hook renews the totals for changes to the lines that the fields' own hooks do not cover.
    return Lines{tpubitem_v, {
        LineNumber{tpubitem.line_no},
        Field{"票券號碼", tpubitem.tnum}.width(16).left(leaveNumber),
        Field{"有效日期", tpubitem.usedate}.entered([](Screen& screen, Row& line) {
            // Fills in a date when an empty field is entered, so a date already on the line wins
            // and is not replaced when the issue's validity changes later.
            if (line[tpubitem.usedate].isEmpty())
                line[tpubitem.usedate] = screen[tickpub.usedate];
        }),
        Field{"數量", tpubitem.tradeqty}.quantity().left([](Screen& screen, Row&) { addUp(screen); }),
        Field{"包裝號碼", tpubitem.packnum}.width(12),
        stamp("領用日期", tpubitem.catchdate), stamp("領用單號", tpubitem.ctradeno),
        stamp("銷售日期", tpubitem.salesdate), stamp("銷售單號", tpubitem.stradeno),
        stamp("回收日期", tpubitem.backdate), stamp("回收單號", tpubitem.btradeno),
        stamp("會員代號", tpubitem.ctmno),
        Shown{"會員名稱", reference::member(), tpubitem.ctmno}.width(10),
        Field{"銷售金額", tpubitem.saleprice}.price().readOnly(),
        Field{"序", tpubitem.pkno}.readOnly().width(4),
    }}.height(9).copied([](Row& line) { line[tpubitem.pkno] = 0; }).changed(addUp);
}

RecordScreen issues(const Opening& opening)
{
    const ScanPanel scanPanel{[](Screen& screen) {
                                  screen[scannedValidity] = screen[tickpub.usedate];
                                  screen.focus(scannedNumber);
                              },
                              [](Screen& screen) { screen.focus(tickpub.ticketno); }};
    // Worked out once while the screen is built and captured by value, because the hook below runs
    // after this function has returned.
    const bool handlerLocked = staffIsTheUser(opening.site.settings());
    return {
        .caption = "票券發行管理系統",
        .master = tickpub_v,
        .details = issueDetails(),
        .number = numbering::ticketIssue(),
        .search = {"tickpubsfmt", Finder::First},
        .browse = {"looktickpubbrs", Finder::First},
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"發行單號", tickpub.pubno, "seektickpub"},
                    Field{"發行日期", tickpub.datadate}.initialFrom(workingDate).todayIfEmpty(),
                    Field{"批　　號", tickpub.lnumber}.phrase("批號"), br,
                    Code{"票券代號", tickpub.ticketno, reference::ticketType()}.changed(addUp),
                    Shown{"票券類別", ticket.tkindno, ticket.ticketno, tickpub.ticketno},
                    Shown{"面　　額", ticket.tprice, ticket.ticketno, tickpub.ticketno}.price(), br,
                    Shown{"票券名稱", reference::ticketType(), tickpub.ticketno}.width(30).span(2),
                    Field{"有效日期", tickpub.usedate}, br,
                    Code{"專案代號", tickpub.caseno, reference::project()}.withName().span(2),
                    Field{"限用設備", tickpub.device}, br,
                    Code{"經  辦  人", tickpub.salesno, reference::staff()}.withName()
                        .initialFrom([handlerLocked](Screen& screen) -> Value {
                            // With the lock on, the field is disabled, so the session's staff code
                            // set here is what stays; otherwise the field starts empty and open.
                            return handlerLocked ? screen.site().session().staffCode : QString();
                        })
                        .enabledIf(!handlerLocked).span(2), br,
                    Field{"合計張數", tickpub.tqty}.quantity().readOnly(),
                    Field{"面額總額", tickpub.totamo}.amount().readOnly(),
                },
                Stretch{},
                Vertical{
                    scanPanel.button(),
                    Button{"整批建立\\<A", addBatch}.name("整批建立").icon("playlist_add").whileEditing(),
                    Stretch{},
                },
            },
            scanPanel.panel(Form{Scan{"條碼編號", scannedNumber, scan}.width(24), Field{"包裝號碼", scannedPackage},
                                 Field{"有效日期", scannedValidity}}),
            issueLines(),
        },
        .check = checkBeforeNumber,
        .save = [](Screen& screen, Transaction& tx, Document& issue) { return saveIssue(tx, screen.site(), issue); },
        .saved = scanPanel.hides(),
        .finished = scanPanel.hides(),
        .window = {.helpTopic = ""},
    };
}

void findIssueOfTicket(Screen& screen)
{
    // Opens the dialog of issueByTicket, which hands back the issue number as its key. Leaving it
    // without a result empties the criterion, even if a number was typed before.
    const auto found = screen.open("pubnosfmt");
    screen[tickpub.pubno] = found ? found->key : QString();
}

Lookups issueLookups(const Opening& opening)
{
    const Field number{"發行單號", tickpub.pubno};
    const Field date{"發行日期", tickpub.datadate};
    const Field validity{"有效日期", tickpub.usedate};
    const Field type{"票券代號", tickpub.ticketno};
    const Field typeName = Shown{"票券名稱", reference::ticketType(), tickpub.ticketno}.width(16);
    const Field kind = Shown{"票券類別", ticket.tkindno, ticket.ticketno, tickpub.ticketno};
    const Field batch{"批號", tickpub.lnumber};
    const Field project{"專案代號", tickpub.caseno};
    const Field projectName = Shown{"專案名稱", reference::project(), tickpub.caseno}.width(16);
    return {
        .key = tickpub.pubno,
        .columns = {number, date, type, typeName, kind},
        .picker = {"票券發行資料選擇視窗", {number, date, type, typeName}},
        .chooser = {"票券發行資料瀏覽視窗"},
        .browse = {
            .caption = "票券基本資料瀏覽",
            .columns = {number, date, validity, type, typeName, kind, batch, project, projectName},
            .sorts = {number, date, validity, type, project},
            .finders = {{"票券號碼", [](Screen& screen, const QString& typed) {
                // Ticket numbers are on the lines, so the search goes through tpubitem and the
                // pubno found there leads to the issue. Typing AB1 matches a line numbered AB100.
                return screen.db().lookUp(tpubitem.pubno, startsWith(tpubitem.tnum, typed));
            }}},
        },
        .search = {
            .caption = "票券資料查詢",
            .criteria = {
                Code{"發行單號", tickpub.pubno, reference::ticketIssue()},
                Code{"票券代號", tickpub.ticketno, reference::ticketType()}.matching(Match::BeginsWith),
                Field{"批　　號", tickpub.lnumber}.phrase("批號").matching(Match::Contains),
                RangeField{"發行日期", tickpub.datadate}.to(opening.site.today()),
            },
            .takesSingleHit = true,
            .blankOnChooserQuit = true,
            .more = Button{"發行單號查詢…", findIssueOfTicket}.name("...").icon("search"),
        },
    };
}
// clang-format on

/// The issue of the first ticket whose number begins with the typed text.
Verdict findIssueByTicket(Screen& screen)
{
    const QString typed = screen[searchedTicket].trimmed();
    // The message box has already told the user, so the Refusal carries no text. Quitting leaves
    // findIssueOfTicket without a result to copy.
    if (typed.isEmpty()) {
        screen.msgbox("S 未輸入票券號碼");
        screen.quit();
        return Refusal{};
    }
    screen.result().key = screen.db().lookUp(tpubitem.pubno, startsWith(tpubitem.tnum, typed));
    return {};
}

Dialog issueByTicket()
{
    return {
        .caption = "發行單號查詢",
        .form = Field{"票券號碼", searchedTicket}.width(20),
        .accept = findIssueByTicket,
        .window = {.helpTopic = ""},
    };
}

} // namespace

void addIssueScreens(Registry& registry)
{
    // Screens find each other by these names: issues uses seektickpub, tickpubsfmt and
    // looktickpubbrs, and findIssueOfTicket opens pubnosfmt, so a new name must be changed there
    // too.
    registry.add("tickpub", issues);
    addLookups(registry, {"seektickpub", "looktickpub", "looktickpubbrs", "tickpubsfmt"}, issueLookups);
    registry.add("pubnosfmt", issueByTicket);
}

} // namespace kesta
