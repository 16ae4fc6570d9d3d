/*
 * Builds the buttons that bars and dialog feet share, so that a command has the same name, icon
 * and wording on each screen that takes it from here. commandButton looks the command up in one
 * table and adds its right and the mode in which it works; the other functions set up a Button
 * with an action of their own. bar only holds its elements, and makes widgets of them when its
 * build is called with a screen and a parent. The names matter beyond looks, as screens declare
 * their main button and press buttons by them.
 */
#include "framework/screens/bars.h"

#include "framework/controls/layout.h"
#include "framework/controls/picks.h"
#include "framework/controls/theme.h"
#include "framework/printing/adjust_window.h"
#include "framework/screens/help.h"
#include "framework/screens/screen.h"
#include "platform/devices/desktop.h"

#include <QtWidgets>

namespace kesta {

namespace {

// The Chinese caption and tip come before the English pair. Where no right is given, as for Close,
// Save and Undo, commandButton asks for none.
struct CommandTexts {
    const char *name, *icon, *caption, *tip, *englishCaption, *englishTip;
    std::optional<Right> right = {};
};

// The table is built at the first call and kept. A command without a row makes at() throw, so a
// new enumerator needs its row here too.
const CommandTexts& textsOf(Command command)
{
    // clang-format off
    static const std::map<Command, CommandTexts> texts{
        {Command::New,      {"newbtn",   "add_box",       "新增\\<A", "新增", " New\\<A", "new data", Right::New}},
        {Command::Find,     {"seabtn",   "search",        "查詢\\<R", "查詢", "Read\\<R", "Look for data", Right::Find}},
        {Command::Edit,     {"editbtn",  "edit",          "修改\\<E", "修改", "Edit\\<E", "Edit data", Right::Edit}},
        {Command::Delete,   {"delbtn",   "delete",        "刪除\\<D", "刪除", " Del\\<D", "delete data", Right::Delete}},
        {Command::Close,    {"closebtn", "exit_to_app",   "離開\\<C", "離開", "Quit\\<C", "Quit"}},
        {Command::Save,     {"savebtn",  "save",          "存檔\\<S", "存檔", "Save\\<S", "Save data"}},
        {Command::Undo,     {"abortbtn", "undo",          "還原\\<U", "放棄", "Undo\\<U", "abort data"}},
        {Command::Print,    {"prnbtn",   "print",         "列印\\<P", "列印", "Print\\<P", "Print", Right::Print}},
        {Command::Adjust,   {"showbtn",  "tune",          "調整\\<O", "劃面及報表調整功能", "Modi\\<O", "Modify the layout", Right::Adjust}},
        {Command::First,    {"topbtn",   "first_page",    "首筆\\<I", "最前一筆", " Top\\<I", "Top data"}},
        {Command::Previous, {"backbtn",  "chevron_left",  "上筆\\<J", "上筆", "Back\\<J", "Back data"}},
        {Command::Next,     {"nextbtn",  "chevron_right", "下筆\\<K", "下筆", "Next\\<K", "Next data"}},
        {Command::Last,     {"endbtn",   "last_page",     "尾筆\\<L", "最後一筆", " End\\<L", " End data"}},
        {Command::Browse,   {"browbtn",  "list_alt",      "瀏灠\\<M", "瀏灠", "Brow\\<M", "Brower data"}},
    };
    // clang-format on
    return texts.at(command);
}

// The box is 9 pixels wide with the line inside it. The bar sets no spacing, so this width is the
// whole gap between two groups of buttons.
QWidget* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::VLine | QFrame::Plain);
    line->setFixedSize(9, 32);
    setTextColour(*line, colour::line);
    return line;
}

} // namespace

Button commandButton(const Site& site, Command command, Hook action, const QString& caption)
{
    // A caption from the caller stands in for the table's in either language; the name, icon, tip
    // and right stay those of the command.
    const CommandTexts& texts = textsOf(command);
    Button button{caption.isEmpty() ? site.text(texts.caption, texts.englishCaption) : caption, std::move(action)};
    button.name(texts.name).icon(texts.icon).tip(site.text(texts.tip, texts.englishTip)).look(Button::Look::Bar);
    if (texts.right)
        button.needs(*texts.right);
    if (command == Command::Undo)
        button.unchecked();
    // A save reads again the names of the tables that it writes, and those of codes that it changes; the others
    // stand as the clerk's last key left them.
    if (command == Command::Save)
        button.keepsNames();
    // Save and Undo work while editing, the other twelve while viewing. So Close cannot be used
    // during an edit until a save or an undo has brought the screen back to view mode.
    return command == Command::Save || command == Command::Undo ? button.whileEditing() : button.whileViewing();
}

Button adjustButton(const Site& site)
{
    // The name and captions are read from the screen at the click, so making the button takes
    // nothing but the site.
    const auto adjust = [](Screen& screen) {
        openAdjustWindow(screen.site(), &screen,
                         {.screenId = screen.name(),
                          .screenCaption = screen.caption(),
                          .windowCaption = screen.options().adjustCaption});
    };
    // Read once, when the button is made: a change of the setting reaches the screens that are
    // built after it.
    const bool offered = !site.settings()[setting::hideAdjustButtons];
    return commandButton(site, Command::Adjust, adjust).visibleIf(offered).enabledIf(offered);
}

Element helpStrip(const Site& site)
{
    // Sets what the three signs have in common. Unlike the command buttons they are given neither
    // a right nor a mode.
    const auto tool = [](const char* name, const char* icon, QString caption, QString tip, Hook action) {
        return Button{caption, action}.name(name).icon(icon).tip(tip).look(Button::Look::Sign).unchecked().mouseOnly();
    };
    const auto calculate = [](Screen& screen) {
        if (!screen.site().desktop().openCalculator())
            screen.msgbox(screen.site().text("W找不到計算機程式", "WNo calculator program was found"));
    };
    return bar({
        tool("cacul", "calculate", "計算\\<X", site.text("計算機", "Calculator"), calculate),
        tool("cale", "calendar_today", "日曆\\<Y", site.text("萬年曆", "Calendar"),
             [](Screen& screen) { pickDate(screen, screen.site(), {}); }),
        tool("qxhelp", "help_outline", "說明\\<Z", site.text("操作說明", "Help"),
             [](Screen& screen) { showHelp(screen, screen.options().helpTopic); }),
    });
}

namespace {

/// Made in its parent, and its buttons in it.
struct Bar {
    Elements buttons;

    // The layout has no margins and no spacing, so the buttons touch unless a divider stands
    // between them. Each is made with the new widget as its parent, and is deleted with it.
    Built build(Screen& screen, QWidget* parent) const
    {
        auto* widget = new QWidget(parent);
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins({});
        row->setSpacing(0);
        for (const Element& button : buttons)
            row->addWidget(button.isEmpty() ? divider(widget) : whole(screen.make(button, widget), widget), 0,
                           Qt::AlignVCenter);
        return {.body = widget};
    }
};

} // namespace

Element bar(Elements buttons)
{
    return Bar{std::move(buttons)};
}

// A caption given by the caller changes the wording alone: the name stays "okbtn", by which
// dialogs and list windows declare their main button.
Button okButton(const Site& site, Hook action, const QString& caption)
{
    return Button{caption.isEmpty() ? site.text("確定", "OK") : caption, std::move(action)}
        .name("okbtn")
        .icon("check")
        .look(Button::Look::Primary);
}

// The name "quitbtn" is what dialogs and list windows declare as their Escape button, so it must
// stay the same whatever the caption says.
Button quitButton(const Site& site, Hook action, const QString& caption)
{
    return Button{caption.isEmpty() ? site.text("離開", "Quit") : caption, std::move(action)}
        .name("quitbtn")
        .icon("close")
        .unchecked();
}

} // namespace kesta
