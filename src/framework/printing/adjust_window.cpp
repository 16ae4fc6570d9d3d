#include "framework/printing/adjust_window.h"

#include "framework/controls/caption.h"
#include "framework/controls/theme.h"
#include "framework/library/site.h"
#include "framework/printing/dialog_parts.h"
#include "framework/printing/file_editor.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/script/script_engine.h"

#include <QtWidgets>

namespace kesta {

namespace {

void adjustProgram(Site& site, QWidget* parent, const QString& program, const QString& missing)
{
    const QString fileName = program + scriptExtension;
    const QString path = findFile(site.folder().programs(), fileName);
    if (path.isEmpty()) {
        site.prompter().msgbox(missing.arg("prg\\" + fileName));
        return;
    }
    editProgram(site, parent, path);
    site.prompter().msgbox("S請按確定鈕開始編譯程式!");
    ScriptEngine::checkSyntax(decodeText(readFile(path)), site.folder().stored(path));
}

QComboBox* makeLayoutList(const Adjustable& screen)
{
    auto* list = new QComboBox;
    list->setObjectName("layout");
    for (const auto& [name, caption] : screen.layouts)
        list->addItem(caption.isEmpty() ? name : caption + "　" + name, name);
    list->setCurrentIndex(std::min(screen.firstLayout, list->count() - 1));
    return list;
}

} // namespace

void adjustScreenProgram(Site& site, QWidget* parent, const QString& screenId)
{
    adjustProgram(site, parent, "scr_" + screenId, "S欄位名稱調整檔(%1),不存在");
}

void openAdjustWindow(Site& site, QWidget* parent, const Adjustable& screen)
{
    const QString program = "scr_" + screen.screenId;
    const QString usualCaption = screen.hasExport ? "調整處理視窗" : "調整視窗";
    SmallDialog dialog(parent, program, screen.windowCaption.isEmpty() ? usualCaption : screen.windowCaption);
    auto* form = new QFormLayout;
    auto* heading = new QLabel(shownCaption("調  整  項  目") + "　" + shownCaption(screen.screenCaption));
    heading->setMinimumWidth(260);
    setBold(*heading);
    form->addRow(heading);

    const QRadioButton* report = nullptr;
    const QComboBox* layouts = nullptr;
    if (!screen.layouts.empty()) {
        auto* option = makeOption("報表格式調整(Report)", true);
        auto* list = makeLayoutList(screen);
        form->addRow(option, list);
        QObject::connect(option, &QRadioButton::toggled, list, &QWidget::setEnabled);
        report = option;
        layouts = list;
    }
    auto* names = makeOption("欄位名稱調整(Screen)", !report);
    form->addRow(names);
    if (screen.hasExport)
        form->addRow(makeOption("匯出程式調整(Export)"));

    dialog.onConfirm = [&] {
        attempt(site, [&] {
            if (report && report->isChecked())
                editLayout(site, &dialog, layouts->currentData().toString());
            else if (names->isChecked())
                adjustScreenProgram(site, &dialog, screen.screenId);
            else
                adjustProgram(site, &dialog, "ex_" + screen.screenId, "S匯出檔(%1),不存在");
        });
    };
    dialog.compose(form, makeButton("Scmdbtn1", "確定", "check"), makeButton("Scmdbtn2", "離開", "exit_to_app"));
    dialog.ask();
}

void openAdjustWindow(Site& site, QWidget* parent, const QString& screenId, const QString& caption,
                      const QStringList& layouts, bool hasExport)
{
    Adjustable screen{.screenId = screenId, .screenCaption = caption, .hasExport = hasExport};
    for (const QString& name : layouts)
        screen.layouts.push_back({name});
    openAdjustWindow(site, parent, screen);
}

} // namespace kesta
