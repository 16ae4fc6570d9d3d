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
    const double ms = timed([&] {
        desk.clerk.press("代入範本");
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

/// The member by the engine's library alone, on the code's index, with its extension row on that row's code and its
/// group's name, in one statement: the first, or the one after that code; its values as the screen shows them.
ShownMember bareMember(Bare& bare, const QString& after)
{
    const auto named = [&](const Column& column) {
        if (&column == &groupName)
            return QString("g.ctmname");
        return (column.table() == &ctm2 ? "e." : "m.") + column.name();
    };
    QStringList selected;
    for (const Column* column : memberShown)
        selected << named(*column);
    selected << named(memberTick);
    for (const auto& [column, count] : memberOptions)
        selected << named(*column);
    const QString code = bare.keyOf("m", ctm.ctmno);
    const auto found = bare.query(
        QString(
            "SELECT %1 FROM kd.ctm m LEFT JOIN kd.ctm2 e ON %2 = %3 LEFT JOIN kd.ctm g ON m.ctmno2 <> '' AND %4 = %5"
            "%6 ORDER BY %3, m.%7 LIMIT 1")
            .arg(selected.join(", "), bare.keyOf("e", ctm2.ctmno), code, bare.keyOf("g", ctm.ctmno),
                 bare.keyOf("m", ctm.ctmno2), after.isNull() ? QString() : " WHERE " + code + " > ?", bare.rowId()),
        after.isNull() ? QStringList() : QStringList{after});
    if (found.empty())
        throw Error("No member after " + after);
    const QStringList& row = found.front();
    ShownMember shown;
    qsizetype field = 0;
    for (const Column* column : memberShown) {
        const QString& stored = row.value(field++);
        if (column->type() == ColumnType::Date)
            shown.texts << Date::fromIso(stored).value_or(Date()).toString(DateStyle::Roc);
        else if (column->isNumber())
            shown.texts << Decimal::parse(stored).value_or(Decimal()).toString();
        else
            shown.texts << stored;
    }
    shown.checked << (row.value(field++).toInt() != 0);
    for (const auto& [column, count] : memberOptions) {
        const int chosen = row.value(field++).toInt();
        for (int option = 1; option <= count; ++option)
            shown.checked << (option == chosen);
    }
    return shown;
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
            std::vector<QStringList> offered;
            for (const QString& statement : {QString("SELECT ckindno FROM mq.ckind ORDER BY ckindno"),
                                             QString("SELECT jobname FROM mq.job ORDER BY line_no"), QString(),
                                             QString("SELECT areano FROM mq.ctmarea ORDER BY areano"),
                                             QString("SELECT posiname FROM mq.posin ORDER BY line_no")}) {
                QStringList& items = offered.emplace_back();
                if (statement.isEmpty()) {
                    items = QStringList{"國中以下", "國中", "高中／職", "大學／大專", "碩士", "博士"};
                    continue;
                }
                for (const QStringList& choice : bare.query(statement))
                    items << choice.value(0);
            }
            screen->offer(offered);
            const ShownMember member = bareMember(bare, {});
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
    return [screen, connection, current](int) {
        return timed([&] {
            const ShownMember member = bareMember(*connection, *current);
            *current = member.texts.front();
            screen->step(member.texts, member.checked);
        });
    };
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
                {"open-member-edition",
                 7,
                 [](Context& c) { return atDesk(c.large, openEditionMember); },
                 {},
                 [](Context& c) { return atDesk(c.small, openEditionMember); }},
                {"next-member-edition",
                 21,
                 [](Context& c) { return atDesk(c.large, nextEditionMember); },
                 {},
                 [](Context& c) { return atDesk(c.small, nextEditionMember); }},
                {"value-template",
                 7,
                 [](Context& c) { return atDesk(c.large, loadValueTemplate); },
                 {},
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
