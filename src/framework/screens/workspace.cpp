#include "framework/screens/workspace.h"

#include "framework/controls/modal.h"
#include "framework/controls/theme.h"

#include <QtWidgets>

namespace kesta {

namespace {

const char* const noRight = "S 使用權限不足,不可使用此功能";

bool isPainting(const QWidget& widget)
{
    QBackingStore* store = widget.window()->backingStore();
    return store && store->paintDevice() && store->paintDevice()->paintingActive();
}

/// Qt hands a translucent fill, or a copy of an image, of a hundred rows or more to its pool of threads in strips, and
/// waits for them: over the whole workspace that costs more than the work itself. Strips of our own are painted here.
template <typename Paint>
void inStrips(const QRect& rect, Paint paint)
{
    constexpr int strip = 64;
    for (int top = rect.top(); top <= rect.bottom(); top += strip)
        paint(QRect(rect.left(), top, rect.width(), std::min(strip, rect.bottom() + 1 - top)));
}

/// Dims whatever lies under a dialog, and swallows the clicks meant for it.
class Shade : public QWidget {
public:
    explicit Shade(QWidget& workspace) : QWidget(&workspace)
    {
        setObjectName("shade");
        setAttribute(Qt::WA_NoMousePropagation);
        setGeometry(workspace.rect());
        keepDimmedLook(workspace);
        show();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& rect : event->region()) {
            if (look_.isNull())
                inStrips(rect, [&](const QRect& strip) { painter.fillRect(strip, dim); });
            else
                inStrips(rect, [&](const QRect& strip) { painter.drawImage(strip, look_, strip); });
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once the widget has taken the change in, and not while anything is being painted.
        if (watched == left_ && event->type() == QEvent::FocusOut)
            QTimer::singleShot(0, this, [this] { renderLeft(); });
        return false;
    }

    void resizeEvent(QResizeEvent* event) override
    {
        // A workspace grown beyond what was kept is dimmed as it is painted.
        if (!look_.isNull() && !QRect(QPoint(), look_.size()).contains(QRect(QPoint(), event->size()))) {
            look_ = QImage();
            setAttribute(Qt::WA_OpaquePaintEvent, false);
        }
    }

private:
    static constexpr QColor dim{15, 23, 42, 60};

    /// What lies under the shade is already painted and stays as it is while the dialog is up: its pixels are dimmed
    /// once, and the shade paints them, opaque, so that the screens under it are not painted again beneath it.
    void keepDimmedLook(QWidget& workspace)
    {
        QBackingStore* store = workspace.window()->backingStore();
        auto* pixels = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
        const QWindow* window = workspace.window()->windowHandle();
        if (!pixels || !window || !window->isExposed() || !workspace.isVisible() || pixels->devicePixelRatio() != 1.0 ||
            pixels->paintingActive())
            return;
        // Changes not yet painted go in first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const QRect area(workspace.mapTo(workspace.window(), QPoint()), workspace.size());
        if (!pixels->rect().contains(area))
            return;
        look_ = pixels->copy(area).convertToFormat(QImage::Format_RGB32);
        QPainter painter(&look_);
        inStrips(look_.rect(), [&](const QRect& strip) { painter.fillRect(strip, dim); });
        painter.end();
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The dialog takes the focus from where the clerk was, which then looks as it does without it. Only what the
        // keys can reach marks that it has the focus.
        if (QWidget* focused = QApplication::focusWidget();
            focused && focused->focusPolicy() & Qt::TabFocus && workspace.isAncestorOf(focused)) {
            left_ = focused;
            focused->installEventFilter(this);
        }
    }

    /// Paints again, dimmed, the widget that the focus has left, as the screen that holds it paints it.
    void renderLeft()
    {
        if (!left_ || look_.isNull() || left_->hasFocus())
            return;
        // A list that reads its rows as it paints lets events through while it waits for the database.
        if (isPainting(*parentWidget())) {
            QTimer::singleShot(0, this, [this] { renderLeft(); });
            return;
        }
        QWidget* screen = left_;
        while (screen->parentWidget() && screen->parentWidget() != parentWidget())
            screen = screen->parentWidget();
        // Of a list, the focus marks only its frame and its current cell: its heads and scroll bars stay as they are.
        QRegion changed(left_->rect());
        if (const auto* view = qobject_cast<QAbstractItemView*>(left_.data())) {
            const QRect inside = view->viewport()->geometry();
            changed -= view->contentsRect();
            changed += view->visualRect(view->currentIndex()).translated(inside.topLeft()) & inside;
        }
        changed.translate(left_->mapTo(screen, QPoint()));
        const QRect area = changed.boundingRect();
        QImage piece(area.size(), QImage::Format_RGB32);
        screen->render(&piece, QPoint(), changed);
        const QPoint shift = screen->pos() - pos();
        QPainter painter(&look_);
        // Rectangle by rectangle rather than through a clip: a frame clipped out of a strip is two pieces a row, and
        // Qt hands as many pieces as a hundred rows to its threads.
        for (const QRect& rect : changed) {
            inStrips(rect, [&](const QRect& strip) {
                painter.drawImage(strip.translated(shift), piece, strip.translated(-area.topLeft()));
                painter.fillRect(strip.translated(shift), dim);
            });
        }
        painter.end();
        update(changed.translated(shift));
        left_->removeEventFilter(this);
        left_ = nullptr;
    }

    QImage look_;
    QPointer<QWidget> left_;
};

/// Qt passes a change of size up through the layouts only while they are on show, so what was hidden before that would
/// still count.
void forgetSizes(const QWidget& screen)
{
    for (QWidget* widget : screen.findChildren<QWidget*>()) {
        if (widget->layout())
            widget->layout()->invalidate();
        widget->updateGeometry();
    }
}

} // namespace

Workspace::Workspace(Site& site, Registry registry) : site_(site), registry_(std::move(registry))
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour::workspace);
    setPalette(colours);
    setAutoFillBackground(true);
    qApp->installEventFilter(this);
}

Workspace::~Workspace()
{
    qApp->removeEventFilter(this);
    screens_.clear();
}

Rights Workspace::rightsFor(const Arguments& arguments, const Screen* opener) const
{
    if (!arguments.cell.isEmpty())
        return site_.rightsOf(arguments.cell);
    // Adjusting runs scripts, so it must not come free with a screen that has no rights of its own.
    return opener && !opener->rights().allows(Right::Adjust) ? Rights().withhold(Right::Adjust) : Rights();
}

std::optional<Result> Workspace::open(const QString& id, Arguments arguments, const Screen* opener)
{
    const bool mustWait = isBlocked() || (opener && opener->placement_ != Placement::Backdrop);
    if (const auto already = std::ranges::find(screens_, id, &Screen::id); !mustWait && already != screens_.end()) {
        bringToFront(**already);
        return {};
    }
    const Rights rights = rightsFor(arguments, opener);
    auto screen = start({*this, site_, id, std::move(arguments), rights});
    if (!screen)
        return {};
    if (screen->isClosed())
        return screen->accepted_ ? std::optional(screen->result()) : std::nullopt;
    if (screen->placement_ == Placement::Dialog || (mustWait && screen->placement_ == Placement::Window))
        return waitFor(std::move(screen));
    present(*owned_.emplace_back(std::move(screen)));
    return {};
}

std::unique_ptr<Screen> Workspace::start(const Opening& opening)
{
    Prompter& prompter = site_.prompter();
    const auto mayOpen = [&](const Rights& rights) { return opening.arguments.freely || rights.allows(Right::Open); };
    if (!mayOpen(opening.rights)) {
        prompter.msgbox(noRight);
        return {};
    }
    if (!registry_.has(opening.id)) {
        prompter.msgbox(
            site_.text("S 本版尚未提供此功能(%1)", "S This function is not available yet (%1)").arg(opening.id));
        return {};
    }
    try {
        site_.refreshWorkingDate();
        auto screen = registry_.make(opening);
        if (!mayOpen(screen->rights())) {
            prompter.msgbox(noRight);
            return {};
        }
        screen->setParent(this);
        screen->start();
        return screen;
    } catch (const Error& error) {
        prompter.report(error);
    } catch (const std::exception& error) {
        prompter.report(Error(site_.text("程式發生錯誤:", "Program error: ") + error.what()));
    }
    return {};
}

void Workspace::present(Screen& screen)
{
    if (screen.placement_ == Placement::Backdrop) {
        screen.setGeometry(rect());
        screens_.insert(screens_.begin(), &screen);
        screen.lower();
    } else if (screen.options().fullScreen) {
        screen.setGeometry(rect());
        screens_.push_back(&screen);
        screen.raise();
    } else {
        forgetSizes(screen);
        screen.resize(screen.sizeHint().boundedTo(size()));
        screen.move((width() - screen.width()) / 2, (height() - screen.height()) * 2 / 5);
        screens_.push_back(&screen);
        screen.raise();
    }
    screen.show();
    if (current() != &screen)
        return;
    screen.setFocus();
    if (!screen.wantedFocus_)
        screen.focusFirstField();
    screen.act([] {});
}

std::optional<Result> Workspace::waitFor(std::unique_ptr<Screen> screen)
{
    const Shade shade(*this);
    setWaiting(waiting_ + 1);
    present(*screen);
    waitUntil([&] { return screen->isClosed(); });
    std::erase(screens_, screen.get());
    setWaiting(waiting_ - 1);
    return screen->accepted_ ? std::optional(std::move(screen->result())) : std::nullopt;
}

void Workspace::setWaiting(int count)
{
    const bool before = isBlocked();
    waiting_ = count;
    if (before != isBlocked() && onBlockedChanged)
        onBlockedChanged();
}

void Workspace::closed(Screen& screen)
{
    std::erase(screens_, &screen);
    if (Screen* next = current())
        bringToFront(*next);
    else
        setFocus();
    screen.hide();
    QTimer::singleShot(0, this, [this] { discardClosed(); });
}

void Workspace::discardClosed()
{
    std::erase_if(owned_, [](const auto& screen) { return screen->isClosed() && screen->actions_ == 0; });
}

void Workspace::bringToFront(Screen& screen)
{
    if (screen.placement_ != Placement::Backdrop && current() != &screen) {
        std::erase(screens_, &screen);
        screens_.push_back(&screen);
        screen.raise();
    }
    if (current() == &screen && !screen.isAncestorOf(focusWidget()))
        (screen.focusWidget() ? screen.focusWidget() : &screen)->setFocus(Qt::ActiveWindowFocusReason);
}

bool Workspace::isOpen(const QString& id) const
{
    return std::ranges::find(screens_, id, &Screen::id) != screens_.end();
}

bool Workspace::isBusy() const
{
    return isBlocked() || std::ranges::any_of(screens_, [](const Screen* screen) { return screen->actions_ > 0; });
}

Screen* Workspace::current() const
{
    return screens_.empty() ? nullptr : screens_.back();
}

bool Workspace::closeAll()
{
    if (isBlocked())
        return false;
    if (const auto busy = std::ranges::find_if(screens_, &Screen::holdsUnsavedWork); busy != screens_.end()) {
        bringToFront(**busy);
        site_.prompter().msgbox(site_.text("S 資料尚未存檔,請先存檔或還原", "S Please save or undo first"));
        return false;
    }
    while (Screen* screen = current())
        screen->quit();
    return true;
}

void Workspace::requestExit()
{
    QTimer::singleShot(0, this, [this] {
        if (onExitRequested)
            onExitRequested();
    });
}

void Workspace::fit(Screen& screen)
{
    if (screen.placement_ == Placement::Backdrop || screen.options().fullScreen)
        return screen.setGeometry(rect());
    screen.resize(screen.size().expandedTo(screen.sizeHint()).boundedTo(size()));
    screen.move(std::clamp(screen.x(), 0, width() - screen.width()),
                std::clamp(screen.y(), 0, height() - screen.height()));
}

void Workspace::resizeEvent(QResizeEvent* event)
{
    for (QWidget* shade : findChildren<QWidget*>("shade", Qt::FindDirectChildrenOnly))
        shade->setGeometry(rect());
    const QSize growth = event->oldSize().isValid() ? event->size() - event->oldSize() : QSize(0, 0);
    for (Screen* screen : screens_) {
        screen->move(screen->pos() + QPoint(growth.width() / 2, growth.height() * 2 / 5));
        fit(*screen);
    }
}

Screen* Workspace::screenOf(QObject* object) const
{
    // Menus and drop-down lists are windows of their own, and keep their keys.
    for (auto* widget = qobject_cast<QWidget*>(object); widget && !widget->isWindow();
         widget = widget->parentWidget()) {
        if (widget->parentWidget() == this)
            return std::ranges::count(screens_, widget) > 0 ? static_cast<Screen*>(widget) : nullptr;
    }
    return nullptr;
}

bool Workspace::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::FocusIn &&
        type != QEvent::FocusOut && type != QEvent::MouseButtonPress)
        return false;
    Screen* screen = screenOf(watched);
    if (!screen)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (type) {
    case QEvent::KeyPress:
        screen->forgetLookUps();
        return widget == focusWidget() && screen->handleKey(*widget, *static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
        // A screen's access keys go before the menu bar's.
        if (screen->accessButton(*static_cast<QKeyEvent*>(event)))
            event->accept();
        return false;
    case QEvent::FocusIn:
        screen->caretArrived(*widget, static_cast<QFocusEvent*>(event)->reason());
        screen->queueFollowFocus();
        return false;
    case QEvent::FocusOut:
        screen->caretLeft(*widget, static_cast<QFocusEvent*>(event)->reason());
        return false;
    default:
        if (screen->placement_ != Placement::Backdrop && screen->actions_ > 0)
            return true;
        screen->forgetLookUps();
        bringToFront(*screen);
        return false;
    }
}

} // namespace kesta
