#include "bench/modules/bench_module.h"

#include "bench/cases/desk.h"
#include "bench/modules/member_fees.h"
#include "fees/payments/rules/settlement.h"
#include "framework/library/numbering.h"
#include "sample/data/sample.h"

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
    const double ms = timed([&] { clerk.press("存檔"); });
    clerk.answer("是否繼續", Answer::No);
    desk.closeScreen();
    return ms;
}

double bareSavePayment(Bare& bare, int repetition)
{
    // The member whose five open lines the case pays, and those lines, found before the clock as the screen finds
    // them before its save.
    std::vector<QStringList> open;
    QString member;
    for (int number = amounts.firstCopied + 97 * repetition % amounts.copied;
         number < amounts.firstCopied + amounts.copied && open.size() != 5; ++number) {
        member = memberCode(number);
        open = bare.query("SELECT tradeno, line_no, itemno, exdate, amount FROM mq.chargei WHERE " +
                              bare.sortKey("ctmno") + " = ? AND payamo = 0 AND exdate <= '2026-03-16'",
                          {member});
    }
    if (open.size() != 5)
        throw Error("No member has five open lines");
    const QString number = "F" + zeroFilled(repetition, 7);
    std::vector<QStringList> lines, paid, records, voucherLines;
    std::map<QString, Decimal> slips;
    for (int line = 1; line <= 5; ++line) {
        const QStringList& charge = open[size_t(line - 1)];
        // Each payment line and each charge line that it pays takes its identity, and a record joins them.
        const QString payline = freshLineId(), chargeline = freshLineId();
        lines.push_back({number, QString::number(line), member, charge[0], charge[2], charge[3], charge[4], payline});
        paid.push_back({chargeline, charge[0], charge[1]});
        records.push_back({number, payline, charge[0], chargeline, charge[4]});
        voucherLines.push_back({number, QString::number(line), charge[2], charge[4], member});
        slips[charge[0]] += *Decimal::parse(charge[4]);
    }
    std::vector<QStringList> totals;
    for (const auto& [slip, amount] : slips)
        totals.push_back({amount.toString(), slip});
    // The payment with its number and its voucher's, its lines and what it pays off, then the voucher with its number.
    return timed([&] {
        bare.run("BEGIN");
        bare.insert("UPDATE mq.mqseqno SET paychaseq = ?", {{number}});
        bare.insert("INSERT INTO mq.paycharge (cashino, datadate, ctmno, cashpay, totpay, cashno) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    {{number, "2026-03-16", member, "7500", "7500", number}});
        bare.insert("INSERT INTO mq.paychai (cashino, line_no, ctmno, tradeno, itemno, exdate, tpay, lineid) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    lines);
        // By the key that the slips' indexes hold, as the trade numbers are plain letters and digits.
        bare.insert("UPDATE mq.chargei SET actdate = '2026-03-16', clsmark = 1, payamo = amount, lineid = ? WHERE " +
                        bare.sortKey("tradeno") + " = ? AND line_no = ?",
                    paid);
        bare.insert("INSERT INTO mq.paychaic (cashino, payline, tradeno, chargeline, amount) VALUES (?, ?, ?, ?, ?)",
                    records);
        bare.insert("UPDATE mq.charge SET pamount = pamount + ? WHERE " + bare.sortKey("tradeno") + " = ?", totals);
        bare.run("COMMIT");
        bare.run("BEGIN");
        bare.insert("UPDATE kd.seqno SET casseqno = ?", {{number}});
        bare.insert("INSERT INTO mq.cash (tradeno, datadate, tpricea) VALUES (?, '2026-03-16', 7500)", {{number}});
        bare.insert("INSERT INTO mq.cashi (tradeno, line_no, itemno, tpricea, ctmno) VALUES (?, ?, ?, ?, ?)",
                    voucherLines);
        bare.run("COMMIT");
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
                 [](Context& c) { return bare(c.sites.copy(c.large, "copy"), bareSavePayment); }},
            },
    };
}

} // namespace kesta
