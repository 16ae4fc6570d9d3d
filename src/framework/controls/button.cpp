/*
 * Turns a declared button into a Qt widget and runs its action under the screen's rules. The
 * setters return the button, so that a declaration chains; build then copies the finished
 * declaration into a shared object that the click, state and visibility handlers hold. A press
 * goes through run, which forgets the looked-up names unless told to keep them, tests the button
 * again, finishes the field being edited and then calls the hook. The mark that build leaves on
 * the widget lets keepsNames answer without the declaration.
 */
#include "framework/controls/button.h"

#include "framework/controls/caption.h"
#include "framework/controls/layout.h"
#include "framework/controls/theme.h"
#include "framework/screens/screen.h"

#include <QtWidgets>

namespace kesta {

namespace {

QAbstractButton* makeButton(Button::Look look, bool captioned, QWidget* parent)
{
    if (look == Button::Look::Plain || look == Button::Look::Primary) {
        auto* button = new QPushButton(parent);
        button->setProperty(fillsItsGround, true);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setFixedHeight(26);
        if (!captioned)
            button->setFixedWidth(28);
        if (look == Button::Look::Primary) {
            button->setProperty(primaryProperty, true);
            QPalette palette = button->palette();
            // White is set for the active and inactive groups only, so a disabled button keeps the
            // palette's own disabled text colour.
            palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::white);
            palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::white);
            button->setPalette(palette);
        }
        return button;
    }
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(look == Button::Look::Bar ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    button->setIconSize({20, 20});
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    return button;
}

/// The mark of a button whose press keeps the names beside codes.
constexpr char keepingNames[] = "keepsNames";

} // namespace

// Without a key the press is taken as one of the mouse. With a key, only those that press a
// focused button count; Tab, say, gives false even on a marked button.
bool keepsNames(const QWidget& widget, const QKeyEvent* key)
{
    if (key && key->key() != Qt::Key_Space && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
        key->key() != Qt::Key_Select)
        return false;
    // Only a button is marked; looking a property up by its name compares it with every property of the widget's
    // classes, which a box's Return would do at every scan.
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    return button && button->property(keepingNames).toBool();
}

Button::Button(QString caption, Hook action) : caption_(std::move(caption)), action_(std::move(action)) {}

// clang-format off
Button& Button::name(QString name)        { name_ = std::move(name); return *this; }
Button& Button::icon(QString name)        { icon_ = std::move(name); return *this; }
Button& Button::tip(QString text)         { tip_ = std::move(text); return *this; }
Button& Button::look(Look look)           { look_ = look; return *this; }
// Tests add up and must all hold, so whileEditing() can be joined with others, while a second
// visibleIf replaces the first.
Button& Button::enabledIf(Predicate test) { enabled_.push_back(std::move(test)); return *this; }
Button& Button::visibleIf(Predicate test) { visible_ = std::move(test); return *this; }
Button& Button::needs(Right right)        { right_ = right; return *this; }
Button& Button::unchecked()               { checked_ = false; return *this; }
Button& Button::mouseOnly()               { tabStop_ = false; return *this; }
Button& Button::rightClicked(Hook hook)   { rightClicked_ = std::move(hook); return *this; }
Button& Button::keepsNames()              { keepsNames_ = true; return *this; }
// clang-format on

Button& Button::whileEditing()
{
    return enabledIf([](Screen& screen) { return screen.isEditing(); });
}

Button& Button::whileViewing()
{
    return enabledIf([](Screen& screen) { return !screen.isEditing(); });
}

// With no tests declared this is true, since all_of holds for an empty list.
bool Button::isUsable(Screen& screen) const
{
    return std::ranges::all_of(enabled_, [&](const Predicate& test) { return test(screen, screen.record()); });
}

bool Button::isOffered(Screen& screen) const
{
    return (!right_ || screen.rights().allows(*right_)) && (!visible_ || visible_(screen, screen.record()));
}

void Button::run(Screen& screen, const Hook& hook) const
{
    if (!keepsNames_)
        screen.forgetLookUps();
    screen.act([&] {
        // Tested again, since a site program can show and enable any button.
        if (!isUsable(screen) || (right_ && !screen.rights().allows(*right_)))
            return;
        // The field is finished after the tests, so a press that is turned down leaves it as it
        // is. An unchecked button skips finishEditing altogether.
        if (!checked_ || screen.finishEditing())
            hook(screen, screen.record());
    });
}

Built Button::build(Screen& screen, QWidget* parent) const
{
    QAbstractButton* button = makeButton(look_, !caption_.isEmpty(), parent);
    button->setText(shownCaption(caption_));
    // The given name wins, then the shown caption, or the tip where there is no caption:
    // \"存檔\\<S\" without a name becomes \"存檔(S)\". Changing a caption or tip therefore renames a
    // button that has no name of its own.
    button->setObjectName(!name_.isEmpty() ? name_ : (caption_.isEmpty() ? tip_ : button->text()));
    button->setToolTip(tip_);
    // A click leaves the focus where the clerk is typing.
    button->setFocusPolicy(tabStop_ ? Qt::TabFocus : Qt::NoFocus);
    if (!icon_.isEmpty())
        button->setIcon(kesta::icon(icon_, look_ == Look::Primary ? QColor(Qt::white) : colour::accent));
    // The key is read from the declared caption, because the shown one no longer holds the mark.
    screen.addAccessKey(accessKey(caption_), *button);
    if (keepsNames_)
        button->setProperty(keepingNames, true);

    // The declaration may be gone by the time of a click, so the handlers share this copy and keep
    // it alive.
    const auto self = std::make_shared<const Button>(*this);
    QObject::connect(button, &QAbstractButton::clicked, &screen, [&screen, self] { self->run(screen, self->action_); });
    if (rightClicked_) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(button, &QWidget::customContextMenuRequested, &screen,
                         [&screen, self] { self->run(screen, self->rightClicked_); });
    }
    if (!enabled_.empty())
        screen.onStateChange([&screen, self, button] {
            // The new state is compared before setEnabled, while the widget still tells the old
            // one, so the ground is repainted only on a change.
            const bool usable = self->isUsable(screen);
            if (usable != button->isEnabled())
                paintOwnGround(*button);
            button->setEnabled(usable);
        });
    const Built built{.body = button};
    if (right_ || visible_)
        showWhen(
            screen, [self](Screen& screen) { return self->isOffered(screen); }, built);
    return built;
}

} // namespace kesta
