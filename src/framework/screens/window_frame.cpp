#include "framework/screens/window_frame.h"

#include "framework/controls/caption.h"
#include "framework/controls/theme.h"
#include "framework/screens/screen.h"
#include "framework/screens/workspace.h"

#include <QtWidgets>

#include <optional>

namespace kesta {

namespace {

constexpr int titleHeight = 30;
/// The title's mark, at its left.
constexpr int markLeft = 10;
constexpr QSize markSize{16, 16};
constexpr int narrowestWindow = 320;
constexpr QMargins formMargins{14, 10, 14, 10};

void fill(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

/// Asks for all the room its form wants, and scrolls only on a display that is too small for it.
class FormArea : public QScrollArea {
public:
    FormArea(QWidget* content, QWidget* parent) : QScrollArea(parent), content_(content)
    {
        setProperty(paintsFromItsState, true);
        setFrameShape(NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
    }

    QSize sizeHint() const override { return content_->sizeHint(); }

protected:
    bool event(QEvent* event) override
    {
        // The form is taken in as the window is about to come up, filled: a scroll area works out the size of what it
        // is given, and the values, hidden boxes and texts that the window opens with would have it worked out again.
        if (event->type() == QEvent::Polish && !widget())
            setWidget(content_);
        return QScrollArea::event(event);
    }

private:
    QWidget* content_;
};

} // namespace

WindowFrame::WindowFrame(Screen& screen, bool titled) : screen_(screen), column_(new QVBoxLayout(this))
{
    setProperty(paintsFromItsState, true);
    auto* outer = new QVBoxLayout(&screen);
    outer->setContentsMargins(titled ? QMargins(1, 0, 1, 1) : QMargins());
    outer->addWidget(this);
    column_->setContentsMargins({});
    column_->setSpacing(0);
    fill(screen, colour::accentDark);

    const QColor formColour(screen.settings()[setting::formColour]);
    fill(*this, formColour.isValid() ? formColour : colour::window);
    if (titled) {
        setMinimumWidth(narrowestWindow);
        column_->addWidget(makeTitle());
    }
}

QWidget* WindowFrame::makeTitle()
{
    title_ = new QWidget(this);
    title_->setFixedHeight(titleHeight);
    title_->installEventFilter(this);
    fill(*title_, colour::accentDark);
    caption_ = new QLabel(title_);
    caption_->setObjectName("caption");
    caption_->setTextFormat(Qt::PlainText);
    setBold(*caption_);
    setTextColour(*caption_, Qt::white);
    const bool mail = screen_.site().folder().hasMarker(marker::mailIcon);
    mark_ = icon(mail ? "email" : "web_asset", colour::accentLight).pixmap(markSize, devicePixelRatio());
    // The mark is painted by the title itself, before the caption, with the room between them that a layout leaves.
    auto* row = new QHBoxLayout(title_);
    row->setContentsMargins(markLeft + markSize.width() + row->spacing(), 0, 12, 0);
    row->addWidget(caption_, 1);
    return title_;
}

void WindowFrame::addStrip(QWidget* content, const QMargins& margins, bool ruleAbove)
{
    // A row that lays itself out over the whole width is the strip itself; anything else is held in one.
    QWidget* strip = content;
    if (auto* own = qobject_cast<QBoxLayout*>(content->layout());
        own && own->contentsMargins().isNull() && !content->autoFillBackground() &&
        content->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding) {
        own->setContentsMargins(margins);
        fill(*strip, Qt::white);
    } else {
        strip = new QWidget(this);
        fill(*strip, Qt::white);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(margins);
        row->addWidget(content);
    }
    // The rule between the strip and the form is a line of the frame's own, in the room kept for it.
    auto* rule = new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Fixed);
    rules_.push_back(rule);
    if (ruleAbove)
        column_->addItem(rule);
    column_->addWidget(strip);
    if (!ruleAbove)
        column_->addItem(rule);
}

void WindowFrame::paintEvent(QPaintEvent* event)
{
    std::optional<QPainter> painter;
    for (const QSpacerItem* rule : rules_) {
        if (const QRect line = rule->geometry() & event->rect(); !line.isEmpty()) {
            if (!painter)
                painter.emplace(this);
            painter->fillRect(line, colour::line);
        }
    }
}

void WindowFrame::addBar(QWidget* bar)
{
    addStrip(bar, {6, 2, 6, 2}, false);
}

QWidget* WindowFrame::formPage()
{
    page_ = new QWidget(this);
    auto* layout = new QVBoxLayout(page_);
    layout->setContentsMargins(title_ ? formMargins : QMargins());
    return page_;
}

void WindowFrame::placeForm(QWidget* form, bool formScrollsItself)
{
    const auto grows = form->sizePolicy().expandingDirections();
    static_cast<QVBoxLayout*>(page_->layout())
        ->addWidget(form, 0,
                    (grows & Qt::Horizontal || !title_ ? Qt::Alignment() : Qt::AlignLeft) |
                        (grows & Qt::Vertical || !title_ ? Qt::Alignment() : Qt::AlignTop));
    page_->installEventFilter(this);
    if (!formScrollsItself)
        formArea_ = new FormArea(page_, this);
    column_->addWidget(formArea_ ? formArea_ : page_, 1);
}

void WindowFrame::addFoot(QWidget* foot)
{
    addStrip(foot, {10, 6, 10, 6}, true);
}

void WindowFrame::setCaption(const QString& caption)
{
    if (caption_)
        caption_->setText(shownCaption(caption));
}

void WindowFrame::setBadge(const QString& text)
{
    // Most windows never show one, and it is made with the first.
    if (!badge_ && title_ && !text.isEmpty()) {
        badge_ = new QLabel;
        setBold(*badge_);
        setTextColour(*badge_, QColor(0xff, 0xd8, 0x73));
        // Hidden, it keeps its room, so that the caption beside it is neither laid out nor painted again as a save
        // takes the badge away and the next new record brings it back.
        QSizePolicy keeps = badge_->sizePolicy();
        keeps.setRetainSizeWhenHidden(true);
        badge_->setSizePolicy(keeps);
        title_->layout()->addWidget(badge_);
    }
    if (!badge_)
        return;
    if (!text.isEmpty() && text != badge_->text())
        badge_->setText(text);
    badge_->setVisible(!text.isEmpty());
}

void WindowFrame::toggleMaximised()
{
    const QRect whole = screen_.workspace().rect();
    if (screen_.geometry() == whole && restored_.isValid())
        return screen_.setGeometry(restored_);
    restored_ = screen_.geometry();
    screen_.setGeometry(whole);
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == title_ && event->type() == QEvent::Paint) {
        // Where a label would hold it, and greyed as a label greys it while the window is disabled.
        QPixmap shown = mark_;
        if (!title_->isEnabled()) {
            QStyleOption option;
            option.initFrom(title_);
            shown = title_->style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
        }
        QPainter painter(title_);
        title_->style()->drawItemPixmap(&painter, QRect(markLeft, 0, markSize.width(), title_->height()),
                                        Qt::AlignLeft | Qt::AlignVCenter, shown);
        return false;
    }
    if (watched != title_) {
        // Something was shown or hidden in the form, which may now need more room.
        if (event->type() == QEvent::LayoutRequest && title_ && screen_.isVisible()) {
            if (formArea_)
                formArea_->updateGeometry();
            screen_.workspace().fit(screen_);
        }
        return false;
    }
    const auto pointer = [event] { return static_cast<QMouseEvent*>(event)->globalPosition().toPoint(); };
    if (event->type() == QEvent::MouseButtonPress) {
        grip_ = pointer() - screen_.pos();
    } else if (event->type() == QEvent::MouseMove) {
        const QPoint wanted = pointer() - grip_;
        const QSize room = screen_.workspace().size();
        screen_.move(std::clamp(wanted.x(), 100 - screen_.width(), std::max(0, room.width() - 100)),
                     std::clamp(wanted.y(), 0, std::max(0, room.height() - titleHeight)));
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        toggleMaximised();
    } else {
        return false;
    }
    return true;
}

} // namespace kesta
