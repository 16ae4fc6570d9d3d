#include "bench/modules/bench_module.h"

#include "bench/bare/bare.h"
#include "bench/cases/desk.h"
#include "framework/library/numbering.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// A class for each ten members, three registrations a member, thirty students a class, and a roll call of its
/// students for each three members: ten roll-call lines a member.
void openClasses(Sample& sample)
{
    Transaction tx(sample.site.db());
    Site& site = sample.site;
    const Rows members = tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}));
    const int classes = std::max(1, int(members.size()) / 10);
    addRow(tx, schjob, {{schjob.schjno, "B1"}, {schjob.schjname, "游泳課程"}});
    const QStringList classNumbers = *takeNumbers(tx, site, numbering::classOpening(), site.today(), classes);
    for (const QString& number : classNumbers)
        addRow(tx, sclass,
               {{sclass.sclassno, number},
                {sclass.scname, "游泳班 " + number},
                {sclass.schjno, "B1"},
                {sclass.datadate, site.today()},
                {sclass.times, 24},
                {sclass.atimes, 24},
                {sclass.stype, ClassStatus::Running}});

    const QStringList registrations =
        *takeNumbers(tx, site, numbering::registration(), site.today(), 3 * int(members.size()));
    std::vector<std::vector<std::pair<QString, QString>>> students(classes);
    for (int index = 0; index < members.size(); ++index) {
        for (int turn = 0; turn < 3; ++turn) {
            const int opened = (index + turn * classes / 3) % classes;
            const QString& number = registrations[3 * index + turn];
            addRow(tx, classreg,
                   {{classreg.regidno, number},
                    {classreg.ctmno, members[index][ctm.ctmno]},
                    {classreg.sclassno, classNumbers[opened]},
                    {classreg.schjno, "B1"},
                    {classreg.datadate, site.today()},
                    {classreg.times, 24},
                    {classreg.atimes, 24}});
            students[opened].push_back({members[index][ctm.ctmno], number});
        }
    }

    const int rollCalls = int(members.size()) / 3 + 1;
    const QStringList numbers = *takeNumbers(tx, site, numbering::rollCall(), {}, rollCalls);
    for (int call = 0; call < rollCalls; ++call) {
        const int opened = call % classes;
        const Date date = site.today().addDays(-call / classes);
        const auto& list = students[opened];
        addRow(tx, ccall,
               {{ccall.tradeno, numbers[call]},
                {ccall.sclassno, classNumbers[opened]},
                {ccall.schjno, "B1"},
                {ccall.datadate, date},
                {ccall.tpqty, int(list.size())},
                {ccall.tinqty, int(list.size())},
                {ccall.imaxno, int(list.size())}});
        for (int line = 0; line < int(list.size()); ++line)
            addRow(tx, ccitem,
                   {{ccitem.tradeno, numbers[call]},
                    {ccitem.line_no, line + 1},
                    {ccitem.pkno, line + 1},
                    {ccitem.ctmno, list[line].first},
                    {ccitem.regidno, list[line].second},
                    {ccitem.inmark2, 1},
                    {ccitem.sclassno, classNumbers[opened]},
                    {ccitem.schjno, "B1"},
                    {ccitem.datadate, date},
                    {ccitem.rtdate, date}});
    }
    tx.commit();
}

double openRollCall(Desk& desk, int)
{
    return openAndDraw(desk, "ccall");
}

double nextRollCall(Desk& desk, int repetition)
{
    return stepOn(desk, "ccall", repetition);
}

/// Into a new roll call of the class with the highest number, which on a large site is one of the copies'.
double loadClassStudents(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    if (repetition == 0)
        clerk.open("ccall");
    clerk.press("新增").type("班別代號", desk.workstation.db.highest(sclass.sclassno).toString());
    // Sought before the clock, as the clerk's hand is on it already.
    QAbstractButton& load = clerk.button("學員代入");
    const double ms = timed([&] {
        clerk.press(load);
        desk.paint();
    });
    if (clerk.column("會員代號").size() < 3)
        throw Error("The class has the students " + clerk.column("會員代號").join(" "));
    clerk.press("還原");
    return ms;
}

double pickRollCall(Desk& desk, int)
{
    return openAndQuit(desk, "seekccall");
}

/// A column of the roll call's table: its head, what it shows of a stored line (`i`, with its student `m` and
/// registration `r`), and of a registration just loaded into a new line (`r` and `m`), whose marks, remarks and notes
/// are still blank; and its width in the grid.
struct LineColumn {
    QString head;
    GridColumn width;
    QString ofLine, ofLoaded = "NULL";
};

/// The roll call's table, column by column in the screen's order: the line's own, its student's name and its
/// registration's dates and counts, each as wide as the grid makes it: a mark is a tick, and drawn as one, the time
/// is typed to a mask of five, the registration's dates are worked out, a code has the sign of its picker.
std::vector<LineColumn> lineColumns()
{
    constexpr int tick = 2, time = 5, worked = 20, summary = 20, remark = 16;
    std::vector<LineColumn> columns{{"項次", {&ccitem.line_no, 4}, "i.line_no"},
                                    {"會員代號", {&ccitem.ctmno, 10, true}, "i.ctmno", "r.ctmno"},
                                    {"會員名稱", {&ctm.ctmname}, "m.ctmname", "m.ctmname"}};
    const auto mark = [&](const QString& head, const Column& column) {
        columns.push_back({head, {&column, tick, false, true}, "i." + column.name()});
    };
    mark("補課", ccitem.inmark1);
    mark("贈送", ccitem.sendmk);
    mark("出席", ccitem.inmark2);
    mark("請假", ccitem.inmark3);
    mark("曠課", ccitem.inmark4);
    columns.push_back({"報到時間", {&ccitem.time, time}, "i.time"});
    mark("遲到", ccitem.latemk);
    mark("另行補課", ccitem.ocmark);
    columns.push_back({"開課日", {&classreg.startdate, worked}, "r.startdate", "r.startdate"});
    columns.push_back({"結業日", {&classreg.enddate, worked}, "r.enddate", "r.enddate"});
    columns.push_back({"總堂數", {&classreg.times}, "r.times", "r.times"});
    columns.push_back({"已上堂數", {&classreg.rqty}, "r.rqty", "r.rqty"});
    columns.push_back({"剩餘堂數", {&classreg.times}, "r.times - r.rqty", "r.times - r.rqty"});
    columns.push_back({"摘要", {&ccitem.rem, summary}, "i.rem"});
    columns.push_back({"班別代號", {&ccitem.sclassno}, "i.sclassno"});
    mark("已補課", ccitem.cemark);
    columns.push_back({"序", {&ccitem.pkno}, "i.pkno"});
    columns.push_back({"報名單號", {&ccitem.regidno, 10, true}, "i.regidno", "r.regidno"});
    for (int n = 1; n <= 5; ++n)
        columns.push_back({QString("註記%1").arg(n), {&ccitem.notemk(n)}, "i." + ccitem.notemk(n).name()});
    for (int n = 1; n <= 5; ++n)
        columns.push_back({QString("備註%1").arg(n), {&ccitem.remark(n), remark}, "i." + ccitem.remark(n).name()});
    return columns;
}

QString selected(QString LineColumn::*source)
{
    QStringList shown;
    for (const LineColumn& column : lineColumns())
        shown << column.*source;
    return shown.join(", ");
}

std::vector<const Column*> lineModels()
{
    std::vector<const Column*> models;
    for (const LineColumn& column : lineColumns())
        models.push_back(column.width.model);
    return models;
}

/// The screen's shape with one grid of those columns, under their heads and as wide as the screen's.
ScreenShape withGrid(ScreenShape shape, const std::vector<LineColumn>& columns)
{
    QStringList heads;
    std::vector<GridColumn> widths;
    for (const LineColumn& column : columns) {
        heads << column.head;
        widths.push_back(column.width);
    }
    shape.tables = {heads};
    shape.widths = {widths};
    return shape;
}

/// What the roll-call screen shows, its grid as large as the screen's.
ScreenShape rollCallScreen()
{
    return withGrid(
        {.boxes = 30, .ticks = 1, .buttons = 8, .tools = 17, .labels = 27, .tabs = 2, .tableSize = {1280, 252}},
        lineColumns());
}

/// The class's name, dates, places and course name, on their codes' indexes.
QStringList bareClass(Bare& bare, const QString& sclassno)
{
    const auto found = bare.query(
        QString("SELECT s.scname, s.startdate, s.enddate, s.speople, s.times, "
                "j.schjname FROM co.sclass s LEFT JOIN co.schjob j ON %1 = %2 "
                "WHERE %3 = ?")
            .arg(bare.keyOf("j", schjob.schjno), bare.keyOf("s", sclass.schjno), bare.keyOf("s", sclass.sclassno)),
        {sclassno});
    return found.empty() ? QStringList() : found.front();
}

/// A roll call by the engine's library alone: the first, or the one after that number, on the number's index; its
/// lines on the same, each with its student's name and registration on theirs; and its class. The boxes take the
/// roll call's fields and the class's, the table the lines.
QString bareRollCall(Bare& bare, BareScreen& screen, const QString& after)
{
    const auto found =
        bare.query(QString("SELECT * FROM co.ccall c%1 ORDER BY %2, %3 LIMIT 1")
                       .arg(after.isNull() ? QString() : " WHERE " + bare.keyOf("c", ccall.tradeno) + " > ?",
                            bare.keyOf("c", ccall.tradeno), "c." + bare.rowId()),
                   after.isNull() ? QStringList() : QStringList{after});
    if (found.empty())
        throw Error("No roll call after " + after);
    const QStringList& call = found.front();
    const QString number = call.value(ccall.tradeno.position());
    auto lines = bare.query(QString("SELECT %1 FROM co.ccitem i "
                                    "LEFT JOIN kd.ctm m ON %2 = %3 LEFT JOIN co.classreg r ON %4 = %5 WHERE %6 = ? "
                                    "ORDER BY i.pkno, i.%7")
                                .arg(selected(&LineColumn::ofLine), bare.keyOf("m", ctm.ctmno),
                                     bare.keyOf("i", ccitem.ctmno), bare.keyOf("r", classreg.regidno),
                                     bare.keyOf("i", ccitem.regidno), bare.keyOf("i", ccitem.tradeno), bare.rowId()),
                            {number});
    // A window on show repaints what the roll call changed, as the screen's; one not shown yet is painted once, filled.
    screen.show(call.mid(0, 24) + bareClass(bare, call.value(ccall.sclassno.position())), {std::move(lines)});
    return number;
}

Repetition bareOpenRollCall(const SitePlace& place)
{
    return bare(place, [](Bare& bare, int) {
        std::unique_ptr<BareScreen> screen;
        return timed([&] {
            // Painted first when it is filled, as the screen is painted once, on its first roll call.
            screen = std::make_unique<BareScreen>(rollCallScreen(), false);
            bareRollCall(bare, *screen, {});
        });
    });
}

Repetition bareNextRollCall(const SitePlace& place)
{
    auto screen = std::make_shared<BareScreen>(rollCallScreen());
    std::shared_ptr<Bare> connection = Bare::open(place);
    auto current = std::make_shared<QString>(bareRollCall(*connection, *screen, {}));
    return [screen, connection, current](int) {
        return timed([&] { *current = bareRollCall(*connection, *screen, *current); });
    };
}

/// The registrations of the class with the highest number, on the class's index, each with its student's name on
/// the code's, as the new roll call's lines, under the class that the header shows already.
Repetition bareLoadStudents(const SitePlace& place)
{
    auto screen = std::make_shared<BareScreen>(rollCallScreen());
    const QString sclassno = Workstation(place.folder).db.highest(sclass.sclassno).toString();
    const auto models = lineModels();
    const auto serialPlace = qsizetype(std::ranges::find(models, &ccitem.pkno) - models.begin());
    return bare(place, [screen, sclassno, serialPlace](Bare& bare, int) {
        // A new roll call with the class typed and no lines, as the case's is before its clock: the class was read
        // as it was typed, and its figures are on show.
        const QStringList header = QStringList{QString(), sclassno} + bareClass(bare, sclassno);
        screen->show(header + QStringList{QString()}, {{}});
        return timed([&] {
            auto students = bare.query(QString("SELECT %1 FROM co.classreg r "
                                               "LEFT JOIN kd.ctm m ON %2 = %3 WHERE %4 = ? ORDER BY %5, r.%6")
                                           .arg(selected(&LineColumn::ofLoaded), bare.keyOf("m", ctm.ctmno),
                                                bare.keyOf("r", classreg.ctmno), bare.keyOf("r", classreg.sclassno),
                                                bare.keyOf("r", classreg.ctmno), bare.rowId()),
                                       {sclassno});
            // The new lines are numbered as they are loaded.
            for (size_t line = 0; line < students.size(); ++line)
                students[line][0] = students[line][serialPlace] = QString::number(line + 1);
            // The head count is the one figure of the header that the lines change.
            const QString count = QString::number(students.size());
            screen->show(header + QStringList{count}, {std::move(students)});
        });
    });
}

/// How the registration screen shows a value of its head: as typed, a date in the years of the republic, a figure, or
/// an amount, grouped.
enum class BoxValue { Text, Date, Figure, Amount };

/// The registration screen's boxes in their order, each as it is read: the registration's own fields, and beside
/// their codes its member's, class's, course's, classroom's, department's and sales clerk's, and what its tuition slip
/// holds paid.
const std::vector<std::pair<QString, BoxValue>>& registrationBoxes()
{
    static const std::vector<std::pair<QString, BoxValue>> boxes{
        {"r.regidno", BoxValue::Text},    {"r.datadate", BoxValue::Date},  {"r.tamount", BoxValue::Amount},
        {"r.ctmno", BoxValue::Text},      {"m.ctmname", BoxValue::Text},   {"m.ectmname", BoxValue::Text},
        {"m.idno", BoxValue::Text},       {"m.gradeno", BoxValue::Text},   {"m.tel1", BoxValue::Text},
        {"m.motel2", BoxValue::Text},     {"m.addressc", BoxValue::Text},  {"m.email", BoxValue::Text},
        {"m.birthdate", BoxValue::Date},  {"m.clamanter", BoxValue::Text}, {"m.clamtel", BoxValue::Text},
        {"e.dealing", BoxValue::Text},    {"r.sclassno", BoxValue::Text},  {"s.scname", BoxValue::Text},
        {"s.speople", BoxValue::Figure},  {"s.tpeople", BoxValue::Figure}, {"r.schjno", BoxValue::Text},
        {"j.schjname", BoxValue::Text},   {"r.classno", BoxValue::Text},   {"c.classname", BoxValue::Text},
        {"c.classplace", BoxValue::Text}, {"r.deptno", BoxValue::Text},    {"d.deptname", BoxValue::Text},
        {"r.salesno", BoxValue::Text},    {"a.salesname", BoxValue::Text}, {"r.tothour", BoxValue::Figure},
        {"r.times", BoxValue::Figure},    {"r.atimes", BoxValue::Figure},  {"r.stimes", BoxValue::Figure},
        {"r.rqty", BoxValue::Figure},     {"r.arqty", BoxValue::Figure},   {"r.srqty", BoxValue::Figure},
        {"r.startdate", BoxValue::Date},  {"r.enddate", BoxValue::Date},   {"r.notidate", BoxValue::Date},
        {"r.paydate", BoxValue::Date},    {"r.tradeno", BoxValue::Text},   {"r.samount", BoxValue::Amount},
        {"p.pamount", BoxValue::Amount},
    };
    return boxes;
}

/// The tuition grid's columns that are in sight, the fee item's name among them; the name and the summary share
/// the room that the others leave, as the grid shares it.
std::vector<LineColumn> tuitionColumns()
{
    return {{"項次", {&critems.line_no, 4}, "i.line_no"},
            {"科目代號", {&critems.itemno, 10, true}, "i.itemno"},
            {"科目名稱", {&costi.itemname, 57}, "f.itemname"},
            {"金額", {&critems.amount}, "i.amount"},
            {"預計收款日", {&critems.exdate}, "i.exdate"},
            {"摘要", {&critems.rem, 62}, "i.rem"},
            {"序", {&critems.pkno, 4}, "i.pkno"}};
}

/// What the registration screen shows of its head and its first page: its boxes, the radio buttons of its member's
/// sex, its buttons and its bar, its two pages and the tuition grid at its size.
ScreenShape registrationScreen()
{
    return withGrid({.boxes = 44,
                     .radios = 3,
                     .buttons = 9,
                     .tools = 17,
                     .labels = 44,
                     .tabs = 2,
                     .gridLines = true,
                     .tableSize = {1276, 160}},
                    tuitionColumns());
}

/// The registration screen's boxes from their stored values in the order of `registrationBoxes`, each as the box
/// shows it, and after them what is left to pay of the tuition, beside what is paid.
QStringList registrationTexts(const QStringList& row, int decimals)
{
    QStringList texts;
    for (qsizetype field = 0; const auto& [value, shown] : registrationBoxes()) {
        const QString& stored = row.value(field++);
        switch (shown) {
        case BoxValue::Text:
            texts << stored;
            break;
        case BoxValue::Date:
            texts << Date::fromIso(stored).value_or(Date()).toString(DateStyle::Roc);
            break;
        case BoxValue::Figure:
            texts << Decimal::parseLeading(stored).toGrouped(0);
            break;
        case BoxValue::Amount:
            texts << Decimal::parseLeading(stored).toGrouped(decimals);
            break;
        }
    }
    const qsizetype tuition = texts.size() - 2;
    texts << (Decimal::parseLeading(row.value(tuition)) - Decimal::parseLeading(row.value(tuition + 1)))
                 .toGrouped(decimals);
    return texts;
}

/// The statements that read a registration, the first or the one after a number, and its lines.
struct RegistrationReads {
    QString head;
    QString tuition, sundries, instalments;
};

RegistrationReads registrationReads(Bare& bare, bool after)
{
    QStringList selected;
    for (const auto& [value, shown] : registrationBoxes())
        selected << value;
    const QString number = bare.keyOf("r", classreg.regidno);
    QStringList lineValues;
    for (const LineColumn& column : tuitionColumns())
        lineValues << column.ofLine;
    return {
        .head =
            QString("SELECT %1, m.sex FROM co.classreg r LEFT JOIN kd.ctm m ON %2 = %3 LEFT JOIN kd.ctm2 e ON %4 = %3 "
                    "LEFT JOIN co.sclass s ON %5 = %6 LEFT JOIN co.schjob j ON %7 = %8 "
                    "LEFT JOIN co.classroom c ON %9 = %10 LEFT JOIN pv.dept d ON %11 = %12 "
                    "LEFT JOIN kd.sales a ON %13 = %14 LEFT JOIN mq.charge p ON r.tradeno <> '' AND %15 = %16"
                    "%17 ORDER BY %18, r.%19 LIMIT 1")
                .arg(selected.join(", "), bare.keyOf("m", ctm.ctmno), bare.keyOf("r", classreg.ctmno),
                     bare.keyOf("e", ctm2.ctmno), bare.keyOf("s", sclass.sclassno), bare.keyOf("r", classreg.sclassno),
                     bare.keyOf("j", schjob.schjno), bare.keyOf("r", classreg.schjno),
                     bare.keyOf("c", classroom.classno))
                .arg(bare.keyOf("r", classreg.classno), bare.keyOf("d", dept.deptno), bare.keyOf("r", classreg.deptno),
                     bare.keyOf("a", sales.salesno), bare.keyOf("r", classreg.salesno), bare.keyOf("p", charge.tradeno),
                     bare.keyOf("r", classreg.tradeno), after ? " WHERE " + number + " > ?" : QString(), number)
                .arg(bare.rowId()),
        .tuition =
            QString("SELECT %1 FROM co.critems i LEFT JOIN mq.costi f ON %2 = %3 WHERE %4 = ? ORDER BY i.line_no, i.%5")
                .arg(lineValues.join(", "), bare.keyOf("f", costi.itemno), bare.keyOf("i", critems.itemno),
                     bare.keyOf("i", critems.regidno), bare.rowId()),
        .sundries = QString("SELECT * FROM co.critemo o WHERE %1 = ? ORDER BY o.line_no, o.%2")
                        .arg(bare.keyOf("o", critemo.regidno), bare.rowId()),
        .instalments = QString("SELECT * FROM co.critemo2 o WHERE %1 = ? ORDER BY o.exdate, o.%2")
                           .arg(bare.keyOf("o", critemo2.regidno), bare.rowId())};
}

/// A registration by the engine's library alone: the first, or the one after that number, on the number's index, in
/// one statement with what its head shows of its member, class, course, classroom, department, sales clerk and
/// tuition slip, each on its code's index; its tuition lines with their items' names, its sundry fees and their
/// instalments, each on the registration's index, as the screen reads them for its two pages. The boxes take the head
/// and the grid the tuition lines. `reads` are written for an `after` that is null, or for one that is not, as it is.
QString bareRegistration(Bare& bare, BareScreen& screen, const RegistrationReads& reads, const QString& after,
                         int decimals)
{
    const auto found = bare.query(reads.head, after.isNull() ? QStringList() : QStringList{after});
    if (found.empty())
        throw Error("No registration after " + after);
    const QStringList& row = found.front();
    const QStringList texts = registrationTexts(row, decimals);
    const int sex = row.value(registrationBoxes().size()).toInt();
    const QString registration = row.value(0);

    // The tuition lines, and the sundry fees and their instalments, which the second page shows: each needs only the
    // registration's number, so they go together, on a server in one round trip.
    auto read = bare.together(
        {{reads.tuition, {{registration}}}, {reads.sundries, {{registration}}}, {reads.instalments, {{registration}}}});
    std::vector<QStringList>& lines = read[0];
    for (QStringList& line : lines) {
        line[3] = Decimal::parseLeading(line[3]).toGrouped(decimals);
        line[4] = shownDate(line[4]);
    }
    // A window on show repaints what the registration changed, as the screen's; one not shown yet is painted once,
    // filled.
    screen.show(texts, {std::move(lines)}, {sex == 1, sex == 2, sex == 3});
    return registration;
}

Repetition bareOpenRegistration(const SitePlace& place)
{
    const int decimals = Workstation(place.folder).site.decimals().amount;
    // Written once, as the program keeps the statements of a screen's shape from one opening to the next.
    std::optional<RegistrationReads> reads;
    return bare(place, [decimals, reads](Bare& bare, int) mutable {
        if (!reads)
            reads = registrationReads(bare, false);
        std::unique_ptr<BareScreen> screen;
        return timed([&] {
            // Painted first when it is filled, as the screen is painted once, on its first registration.
            screen = std::make_unique<BareScreen>(registrationScreen(), false);
            bareRegistration(bare, *screen, *reads, {}, decimals);
        });
    });
}

Repetition bareNextRegistration(const SitePlace& place)
{
    const int decimals = Workstation(place.folder).site.decimals().amount;
    auto screen = std::make_shared<BareScreen>(registrationScreen());
    std::shared_ptr<Bare> connection = Bare::open(place);
    auto current = std::make_shared<QString>(
        bareRegistration(*connection, *screen, registrationReads(*connection, false), {}, decimals));
    // Each step gives the same statements another number, written once as the screen keeps its own.
    auto reads = std::make_shared<RegistrationReads>(registrationReads(*connection, true));
    return [screen, connection, current, reads, decimals](int) {
        return timed([&] { *current = bareRegistration(*connection, *screen, *reads, *current, decimals); });
    };
}

/// The picker's first page of registrations, each with its member's name on the code's index.
Repetition barePickRegistration(const SitePlace& place)
{
    // The picker, as it comes up on a workspace of 1366 by 700 pixels.
    return barePicker(
        place, {{449, 87, 468, 482}, {464, 127, 438, 392}, "課程報名資料查詢視窗"},
        {"報名單號", "報名日期", "學員代號", "學員名稱"},
        {&classreg.regidno, &classreg.datadate, &classreg.ctmno, &ctm.ctmname},
        [](Bare& bare) {
            return QString("SELECT t.regidno, t.datadate, t.ctmno, coalesce(m.ctmname, '') FROM co.classreg t "
                           "LEFT JOIN kd.ctm m ON %1 = %2 ORDER BY %3, t.%4 LIMIT %5")
                .arg(bare.keyOf("m", ctm.ctmno), bare.keyOf("t", classreg.ctmno), bare.keyOf("t", classreg.regidno),
                     bare.rowId())
                .arg(listPage);
        },
        {0, 9, 0, 16});
}

double openRegistration(Desk& desk, int)
{
    return openAndDraw(desk, "classreg");
}

double nextRegistration(Desk& desk, int repetition)
{
    return stepOn(desk, "classreg", repetition);
}

double pickRegistration(Desk& desk, int)
{
    return openAndQuit(desk, "seekclassreg");
}

/// A new registration from its class's fees, whose sundry fee is charged as an instalment of its own.
double saveRegistration(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    const Database& db = desk.workstation.db;
    // The first class that has fees of its own to bring in; the classes opened for the roll calls have none.
    const QString sclassno = db.lowest(sclassci.sclassno).toString();
    const QString member =
        (*db.first(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).offset(repetition)))[ctm.ctmno];
    clerk.open("classreg").press("新增").type("會員代號", member).type("班別代號", sclassno);
    clerk.press("代班別資料");
    // Sought before the clock, as the clerk's hand is on it already.
    QAbstractButton& save = clerk.button("存檔");
    // Until the saved record is painted, which it is while the closing question waits.
    const double ms = timed([&] {
        clerk.press(save);
        clerk.answer("是否繼續", Answer::No);
    });
    desk.closeScreen();
    return ms;
}

/// The registration's boxes that take typing while it is edited, in the order of `registrationBoxes`: its date, its
/// member, its class, course, classroom, department and sales clerk, its hours and sessions, and its four dates; none
/// while browsing.
QList<bool> registrationTyped(bool editing)
{
    return marksAt(44, {1, 3, 16, 20, 22, 25, 27, 29, 30, 31, 32, 36, 37, 38, 39}, editing);
}

/// The bar as the registration screen sets it: the record bar, and the first of its signs only while browsing.
QList<bool> registrationBar(bool editing)
{
    return recordBar(editing) << !editing;
}

/// Its buttons: six that change the registration while editing, three at all times.
QList<bool> registrationButtons(bool editing)
{
    QList<bool> enabled(9, true);
    for (qsizetype button = 0; button < 6; ++button)
        enabled[button] = editing;
    return enabled;
}

/// The save-registration case's registration by the engine's library alone. Before the clock, as the screen has them
/// before its save: the member of the repetition, the class that the case takes and what its head takes of the class,
/// and the class's fees, each tuition fee a line, each sundry fee a line of its own and an instalment of it, as the
/// save completes it. In the clock, one transaction over the files, on PostgreSQL in two round trips, the checks' and
/// the writes': the counters of the registrations and of the charge slips set past their numbers where those are free,
/// each in one statement, and the registration's number checked against any roll call's; a charge slip with its lines
/// for the tuition and another for the instalments, all of one due date; the class's head count; the registration with
/// its number, its lines and its instalments; then the saved registration shown as the screen shows it, from what was
/// written: its number and its tuition slip's in their boxes, the class's head count one more, and the window turned
/// from editing to browsing, the bar's commands and the buttons enabled or disabled and the boxes made read-only. What
/// was on show before the save, the member's and the class's particulars and the fee items' names, is read before the
/// clock with the rest.
Repetition bareSaveRegistration(const SitePlace& place)
{
    const Workstation station(place.folder);
    const QString today = station.site.today().toIso();
    const int decimals = station.site.decimals().amount;
    std::shared_ptr<Bare> connection = Bare::open(place, true);
    auto screen = std::make_shared<BareScreen>(registrationScreen());
    return [connection, screen, today, decimals](int repetition) {
        Bare& bare = *connection;
        const QString member = bare.query(QString("SELECT ctmno FROM kd.ctm m ORDER BY %1, m.%2 LIMIT 1 OFFSET %3")
                                              .arg(bare.keyOf("m", ctm.ctmno), bare.rowId())
                                              .arg(repetition))
                                   .at(0)
                                   .value(0);
        const QStringList opened =
            bare.query("SELECT sclassno, schjno, classno, tothour, times, atimes, stimes, startdate, enddate, "
                       "notidate, paydate FROM co.sclass WHERE sclassno = (SELECT min(sclassno) FROM co.sclassci)")
                .at(0);
        const QString& sclassno = opened[0];
        const QString& schjno = opened[1];
        const auto fees =
            bare.query("SELECT s.itemno, s.amount, s.rem, s.devmark, s.depqty, coalesce(f.itemname, '') "
                       "FROM co.sclassci s LEFT JOIN mq.costi f ON " +
                           bare.keyOf("f", costi.itemno) + " = " + bare.keyOf("s", sclassci.itemno) + " WHERE " +
                           bare.keyOf("s", sclassci.sclassno) + " = ? ORDER BY s." + bare.rowId(),
                       {sclassno});
        // The member's and the class's particulars that the head shows, by the boxes' own names.
        QStringList ofMember, ofClass;
        for (const auto& [value, shown] : registrationBoxes()) {
            if (value.startsWith("m.") || value.startsWith("e."))
                ofMember << value;
            else if (value.startsWith("s.") || value.startsWith("j.") || value.startsWith("c."))
                ofClass << value;
        }
        const QStringList person =
            bare.query(QString("SELECT %1, m.sex FROM kd.ctm m LEFT JOIN kd.ctm2 e ON %2 = %3 WHERE %3 = ?")
                           .arg(ofMember.join(", "), bare.keyOf("e", ctm2.ctmno), bare.keyOf("m", ctm.ctmno)),
                       {member})
                .at(0);
        const QStringList taught =
            bare.query(QString("SELECT %1 FROM co.sclass s LEFT JOIN co.schjob j ON %2 = %3 "
                               "LEFT JOIN co.classroom c ON %4 = %5 WHERE %6 = ?")
                           .arg(ofClass.join(", "), bare.keyOf("j", schjob.schjno), bare.keyOf("s", sclass.schjno),
                                bare.keyOf("c", classroom.classno), bare.keyOf("s", sclass.classno),
                                bare.keyOf("s", sclass.sclassno)),
                       {sclassno})
                .at(0);
        const QString number = "H" + zeroFilled(repetition, 7);
        const QString tuitionSlip = "E" + zeroFilled(2 * repetition, 7),
                      sundrySlip = "E" + zeroFilled(2 * repetition + 1, 7);
        std::vector<QStringList> tuition, sundries, instalments, tuitionLines, sundryLines, shownLines;
        Decimal tuitionTotal, sundryTotal;
        for (const QStringList& fee : fees) {
            const Decimal amount = *Decimal::parse(fee[1]);
            if (fee[3].toInt() == 0) {
                const QString line = QString::number(tuition.size() + 1);
                tuition.push_back({number, line, fee[0], amount.toString(), fee[2], line});
                tuitionLines.push_back({tuitionSlip, today, member, line, fee[0], amount.toString(), fee[2], line, line,
                                        number, schjno, sclassno});
                tuitionTotal += amount;
                shownLines.push_back({line, fee[0], fee[5], amount.toGrouped(decimals), QString(), fee[2], line});
            } else {
                const QString line = QString::number(sundries.size() + 1);
                const Decimal total = *Decimal::parse(fee[4]) * amount;
                sundries.push_back({number, line, fee[0], fee[4], amount.toString(), total.toString(), line, "1"});
                instalments.push_back({number, line, fee[0], "1", total.toString(), sundrySlip, line, "1"});
                sundryLines.push_back({sundrySlip, today, member, line, fee[0], total.toString(), QString(), line, "1",
                                       number, schjno, sclassno});
                sundryTotal += total;
            }
        }
        const auto slip = [&](const QString& slipNumber, const Decimal& total, int source, size_t lines) {
            return QStringList{slipNumber, today,  member, total.toString(),        sclassno,
                               schjno,     number, "1",    QString::number(source), QString::number(lines)};
        };
        // The head as the screen shows it: the number on show while editing, as the screen shows the next one of its
        // series; after the save the tuition slip's number, what is left to pay of it, and the class's head count
        // as the save left it.
        const auto head = [&](bool saved) {
            const std::map<QString, QString> written{{"r.regidno", number},
                                                     {"r.datadate", today},
                                                     {"r.tamount", (tuitionTotal + sundryTotal).toString()},
                                                     {"r.ctmno", member},
                                                     {"r.sclassno", sclassno},
                                                     {"r.schjno", schjno},
                                                     {"r.classno", opened[2]},
                                                     {"r.tothour", opened[3]},
                                                     {"r.times", opened[4]},
                                                     {"r.atimes", opened[5]},
                                                     {"r.stimes", opened[6]},
                                                     {"r.startdate", opened[7]},
                                                     {"r.enddate", opened[8]},
                                                     {"r.notidate", opened[9]},
                                                     {"r.paydate", opened[10]},
                                                     {"r.tradeno", saved ? tuitionSlip : QString()},
                                                     {"r.samount", tuitionTotal.toString()},
                                                     {"p.pamount", "0"}};
            QStringList row;
            qsizetype fromMember = 0, fromClass = 0;
            for (const auto& [value, shown] : registrationBoxes()) {
                if (ofMember.contains(value))
                    row << person.value(fromMember++);
                else if (ofClass.contains(value))
                    row << (value == "s.speople" && saved ? QString::number(taught.value(fromClass++).toInt() + 1)
                                                          : taught.value(fromClass++));
                else
                    row << (written.contains(value) ? written.at(value) : QString());
            }
            QStringList texts = registrationTexts(row, decimals);
            // Before the save there is no tuition slip to pay.
            if (!saved)
                texts.last() = Decimal().toGrouped(decimals);
            return texts;
        };
        const QStringList registration{number,
                                       member,
                                       today,
                                       sclassno,
                                       schjno,
                                       opened[2],
                                       tuitionTotal.toString(),
                                       sundryTotal.toString(),
                                       (tuitionTotal + sundryTotal).toString(),
                                       tuitionSlip,
                                       QString::number(tuition.size()),
                                       QString::number(sundries.size()),
                                       opened[3],
                                       opened[4],
                                       opened[5],
                                       opened[6],
                                       opened[7],
                                       opened[8],
                                       opened[9],
                                       opened[10]};
        const int sex = person.value(ofMember.size()).toInt();
        const QList<bool> sexes{sex == 1, sex == 2, sex == 3};
        screen->enable(registrationBar(true), registrationTyped(true), registrationButtons(true));
        screen->show(head(false), {shownLines}, sexes);
        paintChanges();
        return timed([&] {
            // Each new number checked free, as the save checks it, since a number that a document already has is
            // skipped (a clerk may have typed it past the counter); and no roll call may name the registration's, as
            // one deleted since may: its lessons would count on the new one.
            // On a server they are read in the round trip of the beginning, and the writes go with the commit in a
            // second, as nothing of them is read.
            using Step = Bare::Step;
            // Each counter is set past its new numbers where they are free, in one statement.
            std::vector<Step> checks{
                {"UPDATE co.coseqno SET regseqno = ? WHERE NOT EXISTS (SELECT 1 FROM co.classreg r WHERE " +
                     bare.sortKey("r.regidno") + " = ?) RETURNING 1",
                 {{number, number}}},
                {"UPDATE mq.mqseqno SET chaseqno = ? WHERE NOT EXISTS (SELECT 1 FROM mq.charge c WHERE " +
                     bare.sortKey("c.tradeno") + " BETWEEN ? AND ?) RETURNING 1",
                 {{sundrySlip, tuitionSlip, sundrySlip}}},
                {"SELECT 1 FROM co.ccitem WHERE " + bare.sortKey("regidno") + " = ? LIMIT 1", {{number}}}};
            // The saved registration stays on the screen, to be edited again by its rows' identities: where the engine
            // numbers a row only as it stores it, the ids of its slips and their lines, itself and its lines are
            // taken with the beginning, as the save takes them.
            std::vector<QStringList> tuitionCharged = tuitionLines, sundryCharged = sundryLines;
            std::vector<QStringList> slipRows{slip(tuitionSlip, tuitionTotal, 1, tuitionLines.size()),
                                              slip(sundrySlip, sundryTotal, 2, sundryLines.size())};
            std::vector<QStringList> registered{registration}, feeLines = tuition, others = sundries,
                                                               parts = instalments;
            const std::vector<std::pair<QString, std::vector<std::vector<QStringList>*>>> numbered{
                {"mq.chargei", {&tuitionCharged, &sundryCharged}},
                {"mq.charge", {&slipRows}},
                {"co.classreg", {&registered}},
                {"co.critems", {&feeLines}},
                {"co.critemo", {&others}},
                {"co.critemo2", {&parts}}};
            std::vector<std::pair<QString, int>> wanted;
            for (const auto& [table, rows] : numbered) {
                int count = 0;
                for (const auto* some : rows)
                    count += int(some->size());
                wanted.emplace_back(table, count);
            }
            const std::optional<Step> ids = bare.idsAhead(wanted);
            if (ids)
                checks.push_back(*ids);
            const auto checked = bare.together(checks, Bare::Around::beginning);
            if (checked[0].empty() || checked[1].empty() || !checked[2].empty())
                throw Error("A new number is taken");
            if (ids) {
                std::vector<std::size_t> given(numbered.size());
                for (const QStringList& id : checked[3]) {
                    const auto table = std::size_t(id[0].toInt());
                    std::size_t at = given[table]++;
                    for (auto* some : numbered[table].second) {
                        if (at < some->size()) {
                            (*some)[at] << id[1];
                            break;
                        }
                        at -= some->size();
                    }
                }
            }
            const auto withId = [&](const QString& insert) { return ids ? bare.withRowId(insert) : insert; };
            const QString charged =
                withId("INSERT INTO mq.chargei (tradeno, datadate, ctmno, line_no, itemno, amount, rem, "
                       "pkno, rpkno, regidno, schjno, sclassno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const QString slips =
                withId("INSERT INTO mq.charge (tradeno, datadate, ctmno, tamount, sclassno, schjno, regidno, "
                       "regmark, dsource, imaxno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            bare.together(
                {Step{charged, tuitionCharged}, Step{slips, {slipRows[0]}}, Step{charged, sundryCharged},
                 Step{slips, {slipRows[1]}},
                 Step{"UPDATE co.sclass SET speople = speople + 1 WHERE " + bare.sortKey("sclassno") + " = ?",
                      {{sclassno}}},
                 Step{
                     withId("INSERT INTO co.classreg (regidno, ctmno, datadate, sclassno, schjno, classno, samount, "
                            "oamount, tamount, tradeno, smaxno, omaxno, tothour, times, atimes, stimes, startdate, "
                            "enddate, notidate, paydate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?)"),
                     registered},
                 Step{withId("INSERT INTO co.critems (regidno, line_no, itemno, amount, rem, pkno) VALUES (?, ?, ?, ?, "
                             "?, ?)"),
                      feeLines},
                 Step{withId("INSERT INTO co.critemo (regidno, line_no, itemno, tnum, othprice, amount, pkno, omaxno2) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      others},
                 Step{withId("INSERT INTO co.critemo2 (regidno, opkno, itemno, tradeqty, amount, itradeno, cpkno, "
                             "pkno) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      parts}},
                Bare::Around::committing);
            screen->enable(registrationBar(false), registrationTyped(false), registrationButtons(false));
            // The lines show what they showed before: only the boxes whose text changes are set.
            screen->step(head(true), sexes);
        });
    };
}

} // namespace

/// Classes, their roll calls and registrations.
BenchModule courseBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "courses",
                 .after = {"members"},
                 .fill =
                     [](Sample& sample) {
                         openClasses(sample);
                         // The sample's courses, and three registrations of each member in them.
                         addCourses(sample);
                         addRegistrations(sample, 3);
                     },
                 .copied = {{&sclass}, {&classreg}, {&ccall}, {&ccitem}, {&critems}, {&critemo}, {&critemo2}},
                 .renumbered = {{&sclass.sclassno, u'P'}, {&classreg.regidno, u'R'}, {&ccall.tradeno, u'Q'}}},
            },
        .cases =
            {
                {"open-rollcall", 7, [](Context& c) { return atDesk(c.large, openRollCall); },
                 [](Context& c) { return bareOpenRollCall(c.large); },
                 [](Context& c) { return atDesk(c.small, openRollCall); }},
                {"next-rollcall", 21, [](Context& c) { return atDesk(c.large, nextRollCall); },
                 [](Context& c) { return bareNextRollCall(c.large); },
                 [](Context& c) { return atDesk(c.small, nextRollCall); }},
                {"load-students", 7, [](Context& c) { return atDesk(c.large, loadClassStudents); },
                 [](Context& c) { return bareLoadStudents(c.large); },
                 [](Context& c) { return atDesk(c.small, loadClassStudents); }},
                {"pick-rollcall", 7, [](Context& c) { return atDesk(c.large, pickRollCall); },
                 [](Context& c) {
                     // The picker, as it comes up on a workspace of 1366 by 700 pixels.
                     return barePicker(c.large, {{518, 87, 330, 482}, {533, 127, 300, 392}, "課程點名選擇視窗"},
                                       {"點名單號", "上課日期"}, "co.ccall", {&ccall.tradeno, &ccall.datadate}, {0, 9});
                 },
                 [](Context& c) { return atDesk(c.small, pickRollCall); }},
                {"open-registration", 7, [](Context& c) { return atDesk(c.large, openRegistration); },
                 [](Context& c) { return bareOpenRegistration(c.large); },
                 [](Context& c) { return atDesk(c.small, openRegistration); }},
                {"next-registration", 21, [](Context& c) { return atDesk(c.large, nextRegistration); },
                 [](Context& c) { return bareNextRegistration(c.large); },
                 [](Context& c) { return atDesk(c.small, nextRegistration); }},
                {"pick-registration", 7, [](Context& c) { return atDesk(c.large, pickRegistration); },
                 [](Context& c) { return barePickRegistration(c.large); },
                 [](Context& c) { return atDesk(c.small, pickRegistration); }},
                {"save-registration", 5,
                 [](Context& c) { return atDesk(c.sites.copy(c.large, "copy"), saveRegistration); },
                 [](Context& c) { return bareSaveRegistration(c.sites.copy(c.large, "copy")); },
                 [](Context& c) { return atDesk(c.sites.copy(c.small, "copy"), saveRegistration); }},
            },
    };
}

} // namespace kesta
