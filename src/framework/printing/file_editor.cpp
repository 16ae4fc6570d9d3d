#include "framework/printing/file_editor.h"

#include "framework/controls/modal.h"
#include "framework/controls/theme.h"
#include "framework/library/site.h"
#include "framework/printing/dialog_parts.h"
#include "framework/printing/page_view.h"
#include "framework/printing/site_reports.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"
#include "platform/script/script_engine.h"

#include <QtWidgets>

namespace kesta {

namespace {

/// Plain text with its lines numbered, since errors are told by line.
class NumberedText : public QPlainTextEdit {
public:
    NumberedText()
    {
        setObjectName("text");
        QFont font(QStringList{"Noto Sans Mono CJK TC", "Consolas", "monospace"});
        font.setPixelSize(14);
        setFont(font);
        setLineWrapMode(NoWrap);
        setViewportMargins(gutterWidth, 0, 0, 0);
        gutter_->installEventFilter(this);
        connect(this, &QPlainTextEdit::updateRequest, gutter_, [this] { gutter_->update(); });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPlainTextEdit::resizeEvent(event);
        gutter_->setGeometry(QRect(contentsRect().topLeft(), QSize(gutterWidth, viewport()->height())));
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // YAML is indented with blanks only.
        if (event->key() == Qt::Key_Tab)
            insertPlainText("  ");
        else
            QPlainTextEdit::keyPressEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != gutter_ || event->type() != QEvent::Paint)
            return QPlainTextEdit::eventFilter(watched, event);
        QPainter painter(gutter_);
        painter.fillRect(gutter_->rect(), colour::readOnly);
        painter.setPen(colour::quietText);
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            const QRectF line = blockBoundingGeometry(block).translated(contentOffset());
            if (line.top() > height())
                break;
            painter.drawText(QRectF(0, line.top(), gutterWidth - 6, line.height()), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        return true;
    }

private:
    static constexpr int gutterWidth = 38;
    QWidget* gutter_ = new QWidget(this);
};

class FileEditor : public QDialog {
public:
    /// Throws an Error for a text that is not sound.
    using Check = std::function<void(const QString& text)>;

    FileEditor(Site& site, QWidget* parent, const QString& path, Check check, QWidget* beside = nullptr)
        : QDialog(parent, Qt::Window), site_(site), path_(path), check_(std::move(check))
    {
        constexpr int typingPause = 250;
        setObjectName("editor");
        setWindowTitle(QDir::toNativeSeparators(site.folder().stored(path)) + "[*]");
        compose(beside);
        text_->setPlainText(decodeText(readFile(path)));
        text_->document()->setModified(false);
        connect(text_, &QPlainTextEdit::modificationChanged, this, &QWidget::setWindowModified);

        auto* pause = new QTimer(this);
        pause->setSingleShot(true);
        connect(pause, &QTimer::timeout, this, [this] { recheck(); });
        connect(text_, &QPlainTextEdit::textChanged, pause, [pause] { pause->start(typingPause); });
        recheck();
        text_->setFocus();
    }

    void reject() override
    {
        const Answer answer =
            text_->document()->isModified() ? site_.prompter().msgbox("Z檔案已修改，是否存檔?") : Answer::No;
        if (answer == Answer::Yes)
            save();
        if (answer == Answer::No || !text_->document()->isModified())
            QDialog::reject();
    }

private:
    void compose(QWidget* beside)
    {
        auto* panes = new QSplitter;
        panes->addWidget(text_);
        if (beside) {
            panes->addWidget(beside);
            panes->setSizes({450, 550});
        }
        fault_->setObjectName("fault");
        fault_->setTextFormat(Qt::PlainText);
        fault_->setWordWrap(true);
        setTextColour(*fault_, colour::warning);
        auto* saveButton = makeButton("savebtn", "存檔\\<S", "save");
        auto* closeButton = makeButton("exitbtn", "離開\\<X", "exit_to_app");
        connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
        connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] { save(); });
        connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

        auto* foot = new QHBoxLayout;
        foot->addWidget(fault_, 1);
        foot->addWidget(saveButton);
        foot->addWidget(closeButton);
        auto* column = new QVBoxLayout(this);
        column->addWidget(panes, 1);
        column->addLayout(foot);
        resize(QSize(beside ? 1300 : 820, 700).boundedTo(screen()->availableSize()));
    }

    void recheck()
    {
        try {
            check_(text_->toPlainText());
            fault_->clear();
        } catch (const Error& fault) {
            fault_->setText(fault.message());
        }
    }

    void save()
    {
        recheck();
        attempt(site_, [this] {
            // Not toPlainText(), which would turn no-break spaces into ordinary ones.
            writeFile(path_, text_->document()
                                 ->toRawText()
                                 .replace(QChar::ParagraphSeparator, u'\n')
                                 .replace(QChar::LineSeparator, u'\n')
                                 .toUtf8());
            text_->document()->setModified(false);
        });
    }

    Site& site_;
    QString path_;
    Check check_;
    NumberedText* text_ = new NumberedText;
    QLabel* fault_ = new QLabel;
};

ReportJob sampleJob()
{
    constexpr int sampleRows = 6;
    static const NumberColumn number{"_sample"};
    ReportJob job{{}, Rows(Columns{number})};
    for (int row = 1; row <= sampleRows; ++row)
        job.rows.add()[number] = row;
    return job;
}

} // namespace

void editProgram(Site& site, QWidget* parent, const QString& path)
{
    FileEditor editor(site, parent, path,
                      [&](const QString& text) { ScriptEngine::checkSyntax(text, site.folder().stored(path)); });
    runModal(editor);
}

void editLayout(Site& site, QWidget* parent, const QString& layout)
{
    const QString path = layoutFile(site, layout);
    ReportSetting setting = reportSetting(site);
    setting.showsNames = true;
    Report sample;
    auto* view = new PageView;
    view->setZoom(PageView::fitWidth);
    // While the text is faulty, the last sound version stays in view.
    const auto preview = [&](const QString& text) {
        sample = paginate(readLayout(text.toUtf8(), QFileInfo(path).fileName()), sampleJob(), setting);
        view->setPages(sample.pages);
    };
    FileEditor editor(site, parent, path, preview, view);
    runModal(editor);
}

} // namespace kesta
