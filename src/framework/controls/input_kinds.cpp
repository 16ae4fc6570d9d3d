// The widgets behind the kinds of field.

#include "framework/controls/input.h"

#include "framework/controls/caption.h"
#include "framework/controls/picks.h"
#include "framework/controls/theme.h"
#include "framework/controls/values.h"
#include "framework/screens/screen.h"
#include "platform/core/text.h"
#include "platform/devices/desktop.h"

#include <QtWidgets>

namespace kesta {

namespace {

constexpr int pickIconWidth = 18;

/// Keeps a text within its column's Big5 width, and a code in capitals where the site wants that.
class TextValidator : public QValidator {
public:
    TextValidator(QObject* parent, int width, bool capitals) : QValidator(parent), width_(width), capitals_(capitals) {}

    State validate(QString& text, int& caret) const override
    {
        if (capitals_)
            text = text.toUpper();
        // What does not fit is taken from what was just typed or pasted, never from the end of what stood there.
        while (width_ > 0 && big5Width(text) > width_ && caret > 0) {
            const int length = caret > 1 && text[caret - 1].isLowSurrogate() ? 2 : 1;
            text.remove(caret -= length, length);
        }
        return Acceptable;
    }

private:
    int width_;
    bool capitals_;
};

/// Takes no finer fraction than its box takes, and at no decimals no point: a keystroke past them is refused, so that
/// what the box shows is what is stored, and the refusal is told as the box's others are, by the warning sound. A
/// fraction that the box showed, finer than that, may still be shortened.
class NumberValidator : public QValidator {
public:
    NumberValidator(QObject* parent, std::function<int()> places, std::function<void()> refused)
        : QValidator(parent), places_(std::move(places)), refused_(std::move(refused))
    {
    }

    void showed(const QString& text) { shown_ = decimalsIn(text.normalized(QString::NormalizationForm_KC)); }

    State validate(QString& text, int&) const override
    {
        const QString normal = text.normalized(QString::NormalizationForm_KC);
        const int places = std::max(places_(), shown_);
        if ((places == 0 && normal.contains(u'.')) || decimalsIn(normal) > places) {
            refused_();
            return Invalid;
        }
        return Acceptable;
    }

private:
    std::function<int()> places_;
    std::function<void()> refused_;
    int shown_ = 0;
};

/// A line edit with a small sign at its end that opens the field's pick.
class PickBox : public QLineEdit {
public:
    /// Its sign, set once, shows whenever the box is not read-only.
    PickBox() { setProperty(paintsFromItsState, true); }

    void setPick(const QString& iconName, std::function<void()> pick)
    {
        icon_ = icon(iconName, colour::quietText);
        pick_ = std::move(pick);
        setTextMargins(0, 0, pickIconWidth - 2, 0);
    }
    bool hasPick() const { return bool(pick_); }

protected:
    bool event(QEvent* event) override
    {
        // Enter in a box is the box's own key, which ends its entry, as no shortcut does. Qt's box, asked before the
        // key comes, would look it up among the platform's bindings of some thirty standard keys, take none, and
        // leave the question to each widget that the box stands in, up to its window.
        if (event->type() == QEvent::ShortcutOverride) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
                (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        // Enter moves no caret and changes no text, so its release has no blink of the caret to start again, which
        // Qt's box would do and paint the caret for. The keyboard on screen of a touch display is still asked for, as
        // Qt's box asks for it at every key let go.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!isReadOnly() && qApp->autoSipEnabled())
                QGuiApplication::inputMethod()->show();
            return;
        }
        QLineEdit::keyReleaseEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (!pick_ || isReadOnly())
            return;
        QPainter painter(this);
        painter.drawPixmap(width() - pickIconWidth - 1, (height() - 15) / 2,
                           icon_.pixmap(QSize(15, 15), devicePixelRatio()));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        setCursor(isOnSign(*event) ? Qt::PointingHandCursor : Qt::IBeamCursor);
        QLineEdit::mouseMoveEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        isOnSign(*event) ? event->accept() : QLineEdit::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (isOnSign(*event) && event->button() == Qt::LeftButton && !hasSelectedPart())
            return pick_();
        QLineEdit::mouseReleaseEvent(event);
    }

private:
    bool isOnSign(const QMouseEvent& event) const
    {
        return pick_ && !isReadOnly() && event.position().x() > width() - pickIconWidth - 3;
    }
    bool hasSelectedPart() const { return hasSelectedText() && selectedText() != text(); }

    QIcon icon_;
    std::function<void()> pick_;
};

class BoxInput : public Input {
public:
    BoxInput(Screen& screen, const Field& field, RowSource row, bool cell) : Input(screen, field, std::move(row), cell)
    {
        equip(*box_, *box_);
        if (isFigure(field))
            box_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (field->secret)
            box_->setEchoMode(QLineEdit::Password);
        if (!field->mask.isEmpty())
            box_->setInputMask(QString(field->mask).replace('9', '0'));
        else if (field->column && field->column->isText())
            box_->setValidator(new TextValidator(box_, field->column->width(),
                                                 field->capitals || (field->reference.key && !field->keepsCase &&
                                                                     screen.settings()[setting::capitalKeys])));
        else if (field->column && field->column->isNumber() && field->kind == Field::Kind::Box)
            box_->setValidator(numbers_ = new NumberValidator(
                                   box_, [this] { return typedDecimals(screen_.site(), field_); },
                                   [this] {
                                       // Only a key or paste of the clerk's: what the program shows fits the box.
                                       if (box_->hasFocus() && !box_->isReadOnly())
                                           screen_.site().desktop().bell();
                                   }));
        if (field->column && !field->column->isText())
            box_->setAttribute(Qt::WA_InputMethodEnabled, false);
        if (const QString sign = pickIcon(field); !sign.isEmpty())
            box_->setPick(sign, [this] { screen_.act([this] { pick(); }); });
        if (!cell)
            box_->setFixedWidth(pixelsFor(box_->fontMetrics(), charactersOf(field)) +
                                (box_->hasPick() ? pickIconWidth - 4 : 0));
        box_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(box_, &QLineEdit::textEdited, this, [this] { typed(); });
    }

    QWidget& widget() const override { return *box_; }

private:
    void display(const Value& value) override
    {
        const QString text = formatValue(screen_.site(), field_, value);
        // An empty mask shows its punctuation and no letter or digit; setting it again would move the caret to its end.
        const auto written = [](QChar character) { return character.isLetterOrNumber() || character == u'_'; };
        if (text == box_->text() ||
            (text.isEmpty() && !field_->mask.isEmpty() && std::ranges::none_of(box_->text(), written)))
            return;
        // What the program puts into a box whose whole content was selected is selected in turn, so that typing
        // still replaces it.
        const bool replaced =
            box_->hasFocus() && !box_->isReadOnly() && (box_->text().isEmpty() || box_->selectedText() == box_->text());
        // A box whose text changes on show is painted alone, not with the blocks beneath it.
        if (!isCell())
            paintOwnGround(*box_);
        const QSignalBlocker quiet(box_);
        if (numbers_)
            numbers_->showed(text);
        box_->setText(text);
        if (replaced)
            selectWhole(*box_);
        else if (!box_->hasFocus())
            box_->setCursorPosition(0);
    }
    Outcome<Value> read() const override { return parseValue(screen_.site(), field_, box_->text()); }
    void setEditable(bool editable) override
    {
        box_->setReadOnly(!editable);
        deselect(*box_);
    }
    void selectAll() override { selectWhole(*box_); }
    void caretToEnd() override { box_->end(false); }

    PickBox* box_ = new PickBox;
    NumberValidator* numbers_ = nullptr;
};

class MemoInput : public Input {
public:
    MemoInput(Screen& screen, const Field& field, RowSource row) : Input(screen, field, std::move(row), false)
    {
        equip(*box_, *box_->viewport());
        box_->wanted = {pixelsFor(box_->fontMetrics(), charactersOf(field)),
                        box_->fontMetrics().lineSpacing() * (field->lines > 0 ? field->lines : 3) + 12};
        box_->setSizePolicy(field->width > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                            field->lines > 0 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
        connect(box_, &QPlainTextEdit::textChanged, this, [this] { typed(); });
    }

    QWidget& widget() const override { return *box_; }

private:
    struct Box : QPlainTextEdit {
        QSize sizeHint() const override { return wanted; }
        QSize minimumSizeHint() const override { return wanted.boundedTo({160, 48}); }
        QSize wanted;
    };

    void display(const Value& value) override
    {
        const QString text = value.toString();
        if (std::exchange(shown_, text) == text &&
            trimRight(box_->toPlainText()) == trimRight(QString(text).remove('\r')))
            return;
        const QSignalBlocker quiet(box_);
        box_->setPlainText(text);
        if (box_->hasFocus())
            box_->moveCursor(QTextCursor::End);
    }
    Outcome<Value> read() const override { return Value(box_->toPlainText()); }
    void setEditable(bool editable) override
    {
        box_->setReadOnly(!editable);
        QPalette palette = box_->palette();
        palette.setColor(QPalette::Base, editable ? QColor(Qt::white) : colour::readOnly);
        box_->setPalette(palette);
    }

    void caretToEnd() override { box_->moveCursor(QTextCursor::End); }

    Box* box_ = new Box;
    QString shown_;
};

/// What cannot be edited is disabled, but must stay as readable as the rest.
void keepReadable(QWidget& widget)
{
    setTextColour(widget, colour::text);
}

class TickInput : public Input {
public:
    TickInput(Screen& screen, const Field& field, RowSource row, bool cell) : Input(screen, field, std::move(row), cell)
    {
        equip(*box_, *box_);
        keepReadable(*box_);
        if (!cell) {
            box_->setText(shownCaption(field->caption));
            box_->setMinimumHeight(26);
        }
        box_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(box_, &QCheckBox::clicked, this, [this](bool on) { chose(on); });
    }

    QWidget& widget() const override { return *box_; }

private:
    void display(const Value& value) override
    {
        const bool on = !value.isEmpty();
        if (on == box_->isChecked())
            return;
        if (!isCell())
            paintOwnGround(*box_);
        box_->setChecked(on);
    }
    Outcome<Value> read() const override { return value(); }
    void setEditable(bool editable) override { box_->setEnabled(editable); }

    QCheckBox* box_ = new QCheckBox;
};

/// One stop for the keyboard: the arrows and the digits choose.
class OptionsInput : public Input {
public:
    OptionsInput(Screen& screen, const Field& field, RowSource row)
        : Input(screen, field, std::move(row), false), choices_(field->choices(screen))
    {
        equip(*panel_, *panel_);
        keepReadable(*panel_);
        panel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* grid = new QGridLayout(panel_);
        grid->setContentsMargins(4, 0, 4, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(0);
        const int perRow = field->perRow > 0 ? field->perRow : int(choices_.size());
        for (const Choice& choice : choices_) {
            auto* option = new QRadioButton(shownCaption(choice.text));
            option->setAutoExclusive(false);
            option->setFocusPolicy(Qt::NoFocus);
            option->setMinimumHeight(26);
            grid->addWidget(option, int(options_.size()) / perRow, int(options_.size()) % perRow);
            options_.push_back(option);
            connect(option, &QRadioButton::clicked, this, [this, &choice] { chose(choice.value); });
        }
    }

    QWidget& widget() const override { return *panel_; }

    bool handleKey(const QKeyEvent& event) override
    {
        const int count = int(choices_.size());
        const int now = int(std::ranges::find(choices_, value(), &Choice::value) - choices_.begin());
        int next = event.key() - Qt::Key_1;
        if (event.key() == Qt::Key_Right || event.key() == Qt::Key_Down || event.key() == Qt::Key_Space)
            next = now == count ? 0 : (now + 1) % count;
        else if (event.key() == Qt::Key_Left || event.key() == Qt::Key_Up)
            next = (now + count - 1) % count;
        if (next < 0 || next >= count)
            return Input::handleKey(event);
        chose(choices_[next].value);
        return true;
    }

private:
    struct Panel : QWidget {
        void paintEvent(QPaintEvent*) override
        {
            if (!hasFocus())
                return;
            QPainter painter(this);
            painter.setPen(colour::accent);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 2, 2);
        }
    };

    void display(const Value& value) override
    {
        for (size_t i = 0; i < options_.size(); ++i)
            options_[i]->setChecked(choices_[i].value == value);
    }
    Outcome<Value> read() const override { return value(); }
    void setEditable(bool editable) override { panel_->setEnabled(editable); }

    Panel* panel_ = new Panel;
    Choices choices_;
    std::vector<QRadioButton*> options_;
};

/// A choice box whose list of choices is made when it first drops down: Qt makes the list's window and view at the
/// first request for either, which a box that the clerk never opens can do without.
class ChoiceBox : public QComboBox {
public:
    /// Runs before each drop-down, to fit the list to the choices.
    std::function<void()> dropping;
    bool isDroppedDown() const { return dropped_ && view()->isVisible(); }

    void showPopup() override
    {
        if (dropping)
            dropping();
        dropped_ = true;
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        dropped_ = false;
        QComboBox::hidePopup();
    }

    /// Lets the clerk type as well as choose. Qt's own way to that makes the list's window, and gives the box a
    /// completer of its own unless its line has one; the choices are not completed, so the line is lent one that
    /// stays, and given back none.
    void makeTyped()
    {
        static QCompleter* const lent = new QCompleter(qApp);
        auto* line = new QLineEdit;
        line->setPalette(palette());
        line->setCompleter(lent);
        setLineEdit(line);
        setCompleter(nullptr);
        adjustSize();
    }

private:
    bool dropped_ = false;
};

class ListInput : public Input {
public:
    ListInput(Screen& screen, const Field& field, RowSource row, bool cell) : Input(screen, field, std::move(row), cell)
    {
        equip(*box_, *box_);
        keepReadable(*box_);
        box_->setMaxVisibleItems(16);
        box_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        box_->dropping = [this] {
            box_->view()->setMinimumWidth(box_->view()->sizeHintForColumn(0) + 2 * pickIconWidth);
        };
        if (field->typedToo) {
            box_->makeTyped();
            box_->setInsertPolicy(QComboBox::NoInsert);
            box_->setValidator(new TextValidator(box_, field->column->width(), false));
            connect(box_->lineEdit(), &QLineEdit::textEdited, this, [this] { typed(); });
        }
        // The box needs its choices only to show its value, and one as wide as its widest choice to take its width,
        // which the first refresh gives it before the window shows: on a server they are read with that refresh's
        // other reads.
        if (field->choicesRead && !cell)
            readAhead(screen);
        else
            load();
        if (field->width > 0)
            fitWidth();
        connect(box_, &QComboBox::activated, this, [this](int index) { chose(Value(choices_[index].value)); });
    }

    QWidget& widget() const override { return *box_; }

    void focused() override
    {
        // Another workstation, or another field, may have changed what there is to choose from.
        if (!box_->isDroppedDown())
            load();
        Input::focused();
    }
    bool entersQuietly() const override { return false; }

    bool handleKey(const QKeyEvent& event) override
    {
        if (event.key() != Qt::Key_F2 || field_->picked)
            return Input::handleKey(event);
        box_->showPopup();
        return true;
    }

private:
    int characters() const
    {
        int widest = field_->typedToo ? charactersOf(field_) : 4;
        for (const Choice& choice : choices_)
            widest = std::max(widest, big5Width(choice.text));
        return field_->width > 0 ? field_->width : widest;
    }

    /// The choices wait for the first refresh, which may read them ahead and hands them over here.
    struct Ahead {
        bool waiting = true;
        std::optional<Rows> rows;
    };

    void readAhead(Screen& screen)
    {
        ahead_ = std::make_shared<Ahead>();
        const std::weak_ptr<Ahead> ahead = ahead_;
        screen.onReadAhead(
            [ahead, query = field_->choicesRead->query]() -> std::optional<Query> {
                const auto kept = ahead.lock();
                return kept && kept->waiting && !kept->rows ? std::optional(query) : std::nullopt;
            },
            [ahead](Rows rows) {
                if (const auto kept = ahead.lock())
                    kept->rows = std::move(rows);
            },
            field_->choicesRead->codes, true);
    }

    void load()
    {
        if (ahead_)
            ahead_->waiting = false;
        if (ahead_ && ahead_->rows) {
            const Rows rows = *std::exchange(ahead_->rows, std::nullopt);
            if (field_->choicesRead->codes)
                screen_.tookListed(rows, *field_->choicesRead->codes);
            choices_ = field_->choicesRead->of(rows);
        } else {
            choices_ = field_->choices(screen_);
        }
        const Value empty = field_->column->emptyValue();
        if (field_->kind == Field::Kind::List && std::ranges::count(choices_, empty, &Choice::value) == 0)
            choices_.insert(choices_.begin(), {empty, ""});
        QStringList texts;
        for (const Choice& choice : choices_)
            texts << (field_->kind == Field::Kind::Options ? shownCaption(choice.text) : choice.text);
        box_->clear();
        box_->addItems(texts);
        fitWidth();
    }

    /// Once, by its first choices: those read again later, as another workstation adds some, do not move the form.
    void fitWidth()
    {
        if (isCell() || fitted_)
            return;
        fitted_ = true;
        box_->setFixedWidth(pixelsFor(box_->fontMetrics(), characters()) + pickIconWidth);
    }

    void display(const Value& value) override
    {
        if (ahead_ && ahead_->waiting)
            load();
        // Showing a typed text again would lose its caret and selection.
        if (field_->typedToo && box_->currentText() == value.toString())
            return;
        const auto found = std::ranges::find(choices_, value, &Choice::value);
        if (found == choices_.end() && !value.isEmpty() && !field_->typedToo) {
            // A code that has left its table since is still what the row holds.
            choices_.push_back({value, value.toString()});
            box_->addItem(value.toString());
            return display(value);
        }
        const int index = found == choices_.end() ? -1 : int(found - choices_.begin());
        // A choice that changes on show is painted alone, not with the blocks beneath it.
        if (!isCell() && index != box_->currentIndex())
            paintOwnGround(*box_);
        box_->setCurrentIndex(index);
        if (field_->typedToo && box_->currentText() != value.toString()) {
            if (!isCell())
                paintOwnGround(*box_);
            box_->setEditText(value.toString());
        }
    }
    Outcome<Value> read() const override
    {
        return field_->typedToo ? parseValue(screen_.site(), field_, box_->currentText()) : value();
    }
    void setEditable(bool editable) override { box_->setEnabled(editable); }

    ChoiceBox* box_ = new ChoiceBox;
    Choices choices_;
    std::shared_ptr<Ahead> ahead_;
    bool fitted_ = false;
};

std::unique_ptr<Input> makeInput(Screen& screen, const Field& field, Input::RowSource row, bool cell)
{
    if (field->kind == Field::Kind::Tick)
        return std::make_unique<TickInput>(screen, field, std::move(row), cell);
    if (field->kind == Field::Kind::Options && !cell && !field->dropsDown)
        return std::make_unique<OptionsInput>(screen, field, std::move(row));
    if (field->kind != Field::Kind::Box)
        return std::make_unique<ListInput>(screen, field, std::move(row), cell);
    if (!cell && (field->lines > 0 || (field.model() && field.model()->type() == ColumnType::Memo)))
        return std::make_unique<MemoInput>(screen, field, std::move(row));
    return std::make_unique<BoxInput>(screen, field, std::move(row), cell);
}

} // namespace

Input& addInput(Screen& screen, const Field& field, Input::RowSource row, bool cell)
{
    return screen.adopt(makeInput(screen, field, std::move(row), cell));
}

} // namespace kesta
