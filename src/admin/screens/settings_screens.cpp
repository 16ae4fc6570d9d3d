#include "admin/rules/system_settings.h"
#include "admin/screens/setting_rows.h"
#include "admin/screens/site_screens.h"

namespace kesta {

namespace {

using namespace setting;

constexpr int pathBox = 28;

// clang-format off

SettingsPage companyData()
{
    constexpr int wide = 64;
    return {
        .caption = "公司抬頭設定",
        .form = Form{
            Setting{"公司名稱", companyTitle}.width(wide), br,
            Setting{"公司地址", companyAddress}.width(wide), br,
            Setting{"英文名稱", companyEnglishTitle}.width(wide), br,
            Setting{"英文地址", companyEnglishAddress1}.width(wide), br,
            Setting{"", companyEnglishAddress2}.width(wide), br,
            Setting{"公司電話", companyTel}, br,
            Setting{"傳真", companyFax}, br,
            Setting{"電子信箱", companyMail}.width(wide), br,
            Setting{"公司網址 ", companyWeb}.width(wide),
        },
        .savedMessage = "S更新完成",
        .quitCaption = "放棄",
    };
}

Element generalColumn()
{
    return Vertical{
        Group{"一般", Form{
            Setting{"[01]日期型態", dateOrder, {"台灣年", "月日年", "年月日", "日月年"}}, br,
            Setting{"[02]密碼檢查", loginRequired, {"不使用", "啟動密碼"}}, br,
            ColourSetting{"[03]背景顏色", formColour, " 背   景 "}, br,
            Setting{"[04]暫存目錄", temporaryFolder}.width(pathBox),
        }},
        Group{"小數位數", Form{
            decimalPlaces("[05]數量小數", quantityDecimals, 3), br,
            decimalPlaces("[06]單價小數", priceDecimals), br,
            decimalPlaces("[07]總價小數", amountDecimals), br,
            decimalPlaces("[08]收入(支出)金額小數", cashDecimals), br,
            decimalPlaces("[09]帳款(票據)額度小數", creditDecimals),
        }},
        Group{"基本資料", Form{
            Setting{"[10]貨品基本資料放大檢視採", goodsPhotoKeepsShape, {"等比例", "不等比例填充"}}.dropDown(), br,
            Setting{"[11]台幣別", homeCurrency}.width(4), br,
            Setting{"[12]拜訪洽談記錄修改及刪除鎖定主要業務", visitsLockedToOwner, noYes},
        }},
    };
}

Element picturesAndLinksColumn()
{
    const QStringList link{"獨立", "連結"};
    constexpr int folderBox = 14;
    return Vertical{
        Group{"桌面", Form{
            Setting{"[13]自訂系統圖面", customPictures, noYes}, br,
            Setting{"[14]圖檔存放目錄", pictureFolder}.width(10).note("(目錄總長度為40字元,例jpg\\)"), br,
            Setting{"[15]LOGO圖檔名", logoPicture}.note("(尺寸:219x59)"), br,
            Setting{"[16]標頭圖檔名", headerPicture}.note("(尺寸:808x59)"), br,
            Setting{"[17]首頁圖檔名", homePicture}.note("(尺寸:583x448)"), br,
            Setting{"[18]公司圖檔名", companyPicture}.note("(尺寸:583x141)"), br,
            remark("圖檔名長度10字元含附檔名"), br,
            Setting{"[25]跑馬燈顯示時間", noticeLineTime}.note("(0表不使用,預設00200)"),
        }},
        Group{"連結其他系統", Vertical{
            Form{
                Setting{"[24]進銷連結", stockLinked, link}, Setting{"進銷路徑", stockFolder}.width(folderBox), br,
                Setting{"會計連結", accountingLinked, link}, Setting{"會計路徑", accountingFolder}.width(folderBox), br,
                Setting{"發票連結", invoicingLinked, link}, Setting{"發票路徑", invoicingFolder}.width(folderBox),
            },
            Form{
                Setting{"[30]進銷存主程式執行路徑", stockProgram}.width(pathBox), br,
                remark("(例：C:\\QXSYS\\DORVAN\\DORVAN.EXE)"),
            },
        }},
    };
}

Element feesColumn()
{
    return Vertical{
        Group{"會員與繳費", Form{
            Setting{"[19]行業別", industry, {"會員", "幼教", "學校"}}.dropDown(), br,
            Setting{"[20]付款方式是否更新費用基本資料", paymentWayUpdatesFees, noYes}, br,
            Setting{"[21]繳費單預設稅別", defaultTax, {"外加", "內含", "零稅"}}.dropDown(), br,
            Setting{"[22]繳費單稅金修改", taxEditable, {"不可", "可修改"}}, br,
            Setting{"[23]會員是否有設定信用卡授權月份", cardAuthorisationMonths, noYes}, br,
            Setting{"[26]繳費單是否輸入品項,數量及單價", paymentHasGoods, noYes}, br,
            Setting{"[27]繳費單收據格式為識別證式時,是否列照片", receiptPrintsPhoto, noYes}, br,
            Setting{"[28]繳費單若沖帳金額為0是否刪除", dropZeroPaymentLines, yesNo}, br,
            Setting{"[29]退費單預設退費率%", defaultRefundRate, 2}.width(6), br,
            Setting{"[31]前檯操作模式", standardConsole, {"標準", "收款"}},
        }},
        Group{"稅金", Form{
            Setting{"稅金計算依", taxByLine, {"單據", "明細"}}, br,
            Setting{"稅率自訂啟動", Text{useCustomTaxRate.group, useCustomTaxRate.position}}.width(2).note("[!]"), br,
            Setting{"稅率%", customTaxRate, 2},
        }},
    };
}

Element documentNumbers()
{
    const QStringList alsoByDate = serialOrTyped + QStringList{"年月日", "年月"};
    // No document takes a check-out number, but its prefix selects the single account.
    const Numbering checkOut{nullptr, &mqseqno.ocseqno, checkOutNumbers};
    return Horizontal{
        NumberingTable{
            {"[01]紅白禮儀單號", numbering::courtesyGift(), serialOrTyped},
            {"[02]收費單號", numbering::charge(), serialOrTyped},
            {"[03]繳費單號", numbering::payment(), serialOrTyped},
            {"[04]租借單號", numbering::rental(), serialOrTyped},
            {"[05]歸還單號", numbering::rentalReturn(), serialOrTyped},
            {"[06]組別單號", numbering::memberGroup(), serialOrTyped},
            {"[07]往來編號", numbering::contactCase(), serialOrTyped},
            {"[08]留言單號", numbering::memberMessage(), alsoByDate},
        },
        Stretch{},
        NumberingTable{
            {"[09]離場單號", checkOut, serialOrTyped},
            {"[10]記錄單號", numbering::valueRecord(), serialOrTyped},
            {"[11]開發單號", numbering::development(), serialOrTyped},
            {"[12]發票設定", numbering::invoicePurchase(), serialOrTyped},
            {"[13]退費單號", numbering::refund(), serialOrTyped},
            {"[14]目標單號", numbering::developmentTarget(), serialOrTyped},
            {"[15]待辦單號", numbering::todo(), alsoByDate},
            {"[16]會員代號", numbering::member(), serialOrTyped},
        },
        Stretch{},
    };
}

Element operatingOptions()
{
    return Form{
        Setting{"[01]借貨單及還貨單預設庫別代號", defaultStore}, br,
        Setting{"[02]會員到期處理模式", expiredMemberRule, {"不限制", "不限制僅提示", "限制"}}.note("(入會/復會為會員資格)"), br,
        Setting{"[03]繳費單存檔時若沖帳總為0時自動預設為明細本次沖帳合計", zeroPaidTakesLineSum, {"不預設", "預設"}}, br,
        Setting{"[04]櫃檯作業查詢會員若為休會或退會提示", warnOfInactiveMember, {"不提示", "提示"}}, br,
        Setting{"[05]登入人員和建檔人員是否可輸入", operatorEditable, yesNo}.note("(需啟動密碼)"), br,
        Horizontal{Setting{"[06]前檯操作預設客戶代號", useDefaultCustomer, noYes}, Setting{"客戶代號", defaultCustomer}}, br,
        Setting{"[07]調整程式執行時間上限", siteProgramSeconds}.note("秒(預設60,超過即停止該程式)"),
    };
}

SettingsPage systemSettings()
{
    return {
        .caption = "系統參數設定處理",
        .form = Tabs{
            {"系統設定", Horizontal{generalColumn(), picturesAndLinksColumn(), feesColumn()}},
            {"單號設定", documentNumbers()},
            {"操作設定", operatingOptions()},
        },
        .complete = [](Screen& screen, Settings& edited) { return completeSystemSettings(screen.db(), edited); },
        .savedMessage = "S系統參數更新完成,請關閉本系統,重新進入",
    };
}

// clang-format on

} // namespace

void addSettingsScreens(Registry& registry)
{
    registry.add("settitle", companyData);
    registry.add("setmark", systemSettings);
}

} // namespace kesta
