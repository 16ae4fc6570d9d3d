#pragma once

// What the desktop, the launcher, the login and the about box are drawn with.

#include "admin/screens/flows.h"
#include "framework/controls/button.h"
#include "framework/controls/theme.h"
#include "framework/screens/screen.h"

#include <QLabel>
#include <QPushButton>

namespace kesta {

namespace colour {
inline const QColor night{0x1a, 0x2f, 0x4d};
inline const QColor nightText{0xa9, 0xbb, 0xd3};
inline const QColor desk{0xee, 0xf1, 0xf6};
} // namespace colour

/// A widget that paints itself through a function.
class Drawing : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
    explicit Drawing(Paint paint) : paint_(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Paint paint_;
};

/// A button of a screen that paints itself through a function.
class DrawnButton : public QPushButton {
public:
    using Paint = std::function<void(QPainter&, const DrawnButton&)>;
    DrawnButton(Screen& screen, const QString& name, const QString& caption, Paint paint, std::function<void()> action);

    /// Pointed at, pressed, or reached with the keyboard.
    bool isLit() const { return underMouse() || isDown() || hasFocus(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Paint paint_;
};

struct Ink {
    qreal size;
    QColor colour;
    bool bold = false;
};

/// On one line, shortened if it is too long.
void drawText(QPainter& painter, const QRectF& room, Qt::Alignment alignment, const QString& text, const Ink& ink);
void drawIcon(QPainter& painter, const QPointF& centre, qreal size, const QString& name, const QColor& tint);
void drawCard(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& fill, const QColor& edge = {});
/// The program's blue, with its rings around that point.
void drawBrandCard(QPainter& painter, const QRectF& rect, const QPointF& centre, qreal ringStep);
/// The program's sign and name, for a dark ground.
void drawLogo(QPainter& painter, const QRectF& room);

QLabel* inkedLabel(const QString& name, const QString& text, const Ink& ink);
QWidget* filledWith(const QColor& colour);
/// The company's name on the program's blue.
QWidget* banner(Screen& screen);

/// A launcher: the flow under the header with the logo, the company's name and those buttons.
QWidget* launcherDesk(Screen& screen, FlowChart flow, std::vector<Button> buttons);

} // namespace kesta
