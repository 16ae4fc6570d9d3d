/*
 * Builds the program's main menu as one tree: pads at the top, bars under them, and on two of the
 * pads wizards that hold bars of their own. Each function returns the entries of one pad or
 * wizard, and mainMenu puts them together once, on its first call. A typical bar has a pair of
 * numbers, the title shown and the name of what it opens. The tree depends on no site or settings:
 * a wizard merely carries the setting of its module.
 */
#include "framework/library/menu_entries.h"

namespace kesta {

using namespace menu;

namespace {

// Entries are laid out two or three to a source line but count from left to right, as their
// numbers show. In the first seven pads the first number is the pad's place and the second runs
// from 1 without a gap.
Entries memberBars()
{
    return {
        bar({1, 1}, "會員基本資料建立", "meb"),        bar({1, 2}, "任務編組資料建立", "ctmgroup"),
        bar({1, 3}, "客戶會員類別建立", "ckind"),      bar({1, 4}, " 客戶會員職稱建立", "posin"),
        bar({1, 5}, "客戶會員會籍建立", "idtype"),     bar({1, 6}, "會員關係族譜明細", "pmebdi"),
        bar({1, 7}, "會員會籍查詢報表", "pctmitem"),   bar({1, 8}, "期間會籍到期明細", "pctmend"),
        bar({1, 9}, "會員有效到期明細", "pctmend2"),   bar({1, 10}, "會員壽星生日名冊", "pbirth"),
        bar({1, 11}, "期間任務編組明細", "pdaygroup"),
    };
}

Entries contactBars()
{
    return {
        bar({2, 1}, "拜訪洽談記錄管理", "ctmrec"),
        bar({2, 2}, "案件往來記錄管理", "serve"),
        bar({2, 3}, "客戶郵件標籤列印", "plabelc"),
        bar({2, 4}, "拜訪追蹤查詢系統", "ptrace"),
    };
}

Entries feeBars()
{
    // Several names here have a near twin elsewhere in the menu that differs by a final 2, such as
    // chargeall and payall beside chargeall2 and payall2 among the monthly charges. They are
    // separate entries, so the digit matters.
    return {
        bar({3, 1}, "整批費用建立系統", "chargeall"),       bar({3, 2}, "收費資料建立系統", "charge"),
        joined(bar({3, 3}, "會員退費管理系統", "chargeb")), bar({3, 4}, "繳費通知單列印", "ppaidadv"),
        bar({3, 5}, "催繳通知單列印", "preminder"),         bar({3, 6}, "繳費資料建立系統", "paycharge2"),
        bar({3, 7}, "費用收據列印處理", "preceipt"),        bar({3, 8}, "期間未繳明細列印", "punpaid"),
        bar({3, 9}, "期間繳費總表列印", "ppaidt"),          bar({3, 10}, "期間收款明細列印", "ppay"),
        bar({3, 11}, "會員組別費用統計", "punpaidg"),       bar({3, 12}, "整批沖帳處理系統", "payall"),
        bar({3, 13}, "交班日報明細列印", "pdateclass"),     bar({3, 14}, "期間退費明細報表", "pdaychargeb"),
    };
}

Entries masterDataBars()
{
    // Blanks inside a title, as in the twelfth one, belong to the text and are passed on as
    // written.
    return {
        bar({4, 1}, "區別基本資料建立系統", "ctmarea"),   bar({4, 2}, "受理方式資料建立系統", "inceptype"),
        bar({4, 3}, "品項類別資料建立系統", "kind"),      bar({4, 4}, "幣別基本資料建立系統", "curtype"),
        bar({4, 5}, "業務基本資料建立系統", "sales"),     bar({4, 6}, "品項基本資料建立系統", "goodsm"),
        bar({4, 7}, "費用科目資料建立系統", "costi"),     bar({4, 8}, "行業基本資料建立系統", "job"),
        bar({4, 9}, "付款方式資料建立系統", "payway"),    bar({4, 10}, "品項範例資料建立系統", "goodscap"),
        bar({4, 11}, "會員範例資料建立系統", "cap"),      bar({4, 12}, "公  布  欄資料建立系統", "pubmsg"),
        bar({4, 13}, "貨品條碼資料列印處理", "plabelg2"), bar({4, 14}, "班別基本資料建立系統", "possch"),
        bar({4, 15}, "庫別基本資料建立系統", "stock"),    bar({4, 16}, "部門資料建立", "dept"),
    };
}

Entries giftBars()
{
    return {
        bar({5, 1}, "禮儀往來建立系統", "mpack"),
        bar({5, 2}, "期間禮儀往來明細", "pdaympack"),
    };
}

Entries rentalBars()
{
    return {
        bar({6, 1}, "租借管理資料建立", "borrow"),
        bar({6, 2}, "歸還管理資料建立", "retbor"),
        bar({6, 3}, "期間租借明細列印", "pborday"),
        bar({6, 4}, "期間歸還明細列印", "pretday"),
    };
}

Entries importBars()
{
    return {
        bar({7, 1}, "客戶基本資料匯入", "ctmind"),
        bar({7, 2}, "品項基本資料匯入", "goodsin"),
    };
}

Entries maintenanceBars()
{
    // The numbers go from {10, 7} to {10, 9}: a bar carries its own number, which does not follow
    // from its place in the list. Adding or taking out a bar therefore leaves the numbers of the
    // others alone.
    return {
        thenExit(bar({10, 1}, "系統資料索引", "autondx"), "索引離開", "DORVAN"),
        bar({10, 2}, "片語資料建立", "phrase"),
        bar({10, 3}, "系統密碼設定", "usermark"),
        bar({10, 4}, "系統參數設定", "setmark"),
        bar({10, 5}, "公司抬頭設定", "settitle"),
        bar({10, 6}, "資料備份處理", "pbackup"),
        bar({10, 7}, "資料還原處理", "preduce"),
        bar({10, 9}, "全省地址維護", "addredit"),
        thenExit(bar({10, 10}, "ERP 連結設定", "delst"), "ERP連結離開", "KESTA"),
        joined(bar({10, 11}, "軟體版本說明", "versview")),
        bar({10, 12}, "發票字軌匯入", "recpheadtran"),
        bar({10, 13}, "繳費發票重置", "delrecp"),
        bar({10, 14}, "會員代號更換", "chgdatac"),
        exitBar(),
    };
}

Entries invoiceBars()
{
    // The wizards of this pad share the first number 8 and each takes a stretch of the second,
    // here 3 to 9. The settings page comes first, as in every wizard that has entries.
    return {
        wizardPage({8, 3}, "發票精靈參數設定", 1),   bar({8, 4}, "公司營業資料建立", "company"),
        bar({8, 5}, "發票字軌建立系統", "recphead"), bar({8, 6}, "發票設定管理系統", "recpseq"),
        bar({8, 7}, "發票列印處理系統", "paytax"),   bar({8, 8}, "發票作廢處理系統", "badrecp"),
        bar({8, 9}, "期間發票明細報表", "precp"),
    };
}

Entries arrivalBars()
{
    // The names mebmsg, pmsf and ptdaymin also stand in the door access wizard under other
    // numbers, so a change to what they open shows in both places. The entry lists differ: this
    // one has pdaymin, the other pdaymin2.
    return {
        wizardPage({8, 11}, "到場精靈參數設定", 2),     bar({8, 12}, "入場出場管理系統", "bchkinout"),
        bar({8, 13}, "前檯入場出場管理", "checkinout"), bar({8, 14}, "會員留言管理系統", "mebmsg"),
        bar({8, 15}, "期間入場明細報表", "pdaymin"),    bar({8, 16}, "期間時段分析報表", "pmsf"),
        bar({8, 17}, "期間入場統計分析", "ptdaymin"),
    };
}

Entries todoBars()
{
    // The last entry has a title but neither a number nor a name to open, so there is nothing here
    // to tie it to a screen.
    return {
        wizardPage({8, 19}, "待辦精靈參數設定", 3),
        bar({8, 20}, "待辦事項建立系統", "wkmsg"),
        bar({8, 21}, "期間待辦明細報表", "pdwkmsg"),
        idleBar("預計待辦明細報表"),
    };
}

Entries rentalDeskBars()
{
    return {
        wizardPage({8, 24}, "租還前檯參數設定", 4),
        bar({8, 25}, "租還前檯管理系統", "brcontrol"),
    };
}

Entries requisitionBars()
{
    // The settings page has 6 as its last argument, although the wizard stands before the one that
    // has 5: these numbers belong to the wizard and do not follow the menu's order.
    return {
        wizardPage({8, 27}, "領用精靈參數設定", 6),   bar({8, 28}, "物品領用申請系統", "gpreq"),
        bar({8, 29}, "整批領用申請作業", "gpreqall"), bar({8, 30}, "會員編組報到作業", "gpcheckin"),
        bar({8, 31}, "物品領用管理系統", "gmop"),     bar({8, 32}, "期間領用申請明細", "pgpreqday"),
        bar({8, 33}, "期間物品領用明細", "pdaygmop"), bar({8, 34}, "物品預計領用明細", "pdaygpreq2"),
        bar({8, 35}, "會員領用物品統計", "pctmtotg"), bar({8, 36}, "前台領用物品作業", "gmop2"),
    };
}

Entries memberTransferBars()
{
    // The pair {8, 1} is also that of the bar that opens advmark on the same pad, so a pair of
    // numbers does not by itself identify one entry.
    return {
        wizardPage({8, 1}, "會員傳輸精靈設定", 5),
        idleBar("會員資料傳出處理"),
        idleBar("會員資料傳入處理"),
    };
}

Entries courseBars()
{
    // The wizards of the second pad share the first number 9, beginning here with 2 to 22. A new
    // bar needs a number outside the stretches of the others; the ticket wizard begins at 24.
    return {
        wizardPage({9, 2}, "課程精靈參數設定", 12),    bar({9, 3}, "課程類別建立系統", "cokind"),
        bar({9, 4}, "班別類別建立系統", "classkind"),  bar({9, 5}, "教室資料建立系統", "classroom"),
        bar({9, 6}, "上課時段建立系統", "timesec"),    bar({9, 7}, "課程資料建立系統", "schjob"),
        bar({9, 8}, "開班資料管理系統", "sclass"),     bar({9, 9}, "報名資料管理系統", "classreg"),
        bar({9, 10}, "點名資料管理系統", "ccall"),     bar({9, 11}, "班別學員名冊報表", "preglist"),
        bar({9, 12}, "班別上課簽到名冊", "pctmsign"),  bar({9, 13}, "期間開班明細報表", "ppsclass"),
        bar({9, 14}, "期間學員報名明細", "pdreg"),     bar({9, 15}, "期間學員出勤明細", "pctmatt"),
        bar({9, 16}, "期間教師鐘點明細", "psalespay"), bar({9, 17}, "學員預計結業明細", "pctmgradu"),
        bar({9, 18}, "課程開班總計報表", "ptsclass"),  bar({9, 19}, "科目繳費總計圖表", "ptcosti"),
        bar({9, 20}, "學員出勤統計報表", "ptsatten"),  bar({9, 21}, "教師鐘點統計報表", "ptthour"),
        bar({9, 22}, "學員班別未繳明細", "ppaidt1"),
    };
}

Entries ticketBars()
{
    return {
        wizardPage({9, 24}, "票券精靈參數設定", 13),  bar({9, 25}, "專案基本資料建立", "case"),
        bar({9, 26}, "票券基本資料建立", "ticket"),   bar({9, 27}, "票券發行管理系統", "tickpub"),
        bar({9, 28}, "票券領用管理系統", "tickrec"),  bar({9, 29}, "票券銷售管理系統", "tsale"),
        bar({9, 30}, "票券回收管理系統", "tickback"), bar({9, 31}, "期間票卷發行明細", "pdtickpub"),
        bar({9, 32}, "期間票卷銷售明細", "pdtsales"), bar({9, 33}, "期間票卷使用明細", "pdtback"),
        bar({9, 34}, "票卷未使用到期表", "ptickrec"), bar({9, 35}, "期間票卷狀況統計", "pdtktot"),
    };
}

Entries doorAccessBars()
{
    // Follows the ticket wizard without a gap: that one ends at {9, 35} and this one begins at {9,
    // 36}, so neither can grow at that border without leaving its stretch.
    return {
        wizardPage({9, 36}, "門禁精靈參數設定", 14),   bar({9, 37}, "門禁開通異動處理", "ascon"),
        bar({9, 38}, "門禁入場接收處理", "inmonitor"), bar({9, 39}, "會員留言管理系統", "mebmsg"),
        bar({9, 40}, "期間入場明細報表", "pdaymin2"),  bar({9, 41}, "期間時段分析報表", "pmsf"),
        bar({9, 42}, "期間入場統計報表", "ptdaymin"),
    };
}

Entries bookingBars()
{
    // cokind, schjob and timesec are opened from the course wizard too, partly under other titles.
    // With both modules on, the same name is reached by two ways, so it cannot be told from the
    // name which bar was chosen.
    return {
        wizardPage({9, 44}, "課程預約參數設定", 15),   bar({9, 45}, "課程類別建立系統", "cokind"),
        bar({9, 46}, "課程基本資料建立", "schjob"),    bar({9, 47}, "上課時段建立系統", "timesec"),
        bar({9, 48}, "課程預約管理系統", "boclass"),   bar({9, 49}, "預約上課管理系統", "inclass"),
        bar({9, 50}, "期間預約明細報表", "pdboclass"), bar({9, 51}, "期間預約上課明細", "pdinclass"),
        bar({9, 52}, "設備課程使用統計", "pmontotg"),  bar({9, 53}, "教師課程堂數統計", "pmontott"),
        bar({9, 54}, "課程獎金統計報表", "pschbon"),   bar({9, 55}, "期間欠票明細報表", "pdowetick"),
        bar({9, 56}, "期間營業業績日報", "pdaysale"),  bar({9, 57}, "票卷使用統計分析", "ptktot"),
    };
}

Entries cashBookBars()
{
    // Here too some titles are spaced out with blanks. A search for such a title has to include
    // them.
    return {
        wizardPage({9, 59}, "收支精靈參數設定", 16),  bar({9, 60}, "收支帳款管理系統", "cash"),
        bar({9, 61}, "收據列印處理系統", "pchksign"), bar({9, 62}, "期間科目收支明細", "pcashd"),
        bar({9, 63}, "期間科目收支統計", "pcash"),    bar({9, 64}, "期間 收 支 帳 列印", "pcashlist"),
        bar({9, 65}, "期間收支日計報表", "pcashdd"),  bar({9, 66}, "收   支   損   益   表", "pcashio"),
        bar({9, 67}, "月收入分析統計表", "pycashi"),  bar({9, 68}, "月支出分析統計表", "pycasho"),
    };
}

Entries photoBars()
{
    // A wizard may consist of its settings page alone.
    return {
        wizardPage({9, 70}, "照相精靈參數設定", 17),
    };
}

Entries monthlyChargeBars()
{
    return {
        wizardPage({9, 72}, "收費精靈參數設定", 18),
        bar({9, 73}, "收費月份資料設定", "payset"),
        bar({9, 74}, "整批收費列印處理", "chargeall2"),
        bar({9, 75}, "整批條碼繳費處理", "payall2"),
    };
}

Entries workBars()
{
    return {
        wizardPage({9, 77}, "工作精靈參數設定", 19), bar({9, 78}, "工作項目資料建立", "worki"),
        bar({9, 79}, "工作月份資料設定", "workset"), bar({9, 80}, "工作單據管理系統", "work"),
        bar({9, 81}, "整批工作單據列印", "workall"),
    };
}

Entries firstWizardBars()
{
    // This bar stands outside the wizards, so it is not tied to the setting of any module, unlike
    // the entries below it.
    return {
        bar({8, 1}, "精靈參數設定", "advmark"),
        wizard("發票精靈模組", setting::invoiceModule, invoiceBars()),
        wizard("到場精靈模組", setting::arrivalModule, arrivalBars()),
        wizard("待辦事項精靈", setting::todoModule, todoBars()),
        wizard("借還前檯精靈", setting::rentalDeskModule, rentalDeskBars()),
        wizard("物品領用精靈", setting::requisitionModule, requisitionBars()),
        wizard("會員傳輸精靈", setting::memberTransferModule, memberTransferBars()),
        wizard("群組精靈模組", setting::groupModule, {}),
    };
}

Entries secondWizardBars()
{
    // Each wizard pairs a title with its module's setting and its entries, and the three must
    // match: a wrong setting would tie the entries to another module. The modules start switched
    // off on a new site.
    return {
        wizard("課程精靈模組", setting::courseModule, courseBars()),
        wizard("票券精靈模組", setting::ticketModule, ticketBars()),
        wizard("門禁精靈模組", setting::doorAccessModule, doorAccessBars()),
        wizard("課程預約精靈", setting::bookingModule, bookingBars()),
        wizard("收支精靈模組", setting::cashBookModule, cashBookBars()),
        wizard("照相精靈模組", setting::photoModule, photoBars()),
        wizard("收費精靈模組", setting::monthlyChargeModule, monthlyChargeBars()),
        wizard("工作精靈模組", setting::workModule, workBars()),
    };
}

} // namespace

const std::vector<MenuEntry>& mainMenu()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference and to entries in it. Since it is not built again, whatever can change while the
    // program runs, such as which modules are on, has to be looked up by those who use the menu.
    static const Entries pads{
        pad("會員管理", memberBars()),      pad("洽談往來", contactBars()),      pad("收費管理", feeBars()),
        pad("基本資料", masterDataBars()),  pad("禮儀往來", giftBars()),         pad("借還管理", rentalBars()),
        pad("資料匯入", importBars()),      pad("精靈模組1", firstWizardBars()), pad("精靈模組2", secondWizardBars()),
        pad("系統維護", maintenanceBars()),
    };
    return pads;
}

} // namespace kesta
