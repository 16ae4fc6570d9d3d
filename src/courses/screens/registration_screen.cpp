/*
 * Builds the screen on which a registration is entered, billed and saved, and the small dialog
 * that asks which registration to copy. Field and line hooks change the screen's document and then
 * add it up again, so totals and the unpaid amount follow the clerk's input. A save passes through
 * check, prepare, the read ahead and save, which share one RegistrationSave: prepare fills it,
 * save adds the slips' numbers, and the hooks for showing take out what the save left. Where the
 * settings do not make charges on registration, a button transfers the stored registration by hand
 * in a transaction of its own.
 */
#include "courses/rules/registration.h"
#include "courses/rules/registration_charges.h"
#include "courses/screens/registration_screens.h"
#include "fees/payments/rules/bringing_lines.h"
#include "framework/screens/fee_controls.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

// Menu cells passed when this screen opens the class and the payment screen.
constexpr MenuCell classCell{9, 8};
constexpr MenuCell paymentCell{3, 6};

// Free columns of the screen: the member's sex as its option group shows it, and what the tuition slip holds paid.
const IntegerColumn memberSex{"membersex"};
// Neither amount is a column of the registration: showPaid fills them from the slip, and addUp
// works out the unpaid one again as fees change.
const NumberColumn tuitionPaid{"tuitionpaid", 14, 4};
const NumberColumn tuitionUnpaid{"tuitionunpaid", 14, 4};

// The decimals setting for amounts, read at the time of use, so that line sums, transfer and save
// round alike.
int decimalsOf(Screen& screen)
{
    return screen.settings()[setting::amountDecimals];
}

// The common end of the hooks that change a fee line. It leaves the paid amount alone, because
// editing fees does not change what the slip has received.
void addUp(Screen& screen)
{
    // Must come first: the subtraction below needs the tuition total of the lines as they are now.
    addUpRegistration(screen.document(), decimalsOf(screen));
    screen.provide(tuitionPaid);
    screen.provide(tuitionUnpaid);
    // With tuition of 12000 and 5000 paid this gives 7000; cutting the tuition to 4000 gives
    // -1000, as nothing holds it at zero.
    screen[tuitionUnpaid] = screen[classreg.samount] - screen[tuitionPaid];
}

void showMember(Screen& screen)
{
    // A free column has to be provided before it is written; the functions here that use one do so
    // themselves, so they do not depend on another having run.
    screen.provide(memberSex);
    // Read with the member's fields that the panel shows beside the code.
    screen[memberSex] = screen.lookUp(ctm.sex, ctm.ctmno, screen[classreg.ctmno]).toNumber();
}

/// What the tuition slip holds paid: as the save that made it wrote it, where it is that slip, or as it is stored.
void showPaid(Screen& screen, const std::optional<std::pair<QString, Decimal>>& made = std::nullopt)
{
    // Three cases: without a slip number the paid amount is zero; if the save just made this very
    // slip, its amount is taken from memory; otherwise it is looked up in charge.
    screen.provide(tuitionPaid);
    // Comparing the number with the made slip keeps that amount from being shown on another
    // record.
    const QString& slip = screen[classreg.tradeno];
    if (slip.isEmpty())
        screen[tuitionPaid] = Decimal();
    else if (made && made->first == slip)
        screen[tuitionPaid] = made->second;
    else
        screen[tuitionPaid] = screen.lookUp(charge.pamount, charge.tradeno, slip).toNumber();
    // Worked out here too, since showing a record does not pass through addUp.
    screen.provide(tuitionUnpaid);
    screen[tuitionUnpaid] = screen[classreg.samount] - screen[tuitionPaid];
}

// Used when a record is started. No made slip is passed, so the paid amount is zero or read from
// charge.
void showLookedUp(Screen& screen)
{
    showMember(screen);
    showPaid(screen);
}

bool numbersByDate(Screen& screen)
{
    // True for a new record whose numbers run by day or by month. A stored registration keeps its
    // number, so its date may change without touching it.
    const NumberMode mode = numberMode(screen.site(), numbering::registration());
    return screen.isNew() && (mode == NumberMode::Daily || mode == NumberMode::Monthly);
}

Verdict checkDate(Screen& screen)
{
    // The question is put just when the number depends on the missing date. The refusal carries no
    // text, as ask has already shown the message.
    if (numbersByDate(screen) && screen[classreg.datadate].isEmpty() && screen.ask("X 接單日期未輸入"))
        return Refusal{};
    return {};
}

void showNumberOfDate(Screen& screen)
{
    // The number is peeked at and not taken, so it is provisional: the one taken at the save may
    // differ. It is refreshed whenever the date field is left.
    if (numbersByDate(screen) && !screen[classreg.datadate].isEmpty())
        screen[classreg.regidno] = peekNumber(screen.site(), numbering::registration(), screen[classreg.datadate]);
}

/// A line that the cursor reaches: its identity, and the due date of the line before where it has none.
Hook enterLine(const Table& table, const DateColumn& due)
{
    // The hook outlives this call and holds table and due by reference, so both must be the
    // lasting column definitions and never temporaries.
    return [&table, &due](Screen& screen, Row& line) {
        if (!screen.isEditing())
            return;
        // Comes before the due date, so that even a line left otherwise empty can be told from the
        // others.
        giveIdentity(screen.record(), line);
        Rows& lines = screen.lines(table);
        const auto at = std::ranges::find_if(lines, [&](const Row& other) { return &other == &line; });
        if (line[due].isEmpty() && at != lines.begin() && at != lines.end())
            line[due] = std::prev(at)->value(due).toDate();
    };
}

void takeDefaults(Screen& screen, Row& line)
{
    // Shared by the tuition and the sundry lines; the totals are added up afterwards, because the
    // defaults may change what the line adds to them.
    takeFeeDefaults(screen.db(), screen.settings(), screen.record(), line);
    addUp(screen);
}

// Makes the hook for one of the three linked boxes: count, unit amount and total. The box just
// left is passed on, so that the spreading knows which figure the clerk has entered.
Hook spread(SundryBox left)
{
    return [left](Screen& screen, Row& line) {
        spreadSundryFee(line, left, decimalsOf(screen));
        addUp(screen);
    };
}

Field remark(const Opening& opening, int number, const TextColumn& column)
{
    // Numbers run from 1 to 4 while the settings and the string count from 0: number 3 reads entry
    // 2 and takes the character at 2, giving "備註三".
    const bool shown = opening.site.settings()[setting::remarkColumnsShown[number - 1]];
    return Field{"備註" + QString("一二三四").mid(number - 1, 1), column}.width(12).visibleIf(shown);
}

// Buttons

Verdict onlyViewing(Screen& screen)
{
    // A screen in editing holds values not stored yet, while the screens opened from here work by
    // the stored keys.
    if (screen.isEditing())
        return Refusal{"S僅能在查詢狀態使用開班檔"};
    return {};
}

void openClass(Screen& screen)
{
    // Returning void(...) shows the message and leaves in one statement.
    if (const Verdict viewing = onlyViewing(screen); viewing.refused())
        return void(screen.msgbox(viewing.message()));
    screen.open("sclass", {.cell = classCell, .key = screen[classreg.sclassno]});
}

void openPayment(Screen& screen)
{
    if (const Verdict viewing = onlyViewing(screen); viewing.refused())
        return void(screen.msgbox(viewing.message()));
    // The payment screen gets the member and, in more, the registration to pay for.
    screen.open(
        "paycharge2",
        {.cell = paymentCell, .member = screen[classreg.ctmno], .more = RegistrationToPay{screen[classreg.regidno]}});
    // The payment may have changed the stored registration. It is reloaded before showPaid, which
    // takes the slip number and the tuition total from the record on screen.
    reloadRecord(screen);
    showPaid(screen);
}

void transferByHand(Screen& screen)
{
    // The transfer works on the stored registration, so changes still on the screen would be left
    // out of it.
    if (screen.isEditing())
        return void(screen.msgbox("S 新增或修改狀態下無法使用此功能"));
    // Checked before any transaction is opened, so a numbering problem is reported without
    // touching the database.
    if (const Verdict numbering = checkChargeNumbering(screen.site()); numbering.refused())
        return void(screen.msgbox(numbering.message()));
    // Read afresh by number instead of using the screen's document. If the record is gone, nothing
    // is transferred and no message appears.
    const auto stored = screen.db().find(classreg.regidno, screen[classreg.regidno]);
    if (!stored)
        return;
    Document registration = readDocument(screen.db(), *stored, registrationDetails());
    // Set to transfer whatever the settings say, since the button is there for sites that do not
    // transfer on save.
    RegistrationSave how{.today = screen.site().today(), .decimals = decimalsOf(screen), .transfers = true};
    Verdict verdict;
    try {
        // The slips' numbers are taken in the transfer's transaction, so that a refused transfer leaves them.
        Transaction tx(screen.db());
        // The numbers come first because the transfer writes slips under them; without them it is
        // not tried.
        if (const auto numbers = takeChargeNumbers(tx, screen.site(), registration); numbers.refused()) {
            verdict = numbers.refusal();
        } else {
            how.chargeNumbers = *numbers;
            verdict = transferRegistration(tx, registration, how);
        }
        // Reached without a commit, the transaction ends with its scope and takes the counters and
        // slips back with it.
        if (!verdict.refused())
            tx.commit();
    } catch (const Error& error) {
        // A database error becomes a refusal, so both kinds of failure reach the clerk through the
        // one message below.
        verdict = Refusal{error.message()};
    }
    // Done after success and failure alike, so the screen shows what is really stored.
    reloadRecord(screen);
    showPaid(screen);
    // The first character of a refusal is its message kind, which the new text already has: "S
    // 查無資料" is added as "查無資料".
    screen.msgbox(verdict.refused() ? "S 轉入收費單失敗\n" + verdict.message().mid(1).trimmed() : "S 轉入收費單成功");
}

void copyFromRegistration(Screen& screen)
{
    // Copying writes into the screen's document, so it is refused on a stored registration, whose
    // contents it would replace.
    if (!screen.isNew())
        return void(screen.msgbox("S 新增狀態下才可使用複製功能"));
    const auto source = screen.choose("classregcopy");
    if (!source || source->trimmed().isEmpty())
        return;
    // The copy goes through the document, while the member's sex is a free column beside it; hence
    // showMember afterwards.
    copyRegistration(screen.db(), screen.document(), source->trimmed());
    showMember(screen);
}

void bringFees(Screen& screen)
{
    // Fills the document's fee lines from its class; a refusal is shown and leaves the clerk in
    // editing.
    if (const Verdict brought = bringClassFees(screen.db(), screen.settings(), screen.document()); brought.refused())
        screen.msgbox(brought.message());
}

void splitTuition(Screen& screen, Row& line)
{
    if (!screen.isEditing())
        return;
    // A line just added may have no pkno yet, and the replacement below finds the line by that
    // number.
    giveIdentity(screen.record(), line);
    // Copied before the dialog opens: the replacement changes the table that line refers into, so
    // line is not used after it.
    const int pkno = line[critems.pkno].toString().toInt();
    const auto made = screen.open("debtments", {.row = line});
    if (!made)
        return;
    // The dialog must answer with InstalmentRows in more; any other type makes any_cast throw. The
    // one tuition line gives way to the rows returned.
    if (const Verdict replaced =
            replaceTuitionLine(screen.document(), pkno, std::any_cast<InstalmentRows>(made->more).rows);
        replaced.refused())
        screen.msgbox(replaced.message());
    addUp(screen);
}

void editInstalments(Screen& screen, Row& fee)
{
    // The instalments belong to the fee by its pkno, so the fee needs one before they are
    // gathered.
    giveIdentity(screen.record(), fee);
    const auto edited = screen.open(
        "critemo2", {.row = fee,
                     .mode = screen.isEditing() ? Mode::Edit : Mode::View,
                     .more = InstalmentRows{instalmentsOf(screen.document(), fee[critemo.pkno].toString().toInt())}});
    // Outside editing the dialog opens for viewing, and whatever it returns is dropped, so a
    // stored record is not changed.
    if (!edited || !screen.isEditing())
        return;
    replaceInstalments(screen.document(), edited->row, std::any_cast<InstalmentRows>(edited->more).rows);
}

// clang-format off
Element memberPanel()
{
    // Makes a field showing a column of the member that classreg.ctmno names; nothing of it is
    // stored in the registration.
    const auto of = [](QString caption, const Column& wanted) {
        return Shown{std::move(caption), wanted, ctm.ctmno, classreg.ctmno};
    };
    // A member found through the code field runs showMember, because the sex options read a free
    // column that does not follow the code by itself.
    return Group{"學員資料", Form{
        searchableMember(classreg.ctmno, showMember), of("會員名稱", ctm.ctmname).width(16), br,
        of("英文名稱", ctm.ectmname).width(16), of("身份証號", ctm.idno), br,
        Options{"性別", memberSex, {"男", "女", "法人"}}.readOnly().readsBeside(ctm.sex, ctm.ctmno, classreg.ctmno),
        of("會員等級", ctm.gradeno), br,
        of("電話", ctm.tel1), of("行動電話", ctm.motel2), br,
        of("地址", ctm.addressc).width(40).span(2), br,
        of("電子郵件", ctm.email).width(24), of("出生日期", ctm.birthdate), br,
        of("關係人", ctm.clamanter), of("關係人電話", ctm.clamtel), br,
        Shown{"關係", ctm2.dealing, ctm2.ctmno, classreg.ctmno}.width(12),
    }};
}

Element classPanel()
{
    // Leaving the class code copies the class's values into the record. The head counts are merely
    // shown from sclass, so they follow the code without being stored.
    return Group{"班別資料", Form{
        Code{"班別代號", classreg.sclassno, reference::classOpening()}.withName()
            .left([](Screen& screen) { takeClassValues(screen.db(), screen.record()); }), br,
        Shown{"目前報名", sclass.speople, sclass.sclassno, classreg.sclassno},
        Shown{"招生人數", sclass.tpeople, sclass.sclassno, classreg.sclassno}, br,
        Code{"課程代號", classreg.schjno, reference::course()}.withName(), br,
        Code{"教室代號", classreg.classno, reference::classroom()}.withName(), br,
        Shown{"教室地點", classroom.classplace, classroom.classno, classreg.classno}.width(24), br,
        Code{"部門代號", classreg.deptno, reference::department()}.withName(), br,
        Code{"業務代號", classreg.salesno, reference::staff()}.withName(),
    }};
}

Element lessonPanel(const Opening& opening)
{
    // The total, paid and gift boxes depend on each other; the hook passes the box just left, so
    // the split starts from that figure.
    const auto split = [](LessonBox box) {
        return [box](Screen& screen) { splitRegistrationLessons(screen.record(), box); };
    };
    // The lessons attended are read-only here. Their two boxes repeat the captions "實" and "贈" of
    // the boxes above, so they carry names of their own.
    return Group{"上課資料", Form{
        Field{"總時數", classreg.tothour}.decimals(opening.site.settings()[setting::hourDecimals]).width(8),
        Field{"總堂數", classreg.times}.quantity().width(8).left(split(LessonBox::Total)), br,
        Field{"實", classreg.atimes}.quantity().width(8).left(split(LessonBox::Paid)),
        Field{"贈", classreg.stimes}.quantity().width(8).left(split(LessonBox::Gift)), br,
        Field{"已上課數", classreg.rqty}.quantity().width(8).readOnly(), br,
        Field{"實", classreg.arqty}.quantity().width(8).readOnly().name("arqty"),
        Field{"贈", classreg.srqty}.quantity().width(8).readOnly().name("srqty"), br,
        Field{"開課日期", classreg.startdate}, Field{"結業日期", classreg.enddate}, br,
        Field{"收費通知", classreg.notidate}, Field{"繳費期限", classreg.paydate},
    }};
}

Element tuitionPage(const Opening& opening)
{
    // A copied line has pkno and payamo cleared before giveIdentity: it must get a number of its
    // own, and what was paid on the source was not paid on the copy.
    return Vertical{
        Lines{critems_v, {
            LineNumber{critems.line_no},
            Code{"科目代號", critems.itemno, reference::feeItem()}.left(takeDefaults),
            Shown{"科目名稱", reference::feeItem(), critems.itemno}.width(16),
            Field{"金額", critems.amount}.amount(),
            Field{"預計收款日", critems.exdate},
            Field{"摘要", critems.rem}.phrase().width(20),
            remark(opening, 1, critems.rem1), remark(opening, 2, critems.rem2),
            remark(opening, 3, critems.rem3), remark(opening, 4, critems.rem4),
            Field{"序", critems.pkno}.readOnly().width(4),
        }}.height(5).moved(enterLine(critems, critems.exdate))
            .copied([](Screen& screen, Row& line) { line[critems.pkno] = 0; line[critems.payamo] = 0; giveIdentity(screen.record(), line); })
            .changed(addUp),
        Horizontal{
            Form{
                Field{"收費單號", classreg.tradeno}.readOnly(),
                Field{"學費合計", classreg.samount}.amount().readOnly(), br,
                Field{"已繳金額", tuitionPaid}.amount().readOnly(),
                Field{"未繳金額", tuitionUnpaid}.amount().readOnly(),
            },
            Stretch{},
            Button{"分期代入", [](Screen& screen) {
                // There may be no current line, as with an empty table, and then the button does
                // nothing.
                if (Row* line = screen.currentLine(screen.lines(critems)))
                    splitTuition(screen, *line);
            }}.icon("date_range").whileEditing(),
        },
    };
}

Element sundryPage(const Opening& opening)
{
    // As with tuition, a copied line drops its pkno and is numbered anew; omaxno2 is cleared too.
    // Count, unit amount and total each pass their own box to spread, and the button in the line
    // opens its instalments.
    return Vertical{
        Lines{critemo_v, {
            LineNumber{critemo.line_no},
            Code{"科目代號", critemo.itemno, reference::feeItem()}.left(takeDefaults),
            Shown{"科目名稱", reference::feeItem(), critemo.itemno}.width(16),
            Field{"預計收款日", critemo.exdate},
            Field{"期數", critemo.tnum}.quantity().width(5).left(spread(SundryBox::Count)),
            Field{"單位金額", critemo.othprice}.amount().left(spread(SundryBox::Each)),
            Field{"金額合計", critemo.amount}.amount().left(spread(SundryBox::Total)),
            CellButton{"分期明細", [](Screen&) { return Value("編輯"); }, editInstalments}.name("編輯"),
            remark(opening, 1, critemo.rem1), remark(opening, 2, critemo.rem2),
            remark(opening, 3, critemo.rem3), remark(opening, 4, critemo.rem4),
            Field{"序", critemo.pkno}.readOnly().width(4),
        }}.height(5).moved(enterLine(critemo, critemo.exdate))
            .copied([](Screen& screen, Row& line) { line[critemo.pkno] = 0; line[critemo.omaxno2] = 0; giveIdentity(screen.record(), line); })
            .changed(addUp),
        Form{Field{"雜費合計", classreg.oamount}.amount().readOnly()},
    };
}

RecordScreen registrations(const Opening& opening)
{
    // One object for the screen's life, captured by the hooks below; it carries the results of a
    // save from one to the next.
    const auto how = std::make_shared<RegistrationSave>();
    // The button for the transfer by hand appears just where the setting leaves charges out of the
    // registration.
    const bool byHand = !opening.site.settings()[setting::registrationMakesCharges];
    return {
        .caption = "課程報名管理系統",
        .master = classreg_v,
        .details = registrationDetails(),
        .number = numbering::registration(),
        .numberDate = classreg.datadate,
        .search = {"classregsfmt", Finder::First},
        .browse = {"lookclassregbrs", Finder::Stay},
        .print = printWith("pclassreg"),
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"報名單號", classreg.regidno, "seekclassreg"},
                    Field{"報名日期", classreg.datadate}.initialFrom(workingDate).todayIfEmpty()
                        .check(checkDate).left(showNumberOfDate),
                    Field{"金額合計", classreg.tamount}.amount().readOnly(),
                },
                Stretch{},
                Button{"複製\\<Q", copyFromRegistration}.name("複製").icon("content_copy"),
                Button{"代班別資料", bringFees}.icon("playlist_add").tip("可代入學雜費明細").whileEditing(),
                Button{"開班檔", openClass}.icon("school"),
                Button{"繳費單", openPayment}.icon("payments"),
                Button{"轉收費單", transferByHand}.icon("receipt_long").visibleIf(byHand),
            },
            Horizontal{memberPanel(), classPanel(), lessonPanel(opening)},
            Tabs{
                {"學費明細", tuitionPage(opening)},
                {"雜費明細", sundryPage(opening)},
            },
        },
        // The first record shown after a save, whether it stood or failed, is the one that its slip was made for,
        // or another, which does not hold that slip.
        .shown =
            [how](Screen& screen) {
                // The made slip is taken out as it is used, so later showings read the paid amount
                // from the database.
                showMember(screen);
                showPaid(screen, std::exchange(how->tuitionSlipMade, std::nullopt));
            },
        .started = showLookedUp,
        .check = [](Screen& screen) -> Verdict {
            // Trimmed first, so a number of blanks is refused as well.
            if (screen[classreg.regidno].trimmed().isEmpty())
                return Refusal{"S 報名單號不可為空白"};
            // Where the save also makes slips, their numbering is checked before anything is
            // written.
            if (transfersOnSave(screen.site()))
                return checkChargeNumbering(screen.site());
            return {};
        },
        .prepare = [how](Screen& screen, Document& registration) -> Verdict {
            // Totals are completed before the save. The whole RegistrationSave is then replaced,
            // so that slip numbers or results of an earlier attempt do not carry over.
            completeRegistration(registration, decimalsOf(screen));
            *how = {.today = screen.site().today(), .decimals = decimalsOf(screen),
                    .transfers = transfersOnSave(screen.site()), .classShown = Screen::shownOf(sclass.sclassno)};
            return {};
        },
        // The check of a new number, under the number shown, and the move of the slips' counter go with the
        // registration's number: a number taken that is not the one shown is checked again.
        .readAhead =
            [how](Screen& screen, Transaction& tx, const Document& registration) {
                // A stored registration keeps its number, so the roll calls naming it are read
                // just for a new one.
                if (registration.header.isNew())
                    tx.readWithNext(rollCallsNaming(registration.header));
                if (how->transfers)
                    sendChargeNumbersAhead(tx, screen.site(), registration);
            },
        .save = [how](Screen& screen, Transaction& tx, Document& registration) -> Verdict {
            // The slips' numbers are taken with the save, which commits once.
            if (how->transfers) {
                // A refusal here ends the save before the registration is written.
                const auto numbers = takeChargeNumbers(tx, screen.site(), registration);
                if (numbers.refused())
                    return numbers.refusal();
                how->chargeNumbers = *numbers;
            }
            // Stays empty for a new registration, which is how storeRegistration can tell it from
            // a change; otherwise it holds the stored header, read within the same transaction.
            std::optional<Document> stored;
            if (!registration.header.isNew()) {
                if (const auto row = tx.find(classreg.regidno, registration.header[classreg.regidno]))
                    stored = Document{*row};
            }
            const Verdict verdict = storeRegistration(tx, registration, stored, *how);
            // Refused, it is undone with what it made.
            if (verdict.refused())
                how->tuitionSlipMade.reset();
            return verdict;
        },
        .savesAsHeld = true,
        .remove = [](Screen&, Transaction& tx, Document& stored) { return removeRegistration(tx, stored); },
        // The class's head count that the save raised, and what else the head shows of the class, as the save's
        // statement left them, so that they are not read again.
        .saved =
            [how](Screen& screen, const Document&, bool) {
                // Taken out once, so a later save that joins no class finds it empty and leaves
                // the figures on show alone.
                if (const Rows joined = std::exchange(how->classJoined, {}); !joined.empty())
                    screen.tookLookUps(joined[0], sclass.sclassno, sclass.sclassno);
            },
        .wording = Wording::OwnSave,
        .window = {.helpTopic = "CH03"},
    };
}

Dialog registrationCopy()
{
    // Answers with the chosen number alone; copyFromRegistration does the copying when the dialog
    // closes.
    return {
        .caption = "課程報名資料複製視窗",
        .form = Code{"報名單號", classreg.regidno, registrationReference()},
        .accept = answerWith(classreg.regidno),
    };
}
// clang-format on

} // namespace

void addRegistrationScreen(Registry& registry)
{
    // "classregcopy" must match the name that copyFromRegistration asks for.
    registry.add("classreg", registrations);
    registry.add("classregcopy", registrationCopy);
}

} // namespace kesta
