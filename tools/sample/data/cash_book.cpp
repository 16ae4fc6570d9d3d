/*
 * Writes one voucher of running costs for each of the last six months, this month included, after
 * adding the cost items that the vouchers name. The amounts grow with the number of members in the
 * sample.
 */
#include "fees/cashbook/rules/vouchers.h"
#include "framework/library/numbering.h"
#include "sample/data/sample.h"

namespace kesta {

namespace {

struct Expense {
    const char *item, *name, *remark;
    int perMember;
};

// The rent must stay first: addMonth gives the first line an exact amount and the cheque details.
constexpr Expense expenses[]{
    {"X01", "場地租金", "月租金", 300},
    {"X02", "水電瓦斯", "月水電費", 90},
    {"X03", "清潔維護", "月泳池保養", 40},
    {"X04", "教練鐘點費", "月鐘點費", 260},
};

void addMonth(Sample& sample, Transaction& tx, Date date)
{
    Row header(cash);
    header[cash.tradeno] = *takeNumber(tx, sample.site, numbering::cashVoucher(), date);
    header[cash.datadate] = date;
    Rows lines(cashi);
    for (const Expense& expense : expenses) {
        Row& line = lines.add();
        line[cashi.itemno] = expense.item;
        line[cashi.rem] = QString::number(date.month()) + expense.remark;
        // The line just added counts in size(), so the first one gets no random part. With 200
        // members the rent is exactly 60000, and the utilities lie between 18000 and 20000.
        line[cashi.tpriceb] = sample.members * expense.perMember + (lines.size() > 1 ? sample.between(0, 2000) : 0);
    }
    Row& rent = lines[0];
    rent[cashi.checkno] = "AB" + sample.digits(7);
    rent[cashi.cashdate] = date.addDays(10);
    rent[cashi.paybank] = "青山銀行";
    rent[cashi.amount] = rent[cashi.tpriceb];
    lines.renumber(cashi.line_no);
    totalVoucher(header, lines);
    writeVoucher(tx, header, lines);
}

void addCashBook(Sample& sample)
{
    Transaction tx(sample.site.db());
    for (const Expense& expense : expenses)
        addRow(tx, costi, {{costi.itemno, expense.item}, {costi.itemname, expense.name}});
    // Oldest month first, so the numbers are taken in the order of the dates.
    for (int ago = 5; ago >= 0; --ago)
        addMonth(sample, tx, sample.site.today().addMonths(-ago).firstOfMonth());
    tx.commit();
}

} // namespace

// Its vouchers are numbered after those that the payments wrote.
const SampleStepRegistration registration({"cash book", {"payments"}, addCashBook});

} // namespace kesta
