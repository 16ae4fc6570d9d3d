#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "bench/modules/member_fees.h"
#include "fees/payments/rules/settlement.h"
#include "framework/library/numbering.h"
#include "sample/data/sample.h"

#include <cmath>
#include <set>

namespace kesta {

namespace {

/// The first lines of each member paid, one at each visit.
void payAtThreeVisits(Sample& sample)
{
    Transaction tx(sample.site.db());
    const Rows lines = tx.rows(from(chargei).orderBy({chargei.ctmno, chargei.exdate}));
    const QStringList numbers =
        *takeNumbers(tx, sample.site, numbering::payment(), {}, lines.size() / linesPerMember * paymentsPerMember);
    int number = 0;
    for (int first = 0; first < lines.size(); first += linesPerMember) {
        for (int visit = 0; visit < paymentsPerMember; ++visit) {
            Rows due(lines.shape());
            for (int line = 0; line < linesPerPayment; ++line)
                due.add(lines[first + visit * linesPerPayment + line]);
            const Date date = due[due.size() - 1][chargei.exdate].addDays(sample.between(0, 6));
            payAtDesk(sample, tx, date, due, numbers[number++]);
        }
    }
    tx.commit();
}

/// A member whose five overdue lines are all unpaid; a few paid only half of a line at some visit.
QString memberWithFiveOpenLines(const Database& db, int repetition)
{
    for (int number = amounts.firstCopied + 97 * repetition % amounts.copied;
         number < amounts.firstCopied + amounts.copied; ++number) {
        if (db.count(from(chargei).where(chargei.ctmno == memberCode(number) && chargei.payamo == 0 &&
                                         chargei.exdate <= Date(2026, 3, 16))) == 5 &&
            !db.exists(from(chargei).where(chargei.ctmno == memberCode(number) && chargei.payamo > 0 &&
                                           chargei.payamo < chargei.amount)))
            return memberCode(number);
    }
    throw Error("No member has five open lines");
}

double savePayment(Desk& desk, int repetition)
{
    Clerk& clerk = desk.clerk;
    clerk.open("paycharge2").press("新增").type("會員代號", memberWithFiveOpenLines(desk.workstation.db, repetition));
    clerk.press("代未繳單").type("exdate_from", "2025/01/01").type("exdate_to", "2026/03/16").press("確定");
    clerk.type("本次收現", "7500").press("沖繳費單");
    if (clerk.column("目前未收").size() != 5)
        throw Error("The payment has the lines " + clerk.column("目前未收").join(" "));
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

/// The payment screen's widgets: the head's boxes, the two ticks and the three kinds of tax, the remark, the buttons
/// beside the form and the lines', its three pages and the lines' grid of the columns it shows.
ScreenShape paymentScreen()
{
    return {.boxes = 26,
            .ticks = 2,
            .radios = 3,
            .buttons = 11,
            .tools = 16,
            .labels = 28,
            .tabs = 3,
            .memos = 1,
            .tables = {{"項次", "收費單號", "科目代號", "科目名稱", "預計收款日", "應收金額", "目前未收", "本次沖帳",
                        "期別", "外加稅金", "外加未稅金額/內含稅額", "結案", "結案說明", "編組代號", "班別代號",
                        "班別名稱", "課程代號", "課程名稱"}},
            .widths = {{{&paychai.line_no},
                        {&paychai.tradeno, 0, true},
                        {&paychai.itemno, 0, true},
                        {&costi.itemname, 14},
                        {&paychai.exdate},
                        {&chargei.amount},
                        {&chargei.amount},
                        {&paychai.tpay},
                        {&chargei.tno, 4},
                        {&paychai.taxprice, 8},
                        {&paychai.saleprice, 10},
                        {&paychai.clsmark, 0, false, true},
                        {&paychai.clsnote, 14},
                        {&paychai.groupno, 0, true},
                        {&paychai.sclassno},
                        {&sclass.scname, 16},
                        {&paychai.schjno},
                        {&schjob.schjname, 16}}},
            .gridLines = true};
}

/// The head's boxes that take typing while a slip is edited: its date, its member, the five tenders, the manner of
/// payment, the bank's account and name, the card, the batch and the invoice's number; none while browsing.
QList<bool> paymentTyped(bool editing)
{
    return marksAt(26, {1, 3, 7, 8, 9, 10, 11, 16, 17, 18, 19, 20, 21}, editing);
}

/// The buttons beside the head and the lines': six that change the slip while editing, three at all times, and the two
/// prints while browsing.
QList<bool> paymentButtons(bool editing)
{
    QList<bool> enabled(11, true);
    for (qsizetype button = 0; button < 6; ++button)
        enabled[button] = editing;
    enabled[9] = enabled[10] = !editing;
    return enabled;
}

/// The two ticks, which only show the invoice's state, and the three kinds of tax, which may be chosen only while a
/// slip is edited.
QList<bool> paymentChecks(bool editing)
{
    return {true, true, editing, editing, editing};
}

/// A five-line payment with its voucher by the engine's library alone. Before the clock, as the screen has them before
/// its save: the member with the name and telephone on show, the five open lines with their items' names in the grid,
/// the tender typed and spread, the window editing. In the clock, one bare commit, as the save's, on a server in two
/// round trips, the checks' and the writes': the payment with its number and its voucher's, each checked free as its
/// counter is set past it, the
/// slips' charge lines read again under the writer lock, its lines and what it pays off, and the voucher with its
/// number; then the saved slip shown as the screen shows it, from what was written: the two numbers in their boxes, the
/// lines' charge lines paid off and closed, and the window turned from editing to browsing, the bar's commands and the
/// buttons enabled or disabled, the boxes made read-only and the kinds of tax disabled.
Repetition bareSavePayment(const SitePlace& place)
{
    const Decimals decimals = Workstation(place.folder).site.decimals();
    auto screen = std::make_shared<BareScreen>(paymentScreen());
    return bare(place, [screen, decimals](Bare& bare, int repetition) {
        // The member whose five open lines the case pays, and those lines, found before the clock as the screen finds
        // them before its save.
        std::vector<QStringList> open;
        QString member;
        for (int number = amounts.firstCopied + 97 * repetition % amounts.copied;
             number < amounts.firstCopied + amounts.copied && open.size() != 5; ++number) {
            member = memberCode(number);
            open = bare.query(
                "SELECT c.tradeno, c.line_no, c.itemno, c.exdate, c.amount, coalesce(f.itemname, ''), c.tno FROM "
                "mq.chargei c LEFT JOIN mq.costi f ON " +
                    bare.keyOf("f", costi.itemno) + " = " + bare.keyOf("c", chargei.itemno) + " WHERE " +
                    bare.keyOf("c", chargei.ctmno) + " = ? AND c.payamo = 0 AND c.exdate <= '2026-03-16'",
                {member});
        }
        if (open.size() != 5)
            throw Error("No member has five open lines");
        // The member's name and telephone, and the manner of payment, bank and card that the slip takes from the
        // member.
        const QStringList person = bare.query("SELECT ctmname, tel1, payment, bkaccno, bkname, creditno FROM kd.ctm m "
                                              "WHERE " +
                                                  bare.keyOf("m", ctm.ctmno) + " = ?",
                                              {member})
                                       .at(0);
        const QString number = "F" + zeroFilled(repetition, 7);
        const auto amount = [&](const Decimal& value) { return value.toGrouped(decimals.amount); };
        const Decimal tendered(7500);
        std::vector<QStringList> lines, paid, records, voucherLines, shown;
        std::map<QString, Decimal> slips;
        Decimal due, net;
        for (int line = 1; line <= 5; ++line) {
            const QStringList& charge = open[size_t(line - 1)];
            // Each payment line and each charge line that it pays takes its identity, and a record joins them.
            const QString payline = freshLineId(), chargeline = freshLineId();
            lines.push_back(
                {number, QString::number(line), member, charge[0], charge[2], charge[3], charge[4], payline});
            paid.push_back({chargeline, charge[0], charge[1]});
            records.push_back({number, payline, charge[0], chargeline, charge[4]});
            voucherLines.push_back({number, QString::number(line), charge[2], charge[4], member});
            const Decimal charged = *Decimal::parse(charge[4]);
            // The tax within the amount, which the slip splits off each line as its rules do before the save.
            const Decimal untaxed = *Decimal::parse(QString::number(std::round(charged.toDouble() / 1.05)));
            slips[charge[0]] += charged;
            due += charged;
            net += untaxed;
            shown.push_back({QString::number(line), charge[0], charge[2], charge[5], shownDate(charge[3]),
                             amount(charged), amount(charged), amount(charged), charge[6], amount(charged - untaxed),
                             amount(untaxed), QString(), QString(), QString(), QString(), QString(), QString(),
                             QString()});
        }
        std::vector<QStringList> totals;
        for (const auto& [slip, amount] : slips)
            totals.push_back({amount.toString(), slip});
        // The head as typed and spread: the member, the tender, the totals of the lines; no number yet.
        // The number is on show while the slip is edited, as the screen shows the next one of its series.
        const auto head = [&](const QString& payment) {
            return QStringList{payment,         shownDate("2026-03-16"),
                               QString(),       member,
                               person.value(0), person.value(1),
                               amount(due),     amount(tendered),
                               amount(0),       amount(0),
                               amount(0),       amount(0),
                               amount(net),     amount(due - net),
                               amount(due),     amount(tendered),
                               person.value(2), person.value(3),
                               person.value(4), person.value(5),
                               QString(),       QString(),
                               amount(net),     amount(due - net),
                               amount(due),     amount(due),
                               QString()};
        };
        // The two ticks off, the tax added to the amounts.
        const QList<bool> checked{false, false, true, false, false};
        screen->enable(recordBar(true), paymentTyped(true), paymentButtons(true));
        screen->enableChecks(paymentChecks(true));
        screen->show(head(number), {shown}, checked);
        paintChanges();
        QStringList slipNumbers;
        for (const auto& [slip, amount] : slips)
            slipNumbers << slip;
        std::set<std::pair<QString, QString>> paying;
        for (const QStringList& line : paid)
            paying.emplace(line[1], line[2]);
        const QString slipsOfLines = "SELECT tradeno, line_no, payamo FROM mq.chargei WHERE " +
                                     bare.sortKey("tradeno") + " IN (" +
                                     QStringList(slipNumbers.size(), "?").join(", ") + ")";
        return timed([&] {
            // One transaction, as the save's; each counter set past its new number where that number is free, in one
            // statement, as a number that a document already has is skipped (a clerk may have typed it past the
            // counter), and the slips' charge lines read again, as the save reads them under its writer lock, so that
            // two desks cannot pay one line twice.
            // On a server, the numbers and the lines are checked in the round trip of the beginning, and the writes
            // go with the commit in a second, as nothing of them is read.
            // The saved slip stays on the screen, to be edited again by its rows' identities: where the engine numbers
            // a row only as it stores it, the ids of the payment and its lines are taken with the beginning, as the
            // save takes them. The records of what each line put where are read again by the payment's number, never
            // by their ids, and go as plain inserts.
            using Step = Bare::Step;
            std::vector<Step> checks{
                {"UPDATE mq.mqseqno SET paychaseq = ? WHERE NOT EXISTS (SELECT 1 FROM mq.paycharge p WHERE " +
                     bare.sortKey("p.cashino") + " = ?) RETURNING 1",
                 {{number, number}}},
                {slipsOfLines, {slipNumbers}},
                {"UPDATE kd.seqno SET casseqno = ? WHERE NOT EXISTS (SELECT 1 FROM mq.cash v WHERE " +
                     bare.sortKey("v.tradeno") + " = ?) RETURNING 1",
                 {{number, number}}}};
            const std::optional<Step> ids = bare.idsAhead({{"mq.paycharge", 1}, {"mq.paychai", 5}});
            if (ids)
                checks.push_back(*ids);
            const auto checked = bare.together(checks, Bare::Around::beginning);
            if (checked[0].empty())
                throw Error("The payment's number is taken");
            for (const QStringList& line : checked[1]) {
                if (paying.contains({line[0], line[1]}) && *Decimal::parse(line[2]) != Decimal())
                    throw Error("A line of the payment is paid already");
            }
            if (checked[2].empty())
                throw Error("The voucher's number is taken");
            std::vector<QStringList> head{{number, "2026-03-16", member, "7500", "7500", number, person.value(2),
                                           person.value(3), person.value(4), person.value(5)}};
            std::vector<QStringList> paylines = lines;
            if (ids) {
                std::vector<std::vector<QStringList>*> ofTable{&head, &paylines};
                std::vector<std::size_t> given(ofTable.size());
                for (const QStringList& id : checked[3]) {
                    const auto table = std::size_t(id[0].toInt());
                    (*ofTable[table])[given[table]++] << id[1];
                }
            }
            const auto numbered = [&](const QString& insert) { return ids ? bare.withRowId(insert) : insert; };
            bare.together(
                {Step{numbered("INSERT INTO mq.paycharge (cashino, datadate, ctmno, cashpay, totpay, cashno, payment, "
                               "bkaccno, bkname, crdno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      head},
                 Step{
                     numbered("INSERT INTO mq.paychai (cashino, line_no, ctmno, tradeno, itemno, exdate, tpay, lineid) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     paylines},
                 // By the key that the slips' indexes hold, as the trade numbers are plain letters and digits.
                 Step{"UPDATE mq.chargei SET actdate = '2026-03-16', clsmark = 1, payamo = amount, lineid = ? "
                      "WHERE " +
                          bare.sortKey("tradeno") + " = ? AND line_no = ?",
                      paid},
                 Step{"INSERT INTO mq.paychaic (cashino, payline, tradeno, chargeline, amount) VALUES (?, ?, ?, ?, ?)",
                      records},
                 Step{"UPDATE mq.charge SET pamount = pamount + ? WHERE " + bare.sortKey("tradeno") + " = ?", totals},
                 Step{"INSERT INTO mq.cash (tradeno, datadate, tpricea) VALUES (?, '2026-03-16', 7500)", {{number}}},
                 Step{"INSERT INTO mq.cashi (tradeno, line_no, itemno, tpricea, ctmno) VALUES (?, ?, ?, ?, ?)",
                      voucherLines}},
                Bare::Around::committing);
            // The saved slip as stored: its numbers, and each line's charge line paid off, nothing left open.
            for (QStringList& line : shown)
                line[6] = amount(0);
            screen->enable(recordBar(false), paymentTyped(false), paymentButtons(false));
            screen->enableChecks(paymentChecks(false));
            // The head's boxes show what they showed before: only the lines' open amounts change.
            screen->refill({shown});
        });
    });
}

} // namespace

/// Payment slips and their receipts.
BenchModule paymentBench()
{
    using Context = BenchContext;
    return {
        .steps =
            {
                {.name = "payments",
                 .after = {"charges"},
                 .fill = payAtThreeVisits,
                 .copied = {{&paycharge}, {&paychai}, {&paychaib}, {&paychaic}, {&id_recp}},
                 .renumbered = {{&paycharge.cashino, u'X'}, {&id_recp.recpno, u'V'}}},
            },
        .cases =
            {
                {"save-payment", 7,
                 [](Context& c) {
                     const SitePlace copy = c.sites.copy(c.large, "copy");
                     return atDesk(copy, savePayment);
                 },
                 [](Context& c) { return bareSavePayment(c.sites.copy(c.large, "copy")); }},
            },
    };
}

} // namespace kesta
