/*
 * Makes the fields and buttons that screens for charges, refunds and payments share. The desk
 * buttons do no work of their own but press the bar's buttons by name, so a desk's screen needs a
 * bar with "savebtn", "abortbtn" and "closebtn". The batch buttons run the caller's save or quit
 * directly.
 */
#include "framework/screens/fee_controls.h"

#include "framework/controls/layout.h"
#include "framework/controls/references.h"
#include "framework/screens/screen.h"

namespace kesta {

Field feeAmount(const Site& site, Field field)
{
    return field.amount().decimals(site.settings()[setting::cashDecimals]);
}

Element searchableMember(const TextColumn& code, Hook left)
{
    const auto search = [&code](Screen& screen) {
        // A search that was quit or gave an empty code leaves the typed code alone; the focus
        // returns to it in each case.
        if (const auto found = screen.choose("ctmsfmt2"); found && !found->isEmpty())
            screen[code] = *found;
        screen.focus(code);
    };
    return Horizontal{
        Code{"會員代號", code, reference::member()}.left(std::move(left)),
        Button{"", search}
            .name("searchmember")
            .icon("person_search")
            .tip("按此鈕可查詢客戶資料")
            .whileEditing()
            .unchecked(),
        Stretch{},
    };
}

Button endButton()
{
    const auto end = [](Screen& screen) {
        // The order matters: the bar's Close works in view mode, so the edit has to be undone
        // first.
        screen.press("abortbtn");
        screen.press("closebtn");
    };
    return Button{"結束作業", end}.name("finishbtn").icon("exit_to_app").unchecked();
}

Button confirmButton(QString caption)
{
    const auto save = [](Screen& screen) { screen.press("savebtn"); };
    return Button{std::move(caption), save}.name("confirmbtn").icon("save").look(Button::Look::Primary).whileEditing();
}

Button batchSaveButton(Hook save)
{
    return Button{"存檔\\<S", std::move(save)}.name("savebtn").icon("save").tip("存檔").look(Button::Look::Primary);
}

Button batchQuitButton()
{
    const auto quit = [](Screen& screen) { screen.quit(); };
    return Button{"結束\\<Q", quit}.name("quitbtn").icon("exit_to_app").tip("結束").unchecked();
}

} // namespace kesta
