// The families, through their real widgets, on screens declared here.

#include "framework/controls/theme.h"
#include "framework/library/operation_log.h"
#include "framework/screens/screens.h"
#include "platform/core/paths.h"
#include "platform/db/engine/engine_counts.h"
#include "platform/db/lock.h"
#include "support/clerk/clerk.h"

#include <optional>
#include <set>

namespace kesta {
namespace {

using testing::ElementsAre;

const TextColumn scanned{"scanned", 20};
const TextColumn remark{"remark", 60};
/// The items of the lines whose button was pressed.
QStringList pressedLines;
/// The members for whom the page of lists read them.
QStringList pageReads;
/// How often a screen worked out the label that counts them.
int labelsShown = 0;
/// How often the box of a panel worked out what it shows.
int panelShown = 0;

void addUp(Screen& screen)
{
    screen[charge.tamount] = screen.lines(chargei).sum(chargei.amount);
}

// clang-format off
RecordScreen slip()
{
    const auto scan = [](Screen& screen, const QString& code) { screen.lines(chargei).add()[chargei.itemno] = code; };
    return {
        .caption = "單據",
        .master = charge_v,
        // As the slips say it: a line without a number, or without an item, is dropped.
        .details = {{.view = chargei_v, .dropIf = chargei.line_no == 0 || isEmpty(chargei.itemno), .stamped = {chargei.ctmno},
                     .counter = &charge.imaxno}},
        .number = numbering::charge(),
        .search = {"find", Finder::FirstUnlessQuit},
        .browse = {"browse"},
        .form = Vertical{
            Form{Key{"單號", charge.tradeno}, Field{"日期", charge.datadate}.initialFrom(workingDate), br,
                 Code{"會員", charge.ctmno, reference::member()}.withName(), Field{"合計", charge.tamount}.amount().readOnly()},
            Lines{chargei_v, {LineNumber{chargei.line_no}, Field{"科目", chargei.itemno}, Field{"金額", chargei.amount}.amount(),
                              Tick{"結案", chargei.clsmark},
                              CellButton{"明細", [](Screen&) { return Value("編輯"); },
                                         [](Screen&, Row& line) { pressedLines << line[chargei.itemno]; }}}}
                .changed(addUp),
            Scan{"條碼", scanned, scan},
        },
    };
}
// clang-format on

/// Staff whose label counts the refreshes; a finishing one shows something new once the closing question is answered.
RecordScreen countedStaff(bool finishing)
{
    RecordScreen staff{
        .master = sales.salesno,
        .form = Form{Key{"代號", sales.salesno}, Field{"姓名", sales.salesname}, Field{"電話", sales.tel},
                     Label{[](Screen& screen) {
                         ++labelsShown;
                         return Value(screen[sales.salesname]);
                     }}},
    };
    if (finishing)
        staff.finished = [](Screen& screen, const Document&, bool) { screen[sales.tel] = "已存"; };
    return staff;
}

Lookups slipLookups()
{
    return {
        .key = charge.tradeno,
        .columns = {Field{"單號", charge.tradeno}, Field{"會員", charge.ctmno}, Field{"摘要", charge.score}},
        .search = {.criteria = {Code{"單號", charge.tradeno, reference::chargeSlip()},
                                Field{"摘要", charge.score}.matching(Match::Contains)},
                   .takesSingleHit = true},
    };
}

void addScreens(Registry& registry)
{
    registry.add("slip", slip);
    // A slip whose own save refuses a line below nothing, inside the transaction that numbers it.
    registry.add("checked", [] {
        RecordScreen checked = slip();
        checked.save = [](Screen&, Transaction& tx, Document& document) -> Verdict {
            if (document[chargei].sum(chargei.amount) < Decimal())
                return Refusal{"S 金額不可小於零"};
            write(tx, document);
            return {};
        };
        return checked;
    });
    registry.add("kinds", [] {
        return CodeList{.caption = "類別",
                        .view = ckind_v,
                        .key = ckind.ckindno,
                        .columns = {LineNumber{ckind.line_no}, Field{"類別", ckind.ckindno}}};
    });
    registry.add("staff", [] {
        return RecordScreen{.master = sales.salesno,
                            .form = Form{Key{"代號", sales.salesno}, Field{"姓名", sales.salesname}.chinese(),
                                         Field{"電話", sales.tel}}};
    });
    // Staff whose save takes the record's lock, as a site program may, and notes how it ended.
    registry.add("guarded", [] {
        return RecordScreen{.master = sales.salesno,
                            .form = Form{Key{"代號", sales.salesno}, Field{"姓名", sales.salesname}},
                            .save = [](Screen& screen, Transaction& tx, Document& document) -> Verdict {
                                const Lock lock = screen.site().lockrdb(document.header);
                                write(tx, document);
                                return {};
                            },
                            .logsOutcomes = true};
    });
    registry.add("counted", [] { return countedStaff(false); });
    registry.add("finishing", [] { return countedStaff(true); });
    registry.add("worded", [] {
        return RecordScreen{.master = sales.salesno,
                            .form = Form{Key{"代號", sales.salesno}},
                            .remove = [](Screen&, Transaction&, Document&) -> Verdict { throw Error("磁碟已滿"); },
                            .wording = Wording::OwnSave,
                            .deleteQuestion = "Y 是否確定刪除",
                            .deleteFailed = "S刪除不成功,請重新刪除!"};
    });
    registry.add("members", [] {
        return RecordScreen{.master = ctm_v, .form = Form{Key{"代號", ctm.ctmno}, Field{"姓名", ctm.ctmname}}};
    });
    // A member on pages: the head and the first page are made with the window, the others when first wanted.
    registry.add("paged", [] {
        return RecordScreen{
            .master = ctm_v,
            .details = {{.view = ctm2_v, .single = true}},
            .form = Vertical{Form{Key{"代號", ctm.ctmno}, Field{"姓名", ctm.ctmname},
                                  Button{"到電話\\<T", [](Screen& screen) { screen.focus(ctm.tel1); }}},
                             Tabs{
                                 {"一般", Form{Field{"身份證", ctm.idno},
                                               Label{[](Screen& screen) { return Value(screen[ctm.ctmname]); }}}},
                                 {"聯絡", Form{Field{"電話", ctm.tel1}, Field{"暱稱", ctm2.petname}, br,
                                               Code{"集團", ctm.ctmno2, reference::member()},
                                               Shown{"集團名稱", reference::member(), ctm.ctmno2}.name("ctmno2_name")}},
                                 {.title = "清單",
                                  .content = Label{"清單"},
                                  .read = [](Screen& screen) { pageReads << screen[ctm.ctmno]; }},
                             }},
            .check = [](Row& member) -> Verdict {
                if (member[ctm.tel1] == "-")
                    return Refusal{"S 電話不正確", ctm.tel1.name()};
                return {};
            },
            .window = {.focusKeys = {{Qt::Key_F8, "tel1"}}},
        };
    });
    registry.add("kiosk", [] {
        return Dialog{.caption = "入出場", .form = Form{Field{"代號", scanned}}, .window = {.fullScreen = true}};
    });
    registry.add("named", [] {
        return RecordScreen{.master = sales.salesno,
                            .form = Form{Key{"代號", sales.salesno}},
                            .deleteQuestionOf = [](const Row& staff) {
                                return Value("Y 刪除" + staff[sales.salesno] + "，是否繼續？");
                            }};
    });
    // A cash box that the caret comes to back from a dialog, by Enter after a hook has filled it, and from a button.
    registry.add("tender", [] {
        return Dialog{.caption = "收款",
                      .form = Form{Field{"會員", charge.ctmno}.left([](Screen& screen) {
                                       screen[charge.tamount] = Decimal(24000);
                                       screen[charge.score] = "摘要";
                                   }),
                                   Field{"收現", charge.tamount}.amount(), Field{"備註", charge.score}.lines(2),
                                   Button{"帶入\\<G", [](Screen& screen) { screen.open("ranges"); }},
                                   Button{"回收現\\<H", [](Screen& screen) { screen.focus(charge.tamount); }}},
                      .foot = Dialog::Foot::Quit};
    });
    // A desk whose caret stays in its scan box: each scan shows a message and counts what it took, and a box whose
    // entering writes a remark, which a button brings the caret back to.
    registry.add("desk", [] {
        return Dialog{.caption = "掃描",
                      .form = Form{Scan{"條碼", scanned,
                                        [](Screen& screen, const QString& code) {
                                            screen.msgbox("W查無此號碼" + code);
                                            screen[charge.tamount] = screen[charge.tamount] + Decimal(1);
                                            screen.focus(scanned);
                                        }},
                                   Field{"件數", charge.tamount}.readOnly(), Label{[](Screen& screen) {
                                       ++labelsShown;
                                       return Value(screen[charge.tamount]);
                                   }},
                                   Field{"會員", charge.ctmno}.entered(
                                       [](Screen& screen) { screen[charge.score] = screen[charge.score] + "進"; }),
                                   Field{"備註", charge.score}.readOnly(),
                                   Button{"回會員\\<H", [](Screen& screen) { screen.focus(charge.ctmno); }}},
                      .foot = Dialog::Foot::Quit};
    });
    // A panel that a button shows and hides, and in it a box of its own rule: what they show follows the member's box.
    registry.add("panel", [] {
        auto open = std::make_shared<bool>(false);
        return Dialog{.caption = "面板",
                      .form = Form{Field{"會員", charge.ctmno}.left(
                                       [](Screen& screen) { screen[charge.score] = "備" + screen[charge.ctmno]; }),
                                   Button{"修改\\<E", [open](Screen&) { *open = !*open; }},
                                   When{[open](Screen&) { return *open; },
                                        Form{Shown{"稱呼",
                                                   [](Screen& screen) -> Value {
                                                       ++panelShown;
                                                       return screen[charge.ctmno] + "先生";
                                                   }},
                                             Field{"備註", charge.score}.readOnly().visibleIf([](Screen& screen) {
                                                 return screen[charge.ctmno].startsWith("M");
                                             })}}},
                      .foot = Dialog::Foot::Quit};
    });
    // A member's box with a button beside it that picks one, and a box that takes no typing.
    registry.add("picking", [] {
        const auto pick = [](Screen& screen) {
            if (const auto code = screen.choose("seekctm"))
                screen[charge.ctmno] = *code;
        };
        return Dialog{.caption = "挑選",
                      .form = Form{Code{"會員", charge.ctmno, reference::member()}, Button{"選", pick}.name("選會員"),
                                   Field{"合計", charge.tamount}.readOnly(), Field{"摘要", charge.score}},
                      .foot = Dialog::Foot::Quit};
    });
    registry.add("ranges", [] {
        return Dialog{.caption = "範圍", .form = Form{Field{"從", scanned}}, .foot = Dialog::Foot::Ok};
    });
    // Boxes of each kind that a pick fills: a phrase added to a line and to a remark, a date and a code replaced.
    registry.add("notes", [] {
        return Dialog{.caption = "備註",
                      .form = Form{Field{"摘要", charge.score}.phrase(), Field{"備註", remark}.lines(2).phrase(),
                                   Field{"日期", charge.datadate}, Code{"會員", charge.ctmno, reference::member()}},
                      .foot = Dialog::Foot::Quit};
    });
    registry.add("noted", [] {
        return RecordScreen{
            .master = charge_v,
            .details = {{.view = chargei_v}},
            .form =
                Vertical{Form{Key{"單號", charge.tradeno}},
                         Lines{chargei_v, {Field{"科目", chargei.itemno}, Field{"說明", chargei.clsnote}.phrase()}}}};
    });
    addLookups(registry, {.picker = "seekphra", .chooser = "lookphrase"}, [](const Opening&) {
        return Lookups{.key = phrase.phrasename, .columns = {Field{"片語", phrase.phrasename}}};
    });
    addLookups(registry, {"seekcharge", "chooser", "browse", "find"}, slipLookups);
    addLookups(registry, {.picker = "seekctm"}, [](const Opening&) {
        return Lookups{.key = ctm.ctmno, .columns = {Field{"代號", ctm.ctmno}}};
    });
}

class Families : public SiteTest {
protected:
    Families() { addRow(ctm, {{ctm.ctmno, "M1"}, {ctm.ctmname, "王小明"}}); }

    QStringList stored(const Column& column, const Order& order = {})
    {
        QStringList texts;
        for (const Row& row : db.rows(from(*column.table()).orderBy(order)))
            texts << row.value(column).toString();
        return texts;
    }
    void addSlips(const QStringList& numbers)
    {
        Transaction tx(db);
        for (const QString& number : numbers) {
            Row row(charge);
            row[charge.tradeno] = number;
            row[charge.score] = "摘要" + number;
            tx.insert(row);
        }
        tx.commit();
    }
    Clerk& alt(Qt::Key key) { return clerk.key(key, Qt::AltModifier); }

    Clerk clerk{*this, {addScreens}};
};
KESTA_ON_BOTH_ENGINES(Families);

TEST_P(Families, CodeListByKeyboardAlone)
{
    clerk.open("kinds");
    alt(Qt::Key_E).enter({"一般", "學生", "敬老"}).key(Qt::Key_F3).acknowledge("存檔完畢");
    EXPECT_THAT(stored(ckind.ckindno, {ckind.line_no}), ElementsAre("一般", "學生", "敬老"));
    EXPECT_THAT(stored(ckind.line_no), ElementsAre("1", "2", "3"));

    alt(Qt::Key_E).enter({"改掉"}).key(Qt::Key_F4);
    EXPECT_THAT(clerk.column("類別"), ElementsAre("一般", "學生", "敬老"));

    // Only what changed is written, so another desk's change of another row stands.
    alt(Qt::Key_E).key(Qt::Key_Down).key(Qt::Key_Delete, Qt::ControlModifier);
    Transaction tx(db);
    tx.update(ckind, {{ckind.ckindno, "長青"}}, ckind.ckindno == "敬老");
    tx.commit();
    clerk.key(Qt::Key_F3).acknowledge("存檔完畢");
    EXPECT_THAT(clerk.column("類別"), ElementsAre("一般", "長青"));

    // A row whose code is erased goes from the table.
    alt(Qt::Key_E).typeCell(1, "類別", "").key(Qt::Key_F3).acknowledge("存檔完畢");
    EXPECT_THAT(stored(ckind.ckindno), ElementsAre("一般"));
    alt(Qt::Key_C);
    EXPECT_EQ(clerk.screenId(), "");
}

TEST_P(Families, SlipByKeyboardAlone)
{
    clerk.open("slip");
    alt(Qt::Key_A).enter({"", "M1", "月費", "1200", "", "水費", "300"}).key(Qt::Key_Space).enter({""});
    EXPECT_EQ(clerk.text("ctmno_name"), "王小明");
    EXPECT_EQ(clerk.text("合計"), "1,500");
    clerk.enter({"", "", ""});
    EXPECT_EQ(clerk.focused(), "scanned");
    clerk.enter({"毛巾", ""});
    EXPECT_EQ(clerk.focused(), "savebtn");
    clerk.enter({""}).answer("存檔完畢", Answer::No);

    const QString number = clerk.text("單號");
    // The scanned line was never given its number by the clerk.
    EXPECT_THAT(stored(chargei.itemno), ElementsAre("月費", "水費", "毛巾"));
    EXPECT_THAT(stored(chargei.line_no), ElementsAre("1", "2", "3"));
    EXPECT_THAT(stored(chargei.tradeno), testing::Each(number));
    EXPECT_THAT(stored(chargei.ctmno), testing::Each("M1"));
    EXPECT_THAT(stored(chargei.clsmark), ElementsAre("0", "1", "0"));
    EXPECT_THAT(stored(chargei.pkno), ElementsAre("1", "2", "3"));
    EXPECT_THAT(stored(charge.datadate), ElementsAre("2026-03-16"));

    alt(Qt::Key_E).key(Qt::Key_F6).key(Qt::Key_D, Qt::ControlModifier).key(Qt::Key_F4);
    EXPECT_EQ(clerk.column("科目").size(), 3);

    // The cell being typed is finished by the save; the copy gets a permanent number of its own.
    alt(Qt::Key_E).key(Qt::Key_F6).key(Qt::Key_D, Qt::ControlModifier).enter({""}).keys("50").key(Qt::Key_F3);
    clerk.answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored(chargei.pkno), ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(stored(charge.tamount), ElementsAre("1550"));

    alt(Qt::Key_D).answer("是否確定刪除", Answer::Yes);
    EXPECT_EQ(db.count(from(charge)) + db.count(from(chargei)), 0);
}

// Each way into a cell, with the keys typed at once, faster than the screen catches up: a text, an amount, a tick.
TEST_P(Families, TheFirstKeyTypedAtOnceInACellIsKept)
{
    clerk.open("slip");
    for (int run = 0; run < 20; ++run) {
        alt(Qt::Key_A).enter({""}).keys("M1").keyThenType(Qt::Key_Return, "月費").keyThenType(Qt::Key_Tab, "1200");
        clerk.keyThenType(Qt::Key_Tab, " ").keyThenType(Qt::Key_Down, "水費").clickThenType(1, "金額", "300");
        clerk.key(Qt::Key_F3).answer("存檔完畢", Answer::No);
        const auto last = [&](const Column& column) { return stored(column).mid(2 * run); };
        EXPECT_THAT(last(chargei.itemno), ElementsAre("月費", "水費")) << run;
        EXPECT_THAT(last(chargei.amount), ElementsAre("1200", "300")) << run;
        EXPECT_THAT(last(chargei.clsmark), ElementsAre("1", "0")) << run;
    }
}

// Another workstation holds the file, or the record, far longer than the clerk waits: one 取消 gives the save up, and
// what the save notes of it waits no more, so that the form is back at once as typed, with the caret where it was.
TEST_P(Families, OneCancelGivesUpTheWaitForALock)
{
    site.settings().set(setting::operationLog, true);
    const Row stored = addRow(sales, {{sales.salesno, "S1"}, {sales.salesname, "林"}});
    QElapsedTimer sinceCancel;
    prompter.onProgress = [&](qint64, qint64) {
        sinceCancel.start();
        throw Cancelled();
    };
    clerk.open("guarded").press("修改").goTo("姓名").keys("陳");
    QString typed = "陳";
    const auto other = otherWorkstation();
    for (const bool record : {false, true}) {
        for (int run = 0; run < 20; ++run) {
            std::optional<Transaction> fileHeld;
            std::optional<Lock> recordHeld;
            if (record)
                recordHeld = other->site.lockrdb(stored);
            else
                fileHeld.emplace(other->db);
            // Both halves count their runs alike: the message says which lock was held.
            const std::string at = (record ? "record held, run " : "file held, run ") + std::to_string(run);
            prompter.statuses.clear();
            clerk.key(Qt::Key_F3);
            EXPECT_LT(sinceCancel.elapsed(), 1000) << at;
            EXPECT_EQ(prompter.statuses, QStringList{record ? "目前記錄被鎖定,請重試" : "目前檔案被鎖定,請重試"}) << at;
            EXPECT_EQ(clerk.focused(), "salesname") << at;
            EXPECT_EQ(clerk.text("姓名"), typed) << at;
            EXPECT_EQ(db.lookUp(sales.salesname, sales.salesno == "S1"), "林") << at;
            // What the clerk types next replaces the whole name.
            typed = QString("王%1").arg(run);
            clerk.keys(typed);
            EXPECT_EQ(clerk.text("姓名"), typed) << at;
        }
    }
    prompter.onProgress = {};
    clerk.key(Qt::Key_F3).answer("存檔完畢", Answer::No);
    EXPECT_EQ(db.lookUp(sales.salesname, sales.salesno == "S1"), typed);
    // Each save given up is still noted with its outcome, in the order of the attempts.
    QStringList expected, noted;
    for (int run = 0; run < 40; ++run)
        expected << "START"
                 << "ABORT";
    for (const Row& note : db.rows(from(sysqxlog).where(sysqxlog.cmdname == "存檔")))
        noted << note[sysqxlog.okmark];
    EXPECT_EQ(noted, expected << "START"
                              << "COMMIT");
}

TEST_P(Families, ASavedRecordIsShownInOneRefreshUnlessAHookChangesItAfterTheQuestion)
{
    clerk.open("counted").press("新增").type("代號", "S1").type("姓名", "陳");
    labelsShown = 0;
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_EQ(labelsShown, 1);
    // Turned to browsing all the same.
    EXPECT_FALSE(clerk.isUsable("姓名"));
    EXPECT_FALSE(clerk.isUsable("存檔"));
    EXPECT_TRUE(clerk.isUsable("新增"));
    // Going on takes another refresh, for the new record.
    clerk.press("新增").type("代號", "S2").press("存檔").answer("存檔完畢", Answer::Yes);
    EXPECT_TRUE(clerk.isUsable("姓名"));
    EXPECT_EQ(clerk.text("代號"), "");

    clerk.open("finishing").press("新增").type("代號", "S3").press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_EQ(clerk.text("電話"), "已存");
    EXPECT_THAT(stored(sales.salesno, {sales.salesno}), ElementsAre("S1", "S2", "S3"));
}

TEST_P(Families, AScanThatKeepsTheCaretInItsBoxIsShownInOneRefreshAndAnEnteredHookStillShows)
{
    clerk.open("desk");
    for (const QString code : {"T1", "T2"}) {
        clerk.keys(code);
        labelsShown = 0;
        clerk.key(Qt::Key_Return).acknowledge("查無此號碼" + code);
        EXPECT_EQ(labelsShown, 1);
        EXPECT_EQ(clerk.focused(), "scanned");
        EXPECT_EQ(clerk.text("條碼"), "");
    }
    EXPECT_EQ(clerk.text("件數"), "2");

    // The caret that stays in a box whose entering runs a hook shows what the hook did.
    clerk.key(Qt::Key_Tab);
    EXPECT_EQ(clerk.focused(), "ctmno");
    EXPECT_EQ(clerk.text("備註"), "進");
    alt(Qt::Key_H);
    EXPECT_EQ(clerk.focused(), "ctmno");
    EXPECT_EQ(clerk.text("備註"), "進進");
}

TEST_P(Families, APanelOutOfSightIsNotWorkedOutAndShowsWhatIsCurrentAsItComesBack)
{
    clerk.open("panel");
    panelShown = 0;
    clerk.type("會員", "A1").type("會員", "M2");
    EXPECT_EQ(panelShown, 0);
    EXPECT_FALSE(clerk.isShown("稱呼"));

    clerk.press("修改");
    EXPECT_TRUE(clerk.isShown("稱呼"));
    EXPECT_EQ(clerk.text("稱呼"), "M2先生");
    EXPECT_EQ(clerk.text("備註"), "備M2");
    // A box hidden by its own rule inside the panel in sight, and brought back by it.
    clerk.type("會員", "A3");
    EXPECT_FALSE(clerk.isShown("備註"));
    EXPECT_EQ(clerk.text("稱呼"), "A3先生");
    clerk.type("會員", "M4");
    EXPECT_TRUE(clerk.isShown("備註"));
    EXPECT_EQ(clerk.text("備註"), "備M4");

    clerk.press("修改").type("會員", "M5");
    const int shown = panelShown;
    clerk.type("會員", "M6");
    EXPECT_EQ(panelShown, shown);
    clerk.press("修改");
    EXPECT_EQ(clerk.text("稱呼"), "M6先生");
    EXPECT_EQ(clerk.text("備註"), "備M6");
}

TEST_P(Families, WhatIsTypedReplacesWhatTheCaretComesTo)
{
    clerk.open("tender").enter({"M1"});
    EXPECT_EQ(clerk.focused(), "tamount");
    clerk.keys("500");
    EXPECT_EQ(clerk.text("收現"), "500");
    alt(Qt::Key_G).enter({"A", ""});
    EXPECT_EQ(clerk.focused(), "tamount");
    clerk.keys("600");
    EXPECT_EQ(clerk.text("收現"), "600");
    // A remark keeps what stands in it, and the caret goes to its end.
    clerk.key(Qt::Key_Tab).keys("七");
    EXPECT_EQ(clerk.text("備註"), "摘要七");
    clerk.key(Qt::Key_Backtab).keys("7");
    EXPECT_EQ(clerk.text("收現"), "7");
    alt(Qt::Key_H).keys("8");
    EXPECT_EQ(clerk.text("收現"), "8");
}

TEST_P(Families, TheArrowsStandOnAButtonCellWhichSpaceAndEnterPress)
{
    pressedLines.clear();
    clerk.open("slip").press("新增").typeCell(0, "科目", "月費").typeCell(1, "科目", "水費");
    clerk.goToCell(0, "結案").key(Qt::Key_Right);
    // The cell that the arrows stand on is framed as a button with the focus; the others are not.
    const auto framed = [this](int row) {
        auto* grid = clerk.screen().findChild<QTableView*>("chargei");
        const QRect cell = grid->visualRect(grid->model()->index(row, 4));
        const QImage picture = grid->viewport()->grab(cell).toImage();
        return picture.pixelColor(2, picture.height() / 2) == colour::accent;
    };
    EXPECT_TRUE(framed(0));
    EXPECT_FALSE(framed(1));
    clerk.key(Qt::Key_Space);
    clerk.key(Qt::Key_Down).key(Qt::Key_Return);
    EXPECT_THAT(pressedLines, ElementsAre("月費", "水費"));
    clerk.key(Qt::Key_Left);
    EXPECT_EQ(clerk.focused(), "clsmark_cell");
    // Tab passes it by.
    clerk.key(Qt::Key_Tab);
    EXPECT_EQ(clerk.focused(), "itemno_cell");
    clerk.key(Qt::Key_Backtab);
    EXPECT_EQ(clerk.focused(), "clsmark_cell");
    // A grid that cannot be edited has the view's own cursor, which the arrows move.
    clerk.key(Qt::Key_F3).answer("存檔完畢", Answer::No).key(Qt::Key_F6);
    for (int column = 0; column < 4; ++column)
        clerk.key(Qt::Key_Right);
    clerk.key(Qt::Key_Return);
    EXPECT_THAT(pressedLines, ElementsAre("月費", "水費", "月費"));
}

// A phrase is added to what the clerk typed, and typing goes on after it; a pick that replaces the value leaves it
// selected, so that typing replaces it in turn.
TEST_P(Families, APickedPhraseKeepsWhatWasTypedAndTheCaretAfterIt)
{
    addRow(phrase, {{phrase.phrasename, "請假"}});
    clerk.open("notes").keys("腳傷").key(Qt::Key_F2).pick("請假");
    EXPECT_EQ(clerk.focused(), "score");
    EXPECT_EQ(clerk.text("摘要"), "腳傷請假");
    clerk.keys("三天");
    EXPECT_EQ(clerk.text("摘要"), "腳傷請假三天");
    // The caret that Tab brings selects what stands there, and the phrase is still added to it.
    clerk.key(Qt::Key_Tab).key(Qt::Key_Backtab).key(Qt::Key_F2).pick("請假").keys("。");
    EXPECT_EQ(clerk.text("摘要"), "腳傷請假三天請假。");
    clerk.key(Qt::Key_Tab).keys("左腳").key(Qt::Key_F2).pick("請假").keys("中");
    EXPECT_EQ(clerk.text("備註"), "左腳請假中");
    // A code that its picker replaces is selected, as the caret that Tab brings leaves it.
    clerk.key(Qt::Key_Tab).key(Qt::Key_Tab).key(Qt::Key_F2).pick("M1");
    EXPECT_EQ(clerk.focused(), "ctmno");
    clerk.keys("M2");
    EXPECT_EQ(clerk.text("會員"), "M2");

    clerk.key(Qt::Key_Escape).open("noted").press("新增").type("單號", "C1");
    clerk.goToCell(0, "說明").keys("腳傷").key(Qt::Key_F2).pick("請假").keys("三天");
    EXPECT_EQ(clerk.focused(), "clsnote_cell");
    clerk.key(Qt::Key_Return);
    EXPECT_EQ(clerk.column("說明").value(0), "腳傷請假三天");
}

TEST_P(Families, LinesAreInsertedAndDeletedInPlace)
{
    clerk.open("slip").press("新增").goTo("會員").key(Qt::Key_F7);
    EXPECT_EQ(clerk.focused(), "datadate");
    for (const int row : {0, 1, 2})
        clerk.typeCell(row, "科目", QString("ABC")[row]);
    clerk.goToCell(1, "科目").key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_THAT(clerk.column("科目"), ElementsAre("A", "B", "", "C"));
    EXPECT_THAT(clerk.column("項次"), ElementsAre("1", "2", "3", "4"));

    clerk.goToCell(2, "科目").key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_THAT(clerk.column("項次"), ElementsAre("1", "2", "3"));
    // Where the site keeps the numbers, a deleted line leaves its gap.
    site.settings().set(setting::renumberAfterDelete, false);
    clerk.goToCell(0, "科目").key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_THAT(clerk.column("項次"), ElementsAre("2", "3"));
    clerk.press("還原");
}

TEST_P(Families, BadInputIsRefusedAndKept)
{
    clerk.open("slip").press("新增").type("會員", "M").acknowledge("此資料不在檔內");
    EXPECT_EQ(clerk.focused(), "ctmno");
    clerk.press("存檔").acknowledge("此資料不在檔內").key(Qt::Key_F2).pick("M1").enter({""});
    clerk.type("日期", "115/02/30").acknowledge("日期不正確").enter({"1150228"});
    clerk.typeCell(0, "金額", "abc").acknowledge("請輸入數字").enter({"123456789012345"}).acknowledge("太大");
    clerk.enter({"5"}).typeCell(0, "科目", "五個中文字再多");
    EXPECT_THAT(clerk.column("科目"), ElementsAre("五個中文字"));
    EXPECT_EQ(clerk.text("會員"), "M1");
    clerk.goTo("日期").keys("x").press("還原");
    EXPECT_EQ(db.count(from(charge)), 0);
}

/// A refusal before the save's transaction, or inside it, leaves the numbering as it was: the save after it stores the
/// number that the refused one would have had, where another desk has not taken it meanwhile.
TEST_P(Families, ARefusedSaveUsesUpNoNumber)
{
    const auto refuse = [this](const QString& amount, const QString& refusal) {
        clerk.typeCell(0, "金額", amount).press("存檔").acknowledge(refusal);
        EXPECT_TRUE(clerk.screen().isNew());
    };
    clerk.open("checked").press("新增").type("會員", "M1").typeCell(0, "科目", "A");
    const QString first = clerk.text("單號");
    refuse("-5", "金額不可小於零");
    refuse("-6", "金額不可小於零");
    clerk.typeCell(0, "金額", "5").press("存檔").answer("是否繼續", Answer::Yes);
    EXPECT_THAT(stored(charge.tradeno), ElementsAre(first));

    // Another desk takes the next number meanwhile: the refused save would have had it, and the good one takes the
    // one after.
    const QString second = clerk.text("單號");
    clerk.type("會員", "M1").typeCell(0, "科目", "A");
    refuse("-5", "金額不可小於零");
    ASSERT_EQ(*takeNumber(site, numbering::charge()), second);
    const QString third = peekNumber(site, numbering::charge());
    clerk.typeCell(0, "金額", "5").press("存檔").answer("是否繼續", Answer::No);
    EXPECT_THAT(stored(charge.tradeno), ElementsAre(first, third));
}

TEST_P(Families, KeyIsTestedAgainInsideTheSave)
{
    clerk.open("staff").press("新增").type("姓名", "林").press("存檔").acknowledge("不可空白").type("代號", "S1");
    addRow(sales, {{sales.salesno, "S1"}});
    clerk.press("存檔").acknowledge("此編號已存在檔內");
    clerk.type("代號", "S2").press("存檔").answer("是否繼續", Answer::Yes);
    EXPECT_THAT(stored(sales.salesname), ElementsAre("", "林"));
    EXPECT_TRUE(clerk.screen().isNew());
}

TEST_P(Families, ARefusedSaveBringsTheFocusToTheBoxThatItNamesOnItsPage)
{
    // The key of a new record, and a box on a page that was never in sight.
    clerk.open("staff").press("新增").type("姓名", "林").press("存檔").acknowledge("不可空白");
    EXPECT_EQ(clerk.focused(), "salesno");
    clerk.key(Qt::Key_F4).press("closebtn");
    Transaction tx(db);
    tx.update(ctm, {{ctm.tel1, "-"}}, ctm.ctmno == "M1");
    tx.commit();
    clerk.open("paged").press("修改").type("姓名", "王大明").press("存檔").acknowledge("電話不正確");
    EXPECT_EQ(clerk.focused(), "tel1");
    EXPECT_TRUE(clerk.isShown("tel1"));
    clerk.keys("02-9999").press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored(ctm.tel1), ElementsAre("02-9999"));
}

TEST_P(Families, ChangesOfAnotherDesk)
{
    for (const char* code : {"S1", "S2", "S3", "S4"})
        addRow(sales, {{sales.salesno, code}});
    const auto elsewhere = [this](const std::function<void(Transaction&)>& change) {
        Transaction tx(db);
        change(tx);
        tx.commit();
    };
    clerk.open("staff", {.key = "S2"}).press("修改").type("姓名", "我的");
    elsewhere([](Transaction& tx) { tx.update(sales, {{sales.salesname, "他的"}}, sales.salesno == "S2"); });
    clerk.press("存檔").acknowledge("(01111111111)");
    EXPECT_THAT(stored(sales.salesname), ElementsAre("", "他的", "", ""));

    clerk.press("上筆").press("修改").type("電話", "1");
    elsewhere([](Transaction& tx) { tx.remove(sales, sales.salesno == "S3"); });
    clerk.press("存檔").acknowledge("已被其他使用者刪除").press("還原");
    EXPECT_EQ(clerk.text("代號"), "S4");
    clerk.press("下筆").acknowledge("已最後一筆");
    EXPECT_FALSE(clerk.isUsable("下筆"));

    // From a record that has gone, a move goes to its nearest neighbour.
    clerk.press("首筆").press("下筆");
    elsewhere([](Transaction& tx) { tx.remove(sales, sales.salesno == "S2"); });
    clerk.press("下筆");
    EXPECT_EQ(clerk.text("代號"), "S4");

    // Deleting one that another desk deleted first says so, and moves on as after a delete.
    clerk.press("首筆");
    elsewhere([](Transaction& tx) { tx.remove(sales, sales.salesno == "S1"); });
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes).acknowledge("已被其他使用者刪除");
    EXPECT_EQ(clerk.text("代號"), "S4");
    addRow(sales, {{sales.salesno, "S1"}});

    // Deleting the last record shows the one that is last now.
    clerk.press("尾筆").press("刪除").answer("是否確定刪除", Answer::Yes);
    EXPECT_EQ(clerk.text("代號"), "S1");
    EXPECT_FALSE(clerk.isUsable("下筆") || clerk.isUsable("尾筆"));
    EXPECT_TRUE(clerk.isUsable("上筆"));
}

// A desk hands every screen the member on show alike: a screen of members stands on that member, one of other records
// is not moved by it, and a key given as well wins.
TEST_P(Families, AScreenOfMembersOpensOnTheMemberItIsOpenedFor)
{
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}});
    addSlips({"C1", "C2"});
    const struct {
        const char* id;
        Arguments arguments;
        const char* field;
        const char* shown;
    } cases[] = {
        {"members", {.member = "M2"}, "代號", "M2"}, {"members", {.member = "M2  "}, "代號", "M2"},
        {"members", {.member = "M9"}, "代號", "M1"}, {"members", {.key = "M1", .member = "M2"}, "代號", "M1"},
        {"slip", {.member = "C2"}, "單號", "C1"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.arguments.member.toStdString());
        clerk.open(each.id, each.arguments);
        EXPECT_EQ(clerk.text(each.field), each.shown);
        EXPECT_FALSE(clerk.screen().isEditing());
        clerk.press("closebtn");
    }
}

// Opened on New, a screen reaches the stored records as from any New; without the right to add, it stands on the one
// asked for.
TEST_P(Families, AScreenOpenedOnNewReachesTheStoredRecordsAsUsual)
{
    addSlips({"C1", "C2", "C3"});
    clerk.open("slip", {.key = "C2", .startNew = true});
    EXPECT_TRUE(clerk.screen().isNew());
    EXPECT_EQ(clerk.text("會員"), "");
    clerk.press("還原");
    EXPECT_EQ(clerk.text("單號"), "C3");
    clerk.press("上筆");
    EXPECT_EQ(clerk.text("單號"), "C2");
    clerk.press("closebtn");

    site.settings().set(setting::loginRequired, true);
    site.session().rights.set({3, 2}, Rights().withhold(Right::New));
    clerk.open("slip", {.cell = {3, 2}, .key = "C2", .startNew = true});
    EXPECT_FALSE(clerk.screen().isEditing());
    EXPECT_EQ(clerk.text("單號"), "C2");
}

TEST_P(Families, APageOutOfSightIsMadeWhenFirstWantedAndKeepsItsFields)
{
    Transaction tx(db);
    tx.update(ctm, {{ctm.tel1, "02-1111"}, {ctm.ctmno2, "M2"}}, ctm.ctmno == "M1");
    tx.commit();
    addRow(ctm2, {{ctm2.ctmno, "M1"}, {ctm2.petname, "小明"}});
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}, {ctm.tel1, "02-2222"}});
    const auto made = [this](const char* name) { return clerk.screen().findChild<QWidget*>(name) != nullptr; };

    clerk.open("paged");
    EXPECT_TRUE(made("idno"));
    EXPECT_FALSE(made("tel1"));
    // Saves of the page in sight, before and after a step, keep what lies on the page never made.
    clerk.press("修改").type("姓名", "王大明").press("存檔").answer("存檔完畢", Answer::No);
    clerk.press("下筆").press("修改").type("身份證", "A1").press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_FALSE(made("tel1"));
    EXPECT_THAT(stored(ctm.ctmname, {ctm.ctmno}), ElementsAre("王大明", "李小華"));
    EXPECT_THAT(stored(ctm.idno, {ctm.ctmno}), ElementsAre("", "A1"));
    EXPECT_THAT(stored(ctm.tel1, {ctm.ctmno}), ElementsAre("02-1111", "02-2222"));
    EXPECT_THAT(stored(ctm2.petname), ElementsAre("小明", ""));

    // Turned to after the steps, the page shows the record on show, and goes with it.
    clerk.run([&] { clerk.screen().findChild<QTabWidget*>()->setCurrentIndex(1); });
    EXPECT_EQ(clerk.text("電話"), "02-2222");
    EXPECT_EQ(clerk.text("ctmno2_name"), "");
    clerk.press("上筆");
    EXPECT_EQ(clerk.text("電話"), "02-1111");
    EXPECT_EQ(clerk.text("暱稱"), "小明");
    EXPECT_EQ(clerk.text("ctmno2_name"), "李小華");
    clerk.press("修改").type("電話", "02-3333").type("暱稱", "阿明").type("集團", "M1");
    EXPECT_EQ(clerk.text("ctmno2_name"), "王大明");
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored(ctm.tel1, {ctm.ctmno}), ElementsAre("02-3333", "02-2222"));
    EXPECT_THAT(stored(ctm.ctmno2, {ctm.ctmno}), ElementsAre("M1", ""));
    EXPECT_THAT(stored(ctm2.petname), ElementsAre("阿明", ""));

    // A name looked up is read again for the next record shown, so another desk's change shows.
    Transaction elsewhere(db);
    elsewhere.update(ctm, {{ctm.ctmname, "王老明"}}, ctm.ctmno == "M1");
    elsewhere.commit();
    clerk.press("下筆").press("上筆");
    EXPECT_EQ(clerk.text("ctmno2_name"), "王老明");
}

TEST_P(Families, ARecordIsReadWithTheNamesBesideItsCodes)
{
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}});
    addRow(charge, {{charge.tradeno, "C1"}});
    addRow(charge, {{charge.tradeno, "C2"}, {charge.ctmno, "M1"}});
    addRow(charge, {{charge.tradeno, "C3"}, {charge.ctmno, "M9"}});
    addRow(charge, {{charge.tradeno, "C4"}});
    clerk.open("slip");
    const auto step = [&](const char* command) {
        const EngineCounts before = engineCounts();
        clerk.press(command);
        return (engineCounts() - before).statements;
    };
    // A slip whose member is on file, or not, reads no more than one without a member.
    const qint64 named = step("下筆"), unknown = step("下筆"), plain = step("下筆");
    EXPECT_EQ(named, plain);
    EXPECT_EQ(unknown, plain);
    EXPECT_EQ(clerk.text("單號"), "C4");
    step("上筆");
    EXPECT_EQ(clerk.text("ctmno_name"), "");
    // Another desk's change shows on the next record read, and a code typed finds its own name.
    Transaction elsewhere(db);
    elsewhere.update(ctm, {{ctm.ctmname, "王老明"}}, ctm.ctmno == "M1");
    elsewhere.commit();
    EXPECT_EQ(step("上筆"), plain);
    EXPECT_EQ(clerk.text("ctmno_name"), "王老明");
    clerk.press("修改").type("會員", "M2");
    EXPECT_EQ(clerk.text("ctmno_name"), "李小華");
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored(charge.ctmno, {charge.tradeno}), ElementsAre("", "M2", "M9", ""));
    EXPECT_EQ(clerk.text("ctmno_name"), "李小華");
}

TEST_P(Families, ASaveReadsAgainTheNamesOfWhatThisDeskWrote)
{
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}});
    addRow(charge, {{charge.tradeno, "C0"}});
    addRow(charge, {{charge.tradeno, "C1"}, {charge.ctmno, "M1"}});
    const auto other = otherWorkstation();
    const auto rename = [](Database& desk, const QString& code, const QString& name) {
        Transaction tx(desk);
        tx.update(ctm, {{ctm.ctmname, name}}, ctm.ctmno == code);
        tx.commit();
    };
    clerk.open("slip").press("修改").type("會員", "M2");
    EXPECT_EQ(clerk.text("ctmno_name"), "李小華");
    // The save writes no member: the names stand as the clerk saw them, and another desk's change shows from the
    // clerk's next key on, as at any other key.
    rename(other->db, "M2", "李大華");
    clerk.press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_EQ(clerk.text("ctmno_name"), "李小華");
    clerk.press("下筆").press("上筆");
    EXPECT_EQ(clerk.text("ctmno_name"), "李大華");
    // What this desk wrote since the names were read is read again at the save, by F3 as by the button.
    clerk.press("修改").type("會員", "M1");
    EXPECT_EQ(clerk.text("ctmno_name"), "王小明");
    rename(db, "M1", "王老明");
    clerk.key(Qt::Key_F3).answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored(charge.ctmno, {charge.tradeno}), ElementsAre("M1", "M1"));
    EXPECT_EQ(clerk.text("ctmno_name"), "王老明");
}

/// Counts the paint events of the widgets it watches.
struct PaintCount : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

/// Counts the passes of painting of the windows that painted anything: each sends the window an update request, and
/// paints what was marked since the last in one go.
struct PaintPasses : QObject {
    PaintPasses() { qApp->installEventFilter(this); }
    int passes = 0;
    int painted = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched->isWidgetType())
            ++passes;
        if (event->type() == QEvent::Paint && std::exchange(last, passes) != passes)
            ++painted;
        return false;
    }

private:
    int last = -1;
};

TEST_P(Families, AScreenPaintsOnceAsItOpensAndAsItStepsOn)
{
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}});
    const auto settled = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    // A record screen on pages, one of lines, a code list and a dialog: filled before they are first shown.
    for (const QString& id : {"paged", "slip", "kinds", "tender"}) {
        clerk.run(settled);
        PaintPasses paints;
        clerk.open(id).run(settled);
        EXPECT_EQ(paints.painted, 1) << id.toStdString();
        if (id == "paged") {
            PaintPasses step;
            clerk.press("下筆").run(settled);
            EXPECT_EQ(clerk.text("ctmname"), "李小華");
            EXPECT_EQ(step.painted, 1);
        }
        clerk.run([this] { clerk.screen().quit(); });
    }
}

TEST_P(Families, AStepPaintsAgainOnlyWhatChangedOnAPage)
{
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}});
    PaintCount paints;
    clerk.open("paged");
    // The label beside it takes another name, which asks the page for its layout again.
    clerk.screen().findChild<QWidget*>("idno")->installEventFilter(&paints);
    clerk.press("下筆").run([] { QApplication::processEvents(); });
    EXPECT_EQ(clerk.text("ctmname"), "李小華");
    EXPECT_EQ(paints.count, 0);
}

TEST_P(Families, AStepPaintsTheBoxesWhoseTextsChangeOverNothingBeneathThem)
{
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}, {ctm.idno, "B223456789"}, {ctm.tel1, "02-1234"}});
    // What the widgets that hold others paint, on the window.
    struct Blocks : QObject {
        QRegion painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (event->type() == QEvent::Paint && widget && !widget->findChildren<QWidget*>().isEmpty())
                painted +=
                    static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(widget->window(), QPoint()));
            return false;
        }
    };
    const auto settled = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    clerk.open("paged").run(settled);
    for (const QString& step : {"下筆", "上筆"}) {
        Blocks blocks;
        qApp->installEventFilter(&blocks);
        clerk.press(step).run(settled);
        qApp->removeEventFilter(&blocks);
        // The label beside the identity card shows the name, and it is painted with what lies beneath it.
        const auto labels = clerk.screen().findChildren<QLabel*>();
        const auto name = std::ranges::find_if(
            labels, [&](const QLabel* label) { return label->isVisible() && label->text() == clerk.text("ctmname"); });
        ASSERT_NE(name, labels.end());
        const QRect label((*name)->mapTo((*name)->window(), QPoint()), (*name)->size());
        EXPECT_TRUE((blocks.painted - label).isEmpty()) << step.toStdString();
        EXPECT_EQ(clerk.stalePixels(), 0) << step.toStdString();
    }
    EXPECT_EQ(clerk.text("ctmno"), "M1");
}

TEST_P(Families, ASavePaintsAgainWhatChangedAndNothingBeneathIt)
{
    // The widgets painted.
    struct Painted : QObject {
        Painted() { qApp->installEventFilter(this); }
        std::vector<QWidget*> widgets;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                widgets.push_back(static_cast<QWidget*>(watched));
            return false;
        }
    };
    const auto badge = [this](const QString& text) {
        const auto labels = clerk.screen().findChildren<QLabel*>();
        return std::ranges::any_of(labels, [&](QLabel* label) { return label->text() == text && label->isVisible(); });
    };
    const auto settled = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    clerk.open("paged").press("修改").type("身份證", "A123456789").run(settled);
    EXPECT_TRUE(badge("修改中"));
    std::optional<Painted> painted(std::in_place);
    clerk.press("存檔").answer("存檔完畢", Answer::No).run(settled);
    EXPECT_FALSE(badge("修改中"));
    // The boxes that turned read-only, on the head and on a page, and the bar's commands are painted over nothing:
    // not the caption beside the badge, which kept its room as it went, nor a block or a ground beneath them.
    const QWidget& caption = *clerk.screen().findChild<QWidget*>("caption");
    EXPECT_THAT(painted->widgets, testing::Not(testing::Contains(&caption)));
    QStringList beneath;
    for (QWidget* widget : painted->widgets) {
        if (!widget->findChildren<QWidget*>().isEmpty())
            beneath << widget->metaObject()->className();
    }
    // But for the title, where the badge was.
    EXPECT_THAT(beneath, ElementsAre("QWidget"));
    painted.reset();
    // What was painted in parts is what the whole window shows, with the badge gone and with it back.
    EXPECT_EQ(clerk.stalePixels(), 0);
    clerk.press("新增").run(settled);
    EXPECT_TRUE(badge("新增中"));
    EXPECT_EQ(clerk.stalePixels(), 0);
    EXPECT_THAT(stored(ctm.idno), ElementsAre("A123456789"));
}

// A click on what takes no caret (a button, a box that takes no typing, the window's caption) leaves the caret in the
// box where the clerk was typing, with its focus frame; so does the picker that a button opens, quit or chosen from.
TEST_P(Families, AClickOnWhatTakesNoCaretLeavesItInItsBox)
{
    struct Case {
        const char* clicked;
        Qt::Key inPicker;
        const char* member;
        const char* typedAfter;
    };
    for (const auto& [clicked, inPicker, member, typedAfter] :
         {Case{"選會員", Qt::Key_Escape, "", "乙"}, Case{"選會員", Qt::Key_Return, "M1", "乙"},
          Case{"合計", Qt::Key_unknown, "", "甲乙"}, Case{"caption", Qt::Key_unknown, "", "甲乙"}}) {
        clerk.open("picking").goTo("摘要").keys("甲").click(clicked);
        if (inPicker != Qt::Key_unknown) {
            EXPECT_EQ(clerk.screenId(), "seekctm") << clicked;
            clerk.key(inPicker);
        }
        EXPECT_EQ(clerk.screenId(), "picking") << clicked;
        const QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused ? focused->objectName() : QString(), QString("score")) << clicked << " " << inPicker;
        // A caret that the program gives back selects what the box holds, so that typing replaces it.
        clerk.keys("乙");
        EXPECT_EQ(clerk.text("摘要"), QString(typedAfter)) << clicked << " " << inPicker;
        EXPECT_EQ(clerk.text("會員"), QString(member)) << clicked << " " << inPicker;
        clerk.press("quitbtn");
    }
}

TEST_P(Families, TheScreenTakingTheFocusFromABoxPaintsAgainNothingOfItsFormBeyondTheBox)
{
    // What is painted, on the screen, beyond where the box lies.
    struct Beyond : QObject {
        QRegion box;
        QRegion painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                const auto* widget = static_cast<QWidget*>(watched);
                const QPoint at = widget->mapTo(widget->window(), QPoint());
                painted += static_cast<QPaintEvent*>(event)->region().translated(at) - box;
            }
            return false;
        }
    } paints;
    clerk.open("paged").press("修改").goTo("姓名");
    Screen& screen = clerk.screen();
    const QWidget& box = *screen.findChild<QWidget*>("ctmname");
    paints.box = QRect(box.mapTo(box.window(), QPoint()), box.size());
    for (QWidget* widget : screen.findChildren<QWidget*>())
        widget->installEventFilter(&paints);
    // As when the box with the focus turns read-only. The screen's own ground, around its frame, may be painted.
    clerk.run([&screen] {
        screen.setFocus();
        QApplication::processEvents();
    });
    EXPECT_EQ(QApplication::focusWidget(), &screen);
    EXPECT_TRUE(paints.painted.isEmpty())
        << paints.painted.boundingRect().width() << "x" << paints.painted.boundingRect().height();
}

TEST_P(Families, KeysReachAFieldOnAPageOutOfSight)
{
    // A focus key, a button whose hook sends the focus there, and the key that turns the page.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> cases[] = {
        {Qt::Key_F8, {}}, {Qt::Key_T, Qt::AltModifier}, {Qt::Key_Tab, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : cases) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        clerk.open("paged").press("修改").key(key, modifiers);
        EXPECT_EQ(clerk.focused(), "tel1");
        clerk.keys("02-9999").key(Qt::Key_F4).press("closebtn");
    }
    EXPECT_THAT(stored(ctm.tel1), ElementsAre(""));
}

TEST_P(Families, APagesListsAreReadWhenItComesIntoSightForTheRecordOnShow)
{
    addRow(ctm, {{ctm.ctmno, "M2"}, {ctm.ctmname, "李小華"}});
    pageReads.clear();
    clerk.open("paged").press("下筆").press("上筆");
    EXPECT_THAT(pageReads, ElementsAre());
    clerk.turnTo("清單");
    EXPECT_THAT(pageReads, ElementsAre("M1"));
    // In sight, each record shown is read once, and turning away and back does not read it again.
    clerk.press("下筆").turnTo("一般").turnTo("清單");
    EXPECT_THAT(pageReads, ElementsAre("M1", "M2"));
    // Out of sight, a step reads nothing until the page is turned to again.
    clerk.turnTo("一般").press("上筆").press("下筆");
    EXPECT_THAT(pageReads, ElementsAre("M1", "M2"));
    clerk.turnTo("清單");
    EXPECT_THAT(pageReads, ElementsAre("M1", "M2", "M2"));
}

TEST_P(Families, AScreenWordsItsOwnDelete)
{
    addRow(sales, {{sales.salesno, "S1"}});
    clerk.open("worded").press("刪除").answer("是否確定刪除", Answer::No);
    clerk.press("刪除").answer("是否確定刪除", Answer::Yes).acknowledge("刪除不成功,請重新刪除!");
    EXPECT_TRUE(db.find(sales.salesno, "S1"));
}

TEST_P(Families, ADeleteQuestionCanNameTheRecord)
{
    addRow(sales, {{sales.salesno, "S1"}});
    clerk.open("named").press("刪除").answer("刪除S1，是否繼續？", Answer::No);
    EXPECT_TRUE(db.find(sales.salesno, "S1"));
    clerk.press("刪除").answer("刪除S1，是否繼續？", Answer::Yes);
    EXPECT_FALSE(db.find(sales.salesno, "S1"));
}

TEST_P(Families, LookupsFindWithoutLoadingEverything)
{
    QStringList numbers;
    for (int n = 1000; n < 1500; ++n)
        numbers << "C" + QString::number(n);
    addSlips(numbers);
    clerk.open("slip").press("查詢").type("摘要", "1234").press("確定");
    EXPECT_EQ(clerk.text("單號"), "C1234");
    clerk.press("查詢").press("離開");
    EXPECT_EQ(clerk.text("單號"), "C1234");
    clerk.press("查詢").type("摘要", "C149").press("確定").pick("C1497");
    EXPECT_EQ(clerk.text("單號"), "C1497");
    // Of many hits the chooser gets the first ones, and fetches the others as it scrolls.
    clerk.press("查詢").type("摘要", "C1").press("確定").key(Qt::Key_End);
    EXPECT_EQ(clerk.column("單號"), numbers);
    clerk.enter({""});
    EXPECT_EQ(clerk.text("單號"), "C1499");
    clerk.press("查詢").goTo("單號").keys("C13");
    EXPECT_FALSE(clerk.isUsable("摘要"));
    clerk.key(Qt::Key_F2);
    EXPECT_LT(clerk.column("單號").size(), 200);
    clerk.key(Qt::Key_End).enter({"", "", ""});
    EXPECT_EQ(clerk.text("單號"), "C1499");

    clerk.press("瀏灠").choose("排序欄位", "摘要").type("速查", "摘要C1350x").enter({""});
    EXPECT_EQ(clerk.text("單號"), "C1351");
    clerk.press("查詢").type("摘要", "沒有").press("確定");
    EXPECT_EQ(clerk.text("單號"), "C1000");
}

TEST_P(Families, RightsHideAndRefuse)
{
    site.settings().set(setting::loginRequired, true);
    site.session().rights.set({3, 2}, Rights("1010011111"));
    site.session().rights.set({3, 3}, Rights("0111111111"));
    clerk.open("slip", {.cell = {3, 3}}).acknowledge("使用權限不足");
    clerk.open("nowhere").acknowledge("尚未提供");

    // A site program cannot hand back what the rights withhold.
    writeFile(site.folder().programs() + "/Scr_slip.js", "ooKey.editbtn.visible = true;");
    clerk.open("slip", {.cell = {3, 2}, .startNew = true});
    EXPECT_FALSE(clerk.screen().isEditing());
    EXPECT_FALSE(clerk.isShown("新增") || clerk.isShown("刪除"));
    EXPECT_TRUE(clerk.isUsable("查詢"));
    alt(Qt::Key_A).run([this] { clerk.screen().findChild<QAbstractButton*>("newbtn")->click(); });
    EXPECT_FALSE(clerk.screen().isEditing());

    // Adjusting runs scripts, so a screen opened without a cell may adjust only where its opener may.
    site.session().rights.set({3, 4}, Rights().withhold(Right::Adjust));
    clerk.open("staff", {.cell = {3, 4}}).run([this] { clerk.screen().open("kinds"); });
    EXPECT_EQ(clerk.screenId(), "kinds");
    EXPECT_FALSE(clerk.isShown("調整"));
}

TEST_P(Families, SiteSettingsHideAndSwitch)
{
    Settings& settings = site.settings();
    settings.set(setting::hideBrowseButton, true);
    settings.set(setting::hideAdjustButtons, true);
    settings.set(setting::switchKeyboardLayout, true);
    settings.set(setting::touchMode, "!");
    clerk.open("slip");
    EXPECT_FALSE(clerk.isShown("瀏灠") || clerk.isShown("調整"));
    EXPECT_TRUE(clerk.isShown("首筆"));
    // At a touch screen a refused code is emptied for the next try.
    clerk.press("新增").type("會員", "M9").acknowledge("此資料不在檔內");
    EXPECT_EQ(clerk.text("會員"), "");
    clerk.press("還原").press("離開");

    // A field for Chinese text switches the keyboard while it has the focus.
    clerk.open("staff").press("新增").type("代號", "S1").type("姓名", "林");
    EXPECT_THAT(desktop.keyboards, ElementsAre(KeyboardLayout::Chinese, KeyboardLayout::English));
    clerk.key(Qt::Key_F5);
    EXPECT_EQ(clerk.focused(), "salesno");
}

TEST_P(Families, TheEditMenuCopiesAndPastes)
{
    const auto choose = [this](const QString& control, const QString& entry) {
        clerk.rightClick(control);
        QMenu* menu = clerk.screen().findChildren<QMenu*>().back();
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text();
        EXPECT_EQ(entries, (QStringList{"剪  下", "複  製", "貼 上", "全 選"}));
        QAction* chosen = menu->actions().value(int(entries.indexOf(entry)));
        clerk.run([chosen] { chosen->trigger(); });
        menu->close();
    };
    clerk.open("staff").press("新增").type("姓名", "林美玲").goTo("姓名");
    choose("姓名", "全 選");
    choose("姓名", "複  製");
    clerk.goTo("電話");
    choose("電話", "貼 上");
    EXPECT_EQ(clerk.text("電話"), "林美玲");
    clerk.press("還原");
}

TEST_P(Families, EnglishAndSitePrograms)
{
    site.settings().set(setting::english, true);
    writeFile(site.folder().programs() + "/scr_STAFF.js",
              "ooKey.salesname_label.text = 'Name'; ooKey.tel.visible = false;");
    clerk.open("staff").press("Next").acknowledge("File without any data").press("New");
    EXPECT_EQ(clerk.text("salesname_label"), "Name");
    EXPECT_FALSE(clerk.isShown("電話"));

    // A program sees which screens are open, and the one in front.
    writeFile(site.folder().programs() + "/Scr_slip.js",
              "ooKey.tamount_label.text = [isnullobj('staff.form1.name'), isnullobj('slip'), "
              "isSenabled('savebtn.enabled'), isSenabled('nobtn.enabled')].join();"
              "ooKey.itemno_head.text = 'Item';");
    clerk.run([this] { clerk.screen().open("slip"); });
    EXPECT_EQ(clerk.text("tamount_label"), "true,false,true,false");
    // A grid's captions are labels that the program retitles too.
    const auto* lines = clerk.screen().findChild<QTableView*>("chargei");
    EXPECT_EQ(lines->model()->headerData(1, Qt::Horizontal).toString(), "Item");
    clerk.press("Quit").press("Undo").press("Quit");

    writeFile(site.folder().programs() + "/Scr_kinds.js", "\nnonsense(");
    clerk.open("kinds").acknowledge("Scr_kinds.js errors,please modify");
    EXPECT_EQ(clerk.screenId(), "kinds");
}

TEST_P(Families, ASiteProgramPastItsOwnTimeIsStoppedAndTheScreenOpensAllTheSame)
{
    site.settings().set(setting::siteProgramSeconds, 1);
    const QString program = site.folder().programs() + "/Scr_staff.js";
    writeFile(program, "ooKey.salesname_label.text = '名字';\nwhile (true) {}");
    clerk.open("staff").acknowledge("Scr_staff.js 第 2 行：執行超過 1 秒，已停止");
    EXPECT_EQ(clerk.text("salesname_label"), "名字");
    clerk.press("新增").type("代號", "S1").type("姓名", "王小明").press("存檔").answer("存檔完畢", Answer::No);
    EXPECT_THAT(stored(sales.salesname), ElementsAre("王小明"));
    clerk.press("離開");

    // The queries it waits for are not its own time, however long they take: each is made slower until together
    // they take well past the limit.
    for (int count = 2'000'000;; count *= 2) {
        const QString slowQuery =
            GetParam() == Engine::Postgres
                ? "SELECT pg_sleep(0.6)"
                : QString("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                          "SELECT count(*) FROM c")
                      .arg(count);
        writeFile(program, QString("for (let i = 0; i < 3; ++i) sqlrun(\"%1\");\nooKey.salesname_label.text = '查完';")
                               .arg(slowQuery)
                               .toUtf8());
        QElapsedTimer timer;
        timer.start();
        clerk.open("staff");
        const qint64 taken = timer.elapsed();
        ASSERT_EQ(clerk.text("salesname_label"), "查完");
        clerk.press("離開");
        if (taken > 1500)
            break;
    }
}

TEST_P(Families, APickerDimsTheWholeWorkspaceAroundItOnce)
{
    clerk.open("seekctm");
    const QRect picker = clerk.screen().geometry().adjusted(-24, -24, 24, 24);
    const QImage shown = clerk.workspace().grab().toImage();
    QImage dimmed(shown.size(), shown.format());
    dimmed.fill(colour::workspace);
    QPainter(&dimmed).fillRect(dimmed.rect(), QColor(15, 23, 42, 60));
    int compared = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); x += 7) {
            if (picker.contains(x, y))
                continue;
            ++compared;
            ASSERT_EQ(shown.pixel(x, y), dimmed.pixel(x, y)) << x << ", " << y;
        }
    }
    EXPECT_GT(compared, shown.width() * shown.height() / 14);
}

TEST_P(Families, AKioskFillsTheWorkspaceWithoutATitle)
{
    clerk.open("kiosk");
    EXPECT_EQ(clerk.screen().geometry(), clerk.workspace().rect());
    EXPECT_FALSE(clerk.screen().findChild<QLabel*>("caption"));
    clerk.workspace().resize(clerk.workspace().size() + QSize(40, 30));
    EXPECT_EQ(clerk.screen().geometry(), clerk.workspace().rect());
}

} // namespace
} // namespace kesta
