/*
 * Builds a keypad dialog whose buttons rewrite one text field; the text becomes a number for the
 * +1 and -1 keys and when the dialog is accepted.
 */
#include "framework/screens/screens.h"
#include "tickets/screens/tickets_screens.h"

namespace kesta {

namespace {

const TextColumn shown{"qtytext", 12};

Decimal valueOf(const QString& text)
{
    return Decimal::parseLeading(text.trimmed());
}

Hook change(std::function<QString(const QString&)> next)
{
    // The result is cut to the 12 characters of the column, so a digit pressed on a full field has
    // no effect. The caret goes to the end, where typing continues.
    return [next](Screen& screen) {
        screen[shown] = next(screen[shown].trimmed()).left(12);
        screen.focus(shown.name(), Screen::Caret::AtEnd);
    };
}

Button key(const QString& caption, Hook action, const QString& name)
{
    return Button{caption, std::move(action)}.name(name).mouseOnly();
}

// clang-format off
/// A keypad for a quantity, which starts with the Decimal in `arguments.more` and hands one back there: what was
/// entered, 0 for nothing above 0, and 1 on 取消.
Dialog quantityKeypad(const Opening& opening)
{
    // The pointer form of any_cast gives null when the argument is absent or of another type, and
    // the keypad then starts at 0 instead of throwing.
    const auto* start = std::any_cast<Decimal>(&opening.arguments.more);
    const QString startText = start ? start->rounded(0).toString(0) : QString("0");
    const auto digit = [](int value) {
        const QString text = QString::number(value);
        return key(text, change([text](const QString& shownText) { return shownText + text; }), "key" + text);
    };
    const auto answer = [](Decimal value) {
        return [value](Screen& screen) {
            screen.result().more = value;
            screen.accept();
        };
    };
    return {
        .caption = "數量輸入視窗",
        .form = Vertical{
            Form{Field{"數量", shown}.initial(startText).width(12)},
            Horizontal{digit(7), digit(8), digit(9)},
            Horizontal{digit(4), digit(5), digit(6)},
            Horizontal{digit(1), digit(2), digit(3)},
            Horizontal{
                digit(0),
                key("Backspace", change([](const QString& text) { return text.left(text.size() - 1); }), "backspace"),
            },
            Horizontal{
                key("+1", change([](const QString& text) { return (valueOf(text).truncated() + 1).toString(0); }), "plus"),
                key("-1", change([](const QString& text) {
                    // The fraction is dropped before the step and the result stops at 0: 2.5 gives
                    // 1, while 1 and 0 both give 0.
                    const Decimal less = valueOf(text).truncated() - 1;
                    return less > Decimal() ? less.toString(0) : QString("0");
                }), "minus"),
            },
        },
        .accept = [](Screen& screen) -> Verdict {
            // Unlike the step keys, this keeps a fraction, so 2.5 is handed back as 2.5; a
            // negative entry becomes 0.
            const Decimal value = valueOf(screen[shown]);
            screen.result().more = value > Decimal() ? value : Decimal();
            return {};
        },
        .quit = answer(1),
        .quitCaption = "取消",
        .window = {.helpTopic = ""},
    };
}
// clang-format on

} // namespace

void addQuantityKeypad(Registry& registry)
{
    registry.add("qtyadd", quantityKeypad);
}

} // namespace kesta
