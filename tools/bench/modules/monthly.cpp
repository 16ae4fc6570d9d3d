#include "bench/modules/bench_module.h"

#include "bench/bare/bare.h"
#include "bench/cases/desk.h"
#include "fees/monthly/rules/monthly_runs.h"

#include <map>

namespace kesta {

namespace {

/// A charge setting for every copied member, of which those that the batch charge takes fall due on 10 April.
void addMonthlySettings(Database& db)
{
    Transaction tx(db);
    Row setting(payset);
    setting[payset.itemno] = "A01";
    setting[payset.amount] = 1500;
    setting[payset.mcycle] = 1;
    setting[payset.mset(4)] = 1;
    for (int member = 0; member < amounts.copied; ++member) {
        const bool due = member < amounts.batchMembers;
        setting[payset.tradeno] = "S" + zeroFilled(member + 1, 7);
        setting[payset.ctmno] = memberCode(amounts.firstCopied + member);
        setting[payset.dset(10)] = int(due);
        setting[payset.dset(20)] = int(!due);
        tx.insert(setting);
    }
    tx.commit();
}

double monthlyCharge(const SitePlace& place, int)
{
    Workstation desk(place.folder);
    addMonthlySettings(desk.db);
    const MonthlyCriteria criteria{.members = {"", memberCode(9'999'999)}, .items = {"", "~"}, .month = 4, .day = 10};
    Outcome<QStringList> numbers = Refusal{};
    const double ms = timed([&] { numbers = chargeMonthly(desk.site, criteria); });
    if (numbers.refused() || numbers->size() != amounts.batchMembers)
        throw Error("The monthly run made the wrong slips: " + numbers.message());
    noteStoredRows(place, {"mq.charge", "mq.chargei"});
    return ms;
}

/// The same run by the engine's library alone, over the same settings: the fee items, whose stored order orders each
/// member's lines, and the settings of members that the site holds that fall due on 10 April, read in their members'
/// order; the block of numbers taken from the counter in a transaction of its own, since the numbers of a run whose
/// save fails stay used; then in one transaction a slip with a line for each. The connection keeps the copies of the
/// members' names as the program's does, each found by the insert of its slip.
double bareMonthlyCharge(const SitePlace& place, int)
{
    {
        Workstation desk(place.folder);
        addMonthlySettings(desk.db);
    }
    const auto bare = Bare::open(place, false, Bare::Copies::keptAsWritten);
    const double ms = timed([&] {
        std::map<QString, int> places;
        for (const QStringList& item : bare->query(
                 QString("SELECT itemno FROM mq.costi c WHERE %1 BETWEEN ? AND ?").arg(bare->keyOf("c", costi.itemno)),
                 {"", "~"}))
            places.try_emplace(item[0], int(places.size()));
        const QString member = bare->keyOf("s", payset.ctmno);
        auto due =
            bare->query(QString("SELECT s.ctmno, s.itemno, s.amount FROM mq.payset s WHERE s.%1 = 1 AND "
                                "s.%2 = 1 AND %3 IN (SELECT %4 FROM kd.ctm m) ORDER BY %3")
                            .arg(payset.mset(4).name(), payset.dset(10).name(), member, bare->keyOf("m", ctm.ctmno)),
                        {});
        std::erase_if(due, [&](const QStringList& setting) { return !places.contains(setting[1]); });
        // Each member's by the items' order; the codes are plain ASCII, which their keys order as the text.
        std::ranges::stable_sort(due, [&](const QStringList& one, const QStringList& other) {
            return std::pair(one[0], places.at(one[1])) < std::pair(other[0], places.at(other[1]));
        });
        if (std::ssize(due) != amounts.batchMembers)
            throw Error(QString("%1 settings fall due").arg(due.size()));
        bare->beginWriting();
        const QStringList numbers = bare->takeNumbers("chaseqno", "mq.charge", int(due.size()));
        bare->run("COMMIT");
        const QString today = "2026-03-16", first = "1", dueOn = "2026-04-10";
        std::vector<QStringList> slips, lines;
        slips.reserve(due.size());
        lines.reserve(due.size());
        for (const QStringList& setting : due) {
            const QString& number = numbers[qsizetype(slips.size())];
            slips.push_back({number, today, setting[0], setting[2]});
            lines.push_back({number, first, today, setting[0], setting[1], setting[2], dueOn});
        }
        bare->beginWriting();
        bare->keepCopiesOnInsert(chargei);
        bare->insert("INSERT INTO mq.chargei (tradeno, line_no, datadate, ctmno, itemno, amount, exdate) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)",
                     lines);
        bare->keepCopiesOnInsert(charge);
        bare->insert(
            bare->withCopies("INSERT INTO mq.charge (tradeno, datadate, ctmno, tamount) VALUES (?, ?, ?, ?)", charge),
            slips);
        bare->run("COMMIT");
    });
    noteStoredRows(place, {"mq.charge", "mq.chargei"});
    return ms;
}

/// A slip with a line that nothing is paid on, scanned into the batch barcode payment.
double scanSlip(Desk& desk, int repetition)
{
    const Rows open = desk.workstation.db.rows(
        from(chargei).select({chargei.tradeno}).where(chargei.clsmark == 0 && chargei.payamo == 0).limit(20));
    const QString slip = open[repetition % open.size()][chargei.tradeno];
    Clerk& clerk = desk.clerk;
    clerk.open("payall2");
    // The number is in the box before the clock starts, as the scanner puts it there; the key that ends it starts
    // the clock, as at the other desks.
    clerk.choose("收費單號", slip);
    const double ms = timed([&] {
        clerk.key(Qt::Key_Return);
        desk.paint();
    });
    desk.closeScreen();
    return ms;
}

/// The same slip by the engine's library alone: the slip on its number's index, its open lines with their items'
/// names on the same, and its member's name on the code's; the lines put in a table of the grid's columns and twelve
/// lines high, as the screen's, their dates and amounts as the grid shows them and the first line current, with the
/// total that they owe in its box and the scanned number gone from its own, painted.
Repetition bareScanSlip(const SitePlace& place)
{
    auto screen =
        std::make_shared<BareScreen>(ScreenShape{.boxes = 4,
                                                 .radios = 3,
                                                 .buttons = 4,
                                                 .labels = 8,
                                                 .tables = {{"收費單號", "會員代號", "會員名稱", "科目代號", "科目名稱",
                                                             "預計收款日", "應收金額", "目前未收", "本次沖帳"}},
                                                 .widths = {{{&chargei.tradeno},
                                                             {&chargei.ctmno},
                                                             {&ctm.ctmname, 10},
                                                             {&chargei.itemno},
                                                             {&costi.itemname, 12},
                                                             {&chargei.exdate},
                                                             {&chargei.amount},
                                                             {&chargei.payamo},
                                                             {&paychai.tpay}}},
                                                 .tableLines = 12,
                                                 .gridLines = true});
    auto desk = std::make_shared<Workstation>(place.folder);
    std::shared_ptr<Bare> connection = Bare::open(place);
    const int decimals = desk->site.decimals().amount;
    return [screen, desk, connection, decimals](int repetition) {
        Bare& bare = *connection;
        const Rows open = desk->db.rows(
            from(chargei).select({chargei.tradeno}).where(chargei.clsmark == 0 && chargei.payamo == 0).limit(20));
        const QString slip = open[repetition % open.size()][chargei.tradeno];
        // The case opens the desk anew for each slip, empty, with the number in its box as the scanner puts it there;
        // so does the floor's window, before the clock.
        screen->show({slip}, {{}});
        return timed([&] {
            const auto found =
                bare.query("SELECT ctmno FROM mq.charge WHERE " + bare.sortKey("tradeno") + " = ?", {slip});
            if (found.empty())
                throw Error("No slip " + slip);
            const auto lines = bare.query(
                QString("SELECT l.itemno, i.itemname, l.exdate, l.amount, l.amount - l.payamo FROM mq.chargei l "
                        "LEFT JOIN mq.costi i ON %1 = %2 WHERE %3 = ? AND l.clsmark <> 1 ORDER BY l.line_no")
                    .arg(bare.sortKey("i.itemno"), bare.sortKey("l.itemno"), bare.sortKey("l.tradeno")),
                {slip});
            const QString member = found[0].value(0);
            const auto name =
                bare.query("SELECT ctmname FROM kd.ctm WHERE " + bare.sortKey("ctmno") + " = ?", {member});
            std::vector<QStringList> shown;
            Decimal owed;
            const auto amount = [decimals](const QString& stored) {
                return Decimal::parseLeading(stored).toGrouped(decimals);
            };
            for (const QStringList& line : lines) {
                shown.push_back({slip, member, name.empty() ? QString() : name[0].value(0), line.value(0),
                                 line.value(1), shownDate(line.value(2)), amount(line.value(3)), amount(line.value(4)),
                                 amount("0")});
                owed += Decimal::parseLeading(line.value(4));
            }
            screen->show({{}, {}, {}, owed.toGrouped(decimals)}, {shown});
        });
    };
}

} // namespace

/// The monthly runs, and payment by scanning slips.
BenchModule monthlyBench()
{
    using Context = BenchContext;
    return {
        .cases =
            {
                {"monthly-charge", 3, [](Context& c) { return onFreshCopies(c, monthlyCharge); },
                 [](Context& c) { return onFreshCopies(c, bareMonthlyCharge); }},
                {"scan-slip", 7, [](Context& c) { return atDesk(c.large, scanSlip); },
                 [](Context& c) { return bareScanSlip(c.large); },
                 [](Context& c) { return atDesk(c.small, scanSlip); }},
            },
    };
}

} // namespace kesta
