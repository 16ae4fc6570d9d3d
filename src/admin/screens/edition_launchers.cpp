// The member edition's launchers: one with every function, and a chain of three (the desk, the functions, the
// reports). They are drawn like the launcher and share one site program.

#include "admin/screens/desktop_parts.h"
#include "admin/screens/site_screens.h"
#include "framework/screens/screens.h"
#include "framework/screens/workspace.h"

namespace kesta {

namespace {

using enum FlowBox::Kind;

/// The site program of all four.
constexpr char sharedName[] = "funas1x7";

// clang-format off

FlowChart everything()
{
    // Each box gives its name, caption, icon, kind, lane and row, then the names of the boxes it
    // leads to. Lanes and rows count from 0, and the highest row sets the row height for the whole
    // chart: rows 0 to 4 make five. An arrow is drawn only if its name is that of a box in the
    // same chart; a misspelt one draws nothing. "sales" and "meb2" share row 0, so their arrow
    // runs straight across, while "chargeall" to "charge" runs down within lane 2.
    return {.lanes = {"基本資料", "會員往來", "收費繳費", "到場與開發"}, .boxes = {
        {"sales",      "業務資料",     "badge",          Basics, 0, 0, {"meb2"}},
        {"costi",      "費用科目",     "local_offer",    Basics, 0, 1},
        {"goodsm",     "品項資料",     "inventory_2",    Basics, 0, 2},
        {"qsamp",      "問卷範本",     "quiz",           Basics, 0, 3},
        {"meb2",       "會員資料",     "person",         Work,   1, 0, {"mrvalue", "chargeall"}},
        {"mrvalue",    "會員數值",     "monitor_weight", Work,   1, 1},
        {"ctmrec2",    "洽談記錄",     "forum",          Work,   1, 2},
        {"mebmsg",     "會員留言",     "chat",           Work,   1, 3},
        {"plabelc",    "郵件標籤",     "mail_outline",   Report, 1, 4},
        {"chargeall",  "整批費用",     "library_add",    Work,   2, 0, {"charge"}},
        {"charge",     "收費單",       "request_quote",  Work,   2, 1, {"paycharge2"}},
        {"paycharge2", "繳費單",       "payments",       Work,   2, 2, {"paytax", "chargeb"}},
        {"chargeb",    "退費單",       "undo",           Work,   2, 3},
        {"paytax",     "發票列印",     "print",          Work,   2, 4},
        {"checkin",    "入場記錄",     "login",          Work,   3, 0},
        {"checkout",   "離場記錄",     "logout",         Work,   3, 1},
        {"apo",        "開發實績",     "trending_up",    Work,   3, 2},
    }, .inSteps = false};
}

// The single lane fills the whole width, but its two boxes still keep to the diagram's largest box
// size. Nothing leads anywhere, so there are no arrows.
FlowChart desk()
{
    return {.lanes = {"櫃檯"}, .boxes = {
        {"checkinout", "入場出場",     "how_to_reg",     Work,   0, 0},
        {"paycharge3", "快速繳費",     "point_of_sale",  Work,   0, 1},
    }, .inSteps = false};
}

// Member data opens "meb3" here, not the "meb2" of the single launcher. The longest lane sets five
// rows, so the lone box of the third lane sits at the top with space below.
FlowChart functions()
{
    return {.lanes = {"會員往來", "收費繳費", "開發"}, .boxes = {
        {"meb3",       "會員資料",     "person",         Work,   0, 0, {"mrvalue", "charge"}},
        {"mrvalue",    "會員數值",     "monitor_weight", Work,   0, 1},
        {"ctmrec2",    "洽談記錄",     "forum",          Work,   0, 2},
        {"mebmsg",     "會員留言",     "chat",           Work,   0, 3},
        {"plabelc",    "郵件標籤",     "mail_outline",   Report, 0, 4},
        {"charge",     "收費單",       "request_quote",  Work,   1, 0, {"paycharge2"}},
        {"paycharge2", "繳費單",       "payments",       Work,   1, 1, {"paytax", "chargeb"}},
        {"chargeb",    "退費單",       "undo",           Work,   1, 2},
        {"paytax",     "發票列印",     "print",          Work,   1, 3},
        {"apo",        "開發實績",     "trending_up",    Work,   2, 0},
    }, .inSteps = false};
}

// Here the arrows go from a Work box to the reports below it in the same lane, such as "mrvalue"
// to its two; the other boxes stand alone.
FlowChart reports()
{
    return {.lanes = {"會員", "量身", "收費", "到場與開發"}, .boxes = {
        {"meb3",       "會員資料",     "person",          Work,   0, 0},
        {"pmebpway",   "繳費方式明細", "account_balance", Report, 0, 1},
        {"plabelc",    "郵件標籤",     "mail_outline",    Report, 0, 2},
        {"pmebinlist", "來店名冊",     "groups",          Report, 0, 3},
        {"mrvalue",    "會員數值",     "monitor_weight",  Work,   1, 0, {"ptmrvalue", "ptymrvalue"}},
        {"ptmrvalue",  "期間量身總計", "bar_chart",       Report, 1, 1},
        {"ptymrvalue", "年度量身明細", "calendar_month",  Report, 1, 2},
        {"ppaidt",     "期間繳費總表", "assessment",      Report, 2, 0},
        {"punpaid",    "期間未繳明細", "pending_actions", Report, 2, 1},
        {"pdaymin",    "期間入場明細", "summarize",       Report, 3, 0},
        {"ptmin",      "期間入場總計", "leaderboard",     Report, 3, 1},
        {"apo",        "開發實績",     "trending_up",     Work,   3, 2, {"pdayapo", "pdayapo2"}},
        {"pdayapo",    "開發實績日報", "today",           Report, 3, 3},
        {"pdayapo2",   "開發實績月報", "date_range",      Report, 3, 4},
    }, .inSteps = false};
}

// clang-format on

/// Closes the launcher, then ends the program with every screen that is open.
void closeAndEnd(Screen& screen)
{
    // Fetched before the screen is accepted, so that nothing after the closing has to go through
    // the closed screen.
    Workspace& workspace = screen.workspace();
    screen.accept();
    workspace.requestExit();
}

/// Closes this launcher and opens the other one.
Button switchTo(const QString& caption, const QString& icon, const QString& launcher)
{
    // The launcher's name is captured by value, because the click comes long after this function
    // has returned.
    return Button{caption,
                  [launcher](Screen& screen) {
                      // As in closeAndEnd, the workspace is taken first; the other launcher is
                      // opened from it once this one has been accepted.
                      Workspace& workspace = screen.workspace();
                      screen.accept();
                      workspace.open(launcher);
                  }}
        .icon(icon);
}

// The form's function keeps its own flow and buttons and hands launcherDesk copies, so it can run
// more than once. The shared window name is what ties all four launchers to one site program,
// though each is registered under its own name.
Dialog launcherOf(FlowChart flow, std::vector<Button> buttons)
{
    return {
        .form = Custom{[flow, buttons](Screen& screen) { return launcherDesk(screen, flow, buttons); }},
        .foot = Dialog::Foot::None,
        .window = {.placement = Placement::Backdrop, .name = sharedName},
    };
}

Dialog singleLauncher()
{
    return launcherOf(everything(), {Button{"結束", closeAndEnd}.icon("power_settings_new")});
}

// Of the three in the chain, only this one has a button that ends the program. From the reports a
// user goes to the functions, then here, and ends it from here.
Dialog mainLauncher()
{
    return launcherOf(
        desk(), {switchTo("功能", "apps", "funiomeb2_fun"), Button{"結束", closeAndEnd}.icon("power_settings_new")});
}

// The middle of the chain, with a way to either side.
Dialog functionLauncher()
{
    return launcherOf(functions(),
                      {switchTo("櫃檯", "storefront", "funiomeb2_main"), switchTo("報表", "print", "funiomeb2_prt")});
}

Dialog printLauncher()
{
    return launcherOf(reports(), {switchTo("功能", "apps", "funiomeb2_fun")});
}

} // namespace

// Gives the same charts as the launchers, built afresh at each call and keyed by the names under
// which addEditionLaunchers registers them. A launcher added or renamed there needs the same
// change here.
std::map<QString, FlowChart> memberEditionFlows()
{
    return {{"funiomeb2", everything()},
            {"funiomeb2_main", desk()},
            {"funiomeb2_fun", functions()},
            {"funiomeb2_prt", reports()}};
}

// The switchTo buttons open these launchers by name, so a changed name must be changed there too.
void addEditionLaunchers(Registry& registry)
{
    registry.add("funiomeb2", singleLauncher);
    registry.add("funiomeb2_main", mainLauncher);
    registry.add("funiomeb2_fun", functionLauncher);
    registry.add("funiomeb2_prt", printLauncher);
}

} // namespace kesta
