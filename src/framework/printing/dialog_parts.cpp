#include "framework/printing/dialog_parts.h"

#include "framework/controls/caption.h"
#include "framework/controls/modal.h"
#include "framework/controls/theme.h"
#include "framework/library/site.h"

#include <QtWidgets>

namespace kesta {

void attempt(const Site& site, const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& failure) {
        site.prompter().report(failure);
    }
}

bool mayReplace(const Site& site, const QString& path)
{
    return !QFile::exists(path) ||
           site.prompter().ask(site.text("Y檔案 %1 已存在，是否取代?", "YThe file %1 exists. Replace it?")
                                   .arg(QDir::toNativeSeparators(path)));
}

QPushButton* makeButton(const QString& name, const QString& caption, const QString& iconName)
{
    auto* button = new QPushButton(shownCaption(caption));
    button->setObjectName(name);
    button->setAutoDefault(false);
    if (!iconName.isEmpty())
        button->setIcon(icon(iconName));
    if (const QChar key = accessKey(caption); !key.isNull())
        button->setShortcut(QKeySequence(QString("Alt+") + key));
    return button;
}

QRadioButton* makeOption(const QString& caption, bool chosen)
{
    auto* option = new QRadioButton(caption);
    option->setObjectName(caption);
    option->setChecked(chosen);
    return option;
}

QLineEdit* addPageScope(QFormLayout& form, const QString& rangeCaption, const QString& hint, int digits,
                        const QString& offered)
{
    auto* range = makeOption(rangeCaption);
    auto* box = new QLineEdit;
    box->setObjectName("Text1");
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString(R"(\d{0,%1}(-\d{0,%1})?)").arg(digits)), box));
    box->setEnabled(false);
    auto* note = new QLabel(hint);
    setTextColour(*note, colour::quietText);
    form.addRow(makeOption("全部", true));
    form.addRow(range, box);
    form.addRow(QString(), note);
    QObject::connect(range, &QRadioButton::toggled, box, [box, offered](bool chosen) {
        box->setEnabled(chosen);
        if (!chosen)
            return;
        if (!offered.isEmpty())
            box->setText(offered);
        box->setFocus();
        box->selectAll();
    });
    return box;
}

SmallDialog::SmallDialog(QWidget* parent, const QString& name, const QString& title) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(title);
}

void SmallDialog::compose(QLayout* contents, QPushButton* confirm, QPushButton* cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(16);
    column->setSizeConstraint(QLayout::SetFixedSize);
    contents->setSpacing(8);
    column->addLayout(contents);
    column->addLayout(buttons);

    confirm->setDefault(true);
    connect(confirm, &QPushButton::clicked, this, [this] { onConfirm ? onConfirm() : accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool SmallDialog::ask()
{
    runModal(*this);
    return result() == Accepted;
}

} // namespace kesta
