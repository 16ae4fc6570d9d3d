#include "sample/data/sample.h"

#include "platform/core/text.h"

namespace kesta {

namespace {

void addStaff(Sample& sample, Transaction& tx)
{
    const QStringList duties{"櫃檯接待、收費", "會籍顧問", "游泳教練", "健身教練", "會計、出納", "瑜珈老師"};
    for (int number = 1; const QString& duty : duties)
        addRow(tx, sales,
               {{sales.salesno, "S" + zeroFilled(number++, 2)},
                {sales.salesname, sample.personName()},
                {sales.tel, "02-27" + sample.digits(6)},
                {sales.mobile, "09" + sample.digits(8)},
                {sales.saddr, sample.address()},
                {sales.startdate, sample.site.today().addDays(-sample.between(200, 2500))},
                {sales.emptype, sample.chance(70) ? "正職" : "兼職"},
                {sales.rem, duty}});
}

void addPhrases(Sample& sample, Transaction& tx, const QString& title, const QStringList& texts)
{
    addRow(tx, phmst, {{phmst.phmstno, title}, {phmst.imaxno, texts.size()}, {phmst.datadate, sample.site.today()}});
    for (int number = 1; const QString& text : texts)
        addRow(tx, phrase, {{phrase.phmstno, title}, {phrase.pkno, number++}, {phrase.phrasename, text}});
}

} // namespace

void addMasterData(Sample& sample)
{
    Transaction tx(sample.site.db());
    for (int line = 1; const auto& [name, colour] :
                       {std::pair("一般", 0), {"學生", 0xf0c080}, {"敬老", 0x90e090}, {"貴賓", 0x60d0ff}})
        addRow(tx, ckind, {{ckind.line_no, line++}, {ckind.ckindno, name}, {ckind.rgbno, colour}});
    addStaff(sample, tx);
    addPhrases(sample, tx, "共用片語", {"已電話通知", "會員親至櫃檯辦理", "下月一併收取", "續約優惠"});
    addPhrases(sample, tx, "付款方式", {"現金", "信用卡", "銀行轉帳"});
    tx.commit();
}

} // namespace kesta
