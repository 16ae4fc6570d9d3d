#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "crm/rules/todo_items.h"
#include "framework/library/numbering.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// Each member has a visit file, and one open to-do item in his name.
void addVisitFilesAndTodos(Sample& sample)
{
    Transaction tx(sample.site.db());
    const Rows staff = tx.rows(from(sales));
    for (const Row& member : tx.rows(from(ctm).select({ctm.ctmno, ctm.ctmname}))) {
        Row file(ctmrec);
        file[ctmrec.ctmno] = member[ctm.ctmno];
        file[ctmrec.datadate] = sample.site.today().addDays(-sample.between(0, 365));
        file[ctmrec.mcontact] = member[ctm.ctmname];
        file[ctmrec.salesno] = sample.oneOf(staff)[sales.salesno];
        tx.insert(file);
        Row item(wkmsg);
        item[wkmsg.tradeno] = *takeNumber(tx, sample.site, numbering::todo());
        item[wkmsg.tradedate] = file[ctmrec.datadate];
        item[wkmsg.tradetime] = "10:00:00";
        item[wkmsg.wksub] = "回電 " + member[ctm.ctmname];
        item[wkmsg.salesno] = file[ctmrec.salesno];
        item[wkmsg.impmark] = sample.between(0, 9);
        tx.insert(item);
    }
    tx.commit();
}

double openVisitFiles(Desk& desk, int)
{
    return openAndDraw(desk, "ctmrec");
}

double findVisitFile(Desk& desk, int)
{
    return searchByName(desk, "recsfmt");
}

/// The members whose name holds the part, read once (a part of a name can be anywhere in it, so no index serves it),
/// then the visit files of those members that the list is handed, the first 200 in its order, read off the files'
/// index of the members' codes and sorted by the copies of their names that they keep; the chooser's list made, as the
/// search opens its own, and the list's columns of them put in its plain table, of which the rows in sight are painted,
/// in the chooser's frame with its title and buttons at its place and size, over the workspace's ground dimmed, which
/// is all that the clerk sees around it: the search dialog beneath lies whole under the chooser.
Repetition bareFindVisitFile(const SitePlace& place)
{
    // The colour of the forms, as the program has it from its start.
    installTheme();
    Settings settings(place.folder + "/sysinit.ovl");
    settings.load();
    const QColor form(settings[setting::formColour]);
    return bare(place, [form](Bare& bare, int repetition) {
        constexpr int handedHits = 200;
        static const QStringList heads{"客戶會員代號", "客戶會員名稱", "主要聯絡人", "電話",
                                       "傳真",         "公司名稱",     "公司住址",   "主要業務"};
        static const std::vector<const Column*> columns{&ctmrec.ctmno, &ctm.ctmname,   &ctmrec.mcontact,
                                                        &ctm.tel1,     &ctm.fax1,      &ctm.ctmname2,
                                                        &ctm.addressc, &ctmrec.salesno};
        // The chooser's widths of the name, the company and its address.
        static const std::vector<int> characters{0, 16, 0, 0, 0, 20, 30, 0};
        if (repetition == 0)
            warmList(heads, columns, characters);
        std::unique_ptr<BareList> list;
        return timed([&] {
            const auto members =
                bare.query(QString("SELECT ctmno, ctmname, tel1, fax1, ctmname2, addressc FROM kd.ctm WHERE %1")
                               .arg(bare.contains("ctmname")),
                           {bare.containsParameter(searchedName)});
            QHash<QString, const QStringList*> byCode;
            QStringList codes;
            for (const QStringList& member : members) {
                byCode.insert(member.value(0), &member);
                codes << member.value(0);
            }
            std::vector<QStringList> shown;
            if (!codes.isEmpty()) {
                const auto files =
                    bare.query(QString("SELECT ctmno, mcontact, salesno FROM mq.ctmrec WHERE %1 IN (%2) "
                                       "ORDER BY ctmname__copy, %1, %3 LIMIT %4")
                                   .arg(bare.sortKey("ctmno"), QStringList(codes.size(), "?").join(", "), bare.rowId())
                                   .arg(handedHits),
                               codes);
                for (const QStringList& file : files) {
                    const QStringList& member = *byCode.value(file.value(0));
                    shown.push_back({file.value(0), member.value(1), file.value(1), member.value(2), member.value(3),
                                     member.value(4), member.value(5), file.value(2)});
                }
            }
            list = std::make_unique<BareList>(heads, columns, characters);
            // As the chooser comes up on a workspace of 1366 by 700 pixels.
            list->overWorkspace({166, 127, 1034, 392}, {151, 87, 1064, 482}, "報價洽談記錄瀏覽視窗", form);
            list->show(std::move(shown));
        });
    });
}

double browseVisitFilesByName(Desk& desk, int repetition)
{
    return resort(desk, "lookctmrecbrs", "客戶會員代號", "客戶會員名稱", repetition);
}

double openTodoList(Desk& desk, int)
{
    return openAndQuit(desk, "wkregistry");
}

/// The visit file screen's bar: the record screens' without 列印, since it prints nothing.
const QStringList& visitFileBar()
{
    static const QStringList captions = [] {
        QStringList bar = recordBar();
        bar.removeOne("列印(P)");
        return bar;
    }();
    return captions;
}

/// The staff, each by code and name in the codes' order, as a choice of a salesperson or a handler offers them.
QStringList staffOffered(Bare& bare)
{
    QStringList staff;
    for (const QStringList& person : bare.query(QString("SELECT salesno, salesname FROM kd.sales s ORDER BY %1, s.%2")
                                                    .arg(bare.keyOf("s", sales.salesno), bare.rowId())))
        staff << person.join(' ');
    return staff;
}

/// What the visit file screen shows on its first page: the file's boxes and its member's beside them, the choices of
/// the job title and the salesperson, which take a typed text as well, the tick, the blood group's radio buttons and
/// the notes.
const ScreenShape visitFileScreen{.boxes = 17,
                                  .choices = 2,
                                  .ticks = 1,
                                  .radios = 4,
                                  .tools = 16,
                                  .labels = 22,
                                  .tabs = 8,
                                  .memos = 1,
                                  .typedChoices = true,
                                  .toolCaptions = visitFileBar()};

/// The screen made and opened on the first visit file by the engine's library alone: the job titles and the staff
/// that its choices offer, the file on the codes' index with its member and its salesperson on theirs, and its
/// contacts, visits, products offered, competing and held on the code's index of each, as the screen reads them
/// with the file; painted once filled.
Repetition bareOpenVisitFile(const SitePlace& place)
{
    visitFileBar();
    return bare(place, [](Bare& bare, int) {
        std::unique_ptr<BareScreen> screen;
        return timed([&] {
            screen = std::make_unique<BareScreen>(visitFileScreen, false);
            // The choices' lists and the file need nothing of each other, and the file's five lists need only its
            // code, so they are read in two runs, on a server in one round trip each.
            const auto read = bare.together(
                {{"SELECT posiname FROM mq.posin ORDER BY line_no"},
                 {QString("SELECT salesno, salesname FROM kd.sales s ORDER BY %1, s.%2")
                      .arg(bare.keyOf("s", sales.salesno), bare.rowId())},
                 {QString("SELECT r.ctmno, r.datadate, m.ctmname, m.president, m.ctmname2, m.tel1, m.addressc, "
                          "m.fax1, m.email, r.mcontact, r.birthday, r.sextype, r.mtel, r.mmobile, r.mfax, r.memail, "
                          "s.salesname, r.posin, r.salesno, r.mctrem, r.stopmark, r.blood FROM mq.ctmrec r "
                          "LEFT JOIN kd.ctm m ON %1 = %2 LEFT JOIN kd.sales s ON %3 = %4 ORDER BY %5, r.%6 LIMIT 1")
                      .arg(bare.keyOf("m", ctm.ctmno), bare.keyOf("r", ctmrec.ctmno), bare.keyOf("s", sales.salesno),
                           bare.keyOf("r", ctmrec.salesno), bare.keyOf("r", ctmrec.ctmno), bare.rowId())}});
            // Each choice begins with an empty line, for none.
            std::vector<QStringList> offered{{QString()}, {QString()}};
            for (const QStringList& title : read[0])
                offered[0] << title.value(0);
            for (const QStringList& person : read[1])
                offered[1] << person.join(' ');
            screen->offer(offered);
            const std::vector<QStringList>& file = read[2];
            if (file.empty())
                throw Error("No visit file");
            const QString code = file[0].value(0);
            std::vector<Bare::Step> lists;
            for (const QString& lines :
                 {QString("SELECT l.line_no, l.atten, l.deptname, l.posiname, l.tel, l.telext, l.rem FROM mq.ctmcitem "
                          "l WHERE %1 = ? ORDER BY l.line_no, l.%2"),
                  QString("SELECT l.line_no, l.recdate, l.salesname, l.atten, l.wkcond, l.artype, l.rnote FROM "
                          "mq.ctmritem l WHERE %1 = ? ORDER BY l.line_no, l.%2"),
                  QString("SELECT l.line_no, l.goodno, g.goodname, l.gnote, l.qprice, l.dprice, l.pamount, l.grem "
                          "FROM mq.ctmsitem l LEFT JOIN kd.goods g ON %3 = %4 WHERE %1 = ? ORDER BY l.line_no, l.%2"),
                  QString("SELECT l.line_no, l.goodno, l.goodname, l.gnote FROM mq.ctmaitem l WHERE %1 = ? "
                          "ORDER BY l.line_no, l.%2"),
                  QString("SELECT l.line_no, l.goodno, l.goodname, l.gnote FROM mq.ctmgitem l WHERE %1 = ? "
                          "ORDER BY l.line_no, l.%2")})
                lists.push_back({lines.contains("%3")
                                     ? lines.arg(bare.keyOf("l", ctmritem.ctmno), bare.rowId(),
                                                 bare.keyOf("g", goods.goodno), bare.keyOf("l", ctmsitem.goodno))
                                     : lines.arg(bare.keyOf("l", ctmritem.ctmno), bare.rowId()),
                                 {{code}}});
            bare.together(lists);
            QStringList texts = file[0].mid(0, 17);
            texts[1] = shownDate(texts[1]);
            texts[10] = shownDate(texts[10]);
            texts << file[0].value(17) << file[0].value(18) << file[0].value(19);
            const QString blood = file[0].value(21);
            screen->show(texts, {},
                         {file[0].value(20) == "1", blood == "A", blood == "B", blood == "O", blood == "AB"});
        });
    });
}

/// The first page of the visit files in the order of the copies of their members' names that they keep, read off that
/// copy's index, each with its member's name and its salesperson's on their codes'.
std::vector<QStringList> visitFilesByName(Bare& bare)
{
    return bare.query(QString("SELECT r.ctmno, m.ctmname, r.datadate, r.mcontact, r.dts, r.supno, r.pclsdate, "
                              "r.salesno, s.salesname FROM mq.ctmrec r LEFT JOIN kd.ctm m ON %1 = %2 "
                              "LEFT JOIN kd.sales s ON %3 = %4 ORDER BY r.ctmname__copy, r.%5 LIMIT %6")
                          .arg(bare.keyOf("m", ctm.ctmno), bare.keyOf("r", ctmrec.ctmno),
                               bare.keyOf("s", sales.salesno), bare.keyOf("r", ctmrec.salesno), bare.rowId())
                          .arg(listPage));
}

/// That page read and painted in a plain table of the list's columns at the place and of the size of the browse
/// window's list. The list is up with its rows before the first clock, as the browse list comes up with a page of its
/// own before it is sorted anew.
double bareBrowseVisitFiles(Bare& bare, BareList& list, int repetition)
{
    if (repetition == 0)
        list.show(visitFilesByName(bare));
    return timed([&] { list.show(visitFilesByName(bare)); });
}

/// The to-do list's window: its four boxes and the date's, the typed choice of the handler, its labels and four
/// buttons, and the list of the open items, a tick and eight columns at the list's widths and of its size.
const ScreenShape todoScreen{
    .boxes = 5,
    .choices = 1,
    .buttons = 4,
    .labels = 6,
    .typedChoices = true,
    .tables = {{"結案", "處理狀況", "日    期", "時間", "待辦單號", "建檔人員", "處理人員", "待辦主旨", "待辦內容"}},
    .widths = {{{&wkmsg.okmark, 2, false, true},
                {&wkmsg.msgtype, 10},
                {&wkmsg.tradedate},
                {&wkmsg.tradetime, 8},
                {&wkmsg.tradeno, 12},
                {&sales.salesname, 10},
                {&sales.salesname, 10},
                {&wkmsg.wksub, 30},
                {&wkmsg.wkmemo, 40}}},
    .gridLines = true,
    .tableSize = {1162, 392}};

/// An urgency's shade, of the ten colours written "r,g,b".
QColor colourOfUrgency(int urgency)
{
    const QStringList rgb = defaultUrgencyColours()[urgencyColour(urgency)].split(',');
    return QColor(rgb.value(0).toInt(), rgb.value(1).toInt(), rgb.value(2).toInt());
}

/// The list made and opened by the engine's library alone: the staff that the handler's choice offers, and the first
/// page of the open items, newest first, read off the index of their dates, each with the names of the staff who
/// wrote it and who handles it on their codes' index, shaded by its urgency, its first current, painted once filled.
Repetition bareOpenTodoList(const SitePlace& place)
{
    const QString today = Workstation(place.folder).site.today().toQDate().toString("yyyy-MM-dd");
    return bare(place, [today](Bare& bare, int) {
        std::unique_ptr<BareScreen> screen;
        return timed([&] {
            screen = std::make_unique<BareScreen>(todoScreen, false);
            // The choice begins with an empty line, for any handler.
            screen->offer({QStringList{QString()} << staffOffered(bare)});
            auto items = bare.query(
                QString("SELECT w.okmark, w.msgtype, w.tradedate, w.tradetime, w.tradeno, t.salesname, s.salesname, "
                        "w.wksub, substr(w.wkmemo, 1, 100), w.impmark FROM cr.wkmsg w LEFT JOIN kd.sales t ON %1 = %2 "
                        "LEFT JOIN kd.sales s ON %3 = %4 WHERE w.okmark <> 1 "
                        "ORDER BY w.tradedate DESC, w.tradetime DESC, %5 DESC, w.%6 DESC LIMIT %7")
                    .arg(bare.keyOf("t", sales.salesno), bare.keyOf("w", wkmsg.tsalesno),
                         bare.keyOf("s", sales.salesno), bare.keyOf("w", wkmsg.salesno), bare.keyOf("w", wkmsg.tradeno),
                         bare.rowId())
                    .arg(listPage));
            for (QStringList& item : items) {
                item[2] = shownDate(item[2]);
                // Shaded by its urgency, in the colours that the list has when its site program sets none.
                item.back() = colourOfUrgency(item.back().toInt()).name();
            }
            screen->show({shownDate(today), "0"}, {std::move(items)});
        });
    });
}

} // namespace

/// Visit files and to-do items.
BenchModule crmBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "visit-files",
                 .after = {"master-data", "members"},
                 .fill = addVisitFilesAndTodos,
                 .copied = {{&ctmrec}, {&wkmsg}},
                 .renumbered = {{&wkmsg.tradeno, u'L'}}},
            },
        .cases =
            {
                {"open-visits", 7, [](Context& c) { return atDesk(c.large, openVisitFiles); },
                 [](Context& c) { return bareOpenVisitFile(c.large); },
                 [](Context& c) { return atDesk(c.small, openVisitFiles); }},
                {"find-visit-by-name", 7, [](Context& c) { return atDesk(c.large, findVisitFile); },
                 [](Context& c) { return bareFindVisitFile(c.large); }},
                {"browse-visits-by-name", 11, [](Context& c) { return atDesk(c.large, browseVisitFilesByName); },
                 [](Context& c) {
                     auto list = std::make_shared<BareList>(
                         QStringList{"客戶會員代號", "客戶會員名稱", "建檔日期", "主聯絡人", "客戶來源", "配合廠商",
                                     "預計成交日", "主要業務", "業務名稱"},
                         std::vector<const Column*>{&ctmrec.ctmno, &ctm.ctmname, &ctmrec.datadate, &ctmrec.mcontact,
                                                    &ctmrec.dts, &ctmrec.supno, &ctmrec.pclsdate, &ctmrec.salesno,
                                                    &sales.salesname},
                         std::vector<int>{0, 16});
                     // The browse window's list, as it comes up on a workspace of 1366 by 700 pixels.
                     list->overWorkspace({227, 147, 912, 392});
                     return bare(c.large, [list](Bare& b, int r) { return bareBrowseVisitFiles(b, *list, r); });
                 },
                 [](Context& c) { return atDesk(c.small, browseVisitFilesByName); }},
                {"open-todo-list", 7, [](Context& c) { return atDesk(c.large, openTodoList); },
                 [](Context& c) { return bareOpenTodoList(c.large); },
                 [](Context& c) { return atDesk(c.small, openTodoList); }},
            },
    };
}

} // namespace kesta
