/*
 * Photographs the screens, prints the report layouts to PDF and counts the faults it meets.
 * write() takes the screens first; each is opened with its exhibit's arguments, prepared,
 * pictured, checked and, if it has a preview button, run through its report options. Layouts
 * printed on the way are remembered in printed_, so the second pass builds from the exhibits only
 * those that no dialog produced. Faults go to stderr through complain() and do not stop the run.
 */
#include "gallery/gallery.h"

#include "framework/controls/input.h"
#include "framework/controls/modal.h"
#include "framework/controls/pick_list.h"
#include "framework/printing/site_reports.h"
#include "framework/screens/record_editor.h"
#include "framework/screens/report_dialog.h"

#include <QtWidgets>

namespace kesta {

namespace {

/// What a 1366x768 display leaves beside the task bar, the window's title and the menu bar.
constexpr QSize room{1366, 680};

// The pointers are borrowed from the screen and keep the order of its controls, which lets callers
// take the first as the main one.
template <class T>
std::vector<T*> controlsOf(const Screen& screen)
{
    std::vector<T*> found;
    for (const auto& control : screen.controls()) {
        if (auto* wanted = dynamic_cast<T*>(control.get()))
            found.push_back(wanted);
    }
    return found;
}

/// A list, a code list or an editor with nothing in it.
bool isWithoutRows(Screen& screen)
{
    // An editor is empty when it was not opened to add a record and yet holds a new one.
    if (dynamic_cast<RecordEditor*>(&screen))
        return !screen.isNew() && screen.record().isNew();
    // A list of rows to choose from is what such a screen shows, even beside grids that wait for a record.
    if (const auto lists = controlsOf<PickList>(screen); !lists.empty())
        return lists[0]->rowCount() == 0;
    const auto tables = controlsOf<RowTable>(screen);
    // A table counts only if the document has lines, and only the first table is looked at.
    return !screen.document().lines.empty() && !tables.empty() && tables[0]->rowCount() == 0;
}

/// A label or a button in view whose caption does not fit in it.
QStringList cutCaptions(const Screen& screen)
{
    QStringList cut;
    for (const QWidget* widget : screen.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        // Labels that wrap or show a picture are left out, as their width hint does not tell
        // whether text is cut.
        const bool captioned =
            (label && !label->wordWrap() && label->pixmap().isNull()) || qobject_cast<const QAbstractButton*>(widget);
        const QString caption = widget->property("text").toString();
        // A caption that asks for 120 pixels in a widget 90 wide is reported, by its first line
        // only.
        if (captioned && widget->isVisible() && !caption.isEmpty() && widget->sizeHint().width() > widget->width())
            cut << caption.section('\n', 0, 0);
    }
    return cut;
}

} // namespace

// workspace_ is built from exhibits_.site, so exhibits_ has to be declared before it in the class.
// The parameter has already been moved from by then.
Gallery::Gallery(Registry registry, Exhibits exhibits, ConsolePrompter& prompter, QString out)
    : exhibits_(std::move(exhibits)), workspace_(exhibits_.site, std::move(registry)), prompter_(prompter),
      out_(std::move(out))
{
    workspace_.resize(room);
    workspace_.show();
    QApplication::setActiveWindow(&workspace_);
}

bool Gallery::write(const QStringList& ids)
{
    const QStringList layouts = deliveredLayouts();
    for (const QString& id : ids.isEmpty() ? workspace_.registry().ids() : ids) {
        // An id that names only a layout waits for the second loop. One that is neither still goes
        // to showScreen, which reports that it cannot be opened.
        if (workspace_.registry().has(id) || !layouts.contains(id))
            showScreen(id);
    }
    for (const QString& name : layouts) {
        if ((ids.isEmpty() || ids.contains(name)) && !printed_.contains(name))
            showLayout(name);
    }
    std::printf("%d screens, %d layouts, %d faults\n", pictures_, int(printed_.size()), complaints_);
    return complaints_ == 0;
}

void Gallery::complain(const QString& id, const QString& what)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(id), qUtf8Printable(what));
    ++complaints_;
}

void Gallery::showScreen(const QString& id)
{
    // Both the waiting handler and the call after open() may reach visit(), so this flag keeps the
    // examination to one.
    bool seen = false;
    const auto visit = [&] {
        Screen* screen = workspace_.current();
        if (screen && !std::exchange(seen, true))
            examine(*screen);
        if (screen)
            screen->quit();
    };
    // The handler closes a modal dialog if one is active and otherwise visits the current screen,
    // so nothing waits for a user.
    replaceWaiting([&](const auto&) {
        if (QWidget* window = QApplication::activeModalWidget())
            window->close();
        else
            visit();
    });
    // Messages left from the previous screen would be blamed on this one.
    prompter_.messages.clear();
    const auto& arguments = exhibits_.screens[id].arguments;
    workspace_.open(id, arguments ? arguments() : Arguments());
    visit();
    QApplication::processEvents();
    // The handler refers to local variables, so it must be removed before they go out of scope.
    replaceWaiting({});
    if (!seen)
        complain(id, "cannot be opened: " + prompter_.messages.join(" / "));
}

void Gallery::examine(Screen& screen)
{
    // Checked before the preparation runs, so messages that the preparation causes are not counted
    // as faults of opening.
    if (!prompter_.messages.isEmpty())
        complain(screen.id(), "says on opening: " + prompter_.messages.join(" / "));
    if (const auto& prepare = exhibits_.screens[screen.id()].prepare)
        screen.act([&] { prepare(screen); });
    photograph(screen, screen.id());
    ++pictures_;
    // One side too large is enough: 1200x700 is reported, because 700 exceeds 680.
    if (const QSize wanted = screen.sizeHint(); wanted.width() > room.width() || wanted.height() > room.height())
        complain(screen.id(), QString("is %1x%2, larger than the display").arg(wanted.width()).arg(wanted.height()));
    if (isWithoutRows(screen))
        complain(screen.id(), "has no rows");
    if (const QStringList cut = cutCaptions(screen); !cut.isEmpty())
        complain(screen.id(), "cuts the captions " + cut.join(", "));

    // A QTabWidget has a QStackedWidget inside it, so the search for stacked panels comes only
    // when there are no tabs.
    if (auto* pages = screen.findChild<QTabWidget*>()) {
        for (int index = 0, first = pages->currentIndex(); index < pages->count(); ++index) {
            // The page that was in front is already in the main picture. The others are numbered
            // from 1, so index 2 gives a name ending in -3.
            if (index == first || !pages->isTabVisible(index))
                continue;
            pages->setCurrentIndex(index);
            photograph(screen, QString("%1-%2").arg(screen.id()).arg(index + 1));
        }
    } else if (auto* panels = screen.findChild<QStackedWidget*>()) {
        for (int index = 1; index < panels->count(); ++index) {
            panels->setCurrentIndex(index);
            photograph(screen, QString("%1-%2").arg(screen.id()).arg(index + 1));
        }
    }
    // Comes last because it changes the options on the screen.
    tryReports(screen);
}

void Gallery::photograph(Screen& screen, const QString& name)
{
    // Layouts settle from the inside out, one level at each turn.
    for (int turn = 0; turn < 4; ++turn)
        QApplication::processEvents();
    if (!screen.grab().save(QString("%1/%2.png").arg(out_, name)))
        complain(name, "the picture cannot be written");
}

void Gallery::tryReports(Screen& screen)
{
    if (!screen.findChild<QAbstractButton*>("prvbtn"))
        return;
    std::vector<Input*> options;
    std::ranges::copy_if(controlsOf<Input>(screen), std::back_inserter(options), [](const Input* input) {
        return input->field()->kind == Field::Kind::Options && !input->isCell();
    });
    // A report that throws becomes a complaint, and the gallery goes on with the next screen.
    try {
        tryOptions(screen, options);
    } catch (const std::exception& error) {
        complain(screen.id(), error.what());
    }
}

/// Every combination, each group's present choice first, so that a layout is shown with the usual criteria.
void Gallery::tryOptions(Screen& screen, std::span<Input* const> options)
{
    // With no group left to vary, the screen is previewed as it now stands.
    if (options.empty()) {
        if (const auto printout = printoutOf(screen, {OutputKind::Preview}); printout && !printout->refused())
            std::ranges::for_each((*printout)->jobs, [this](const ReportJob& job) { print(job); });
        return;
    }
    const Field& field = options[0]->field();
    const Value present = screen.value(*field->column);
    // The present choice goes first and is skipped in the loop below. Two groups of 2 and 3
    // choices, with the present ones among them, give 6 previews.
    tryOptions(screen, options.subspan(1));
    for (const Choice& choice : field->choices(screen)) {
        if (choice.value == present)
            continue;
        screen.set(*field->column, choice.value);
        tryOptions(screen, options.subspan(1));
    }
    // Restored so that the groups further out start their next choice from the usual state here.
    screen.set(*field->column, present);
}

void Gallery::showLayout(const QString& name)
{
    try {
        if (exhibits_.layouts.contains(name))
            print(exhibits_.layouts[name]());
        // print() passes over a job without rows, so a layout can still be missing after its
        // exhibit has run.
        if (!printed_.contains(name))
            complain(name, "comes out of no report dialog or exhibit with rows");
    } catch (const std::exception& error) {
        complain(name, error.what());
    }
}

void Gallery::print(const ReportJob& job)
{
    // The first job with rows decides the picture of a layout. An empty one leaves no mark, so a
    // later combination can still supply it.
    if (job.rows.empty() || printed_.contains(job.layout))
        return;
    writePdf(exhibits_.site, {job}, QString("%1/%2.pdf").arg(out_, job.layout));
    // Recorded only after the PDF is written, so a layout whose writing throws does not count as
    // printed.
    printed_.insert(job.layout);
}

// Enters a code as a scanner would: the first input with that object name that the screen lets
// take over receives the value, and finishing the edit makes the screen act on it. If none
// matches, nothing happens.
void scanInto(Screen& screen, const QString& box, const QString& code)
{
    for (const auto& control : screen.controls()) {
        auto* input = dynamic_cast<Input*>(control.get());
        if (!input || input->widget().objectName() != box || !screen.takeOver(*input))
            continue;
        screen.set(*input->field()->column, code);
        screen.finishEditing();
        return;
    }
}

} // namespace kesta
