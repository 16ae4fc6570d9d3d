#include "framework/controls/window_prompter.h"

#include "framework/controls/modal.h"
#include "framework/controls/theme.h"
#include "framework/library/site.h"

#include <QtWidgets>

namespace kesta {

namespace {

constexpr int quietMilliseconds = 400;
constexpr int repaintMilliseconds = 50;
constexpr int statusMilliseconds = 2500;

QWidget* frontWindow()
{
    if (QWidget* window =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow())
        return window;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    }
    return nullptr;
}

QIcon signOf(MessageKind kind)
{
    if (kind == MessageKind::Warning || kind == MessageKind::Confirmation)
        return icon("error", colour::warning);
    return icon(kind == MessageKind::Information || kind == MessageKind::Pause ? "info" : "help");
}

/// A window manager cuts a title that is wider than its window, leaving "訊…窗" over a short message: the box gets
/// room for its title, in the bold and larger type that title bars use, and for the buttons and the icon beside it.
void roomForTitle(QMessageBox& box)
{
    constexpr int titleBarRoom = 150;
    QFont font = box.font();
    font.setBold(true);
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * 5 / 4);
    else
        font.setPointSizeF(font.pointSizeF() * 1.25);
    const int wanted = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + titleBarRoom;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

/// Stays out of sight while the work is short.
class WorkWindow {
public:
    WorkWindow(QString title, QString caption, QString cancel)
        : title_(std::move(title)), caption_(std::move(caption)), cancel_(std::move(cancel))
    {
        sinceShown_.start();
    }

    void update(qint64 done, qint64 total)
    {
        if (dialog_ && dialog_->wasCanceled())
            throw Cancelled();
        if (sinceShown_.elapsed() < (dialog_ ? repaintMilliseconds : quietMilliseconds))
            return;
        sinceShown_.restart();
        if (!dialog_)
            open();
        dialog_->setMaximum(total > 0 ? steps : 0);
        if (total > 0)
            dialog_->setValue(int(std::min(done, total) * steps / total));
        QApplication::processEvents();
        if (dialog_->wasCanceled())
            throw Cancelled();
    }

private:
    static constexpr int steps = 1000;

    void open()
    {
        dialog_ = std::make_unique<QProgressDialog>(caption_, cancel_, 0, steps, frontWindow());
        dialog_->setWindowTitle(title_);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        // As tall as what it shows, whatever size a window manager would give it.
        dialog_->setFixedSize(dialog_->sizeHint().expandedTo({360, 0}));
        dialog_->show();
    }

    QString title_, caption_, cancel_;
    QElapsedTimer sinceShown_;
    std::unique_ptr<QProgressDialog> dialog_;
};

/// The text's first characters, as many as given at most, without half of a pair that stands for one.
QString wholeCharacters(const QString& text, qsizetype most)
{
    qsizetype end = std::min(text.size(), most);
    if (end < text.size() && end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return text.left(end);
}

/// As much of a message as a box shows whole on any screen: a box that laid out a text of millions of characters, which
/// a site program's failure may be, would keep the desk for minutes and stand taller than the screen, its buttons out
/// of reach. What is left out is counted at its end.
QString shownPart(const QString& text, const Site* site)
{
    constexpr qsizetype mostCharacters = 1000;
    constexpr qsizetype mostLines = 30;
    qsizetype end = std::min(text.size(), mostCharacters);
    // The break that ends the last line shown, if there are more lines before the end.
    qsizetype lineEnd = -1;
    for (qsizetype line = 0; line < mostLines; ++line) {
        lineEnd = text.indexOf(u'\n', lineEnd + 1);
        if (lineEnd < 0 || lineEnd >= end)
            break;
    }
    if (lineEnd >= 0 && lineEnd < end)
        end = lineEnd;
    if (end == text.size())
        return text;
    const QString shown = wholeCharacters(text, end);
    const qsizetype left = text.size() - shown.size();
    return shown + (site && site->english() ? QString("\n... (%1 more characters not shown)").arg(left)
                                            : QString("\n……（其後 %1 個字元未顯示）").arg(left));
}

} // namespace

QString WindowPrompter::buttonText(Answer answer) const
{
    static const std::map<Answer, std::pair<QString, QString>> texts{
        {Answer::Ok, {"確定", "OK"}},
        {Answer::Cancel, {"取消", "Cancel"}},
        {Answer::Abort, {"中止(&A)", "&Abort"}},
        {Answer::Retry, {"重試(&R)", "&Retry"}},
        {Answer::Ignore, {"略過(&I)", "&Ignore"}},
        {Answer::Yes, {"是(&Y)", "&Yes"}},
        {Answer::No, {"否(&N)", "&No"}},
    };
    return site() && site()->english() ? texts.at(answer).second : texts.at(answer).first;
}

Answer WindowPrompter::show(const Message& message)
{
    delete status_;
    QMessageBox box(frontWindow());
    box.setWindowTitle(message.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(shownPart(message.text, site()));
    box.setIconPixmap(signOf(message.kind).pixmap(QSize(36, 36), box.devicePixelRatio()));
    std::map<QAbstractButton*, Answer> answers;
    for (const Answer answer : message.answers()) {
        QPushButton* button = box.addButton(buttonText(answer), QMessageBox::ActionRole);
        button->setMinimumWidth(80);
        answers[button] = answer;
        if (answer == message.defaultAnswer)
            box.setDefaultButton(button);
        if (answer == message.escapeAnswer())
            box.setEscapeButton(button);
    }
    roomForTitle(box);
    runModal(box);
    return answers.contains(box.clickedButton()) ? answers[box.clickedButton()] : message.escapeAnswer();
}

void WindowPrompter::status(const QString& text)
{
    QWidget* window = frontWindow();
    delete status_;
    if (!window || text.isEmpty())
        return;
    status_ = new QLabel(window);
    status_->setTextFormat(Qt::PlainText);
    status_->setContentsMargins(14, 8, 14, 8);
    // A line wider than the window shows its beginning, where it stood out to the left with only its end in sight; one
    // of millions of characters, which a site program may give, is not measured whole.
    constexpr qsizetype mostCharacters = 1000;
    constexpr int edges = 16;
    const QMargins margins = status_->contentsMargins();
    const int room = window->width() - 2 * edges - margins.left() - margins.right();
    status_->setText(QFontMetrics(status_->font())
                         .elidedText(wholeCharacters(text, mostCharacters), Qt::ElideRight, std::max(room, 0)));
    status_->setAutoFillBackground(true);
    status_->setPalette(QPalette(colour::text, colour::text));
    setTextColour(*status_, Qt::white);
    status_->adjustSize();
    status_->move(window->width() - status_->width() - edges, window->height() - status_->height() - edges);
    status_->show();
    status_->repaint();
    // The timer cannot fire while the work goes on, so the line stays until shortly after it.
    QTimer::singleShot(statusMilliseconds, status_, &QObject::deleteLater);
}

Progress WindowPrompter::beginWork(const QString& caption)
{
    const QString front = captionInFront ? captionInFront() : QString();
    return Progress(
        [window = std::make_shared<WorkWindow>(front.isEmpty() ? caption : front, caption, buttonText(Answer::Cancel))](
            qint64 done, qint64 total) { window->update(done, total); });
}

QString WindowPrompter::chooseFileToOpen(const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(frontWindow(), caption, start, filter);
}

QString WindowPrompter::chooseFileToSave(const QString& caption, const QString& start, const QString& filter)
{
    return QFileDialog::getSaveFileName(frontWindow(), caption, start, filter);
}

QString WindowPrompter::chooseFolder(const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(frontWindow(), caption, start);
}

} // namespace kesta
