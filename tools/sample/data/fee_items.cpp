/*
 * Writes the fee items and the instalment plans built on them in one transaction, then stores the
 * default refund rate. Items come before plans because addWay copies the invoice name from the
 * item's row. Other steps refer to these codes, as the courses do for tuition.
 */
#include "sample/data/sample.h"

namespace kesta {

namespace {

void addItem(Transaction& tx, const char* code, const char* name, int amount, const char* onInvoices)
{
    addRow(tx, costi, {{costi.itemno, code}, {costi.itemname, name}, {costi.eamt, amount}, {costi.rname, onInvoices}});
}

void addWay(Transaction& tx, const char* code, const char* name, int count, int amount, const char* item,
            const char* remark)
{
    // The item must already be added through this transaction: P03 names B02 and so takes over its
    // rname, 游泳課程.
    addRow(tx, payway,
           {{payway.pwayno, code},
            {payway.pwname, name},
            {payway.devqty, count},
            {payway.eamt, amount},
            {payway.itemno, item},
            {payway.remark, remark},
            {payway.rname, tx.lookUp(costi.rname, costi.itemno == item)},
            {payway.debtday, 25}});
}

} // namespace

void addFeeItems(Sample& sample)
{
    Transaction tx(sample.site.db());
    addItem(tx, "A01", "月費", 1500, "會員月費");
    addItem(tx, "A02", "年費", 3600, "會員年費");
    addItem(tx, "A03", "入會費", 3000, "入會費");
    addItem(tx, "A04", "保證金", 2000, "保證金");
    addItem(tx, "B01", "私人教練課程", 3000, "教練課程");
    addItem(tx, "B02", "游泳課程", 2400, "游泳課程");
    addItem(tx, "B03", "瑜珈課程", 1800, "瑜珈課程");
    addItem(tx, "C01", "置物櫃租金", 600, "置物櫃租金");
    addItem(tx, "C02", "毛巾清潔費", 300, "清潔費");
    addItem(tx, "C03", "會員卡補發", 200, "工本費");
    addItem(tx, "R01", "費用退還", 0, "");
    addWay(tx, "P03", "游泳課程分三期", 3, 2400, "B02", "每期八堂");
    addWay(tx, "P06", "瑜珈課程分六期", 6, 1800, "B03", "每期六堂");
    addWay(tx, "P12", "教練課程分十二期", 12, 3000, "B01", "限信用卡授權扣款");
    tx.commit();
    // This goes through the site's settings rather than tx, and is reached after the commit has
    // succeeded.
    sample.site.settings().set(setting::defaultRefundRate, 50);
}

const SampleStepRegistration registration({"fee items", {}, addFeeItems});

} // namespace kesta
