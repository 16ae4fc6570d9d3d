#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "framework/library/numbering.h"
#include "platform/core/decimal.h"
#include "requisition/rules/group_requisition.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

/// Ten items asked for by each member, half of them handed out.
void askForTenItems(Sample& sample)
{
    Transaction tx(sample.site.db());
    const Rows goodsOnFile = tx.rows(from(goods).orderBy({goods.goodno}));
    Rows items(gpreqi);
    for (int index = 0; index < 10 && !goodsOnFile.empty(); ++index) {
        const Row& item = goodsOnFile[index % goodsOnFile.size()];
        Row& line = items.add();
        line[gpreqi.goodno] = item[goods.goodno];
        line[gpreqi.tradeqty] = 2;
        line[gpreqi.saleprice] = item[goods.listprice];
    }
    const Rows members = tx.rows(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}));
    // Numbered by the counter, as a club's requisitions are, so that it stands past them.
    const QStringList numbers = *takeNumbers(tx, sample.site, numbering::requisition(), {}, int(members.size()));
    for (int index = 0; index < members.size(); ++index) {
        const QString& code = numbers[index];
        addGroupRequisition(tx, {.number = code, .member = members[index][ctm.ctmno], .items = items},
                            Date(2026, 3, 1));
        tx.update(gpreqi, {{gpreqi.shipqty, 2}}, gpreqi.tradeno == code && gpreqi.pkno <= 5);
    }
    tx.commit();
}

/// A scan at the front desk lists the member's open requisition lines.
double scanAtDesk(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    const Database& db = desk.workstation.db;
    const qint64 members = db.count(from(ctm));
    const QString member =
        db.first(from(ctm).select({ctm.ctmno}).orderBy({ctm.ctmno}).offset(97 * repetition % members))
            .value()[ctm.ctmno];
    clerk.open("gmop2");
    // The code is in the box before the clock starts, as the scanner or the clerk's fingers put it there; the key that
    // ends it starts the clock, as at the other desks.
    clerk.choose("會員編號", member);
    const double ms = timed([&] {
        clerk.key(Qt::Key_Return);
        desk.paint();
    });
    if (clerk.column("申請單號").isEmpty() || clerk.column("申請單號").size() > 5)
        throw Error("The desk lists the lines " + clerk.column("申請單號").join(" "));
    desk.closeScreen();
    return ms;
}

/// The member of that repetition, as the case takes it: every 97th on in the codes' order.
QString scannedMember(Bare& bare, int repetition)
{
    const int members = bare.query("SELECT count(*) FROM kd.ctm").front().value(0).toInt();
    return bare
        .query(QString("SELECT ctmno FROM kd.ctm ORDER BY %1, %2 LIMIT 1 OFFSET %3")
                   .arg(bare.keyOf("ctm", ctm.ctmno), bare.rowId())
                   .arg(97 * repetition % members))
        .front()
        .value(0);
}

/// The same code typed at the desk by the engine's library alone: the member with its name on the code's index, and
/// its open requisition lines on the member's, each with its group's and its goods' names on theirs, in the order of
/// the requisitions and their lines; the code and name put in their boxes and the lines, the first one ticked, in a
/// table of the desk's columns and size, painted. The desk is up before the clock with the code in its box, as the
/// case has it.
Repetition bareScanAtDesk(const SitePlace& place)
{
    barIcon();
    auto screen = std::make_shared<BareScreen>(
        ScreenShape{.boxes = 7,
                    .buttons = 6,
                    .labels = 7,
                    .tables = {{"選擇", "申請單號", "序", "編組代號", "編組名稱", "品項代號", "名稱", "應領數"}},
                    .widths = {{{&gpreqi.shipqty, 2, false, true},
                                {&gpreqi.tradeno},
                                {&gmopi.ppkno, 3},
                                {&gpreqi.groupno},
                                {&ctmgroup.groupname, 12},
                                {&gpreqi.goodno},
                                {&goods.goodname, 14},
                                {&gpreqi.shipqty, 8}}},
                    .gridLines = true,
                    .tableSize = {756, 340}});
    return bare(place, [screen](Bare& bare, int repetition) {
        const QString typed = scannedMember(bare, repetition);
        screen->show({typed}, {{}});
        const double ms = timed([&] {
            const auto member = bare.query(QString("SELECT ctmno, ctmname FROM kd.ctm WHERE %1 = ? ORDER BY %2 LIMIT 1")
                                               .arg(bare.keyOf("ctm", ctm.ctmno), bare.rowId()),
                                           {typed.left(10).trimmed()});
            if (member.empty())
                throw Error("No member " + typed);
            std::vector<QStringList> lines;
            for (const QStringList& line : bare.query(
                     QString("SELECT l.tradeno, l.pkno, l.groupno, g.groupname, l.goodno, d.goodname, l.tradeqty, "
                             "l.shipqty FROM mq.gpreqi l LEFT JOIN mq.ctmgroup g ON %1 = %2 LEFT JOIN kd.goods d "
                             "ON %3 = %4 WHERE %5 = ? AND l.tradeqty > l.shipqty ORDER BY %6, l.pkno, l.%7")
                         .arg(bare.keyOf("g", ctmgroup.groupno), bare.keyOf("l", gpreqi.groupno),
                              bare.keyOf("d", goods.goodno), bare.keyOf("l", gpreqi.goodno),
                              bare.keyOf("l", gpreqi.ctmno), bare.keyOf("l", gpreqi.tradeno), bare.rowId()),
                     {member.front().value(0)}))
                lines.push_back({lines.empty() ? "1" : "0", line[0], line[1], line[2], line[3], line[4], line[5],
                                 (Decimal::parseLeading(line[6]) - Decimal::parseLeading(line[7])).toString()});
            screen->show(member.front(), {std::move(lines)});
        });
        return ms;
    });
}

double batchRequisitions(const SitePlace& place, int)
{
    Desk desk(place);
    Clerk& clerk = desk.clerk;
    clerk.open("gpreqall")
        .type("ctmno_from", memberCode(amounts.firstCopied))
        .type("ctmno_to", memberCode(amounts.firstCopied + amounts.batchMembers - 1))
        .press("帶入會員")
        .turnTo("品項名細")
        .typeCell(0, "品項代號", desk.workstation.db.lowest(goods.goodno).toString())
        .typeCell(0, "數量", "1");
    const double ms = timed([&] { clerk.press("存檔"); });
    clerk.answer("存檔完成", Answer::No);
    noteStoredRows(place, {"mq.gpreq", "mq.gpreqi"});
    return ms;
}

/// The same batch by the engine's library alone: the block of numbers taken from the counter in a transaction of its
/// own, since the numbers of a batch whose save fails stay used; then in one transaction a requisition with its line
/// for each member, of the item at the price that the clerk left it, none. The connection keeps the copies of the
/// members' names as the program's does, each found by the insert of its requisition.
double bareBatchRequisitions(const SitePlace& place, int)
{
    const auto bare = Bare::open(place, false, Bare::Copies::keptAsWritten);
    QStringList codes;
    for (int member = 0; member < amounts.batchMembers; ++member)
        codes << memberCode(amounts.firstCopied + member);
    const double ms = timed([&] {
        bare->beginWriting();
        const QStringList numbers = bare->takeNumbers("gpseqno", "mq.gpreq", int(codes.size()));
        bare->run("COMMIT");
        const QString today = "2026-03-16", one = "1", none = "0", item = "G001";
        std::vector<QStringList> headers, lines;
        headers.reserve(std::size_t(codes.size()));
        lines.reserve(std::size_t(codes.size()));
        for (qsizetype member = 0; member < codes.size(); ++member) {
            headers.push_back({numbers[member], today, codes[member], one, none});
            lines.push_back({numbers[member], one, one, item, today, codes[member], one, none});
        }
        bare->beginWriting();
        bare->keepCopiesOnInsert(gpreq);
        bare->insert(bare->withCopies("INSERT INTO mq.gpreq (tradeno, datadate, ctmno, imaxno, amount) "
                                      "VALUES (?, ?, ?, ?, ?)",
                                      gpreq),
                     headers);
        bare->insert("INSERT INTO mq.gpreqi (tradeno, line_no, pkno, goodno, datadate, ctmno, tradeqty, saleprice) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     lines);
        bare->run("COMMIT");
    });
    noteStoredRows(place, {"mq.gpreq", "mq.gpreqi"});
    return ms;
}

} // namespace

/// Requisitions, and their lines at the front desk.
BenchModule requisitionBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "requisitions",
                 .after = {"master-data", "members"},
                 .fill = askForTenItems,
                 .copied = {{&gpreq}, {&gpreqi}},
                 .renumbered = {{&gpreq.tradeno, u'T'}}},
            },
        .cases =
            {
                {"scan-at-desk", 7, [](Context& c) { return atDesk(c.large, scanAtDesk); },
                 [](Context& c) { return bareScanAtDesk(c.large); },
                 [](Context& c) { return atDesk(c.small, scanAtDesk); }},
                {"batch-requisitions", 3, [](Context& c) { return onFreshCopies(c, batchRequisitions); },
                 [](Context& c) { return onFreshCopies(c, bareBatchRequisitions); }},
            },
    };
}

} // namespace kesta
