/*
 * Builds the record screen of the companies that issue invoices, and the picker, browse list and
 * search over the same table. Three functions each lay out one part of the form, and sellers
 * stacks them and hands the record to checkSeller for checking. Codes are chosen from small tables
 * or fixed lists, with the name belonging to a code looked up beside it.
 */
#include "fees/invoices/rules/seller.h"
#include "fees/invoices/screens/invoice_parts.h"

namespace kesta {

namespace {

Choices formatChoices(Screen&)
{
    // Pairs each format's code with its caption, in the order of invoiceFormats. The screen is not
    // consulted, so every company is offered the same formats.
    Choices choices;
    for (const InvoiceFormat& format : invoiceFormats())
        choices.push_back({format.code, format.caption});
    return choices;
}

// clang-format off
Element identity()
{
    return Form{
        Key{"公司代號", company.titleno, "seekcompany"}, Field{"建立日期", company.datadate}, br,
        Field{"公司名稱", company.titlename}.chinese(), br,
        Field{"住        址", company.addresss}.chinese(), br,
        Field{"電        話", company.tel1}, Field{"傳        真", company.fax1}, br,
        Field{"負  責  人", company.president}.chinese(), Field{"統一編號", company.idno},
    };
}

Element filing()
{
    // Each list takes a code from its own table, and the shown field after it finds the name by
    // the same company column. Change the two together, or the name will belong to another code.
    return Form{
        Field{"稅籍編號", company.taxno}, Field{"申報書檔案編號", company.ap401no}, br,
        List{"區域代號", company.areano, taxarea.areano, {}, taxarea.areaname}.width(24),
        Shown{"區域名稱", taxarea.areaname, taxarea.areano, company.areano}, br,
        List{"申報種類", company.busitypeno, busitype.busitypeno, {}, busitype.busitypena}.width(24),
        Shown{"申報名稱", busitype.busitypena, busitype.busitypeno, company.busitypeno}, br,
        List{"總繳代號", company.tpayno, tpay.tpayno, {}, tpay.tpayname}.width(24),
        Shown{"總繳名稱", tpay.tpayname, tpay.tpayno, company.tpayno}, br,
        Field{"進項關帳日期", company.clsdate}, Field{"銷項關帳日期", company.clsdate1},
    };
}

Element printing()
{
    // These texts describe ways to get a check digit; nothing here calculates one. The second, for
    // instance, divides the eight digits by 13 and takes the last digit of what is left: 12345678
    // leaves 7, so the digit is 7.
    const QStringList methods{"1.由左最高起依* 1 3 7 9 之數 2.累加 3.以9-累加值之個位數", "A=數字8碼 B=A/13取商 A-B*13取個位",
                              "檢查碼使用方式請參考使用說明", "3x6+4x5+7x10+8x9/100餘", "自訂函數udfchkrecno"};
    return Form{List{"發票檢查碼", company.chkrpno, methods}, br, List{"發 票 格 式", company.recpform, formatChoices}};
}

RecordScreen sellers()
{
    return {
        .caption = "公司資料建立系統",
        .master = company.titleno,
        .search = {"companysfmt", Finder::FirstUnlessQuit},
        .browse = {"lookcompanybrs", Finder::First},
        .form = Vertical{identity(), Group{"申報資料", filing()}, Group{"發票列印", printing()}},
        .check = checkSeller,
    };
}

Lookups sellerLookups()
{
    // No rows are given, unlike in the purchase lookups, because all the columns listed are the
    // company's own and no other table has to be looked up.
    return {
        .key = company.titleno,
        .columns = {{"公司代號", company.titleno}, {"公司名稱", company.titlename}},
        .picker = {"公司別選擇視窗"},
        .browse = {
            .caption = "公司資料瀏覽",
            .columns = {{"公司代號", company.titleno}, {"公  司  名  稱", company.titlename}, {"電      話", company.tel1},
                        {"傳       真", company.fax1}, {"統一編號", company.idno}, {"地　　址", company.addresss},
                        {"區域", company.areano}, {"申報種類", company.busitypeno}, {"總繳代號", company.tpayno},
                        {"負責人", company.president}, {"建立日期", company.datadate}, {"稅籍編號", company.taxno},
                        {"申報書檔案編號", company.ap401no}, {"進項關帳日期", company.clsdate}, {"銷項關帳日期", company.clsdate1}},
            .sorts = {{"公司代號", company.titleno}, {"公司名稱", company.titlename}, {"電話", company.tel1}, {"傳真", company.fax1},
                      {"統一編號", company.idno}, {"地址", company.addresss}, {"負責人", company.president}},
        },
        .search = searchByKey("公司資料查詢", serialBox({company.titleno, "seekcompany"})),
    };
}
// clang-format on

} // namespace

void addSellerScreens(Registry& registry)
{
    // The purchase screen also names seekcompany as the picker of its company field, so renaming
    // it here would break that field as well.
    registry.add("company", sellers);
    addLookups(registry, {.picker = "seekcompany", .browse = "lookcompanybrs", .search = "companysfmt"}, sellerLookups);
}

} // namespace kesta
