// The member edition's two member editors. Both edit the member with its one row of `ctm2`; the first adds the
// status history and the fee plans, the second shows what other screens keep about the member.

#include "members/screens/members_screens.h"

#include "framework/controls/picture.h"
#include "framework/library/menus.h"
#include "framework/screens/screens.h"
#include "members/rules/member_edition.h"
#include "members/rules/member_record.h"
#include "members/screens/custom_field_screens.h"
#include "members/screens/member_pages.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

/// The tick that adds the present status to the history; it stores nothing.
const IntegerColumn recordTick{"recordtick"};

// The parts that both editors share

Element photoPage()
{
    // The first picture is a column of `ctm` and the other seven belong to `ctm2`, so the page
    // works just in an editor that has `ctm2` among its details. Both editors do.
    const QSize size{140, 110};
    const auto slot = [size](const TextColumn& column) { return Picture{.column = column, .size = size}; };
    // clang-format off
    return Vertical{
        Horizontal{slot(ctm.cphoto), slot(ctm2.cphoto2), slot(ctm2.cphoto3), slot(ctm2.cphoto4)},
        Horizontal{slot(ctm2.cphoto5), slot(ctm2.cphoto6), slot(ctm2.cphoto7), slot(ctm2.cphoto8)},
    };
    // clang-format on
}

// Shares its width with the other half-width boxes, so that dates line up in the justified forms.
Field dateBox(const QString& caption, const DateColumn& column)
{
    return Field{caption, column}.width(dateInHalf);
}

// Half a row is the default; callers pass `wide`, `narrow` or a number of characters where the
// form needs another width.
Field text(const QString& caption, const TextColumn& column, int width = half)
{
    return Field{caption, column}.width(width).phrase();
}

// Two lines high, for the columns that hold longer remarks.
Field memo(const QString& caption, const MemoColumn& column)
{
    return Field{caption, column}.lines(2).phrase();
}

// Used by both layouts, so a change here shows in each of them.
Code staffBox()
{
    return Code{"業務代號", ctm.salesno, reference::staff()};
}

// Offers the area codes with their names beside them, and accepts a typed code that the list
// lacks.
Field areaBox()
{
    return List{"郵遞區號", ctm.areano, ctmarea.areano, {}, ctmarea.areaname}.orTyped().width(narrow);
}

/// The member code as the screens opened for the member want it.
QString memberCode(Screen& screen)
{
    // Trims before cutting, so that blanks the trim removes do not use up the width of the column.
    // A new member without a code gives an empty text.
    return cutToWidth(trimBlanks(screen[ctm.ctmno]), ctm.ctmno.width());
}

// The frame both editors share: search, browsing, printing and removal. The callers supply the
// details and the form, then set on the returned screen the hooks in which the two differ.
RecordScreen memberEditor(Details details, Element form)
{
    // clang-format off
    return {
        .caption = "會員基本資料建立",
        .master = ctm_v,
        .details = std::move(details),
        .search = {"ctmsfmt", Finder::First},
        .browse = {"lookmebbrs", Finder::First},
        .print = [](Screen& screen) { screen.open("pmeb"); },
        .form = std::move(form),
        .remove = [](Screen&, Transaction& tx, Document& member) {
            // Works in the transaction it is handed and does not commit, so the removal stands or
            // falls with the rest of that transaction. The empty verdict afterwards raises no
            // objection.
            removeMember(tx, member);
            return Verdict();
        },
    };
    // clang-format on
}

// The first layout

/// F5 and F6 bring the registered and the mailing address, as in the address boxes.
Field invoiceTitleBox()
{
    // The inner function keeps a reference to the source column, so it may be given a lasting
    // column such as those of `ctm`, never a temporary. The address is cut to the width of the
    // invoice title, which it could otherwise exceed.
    const auto copyOf = [](const TextColumn& source) {
        return [&source](Row& member) { member[ctm.ctmnamer] = cutToWidth(member[source], ctm.ctmnamer.width()); };
    };
    return text("發票抬頭", ctm.ctmnamer, wide)
        .onKey(Qt::Key_F5, copyOf(ctm.addressc2))
        .onKey(Qt::Key_F6, copyOf(ctm.addressc));
}

Element firstBasicPage()
{
    // Makes the tick act like a button. Setting it adds the present status to the history; taking
    // it away arrives here with 0 and leaves at once, so no second line is added.
    const auto record = [](Screen& screen, Row& member) {
        if (member[recordTick] == 0)
            return;
        recordStatus(screen.document());
        // Cleared so that the tick can be set again for the next change of status. The refresh
        // comes last, to show both the added line and the empty tick.
        member[recordTick] = 0;
        screen.refresh();
    };
    // clang-format off
    return Horizontal{
        Group{"聯絡方式", Form{
            text("電子郵件", ctm.email, wide), br,
            addressBox("戶籍地址", ctm.addressc2, "按F5覆製戶籍地址,F6通訊地址"), br,
            addressBox("通訊地址", ctm.addressc), br,
            text("電　　話", ctm.tel1), text("傳　　真", ctm.fax1), br,
            text("行動電話", ctm.motel2), areaBox(), br,
            text("聯  絡  人", ctm.attention), text("負擔人姓名", ctm2.payname), br,
            text("負擔人關係", ctm2.payrel), text("負擔人電話", ctm2.paytel), br,
            memo("入會動機", ctm2.joinrem),
        }.justified()},
        Group{"會籍", Form{
            dateBox("加入日期", ctm.indate), dateBox("有效止日", ctm.atvdate), br,
            Options{"異動狀況", ctm.chgmode, memberStatusNames(false)}, br,
            dateBox("異動日期", ctm.chgdate), Tick{"記錄", recordTick}.tip("將目前異動狀況加入會籍資料").changed(record), br,
            memo("異動說明", ctm2.chgmemo), br,
            text("入會來源", ctm2.insource), text("入會方式", ctm2.inway), br,
            text("教練代號", ctm2.coachno, narrow), text("教練名稱", ctm2.coachname), br,
            staffBox(), restOfRow(), br,
            invoiceTitleBox(), br,
            text("發票統編", ctm.ctmidno, narrow), text("身份證號", ctm.idno, narrow),
        }.justified()},
    };
    // clang-format on
}

// These are lines of the document, so a status recorded on the basic page appears here before the
// member is saved.
Element statusHistoryPage()
{
    // clang-format off
    return Lines{ctmiitem_v, {
        LineNumber{ctmiitem.line_no},
        Field{"狀態", ctmiitem.instatus}.width(10),
        Field{"起始日期", ctmiitem.inbdate},
        Field{"終止日期", ctmiitem.inedate},
        Field{"異動日期", ctmiitem.ichgdate},
        Field{"備註", ctmiitem.note}.width(40).phrase(),
    }}.height(12);
    // clang-format on
}

// The boxes are laid out in the order they are pushed, with `br` ending a row, so the two branches
// must each add exactly one element at their place to keep the rows even.
Element paymentBoxes(bool withBranch)
{
    // clang-format off
    Elements boxes{
        text("付款方式", ctm.payment, 25), text("付款狀況", ctm2.paystatus, 25), br,
    };
    // With the branch, the plan is picked from the names in `payway`, though another may be typed;
    // without it, the plan is free text. Either way `paycase` holds a name and not a code.
    if (withBranch)
        boxes.push_back(List{"付款方案", ctm2.paycase, payway.pwname}.orTyped().width(25));
    else
        boxes.push_back(text("付款方案", ctm2.paycase, 25));
    boxes.insert(boxes.end(), {text("銀行帳號", ctm.bkaccno, 25), br, text("銀行名稱", ctm.bkname, 25)});
    // Where there is no branch name, `restOfRow` fills its place beside the bank name.
    if (withBranch)
        boxes.push_back(text("分行名稱", ctm.bkname2, 25));
    else
        boxes.push_back(restOfRow());
    // clang-format on
    return Form{std::move(boxes)};
}

// Names three details because its pages edit the status lines and the fee plans as well as the
// `ctm2` row; a page whose table is not among them would have no lines to show.
RecordScreen firstLayout(const Opening& opening)
{
    const Settings& settings = opening.site.settings();
    // clang-format off
    RecordScreen screen = memberEditor(memberEditionDetails({&ctm2_v, &ctmiitem_v, &mebplani_v}), Vertical{
        memberHead(false),
        Tabs{
            {"基本資料", firstBasicPage()},
            {"會籍資料", statusHistoryPage()},
            {"收費方式", Vertical{paymentBoxes(false), feePlanPage(settings, {.withYear = true, .presetsAmount = false})}},
            {"照片記錄", photoPage()},
            {"專屬資料", customFieldsPage()},
        },
    });
    // clang-format on
    screen.started = [](Screen& screen) { screen[ctm.sex] = Sex::Male; };
    return screen;
}

// The second layout

/// What the second layout shows beside the member, read whenever another member comes into view.
struct MemberSurroundings {
    // Starts as empty rows that already have their columns, since the list on the payment page is
    // built before any member is read. The plan name comes from another table and is not in the
    // shape of the query, so it has to be added here for the page to show it.
    std::shared_ptr<Rows> openCharges = [] {
        auto rows = std::make_shared<Rows>(chargei_lv.query().shape());
        rows->addColumns({payway.pwname});
        return rows;
    }();
    // Empty rows in the shape of the query, for the same reason; the contacts follow suit.
    std::shared_ptr<Rows> messages = std::make_shared<Rows>(svevent_lv.query().shape());
    std::shared_ptr<Rows> contacts = std::make_shared<Rows>(ctmritem_lv.query().shape());

    // Like the two readers below, it assigns to the rows behind the pointer and leaves the pointer
    // alone. The lists on the pages hold that same pointer; giving the member a new one would
    // leave them showing the old rows.
    void readCharges(Screen& screen) { *openCharges = openChargesWithPlansOf(screen.db(), screen.record()); }
    void readMessages(Screen& screen) { *messages = screen.db().rows(svevent_lv.query(memberCode(screen))); }
    void readContacts(Screen& screen) { *contacts = screen.db().rows(ctmritem_lv.query(memberCode(screen))); }
    void readAll(Screen& screen)
    {
        readCharges(screen);
        readMessages(screen);
        readContacts(screen);
    }
};

using Surroundings = std::shared_ptr<MemberSurroundings>;

/// Opens a screen for the member on screen, in any mode, then reads its list again.
Button forMember(const QString& caption, const QString& screenId, bool startNew, std::function<void(Screen&)> reread)
{
    // Captures its arguments by value, as the button is pressed long after this function has
    // returned. `reread` in turn holds the shared surroundings and so keeps them alive.
    return Button{caption, [screenId, startNew, reread](Screen& screen) {
                      screen.open(screenId,
                                  {.cell = cellOfScreen(screenId), .member = memberCode(screen), .startNew = startNew});
                      // Follows `open`, so that what was entered there is found, and precedes
                      // `refresh`, which would otherwise draw the old rows.
                      reread(screen);
                      screen.refresh();
                  }};
}

// Age and risk are worked out for display and are not stored. The birth date box refreshes the
// screen when it is left, so that the age follows the new date at once.
Element secondHead()
{
    const auto refunds = [](Screen& screen) { screen.open("chargeblist", {.member = memberCode(screen)}); };
    // Opens with the cell alone; unlike the refund list, it is not told which member is on screen.
    const auto values = [](Screen& screen) { screen.open("mrvalue", {.cell = cellOfScreen("mrvalue")}); };
    const auto age = [](Screen& screen, Row& member) { return ageOf(member[ctm.birthdate], screen.today()); };
    // From the member's latest visit, read with the member.
    const auto risk = [](Screen& screen, Row& member) {
        const Value code = member.value(ctm.ctmno);
        // A member without a code is not looked up and keeps an empty date. Otherwise the order
        // puts the latest visit first, and the date is taken from that row; in another order the
        // risk would be judged by an older visit.
        const Date latest = code.isEmpty()
                                ? Date()
                                : screen.lookUp(mindata.tradedate, mindata.ctmno, code, latestVisitFirst()).toDate();
        return visitRisk(latest, screen.today());
    };
    // clang-format off
    return Horizontal{
        Form{
            Key{"*會員代號", ctm.ctmno, "seekctm"}, List{"*會員類別", ctm.ckindno, ckind.ckindno}.orTyped(),
            Shown{"危  險  度", risk}.readsBeside(mindata.tradedate, mindata.ctmno, ctm.ctmno, latestVisitFirst())
                .name("risk").width(4), br,
            Field{"*名　　稱", ctm.ctmname}.width(24).phrase().chinese().left(showSimilarNames),
            dateBox("*出生日期", ctm.birthdate).left([](Screen& screen) { screen.refresh(); }),
            Shown{"年　　齡", age}.name("age").width(4), br,
            text("特定會員", ctm.ctmno2, narrow), dateBox("*入會日期", ctm.indate), text("主要聯絡電話", ctm.tel1), br,
            Field{"注意事項", ctm.rem}.lines(1).width(wide).phrase().span(3),
        }.justified(),
        Vertical{
            Button{"退費明細", refunds}.icon("undo"),
            Button{"數值建立", values}.icon("monitor_weight"),
        },
    };
    // clang-format on
}

Element secondBasicPage()
{
    // Choosing a status overwrites the member's kind with the name of that status. The flag is
    // true here and in the options below, so the stored name is drawn from the same set of names
    // that the user chose from.
    const auto kindOfStatus = [](Screen&, Row& member) {
        member[ctm.ckindno] = memberStatusName(member[ctm.chgmode].toInt(), true);
    };
    // clang-format off
    return Horizontal{
        Group{"聯絡方式", Form{
            text("電子郵件", ctm.email, wide), br,
            addressBox("通訊地址", ctm.addressc), br,
            text("電　　話", ctm.tel2), text("傳　　真", ctm.fax1), br,
            text("行動電話", ctm.motel2), areaBox(), br,
            text("緊急聯絡人姓名", ctm2.payname), text("緊急聯絡人關係", ctm2.payrel), br,
            text("緊急聯絡人電話", ctm2.paytel), text("身份證號", ctm.idno, narrow), br,
            memo("X-Factor", ctm2.joinrem),
        }.justified()},
        Group{"會籍", Form{
            Options{"異動狀況", ctm.chgmode, memberStatusNames(true)}.changed(kindOfStatus), br,
            dateBox("異動日期", ctm.chgdate), restOfRow(), br,
            memo("異動說明", ctm2.chgmemo), br,
            text("入會來源", ctm2.insource), text("擔當名稱", ctm2.coachname), br,
            staffBox(), restOfRow(),
        }.justified()},
    };
    // clang-format on
}

// The charges are read only and come from the surroundings, not from the member's document. What
// is unpaid is worked out on each line: an amount of 1000 with 400 paid shows 600.
Element unpaidPage(const Settings& settings, const Surroundings& around)
{
    const int amountDecimals = settings[setting::amountDecimals];
    // A charge is overdue from the day after its due date: due on 10 May, it stays blank on the
    // 10th and shows "V" on the 11th.
    const auto overdue = [](Screen& screen, Row& line) { return line[chargei.exdate] < screen.today() ? "V" : ""; };
    // clang-format off
    return Vertical{
        paymentBoxes(true),
        Lines{around->openCharges, {
            Field{"收費單號", chargei.tradeno},
            Field{"日期", chargei.datadate},
            Field{"付款方案", payway.pwname}.width(16),
            Field{"付款金額", charge.pamount}.amount().decimals(amountDecimals).name("pamount"),
            Field{"應付日期", chargei.exdate},
            Field{"付款金額", chargei.amount}.amount().decimals(amountDecimals),
            Shown{"目前未收", [](const Row& line) { return line[chargei.amount] - line[chargei.payamo]; }}.amount().decimals(amountDecimals).name("unpaid"),
            Shown{"逾期", overdue}.name("overdue").width(4).highlightedIf(true),
        }}.name("chargei").readOnly(),
    };
    // clang-format on
}

// The list is a view of messages kept elsewhere, so new ones are entered through the button, which
// reads the list again afterwards.
Element messagePage(const Surroundings& around)
{
    const auto reread = [around](Screen& screen) { around->readMessages(screen); };
    // Keeps at most the first 100 characters, so a long message does not swell its line; a shorter
    // one is shown whole.
    const auto gist = [](const Row& message) { return QString(message[svevent.askmemo]).left(100); };
    // clang-format off
    return Vertical{
        Lines{around->messages, {
            Shown{"通知內容", gist}.name("askmemo").width(50),
            Tick{"結案", svevent.clsmark},
            Field{"結案日期", svevent.clsdate},
            Field{"處理時數(分)", svevent.wkhour},
            Field{"通知日期", svevent.tradedate},
        }}.name("svevent").readOnly().height(7),
        Horizontal{forMember("新增留言", "mebmsg", true, reread).icon("add_comment"), Stretch{}},
    };
    // clang-format on
}

Element contactPage(const Surroundings& around)
{
    const auto reread = [around](Screen& screen) { around->readContacts(screen); };
    // Returns a handler for one screen id, so both cell buttons share it. The line itself is
    // handed over as the row, and the screen opens for viewing, not for editing.
    const auto show = [](const QString& screenId) {
        return [screenId](Screen& screen, Row& line) { screen.open(screenId, {.row = line, .mode = Mode::View}); };
    };
    // The cell button asks for its caption line by line; this gives the same text for every row.
    const auto label = [](const QString& caption) { return [caption](const Row&) { return caption; }; };
    // clang-format off
    return Vertical{
        Lines{around->contacts, {
            Field{"項次", ctmritem.line_no},
            Field{"洽談日期", ctmritem.recdate},
            Field{"負責業務", ctmritem.salesname},
            Field{"聯  絡  人", ctmritem.atten},
            Field{"處理狀況", ctmritem.wkcond}.width(20),
            Tick{"到府拜訪", ctmritem.artype},
            Field{"洽談摘要", ctmritem.rnote}.width(24),
            CellButton{"內容", label("內容"), show("recform2")}.name("content"),
            CellButton{"下一步", label("下一步"), show("nform2")}.name("nextstep"),
        }}.name("ctmritem").readOnly().height(7),
        Horizontal{
            // Read with the member, as a name beside its code is.
            Form{Shown{"下次聯絡日", ctmrec.nextdate, ctmrec.ctmno, ctm.ctmno}.name("nextdate")},
            Stretch{},
            forMember("新增洽談", "ctmrec2", false, reread).icon("forum"),
        },
    };
    // clang-format on
}

RecordScreen secondLayout(const Opening& opening)
{
    // One set of rows for the tabs, the buttons and the hooks. The functions that capture the
    // pointer keep it alive after this function has returned.
    const auto around = std::make_shared<MemberSurroundings>();
    // Run when their tab comes into view. Each reads just the list of its own tab, so changes made
    // elsewhere appear without reading all three again.
    const auto rereadCharges = [around](Screen& screen) { around->readCharges(screen); };
    const auto rereadMessages = [around](Screen& screen) { around->readMessages(screen); };
    const auto rereadContacts = [around](Screen& screen) { around->readContacts(screen); };
    // clang-format off
    RecordScreen screen = memberEditor(memberEditionDetails({&ctm2_v}), Vertical{
        secondHead(),
        Tabs{
            {"基本資料", secondBasicPage()},
            {.title = "收費方式", .content = unpaidPage(opening.site.settings(), around), .shown = rereadCharges},
            {.title = "留言記錄", .content = messagePage(around), .shown = rereadMessages},
            {"照片記錄", photoPage()},
            {"專屬資料", customFieldsPage()},
            {.title = "洽談記錄", .content = contactPage(around), .shown = rereadContacts},
        },
    });
    // clang-format on
    const Hook follow = [around](Screen& screen) { around->readAll(screen); };
    // Reads all three lists, so that no tab goes on showing the rows of the member seen before.
    screen.shown = follow;
    // A new record starts with today's date, and the lists are read again for it in place of those
    // of the previous member.
    screen.started = [around](Screen& screen) {
        screen[ctm.datadate] = screen.today();
        around->readAll(screen);
    };
    // Passes on the verdict of `checkRequiredFields`; the first layout sets no such check of its
    // own.
    screen.check = [](Screen& screen) { return checkRequiredFields(screen.record()); };
    return screen;
}

} // namespace

// Both names lead to editors of the same member record, so what is saved in one is what the other
// shows.
void addMemberEditionEditors(Registry& registry)
{
    registry.add("meb2", firstLayout);
    registry.add("meb3", secondLayout);
}

} // namespace kesta
