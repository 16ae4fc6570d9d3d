/*
 * Builds and registers the desktop, the launcher and the about box. The desktop is a grid with a
 * header on top, a sidebar on the left and a stack of pages beside it; the sidebar both fills that
 * stack and turns it, one button to a page. The launcher has the same header above a single flow
 * diagram, through launcherDesk, which other launchers can call too. Colours, margins and the
 * site's own pictures are applied in the small builder functions, so the desktop and launchers
 * stay alike.
 */
#include "admin/screens/desktop_parts.h"
#include "admin/screens/flow_diagram.h"
#include "admin/screens/home_page.h"
#include "admin/screens/site_screens.h"
#include "framework/controls/caption.h"
#include "framework/library/menus.h"
#include "framework/library/operation_log.h"
#include "framework/screens/screens.h"
#include "framework/screens/workspace.h"

#include <QtWidgets>

namespace kesta {

namespace {

// The sizes that the settings page gives for a site's own pictures.
constexpr int sidebarWidth = 219;
constexpr int headerHeight = 59;
constexpr int pageMargin = 16;
constexpr int sidebarMargin = 12;

// Also the prefix by which nameTheDesigner tells whether the label still holds the text from
// credits().
const QString maker = "Rendal";

QString versionText()
{
    return QString("Ver ") + programVersion;
}

// With a null widget the layout has no parent, as it must when it is added to another layout with
// addLayout.
template <class Layout>
Layout* tightLayout(QWidget* widget, const QMargins& margins = {}, int spacing = 0)
{
    auto* layout = new Layout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

// Commands

void openConsole(Screen& screen)
{
    // One setting chooses which of two console screens the button opens.
    screen.open(screen.settings()[setting::standardConsole] ? "counter" : "counter2");
}

void openTodoList(Screen& screen)
{
    if (screen.settings()[setting::todoModule])
        screen.open("wkregistry");
    else
        screen.msgbox("S請先啟動待辦事項精靈");
}

void openAbout(Screen& screen)
{
    screen.open("versview", {.cell = cellOfScreen("versview"), .freely = true});
}

void endProgram(Screen& screen)
{
    screen.workspace().requestExit();
}

// Writes the log entry first and only then asks for the exit. The sidebar's end button calls
// endProgram directly instead.
void logOffAndEnd(Screen& screen)
{
    insertlog(screen.site(), "離開系統", screen.site().session().exitKey, "OSTREL");
    endProgram(screen);
}

Button adjustProgramButton(const Screen& screen)
{
    const auto adjust = [](Screen& screen) { adjustScreenProgram(screen.site(), &screen, screen.name()); };
    // The marker in the site's folder is looked up when the button is made, and one answer both
    // shows and enables it.
    const bool offered = screen.site().folder().hasMarker(marker::maintenanceButtons);
    return Button{"調整", adjust}.name("showbtn").icon("tune").visibleIf(offered).enabledIf(offered);
}

// The frame around the pages

QWidget* logo(const Site& site)
{
    // The picture is fetched once, when the area is built, and kept by the paint function; an
    // empty one means that the program's own logo is drawn. A site's picture is stretched to the
    // full 219 by 59.
    auto* area = new Drawing([own = customPicture(site, setting::logoPicture)](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect, colour::night);
        own.isNull() ? drawLogo(painter, rect) : painter.drawPixmap(rect, own, own.rect());
    });
    area->setFixedSize(sidebarWidth, headerHeight);
    return area;
}

/// The logo, the company's name and those buttons.
QWidget* header(Screen& screen, std::vector<Button> buttons)
{
    const QPixmap own = customPicture(screen.site(), setting::headerPicture);
    auto* strip = new Drawing([own](QPainter& painter, const QRectF& rect) {
        painter.fillRect(rect, Qt::white);
        // Moving the top down by the height less one leaves a line one pixel high along the bottom
        // edge.
        painter.fillRect(rect.adjusted(0, rect.height() - 1, 0, 0), colour::line);
        // Starts to the right of the logo and is fitted to the header's height, keeping its
        // proportions; the company's name lies over it.
        if (!own.isNull())
            painter.drawPixmap(sidebarWidth, 0, own.scaledToHeight(headerHeight, Qt::SmoothTransformation));
    });
    QLabel* company = inkedLabel("company", screen.site().company().compactTitle(), {20, colour::accentDark, true});
    // The name's own width is ignored, so a long one is cut off rather than forcing the window
    // wider; the stretch below gives it whatever the buttons leave.
    company->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* row = tightLayout<QHBoxLayout>(strip, {0, 0, pageMargin, 0}, 4);
    row->addWidget(logo(screen.site()));
    row->addSpacing(pageMargin);
    row->addWidget(company, 1);
    for (Button& button : buttons) {
        QWidget* widget = button.look(Button::Look::Bar).build(screen).body;
        widget->setCursor(Qt::PointingHandCursor);
        widget->setMinimumWidth(58);
        row->addWidget(widget);
    }
    return strip;
}

QWidget* sidebarButton(Screen& screen, const QString& caption, const QString& sign, std::function<bool()> isCurrent,
                       std::function<void()> action)
{
    const auto paint = [sign, isCurrent](QPainter& painter, const DrawnButton& button) {
        const QRectF rect = button.rect();
        // Asked again at each painting, as the button keeps no state of its own. Whoever changes
        // the current page must therefore have the bar repainted.
        const bool current = isCurrent();
        if (current || button.isLit())
            drawCard(painter, rect, 7, current ? colour::accent : QColor(255, 255, 255, 24));
        drawIcon(painter, {24, rect.center().y()}, 20, sign, current ? Qt::white : colour::nightText);
        // Set before drawText, which takes over the painter's font and changes only its size and
        // weight.
        QFont font = painter.font();
        font.setUnderline(button.isLit());
        painter.setFont(font);
        drawText(painter, rect.adjusted(48, 0, 0, -1), Qt::AlignLeft, button.text(),
                 {15, current ? Qt::white : colour::accentLight, current});
    };
    auto* button = new DrawnButton(screen, shownCaption(caption), shownCaption(caption), paint, std::move(action));
    button->setFixedHeight(42);
    return button;
}

/// Fills `pages`, and gives the bar that turns them.
QWidget* sidebar(Screen& screen, QStackedWidget* pages)
{
    QWidget* bar = filledWith(colour::night);
    bar->setFixedWidth(sidebarWidth);
    auto* column = tightLayout<QVBoxLayout>(bar, {sidebarMargin, sidebarMargin, sidebarMargin, 6}, 3);
    const auto addPage = [&](const QString& caption, const QString& sign, QWidget* page,
                             const std::optional<ModuleGate>& gate) {
        pages->addWidget(page);
        // When the gate refuses, its message has been shown and the old page stays. The whole bar
        // is repainted because the highlight moves between two buttons, and the stack does not
        // tell them.
        const auto turn = [&screen, bar, pages, page, gate] {
            if (passes(screen, gate))
                pages->setCurrentWidget(page);
            bar->update();
        };
        column->addWidget(sidebarButton(
            screen, caption, sign, [pages, page] { return pages->currentWidget() == page; }, turn));
    };
    // Must be added first: a stacked widget shows its first page until it is told otherwise. The
    // empty gate lets everyone through.
    addPage("首     頁", "home", homePage(screen), {});
    for (const FlowChart& flow : processFlows())
        addPage(flow.title, flow.icon, new FlowDiagram(screen, flow), flow.gate);

    column->addStretch();
    column->addWidget(calendar(screen.site()));
    column->addSpacing(8);
    column->addWidget(loginFacts(screen.site()));
    column->addSpacing(4);
    // This button has no page, so it is never drawn as the current one, only lit under the
    // pointer, when pressed or in focus.
    column->addWidget(sidebarButton(
        screen, "結束", "power_settings_new", [] { return false; }, [&screen] { endProgram(screen); }));
    return bar;
}

QWidget* credits()
{
    auto* line = new QWidget;
    auto* row = tightLayout<QHBoxLayout>(line, {}, 2);
    // Each fact becomes two labels, the caption's name being the fact's name with "_label" added.
    // nameTheDesigner finds its labels by these names.
    const auto add = [row](const QString& name, const QString& caption, const QString& text) {
        row->addSpacing(pageMargin);
        row->addWidget(inkedLabel(name + "_label", caption, {12, colour::quietText}));
        row->addWidget(inkedLabel(name, text, {12, colour::quietText}));
    };
    row->addStretch();
    add("title", "系統:", QString("客戶") + programTitle);
    add("version", "版序:", versionText());
    add("designer", "設計:", maker + "科技有限公司");
    line->setFixedHeight(28);
    return line;
}

/// A site program may put the site's own name in the maker's place.
void nameTheDesigner(Screen& screen)
{
    // Both labels come from credits() and are used without a null check, so their names must stay
    // the same there, and this may run only once the form is built.
    if (!screen.findChild<QLabel*>("designer")->text().startsWith(maker))
        screen.findChild<QLabel*>("designer_label")->setText("公司:");
}

// Row 0 is the header across both columns. Below it the sidebar spans rows 1 and 2 on the left,
// with the notice strip and then the pages on the right. Only row 2 stretches, so the pages take
// the spare height.
QWidget* desktopWidget(Screen& screen)
{
    auto* pages = new QStackedWidget;
    auto* middle = tightLayout<QVBoxLayout>(nullptr, {pageMargin, pageMargin, pageMargin, 0});
    middle->addWidget(pages, 1);
    middle->addWidget(credits());

    QWidget* desk = filledWith(colour::desk);
    auto* grid = tightLayout<QGridLayout>(desk);
    grid->addWidget(header(screen, {Button{"櫃檯", openConsole}.icon("point_of_sale"),
                                    Button{"待辦", openTodoList}.icon("checklist"), adjustProgramButton(screen),
                                    Button{"關於", openAbout}.icon("info_outline"),
                                    Button{"離開系統", logOffAndEnd}.icon("exit_to_app")}),
                    0, 0, 1, 2);
    grid->addWidget(sidebar(screen, pages), 1, 0, 2, 1);
    grid->addWidget(noticeStrip(screen), 1, 1);
    grid->addLayout(middle, 2, 1);
    grid->setRowStretch(2, 1);
    return desk;
}

QWidget* launcherWidget(Screen& screen)
{
    // Closing accepts this screen alone, while the other button asks the workspace to end the
    // program.
    return launcherDesk(screen, launcherFlow(),
                        {Button{"關閉", [](Screen& screen) { screen.accept(); }}.icon("close"),
                         Button{"結束", endProgram}.icon("power_settings_new")});
}

// The screens

Dialog desktop()
{
    return {
        .form = Custom{desktopWidget},
        .foot = Dialog::Foot::None,
        .opened = nameTheDesigner,
        .window = {.placement = Placement::Backdrop, .logged = false},
    };
}

Dialog launcher()
{
    return {.form = Custom{launcherWidget}, .foot = Dialog::Foot::None, .window = {.placement = Placement::Backdrop}};
}

Dialog about()
{
    const QString product = QString(programName) + u' ' + programTitle;
    // Shown is given a function of the screen here; the text is captured by value because that
    // function runs after about() has returned.
    const auto fixed = [](const QString& text) { return [text](Screen&) { return text; }; };
    return {
        .caption = "關於" + product,
        .form =
            Vertical{
                Custom{banner},
                Horizontal{Stretch{},
                           Form{Shown{"軟體名稱", fixed(product)}.width(26), br,
                                Shown{"版        序", fixed(versionText())}.width(26)},
                           Stretch{}},
            },
        .foot = Dialog::Foot::Quit,
        .buttons = {Custom{[](Screen& screen) { return adjustProgramButton(screen).build(screen).body; }}},
    };
}

} // namespace

// Takes the flow and the buttons by value and moves them on, so a caller that may build its form
// again must pass copies.
QWidget* launcherDesk(Screen& screen, FlowChart flow, std::vector<Button> buttons)
{
    auto* middle = tightLayout<QVBoxLayout>(nullptr, {pageMargin, pageMargin, pageMargin, pageMargin});
    middle->addWidget(new FlowDiagram(screen, std::move(flow)));

    QWidget* desk = filledWith(colour::desk);
    auto* column = tightLayout<QVBoxLayout>(desk);
    column->addWidget(header(screen, std::move(buttons)));
    column->addLayout(middle, 1);
    return desk;
}

// openAbout opens "versview" by name, so the name must match there.
void addDesktopScreens(Registry& registry)
{
    registry.add("fmenu", desktop);
    registry.add("funiomeb", launcher);
    registry.add("versview", about);
}

} // namespace kesta
