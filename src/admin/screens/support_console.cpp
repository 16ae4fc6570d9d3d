#include "admin/screens/support_console.h"

#include "admin/rules/data_maintenance.h"
#include "admin/screens/maintenance_procedures.h"
#include "framework/library/server_helpers.h"
#include "framework/screens/screens.h"
#include "framework/screens/script_library.h"
#include "platform/core/text.h"
#include "platform/script/script_engine.h"

namespace kesta {

namespace {

const TextColumn choiceBox{"choice", 1};
const NumberColumn positionBox{"position", 3};
const TextColumn characterBox{"character", 1};
const TextColumn nameBox{"variable", 30};
const TextColumn valueBox{"value"};
const TextColumn secretBox{"secret"};
const TextColumn commandBox{"command", 250};
const TextColumn folderBox{"folder"};
const TextColumn serverBox{"server"};
const TextColumn databaseBox{"dbc"};
const TextColumn userBox{"uid"};
const TextColumn passwordBox{"pwd"};

constexpr int lastPosition = 400;
constexpr int wideBox = 44;
constexpr int narrowBox = 15;

struct Bilingual {
    QString chinese;
    QString english;

    QString in(const Screen& screen) const { return screen.site().text(chinese, english); }
};

/// A conversation: one question is on screen at a time, and Enter hands its answer to the next step.
class Console {
public:
    explicit Console(const Site& site) : statements_(site) {}

    /// The boxes of the present question.
    Columns asked{choiceBox};

    void backToMenu(Screen& screen, const QString& shown = "0")
    {
        for (const TextColumn* box : {&nameBox, &valueBox, &secretBox, &commandBox, &serverBox, &userBox, &passwordBox})
            screen[*box].clear();
        ask(screen, choiceBox, shown);
    }

    void leave(Screen& screen)
    {
        screen.abandonEditing();
        if (holds(asked, choiceBox))
            screen.quit();
        else
            backToMenu(screen);
    }

    void choose(Screen& screen)
    {
        const QString key = screen[choiceBox].trimmed().toUpper();
        if (key == "0") {
            screen.accept();
        } else if (key == "A" || key.toInt() > 0) {
            group_ = key.toInt();
            ask(screen, positionBox, 1);
        } else if (key == "B") {
            ask(screen, nameBox, "");
        } else if (key == "C") {
            ask(screen, commandBox, "");
        } else if (key == "G") {
            ask(screen, folderBox, screen.settings()[setting::temporaryFolder]);
        } else if (key == "J") {
            screen[databaseBox] = "LUMBRA";
            askPair(screen, serverBox, databaseBox);
        } else if (key == "K") {
            screen.site().settings().set(setting::askPageRange, true);
            save(screen, {"頁數選擇設定完成", "Pages to select settings to complete"});
        } else {
            ask(screen, choiceBox, key);
        }
    }

    void takePosition(Screen& screen)
    {
        if (screen[positionBox] < 1 || screen[positionBox] > lastPosition)
            return ask(screen, positionBox, screen[positionBox]);
        ask(screen, characterBox, screen.settings().stored(place(screen)));
    }

    void takeCharacter(Screen& screen)
    {
        screen.site().settings().storeExactly(place(screen), screen[characterBox]);
        screen.site().settings().save();
        screen.site().prompter().show({.text = "參數設定完成", .title = "訊息視窗"});
        backToMenu(screen);
    }

    void takeName(Screen& screen)
    {
        const QString name = screen[nameBox].trimmed().toLower();
        if (name.isEmpty())
            return screen.accept();
        if (name == setting::smtpPassword.name || name == setting::singleAccountPassword.name)
            return ask(screen, secretBox, "");
        if (const auto value = screen.settings().named(name))
            return ask(screen, valueBox, value->trimmed());
        screen.msgbox(Bilingual{"W沒有可設定的變數 ", "WNo such variable: "}.in(screen) + name);
    }

    void takeValue(Screen& screen)
    {
        const bool secret = holds(asked, secretBox);
        const QString value = screen[secret ? secretBox : valueBox].trimmed();
        // A secret is never shown, so an empty box has not been emptied on purpose.
        if (secret && value.isEmpty())
            return backToMenu(screen);
        if (screen.site().settings().setNamed(screen[nameBox], value))
            save(screen, {"變數設定完成", "Completion variable set"});
        else
            screen.msgbox(Bilingual{"W此變數不能設為這個值", "WThe variable cannot take this value"}.in(screen));
    }

    void takeCommand(Screen& screen)
    {
        if (isBlank(screen[commandBox]))
            return backToMenu(screen, "C");
        screen.focus(commandBox);
        if (const QString result = script(screen).evaluate(screen[commandBox], "指令").toString();
            !result.isEmpty() && !screen.isClosed())
            screen.msgbox(u'S' + result);
    }

    void takeFolder(Screen& screen)
    {
        screen.site().settings().set(setting::temporaryFolder, screen[folderBox].trimmed());
        save(screen, {"暫存檔路徑設定完成", "Temp file path set complete"});
    }

    void takeServer(Screen& screen) { askPair(screen, userBox, passwordBox); }

    void takeLogin(Screen& screen)
    {
        if (isBlank(screen[serverBox]))
            return screen.accept();
        screen.msgbox(Bilingual{"C連結登入SQL SERVER 中...........", "CConnect SQL SERVER............"}.in(screen));
        const QString address = serverAddress(screen[serverBox].trimmed(), screen[databaseBox].trimmed(),
                                              screen[userBox].trimmed(), screen[passwordBox].trimmed());
        backToMenu(screen);
        try {
            connection_.emplace(Location{.url = address}, containers());
        } catch (const Error& failure) {
            screen.msgbox(
                Bilingual{"S通道無法建立,測試失敗\n", "Sconnection can not be established,Test fails\n"}.in(screen) +
                failure.message());
            return;
        }
        screen.msgbox(Bilingual{"S通道測試成功", "SConnection test is successful"}.in(screen));
    }

private:
    void ask(Screen& screen, const Column& box, const Value& shown)
    {
        asked = {box};
        screen.set(box, shown);
        screen.refresh();
        screen.focus(box);
    }

    void askPair(Screen& screen, const Column& first, const Column& second)
    {
        ask(screen, first, "");
        asked.push_back(second);
    }

    void save(Screen& screen, const Bilingual& done)
    {
        screen.site().settings().save();
        screen.msgbox(u'S' + done.in(screen));
        backToMenu(screen);
    }

    setting::Place place(Screen& screen) const { return {group_, screen[positionBox].toInt()}; }

    ScriptEngine& script(Screen& screen)
    {
        if (script_.isStarted())
            return script_;
        defineLibrary(script_, screen.site());
        defineMaintenanceProcedures(script_, screen);
        defineSql(script_, "sql", std::bind_front(&TypedStatements::run, &statements_));
        defineSql(script_, "sqlexec", [this](const QString& statement, const std::vector<Value>& values) {
            if (!connection_)
                throw Error("請先以 [J] 建立通道");
            return runSql(*connection_, statement, values);
        });
        script_.defineVariable(
            "_xconnectionid", [this] { return connection_ ? 1 : -1; }, [](const Value&) {});
        return script_;
    }

    int group_ = 1;
    TypedStatements statements_;
    std::optional<Database> connection_;
    ScriptEngine script_;
};

using SharedConsole = std::shared_ptr<Console>;
using Step = void (Console::*)(Screen&);

/// The language can be switched from the console itself, so its texts are worked out at each drawing.
Label label(Bilingual wording)
{
    return Label{Compute([wording](Screen& screen) { return Value(wording.in(screen)); })};
}

Element question(const SharedConsole& console, const Element& prompt, Field box, Step step = nullptr)
{
    const Hook answer = [console, step](Screen& screen) {
        if (screen.finishEditing())
            std::invoke(step, *console, screen);
    };
    if (step)
        box.onKey(Qt::Key_Return, answer).onKey(Qt::Key_Enter, answer);
    return When{[console, column = box->column](Screen&) { return holds(console->asked, *column); },
                Horizontal{prompt, box}};
}

Element questions(const SharedConsole& console)
{
    const Label newValue{Compute([](Screen& screen) {
        return Value(screen[nameBox].trimmed() + Bilingual{"改為:", "Replaced:"}.in(screen));
    })};
    return Horizontal{
        question(console, label({"功能選擇<0->K>:", "function select<0->K>:"}), Field{"", choiceBox}.initial("0"),
                 &Console::choose),
        question(console, label({"輸入參數<1-400>:", "Input parameters<1-400>:"}), Field{"", positionBox},
                 &Console::takePosition),
        question(console, label({"改為:", "Replaced:"}), Field{"", characterBox}, &Console::takeCharacter),
        question(console, label({"輸入變數名稱:", "Enter variable name:"}), Field{"", nameBox}, &Console::takeName),
        question(console, newValue, Field{"", valueBox}.width(wideBox), &Console::takeValue),
        question(console, newValue, Field{"", secretBox}.width(wideBox).secret(), &Console::takeValue),
        question(console, label({"指令:", "Command:"}), Field{"", commandBox}.width(wideBox + narrowBox),
                 &Console::takeCommand),
        question(console, label({"暫存檔案路徑改為:", "Temp file path to:"}), Field{"", folderBox}.width(wideBox),
                 &Console::takeFolder),
        question(console, Label{"Server:"}, Field{"", serverBox}.width(narrowBox)),
        question(console, Label{"Dbc:"}, Field{"", databaseBox}.width(narrowBox), &Console::takeServer),
        question(console, Label{"Uid:"}, Field{"", userBox}.width(narrowBox)),
        question(console, Label{"Pwd:"}, Field{"", passwordBox}.width(narrowBox).secret(), &Console::takeLogin),
        Stretch{},
    };
}

/// As wide as the longest question needs, not as all of them would be side by side.
Element sharedLine(const Element& questions)
{
    return Custom{[questions](Screen& screen) {
        constexpr int characters = 80;
        QWidget* line = whole(questions.make(screen));
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        line->setMinimumWidth(line->fontMetrics().horizontalAdvance(u'0') * characters);
        return line;
    }};
}

Element menu()
{
    constexpr size_t columns = 3;
    std::vector<std::pair<QString, Bilingual>> choices{{"1", {"設定參數", "set param"}}};
    for (const QChar key : QString("23456789A")) {
        const QChar group = key.isDigit() ? key : u'0';
        choices.push_back({key, {QString("設定參數") + group, QString("set param") + group}});
    }
    choices.insert(choices.end(), {{"B", {"設定變數", "set var"}},
                                   {"C", {"執行指令", "run command"}},
                                   {"G", {"暫存路徑", "temp path"}},
                                   {"J", {"Sql通道測試", "Sql conn test"}},
                                   {"K", {"選擇頁數", "Select page"}},
                                   {"0", {"結束作業", "quit"}}});
    std::array<Elements, columns> lists;
    for (size_t place = 0; const auto& [key, caption] : choices)
        lists[place++ / (choices.size() / columns + 1)].push_back(
            label({"[" + key + "]." + caption.chinese, "[" + key + "]." + caption.english}));
    return Horizontal{Vertical(lists[0]), Stretch{}, Vertical(lists[1]), Stretch{}, Vertical(lists[2]), Stretch{}};
}

Value footer(Screen& screen)
{
    const QDateTime now = screen.site().clock().now();
    return Bilingual{"系統日期:%1    時間:%2", "System date:%1    time:%2"}.in(screen).arg(now.toString("yyyyMMdd"),
                                                                                           now.toString("HH:mm:ss"));
}

} // namespace

Dialog supportConsole(const Opening& opening)
{
    const auto console = std::make_shared<Console>(opening.site);
    return {
        .form = Vertical{menu(), sharedLine(questions(console))},
        .quit = [console](Screen& screen) { console->leave(screen); },
        .foot = Dialog::Foot::Quit,
        .buttons = {Label{Compute(footer)}},
        .opened =
            [](Screen& screen) {
                screen.onRefresh([&screen] {
                    screen.setCaption(Bilingual{"參數設定管理系統", "Parameter settings management system"}.in(screen));
                });
            },
        .window = {.adjustable = false},
    };
}

} // namespace kesta
