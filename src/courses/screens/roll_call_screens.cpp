#include "courses/rules/roll_calls.h"
#include "courses/screens/courses_screens.h"
#include "framework/screens/screens.h"

namespace kesta {

namespace {

constexpr MenuCell classCell{9, 8};

Verdict checkNumber(Screen& screen)
{
    if (!isAutomatic(screen.site(), numbering::rollCall()) && screen[ccall.tradeno].isEmpty())
        return Refusal{"S單號未輸入，請確認。"};
    return {};
}

void fillFromClass(Screen& screen)
{
    if (!screen[ccall.sclassno].isEmpty())
        takeClassOfRollCall(screen.db(), screen.record());
}

/// The "..." beside a code: the whole table in its chooser.
Hook chooseAll(const TextColumn& column, const Column& key, QString chooser)
{
    return [&column, &key, chooser](Screen& screen) {
        if (!screen.isEditing())
            return;
        const Query all = from(*key.table()).orderBy({key});
        if (!screen.db().exists(all))
            return void(screen.msgbox("S查無資料"));
        if (const auto chosen = chooseAmong(screen, all, key, chooser, false); chosen && !chosen->key.isEmpty()) {
            screen[column] = chosen->key;
            if (&column == &ccall.sclassno)
                fillFromClass(screen);
        }
    };
}

Element withChooser(Field code, const TextColumn& column, const Column& key, const QString& chooser)
{
    return Horizontal{std::move(code),
                      Button{"...", chooseAll(column, key, chooser)}.name(column.name() + "_all").mouseOnly()};
}

void openClass(Screen& screen)
{
    if (screen.isEditing())
        return void(screen.msgbox("S僅能在查詢狀態使用開班檔"));
    if (!screen.site().rightsOf(classCell).allows(Right::Open))
        return void(screen.msgbox("S 使用權限不足,不可使用此功能"));
    screen.open("sclass", {.cell = classCell, .key = screen[ccall.sclassno]});
}

void takeSectionTimes(Screen& screen)
{
    const QString& code = screen[ccall.tsecno];
    if (code.isEmpty())
        return;
    auto section = screen.db().first(from(timesec).where(timesec.tsecno == code));
    if (!section)
        section = screen.db().first(from(timesec).where(startsWith(timesec.tsecno, code)).orderBy({timesec.tsecno}));
    if (section) {
        screen[ccall.begsec] = (*section)[timesec.begsec].left(5);
        screen[ccall.endsec] = (*section)[timesec.endsec].left(5);
    }
}

void countMinutes(Screen& screen)
{
    const auto filled = [](QString time) { return !time.remove(':').trimmed().isEmpty(); };
    if (filled(screen[ccall.begsec]) && filled(screen[ccall.endsec]))
        screen[ccall.totmin] = lessonMinutes(screen[ccall.begsec], screen[ccall.endsec]);
}

void recount(Screen& screen)
{
    countHeads(screen.document());
}

Field mark(QString caption, const IntegerColumn& column)
{
    return Tick{std::move(caption), column}.changed([&column](Screen& screen, Row& line) {
        if (marksExclude(screen.settings()))
            applyMarkRules(line, column);
        recount(screen);
    });
}

/// What the screen shows beside the roll call's own columns: each line's registration and member's name, and the
/// class's figures. A roll call has thirty lines or more, so the first that is wanted reads those of every line
/// together, the registrations with their members' names; what is read is kept as the names beside codes are, until
/// the clerk's next key or click or until anything is written, and until another record is shown. The class's
/// figures are read with its name beside its code, and kept as it is.
class Beside : public std::enable_shared_from_this<Beside> {
public:
    /// From then on it keeps what it reads for that screen; before, it reads each value on its own.
    void watch(Screen& screen)
    {
        forget();
        watched_ = &screen;
        screen.onRefresh([kept = shared_from_this(), &screen] { kept->bringUpToDate(screen); });
        screen.onRecordChange([kept = shared_from_this()] { kept->forget(); });
        // On a server the lines' registrations go with the names beside the header's codes, in one message.
        screen.onReadAhead([kept = shared_from_this(), &screen] { return kept->numbersAhead(screen); },
                           [kept = shared_from_this()](Rows rows) { kept->takeAhead(std::move(rows)); });
    }

    /// The registration's columns that the lines show, which are all that is read of the registrations together.
    void shows(const Columns& columns)
    {
        for (const ColumnRef& column : columns) {
            if (!holds(shown_, *column))
                shown_.push_back(column);
        }
    }

    const Columns& shown() const { return shown_; }

    std::optional<Row> registration(Screen& screen, const Row& line)
    {
        if (watched_ != &screen)
            return registrationOfLine(screen.db(), line, screen[ccall.sclassno]);
        const QString sclassno = followClass(screen);
        const QString number = line[ccitem.regidno];
        const QString member = line[ccitem.ctmno];
        const bool byNumber = !number.isEmpty();
        if (!byNumber && member.isEmpty())
            return std::nullopt;
        auto& known = byNumber ? byNumber_ : byMember_;
        if (const auto found = known.constFind(byNumber ? number : member); found != known.cend())
            return *found;
        if (byNumber ? !askedNumbers_.contains(number) : !askedMembers_.contains(member))
            readRegistrations(screen);
        if (const auto found = known.constFind(byNumber ? number : member); found != known.cend())
            return *found;
        return *known.insert(byNumber ? number : member, registrationOfLine(screen.db(), line, sclassno));
    }

    Value memberName(Screen& screen, const Row& line)
    {
        const Reference member = reference::member();
        const QString code = line[ccitem.ctmno];
        if (code.isEmpty())
            return member.name->emptyValue();
        if (watched_ != &screen)
            return screen.db().lookUpValue(*member.name, *member.key == code);
        // A line's own registration is read with its member's name, which is mostly the line's member.
        if (const QString number = line[ccitem.regidno]; !number.isEmpty()) {
            followClass(screen);
            if (!askedNumbers_.contains(number))
                readRegistrations(screen);
            if (const auto name = nameBeside(line))
                return *name;
        }
        if (!askedNames_.contains(code))
            readNames(screen);
        if (const auto found = names_.constFind(code); found != names_.cend())
            return *found;
        return *names_.insert(code, screen.db().lookUpValue(*member.name, *member.key == code));
    }

    /// The registrations that a load of the class's students read just now, under the numbers of the lines it added,
    /// which the refresh that follows shows as if it had read them itself.
    void tookLoaded(Screen& screen, Rows registrations)
    {
        if (watched_ == &screen)
            loaded_ = std::move(registrations);
    }

    /// A column of the class that the header names, read as the class's name beside its code is and with it.
    Value ofClass(Screen& screen, const Column& wanted)
    {
        const QString sclassno = screen[ccall.sclassno];
        if (sclassno.isEmpty())
            return wanted.emptyValue();
        if (watched_ != &screen)
            return screen.db().lookUpValue(wanted, sclass.sclassno == sclassno);
        return screen.lookUp(wanted, sclass.sclassno, sclassno);
    }

private:
    /// The class whose members' registrations are kept, which is the screen's.
    QString followClass(Screen& screen)
    {
        const QString sclassno = screen[ccall.sclassno];
        if (sclassno != class_) {
            byMember_.clear();
            askedMembers_.clear();
            class_ = sclassno;
        }
        return sclassno;
    }

    /// The name of the line's member, where the registration that the line names was read with it and is of that
    /// member.
    std::optional<Value> nameBeside(const Row& line) const
    {
        const auto found = byNumber_.constFind(line[ccitem.regidno]);
        if (found == byNumber_.cend() || !*found || !(*found)->has(ctm.ctmname) ||
            (**found)[classreg.ctmno] != line[ccitem.ctmno])
            return std::nullopt;
        return (*found)->value(ctm.ctmname);
    }

    /// The statement that reads the registrations that the lines name and that are not read yet, as
    /// `readRegistrations` reads them.
    std::optional<Query> numbersAhead(Screen& screen)
    {
        followClass(screen);
        ahead_.clear();
        for (const Row& line : screen.document()[ccitem]) {
            const QString number = line[ccitem.regidno];
            if (!number.isEmpty() && !askedNumbers_.contains(number) && !ahead_.contains(number))
                ahead_ << number;
        }
        if (ahead_.isEmpty() || ahead_.size() > registrationsAtOnce)
            return std::nullopt;
        std::vector<Value> numbers(ahead_.cbegin(), ahead_.cend());
        return registrationsNumbered(std::move(numbers), shown_, true);
    }

    void takeAhead(Rows rows)
    {
        QHash<QString, Row> found;
        keepOnePerNumber(std::move(rows), found);
        for (const QString& number : std::as_const(ahead_)) {
            askedNumbers_.insert(number);
            if (const auto registration = found.constFind(number); registration != found.cend())
                byNumber_.insert(number, *registration);
        }
        ahead_.clear();
    }

    /// What was read is kept while the screen keeps what its fields read; a load just made is taken in.
    void bringUpToDate(Screen& screen)
    {
        auto kept = screen.keptRead<int>(this, [] { return 0; });
        if (kept == reads_)
            return takeLoaded();
        reads_ = std::move(kept);
        forget();
    }

    void forget()
    {
        byNumber_.clear();
        byMember_.clear();
        askedNumbers_.clear();
        askedMembers_.clear();
        names_.clear();
        askedNames_.clear();
        takeLoaded();
    }

    void takeLoaded()
    {
        if (loaded_.empty())
            return;
        // Of a number that more than one registration has, the line reads its own as `registrationOfLine` reads it.
        QStringList numbers;
        for (const Row& registration : loaded_)
            numbers << registration[classreg.regidno];
        QHash<QString, Row> found;
        keepOnePerNumber(std::exchange(loaded_, {}), found);
        for (const QString& number : std::as_const(numbers)) {
            askedNumbers_.insert(number);
            if (const auto registration = found.constFind(number); registration != found.cend())
                byNumber_.insert(number, *registration);
        }
    }

    void readRegistrations(Screen& screen)
    {
        QStringList numbers, members;
        for (const Row& line : screen.document()[ccitem]) {
            const QString number = line[ccitem.regidno];
            const QString member = line[ccitem.ctmno];
            if (!number.isEmpty()) {
                if (!askedNumbers_.contains(number)) {
                    askedNumbers_.insert(number);
                    numbers << number;
                }
            } else if (!member.isEmpty() && !askedMembers_.contains(member)) {
                askedMembers_.insert(member);
                members << member;
            }
        }
        if (!numbers.isEmpty())
            for (auto [number, row] : registrationsByNumber(screen.db(), numbers, shown_, true).asKeyValueRange())
                byNumber_.insert(number, std::move(row));
        if (!members.isEmpty())
            for (auto [member, row] : firstRegistrationsInClass(screen.db(), members, class_, shown_).asKeyValueRange())
                byMember_.insert(member, std::move(row));
    }

    void readNames(Screen& screen)
    {
        const Reference member = reference::member();
        std::vector<Value> codes;
        for (const Row& line : screen.document()[ccitem]) {
            const QString code = line[ccitem.ctmno];
            if (!code.isEmpty() && !askedNames_.contains(code) && !nameBeside(line)) {
                askedNames_.insert(code);
                codes.emplace_back(code);
            }
        }
        // A code that more than one member has is read on its own, as it always was.
        QSet<QString> twice;
        constexpr std::size_t batch = 500;
        for (std::size_t start = 0; start < codes.size(); start += batch) {
            const std::vector<Value> some(codes.begin() + start, codes.begin() + std::min(codes.size(), start + batch));
            const Query names =
                from(*member.key->table()).select({*member.key, *member.name}).where(oneOf(*member.key, some));
            for (const Row& row : screen.db().rows(names)) {
                const QString code = row.value(*member.key).toString();
                if (names_.contains(code))
                    twice.insert(code);
                else
                    names_.insert(code, row.value(*member.name));
            }
        }
        for (const QString& code : twice)
            names_.remove(code);
    }

    const Screen* watched_ = nullptr;
    /// Stands for what the screen kept of its reads when this was last brought up to date; held, so that a new one
    /// cannot take its place in memory.
    std::shared_ptr<int> reads_;
    Columns shown_;
    /// What the last load of the students read, until the next refresh takes it.
    Rows loaded_;
    QString class_;
    QHash<QString, std::optional<Row>> byNumber_, byMember_;
    QSet<QString> askedNumbers_, askedMembers_;
    /// The numbers that the read ahead asks for.
    QStringList ahead_;
    QHash<QString, Value> names_;
    QSet<QString> askedNames_;
};

/// One of the registration's figures that a line shows, worked out from the columns `used`.
Field registrationValue(const std::shared_ptr<Beside>& beside, QString caption, const Columns& used,
                        std::function<Value(const Row&)> value)
{
    beside->shows(used);
    return Shown{std::move(caption), [beside, value](Screen& screen, Row& line) -> Value {
                     const auto registration = beside->registration(screen, line);
                     return registration ? value(*registration) : Value();
                 }};
}

/// One of the figures of the class that the header names.
Field classValue(const std::shared_ptr<Beside>& beside, QString caption, const Column& wanted)
{
    return Shown{std::move(caption), wanted,
                 [beside, &wanted](Screen& screen, Row&) { return beside->ofClass(screen, wanted); }};
}

/// 學員代入: a line for each of the class's students, each showing its registration as the load read it.
void loadClassStudents(Screen& screen, Beside& beside)
{
    if (!screen.isEditing())
        return;
    if (screen[ccall.sclassno].isEmpty())
        return void(screen.msgbox("S 請輸入班別代號"));
    beside.tookLoaded(screen, loadStudents(screen.db(), screen.document(), beside.shown()));
    countHeads(screen.document());
}

Verdict prepare(Screen&, Document& rollCall)
{
    countHeads(rollCall);
    return {};
}

Verdict save(Screen& screen, Transaction& tx, Document& rollCall)
{
    storeRollCall(tx, screen.settings(), rollCall);
    return {};
}

Verdict remove(Screen& screen, Transaction& tx, Document& stored)
{
    eraseRollCall(tx, screen.settings(), stored);
    return {};
}

void openedWithClass(Screen& screen, Beside& beside)
{
    const auto* ofClass = std::any_cast<RollCallOfClass>(&screen.arguments().more);
    if (!ofClass || !screen.isNew())
        return;
    screen[ccall.sclassno] = ofClass->sclassno;
    fillFromClass(screen);
    loadClassStudents(screen, beside);
}

// clang-format off
Lines rollCallLines(const Settings& settings, const std::shared_ptr<Beside>& beside)
{
    const int decimals = settings[setting::olderQuantityDecimals];
    const auto quantity = [decimals](Field field) { return field.decimals(decimals); };
    Fields columns{
        LineNumber{ccitem.line_no},
        Code{"會員代號", ccitem.ctmno, reference::member()}.left(recount),
        Shown{"會員名稱", *reference::member().name,
              [beside](Screen& screen, Row& line) { return beside->memberName(screen, line); }},
        mark("補課", ccitem.inmark1), mark("贈送", ccitem.sendmk), mark("出席", ccitem.inmark2),
        mark("請假", ccitem.inmark3), mark("曠課", ccitem.inmark4),
        Field{"報到時間", ccitem.time}.mask("99:99"),
        mark("遲到", ccitem.latemk), mark("另行補課", ccitem.ocmark),
        registrationValue(beside, "開課日", {classreg.startdate}, [](const Row& reg) { return reg[classreg.startdate]; }),
        registrationValue(beside, "結業日", {classreg.enddate}, [](const Row& reg) { return reg[classreg.enddate]; }),
        quantity(registrationValue(beside, "總堂數", {classreg.times}, [](const Row& reg) { return reg[classreg.times]; })),
        quantity(registrationValue(beside, "已上堂數", {classreg.rqty}, [](const Row& reg) { return reg[classreg.rqty]; })),
        quantity(registrationValue(beside, "剩餘堂數", {classreg.times, classreg.rqty},
                                   [](const Row& reg) { return reg[classreg.times] - reg[classreg.rqty]; })),
        Field{"摘要", ccitem.rem}.phrase().width(20),
        Field{"班別代號", ccitem.sclassno}.readOnly(),
        mark("已補課", ccitem.cemark),
        Field{"序", ccitem.pkno}.readOnly(),
        Code{"報名單號", ccitem.regidno, {classreg.regidno, "seekclassreg"}},
    };
    for (int n = 1; n <= 5; ++n)
        columns.push_back(Field{QString("註記%1").arg(n), ccitem.notemk(n)}.blankZero());
    for (int n = 1; n <= 5; ++n)
        columns.push_back(Field{QString("備註%1").arg(n), ccitem.remark(n)}.width(16));
    return Lines{ccitem_v, columns}.height(8).copied([](Row& line) { line[ccitem.pkno] = 0; }).changed(recount);
}

Element rollCallPage(const Settings& settings, const std::shared_ptr<Beside>& beside)
{
    return Vertical{
        rollCallLines(settings, beside),
        Horizontal{
            Field{"總人數", ccall.tpqty}.readOnly(), Field{"上課人數", ccall.tinqty}.readOnly(),
            Field{"請假人數", ccall.trestqty}.readOnly(), Field{"曠課人數", ccall.tauqty}.readOnly(),
            Field{"遲到人數", ccall.tlateqty}.readOnly(), Field{"另行補課", ccall.toqty}.readOnly().name("toqty"),
            Stretch{}, Tick{"結業", ccall.okmark},
        },
    };
}

RecordScreen rollCalls(const Opening& opening)
{
    const auto beside = std::make_shared<Beside>();
    return {
        .caption = "課程點名上課管理系統",
        .master = ccall_v,
        .details = rollCallDetails(),
        .number = numbering::rollCall(),
        .search = {"ccallsfmt"},
        .browse = {"lookccallbrs"},
        .print = printWith("pccall"),
        .form = Vertical{
            Horizontal{
                Form{
                    Key{"點名單號", ccall.tradeno, "seekccall"},
                    Field{"上課日期", ccall.datadate}.initialFrom(workingDate).todayIfEmpty(),
                    Code{"上課時段", ccall.tsecno, reference::timeSection()}
                        .changed([](Screen& screen) { screen[ccall.tsecno] = screen[ccall.tsecno].left(ccall.tsecno.width()); })
                        .left(takeSectionTimes), br,
                    withChooser(Code{"班別代號", ccall.sclassno, reference::classOpening()}.withName().left(fillFromClass),
                                ccall.sclassno, sclass.sclassno, "looksclass"),
                    Span{2, withChooser(Code{"課程代號", ccall.schjno, reference::course()}.withName(),
                                        ccall.schjno, schjob.schjno, "lookschjob")}, br,
                    withChooser(Code{"教室代號", ccall.classno, reference::classroom()}.withName(),
                                ccall.classno, classroom.classno, "lookclassroom"),
                    Horizontal{Field{"上課時間", ccall.begsec}.mask("99:99").left(countMinutes), Label{"～"},
                               Field{"", ccall.endsec}.mask("99:99").left(countMinutes)},
                    Horizontal{Field{"本堂時數", ccall.totmin}, Label{"(分)"}}, br,
                    Code{"導師代號", ccall.tsalesno, reference::staff()}.withName(),
                    Code{"講師代號", ccall.ssalesno, reference::staff()}.withName(), br,
                    Code{"助教代號", ccall.otsalesno, reference::staff()}.withName(),
                    Code{"點名人員", ccall.asalesno, reference::staff()}.withName(), br,
                    Horizontal{classValue(beside, "開課日期", sclass.startdate),
                               classValue(beside, "結業日期", sclass.enddate)},
                    Horizontal{classValue(beside, "上課堂數", sclass.times),
                               classValue(beside, "報名人數", sclass.speople)},
                },
                Stretch{},
                Vertical{
                    Button{"開班檔", openClass}.icon("class").name("開班檔"),
                    // The load adds lines and leaves the header's codes, whose names are on show, as they are.
                    Button{"學員代入", [beside](Screen& screen) { loadClassStudents(screen, *beside); }}
                        .icon("group_add")
                        .whileEditing()
                        .keepsNames(),
                },
            },
            Tabs{
                {"報到明細", rollCallPage(opening.site.settings(), beside)},
                {"上課日誌", Form{Field{"日誌標題", ccall.dtitle}.phrase(), br,
                                  Field{"日誌內容", ccall.dailyrem}.phrase().lines(4)}},
            },
        },
        .opened =
            [beside](Screen& screen) {
                beside->watch(screen);
                openedWithClass(screen, *beside);
            },
        .check = checkNumber,
        .prepare = prepare,
        .save = save,
        .remove = remove,
        .wording = Wording::OwnSave,
        .deleteQuestion = "Y 是否確定刪除",
        .deleteFailed = "S刪除不成功,請重新刪除!",
        .window = {.helpTopic = "CH03"},
    };
}

Verdict findRollCalls(Screen& screen)
{
    if (const QString& number = screen[ccall.tradeno]; !number.isEmpty()) {
        screen.result().key = number;
        return {};
    }
    Query hits = from(ccall).orderBy({ccall.tradeno});
    for (const TextColumn* column : {&ccall.sclassno, &ccall.schjno, &ccall.classno, &ccall.ssalesno}) {
        if (const QString& code = screen[*column]; !code.isEmpty())
            hits = hits.where(startsWith(*column, code));
    }
    const auto chosen = chooseAmong(screen, hits, ccall.tradeno, "lookccall", true);
    // A quit chooser answers with what is no roll call, so that the screen goes to its first.
    screen.result().key = chosen ? chosen->key : QString("NOSHOW");
    return {};
}

Dialog rollCallSearch()
{
    const auto noNumber = [](Screen& screen) { return screen[ccall.tradeno].isEmpty(); };
    const auto noCondition = [](Screen& screen) {
        return screen[ccall.sclassno].isEmpty() && screen[ccall.schjno].isEmpty() && screen[ccall.classno].isEmpty() &&
               screen[ccall.ssalesno].isEmpty();
    };
    return {
        .caption = "課程點名資料查詢系統",
        .form = Form{
            Code{"點名單號", ccall.tradeno, {ccall.tradeno, "seekccall"}}.enabledIf(noCondition), br,
            Code{"班別代號", ccall.sclassno, reference::classOpening()}.withName().enabledIf(noNumber), br,
            Code{"課程代號", ccall.schjno, reference::course()}.withName().enabledIf(noNumber), br,
            Code{"教室代號", ccall.classno, reference::classroom()}.withName().enabledIf(noNumber), br,
            Code{"講師代號", ccall.ssalesno, reference::staff()}.withName().enabledIf(noNumber),
        },
        .accept = findRollCalls,
    };
}

Lookups rollCallLookups()
{
    const Field number{"點名單號", ccall.tradeno};
    const Field date{"上課日期", ccall.datadate};
    const Field sclassno{"班別代號", ccall.sclassno};
    const Field className = Shown{"班別名稱", reference::classOpening(), ccall.sclassno};
    const Field course{"課程代號", ccall.schjno};
    const Field courseName = Shown{"課程名稱", reference::course(), ccall.schjno};
    const Field room{"教室代號", ccall.classno};
    return {
        .key = ccall.tradeno,
        .picker = {"課程點名選擇視窗", {number, date}},
        .chooser = {"點名資料瀏覽視窗", {number, sclassno, className, course, courseName}},
        .browse = {
            .caption = "課程點名資料瀏覽",
            .columns = {number, date, sclassno, className, course, courseName, room,
                        Shown{"教室名稱", reference::classroom(), ccall.classno}},
            .sorts = {number, date, sclassno, course, room},
        },
    };
}

const TextColumn printedNumber{"tradeno", 15};

Outcome<Printout> printRollCall(Screen& screen, const OutputRequest&)
{
    const QString number = screen[printedNumber].trimmed();
    Rows rows = screen.db().rows(from(ccall)
                                     .leftJoin(ccitem, ccitem.tradeno == ccall.tradeno)
                                     .with({ccitem.ctmno, ccitem.inmark1, ccitem.inmark2, ccitem.inmark3,
                                            ccitem.inmark4, ccitem.rtdate, ccitem.latemk, ccitem.ocmark, ccitem.rem,
                                            ccitem.line_no})
                                     .lookUp({ctm.ctmname}, ctm.ctmno == ccitem.ctmno)
                                     .lookUp({sclass.scname}, sclass.sclassno == ccall.sclassno)
                                     .lookUp({schjob.schjname}, schjob.schjno == ccall.schjno)
                                     .where(ccall.tradeno == number)
                                     .orderBy({ccall.tradeno, ccitem.line_no}));
    if (rows.empty())
        return Refusal{"S無此查詢資料"};
    return Printout(ReportJob{"rpccall", std::move(rows), {{"cTradeno", number}}});
}

ReportDialog rollCallPrint(const Opening& opening)
{
    return {
        .caption = "課程點名資料列印",
        .criteria = Field{"點名單號", printedNumber}.initial(opening.arguments.key),
        .layouts = {{"rpccall", "點名單"}},
        .run = printRollCall,
    };
}
// clang-format on

} // namespace

void addRollCallScreens(Registry& registry)
{
    registry.add("ccall", rollCalls);
    registry.add("ccallsfmt", rollCallSearch);
    addLookups(registry, {.picker = "seekccall", .chooser = "lookccall", .browse = "lookccallbrs"}, rollCallLookups);
    registry.add("pccall", rollCallPrint);
}

} // namespace kesta
