/*
 * Describes business processes as data: each chart is a list of lanes and of boxes placed in them
 * by lane number and row, with arrows given as the names of other boxes in the same chart. A box
 * name does several jobs at once, since it is the target that arrows refer to, the screen that the
 * box opens and, through cell(), the source of its rights. Modules that can be switched off add a
 * gate, either to a whole chart or to one box in it. processFlows() hands out the process charts
 * as a list, while launcherFlow() builds one wider chart without step numbers.
 */
#include "admin/screens/flows.h"

namespace kesta {

namespace {

using enum FlowBox::Kind;

// The message for a whole chart that is shut. The switch is stored, not read, so whether the
// module is on is decided when the gate is tested and not when the chart is built.
ModuleGate panelGate(setting::Switch module, const QString& wizard)
{
    return {module, "W" + wizard + "尚未啟動"};
}

// Extends the panel's message, so both start with the same words: for "發票精靈" the panel says
// "W發票精靈尚未啟動" and the box says "W發票精靈尚未啟動,不可使用此功能".
ModuleGate boxGate(setting::Switch module, const QString& wizard)
{
    return {module, panelGate(module, wizard).message + ",不可使用此功能"};
}

// clang-format off

FlowChart memberFlow()
{
    // The values go by position: title, icon, lanes, boxes, and for a box name, caption, icon,
    // kind, lane, row, arrows, gate. Lanes count from 0 into the list of lane titles, so "meb"
    // with lane 1 and row 1 stands under "會員建檔". Its arrow to "ctmgroup" stays in that lane and
    // the others go right. A name in an arrow list has to match a box name of this chart exactly.
    return {"會員流程", "groups", {"基本資料", "會員建檔", "會員往來", "報表列印"}, {
        {"ckind",    "會員類別",     "category",      Basics, 0, 0, {"meb"}},
        {"sales",    "業務資料",     "badge",         Basics, 0, 1, {"meb"}},
        {"costi",    "費用科目",     "local_offer",   Basics, 0, 2, {"meb"}},
        {"meb",      "會員資料",     "person",        Work,   1, 1, {"ctmgroup", "ctmrec", "mpack", "plabelc", "pmebdi", "pctmend"}},
        {"ctmgroup", "任務編組",     "groups",        Work,   1, 2},
        {"ctmrec",   "拜訪洽談",     "forum",         Work,   2, 0},
        {"mpack",    "禮儀往來",     "card_giftcard", Work,   2, 2},
        {"plabelc",  "郵件標籤",     "mail_outline",  Report, 3, 0},
        {"pmebdi",   "關係族譜明細", "account_tree",  Report, 3, 1},
        {"pctmend",  "會籍到期明細", "event_busy",    Report, 3, 2},
    }};
}

// The chart itself has no gate, so the process stays open without the invoice module and just the
// "paytax" box is barred. The empty braces before that gate are its arrow list: without them the
// gate would land in the wrong field. A box's kind is independent of its lane, as the two notices
// in lane 2 show, which are reports in the middle of the process.
FlowChart paymentFlow()
{
    return {"繳費流程", "payments", {"基本資料", "開立收費", "通知催繳", "繳費處理", "報表列印"}, {
        {"sales",      "業務資料",     "badge",                Basics, 0, 0, {"charge"}},
        {"meb",        "會員資料",     "person",               Basics, 0, 1, {"charge"}},
        {"costi",      "費用科目",     "local_offer",          Basics, 0, 2, {"charge"}},
        {"charge",     "收費單",       "request_quote",        Work,   1, 1, {"ppaidadv", "preminder", "paycharge2"}},
        {"ppaidadv",   "繳費通知單",   "mail_outline",         Report, 2, 0, {"paycharge2"}},
        {"preminder",  "催繳通知單",   "notifications_active", Report, 2, 2, {"paycharge2"}},
        {"paycharge2", "繳費單",       "payments",             Work,   3, 1, {"paytax", "chargeb", "ppay", "punpaid", "ppaidt"}},
        {"paytax",     "發票列印",     "print",                Work,   3, 0, {}, boxGate(setting::invoiceModule, "發票精靈")},
        {"chargeb",    "退費單",       "undo",                 Work,   3, 2},
        {"ppay",       "期間收款明細", "receipt_long",         Report, 4, 0},
        {"punpaid",    "期間未繳明細", "pending_actions",      Report, 4, 1},
        {"ppaidt",     "期間繳費總表", "assessment",           Report, 4, 2},
    }};
}

// Here too a single box is gated: "brcontrol" needs its module, while "borrow" can still be
// reached from "goodsm" and "meb".
FlowChart rentalFlow()
{
    return {"租借流程", "swap_horiz", {"基本資料", "租借歸還", "報表列印"}, {
        {"kind",      "品項類別",     "category",      Basics, 0, 0, {"goodsm"}},
        {"goodsm",    "品項資料",     "inventory_2",   Basics, 0, 1, {"borrow"}},
        {"meb",       "會員資料",     "person",        Basics, 0, 2, {"borrow"}},
        {"brcontrol", "租還前檯",     "storefront",    Work,   1, 0, {"borrow"}, boxGate(setting::rentalDeskModule, "借還前檯精靈")},
        {"borrow",    "租借單",       "outbox",        Work,   1, 1, {"retbor", "pborday"}},
        {"retbor",    "歸還單",       "move_to_inbox", Work,   1, 2, {"pretday"}},
        {"pborday",   "期間租借明細", "summarize",     Report, 2, 1},
        {"pretday",   "期間歸還明細", "fact_check",    Report, 2, 2},
    }};
}

// The entry report appears twice, at the top and at the bottom of the last lane, so that each of
// the two entry screens has one in its own row. The suffix keeps the names apart for the arrows,
// and screen() cuts it off, so both open "pdaymin". The gate after the boxes belongs to the chart
// and bars the whole panel.
FlowChart arrivalFlow()
{
    return {"到場流程", "how_to_reg", {"基本資料", "留言待辦", "入場出場", "報表列印"}, {
        {"meb",        "會員資料",     "person",       Basics, 0, 1, {"mebmsg", "wkmsg", "bchkinout", "checkinout"}},
        {"mebmsg",     "會員留言",     "chat",         Work,   1, 0},
        {"wkmsg",      "待辦事項",     "checklist",    Work,   1, 2},
        {"bchkinout",  "入場出場管理", "how_to_reg",   Work,   2, 0, {"pdaymin", "pmsf"}},
        {"checkinout", "前檯入場出場", "login",        Work,   2, 2, {"pdaymin#2", "pmsf"}},
        {"pdaymin",    "期間入場明細", "summarize",    Report, 3, 0},
        {"pmsf",       "期間時段分析", "bar_chart",    Report, 3, 1},
        {"pdaymin#2",  "期間入場明細", "summarize",    Report, 3, 2},
    }, panelGate(setting::arrivalModule, "到場精靈")};
}

// Fractional rows centre a box between those that lead to it: "paycharge2" at 2.5 lies between
// rows 2 and 3, and "paytax" at 1.75 is halfway between "recpseq" at 1 and "paycharge2" at 2.5.
// When one of them moves, the row of the next has to be worked out again. "meb#2" opens the same
// screen as "meb" under another caption.
FlowChart invoiceFlow()
{
    return {"發票流程", "receipt_long", {"基本資料", "字軌與繳費", "開立發票", "報表列印"}, {
        {"company",    "公司營業資料", "business",            Basics, 0, 0, {"recphead"}},
        {"meb",        "會員資料",     "person",              Basics, 0, 2, {"paycharge2"}},
        {"costi",      "費用科目",     "local_offer",         Basics, 0, 3, {"paycharge2"}},
        {"recphead",   "發票字軌",     "tag",                 Basics, 1, 0, {"recpseq"}},
        {"recpseq",    "發票設定",     "confirmation_number", Basics, 1, 1, {"paytax"}},
        {"paycharge2", "繳費單",       "payments",            Work,   1, 2.5, {"paytax"}},
        {"meb#2",      "會員發票資料", "contact_mail",        Basics, 2, 0, {"paytax"}},
        {"paytax",     "發票列印",     "print",               Work,   2, 1.75, {"badrecp", "precp"}},
        {"badrecp",    "發票作廢",     "block",               Work,   2, 3},
        {"precp",      "期間發票明細", "receipt_long",        Report, 3, 1.75},
    }, panelGate(setting::invoiceModule, "發票精靈")};
}

// "gpreq" at 0.5 lies between its two sources in rows 0 and 1. The batch request leads up to it
// within the same lane, and so joins the path to "gmop" instead of having an arrow of its own
// there.
FlowChart requisitionFlow()
{
    return {"領用流程", "inventory_2", {"基本資料", "領用申請", "物品領用", "報表列印"}, {
        {"goodsm",     "品項資料",     "inventory_2",        Basics, 0, 0, {"gpreq"}},
        {"meb",        "會員資料",     "person",             Basics, 0, 1, {"gpreq", "ctmgroup"}},
        {"ctmgroup",   "任務編組",     "groups",             Basics, 0, 2.5, {"gpreqall"}},
        {"gpreq",      "領用申請單",   "assignment",         Work,   1, 0.5, {"gmop", "pgpreqday", "pdaygpreq2"}},
        {"gpreqall",   "整批領用申請", "library_add",        Work,   1, 2.5, {"gpreq"}},
        {"gmop",       "領用單",       "shopping_basket",    Work,   2, 2.5, {"pdaygmop", "pctmtotg"}},
        {"pgpreqday",  "期間申請明細", "summarize",          Report, 3, 0},
        {"pdaygpreq2", "預計領用明細", "event_note",         Report, 3, 1},
        {"pdaygmop",   "期間領用明細", "playlist_add_check", Report, 3, 2},
        {"pctmtotg",   "會員領用統計", "bar_chart",          Report, 3, 3},
    }};
}

} // namespace

// Goes through screen(), so "meb#2" has the rights of "meb". The replacement concerns the menu
// lookup alone: screen() still gives "paycharge" for the launcher's payment box.
MenuCell FlowBox::cell() const
{
    // The older payment screen is on no menu, and counts as the one that took its place there.
    return cellOfScreen(screen() == "paycharge" ? "paycharge2" : screen());
}

std::vector<FlowChart> processFlows()
{
    // The order matters to the home picture, which sets the icons clockwise from the top in this
    // order. Its line of process names is a fixed text in the same order, so a chart that is added
    // or moved here needs that text changed as well.
    return {memberFlow(), paymentFlow(), rentalFlow(), arrivalFlow(), invoiceFlow(), requisitionFlow()};
}

// Title, icon and gate are left out by naming the fields, and stay empty. Boxes are placed by lane
// and row, not by their order in the list: "pborday" comes after "borrow" but stands above it, in
// row 0. The payment box is "paycharge" here, where the process charts have "paycharge2", and
// arrows within this chart must use that name.
FlowChart launcherFlow()
{
    return {.lanes = {"會員代碼", "會員管理", "收費繳費", "費用報表", "品項資料", "租借禮儀"}, .boxes = {
        {"ckind",     "會員類別",     "category",             Basics, 0, 0, {"meb"}},
        {"posin",     "會員職稱",     "work_outline",         Basics, 0, 1, {"meb"}},
        {"idtype",    "會員會籍",     "card_membership",      Basics, 0, 2, {"meb"}},
        {"inceptype", "受理方式",     "how_to_reg",           Basics, 0, 3, {"meb"}},
        {"ctmarea",   "區別資料",     "map",                  Basics, 0, 4, {"meb"}},
        {"sales",     "業務資料",     "badge",                Basics, 0, 5, {"meb"}},
        {"cap",       "會員範例",     "style",                Basics, 0, 6, {"meb"}},
        {"meb",       "會員資料",     "person",               Work,   1, 0, {"ctmgroup", "chargeall", "charge"}},
        {"ctmgroup",  "任務編組",     "groups",               Work,   1, 1},
        {"ctmrec",    "拜訪洽談",     "forum",                Work,   1, 2},
        {"plabelc",   "郵件標籤",     "mail_outline",         Report, 1, 3},
        {"pctmend",   "會籍到期明細", "event_busy",           Report, 1, 4},
        {"pmebdi",    "關係族譜明細", "account_tree",         Report, 1, 5},
        {"chargeall", "整批費用",     "library_add",          Work,   2, 0, {"charge"}},
        {"charge",    "收費單",       "request_quote",        Work,   2, 1, {"ppaidadv"}},
        {"ppaidadv",  "繳費通知單",   "mail_outline",         Report, 2, 2, {"preminder"}},
        {"preminder", "催繳通知單",   "notifications_active", Report, 2, 3, {"paycharge"}},
        {"paycharge", "繳費單",       "payments",             Work,   2, 4, {"preceipt", "punpaid", "ppaidt", "ppay"}},
        {"preceipt",  "費用收據",     "receipt",              Report, 2, 5},
        {"punpaid",   "期間未繳明細", "pending_actions",      Report, 3, 0},
        {"ppaidt",    "期間繳費總表", "assessment",           Report, 3, 1},
        {"ppay",      "期間收款明細", "receipt_long",         Report, 3, 2},
        {"kind",      "品項類別",     "category",             Basics, 4, 0, {"goodsm"}},
        {"goodsm",    "品項資料",     "inventory_2",          Basics, 4, 1, {"borrow", "mpack"}},
        {"goodscap",  "品項範例",     "style",                Basics, 4, 2, {"goodsm"}},
        {"curtype",   "幣別資料",     "attach_money",         Basics, 4, 3},
        {"borrow",    "租借單",       "outbox",               Work,   5, 1, {"retbor", "pborday"}},
        {"pborday",   "期間租借明細", "summarize",            Report, 5, 0},
        {"retbor",    "歸還單",       "move_to_inbox",        Work,   5, 2},
        {"mpack",     "禮儀往來",     "card_giftcard",        Work,   5, 3, {"pdaympack"}},
        {"pdaympack", "期間禮儀明細", "summarize",            Report, 5, 4},
    }, .inSteps = false};
}

// clang-format on

} // namespace kesta
