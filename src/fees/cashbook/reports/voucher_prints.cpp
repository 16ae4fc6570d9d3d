/*
 * Prints a single voucher, either as a list filled up to whole pages or as one receipt per line.
 * Both start from linesOf, which reads the voucher's lines with their item names, and both pass
 * the layout its values as named variables. receiptValues works on one line at a time and needs
 * the member name that voucherReceipts has looked up.
 */
#include "fees/cashbook/reports/voucher_prints.h"

#include "framework/library/formats.h"
#include "platform/core/text.h"
#include "schema/schema.h"

namespace kesta {

namespace {

constexpr int linesOnPage = 10;

Query linesOf(const QString& number)
{
    return from(cashi).lookUp({costi.itemname}, costi.itemno == cashi.itemno).where(cashi.tradeno == number);
}

void addDateParts(Variables& values, const QString& prefix, Date date, DateStyle style)
{
    // An ROC year is filled to four digits as well, so 113 becomes "0113".
    values[prefix + "Year"] = zeroFilled(style == DateStyle::Roc ? date.rocYear() : date.year(), 4);
    values[prefix + "Month"] = zeroFilled(date.month(), 2);
    values[prefix + "Day"] = zeroFilled(date.day(), 2);
}

Variables receiptValues(const Site& site, const Row& line)
{
    // The expense amount wins if it is not zero; otherwise the income amount is put into words.
    const Decimal amount = line[cashi.tpriceb] != 0 ? line[cashi.tpriceb] : line[cashi.tpricea];
    Variables values{
        cashDecimalsVariable(site),
        {"lcTradeno", line[cashi.tradeno]},
        {"lcCtmno", line[cashi.ctmno]},
        {"lcCtmname", line[cashi.ctmno].isEmpty() ? QString() : line[ctm.ctmname]},
        {"lcItemname", line[costi.itemname]},
        {"lcCheckno", line[cashi.checkno]},
        {"lcRem", line[cashi.rem]},
        {"lnTpricea", line[cashi.tpricea]},
        {"lnTpriceb", line[cashi.tpriceb]},
        {"lnAmount", line[cashi.amount]},
        {"lcCamo", capprice(line[cashi.amount])},
        {"lcTpr", amount == 0 ? "零圓整" : capprice(amount)},
        {"ldDatadate", line[cashi.datadate]},
        {"ldCashdate", line[cashi.cashdate]},
    };
    addDateParts(values, "lc", line[cashi.datadate], site.dateStyle());
    addDateParts(values, "lcD", line[cashi.cashdate], site.dateStyle());
    return values;
}

} // namespace

std::pair<QString, Value> cashDecimalsVariable(const Site& site)
{
    return {"cAmodec", QString::number(site.settings()[setting::cashDecimals])};
}

ReportJob voucherPrint(const Site& site, const QString& number)
{
    Rows lines = site.db().rows(linesOf(number));
    const int count = lines.size();
    // Taken before the filler rows are added, so the count covers real lines only. With 23 lines,
    // (23 + 9) / 10 gives 3 pages.
    const Variables values{
        cashDecimalsVariable(site),
        {"lcTradeno", number},
        {"ldDatadate", site.db().lookUp(cash.datadate, cash.tradeno == number)},
        {"nTpricea", lines.sum(cashi.tpricea)},
        {"nTpriceb", lines.sum(cashi.tpriceb)},
        {"nTotrecno", count},
        {"nTotalpage", (count + linesOnPage - 1) / linesOnPage},
    };
    // 23 lines get the notice as row 24 and six empty rows, up to 30. Exactly 20 lines get
    // neither, and a voucher without lines stays empty.
    if (count % linesOnPage != 0)
        lines.add()[cashi.rem] = "***   以   下   空   白   ***";
    while (lines.size() % linesOnPage != 0)
        lines.add();
    return {"rpcashfmt", std::move(lines), values};
}

std::vector<ReportJob> voucherReceipts(const Site& site, const QString& number, const QString& member)
{
    const Rows lines = site.db().rows(linesOf(number)
                                          .lookUp({ctm.ctmname}, ctm.ctmno == cashi.ctmno)
                                          .where(equalsIfGiven(cashi.ctmno, member.trimmed())));
    std::vector<ReportJob> receipts;
    // Each job carries all the matching lines as its rows; the line a receipt is for shows in its
    // variables.
    for (const Row& line : lines)
        receipts.push_back({"rpchksign", lines, receiptValues(site, line)});
    return receipts;
}

} // namespace kesta
