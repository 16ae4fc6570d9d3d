#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// A new person in the copy of a member, so that names and telephones spread as in a real club.
void renewPerson(Sample& sample, Row& member)
{
    const QString name = sample.personName();
    member[ctm.ctmname] = name;
    member[ctm.shortname] = name.mid(1);
    member[ctm.tel1] = "02-2" + sample.digits(7);
    member[ctm.motel2] = "09" + sample.digits(8);
    member[ctm.addressc] = sample.address();
    member[ctm.email] = member[ctm.ctmno].toLower() + "@example.com";
    member[ctm.cardno] = "8" + sample.digits(9);
}

double openMember(Desk& desk, int)
{
    return openAndDraw(desk, "meb");
}

double nextMember(Desk& desk, int repetition)
{
    return stepOn(desk, "meb", repetition);
}

double openEditionMember(Desk& desk, int)
{
    return openAndDraw(desk, "meb3");
}

/// With the lists of the member edition's second editor.
double nextEditionMember(Desk& desk, int repetition)
{
    return stepOn(desk, "meb3", repetition);
}

double loadValueTemplate(Desk& desk, int repetition)
{
    if (repetition == 0)
        desk.clerk.open("mrvalue");
    desk.clerk.press("nextbtn").press("修改");
    // What the step and the edit changed is painted before the clock, as the clerk sees it before pressing on.
    desk.paint();
    // Sought before the clock, as the clerk's hand is on it already.
    QAbstractButton& load = desk.clerk.button("代入範本");
    const double ms = timed([&] {
        desk.clerk.press(load);
        desk.paint();
    });
    desk.clerk.press("還原");
    return ms;
}

double pickMember(Desk& desk, int)
{
    return openAndQuit(desk, "seekctm");
}

/// What the member screen shows of a member in its head and first page: its boxes, its choices, which take a typed
/// text as well, its tick and the radio buttons of its options.
const ScreenShape memberScreen{.boxes = 47,
                               .choices = 5,
                               .ticks = 1,
                               .radios = 16,
                               .buttons = 7,
                               .tools = 17,
                               .labels = 69,
                               .tabs = 8,
                               .typedChoices = true};

/// The name of the member's group, beside its code.
const TextColumn groupName{"groupname", 40};

/// The columns of the screen's boxes and choices, in their order, of the member and of its extension row.
const std::vector<const Column*> memberShown{
    &ctm.ctmno,
    &ctm.datadate,
    &ctm.cardno,
    &ctm.ctmname,
    &ctm.shortname,
    &ctm.birthdate,
    &ctm.gradeno,
    &ctm2.affined,
    &ctm2.petname,
    &ctm.idno,
    &ctm.ectmname,
    &ctm.eundem,
    &ctm.birthplace,
    &ctm2.facies,
    &ctm2.otherhalf,
    &ctm.email,
    &ctm.ctmno2,
    &groupName,
    &ctm.indate,
    &ctm.atvdate,
    &ctm.chgdate,
    &ctm.groupno,
    &ctm.sbtime,
    &ctm.setime,
    &ctm.tel1,
    &ctm.fax1,
    &ctm.motel2,
    &ctm.attention,
    &ctm.addressc2,
    &ctm.addressc,
    &ctm2.dealing,
    &ctm.clamanter,
    &ctm.clamtel,
    &ctm2.eposiname,
    &ctm.payment,
    &ctm.bkaccno,
    &ctm.creditno,
    &ctm.crdtype,
    &ctm.crdfnum,
    &ctm.crddate,
    &ctm.bkname,
    &ctm.bkname2,
    &ctm.bcrddate,
    &ctm.ecrddate,
    &ctm.debtday,
    &ctm.bmonth,
    &ctm.emonth,
    // The choices
    &ctm.ckindno,
    &ctm2.jobname,
    &ctm.aceseundem,
    &ctm.areano,
    &ctm2.posiname,
};

/// The tick, and each option with its number of radio buttons, the first of which stands for 1.
const Column& memberTick = ctm.stopmk;
const std::vector<std::pair<const Column*, int>> memberOptions{
    {&ctm.sex, 2}, {&ctm.blood, 5}, {&ctm.marrymk, 2}, {&ctm2.militatemk, 3}, {&ctm.chgmode, 4}};

/// What the screen shows of a member, and which of its tick and radio buttons are checked.
struct ShownMember {
    QStringList texts;
    QList<bool> checked;
};

/// The fields of a member screen: those of its boxes and choices in their order, its tick, and its options.
struct MemberFields {
    const std::vector<const Column*>& shown;
    const Column* tick;
    const std::vector<std::pair<const Column*, int>>& options;
};

/// A stored value as a box shows it: a date in the years of the republic, a figure as a number.
QString shownValue(const Column& column, const QString& stored)
{
    if (column.type() == ColumnType::Date)
        return Date::fromIso(stored).value_or(Date()).toString(DateStyle::Roc);
    if (column.isNumber())
        return Decimal::parse(stored).value_or(Decimal()).toString();
    return stored;
}

/// The statement that reads the member by the engine's library alone, on the code's index, with its extension row on
/// that row's code and its group's name: the first, or the one after that code. `more` are fields of the member's own
/// rows in other tables, read in the same statement after the rest.
Bare::Step memberStep(Bare& bare, const QString& after, const MemberFields& fields, const QStringList& more = {})
{
    const auto named = [&](const Column& column) {
        if (&column == &groupName)
            return QString("g.ctmname");
        // Worked out of what is read.
        if (!column.table())
            return QString("''");
        return (column.table() == &ctm2 ? "e." : "m.") + column.name();
    };
    QStringList selected;
    for (const Column* column : fields.shown)
        selected << named(*column);
    if (fields.tick)
        selected << named(*fields.tick);
    for (const auto& [column, count] : fields.options)
        selected << named(*column);
    selected << more;
    const bool grouped = std::ranges::find(fields.shown, &groupName) != fields.shown.end();
    const QString code = bare.keyOf("m", ctm.ctmno);
    return {QString("SELECT %1 FROM kd.ctm m LEFT JOIN kd.ctm2 e ON %2 = %3%4%5 ORDER BY %3, m.%6 LIMIT 1")
                .arg(selected.join(", "), bare.keyOf("e", ctm2.ctmno), code,
                     grouped ? QString(" LEFT JOIN kd.ctm g ON m.ctmno2 <> '' AND %1 = %2")
                                   .arg(bare.keyOf("g", ctm.ctmno), bare.keyOf("m", ctm.ctmno2))
                             : QString(),
                     after.isNull() ? QString() : " WHERE " + code + " > ?", bare.rowId()),
            {after.isNull() ? QStringList() : QStringList{after}}};
}

/// The member that the statement read, its values as the screen shows them.
ShownMember shownMember(const std::vector<QStringList>& found, const QString& after, const MemberFields& fields)
{
    if (found.empty())
        throw Error("No member after " + after);
    const QStringList& row = found.front();
    ShownMember shown;
    qsizetype field = 0;
    for (const Column* column : fields.shown)
        shown.texts << shownValue(*column, row.value(field++));
    if (fields.tick)
        shown.checked << (row.value(field++).toInt() != 0);
    for (const auto& [column, count] : fields.options) {
        const int chosen = row.value(field++).toInt();
        for (int option = 1; option <= count; ++option)
            shown.checked << (option == chosen);
    }
    shown.texts << row.mid(field);
    return shown;
}

const MemberFields memberFields{memberShown, &memberTick, memberOptions};

/// The member by the engine's library alone, in one statement.
ShownMember bareMember(Bare& bare, const QString& after)
{
    const Bare::Step step = memberStep(bare, after, memberFields);
    return shownMember(bare.query(step.statement, step.rows.front()), after, memberFields);
}

/// The member after that code, by the statement that `memberStep` writes for a member after another.
ShownMember bareMemberAfter(Bare& bare, const QString& statement, const QString& after)
{
    return shownMember(bare.query(statement, {after}), after, memberFields);
}

/// The screen made and opened on the first member: the lists of the member kinds, jobs, areas and positions that its
/// choices offer, and the member, painted once filled, as the screen is.
Repetition bareOpenMember(const SitePlace& place)
{
    barIcon();
    std::shared_ptr<Bare> connection = Bare::open(place);
    return [connection](int) {
        Bare& bare = *connection;
        std::unique_ptr<BareScreen> screen;
        return timed([&] {
            screen = std::make_unique<BareScreen>(memberScreen, false);
            // The lists and the member need nothing of each other, so they are read together, on a server in one
            // round trip.
            std::vector<Bare::Step> steps{{"SELECT ckindno FROM mq.ckind ORDER BY ckindno"},
                                          {"SELECT jobname FROM mq.job ORDER BY line_no"},
                                          {"SELECT areano FROM mq.ctmarea ORDER BY areano"},
                                          {"SELECT posiname FROM mq.posin ORDER BY line_no"},
                                          memberStep(bare, {}, memberFields)};
            const auto read = bare.together(steps);
            std::vector<QStringList> offered;
            for (size_t list = 0; list < 4; ++list) {
                QStringList& items = offered.emplace_back();
                for (const QStringList& choice : read[list])
                    items << choice.value(0);
                // The schooling's choices are the screen's own.
                if (list == 1)
                    offered.push_back(QStringList{"國中以下", "國中", "高中／職", "大學／大專", "碩士", "博士"});
            }
            screen->offer(offered);
            const ShownMember member = shownMember(read.back(), {}, memberFields);
            screen->show(member.texts, {}, member.checked);
        });
    };
}

/// One step on from the member on show, by the code's index; as the screen's step, it paints again only what changed.
Repetition bareNextMember(const SitePlace& place)
{
    auto screen = std::make_shared<BareScreen>(memberScreen);
    std::shared_ptr<Bare> connection = Bare::open(place);
    const ShownMember first = bareMember(*connection, {});
    screen->show(first.texts, {}, first.checked);
    auto current = std::make_shared<QString>(first.texts.front());
    // Each step gives the same statement another code, written once as the screen keeps its own.
    const QString next = memberStep(*connection, first.texts.front(), memberFields).statement;
    return [screen, connection, current, next](int) {
        return timed([&] {
            const ShownMember member = bareMemberAfter(*connection, next, *current);
            *current = member.texts.front();
            screen->step(member.texts, member.checked);
        });
    };
}

/// What the member edition's second editor shows of a member in its head and first page.
const ScreenShape editionScreen{.boxes = 21,
                                .choices = 2,
                                .radios = 5,
                                .buttons = 3,
                                .tools = 17,
                                .labels = 30,
                                .tabs = 6,
                                .memos = 3,
                                .typedChoices = true};

/// The boxes that the editor works out of the member: how long ago it last came, and its age.
const TextColumn riskShown{"risk", 4};
const TextColumn ageShown{"age", 4};

/// The columns of its boxes, its choices and its memos, in their order, of the member and of its extension row.
const std::vector<const Column*> editionShown{
    &ctm.ctmno,
    &riskShown,
    &ctm.ctmname,
    &ctm.birthdate,
    &ageShown,
    &ctm.ctmno2,
    &ctm.indate,
    &ctm.tel1,
    &ctm.email,
    &ctm.addressc,
    &ctm.tel2,
    &ctm.fax1,
    &ctm.motel2,
    &ctm2.payname,
    &ctm2.payrel,
    &ctm2.paytel,
    &ctm.idno,
    &ctm.chgdate,
    &ctm2.insource,
    &ctm2.coachname,
    &ctm.salesno,
    // The choices
    &ctm.ckindno,
    &ctm.areano,
    // The memos
    &ctm.rem,
    &ctm2.joinrem,
    &ctm2.chgmemo,
};
const std::vector<std::pair<const Column*, int>> editionOptions{{&ctm.chgmode, 5}};
constexpr qsizetype editionRisk = 1, editionAge = 4;

/// The lists that the editor's other pages show of the member, read as it reads them whenever another member comes
/// into view and kept for those pages, which are made when they first come into sight.
struct EditionLists {
    std::vector<QStringList> charges, messages, contacts;
    QString nextContact;
};

/// The statements of what the editor's choices offer: the member kinds and the areas.
std::vector<Bare::Step> editionChoiceSteps(Bare& bare)
{
    return {
        {QString("SELECT ckindno FROM mq.ckind ORDER BY %1, %2").arg(bare.keyOf("ckind", ckind.ckindno), bare.rowId())},
        {QString("SELECT areano, areaname FROM mq.ctmarea ORDER BY %1, %2")
             .arg(bare.keyOf("ctmarea", ctmarea.areano), bare.rowId())}};
}

/// What the editor's choices offer, of what their statements read: each list after an empty choice, as the screen's.
std::vector<QStringList> editionChoices(const std::vector<std::vector<QStringList>>& read)
{
    std::vector<QStringList> offered(2, QStringList{QString()});
    for (size_t list = 0; list < offered.size(); ++list)
        for (const QStringList& choice : read[list])
            offered[list] << choice.value(0);
    return offered;
}

std::vector<QStringList> editionChoices(Bare& bare)
{
    return editionChoices(bare.together(editionChoiceSteps(bare)));
}

/// The member edition's second editor by the engine's library alone: the member after that code, or the first, with
/// its extension row, its latest visit and its next contact's date in one statement on the codes' indexes; then its
/// open charge lines with their slips' payment plans and those plans' names, its messages and its contacts, each on
/// its member's index; the age and how long ago the member came worked out as the editor does. With `offered`, what
/// the choices offer is read beside the member, on a server in the same round trip, as the screen that opens needs
/// both.
ShownMember bareEditionMember(Bare& bare, const QString& after, EditionLists& lists, Date today, int decimals,
                              std::vector<QStringList>* offered = nullptr)
{
    const MemberFields fields{editionShown, nullptr, editionOptions};
    std::vector<Bare::Step> steps = offered ? editionChoiceSteps(bare) : std::vector<Bare::Step>();
    steps.push_back(
        memberStep(bare, after, fields,
                   {QString("(SELECT v.tradedate FROM mq.mindata v WHERE %1 = %2 ORDER BY v.tradedate DESC, v.%3 "
                            "LIMIT 1)")
                        .arg(bare.keyOf("v", mindata.ctmno), bare.keyOf("m", ctm.ctmno), bare.rowId()),
                    QString("(SELECT r.nextdate FROM mq.ctmrec r WHERE %1 = %2 ORDER BY r.%3 LIMIT 1)")
                        .arg(bare.keyOf("r", ctmrec.ctmno), bare.keyOf("m", ctm.ctmno), bare.rowId()),
                    "m.birthdate"}));
    const auto read = bare.together(steps);
    if (offered)
        *offered = editionChoices(read);
    ShownMember member = shownMember(read.back(), after, fields);
    const auto birth = Date::fromIso(member.texts.takeLast());
    lists.nextContact = shownValue(ctmrec.nextdate, member.texts.takeLast());
    const auto visited = Date::fromIso(member.texts.takeLast());
    const int days = visited ? visited->daysTo(today) : 0;
    member.texts[editionRisk] = !visited || days > 10 ? "A" : days >= 6 ? "B" : "";
    member.texts[editionAge] = QString::number(birth && !birth->isEmpty() ? today.year() - birth->year() : 0);
    const QString code = member.texts.front();
    const auto amount = [decimals](const QString& stored) { return Decimal::parseLeading(stored).toGrouped(decimals); };
    std::vector<QStringList>& charges = lists.charges;
    charges.clear();
    for (const QStringList& line : bare.query(
             QString("SELECT l.tradeno, l.datadate, p.pwname, c.pamount, l.exdate, l.amount, l.payamo "
                     "FROM mq.chargei l LEFT JOIN mq.charge c ON %1 = %2 LEFT JOIN mq.payway p ON %3 = %4 "
                     "WHERE l.payamo < l.amount AND %5 = ? ORDER BY l.exdate, l.%6")
                 .arg(bare.keyOf("c", charge.tradeno), bare.keyOf("l", chargei.tradeno), bare.keyOf("p", payway.pwayno),
                      bare.keyOf("c", charge.pwayno), bare.keyOf("l", chargei.ctmno), bare.rowId()),
             {code})) {
        const Date due = Date::fromIso(line.value(4)).value_or(Date());
        charges.push_back(
            {line.value(0), shownDate(line.value(1)), line.value(2), amount(line.value(3)), shownDate(line.value(4)),
             amount(line.value(5)),
             (Decimal::parseLeading(line.value(5)) - Decimal::parseLeading(line.value(6))).toGrouped(decimals),
             due < today ? "V" : ""});
    }
    std::vector<QStringList> messages =
        bare.query(QString("SELECT substr(askmemo, 1, 100), clsmark, clsdate, wkhour, tradedate FROM cr.svevent "
                           "WHERE %1 = ? ORDER BY tradedate DESC, %2")
                       .arg(bare.keyOf("svevent", svevent.ctmno), bare.rowId()),
                   {code});
    for (QStringList& message : messages) {
        message[2] = shownDate(message[2]);
        message[4] = shownDate(message[4]);
    }
    lists.messages = std::move(messages);
    std::vector<QStringList> contacts =
        bare.query(QString("SELECT line_no, recdate, salesname, atten, wkcond, artype, rnote, '內容', '下一步' "
                           "FROM mq.ctmritem WHERE %1 = ? ORDER BY line_no, %2")
                       .arg(bare.keyOf("ctmritem", ctmritem.ctmno), bare.rowId()),
                   {code});
    for (QStringList& contact : contacts)
        contact[1] = shownDate(contact[1]);
    lists.contacts = std::move(contacts);
    return member;
}

/// The working date and the decimals of amounts, as the program has them from its start.
struct SiteDay {
    Date today;
    int decimals;
};

SiteDay siteDay(const SitePlace& place)
{
    const Workstation desk(place.folder);
    return {desk.site.today(), desk.site.decimals().amount};
}

/// The editor made and opened on the first member: the lists of the member kinds and the areas that its choices
/// offer, and the member with all that it shows of it, painted once filled, as the screen is.
Repetition bareOpenEditionMember(const SitePlace& place)
{
    barIcon();
    const SiteDay day = siteDay(place);
    std::shared_ptr<Bare> connection = Bare::open(place);
    return [connection, day](int) {
        Bare& bare = *connection;
        std::unique_ptr<BareScreen> screen;
        std::unique_ptr<EditionLists> lists;
        const double ms = timed([&] {
            screen = std::make_unique<BareScreen>(editionScreen, false);
            lists = std::make_unique<EditionLists>();
            std::vector<QStringList> offered;
            const ShownMember member = bareEditionMember(bare, {}, *lists, day.today, day.decimals, &offered);
            screen->offer(offered);
            screen->show(member.texts, {}, member.checked);
        });
        return ms;
    };
}

/// One step on from the member on show, by the code's index, with the lists of the editor's other pages; as the
/// screen's step, it paints again only what changed.
Repetition bareNextEditionMember(const SitePlace& place)
{
    barIcon();
    const SiteDay day = siteDay(place);
    auto screen = std::make_shared<BareScreen>(editionScreen);
    auto lists = std::make_shared<EditionLists>();
    std::shared_ptr<Bare> connection = Bare::open(place);
    screen->offer(editionChoices(*connection));
    const ShownMember first = bareEditionMember(*connection, {}, *lists, day.today, day.decimals);
    screen->show(first.texts, {}, first.checked);
    auto current = std::make_shared<QString>(first.texts.front());
    return [screen, lists, connection, current, day](int) {
        const double ms = timed([&] {
            const ShownMember member = bareEditionMember(*connection, *current, *lists, day.today, day.decimals);
            *current = member.texts.front();
            screen->step(member.texts, member.checked);
        });
        return ms;
    };
}

/// What the member values' record screen shows: its boxes, its memo, its buttons and its bar, and its grid of lines,
/// ten lines high, of the grid's size, the first line current.
const ScreenShape valueScreen{
    .boxes = 6,
    .buttons = 5,
    .tools = 16,
    .labels = 10,
    .memos = 1,
    .tables = {{"科目代號", "名稱", "本次", "最近一次", "差異值", "去年近一次", "差異值", "說明"}},
    .widths = {{{&mritem.mitemno, 0, true},
                {&mebvalue.mname, 20},
                {&mritem.tvalue, 10},
                {&mritem.dtvalue, 10},
                {&mritem.dstvalue, 10},
                {&mritem.ytvalue, 10},
                {&mritem.ystvalue, 10},
                {&mritem.note1, 30}}},
    .gridLines = true,
    .tableSize = {990, 288}};

/// A figure of a value's line, with its two decimals.
QString shownFigure(const QString& stored)
{
    return Decimal::parseLeading(stored).toString(2);
}

/// The record that the case's screen shows before that repetition, as it steps on from the first: its header's
/// boxes and memo, its member's name and telephone, and its lines with their items' names, read before the clock.
struct ValueRecord {
    QStringList texts;
    std::vector<QStringList> lines;
    QString member;
    Date date;
};

ValueRecord bareValueRecord(Bare& bare, int repetition)
{
    const auto found = bare.query(
        QString("SELECT r.tradeno, r.datadate, r.ctmno, m.ctmname, m.tel1, r.mrem, r.mstatus FROM mq.mrvalue r "
                "LEFT JOIN kd.ctm m ON %1 = %2 ORDER BY %3, r.%4 LIMIT 1 OFFSET %5")
            .arg(bare.keyOf("m", ctm.ctmno), bare.keyOf("r", mrvalue.ctmno), bare.keyOf("r", mrvalue.tradeno),
                 bare.rowId())
            .arg(repetition + 1));
    if (found.empty())
        throw Error("No value record");
    ValueRecord record{.texts = found.front(),
                       .member = found.front().value(2),
                       .date = Date::fromIso(found.front().value(1)).value_or(Date())};
    record.texts[1] = shownValue(mrvalue.datadate, record.texts[1]);
    for (const QStringList& line :
         bare.query(QString("SELECT l.mitemno, v.mname, l.tvalue, l.dtvalue, l.dstvalue, l.ytvalue, l.ystvalue, "
                            "l.note1 FROM mq.mritem l LEFT JOIN mq.mebvalue v ON %1 = %2 WHERE %3 = ? "
                            "ORDER BY l.line_no, l.%4")
                        .arg(bare.keyOf("v", mebvalue.mitemno), bare.keyOf("l", mritem.mitemno),
                             bare.keyOf("l", mritem.tradeno), bare.rowId()),
                    {found.front().value(0)}))
        record.lines.push_back({line[0], line[1], shownFigure(line[2]), shownFigure(line[3]), shownFigure(line[4]),
                                shownFigure(line[5]), shownFigure(line[6]), line[7]});
    return record;
}

/// Item by item, the first stored line's value of each item on the member's latest record within those dates, read in
/// one statement on the member's index and the record's number's.
std::map<QString, QString> bareLatestValues(Bare& bare, const QString& member, const QString& from = {},
                                            const QString& to = {})
{
    const bool dated = !from.isEmpty();
    QStringList parameters{member};
    if (dated)
        parameters << from << to;
    std::map<QString, QString> values;
    for (const QStringList& line : bare.query(
             QString("SELECT l.mitemno, l.tvalue FROM mq.mritem l WHERE %1 = (SELECT %2 FROM mq.mrvalue r WHERE %3 = ?"
                     "%4 ORDER BY r.datadate DESC, r.%5 DESC LIMIT 1) ORDER BY l.line_no, l.%5")
                 .arg(bare.keyOf("l", mritem.tradeno), bare.keyOf("r", mrvalue.tradeno), bare.keyOf("r", mrvalue.ctmno),
                      dated ? " AND r.datadate >= ? AND r.datadate <= ?" : "", bare.rowId()),
             parameters))
        values.try_emplace(line[0], line[1]);
    return values;
}

/// 代入範本 by the engine's library alone, on the record that the case's screen shows in that repetition, up before
/// the clock: the member's latest record's values and those of its latest of the year before, and every item with its
/// name in the items' order, into the grid's lines; painted.
Repetition bareValueTemplate(const SitePlace& place)
{
    barIcon();
    auto screen = std::make_shared<BareScreen>(valueScreen);
    return bare(place, [screen](Bare& bare, int repetition) {
        ValueRecord record = bareValueRecord(bare, repetition);
        screen->show(record.texts, {std::move(record.lines)});
        const double ms = timed([&] {
            const std::map<QString, QString> latest = bareLatestValues(bare, record.member);
            const int lastYear = (record.date.isEmpty() ? 0 : record.date.year()) - 1;
            const std::map<QString, QString> yearBefore =
                bareLatestValues(bare, record.member, Date(lastYear, 1, 1).toIso(), Date(lastYear, 12, 31).toIso());
            const auto valueOf = [](const std::map<QString, QString>& values, const QString& item) {
                const auto found = values.find(item);
                return shownFigure(found == values.end() ? QString() : found->second);
            };
            std::vector<QStringList> lines;
            for (const QStringList& item : bare.query(QString("SELECT mitemno, mname FROM mq.mebvalue ORDER BY %1, %2")
                                                          .arg(bare.keyOf("mebvalue", mebvalue.mitemno), bare.rowId())))
                lines.push_back({item[0], item[1], shownFigure({}), valueOf(latest, item[0]), shownFigure({}),
                                 valueOf(yearBefore, item[0]), shownFigure({}), QString()});
            screen->refill({std::move(lines)});
        });
        return ms;
    });
}

double searchName(Desk& desk, int)
{
    return searchByName(desk, "ctmsfmt");
}

/// The search list's columns: those stored, and last the member's own fields worked out of the row.
const TextColumn ownFields{"ownfields", 100};
const std::vector<const Column*> searchedColumns{&ctm.ctmno,    &ctm.ctmname,   &ctm.tel1,     &ctm.idno,
                                                 &ctm.addressc, &ctm.addressc2, &ctm.addressr, &ownFields};

/// The names and values of the member's own fields, by turns, as the search reads them after the shown columns.
QString ownFieldsRead()
{
    QStringList named;
    for (int number = 1; number <= 20; ++number)
        named << QString("udfcap%1, udffld%1").arg(number);
    return named.join(", ");
}

/// The member's own fields as the list shows them: each named one as its name, "=" and its value, between "／", cut
/// to a hundred narrow characters; the fields' names and values come by turns from `first` on.
QString ownFieldsOf(const QStringList& member, qsizetype first)
{
    QString shown;
    for (qsizetype at = first; at + 1 < member.size(); at += 2) {
        const QString name = member[at].trimmed();
        if (!name.isEmpty())
            shown += (shown.isEmpty() ? QString() : QString("／")) + name + u'=' + member[at + 1].trimmed();
    }
    int width = 0;
    for (qsizetype at = 0; at < shown.size(); ++at) {
        width += shown[at].unicode() < 0x1100 ? 1 : 2;
        if (width > ownFields.width())
            return shown.left(at);
    }
    return shown;
}

const QStringList searchedHeads{"客戶會員代號", "客戶會員名稱", "電話",     "身份證號",
                                "通訊地址",     "戶籍地址",     "發票地址", "專屬欄位"};

/// The hits that the search hands its list, the first 200 in the order of the names' index, read by the bare query
/// with the list's columns and the member's own fields; the list's window made, as the search opens its own, and the
/// hits put in its plain table, of which the rows in sight are painted.
double bareSearchName(Bare& bare, int repetition)
{
    if (repetition == 0)
        warmList(searchedHeads, searchedColumns);
    std::unique_ptr<BareList> list;
    constexpr int handedHits = 200;
    constexpr qsizetype stored = 7;
    static const QString read = "ctmno, ctmname, tel1, idno, addressc, addressc2, addressr, " + ownFieldsRead();
    return timed([&] {
        auto hits = bare.query(QString("SELECT %1 FROM kd.ctm WHERE %2 ORDER BY %3, %4 LIMIT %5")
                                   .arg(read, bare.contains("ctmname"), bare.sortKey("ctmname"), bare.rowId())
                                   .arg(handedHits),
                               {bare.containsParameter(searchedName)});
        // Only the rows in sight ask for their own fields, as the list's cells do.
        for (size_t row = 0; row < hits.size(); ++row) {
            const QString own = row < size_t(listLines) ? ownFieldsOf(hits[row], stored) : QString();
            hits[row].resize(stored);
            hits[row] << own;
        }
        list = std::make_unique<BareList>(searchedHeads, searchedColumns);
        list->show(std::move(hits));
    });
}

double browseByName(Desk& desk, int repetition)
{
    return resort(desk, "lookmebbrs", "會員代號", "會員名稱", repetition);
}

const std::vector<const Column*> browsedColumns{&ctm.ctmno,    &ctm.ctmname,   &ctm.tel1,      &ctm.fax1,   &ctm.idno,
                                                &ctm.addressc, &ctm.addressc2, &ctm.attention, &ctm.motel2, &ctm.sex,
                                                &ctm.email,    &ctm.ckindno,   &ctm.ctmidno};
const QStringList browsedHeads{"會員代號", "會員名稱", "電話", "傳真",   "身份證號", "通訊地址", "戶籍地址",
                               "聯絡人",   "行動電話", "性別", "E-MAIL", "會員類別", "發票統編"};
/// Shown by its name, four characters wide.
constexpr int sexColumn = 9;

/// The list's columns of its first page in the order of the names' index, read off that index, and painted in a plain
/// table of the browse list's columns.
double bareBrowseByName(Bare& bare, BareList& list)
{
    return timed([&] {
        static const QString read = [] {
            QStringList named;
            for (const Column* column : browsedColumns)
                named << column->name();
            return named.join(", ");
        }();
        auto page = bare.query(QString("SELECT %1 FROM kd.ctm ORDER BY %2, %3 LIMIT %4")
                                   .arg(read, bare.sortKey("ctmname"), bare.rowId())
                                   .arg(listPage));
        static const QStringList sexes{"", "男", "女", "公司"};
        for (QStringList& row : page)
            row[sexColumn] = sexes.value(row[sexColumn].toInt());
        list.show(std::move(page));
    });
}

} // namespace

/// The members, their measured values, and the screens and lists of members.
BenchModule memberBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "members",
                 .after = {"master-data"},
                 .fill =
                     [](Sample& sample) {
                         addMembers(sample);
                         addMemberValues(sample);
                     },
                 .copied = {{&ctm, renewPerson}, {&ctm2}, {&ctmitem}, {&mebenui}, {&mrvalue}, {&mritem}},
                 .renumbered = {{&ctm.ctmno, u'Z'}, {&mrvalue.tradeno, u'S'}}},
            },
        .cases =
            {
                {"open-member", 7, [](Context& c) { return atDesk(c.large, openMember); },
                 [](Context& c) { return bareOpenMember(c.large); },
                 [](Context& c) { return atDesk(c.small, openMember); }},
                {"next-member", 21, [](Context& c) { return atDesk(c.large, nextMember); },
                 [](Context& c) { return bareNextMember(c.large); },
                 [](Context& c) { return atDesk(c.small, nextMember); }},
                {"open-member-edition", 7, [](Context& c) { return atDesk(c.large, openEditionMember); },
                 [](Context& c) { return bareOpenEditionMember(c.large); },
                 [](Context& c) { return atDesk(c.small, openEditionMember); }},
                {"next-member-edition", 21, [](Context& c) { return atDesk(c.large, nextEditionMember); },
                 [](Context& c) { return bareNextEditionMember(c.large); },
                 [](Context& c) { return atDesk(c.small, nextEditionMember); }},
                {"value-template", 7, [](Context& c) { return atDesk(c.large, loadValueTemplate); },
                 [](Context& c) { return bareValueTemplate(c.large); },
                 [](Context& c) { return atDesk(c.small, loadValueTemplate); }},
                {"pick-member", 7, [](Context& c) { return atDesk(c.large, pickMember); },
                 [](Context& c) {
                     // The picker, as it comes up on a workspace of 1366 by 700 pixels.
                     return barePicker(c.large, {{496, 87, 374, 482}, {511, 127, 344, 392}, "客戶會員代號查詢視窗"},
                                       {"客戶會員代號", "客戶會員名稱"}, "kd.ctm", {&ctm.ctmno, &ctm.ctmname}, {0, 30});
                 },
                 [](Context& c) { return atDesk(c.small, pickMember); }},
                {"search-name", 7, [](Context& c) { return atDesk(c.large, searchName); },
                 [](Context& c) { return bare(c.large, bareSearchName); }},
                {"browse-by-name", 11, [](Context& c) { return atDesk(c.large, browseByName); },
                 [](Context& c) {
                     // Up before the clock, as the browse list is opened before it is sorted anew.
                     auto list = std::make_shared<BareList>(browsedHeads, browsedColumns,
                                                            std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
                     list->show({});
                     return bare(c.large, [list](Bare& b, int) { return bareBrowseByName(b, *list); });
                 }},
            },
    };
}

} // namespace kesta
