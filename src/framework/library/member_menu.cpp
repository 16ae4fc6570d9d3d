/*
 * Builds the member edition's menu bar as one table. memberMenu() makes the pads, and a helper for
 * each pad lists its bars in display order. A bar made with shared() borrows its cell from
 * mainMenu(), so a cell moved there moves here too; the others write their cell out. menuitem()
 * and cellOfScreen() read the finished table after the main menu.
 */
#include "framework/library/menu_entries.h"

// Rights are kept by cell, so a screen has one cell on both menus. Those that only this menu opens have column 11.

namespace kesta {

using namespace menu;

namespace {

// The screen has to be one that mainMenu() opens, as its screen or its other screen. For a code
// not found there cellIn() gives the empty cell, and menuitem() then lists no function for the
// bar.
MenuEntry shared(const char* caption, const char* screen)
{
    return bar(cellIn(mainMenu(), screen), caption, screen);
}

// Both screens stay under the one cell of the entry. With firstMemberLayout on, for example, the
// first bar opens meb2, and with it off meb3.
MenuEntry either(MenuEntry entry, setting::Switch choice, const char* otherScreen)
{
    entry.screenSwitch = choice;
    entry.otherScreen = otherScreen;
    return entry;
}

Entries memberBars()
{
    return {
        either(bar({1, 1}, "會員基本資料建立系統", "meb2"), setting::firstMemberLayout, "meb3"),
        shared("會員類別資料建立系統", "ckind"),
        shared("會員會籍資料建立系統", "idtype"),
        shared("會員有效到期明細報表", "pctmend2"),
        bar({11, 1}, "會員名冊資料明細報表", "pmeb2"),
        bar({11, 2}, "會員期間休退會明細表", "pdayctms"),
        bar({11, 3}, "會員繳費方式明細報表", "pmebpway"),
    };
}

// Rows of column 11 run on from pad to pad: 1 to 3 in memberBars(), 4 to 14 here, 15 to 18 in
// developmentBars(). A new bar needs an unused row, such as {11, 19}, because menuitem() keeps
// just the first function of a cell.
Entries recordBars()
{
    return {
        bar({11, 4}, "會員入場記錄管理系統", "checkin"),
        bar({11, 5}, "會員離場記錄管理系統", "checkout"),
        bar({11, 6}, "問卷範本資料建立系統", "qsamp"),
        bar({11, 7}, "會員數值範本建立系統", "mebvalue"),
        joined(bar({11, 8}, "會員數值記錄建立系統", "mrvalue")),
        bar({11, 9}, "會員洽談記錄管理系統", "ctmrec2"),
        shared("會員期間入場明細報表", "pdaymin"),
        bar({11, 10}, "會員期間入場總計表", "ptmin"),
        bar({11, 11}, "會員數值記錄明細報表", "pmrvlist"),
        shared("客戶會員郵件標籤列印", "plabelc"),
        bar({11, 12}, "會員期間量身總計表", "ptmrvalue"),
        bar({11, 13}, "會員年度量身明細表", "ptymrvalue"),
        bar({11, 14}, "會員來店資料名冊表", "pmebinlist"),
    };
}

Entries feeBars()
{
    return {
        shared("整批費用建立系統", "chargeall"),
        shared("應收費用建立系統", "charge"),
        shared("會員退費管理系統", "chargeb"),
        either(shared("收款繳費管理系統", "paycharge2"), setting::fullPaymentScreen, "paycharge3"),
        shared("發票列印處理系統", "paytax"),
        shared("催繳通知單列印", "preminder"),
        shared("繳費通知單列印", "ppaidadv"),
        shared("費用收據列印處理", "preceipt"),
        shared("期間收款明細列印", "ppay"),
        shared("期間未繳明細列印", "punpaid"),
        shared("期間繳費總表列印", "ppaidt"),
    };
}

Entries developmentBars()
{
    return {
        bar({11, 15}, "會員開發實績建立系統", "apo"),    shared("會員客服留言管理系統", "mebmsg"),
        bar({11, 16}, "會員開發實績目標建立", "apogo"),  bar({11, 17}, "會員開發實績日報表", "pdayapo"),
        bar({11, 18}, "會員開發實績月報表", "pdayapo2"),
    };
}

Entries masterDataBars()
{
    return {
        shared("區別基本資料建立", "ctmarea"),      shared("產品建立管理系統", "goodsm"),
        joined(shared("類別資料建立系統", "kind")), shared("公司營業資料建立", "company"),
        shared("發票字軌建立系統", "recphead"),     joined(shared("發票設定管理系統", "recpseq")),
        shared("業務基本資料建立", "sales"),        shared("費用科目建立系統", "costi"),
        shared("付款方式資料建立", "payway"),
    };
}

Entries templateBars()
{
    return {
        shared("品項範例資料建立", "goodscap"),
        shared("會員範例資料建立", "cap"),
    };
}

Entries maintenanceBars()
{
    // The exit bar has no cell, so it is not among the functions that can be granted.
    return {
        shared("系統資料索引", "autondx"),
        shared("片語資料建立", "phrase"),
        shared("系統密碼設定", "usermark"),
        shared("系統參數設定", "setmark"),
        shared("公司抬頭設定", "settitle"),
        shared("資料備份處理", "pbackup"),
        shared("資料還原處理", "preduce"),
        shared("全省地址維護", "addredit"),
        shared("ERP 連結設定", "delst"),
        joined(shared("軟體版本說明", "versview")),
        exitBar(),
    };
}

} // namespace

const std::vector<MenuEntry>& memberMenu()
{
    // Filled on the first call, which looks up the cells in mainMenu(); later calls return the
    // same object.
    static const Entries pads{
        pad("會員管理", memberBars()),      pad("往來記錄", recordBars()),     pad("收費管理", feeBars()),
        pad("會員開發", developmentBars()), pad("基本資料", masterDataBars()), pad("範例建立", templateBars()),
        pad("系統維護", maintenanceBars()),
    };
    return pads;
}

} // namespace kesta
