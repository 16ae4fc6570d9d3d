#pragma once

#include <QColor>
#include <QIcon>
#include <QRect>

#include <algorithm>

class QLineEdit;
class QWidget;

namespace kesta {

namespace colour {
inline const QColor text{0x1f, 0x29, 0x37};
inline const QColor quietText{0x55, 0x60, 0x70};
inline const QColor disabledText{0xa3, 0xab, 0xb7};
inline const QColor window{0xf6, 0xf7, 0xf9};
inline const QColor workspace{0xdf, 0xe4, 0xeb};
inline const QColor readOnly{0xee, 0xf0, 0xf4};
inline const QColor line{0xd9, 0xde, 0xe5};
inline const QColor border{0xb9, 0xc1, 0xcd};
inline const QColor accent{0x1d, 0x63, 0xb8};
inline const QColor accentDark{0x24, 0x41, 0x68};
inline const QColor accentLight{0xdc, 0xeb, 0xfc};
inline const QColor warning{0xb4, 0x23, 0x18};
} // namespace colour

/// Gives the application its style, colours, font and Qt's own Chinese texts. Calling it again does nothing.
void installTheme();

/// A Material icon by its name, such as "print".
QIcon icon(const QString& name, const QColor& tint = colour::accent);

void setTextColour(QWidget& widget, const QColor& colour);
void setBold(QWidget& widget);

/// A button with this property is painted as the dialog's main action.
inline constexpr char primaryProperty[] = "primary";

/// A widget of a kind of our own with this property paints from nothing but the state of the Qt widget that it derives
/// from, so that the same state gives the same pixels. Every screen has it: a screen that paints more must clear it.
inline constexpr char paintsFromItsState[] = "paintsFromItsState";

/// A widget with this property fills its own room with its ground as the style paints its panel, which a plain
/// button of ours does: it is then marked as painting all its pixels, where Qt would fill its ground with a painter of
/// its own before every paint.
inline constexpr char fillsItsGround[] = "fillsItsGround";

/// Before a widget on show changes how it looks, lets it fill its own room with the colour of the ground that it stands
/// on, where it stands on a ground of one colour through blocks that draw nothing: Qt then paints the widget alone as
/// it changes, and neither the ground nor the blocks between them. The pixels are the same either way. A widget not
/// on show yet is left as it is, so that a window is painted at first as it always was.
void paintOwnGround(QWidget& widget);

/// Selects the whole text of a box, the caret at its end. Qt lays the text out again, and paints the box again, at
/// every selection, even one that leaves the box as it stands, as the caret's coming back to a box selected already
/// does; such a box is left alone.
void selectWhole(QLineEdit& box);
/// Takes the selection away, where the box has one.
void deselect(QLineEdit& box);

/// Qt hands a translucent fill, or a copy of an image, of a hundred rows or more to its pool of threads in strips, and
/// waits for them, which costs more than the work itself: such painting is done here in strips of our own.
template <typename Paint>
void inStrips(const QRect& rect, Paint paint)
{
    constexpr int strip = 64;
    for (int top = rect.top(); top <= rect.bottom(); top += strip)
        paint(QRect(rect.left(), top, rect.width(), std::min(strip, rect.bottom() + 1 - top)));
}

} // namespace kesta
