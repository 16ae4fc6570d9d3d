/*
 * Supplies two widgets that hand their painting to a stored function, and the painter helpers that
 * such functions call. drawCard, drawIcon and drawText are the basic steps; drawBrandCard,
 * drawLogo and banner combine them. drawText and the card helpers leave their font, pen or brush
 * set in the painter, so the order of drawing matters to callers.
 */
#include "admin/screens/desktop_parts.h"

#include <QtWidgets>

namespace kesta {

namespace {

// Changes only size and weight, so the family or an underline already set on the font survives.
QFont inked(QFont font, const Ink& ink)
{
    font.setPixelSize(qRound(ink.size));
    font.setBold(ink.bold);
    return font;
}

} // namespace

void Drawing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paint_(painter, rect());
}

DrawnButton::DrawnButton(Screen& screen, const QString& name, const QString& caption, Paint paint,
                         std::function<void()> action)
    : QPushButton(caption), paint_(std::move(paint))
{
    setObjectName(name);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The screen is the connection's context, so the click is disconnected if the screen is
    // destroyed before the button.
    connect(this, &QPushButton::clicked, &screen, [&screen, action] { screen.act(action); });
}

// The base class does not paint here, so the function must draw the caption and any sign of focus
// itself.
void DrawnButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_(painter, *this);
}

void drawText(QPainter& painter, const QRectF& room, Qt::Alignment alignment, const QString& text, const Ink& ink)
{
    painter.setFont(inked(painter.font(), ink));
    painter.setPen(ink.colour);
    // The new font must be set before this, because the text is shortened by that font's metrics.
    painter.drawText(room, int(alignment | Qt::AlignVCenter) | Qt::TextDontClip,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, qCeil(room.width())));
}

void drawIcon(QPainter& painter, const QPointF& centre, qreal size, const QString& name, const QColor& tint)
{
    const int side = qRound(size);
    icon(name, tint).paint(&painter, QRect((centre - QPointF(side, side) / 2).toPoint(), QSize(side, side)));
}

void drawCard(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& fill, const QColor& edge)
{
    painter.setPen(edge.isValid() ? QPen(edge) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    // Half a pixel inwards, a one-pixel edge covers whole pixels and stays inside the rectangle;
    // without an edge the fill takes all of it.
    painter.drawRoundedRect(edge.isValid() ? rect.adjusted(0.5, 0.5, -0.5, -0.5) : rect, radius, radius);
}

void drawBrandCard(QPainter& painter, const QRectF& rect, const QPointF& centre, qreal ringStep)
{
    QLinearGradient blue(rect.topLeft(), rect.bottomRight());
    blue.setColorAt(0, colour::accent.lighter(115));
    blue.setColorAt(1, colour::accentDark);
    drawCard(painter, rect, 10, blue);
    painter.setPen(Qt::NoPen);
    // The rings are filled discs in faint white, so they overlap and grow brighter towards the
    // centre.
    painter.setBrush(QColor(255, 255, 255, 13));
    for (int ring = 1; ring <= 3; ++ring)
        painter.drawEllipse(centre, ring * ringStep, ring * ringStep);
}

void drawLogo(QPainter& painter, const QRectF& room)
{
    const QRectF sign(room.left() + 18, room.center().y() - 18, 36, 36);
    drawCard(painter, sign, 9, colour::accent.lighter(120));
    drawIcon(painter, sign.center(), 24, "groups", Qt::white);
    // The text starts 18 + 36 + 12 = 66 pixels in, so a width of 70 less leaves 4 free on the
    // right.
    const QRectF line(sign.right() + 12, sign.top() - 2, room.width() - 70, 22);
    drawText(painter, line, Qt::AlignLeft, programName, {20, Qt::white, true});
    drawText(painter, line.translated(0, 19), Qt::AlignLeft, programTitle, {12, colour::nightText});
}

QLabel* inkedLabel(const QString& name, const QString& text, const Ink& ink)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    // A name that contains markup characters is shown as it is written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(inked(label->font(), ink));
    setTextColour(*label, ink.colour);
    return label;
}

QWidget* filledWith(const QColor& colour)
{
    return new Drawing([colour](QPainter& painter, const QRectF& rect) { painter.fillRect(rect, colour); });
}

QWidget* banner(Screen& screen)
{
    constexpr int signRoom = 112;
    auto* card = new Drawing([](QPainter& painter, const QRectF& rect) {
        const QPointF centre(signRoom / 2, rect.center().y());
        drawBrandCard(painter, rect, centre, 32);
        drawIcon(painter, centre, 44, "groups", Qt::white);
    });
    // 440 is the sign's 112, the name's 310 and the right margin of 18.
    card->setMinimumSize(440, signRoom);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    QLabel* company = inkedLabel("company", screen.site().company().compactTitle(), {20, Qt::white, true});
    company->setWordWrap(true);
    company->setFixedWidth(310);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(signRoom, 10, 18, 10);
    column->setSpacing(2);
    column->addStretch();
    column->addWidget(company);
    column->addWidget(inkedLabel("product", programTitle, {13, colour::accentLight}));
    column->addStretch();
    return card;
}

} // namespace kesta
