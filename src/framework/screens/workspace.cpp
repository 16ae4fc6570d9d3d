#include "framework/screens/workspace.h"

#include "framework/controls/button.h"
#include "framework/controls/modal.h"
#include "framework/controls/theme.h"

#include <QtWidgets>

#include <cstring>
#include <deque>
#include <typeinfo>
#include <unordered_map>

namespace kesta {

/// What the clerk types, and clicks on the shade of a dialog, after the dialog has closed and before the screen that
/// opened it has its result: held, and then handed on in the order it came, each in its own turn of the events, so
/// that none of it is taken inside the dialog's wait, as a key that opens another dialog would be. Each key goes to the
/// window that has the focus as it is taken, as the window system hands it on; what comes while the held input is on
/// its way follows it, and where it closes another dialog, what is left of it waits for that one's opener in turn.
class HeldInput : public QObject {
public:
    explicit HeldInput(const QWidget& workspace) : workspace_(workspace) {}
    ~HeldInput() override { qApp->removeEventFilter(this); }

    /// A dialog has closed whose opener has yet to take its result.
    void hold()
    {
        ++holding_;
        watch();
    }

    /// Its opener has taken it: once no other opener waits so, what is held goes on.
    void release()
    {
        if (--holding_ > 0)
            return;
        while (turns_ < int(queued_.size()))
            askTurn();
        stopOnceThrough();
    }

    /// A click that fell on the shade of a closed dialog, in the window's terms.
    void take(std::unique_ptr<QEvent> click) { queue(std::move(click)); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != turn)
            return QObject::event(event);
        --turns_;
        if (holding_ > 0 || queued_.empty())
            return true;
        const std::unique_ptr<QEvent> input = std::move(queued_.front());
        queued_.pop_front();
        QWindow* focused = QGuiApplication::focusWindow();
        if (QWindow* target = isKey(input->type()) && focused ? focused : workspace_.window()->windowHandle()) {
            const QEvent* outer = std::exchange(passing_, input.get());
            QCoreApplication::sendEvent(target, input.get());
            passing_ = outer;
        }
        stopOnceThrough();
        return true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event == passing_)
            return false;
        const QEvent::Type type = event->type();
        const QWindow* workspaceWindow = workspace_.window()->windowHandle();
        // Held, only what is for the workspace waits: a key for a message that the dialog's work shows as it closes is
        // for that message. On its way, a key for any window follows it.
        const bool anyWindow = holding_ == 0;
        // The window system offers a key to the shortcuts before the window: taken as a plain key, it waits with the
        // rest, and is offered again as it goes on.
        if (type == QEvent::ShortcutOverride && event->spontaneous() && watched->isWidgetType() &&
            (anyWindow || static_cast<QWidget*>(watched)->window()->windowHandle() == workspaceWindow)) {
            event->accept();
            return true;
        }
        const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                           type == QEvent::MouseButtonDblClick;
        const bool key = isKey(type) && (watched == workspaceWindow || (anyWindow && watched->isWindowType()));
        // A click is held where it falls on the shade.
        if (!key && !(anyWindow && click && watched == workspaceWindow))
            return false;
        queue(std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    static inline const QEvent::Type turn = QEvent::Type(QEvent::registerEventType());

    static bool isKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

    void queue(std::unique_ptr<QEvent> input)
    {
        watch();
        queued_.push_back(std::move(input));
        if (holding_ == 0)
            askTurn();
    }

    /// Each input is taken in a turn of its own, which comes after what the events hold already.
    void askTurn()
    {
        ++turns_;
        QCoreApplication::postEvent(this, new QEvent(turn));
    }

    void watch()
    {
        if (!std::exchange(watching_, true))
            qApp->installEventFilter(this);
    }

    void stopOnceThrough()
    {
        if (holding_ == 0 && queued_.empty() && std::exchange(watching_, false))
            qApp->removeEventFilter(this);
    }

    const QWidget& workspace_;
    /// The dialogs closed whose openers have yet to take their results.
    int holding_ = 0;
    /// What is held or on its way, in the order it came.
    std::deque<std::unique_ptr<QEvent>> queued_;
    /// The turns asked for and not yet come.
    int turns_ = 0;
    /// The input being handed to its window.
    const QEvent* passing_ = nullptr;
    bool watching_ = false;
};

namespace {

const char* const noRight = "S 使用權限不足,不可使用此功能";

/// A box, choice or button that takes or gives up the focus on show changes its frame: it is painted alone, not with
/// the blocks beneath it, as when its value changes.
void paintAloneAsFocusMoves(QWidget& widget)
{
    if (qobject_cast<QLineEdit*>(&widget) || qobject_cast<QAbstractButton*>(&widget) ||
        qobject_cast<QComboBox*>(&widget))
        paintOwnGround(widget);
}

bool isPainting(const QWidget& widget)
{
    QBackingStore* store = widget.window()->backingStore();
    return store && store->paintDevice() && store->paintDevice()->paintingActive();
}

/// Copies a part of one image of 32 bits a pixel into another, row by row, where Qt would hand a copy of a hundred
/// rows or more to its threads.
void copyPixels(const QImage& from, const QRect& source, QImage& into, const QPoint& to)
{
    const auto bytes = size_t(source.width()) * 4;
    for (int row = 0; row < source.height(); ++row)
        std::memcpy(into.scanLine(to.y() + row) + qsizetype(to.x()) * 4,
                    from.constScanLine(source.top() + row) + qsizetype(source.left()) * 4, bytes);
}

/// Images of the workspace's pixels that a shade has done with, for the next. A fresh one of a few megabytes costs a
/// fault of the memory at each of its pages as it is first written, and a dialog comes up at every look-up.
std::vector<QImage>& spareImages()
{
    static std::vector<QImage> spare;
    return spare;
}

QImage workspaceImage(const QSize& size)
{
    std::vector<QImage>& spare = spareImages();
    if (const auto found = std::ranges::find(spare, size, &QImage::size); found != spare.end()) {
        QImage image = std::move(*found);
        spare.erase(found);
        return image;
    }
    return QImage(size, QImage::Format_RGB32);
}

void giveBack(QImage& image)
{
    constexpr size_t kept = 2;
    if (!image.isNull() && image.isDetached() && spareImages().size() < kept)
        spareImages().push_back(std::move(image));
    image = QImage();
}

/// What a widget's pixels are drawn from, for the kinds of widget that draw from nothing else: the same state, the
/// same pixels. Qt's own kinds are known by their exact type, ours by their property `paintsFromItsState`, and
/// are taken as the kind of Qt's that they derive from. Other kinds give nothing, and are painted again. The widgets
/// under one shade share their window, so whether it is active and which widget has the focus are asked once.
std::optional<size_t> lookOf(const QWidget& widget, const QRect& place, size_t windowSeed, const QWidget* focused)
{
    const std::type_info& kind = typeid(widget);
    const bool hasFocus = widget.focusProxy() ? widget.hasFocus() : &widget == focused;
    size_t seed =
        qHashMulti(windowSeed, place.x(), place.y(), place.width(), place.height(), widget.isEnabled(), hasFocus,
                   widget.testAttribute(Qt::WA_UnderMouse), widget.palette().cacheKey(), widget.autoFillBackground(),
                   widget.testAttribute(Qt::WA_OpaquePaintEvent), widget.style(), widget.layoutDirection());
    bool ours = false;
    for (const QByteArray& name : widget.dynamicPropertyNames()) {
        if (name == paintsFromItsState)
            ours = true;
        else
            seed = qHashMulti(seed, name, widget.property(name).toString());
    }
    // A scroll area paints its viewport; only ours paint nothing there but the background.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget.parentWidget());
        area && area->viewport() == &widget && !area->property(paintsFromItsState).toBool())
        return std::nullopt;
    if (const auto* box = qobject_cast<const QLineEdit*>(&widget)) {
        if (!ours && kind != typeid(QLineEdit))
            return std::nullopt;
        return qHashMulti(seed, box->displayText(), box->placeholderText(), box->isReadOnly(), int(box->alignment()),
                          box->hasFrame(), box->textMargins().left(), box->textMargins().right(), box->cursorPosition(),
                          box->selectionStart(), box->selectedText().size());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        seed = qHashMulti(seed, button->text(), button->icon().cacheKey(), button->iconSize().width(),
                          button->iconSize().height(), button->isCheckable(), button->isChecked(), button->isDown());
        if (const auto* push = qobject_cast<const QPushButton*>(button); push && (ours || kind == typeid(QPushButton)))
            return qHashMulti(seed, push->isDefault(), push->autoDefault(), push->isFlat());
        if (const auto* tool = qobject_cast<const QToolButton*>(button); tool && (ours || kind == typeid(QToolButton)))
            return qHashMulti(seed, int(tool->toolButtonStyle()), tool->autoRaise(), int(tool->arrowType()));
        return std::nullopt;
    }
    if (const auto* frame = qobject_cast<const QFrame*>(&widget)) {
        seed = qHashMulti(seed, frame->frameStyle(), frame->lineWidth(), frame->midLineWidth());
        if (const auto* label = qobject_cast<const QLabel*>(frame))
            return (ours || kind == typeid(QLabel)) && !label->movie()
                       ? std::optional(qHashMulti(
                             seed, label->text(), label->pixmap().cacheKey(), int(label->alignment()), label->margin(),
                             label->indent(), label->wordWrap(), int(label->textFormat()), label->hasSelectedText()))
                       : std::nullopt;
        // A scroll area of ours paints its frame; its viewport and scroll bars are widgets of their own.
        return ours || kind == typeid(QFrame) ? std::optional(seed) : std::nullopt;
    }
    return ours || kind == typeid(QWidget) ? std::optional(seed) : std::nullopt;
}

/// Dims whatever lies under a dialog, and swallows the clicks meant for it while the dialog is up.
class Shade : public QWidget {
public:
    Shade(QWidget& workspace, const QWidget& dialog, HeldInput& held)
        : QWidget(&workspace), dialog_(&dialog), held_(held)
    {
        setObjectName("shade");
        setAttribute(Qt::WA_NoMousePropagation);
        setGeometry(workspace.rect());
        keepDimmedLook(workspace);
        show();
    }

    ~Shade() override
    {
        giveBack(clean_);
        giveBack(look_);
    }

    const QWidget* dialog() const { return dialog_; }

    /// Its dialog has closed. A click from now on is for what lies under it, as the clerk sees it once it has gone a
    /// few milliseconds on; until the screen that opened the dialog has taken its result, the click waits for that, as
    /// every key does.
    void passInputOn()
    {
        if (!std::exchange(passesClicksOn_, true))
            held_.hold();
    }

    /// As the dialog goes, what lies under the shade shows again undimmed, in the next turn of the events' painting:
    /// by then the screen that opened the dialog has shown what it made of its result, and whatever changed beneath
    /// since the shade came up is painted into its kept pixels, which it paints, opaque, in that one pass, what moved
    /// or went beneath it in the same pass, and it goes with it. Where it kept nothing, or cannot wait for that pass,
    /// it goes at once. It deletes itself either way.
    void lift()
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (passesClicksOn_)
            held_.release();
        QWidget& workspace = *parentWidget();
        const QWindow* handle = window()->windowHandle();
        // Without kept pixels, Qt paints again what lay under it as it goes.
        if (clean_.isNull() || !isVisible() || isPainting(workspace) || !handle || !handle->isExposed()) {
            delete this;
            return;
        }
        liftPending_ = true;
        window()->installEventFilter(this);
        update();
    }

protected:
    bool event(QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!passesClicksOn_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
                                 type != QEvent::MouseButtonDblClick))
            return QWidget::event(event);
        // In the window's terms, as the window system hands it on: a press that came before the shade was lifted
        // brings its release here too.
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        const QPointF at = mapTo(window(), mouse.position());
        held_.take(std::make_unique<QMouseEvent>(type, at, at, mouse.globalPosition(), mouse.button(), mouse.buttons(),
                                                 mouse.modifiers(), mouse.pointingDevice()));
        return true;
    }

    void paintEvent(QPaintEvent* event) override
    {
        takePixels();
        QPainter painter(this);
        if (ground_) {
            for (const QRect& rect : event->region())
                inStrips(rect, [&](const QRect& strip) { painter.fillRect(strip, *ground_); });
            return;
        }
        // As the shade is first painted into the window, nothing has been painted over what it kept there since: those
        // pixels are dimmed where they are, but for what has been painted again into the kept ones.
        QRegion region = event->region();
        // Shown by a change that nothing watched: painted in at once after this pass.
        if (!lifting_ && !owed_.isEmpty() && owedScreen_ &&
            region.intersects(owed_.translated(owedScreen_->pos() - pos())))
            QTimer::singleShot(0, this, [this] { renderOwed(); });
        QPoint offset;
        QBackingStore* store = window()->backingStore();
        if (!lifting_ && !look_.isNull() && !painted_ && store && redirected(&offset) == store->paintDevice()) {
            painted_ = true;
            for (const QRect& rect : region - dimmed_)
                inStrips(rect, [&](const QRect& strip) { painter.fillRect(strip, dim); });
            region &= dimmed_;
        }
        if (!lifting_ && !look_.isNull())
            dimIn(region);
        const QImage& shown = lifting_ ? clean_ : look_;
        if (lifting_ && bare_) {
            for (const QRect& rect : region - copied_)
                inStrips(rect, [&](const QRect& strip) { painter.fillRect(strip, *bare_); });
            region &= copied_;
        }
        for (const QRect& rect : region) {
            if (shown.isNull())
                inStrips(rect, [&](const QRect& strip) { painter.fillRect(strip, dim); });
            else
                inStrips(rect, [&](const QRect& strip) { painter.drawImage(strip, shown, strip); });
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's first pass of painting since the shade came up: the dialog is in front by then.
        if (copyPending_ && watched == window() && event->type() == QEvent::UpdateRequest) {
            takePixels(coveredInFront());
            if (!liftPending_)
                watched->removeEventFilter(this);
        }
        // What it left to be painted beneath would show, with the dialog gone from over it while it is up.
        if (!hidden_.isEmpty() && watched != window() && watched != left_ && !lifting_ && movesAway(*event))
            keepNothing();
        // Once the widget has taken the change in, and not while anything is being painted.
        if (watched == left_ && event->type() == QEvent::FocusOut)
            QTimer::singleShot(0, this, [this] { renderLeft(); });
        if (!owed_.isEmpty() && watched != window() && watched != left_ && uncovers(*event))
            renderOwed();
        if (liftPending_ && watched == window() && event->type() == QEvent::UpdateRequest) {
            liftPending_ = false;
            watched->removeEventFilter(this);
            deleteLater();
            // Grown beyond what it kept since: Qt paints again what lay under it, in this pass.
            if (clean_.isNull()) {
                hide();
                return false;
            }
            uncover(renderChanged());
            lifting_ = true;
            QCoreApplication::sendEvent(watched, event);
            goAway();
            return true;
        }
        return false;
    }

    void resizeEvent(QResizeEvent* event) override
    {
        // A workspace grown beyond what was kept is dimmed as it is painted.
        if (!look_.isNull() && !QRect(QPoint(), look_.size()).contains(QRect(QPoint(), event->size())))
            keepNothing();
    }

private:
    static constexpr QColor dim{15, 23, 42, 60};

    const QWidget* dialog_;
    HeldInput& held_;
    bool passesClicksOn_ = false;

    struct Kept {
        QPointer<QWidget> widget;
        QRect place;
        /// Beside its font, which is compared as a whole.
        std::optional<size_t> look;
        QFont font;
    };

    /// The widgets on show under the shade, with where they are and what they are drawn from.
    std::vector<std::pair<QWidget*, Kept>> widgetsUnder() const
    {
        std::vector<std::pair<QWidget*, Kept>> found;
        found.reserve(kept_.size());
        windowSeed_ = qHash(parentWidget()->isActiveWindow());
        focused_ = QApplication::focusWidget();
        addWidgetsIn(*parentWidget(), QPoint(), found);
        return found;
    }

    /// Those in that widget, at its place in the workspace: what is hidden shows nothing of what it holds, and a window
    /// is painted apart.
    void addWidgetsIn(const QWidget& holder, QPoint at, std::vector<std::pair<QWidget*, Kept>>& found) const
    {
        for (QObject* child : holder.children()) {
            if (!child->isWidgetType())
                continue;
            auto* widget = static_cast<QWidget*>(child);
            if (widget == this || widget->isWindow() || !widget->isVisible())
                continue;
            const QRect place(at + widget->pos(), widget->size());
            found.push_back({widget, {widget, place, lookOf(*widget, place, windowSeed_, focused_), widget->font()}});
            addWidgetsIn(*widget, place.topLeft(), found);
        }
    }

    /// What lies under the shade is already painted and stays as it is while the dialog is up: its pixels are kept,
    /// and dimmed as they are first shown, and the shade paints them, opaque, so that the screens under it are not
    /// painted again beneath it. What the dialog covers is not dimmed unless it moves.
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
        if (const auto ground = dimmedGround(workspace)) {
            ground_ = ground;
            setAttribute(Qt::WA_OpaquePaintEvent);
            return;
        }
        const QRect area(workspace.mapTo(workspace.window(), QPoint()), workspace.size());
        if (!pixels->rect().contains(area))
            return;
        copied_ = QRect(QPoint(), area.size());
        if (pixels->format() == QImage::Format_RGB32) {
            // Where the workspace shows its bare ground, that is one colour, which is painted again as the shade
            // lifts: only what its screens cover is kept.
            if (const auto bare = plainGround(workspace)) {
                QRegion covered;
                for (const QObject* child : workspace.children()) {
                    const auto* widget = qobject_cast<const QWidget*>(child);
                    if (widget && widget != this && !widget->isWindow() && widget->isVisible())
                        covered += widget->geometry();
                }
                copied_ &= covered;
                bare_ = bare;
            }
            clean_ = workspaceImage(area.size());
            // Taken as the window is next painted, when what the dialog in front hides is known.
            origin_ = area.topLeft();
            copyPending_ = true;
            workspace.window()->installEventFilter(this);
        } else {
            clean_ = pixels->copy(area).convertToFormat(QImage::Format_RGB32);
        }
        look_ = workspaceImage(clean_.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (auto& [widget, kept] : widgetsUnder())
            kept_.emplace(widget, std::move(kept));
        // The dialog takes the focus from where the clerk was, which then looks as it does without it. Only what the
        // keys can reach marks that it has the focus.
        if (QWidget* focused = QApplication::focusWidget();
            focused && focused->focusPolicy() & Qt::TabFocus && workspace.isAncestorOf(focused)) {
            left_ = focused;
            focused->installEventFilter(this);
        }
    }

    /// Copies the workspace's pixels that it keeps from the window's, before anything is painted over them. Where the
    /// widgets in front hide nearly all of the screens under it, as a screen opened over another does, what they hide
    /// is not kept: it is not in sight while they are up, and it is left out of what the shade paints, so that Qt
    /// paints it beneath as they go. A kept copy is read and written once as the dialog comes up and once again as it
    /// goes, where painting it again costs the screens' work; under a smaller dialog, as a chooser over a console that
    /// takes the clerk's pick at once, that work is the larger, and all is kept.
    void takePixels(const QRegion& inFront = {})
    {
        if (!std::exchange(copyPending_, false))
            return;
        QBackingStore* store = window()->backingStore();
        auto* pixels = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
        if (!pixels || !pixels->rect().contains(QRect(origin_, clean_.size()))) {
            keepNothing();
            return;
        }
        const auto pixelsOf = [](const QRegion& region) {
            qint64 count = 0;
            for (const QRect& rect : region)
                count += qint64(rect.width()) * rect.height();
            return count;
        };
        if (const QRegion hidden = copied_ & inFront; pixelsOf(hidden) * 10 >= pixelsOf(copied_) * 9) {
            hidden_ = hidden;
            copied_ -= hidden_;
        }
        for (const QRect& rect : copied_)
            copyPixels(*pixels, rect.translated(origin_), clean_, rect.topLeft());
        if (hidden_.isEmpty())
            return;
        // Hiding all that it would show, it has nothing to paint; an empty mask would be none.
        if (const QRegion shown = QRegion(rect()) - hidden_; !shown.isEmpty())
            setMask(shown);
        else
            hide();
    }

    /// Whether that event of a widget in front of it may take it off what the shade left to be painted beneath: a
    /// dialog that goes hides itself first, and then the shade lifts.
    static bool movesAway(const QEvent& event)
    {
        return event.type() == QEvent::Show || (event.type() != QEvent::Hide && uncovers(event));
    }

    /// Keeps no pixels from now on: Qt paints again what lies beneath it, and it dims that.
    void keepNothing()
    {
        if (!hidden_.isEmpty())
            show();
        giveBack(clean_);
        giveBack(look_);
        dimmed_ = copied_ = hidden_ = QRegion();
        bare_.reset();
        copyPending_ = false;
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        clearMask();
        update();
    }

    static bool opaque(const QWidget& widget)
    {
        const QBrush& ground = widget.palette().brush(widget.backgroundRole());
        return widget.testAttribute(Qt::WA_OpaquePaintEvent) ||
               (widget.autoFillBackground() && ground.style() == Qt::SolidPattern && ground.isOpaque());
    }

    /// Where nothing is on show on the workspace but its own ground of one colour, what the shade shows is that colour
    /// dimmed, the same all over: it is worked out once, as the translucent fill leaves it, and nothing is kept.
    std::optional<QColor> dimmedGround(const QWidget& workspace) const
    {
        const auto ground = plainGround(workspace);
        if (!ground)
            return std::nullopt;
        for (const QObject* child : workspace.children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (widget && widget != this && !widget->isWindow() && widget->isVisible())
                return std::nullopt;
        }
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(*ground);
        QPainter(&pixel).fillRect(pixel.rect(), dim);
        return QColor::fromRgb(pixel.pixel(0, 0));
    }

    /// The colour of the workspace's own ground, where it paints nothing else.
    static std::optional<QColor> plainGround(const QWidget& workspace)
    {
        const QBrush& brush = workspace.palette().brush(workspace.backgroundRole());
        if (!workspace.autoFillBackground() || brush.style() != Qt::SolidPattern || !brush.isOpaque() ||
            !workspace.styleSheet().isEmpty())
            return std::nullopt;
        return brush.color();
    }

    /// Dims the kept pixels of that part where they are not dimmed yet.
    void dimIn(const QRegion& wanted)
    {
        takePixels();
        const QRegion todo = (wanted & look_.rect()) - dimmed_;
        if (todo.isEmpty())
            return;
        for (const QRect& rect : todo& copied_)
            copyPixels(clean_, rect, look_, rect.topLeft());
        QPainter painter(&look_);
        if (bare_) {
            for (const QRect& rect : todo - copied_)
                inStrips(rect, [&](const QRect& strip) { painter.fillRect(strip, *bare_); });
        }
        for (const QRect& rect : todo)
            inStrips(rect, [&](const QRect& strip) { painter.fillRect(strip, dim); });
        dimmed_ += todo;
    }

    /// Paints into the kept pixels, undimmed, the widgets under the shade that have changed since it came up, or that
    /// draw from more than their state, each as its screen paints it where no screen in front covers it; and the one
    /// with the focus, whose caret blinks. What is gone or has moved since, is left to be painted beneath it as it
    /// lifts: that part of the workspace, in workspace coordinates.
    QRegion renderChanged()
    {
        takePixels();
        QWidget& workspace = *parentWidget();
        const auto under = widgetsUnder();
        std::unordered_map<QWidget*, QRegion> changed;
        QRegion left;
        for (const auto& [widget, now] : under) {
            const auto kept = kept_.find(widget);
            const bool same = kept != kept_.end() && kept->second.widget == widget;
            if (!same || !now.look || now.look != kept->second.look || now.font != kept->second.font ||
                widget->hasFocus())
                changed[screenOf(*widget)] += now.place;
            if (same && now.place != kept->second.place)
                left += kept->second.place;
            if (kept != kept_.end())
                kept_.erase(kept);
        }
        // Those gone or hidden since.
        for (const auto& [widget, kept] : kept_)
            left += kept.place;
        kept_.clear();
        QRegion covered;
        const QObjectList& children = workspace.children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            auto* screen = qobject_cast<QWidget*>(*child);
            if (!screen || screen == this || screen->isWindow() || !screen->isVisible())
                continue;
            if (const auto found = changed.find(screen); found != changed.end()) {
                const QRegion shown = (found->second & screen->geometry()) - covered - left - hidden_;
                if (!shown.isEmpty()) {
                    const QRegion inside = shown.translated(-screen->pos());
                    screen->render(&clean_, screen->pos() + inside.boundingRect().topLeft(), inside);
                    copied_ += shown;
                }
            }
            covered += screen->geometry();
        }
        return left;
    }

    /// The workspace's screen that holds the widget.
    QWidget* screenOf(QWidget& widget) const
    {
        QWidget* screen = &widget;
        while (screen->parentWidget() && screen->parentWidget() != parentWidget())
            screen = screen->parentWidget();
        return screen;
    }

    /// Leaves out of what it paints the part that its pixels do not show as it is now, `left`, so that the widgets
    /// there, each asked for, are painted beneath it in the same pass as the rest, and not in a pass of their own once
    /// it has gone.
    void uncover(const QRegion& left)
    {
        if (left.isEmpty())
            return;
        setMask(QRegion(rect()) - left.translated(-pos()) - hidden_);
        parentWidget()->update(left);
        // Qt paints a widget again without the widgets in it that fill their room, so each is asked for.
        for (const auto& [widget, now] : widgetsUnder())
            if (left.intersects(now.place))
                widget->update((left & now.place).translated(-now.place.topLeft()));
    }

    /// Goes without Qt painting again all that lay under it, as it would as the shade is hidden and as it goes.
    void goAway()
    {
        setUpdatesEnabled(false);
        hide();
        setParent(nullptr);
    }

    /// Paints again, dimmed, the widget that the focus has left, as the screen that holds it paints it: what is in
    /// sight now, and the rest, under the screens in front, only if they move away from it while the shade is up.
    void renderLeft()
    {
        if (!left_ || look_.isNull() || left_->hasFocus())
            return;
        // A list that reads its rows as it paints lets events through while it waits for the database.
        if (isPainting(*parentWidget())) {
            QTimer::singleShot(0, this, [this] { renderLeft(); });
            return;
        }
        QWidget* screen = screenOf(*left_);
        // Of a list, the focus marks only its frame and its current cell: its heads and scroll bars stay as they are.
        QRegion changed(left_->rect());
        if (const auto* view = qobject_cast<QAbstractItemView*>(left_.data())) {
            const QRect inside = view->viewport()->geometry();
            changed -= view->contentsRect();
            changed += view->visualRect(view->currentIndex()).translated(inside.topLeft()) & inside;
        }
        changed.translate(left_->mapTo(screen, QPoint()));
        left_->removeEventFilter(this);
        left_ = nullptr;
        const QRegion covered = coveredInFront();
        const QPoint shift = screen->pos() - pos();
        renderDimmed(*screen, changed - covered.translated(-shift));
        if (const QRegion hidden = changed & covered.translated(-shift); !hidden.isEmpty()) {
            owed_ = hidden;
            owedScreen_ = screen;
        }
    }

    /// Paints that part of a screen under the shade into the kept pixels, dimmed, and marks it for painting.
    void renderDimmed(QWidget& screen, const QRegion& changed)
    {
        if (changed.isEmpty() || look_.isNull())
            return;
        const QRect area = changed.boundingRect();
        QImage piece(area.size(), QImage::Format_RGB32);
        screen.render(&piece, QPoint(), changed);
        const QPoint shift = screen.pos() - pos();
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
        dimmed_ += changed.translated(shift);
        update(changed.translated(shift));
    }

    /// What the widgets in front of the shade hide of it, where Qt paints nothing of it: their opaque rooms, each of
    /// which is watched, so that the part that it hides is painted in as it moves away.
    QRegion coveredInFront()
    {
        const QObjectList& children = parentWidget()->children();
        QRegion covered;
        for (auto child = children.begin() + children.indexOf(this) + 1; child != children.end(); ++child) {
            auto* widget = qobject_cast<QWidget*>(*child);
            if (!widget || widget->isWindow() || !widget->isVisible() || !widget->mask().isEmpty() || !opaque(*widget))
                continue;
            covered += widget->geometry();
            widget->installEventFilter(this);
        }
        return covered;
    }

    /// Whether that event of a widget in front of the shade may show some of what it hid.
    static bool uncovers(const QEvent& event)
    {
        switch (event.type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
        case QEvent::PaletteChange:
            return true;
        default:
            return false;
        }
    }

    /// Paints in what the widget that the focus left looks like now under the screens in front, before any of it is
    /// shown.
    void renderOwed()
    {
        if (isPainting(*parentWidget())) {
            QTimer::singleShot(0, this, [this] { renderOwed(); });
            return;
        }
        const QRegion owed = std::exchange(owed_, QRegion());
        if (owedScreen_ && !look_.isNull())
            renderDimmed(*owedScreen_, owed);
    }

    /// The workspace's bare ground, dimmed.
    std::optional<QColor> ground_;
    /// The part of the workspace whose pixels `clean_` holds; the rest is its bare ground of that colour, or what the
    /// widgets in front hide, `hidden_`.
    QRegion copied_;
    QRegion hidden_;
    /// Where the workspace's pixels are in the window's, while they are still to be copied.
    QPoint origin_;
    bool copyPending_ = false;
    std::optional<QColor> bare_;
    QImage clean_;
    QImage look_;
    QRegion dimmed_;
    bool painted_ = false;
    std::unordered_map<QWidget*, Kept> kept_;
    /// While the widgets under the shade are walked: what they share of their window.
    mutable size_t windowSeed_ = 0;
    mutable const QWidget* focused_ = nullptr;
    QPointer<QWidget> left_;
    /// Of the widget that the focus left, what the screens in front hide, in its screen's coordinates: not yet painted
    /// into the kept pixels.
    QRegion owed_;
    QPointer<QWidget> owedScreen_;
    bool lifting_ = false;
    /// Lifted, and waiting for the next pass of painting to go.
    bool liftPending_ = false;
};

/// Gives a screen its place. Qt moves a widget on show that nothing covers by copying its pixels, and marks it as moved
/// until the move is painted; so marked, the widget is painted whole, over whatever lies in front of it. A move made
/// while its place waits to be painted anyway, as when the main window is resized, is painted with the window and never
/// as a move, and the mark stays: the next time the screen itself is painted, as when the pointer comes back over it as
/// a window in front closes, it covers the screens in front, which are not painted again. So a screen is moved with
/// its updates held, which leaves no mark, and as they resume it is painted where it lands; a change of size is
/// painted whole, with no mark either.
void place(QWidget& screen, const QRect& where)
{
    if (!screen.isVisible() || where.size() != screen.size())
        return screen.setGeometry(where);
    if (where.topLeft() == screen.pos())
        return;
    screen.setUpdatesEnabled(false);
    screen.move(where.topLeft());
    screen.setUpdatesEnabled(true);
}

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

Workspace::Workspace(Site& site, Registry registry)
    : site_(site), registry_(std::move(registry)), heldInput_(std::make_unique<HeldInput>(*this))
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour::workspace);
    setPalette(colours);
    setAutoFillBackground(true);
    qApp->installEventFilter(this);
    site_.prompter().answered = [this] {
        if (Screen* screen = current())
            screen->caretBroughtBack();
    };
    site_.prompter().captionInFront = [this] { return current() ? current()->caption() : QString(); };
}

Workspace::~Workspace()
{
    site_.prompter().answered = {};
    site_.prompter().captionInFront = {};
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
    struct Lifted {
        Shade* shade;
        ~Lifted() { shade->lift(); }
    } lifted{new Shade(*this, *screen, *heldInput_)};
    setWaiting(waiting_ + 1);
    present(*screen);
    waitUntil([&] { return screen->isClosed(); });
    std::erase(screens_, screen.get());
    setWaiting(waiting_ - 1);
    auto result = screen->accepted_ ? std::optional(std::move(screen->result())) : std::nullopt;
    // The dialog goes before the shade lifts, which then shows what lay under it.
    screen.reset();
    return result;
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
    for (QObject* child : children()) {
        if (auto* shade = dynamic_cast<Shade*>(child); shade && shade->dialog() == &screen)
            shade->passInputOn();
    }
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
    place(screen, fitted(screen, screen.pos()));
}

QRect Workspace::fitted(const Screen& screen, const QPoint& at) const
{
    if (screen.placement_ == Placement::Backdrop || screen.options().fullScreen)
        return rect();
    const QSize room = screen.size().expandedTo(screen.sizeHint()).boundedTo(size());
    return {QPoint(std::clamp(at.x(), 0, width() - room.width()), std::clamp(at.y(), 0, height() - room.height())),
            room};
}

void Workspace::resizeEvent(QResizeEvent* event)
{
    for (QWidget* shade : findChildren<QWidget*>("shade", Qt::FindDirectChildrenOnly))
        shade->setGeometry(rect());
    const QSize growth = event->oldSize().isValid() ? event->size() - event->oldSize() : QSize(0, 0);
    for (Screen* screen : screens_)
        place(*screen, fitted(*screen, screen->pos() + QPoint(growth.width() / 2, growth.height() * 2 / 5)));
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
    // A key that no shortcut takes comes to the box and then to each widget it stands in, up to its window: a screen's
    // access key is Alt and a letter, so that the others need no screen sought at each of them.
    if (type == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->modifiers() != Qt::AltModifier)
        return false;
    Screen* screen = screenOf(watched);
    if (!screen)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (type) {
    case QEvent::KeyPress:
        if (!keepsNames(*widget, static_cast<QKeyEvent*>(event)) &&
            !screen->keyKeepsNames(*static_cast<QKeyEvent*>(event)))
            screen->forgetLookUps();
        return widget == focusWidget() && screen->handleKey(*widget, *static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
        // A screen's access keys go before the menu bar's.
        if (screen->accessButton(*static_cast<QKeyEvent*>(event)))
            event->accept();
        return false;
    case QEvent::FocusIn:
        paintAloneAsFocusMoves(*widget);
        screen->caretArrived(*widget, static_cast<QFocusEvent*>(event)->reason());
        screen->queueFollowFocus();
        return false;
    case QEvent::FocusOut:
        paintAloneAsFocusMoves(*widget);
        screen->caretLeft(*widget, static_cast<QFocusEvent*>(event)->reason());
        return false;
    default:
        if (screen->placement_ != Placement::Backdrop && screen->actions_ > 0)
            return true;
        if (!keepsNames(*widget))
            screen->forgetLookUps();
        bringToFront(*screen);
        return false;
    }
}

} // namespace kesta
