/*
 * Asks which pages to print and turns the answer into a pair of page numbers. askPageRange takes
 * free text and leaves the reading of it to parsePageRange; getpageno uses two number boxes and
 * puts them in order itself. Both return an empty optional when the dialog is cancelled, which a
 * caller must keep apart from the pair {0, 0}. A button that runs a site's own script is made here
 * too.
 */
#include "framework/printing/printer_setup.h"

#include "framework/library/site.h"
#include "framework/printing/dialog_parts.h"
#include "framework/screens/script_library.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/script/script_engine.h"

#include <QtWidgets>

namespace kesta {

namespace {

QString windowTitle(const Site& site)
{
    return site.text("列印頁數選擇視窗", "Print pages to select");
}

void addPrintButtons(SmallDialog& dialog, QLayout* contents)
{
    dialog.compose(contents, makeButton("Command1", "確定列印\\<G", "print"), makeButton("Command2", "取消列印\\<C"));
}

} // namespace

std::pair<int, int> parsePageRange(const QString& text)
{
    // A part that reads as 0 is filled in below: "5" gives 5 to 5, "-7" gives 1 to 7, and "20-1"
    // is turned round to 1 to 20. Two zeros are returned as {0, 0}, the answer for text that names
    // no page.
    int first = Decimal::parseLeading(text.section(u'-', 0, 0)).toInt();
    int last = Decimal::parseLeading(text.section(u'-', 1, 1)).toInt();
    if (first == 0 && last == 0)
        return {0, 0};
    first = std::max(first, 1);
    last = last == 0 ? first : last;
    return std::minmax(first, last);
}

std::optional<std::pair<int, int>> askPageRange(Site& site, QWidget* parent)
{
    constexpr int digits = 5;
    SmallDialog dialog(parent, "getppage", windowTitle(site));
    auto* form = new QFormLayout;
    const QLineEdit* scope = addPageScope(*form, "頁數", "請輸入頁數範圍   [例: 1-20]", digits, "1-100");
    addPrintButtons(dialog, form);
    if (!dialog.ask())
        return {};
    // A disabled box counts as empty text, whatever was typed in it.
    return parsePageRange(scope->isEnabled() ? scope->text() : QString());
}

std::optional<std::pair<int, int>> getpageno(Site& site, QWidget* parent, int pages)
{
    constexpr int highestPage = 9999;
    constexpr int places = 5;
    SmallDialog dialog(parent, "getpageno", windowTitle(site));
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(site.text("總頁數:", "Total pages:") + QString::number(pages)));
    const auto addBox = [&](const char* name, const QString& caption, int page) {
        auto* box = new QSpinBox;
        box->setObjectName(name);
        box->setRange(0, highestPage);
        // QSpinBox holds a value within its range, so a report of more than 9999 pages starts with
        // 9999 here.
        box->setValue(page);
        line->addWidget(new QLabel(caption));
        line->addWidget(box);
        return box;
    };
    const QSpinBox* from = addBox("lnBegpageno", site.text("列印頁數:從", "Print page:From"), 1);
    const QSpinBox* to = addBox("lnEndpageno", site.text(" 至", " to"), pages);
    addPrintButtons(dialog, line);
    if (!dialog.ask())
        return {};
    // Numbers the wrong way round are not refused: 8 to 3 is announced and returned as 3 to 8.
    if (from->value() <= to->value())
        return std::pair(from->value(), to->value());
    site.prompter().msgbox(site.text("S頁數起迄輸入錯誤,電腦自動調整為從%1 至 %2",
                                     "Spage number input error,computer automatically replace from%1 to %2")
                               .arg(to->value(), places)
                               .arg(from->value(), places));
    return std::pair(to->value(), from->value());
}

QPushButton* udfbtn(Site& site, const QString& name, const QString& caption)
{
    QPushButton* button = makeButton(name, caption);
    // The button is the connection's context, so the handler goes when the button does; site is
    // held by reference and must outlive it. The button's name and window are read at the click,
    // so it can be placed in a window after it is made.
    QObject::connect(button, &QPushButton::clicked, button, [&site, button] {
        const QString program = button->objectName() + "_click";
        try {
            QString path = site.folder().search(program + scriptExtension);
            if (path.isEmpty())
                path = findFile(site.folder().programs(), program + scriptExtension);
            // Thrown so that a script not found ends in the same message as one that fails while
            // running.
            if (path.isEmpty())
                throw Error(program);
            // The engine lasts for one click.
            ScriptEngine engine;
            defineLibrary(engine, site);
            engine.expose("thisform", *button->window());
            engine.runFile(path, site.folder().stored(path));
        } catch (const Error& failure) {
            // Whether it is missing or fails inside, the site is told to write it; where no program can run, why too.
            const QString cause = causeToShow(failure, false);
            site.prompter().msgbox("W程式檔" + program + "未建立,請先建立!" +
                                   (cause.isEmpty() ? QString() : '\n' + cause));
        }
    });
    return button;
}

} // namespace kesta
