#include "admin/screens/maintenance_screens.h"

#include "admin/rules/backup.h"
#include "admin/rules/data_maintenance.h"
#include "admin/screens/maintenance_procedures.h"
#include "admin/screens/support_console.h"
#include "framework/controls/theme.h"
#include "framework/screens/screens.h"
#include "framework/screens/workspace.h"

#include <QtWidgets>

namespace kesta {

namespace {

const TextColumn pathBox{"path", 200};
const TextColumn sourceBox{"source"};
const TextColumn targetBox{"target"};

constexpr int folderWidth = 50;
constexpr auto othersHaveLeft = "Y請確定其他人員已離開系統，以免造成資料的流失";

// Index and structure

QWidget* progressGauge(Screen&)
{
    auto* bar = new QProgressBar;
    bar->setObjectName("progress");
    bar->setTextVisible(false);
    bar->setValue(0);
    auto* percent = new QLineEdit("   0%");
    percent->setObjectName("percent");
    percent->setEnabled(false);
    percent->setAlignment(Qt::AlignRight);
    percent->setFixedWidth(percent->fontMetrics().horizontalAdvance("0000000%"));
    QObject::connect(bar, &QProgressBar::valueChanged, percent,
                     [percent](int value) { percent->setText(QString("%1%").arg(value, 4)); });
    auto* gauge = new QWidget;
    gauge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(gauge);
    row->setContentsMargins({});
    row->addWidget(bar, 1);
    row->addWidget(percent);
    return gauge;
}

Progress shownOnGauge(Screen& screen)
{
    return Progress([bar = screen.findChild<QProgressBar*>("progress")](qint64 done, qint64 total) {
        bar->setValue(int(done * bar->maximum() / total));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

/// Either pass ends the screen, unless the user thinks better of it or it fails.
template <class Plan>
void carryOut(Screen& screen, const Outcome<Plan>& plan, Verdict (*pass)(Site&, const Plan&, const Progress&),
              const QString& done)
{
    if (screen.refuses(plan) ||
        (!plan->question.isEmpty() && !screen.site().prompter().ask(plan->question, Answer::No)))
        return;
    if (screen.refuses(pass(screen.site(), *plan, shownOnGauge(screen))))
        return screen.quit();
    screen.msgbox(done);
    screen.accept();
}

void runCommand(Screen& screen, TypedStatements& statements, const QString& command)
{
    screen.focus(pathBox);
    if (command.trimmed().toUpper() == "QUIT")
        screen.msgbox("S結束資料維護");
    else
        screen.msgbox("S完成" + command + "指令,請繼續<@QUIT結束>\n\n" + summaryOf(statements.run(command)));
}

/// Without a menu cell it is opened by the start, before any login, and can only update the structure.
Dialog indexAndStructure(const Opening& opening)
{
    const Site& site = opening.site;
    const bool fromMenu = !opening.arguments.cell.isEmpty();
    const auto maintain = [statements = std::make_shared<TypedStatements>(site)](Screen& screen) {
        if (const QString text = screen[pathBox].trimmed(); text.startsWith(u'@'))
            runCommand(screen, *statements, text.mid(1));
        else
            carryOut(screen, planMaintenance(screen.site(), text), maintainData, "S資料索引完成");
    };
    const auto update = [](Screen& screen) {
        carryOut(screen, planUpdate(screen.site(), screen[pathBox]), updateStructure, "S資料結構更新完成");
    };
    // clang-format off
    return {
        .caption = "系統資料索引管理系統",
        .form = Vertical{
            Group{site.text("注   意", "NOTE"), Label{site.text(
                "執行本功能,系統必需於專用狀況下,\n請確認無使用者,進入本系統,否則會\n造成資料遺失,產生系統程式錯誤.",
                "run the function,need for Exclusive\nplease check no user enter the system\n"
                "Cause loss of data,result system errors")}},
            Form{Field{site.text("暫存目錄", "Temp path"), pathBox}.width(folderWidth)
                     .initial(updateInPlace).enabledIf(fromMenu)},
            Custom{progressGauge},
        },
        .foot = Dialog::Foot::Quit,
        .quitCaption = site.text("離     開", "Quit"),
        .buttons = {
            Button{site.text("執行維護", "Maintain"), maintain}.name("maintainbtn").icon("build").visibleIf(fromMenu),
            Button{site.text("結構更新", "Data update"), update}.name("updatebtn").icon("update"),
        },
        .window = {.adjustable = fromMenu},
    };
    // clang-format on
}

// Backup and restore

struct FolderBox {
    QString caption;
    QString initial;
};

Element folderRow(const FolderBox& box, const TextColumn& column)
{
    const auto browse = [&column](Screen& screen) {
        const QString chosen = screen.site().prompter().chooseFolder("請選擇一磁碟目錄", screen.site().folder().path());
        screen[column] = QDir::toNativeSeparators(chosen);
    };
    return Horizontal{
        Field{box.caption, column}.width(folderWidth).initial(QDir::toNativeSeparators(box.initial + u'/')),
        Button{"瀏覽", browse}.name(column.name() + "btn").icon("folder_open").mouseOnly(),
    };
}

Element folderForm(const FolderBox& source, const FolderBox& target)
{
    return Vertical{
        Group{"注意", Label{"1.執行本功能,系統必需於專用狀況下\n2.請確認無其他使用者，以免造成資料的流失"}},
        Form{folderRow(source, sourceBox), br, folderRow(target, targetBox)},
    };
}

FolderPair typedFolders(Screen& screen)
{
    return {screen[sourceBox], screen[targetBox]};
}

Dialog backupScreen(const Opening& opening)
{
    const WorkingFolder& folder = opening.site.folder();
    return {
        .caption = "資料庫備份",
        .form = folderForm({"資料庫來源", folder.data()}, {"資料存放目錄", folder.backups()}),
        .accept = [](Screen& screen) -> Verdict {
            if (screen.ask(othersHaveLeft) && !screen.refuses(backUp(screen.site(), typedFolders(screen))))
                screen.msgbox("S 資料庫備份完成，請重新進入系統");
            return Refusal{};
        },
    };
}

Verdict restoreAndExit(Screen& screen)
{
    // What they hold belongs to the data that are about to go, and would keep the program from ending.
    if (screen.workspace().holdsUnsavedWork())
        return Refusal{"S 其他視窗的資料尚未存檔,請先存檔或還原"};
    if (!screen.site().prompter().ask(othersHaveLeft, Answer::No))
        return Refusal{};
    if (const Verdict verdict = restore(screen.site(), typedFolders(screen)); verdict.refused())
        return verdict;
    screen.msgbox("W 資料庫還原成功，請重新進入系統");
    screen.workspace().requestExit();
    return {};
}

/// Without a menu cell it is opened by the start, because the data cannot be read.
Dialog restoreScreen(const Opening& opening)
{
    const WorkingFolder& folder = opening.site.folder();
    return {
        .caption = "資料庫還原",
        .form = folderForm({"資料存放目錄", folder.backups()}, {"資料還原目錄", folder.data()}),
        .accept = restoreAndExit,
        .window = {.adjustable = !opening.arguments.cell.isEmpty()},
    };
}

// Links

QLabel* diagramBox(const QString& text, bool lit)
{
    auto* box = new QLabel(text);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QString("padding: 6px 12px; border-radius: 4px; border: 1px solid %1; background: %2")
                           .arg((lit ? colour::accent : colour::border).name(),
                                (lit ? colour::accentLight : colour::readOnly).name()));
    return box;
}

/// The sibling programs around this one; those that the settings link are lit.
QWidget* linkDiagram(Screen& screen)
{
    constexpr int signSize = 20;
    const std::array<const char*, setting::links.size()> siblings{"進銷存", "會計", "發票"};
    auto* diagram = new QWidget;
    auto* grid = new QGridLayout(diagram);
    for (int place = 0; place < int(siblings.size()); ++place) {
        const bool linked = screen.settings()[setting::links[place].on];
        auto* sign = new QLabel;
        sign->setPixmap(
            icon(linked ? "link" : "link_off", linked ? colour::accent : colour::disabledText).pixmap(signSize));
        grid->addWidget(diagramBox(siblings[place], linked), 0, place);
        grid->addWidget(sign, 1, place, Qt::AlignCenter);
        grid->setColumnStretch(place, 1);
    }
    grid->addWidget(diagramBox(programTitle, true), 2, 0, 1, -1);
    return diagram;
}

Dialog linkScreen()
{
    // clang-format off
    return {
        .caption = "ERP 連結設定",
        .form = Horizontal{
            Group{"ERP 連結設定步驟", Vertical{
                Label{"(一)執行本功能\n(二)脫離本功能,執行系統參數設定之\n　　1.ERP連結使用"},
                Label{"本功能會與進銷存資料庫為資料來源\n且會自動刪除本獨立系統使用之資料", Label::Tone::Warning},
            }},
            Custom{linkDiagram},
        },
        .accept = [](Screen& screen) {
            const Verdict verdict = linkSiblingDatabases(screen.site());
            if (!verdict.refused())
                screen.msgbox("S資料連結完成");
            return verdict;
        },
        .okCaption = "連結",
        .quitCaption = "放棄",
    };
    // clang-format on
}

} // namespace

void addMaintenanceScreens(Registry& registry)
{
    registry.add("autondx", indexAndStructure);
    registry.add("pbackup", backupScreen);
    registry.add("preduce", restoreScreen);
    registry.add("delst", linkScreen);
    registry.add("qxtool", supportConsole);
    registry.equipScripts = defineMaintenanceProcedures;
}

} // namespace kesta
