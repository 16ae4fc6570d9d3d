#pragma once

#include <QPixmap>
#include <QWidget>

#include <vector>

class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace kesta {

class Screen;

/// What a screen looks like from outside: a title to drag it by, then its bar, its form and its foot.
class WindowFrame : public QWidget {
public:
    WindowFrame(Screen& screen, bool titled);

    /// The window is laid out from the top: the bar, the form, then the foot, each of them optional.
    void addBar(QWidget* bar);
    /// The page in which the form is made, inside the window from the start.
    QWidget* formPage();
    void placeForm(QWidget* form, bool formScrollsItself);
    void addFoot(QWidget* foot);
    void setCaption(const QString& caption);
    /// A short note in the title, such as "新增中".
    void setBadge(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeTitle();
    void addStrip(QWidget* content, const QMargins& margins, bool ruleAbove);
    void toggleMaximised();

    Screen& screen_;
    QVBoxLayout* column_;
    QWidget* title_ = nullptr;
    /// The form's page, made before the form.
    QWidget* page_ = nullptr;
    /// Null where the form scrolls itself.
    QWidget* formArea_ = nullptr;
    QLabel* caption_ = nullptr;
    QPixmap mark_;
    /// The room for the rule above the foot and the one under the bar, which the frame paints.
    std::vector<QSpacerItem*> rules_;
    QLabel* badge_ = nullptr;
    QPoint grip_;
    QRect restored_;
};

} // namespace kesta
