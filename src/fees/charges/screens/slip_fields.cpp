#include "fees/charges/screens/slip_fields.h"

namespace kesta {

Field feeAmount(const Site& site, Field field)
{
    return field.amount().decimals(site.settings()[setting::cashDecimals]);
}

Element searchableMember(const TextColumn& code)
{
    const auto search = [&code](Screen& screen) {
        if (const auto found = screen.choose("ctmsfmt2"))
            screen[code] = *found;
        screen.focus(code);
    };
    return Horizontal{
        Code{"會員代號", code, reference::member()},
        Button{"", search}.name("searchmember").icon("search").tip("按此鈕可查詢客戶資料").whileEditing().unchecked(),
        Stretch{},
    };
}

Field memberNameOf(const TextColumn& code)
{
    return Shown{"名　　稱", reference::member(), code}.width(20);
}

Field memberPhoneOf(const TextColumn& code)
{
    return Shown{"電　　話", ctm.tel1, ctm.ctmno, code};
}

Hook forGivenMember(const TextColumn& code)
{
    return [&code](Screen& screen) { screen[code] = screen.arguments().member.trimmed(); };
}

Button endButton()
{
    const auto end = [](Screen& screen) {
        screen.press("abortbtn");
        screen.press("closebtn");
    };
    return Button{"結束作業", end}.name("endbtn").icon("exit_to_app").unchecked();
}

Button confirmButton(QString caption)
{
    const auto save = [](Screen& screen) { screen.press("savebtn"); };
    return Button{std::move(caption), save}.name("confirmbtn").icon("save").look(Button::Look::Primary).whileEditing();
}

} // namespace kesta
