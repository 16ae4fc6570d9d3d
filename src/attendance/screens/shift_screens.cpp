// class2: the keypad login at a change of shift, made for a touch screen; seekpossch picks the shift.

#include "attendance/rules/shift_login.h"
#include "attendance/screens/attendance_screens.h"
#include "framework/screens/screens.h"
#include "schema/kd/codes.h"

namespace kesta {

namespace {

// The keys of the pad work on whichever field was entered last: entering a field points the shared
// Keypad at its column, and a key then edits that column's value on the screen and puts the caret
// back. On OK, takeOverDesk checks the account and password, and the screen's result carries the
// key it gives together with the chosen shift. The screen that opened the login reads both from
// there.
const TextColumn account{"userno", 20};
const TextColumn password{"password", 20};
const TextColumn shift{"schno", 10};
const TextColumn targetName{"target", 10};
const TextColumn letter{"letter", 1};

struct Keypad {
    // Starts at the account, in step with the caption and the focus that the dialog sets when it
    // opens.
    const TextColumn* target = &account;
};

using Key = std::function<void(Screen&, QString&)>;

// The target is looked up when the key is pressed, not when the button is made, so one button
// serves all three fields. The press function gets the field's value by reference and edits it in
// place.
Button key(const QString& caption, const std::shared_ptr<Keypad>& pad, Key press)
{
    return Button{caption,
                  [pad, press](Screen& screen) {
                      press(screen, screen[*pad->target]);
                      // Pressing a button takes the user out of the field; this leads back to it,
                      // with the caret behind the character just added.
                      screen.focus(pad->target->name(), Screen::Caret::AtEnd);
                  }}
        .name("key" + caption)
        .mouseOnly();
}

Button typing(const QString& caption, const std::shared_ptr<Keypad>& pad, const QString& typed)
{
    return key(caption, pad, [typed](Screen&, QString& value) { value += typed; });
}

// Unlike typing, this trims the value first, so that the sign follows the text directly: "ab " and
// "@" give "ab@".
Button appending(const QString& caption, const std::shared_ptr<Keypad>& pad, const QString& sign)
{
    return key(caption, pad, [sign](Screen&, QString& value) { value = value.trimmed() + sign; });
}

// The letter shown on the screen is carried from one press to the next. stepLetter gets it with
// the field's value and returns both anew; if none is shown, it starts from A.
Button stepping(const QString& caption, const std::shared_ptr<Keypad>& pad, int step)
{
    return key(caption, pad, [step](Screen& screen, QString& value) {
        const auto [text, shown] = stepLetter(value, screen[letter].isEmpty() ? QChar(u'A') : screen[letter][0], step);
        value = text;
        screen[letter] = QString(shown);
    });
}

// clang-format off
Dialog shiftLogin()
{
    auto pad = std::make_shared<Keypad>();
    const auto targets = [pad](const TextColumn& column, const QString& caption) {
        // The column is captured by reference and its address is kept in the Keypad, so it must
        // outlive the dialog. The constants at the top of the file do.
        return [pad, &column, caption](Screen& screen) {
            pad->target = &column;
            screen[targetName] = caption;
        };
    };
    const auto pickShift = [](Screen& screen) {
        // A cancelled or blank choice leaves the shift as it was, and the focus returns to the
        // field either way.
        if (const auto code = screen.choose("seekpossch"); code && !code->trimmed().isEmpty())
            screen[shift] = *code;
        screen.focus(shift);
    };
    const auto accept = [](Screen& screen) -> Verdict {
        // A refusal goes back as the verdict before anything is written to the result.
        const auto taken = takeOverDesk(screen.site(), screen[account], screen[password]);
        if (taken.refused())
            return taken.refusal();
        screen.result().key = *taken;
        // The row is made with the shift's column alone. The entry monitor asks whether the row
        // has that column before it reads the shift.
        screen.result().row = Row(Columns{possch.schno});
        screen.result().row[possch.schno] = screen[shift].trimmed();
        return {};
    };
    Elements rows;
    Elements row;
    for (const QString& caption : QStringList{"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "－"}) {
        // The dash key shows a full-width sign but types an ordinary hyphen.
        row.push_back(typing(caption, pad, caption == "－" ? "-" : caption));
        // The twelve captions make four lines of three. A line is added only once it is full, so
        // with thirteen captions the last would not appear.
        if (row.size() == 3) {
            rows.push_back(Horizontal{row});
            row.clear();
        }
    }
    // Chopping an empty value changes nothing, so the key can be pressed at any time.
    rows.push_back(Horizontal{
        key("←", pad, [](Screen&, QString& value) { value.chop(1); }),
        appending("@", pad, "@"), appending(":", pad, ":")});
    // The A key adds the letter shown on the screen, which need not be an A: after A+ and A- have
    // changed it, the key adds the changed one.
    rows.push_back(Horizontal{
        key("A", pad, [](Screen& screen, QString& value) { value = value.trimmed() + (screen[letter].isEmpty() ? "A" : screen[letter]); }),
        stepping("A+", pad, 1), stepping("A-", pad, -1)});
    rows.push_back(Horizontal{key("清除", pad, [](Screen&, QString& value) { value.clear(); })});
    return {
        .caption = "人員刷卡確認視窗",
        .form = Horizontal{
            Form{
                Field{"人員帳號", account}.width(12).entered(targets(account, "人員帳號")), br,
                Field{"人員密碼", password}.secret().width(12).entered(targets(password, "人員密碼")), br,
                Field{"班別", shift}.width(10).entered(targets(shift, "班別")).picked(pickShift),
                Button{"班別", pickShift}.name("pickshift").icon("schedule").mouseOnly(), br,
                Field{"輸入欄位", targetName}.readOnly().width(10), Field{"字母", letter}.readOnly().width(2),
            },
            Vertical{rows},
        },
        .accept = accept,
        .okCaption = "確定",
        .quitCaption = "取消",
        .opened = [](Screen& screen) {
            // Set by hand to match the Keypad's initial target, so that the caption names the
            // right field from the start.
            screen[targetName] = "人員帳號";
            screen[letter] = "A";
            screen.focus(account);
        },
        .window = {.placement = Placement::Dialog},
    };
}

Lookups shiftLookups()
{
    return {
        .key = possch.schno,
        .picker = {"班別選擇視窗", {Field{"班別代號", possch.schno}, Field{"班別名稱", possch.schname},
                                    Field{"起始時間", possch.scbdate}, Field{"結束時間", possch.scedate}}},
        .pickerRows = [](const Arguments&) { return from(possch).orderBy({possch.schno}); },
    };
}
// clang-format on

} // namespace

void addShiftScreens(Registry& registry)
{
    registry.add("class2", shiftLogin);
    // pickShift opens the picker by this name, so the two must stay the same.
    addLookups(registry, {.picker = "seekpossch"}, shiftLookups);
}

} // namespace kesta
