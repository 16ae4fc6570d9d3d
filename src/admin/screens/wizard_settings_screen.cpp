/*
 * Describes the settings page registered as "advmark", on which the optional modules are switched
 * on and tuned. Small helpers build the recurring parts, a page function puts them together for a
 * module with many settings, and wizardSettings() gathers the results as tabs. All but the two
 * reserved tabs begin with a module's switch, which wizard() puts on top. The code here holds no
 * values: it ties captions to setting keys, numberings and choices, and the framework shows and
 * saves them. The message after saving asks the user to restart the program.
 */
#include "admin/screens/setting_rows.h"
#include "admin/screens/site_screens.h"

namespace kesta {

namespace {

using namespace setting;

const QStringList serialOrOwn{"流水號", "自定"};
// The date forms come last, so the first two choices keep the places they have in serialOrOwn.
const QStringList serialOwnOrByDate{"流水號", "自定", "年月日", "年月"};

/// A module's switch, over the groups of its settings.
Element wizard(const char* caption, Switch module, Elements groups = {}, const char* off = "不啟動")
{
    // The switch goes in front, so it heads the tab whatever groups follow; with no groups, as for
    // the group or SMS module, it is the whole tab. The caption for off comes first and 啟動 second,
    // in the order of a switch's two states. The list is the function's own copy, so inserting
    // leaves the caller's alone.
    groups.insert(groups.begin(), Setting{caption, module, {off, "啟動"}});
    return Vertical(groups);
}

// A row of the table joins a caption, the numbering that it sets and the ways of numbering offered
// for it. Which list of ways a row gets differs by document, so check it when copying a row.
Group numbers(const NumberingTable& table)
{
    return {"單號", table};
}

// Takes any element, so a page with one option passes the Setting itself, as invoicePage() does,
// and a page with several passes a Form.
Group options(const Element& form)
{
    return {"選項", form};
}

// clang-format off

Element invoicePage()
{
    return wizard("[1]發票精靈", invoiceModule, {
        options(Setting{"[2]發票列印時名稱", invoiceByInvoiceItem, {"依科目名稱", "依發票科目"}}),
    });
}

Element arrivalPage()
{
    // The answers for a member without group data: fill it in, refuse entry, let in with a notice,
    // or fill it in without recording entry and exit.
    const QStringList groupRules{"無組員資料時自動回填", "無組員資料時不可入場", "無組員資料時可入場（提示）", "無組員資料時自動回填(不記錄入出場)"};
    // In a Form, br ends a row, so settings without one between them share a row. Row [15] holds
    // two settings side by side by means of Horizontal, as the second is the number of minutes
    // that goes with the first.
    return wizard("[1]到場精靈", arrivalModule, {
        options(Form{
            Setting{"[02]出入場入會到期", expiryNoticeDays}.width(3).note("天前通知訊息"), br,
            Setting{"[03]出入場登入延遲時間", deskDelaySeconds}, br,
            Setting{"[04]出入場管理,超時是否詢問刷進", askOutsideHours, noYes}, br,
            Setting{"[05]入場登入延遲時間", welcomeSeconds}.note("秒"), br,
            Setting{"[06]出場登入延遲時間", goodbyeSeconds}.note("秒"), br,
            Setting{"[07]前台入出場聲音提示到期", expirySound, noYes}, br,
            Setting{"[08]入出場管理系統若無此會員是否即時新增", addUnknownMember, noYes}, br,
            Setting{"[09]入出場管理繳費時自動代入會員未繳明細", paymentPullsUnpaid, noYes}, br,
            Setting{"[10]出入場登入時是否可查詢入場明細", deskOffersEntryReport, noYes}, br,
            Setting{"[11]出入場管理若無繳費資料,自動代入預設科目", defaultPaymentItem}, br,
            Setting{"[12]入出場管理系統若無此會員即時新增畫面", quickMemberAdd, {"標準", "簡易"}}, br,
            Setting{"[13]出入場任務編組限制", groupEntryRule, groupRules}.dropDown(), br,
            Setting{"[14]出入場需輸入任務編組代號", groupCodeInput, {"無", "有(不限制)", "有(限制)"}}, br,
            Horizontal{Setting{"[15]自動出場", automaticExit, noYes}, Setting{"自動出場預設入場時數", automaticExitMinutes}},
        }),
    });
}

// One row for a part of the barcode: where it starts, how long it is and whether it is present.
// The caption passed in belongs to the start alone; the other two fields have the same captions in
// every row.
Element barcodePart(const char* caption, const BarcodePart& part)
{
    return Horizontal{Setting{caption, part.start}, Setting{"長度", part.length}, Setting{"啟用", part.present}};
}

Element requisitionPage()
{
    // The bracketed numbers are plain caption text and start again within a page: here [01] is
    // both the switch and the first number, and [02] both a number and an option. Go by the
    // setting's key, not by the number, to find what a row changes.
    return wizard("[01]物品領用精靈", requisitionModule, {
        numbers({
            {"[01]申請單號", numbering::requisition(), serialOrTyped},
            {"[02]領用單號", numbering::picking(), serialOrTyped},
        }),
        options(Form{
            Setting{"[02]申請/領用單價總價是否顯示", requisitionShowsPrices, noYes}, br,
            Setting{"[04]入出場管理即時新增會員時詢問即時新增申請單", requisitionForNewMember, noYes},
        }),
        Group{"[03]領用單代入條碼編編號規則:", Form{
            barcodePart("會員代號起始位元", barcodeMember), br,
            barcodePart("申請單號起始位元", barcodeRequisition), br,
            barcodePart("編組代號起始位元", barcodeGroup), br,
            barcodePart("報到序起始位元", barcodeCheckInOrder),
        }},
    });
}

Element coursePage()
{
    // Classes and registrations can also be numbered by date, while roll calls take the shorter
    // list serialOrTyped.
    return wizard("[01]課程精靈", courseModule, {
        numbers({
            {"[01]班別代號", numbering::classOpening(), serialOwnOrByDate},
            {"[02]報名單號", numbering::registration(), serialOwnOrByDate},
            {"[03]點名單號", numbering::rollCall(), serialOrTyped},
        }),
        options(Form{
            decimalPlaces("[02]天數小數", dayDecimals), br,
            decimalPlaces("[03]時數小數", hourDecimals), br,
            Setting{"[04]報名單拋轉收費單", registrationMakesCharges, {"手動", "自動"}}, br,
            Setting{"[05]已上課堂數確認進度", lessonsCountedAtEntry, {"點名作業", "入場作業"}}, br,
            Setting{"[06]櫃檯上課入場是否自動開點名單", checkInOpensRollCall, noYes},
        }),
    });
}

Element ticketPage()
{
    // Shared by the three rows that take a fee item, to tell the user the length of its code.
    const char* const tenCharacters = "(長度10碼)";
    // The surcharge rows read as steps of lateness: the first two say "within" their days and the
    // third "or more", so the tiers are meant to be entered in rising order. Two answers stand the
    // other way round from the rest, yes before no, because the question asks the opposite of the
    // setting: memberTicketsNeverExpire is asked as whether validity is limited, and
    // refuseUnsoldTickets as whether unsold tickets may be collected.
    return wizard("[01]票券精靈", ticketModule, {
        Horizontal{
            numbers({
                {"[01]發行單號", numbering::ticketIssue(), serialOrOwn},
                {"[02]領用單號", numbering::ticketTakeOut(), serialOrOwn},
                {"[03]銷售單號", numbering::ticketSale(), serialOrOwn},
                {"[04]回收單號", numbering::ticketCollection(), serialOrOwn},
            }),
            Group{"補差價", Form{
                Setting{"[08]票券超過有效日是否補差價", expiredTicketSurcharge, noYes}, br,
                Setting{"超過", surchargeTiers[0].days}, Setting{"天內補差價", surchargeTiers[0].surcharge, 0}, br,
                Setting{"超過", surchargeTiers[1].days}, Setting{"天內補差價", surchargeTiers[1].surcharge, 0}, br,
                Setting{"超過", surchargeTiers[2].days}, Setting{"天以上補差價", surchargeTiers[2].surcharge, 0}, br,
                Setting{"[09]票券回收補差價科目設定", surchargeItem}.note(tenCharacters),
            }},
        },
        options(Form{
            Setting{"[02]票券號碼檢查方式", ticketKeyHasType, {"票券號碼", "票券號碼+代號"}}, br,
            Setting{"[03]票券銷售轉繳費單費用科目設定", ticketSaleItem}.note(tenCharacters), br,
            Setting{"[04]票券有效止日", ticketValidFromSale, {"票券發行產生", "票券銷售(依票券有效天數)產生"}}, br,
            Setting{"[05]會員購票限制有效止日", memberTicketsNeverExpire, {"是", "否(預設空白)"}}, br,
            Setting{"[06]票券超過有效日", collectExpiredTickets, {"限制", "提示不限制"}}, br,
            Setting{"[07]票券回收沒有銷售是否可回收", refuseUnsoldTickets, yesNo}, br,
            Setting{"[10]前台票券銷售存檔是否重複提示", confirmTicketSale, noYes}, br,
            Setting{"票券銷售轉收費單費用科目設定", ticketOnAccountItem}.note(tenCharacters),
        }),
    });
}

// The reader's name is a remark because it belongs to the whole row; port, address and controller
// number are separate settings with captions of their own.
Element readerRow(const char* caption, const CardReader& reader)
{
    return Horizontal{remark(caption), Setting{"COM", reader.port}, Setting{"ICP/IP", reader.address}, Setting{"機號", reader.controller}};
}

Element doorAccessPage()
{
    // The rows use cardReaders[0] to cardReaders[3], so that array must hold at least four
    // readers. The texts beside two of the fields tell the user that 0 turns them off: the hint to
    // clear the reader's records, and the change of colour before a member's expiry.
    return wizard("[01]門禁精靈", doorAccessModule, {
        Group{"卡機連接方式", Form{
            readerRow("卡機一", cardReaders[0]), br,
            readerRow("卡機二", cardReaders[1]), br,
            readerRow("卡機三", cardReaders[2]), br,
            readerRow("卡機四", cardReaders[3]),
        }},
        options(Form{
            Setting{"通訊鮑率 ", readerBaudRate}, br,
            Setting{"接收更新時間：", readerPollSeconds}.width(5).note("秒"), br,
            Setting{"卡機刷卡記錄最大筆數：", readerCapacity}.width(5), br,
            Setting{"目前筆數為", readerClearAt}.width(5).note("提示清刷卡記錄,為0不處理"), br,
            Setting{"刷卡卡號碼數：", tenDigitCards, {"8碼", "10碼"}}, br,
            Setting{"若設定卡號超過設定碼數取", cardUsesLastDigits, {"前碼", "後碼"}}, br,
            Horizontal{Setting{"[02]門禁入場接收作業,會員到期", expiryColourDays}.width(5).note("(2碼)天前變更底色"), remark("(天數輸入00表不變色)")}, br,
            ColourSetting{.which = expiryColour, .atOnce = true},
        }),
    });
}

Element bookingPage()
{
    return wizard("[1]預約精靈", bookingModule, {
        numbers({
            {"[01]預約單號", numbering::booking(), serialOrTyped},
            {"[02]上課單號", numbering::bookedAttendance(), serialOwnOrByDate},
        }),
    });
}

Element cashBookPage()
{
    // The two date forms are added behind the shared choices, which keep their places. The last
    // argument replaces the usual caption for off, 不啟動, with 不使用; the monthly charge and work
    // pages do the same.
    return wizard("[01]收支帳款精靈", cashBookModule, {
        numbers({{"[01]收支單號", numbering::cashVoucher(), serialOrTyped + QStringList{"年月日(流水號3碼)", "年月"}}}),
        options(Setting{"[02]費用繳費管理系統存檔是否產生一張收支單", paymentWritesVoucher, noYes}),
    }, "不使用");
}

Element photoPage()
{
    return wizard("[01]照相精靈", photoModule, {
        options(Form{
            Setting{"[02]照片存檔位置", photoFolder}, br,
            remark("（ 路徑以英文為主，ex:C:\\Temp\\JPG\\ ）"), br,
            Setting{"[03]照片命名方式", photoNameHasDate, {"會員代號", "會員代號+拍攝日期"}},
        }),
    });
}

Element monthlyChargePage()
{
    return wizard("[01]收費精靈", monthlyChargeModule, {
        numbers({{"[01]費用月份序號", numbering::monthlyCharge(), serialOrTyped}}),
    }, "不使用");
}

Element workPage()
{
    return wizard("[01]工作精靈", workModule, {
        numbers({
            {"[01]工作月份序號", numbering::monthlyWork(), serialOrTyped},
            {"[02]工作單號", numbering::workOrder(), serialOrTyped},
        }),
    }, "不使用");
}

SettingsPage wizardSettings()
{
    // The tabs appear in the order of this list. The named members must stay in the order in which
    // SettingsPage declares them, or the code does not compile.
    return {
        .caption = "精靈參數設定系統",
        .form = Tabs{
            {"發票精靈", invoicePage()},
            {"到場精靈", arrivalPage()},
            {"待辦事項", wizard("[1]待辦事項精靈", todoModule)},
            {"借貨前檯", wizard("[1]借貨前檯精靈", rentalDeskModule)},
            {"會員傳輸", wizard("[1]會員傳輸精靈", memberTransferModule)},
            {"物品領用", requisitionPage()},
            {"群組精靈", wizard("[1]群組精靈", groupModule)},
            {"簡訊精靈", wizard("[1]簡訊精靈", smsModule)},
            {"發信精靈", wizard("[1]發信精靈", mailModule)},
            {"電話客服", wizard("[1]電話客服精靈", phoneServiceModule)},
            {"提醒精靈", wizard("[1]提醒精靈", reminderModule)},
            {"課程精靈", coursePage()},
            {"票券精靈", ticketPage()},
            {"門禁精靈", doorAccessPage()},
            {"預約精靈", bookingPage()},
            {"收支精靈", cashBookPage()},
            {"照相精靈", photoPage()},
            {"收費精靈", monthlyChargePage()},
            {"工作精靈", workPage()},
            {"預留精靈", remark("")},
            {"預留精靈", remark("")},
        }.listed(),
        .savedMessage = "S進階參數更新完成,請關閉本系統,重新進入",
        .logCommand = "進階參數設定",
        .okCaption = "存檔\\<S",
        .quitCaption = "放棄\\<A",
        .window = {.placement = Placement::Window},
    };
}

// clang-format on

} // namespace

void addWizardSettingsScreen(Registry& registry)
{
    // The function is handed over uncalled, so the registry can build the page when it is wanted.
    // A menu entry opens the screen by this name, so both must change together.
    registry.add("advmark", wizardSettings);
}

} // namespace kesta
