/*
 * Writes the base tables that other steps build on: member kinds, code tables, staff, goods and
 * phrases, in one transaction. Short lists are given as compact text that addList splits into
 * rows. Each item of goods also gets a picture, drawn here and saved as a file in the site's
 * folder, which the transaction doesn't cover. The step has no prerequisites.
 */
#include "sample/data/sample.h"

#include "framework/library/document.h"
#include "platform/core/text.h"

#include <QImage>
#include <QPainter>

namespace kesta {

namespace {

void addStaff(Sample& sample, Transaction& tx)
{
    // The position fixes the staff number: the swimming coach is S03 and the yoga teacher S06. The
    // courses step uses these numbers for its teachers, so a duty inserted in the middle would
    // shift them.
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
    // imaxno is the number of texts, which is also the highest pkno, since the phrases below are
    // numbered from 1. Four texts give 4.
    addRow(tx, phmst, {{phmst.phmstno, title}, {phmst.imaxno, texts.size()}, {phmst.datadate, sample.site.today()}});
    for (int number = 1; const QString& text : texts)
        addRow(tx, phrase, {{phrase.phmstno, title}, {phrase.pkno, number++}, {phrase.phrasename, text}});
}

// Splits entries at single spaces and each entry at its first colon: "104:中山區" gives the code 104
// and the name 中山區. Neither part may hold a space, and a doubled space would add a row with an
// empty code. Without a name column just the code is set. The table is the one the code column
// belongs to.
void addList(Transaction& tx, const TextColumn& code, const QString& entries, ColumnRef name = {})
{
    Rows rows(*code.table());
    for (const QString& entry : entries.split(' ')) {
        Row& row = rows.add();
        row[code] = entry.section(':', 0, 0);
        if (name)
            row.set(*name, entry.section(':', 1));
    }
    renumberLines(rows);
    tx.save(rows);
}

void addCodeTables(Sample& sample, Transaction& tx)
{
    addList(tx, posin.posiname, "負責人 經理 主任 專員 工程師 教師");
    addList(tx, job.jobname, "製造業 金融業 資訊業 服務業 醫療業 軍公教 自由業");
    addList(tx, inceptyp.inceptna, "親洽 電話 電子郵件 網站");
    addList(tx, kind.kindno, "運動用品 飲品 租借器材");
    addList(tx, idtype.idnameno, "Y1:年會籍 H1:半年會籍 M1:月會籍 F1:家庭會籍", idtype.idname);
    addList(tx, ctmarea.areano, "104:中山區 105:松山區 106:大安區 110:信義區 220:板橋區 231:新店區 234:永和區",
            ctmarea.areaname);
    addList(tx, stock.stno, "A:櫃檯 B:器材室", stock.stname);
    addList(tx, dept.deptno, "01:會務部 02:教學部 03:管理部", dept.deptname);
    // The first entry spells out std::tuple so that the element type of the list can be deduced;
    // the bare braces after it are converted to that type. The rates are relative to NTD, which is
    // 1.
    for (const auto& [code, name, rate] :
         {std::tuple("NTD", "新台幣", 1_d), {"USD", "美元", 31.85_d}, {"JPY", "日圓", 0.2132_d}})
        addRow(tx, currency,
               {{currency.curtype, code},
                {currency.curname, name},
                {currency.exrate, rate},
                {currency.datadate, sample.site.today()}});
}

/// A plain picture of an item: the first character of its name on a card of its own colour.
QString drawItem(const Site& site, const QString& code, const QString& name, int hue)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(0xf4, 0xf5, 0xf7));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(hue, 110, 200));
    // Centred on the picture: (400 - 260) / 2 = 70 and (300 - 240) / 2 = 30.
    const QRect card(70, 30, 260, 240);
    painter.drawRoundedRect(card, 36, 36);
    QFont font("Noto Sans CJK TC");
    font.setPixelSize(140);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(card, Qt::AlignCenter, name.left(1));
    // Painting has to end before the image is saved, while the painter object itself lives until
    // the function returns.
    painter.end();
    const QString path = site.folder().pictures() + u'/' + code + ".JPG";
    // If the file can't be written, for instance because the folder doesn't exist, the path is
    // empty and the item is still added, without a picture.
    return picture.save(path) ? site.folder().stored(path) : QString();
}

void addGoods(Sample& sample, Transaction& tx)
{
    struct Item {
        const char *name, *size, *unit, *kind;
        int price;
    };
    const Item items[]{
        {"矽膠泳帽", "成人", "頂", "運動用品", 180},     {"防霧泳鏡", "標準型", "副", "運動用品", 450},
        {"運動毛巾", "30x110cm", "條", "運動用品", 250}, {"瑜珈墊", "6mm", "張", "運動用品", 890},
        {"礦泉水", "600ml", "瓶", "飲品", 20},           {"運動飲料", "590ml", "瓶", "飲品", 30},
        {"羽球拍", "碳纖維", "支", "租借器材", 1800},    {"置物櫃鑰匙", "大型櫃", "把", "租借器材", 200},
    };
    for (int number = 1; const Item& item : items) {
        // The QString makes this a comparison of text; two const char pointers would be compared
        // by address. Lent items get omark 1 and are kept in 器材室 instead of 櫃檯, both names from
        // the stock list in addCodeTables.
        const bool lent = item.kind == QString("租借器材");
        // number is raised here, before the hue is computed from it: G001 gets 2 * 40 = 80 and the
        // eighth item 360 % 360 = 0. The remainder keeps the hue below 360, as QColor requires,
        // and the eight hues differ.
        const QString code = "G" + zeroFilled(number++, 3);
        // The prices are integers, so they are multiplied before dividing: 450 gives 405 for
        // listprice1 and 270 for scost. With 9 / 10 computed first, the result would be 0.
        addRow(tx, goods,
               {{goods.goodno, code},
                {goods.photopath, drawItem(sample.site, code, item.name, number * 40 % 360)},
                {goods.goodname, item.name},
                {goods.spec_, item.size},
                {goods.unit, item.unit},
                {goods.kindno, item.kind},
                {goods.stocks, lent ? "器材室" : "櫃檯"},
                {goods.listprice, item.price},
                {goods.listprice1, item.price * 9 / 10},
                {goods.scost, item.price * 6 / 10},
                {goods.quantity, sample.between(5, 120)},
                {goods.packing, "紙箱"},
                {goods.pquan, 24},
                {goods.gbarcode, "471" + sample.digits(10)},
                {goods.omark, lent ? 1 : 0},
                {goods.udfcap1, "顏色"},
                {goods.udffld1, "藍"}});
    }
    addRow(tx, goodscap,
           {{goodscap.exno, "T01"},
            {goodscap.kindno, "運動用品"},
            {goodscap.udfcap1, "顏色"},
            {goodscap.udfcap2, "材質"},
            {goodscap.udfcap3, "產地"},
            {goodscap.udffld3, "台灣"}});
}

} // namespace

void addMasterData(Sample& sample)
{
    Transaction tx(sample.site.db());
    for (int line = 1; const auto& [name, colour] :
                       {std::pair("一般", 0), {"學生", 0xf0c080}, {"敬老", 0x90e090}, {"貴賓", 0x60d0ff}})
        addRow(tx, ckind, {{ckind.line_no, line++}, {ckind.ckindno, name}, {ckind.rgbno, colour}});
    addCodeTables(sample, tx);
    addStaff(sample, tx);
    addGoods(sample, tx);
    addPhrases(sample, tx, "共用片語", {"已電話通知", "會員親至櫃檯辦理", "下月一併收取", "續約優惠"});
    addPhrases(sample, tx, "付款方式", {"現金", "信用卡", "銀行轉帳"});
    tx.commit();
}

const SampleStepRegistration registration({"master data", {}, addMasterData});

} // namespace kesta
