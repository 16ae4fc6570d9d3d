#include "framework/controls/theme.h"

#include <QtWidgets>

#include <bit>

namespace kesta {

namespace {

constexpr int controlHeight = 26;

void drawBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& edge, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edge.isValid() ? QPen(edge) : QPen(Qt::NoPen));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

/// The key of a cached picture: the bits of its figures, sixteen to a character, behind a mark of its own. Written out
/// as text, the figures cost more than copying the box.
QString pictureKey(QStringView mark, std::initializer_list<quint32> whole, std::initializer_list<qreal> fractions)
{
    QString key = mark.toString();
    key.reserve(key.size() + 2 * qsizetype(whole.size()) + 4 * qsizetype(fractions.size()));
    const auto put = [&key](quint64 bits, int halves) {
        for (int half = 0; half < halves; ++half, bits >>= 16)
            key.append(QChar(char16_t(bits & 0xffff)));
    };
    for (const quint32 figure : whole)
        put(figure, 2);
    for (const qreal fraction : fractions)
        put(std::bit_cast<quint64>(double(fraction)), 4);
    return key;
}

/// The box drawn once into a picture kept in Qt's cache.
QPixmap cachedBox(const QSize& size, const QColor& fill, const QColor& edge, qreal radius, qreal ratio)
{
    const QString key = pictureKey(u"kesta-box:",
                                   {quint32(size.width()), quint32(size.height()), fill.isValid() ? fill.rgba() : 0u,
                                    edge.isValid() ? edge.rgba() : 0u},
                                   {radius, ratio});
    QPixmap box;
    if (!QPixmapCache::find(key, &box)) {
        box = QPixmap((QSizeF(size) * ratio).toSize());
        box.setDevicePixelRatio(ratio);
        box.fill(Qt::transparent);
        QPainter onBox(&box);
        drawBox(onBox, QRect(QPoint(), size), fill, edge, radius);
        onBox.end();
        QPixmapCache::insert(key, box);
    }
    return box;
}

/// A part of a small box stretched to a side of a large one, kept as the boxes are.
QPixmap stretched(const QPixmap& small, const QRect& part, const QSize& size)
{
    const QString key =
        pictureKey(u"kesta-side:",
                   {quint32(small.cacheKey()), quint32(quint64(small.cacheKey()) >> 32), quint32(part.x()),
                    quint32(part.y()), quint32(size.width()), quint32(size.height())},
                   {});
    QPixmap side;
    if (!QPixmapCache::find(key, &side)) {
        side = QPixmap(size);
        side.fill(Qt::transparent);
        QPainter onSide(&side);
        onSide.drawPixmap(QRect(QPoint(), size), small, part);
        onSide.end();
        QPixmapCache::insert(key, side);
    }
    return side;
}

/// A box too large to keep whole, a grid's frame or a memo's, is put together from one just larger than its two
/// corners, which is kept: the corners as they are, its middle row and column stretched along the sides, and the fill
/// between them, so that it comes out as the box drawn whole.
void paintLargeBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& edge, qreal radius)
{
    const int corner = int(std::ceil(radius)) + 2;
    const int side = 2 * corner + 1;
    const QPixmap small = cachedBox(QSize(side, side), fill, edge, radius, 1);
    const int left = rect.left(), top = rect.top(), right = rect.right() + 1 - corner,
              bottom = rect.bottom() + 1 - corner;
    const int across = rect.width() - 2 * corner, down = rect.height() - 2 * corner;
    const int far = side - corner;
    painter.drawPixmap(QPoint(left, top), small, QRect(0, 0, corner, corner));
    painter.drawPixmap(QPoint(right, top), small, QRect(far, 0, corner, corner));
    painter.drawPixmap(QPoint(left, bottom), small, QRect(0, far, corner, corner));
    painter.drawPixmap(QPoint(right, bottom), small, QRect(far, far, corner, corner));
    painter.drawPixmap(QPoint(left + corner, top),
                       stretched(small, QRect(corner, 0, 1, corner), QSize(across, corner)));
    painter.drawPixmap(QPoint(left + corner, bottom),
                       stretched(small, QRect(corner, far, 1, corner), QSize(across, corner)));
    const QPixmap leftSide = stretched(small, QRect(0, corner, corner, 1), QSize(corner, down));
    const QPixmap rightSide = stretched(small, QRect(far, corner, corner, 1), QSize(corner, down));
    inStrips(QRect(left, top + corner, rect.width(), down), [&](const QRect& strip) {
        const QRect part(0, strip.top() - top - corner, corner, strip.height());
        painter.drawPixmap(QPoint(left, strip.top()), leftSide, part);
        painter.drawPixmap(QPoint(right, strip.top()), rightSide, part);
        if (fill.isValid())
            painter.fillRect(QRect(left + corner, strip.top(), across, strip.height()), fill);
    });
}

/// A box of a height drawn as narrow as its two corners and a column between them: the corners' columns, and the
/// column's rows, each of one colour along the box's middle, run together where they are alike. A row that is neither
/// opaque nor clear would not be filled as it is copied; such a box is kept whole.
struct BoxEnds {
    QPixmap ends;
    struct Run {
        int top = 0, rows = 0;
        QColor colour;
    };
    std::vector<Run> runs;
    bool fillable = true;
};

const BoxEnds& cachedEnds(int height, const QColor& fill, const QColor& edge, qreal radius, int corner)
{
    // A few sizes of box stand on any screen, and their colours are the theme's: a small cache holds them all.
    static QCache<QString, BoxEnds> kept(256);
    const QString key = pictureKey(
        u"kesta-box-ends:",
        {quint32(height), fill.isValid() ? fill.rgba() : 0u, edge.isValid() ? edge.rgba() : 0u, quint32(corner)},
        {radius});
    if (const BoxEnds* found = kept.object(key))
        return *found;
    auto* made = new BoxEnds;
    QImage drawn(2 * corner + 1, height, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter onDrawn(&drawn);
    drawBox(onDrawn, drawn.rect(), fill, edge, radius);
    onDrawn.end();
    for (int y = 0; y < height && made->fillable; ++y) {
        const QRgb pixel = drawn.pixel(corner, y);
        if (qAlpha(pixel) == 0)
            continue;
        made->fillable = qAlpha(pixel) == 255;
        if (!made->runs.empty() && made->runs.back().top + made->runs.back().rows == y &&
            made->runs.back().colour.rgba() == pixel)
            ++made->runs.back().rows;
        else
            made->runs.push_back({y, 1, QColor::fromRgba(pixel)});
    }
    made->ends = QPixmap::fromImage(drawn);
    kept.insert(key, made);
    return *made;
}

/// A box wider than its corners, on a plain painter at one device pixel a pixel: the corners' columns copied and its
/// middle filled row by row, which comes out as the box copied whole. Kept whole for each size, the boxes that a
/// screen paints again at each record took the room in the cache of all else that it does between.
bool paintedFromEnds(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& edge, qreal radius)
{
    const int corner = int(std::ceil(radius)) + 2;
    if (rect.width() <= 2 * corner + 1 || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const BoxEnds& box = cachedEnds(rect.height(), fill, edge, radius, corner);
    if (!box.fillable)
        return false;
    const int right = rect.right() + 1 - corner, across = rect.width() - 2 * corner;
    inStrips(rect, [&](const QRect& strip) {
        const QRect part(0, strip.top() - rect.top(), corner, strip.height());
        painter.drawPixmap(strip.topLeft(), box.ends, part);
        painter.drawPixmap(QPoint(right, strip.top()), box.ends, part.translated(corner + 1, 0));
    });
    for (const BoxEnds::Run& run : box.runs)
        inStrips(QRect(rect.left() + corner, rect.top() + run.top, across, run.rows),
                 [&](const QRect& strip) { painter.fillRect(strip, run.colour); });
    return true;
}

/// A rounded box. Stroking its antialiased outline costs far more than copying it, and a screen paints the same few
/// boxes over and over, so on a plain device each is drawn once into a cached picture, or a large one put together
/// from a small one; a scaled or rotated painter (print, previews) gets it drawn afresh.
void paintBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& edge, qreal radius = 3)
{
    const QTransform& transform = painter.deviceTransform();
    QPaintDevice* device = painter.device();
    const bool plain = transform.type() <= QTransform::TxTranslate && device &&
                       (device->devType() == QInternal::Widget || device->devType() == QInternal::Pixmap ||
                        device->devType() == QInternal::Image);
    if (!plain || rect.width() <= 0 || rect.height() <= 0) {
        drawBox(painter, rect, fill, edge, radius);
        return;
    }
    const qreal ratio = device->devicePixelRatioF();
    if (rect.width() * rect.height() <= 512 * 64) {
        if (ratio == 1 && paintedFromEnds(painter, rect, fill, edge, radius))
            return;
        // Qt hands a copy of a hundred rows or more to its pool of threads and waits for it, which costs more than the
        // copy itself: a tall box is copied in strips of fewer rows.
        const QPixmap box = cachedBox(rect.size(), fill, edge, radius, ratio);
        constexpr int strip = 32;
        for (int top = 0; top < rect.height(); top += strip) {
            const int rows = std::min(strip, rect.height() - top);
            painter.drawPixmap(QRectF(rect.left(), rect.top() + top, rect.width(), rows), box,
                               QRectF(0, top * ratio, box.width(), rows * ratio));
        }
        return;
    }
    const int side = 2 * (int(std::ceil(radius)) + 2) + 1;
    if (ratio != 1 || rect.width() < side || rect.height() < side)
        drawBox(painter, rect, fill, edge, radius);
    else
        paintLargeBox(painter, rect, fill, edge, radius);
}

/// Whether the painter paints pixels as they are, so that a picture copied onto it looks as one drawn on it.
bool isPlain(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    return painter.deviceTransform().type() <= QTransform::TxTranslate && device &&
           (device->devType() == QInternal::Widget || device->devType() == QInternal::Pixmap ||
            device->devType() == QInternal::Image);
}

/// A scroll bar. The theme strokes its groove and handle antialiased, and Qt's raster engine hands a stroke of a
/// hundred spans or more, the length of a bar, to its pool of threads and waits for them: some seventy hand-offs for
/// a table's horizontal bar, at every paint. A bar of a given size, range, position and state is drawn once into a
/// cached picture and copied, in strips of fewer rows than Qt hands over.
template <typename Draw>
void paintScrollBar(QPainter& painter, const QStyleOptionSlider& bar, Draw draw)
{
    const QRect& rect = bar.rect;
    QPaintDevice* device = painter.device();
    if (!isPlain(painter) || rect.isEmpty() || device->devicePixelRatioF() != 1.0) {
        draw(bar, painter);
        return;
    }
    const QString key =
        pictureKey(u"kesta-scroll-bar:",
                   {quint32(rect.width()), quint32(rect.height()), quint32(bar.orientation), quint32(bar.state),
                    quint32(bar.subControls), quint32(bar.activeSubControls), quint32(bar.minimum),
                    quint32(bar.maximum), quint32(bar.sliderPosition), quint32(bar.pageStep), quint32(bar.upsideDown),
                    quint32(bar.direction), quint32(bar.palette.cacheKey()), quint32(bar.palette.cacheKey() >> 32)},
                   {});
    QPixmap look;
    if (!QPixmapCache::find(key, &look)) {
        look = QPixmap(rect.size());
        look.fill(Qt::transparent);
        QStyleOptionSlider atOrigin = bar;
        atOrigin.rect = QRect(QPoint(), rect.size());
        QPainter onLook(&look);
        draw(atOrigin, onLook);
        onLook.end();
        QPixmapCache::insert(key, look);
    }
    inStrips(rect, [&](const QRect& strip) { painter.drawPixmap(strip, look, strip.translated(-rect.topLeft())); });
}

bool has(const QStyleOption& option, QStyle::StateFlag flag)
{
    return option.state.testFlag(flag);
}

bool isSideTab(const QStyleOption* option)
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
    return (tab && tab->shape == QTabBar::RoundedWest) || (frame && frame->shape == QTabBar::RoundedWest);
}

void paintInputFrame(QPainter& painter, const QStyleOption& option)
{
    const bool open = has(option, QStyle::State_Enabled) && !has(option, QStyle::State_ReadOnly);
    const bool focused = open && has(option, QStyle::State_HasFocus);
    paintBox(painter, option.rect, open ? option.palette.base().color() : colour::readOnly,
             focused ? colour::accent : (open ? colour::border : colour::line));
    if (focused)
        paintBox(painter, option.rect.adjusted(1, 1, -1, -1), {}, colour::accentLight, 2);
}

void paintButton(QPainter& painter, const QStyleOption& option, bool primary)
{
    const bool enabled = has(option, QStyle::State_Enabled);
    const bool focused = has(option, QStyle::State_HasFocus);
    QColor fill = !enabled ? colour::readOnly : (primary ? colour::accent : QColor(Qt::white));
    if (has(option, QStyle::State_Sunken) || has(option, QStyle::State_On))
        fill = primary ? colour::accentDark : colour::accentLight.darker(106);
    else if (enabled && (focused || has(option, QStyle::State_MouseOver)))
        fill = primary ? colour::accent.darker(118) : colour::accentLight;
    paintBox(painter, option.rect, fill,
             !enabled ? colour::line : (focused || primary ? colour::accent : colour::border), 4);
    if (primary && focused)
        paintBox(painter, option.rect.adjusted(2, 2, -2, -2), {}, Qt::white, 2);
}

void paintIndicator(QPainter& painter, const QStyleOption& option, bool round)
{
    const bool on = has(option, QStyle::State_On);
    const bool enabled = has(option, QStyle::State_Enabled);
    const QColor mark = enabled ? colour::accent : colour::quietText;
    const QColor edge = on || has(option, QStyle::State_HasFocus) ? mark : colour::border;
    const QColor blank = enabled ? QColor(Qt::white) : colour::readOnly;
    const QRectF box = option.rect;
    paintBox(painter, option.rect, on && !round ? mark : blank, edge, round ? box.width() / 2 : 3);
    if (!on)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (round) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        painter.drawEllipse(box.center(), box.width() / 4, box.width() / 4);
    } else {
        const auto at = [&](qreal x, qreal y) { return box.topLeft() + QPointF(box.width() * x, box.height() * y); };
        painter.setPen(QPen(Qt::white, 1.8));
        painter.drawPolyline(QPolygonF{at(0.24, 0.52), at(0.43, 0.71), at(0.77, 0.31)});
    }
    painter.restore();
}

/// A flat, light look. It is a style rather than a style sheet because sheets make large forms slow to open.
class FlatStyle : public QProxyStyle {
public:
    FlatStyle() : QProxyStyle("Fusion") {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        switch (element) {
        case PE_PanelLineEdit:
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0)
                paintInputFrame(*painter, *option);
            return;
        case PE_PanelButtonCommand:
            return paintButton(*painter, *option, widget && widget->property(primaryProperty).toBool());
        case PE_PanelButtonTool:
            if (!has(*option, State_AutoRaise))
                return paintButton(*painter, *option, false);
            return paintBox(*painter, option->rect,
                            has(*option, State_Sunken) ? colour::accentLight.darker(108) : colour::accentLight, {}, 4);
        case PE_FrameFocusRect:
            if (qobject_cast<const QToolButton*>(widget) || qobject_cast<const QCheckBox*>(widget))
                paintBox(*painter, option->rect, {}, colour::accent);
            return;
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck:
        case PE_IndicatorRadioButton:
            return paintIndicator(*painter, *option, element == PE_IndicatorRadioButton);
        case PE_FrameTabWidget:
            painter->setPen(colour::line);
            return painter->drawLine(option->rect.topLeft(),
                                     isSideTab(option) ? option->rect.bottomLeft() : option->rect.topRight());
        case PE_Frame:
            return paintBox(*painter, option->rect, {}, has(*option, State_HasFocus) ? colour::accent : colour::border,
                            0);
        case PE_FrameTabBarBase:
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const QRect& rect = option->rect;
        if (element == CE_TabBarTabShape) {
            const bool selected = has(*option, State_Selected);
            if (selected ? has(*option, State_HasFocus) : has(*option, State_MouseOver))
                painter->fillRect(rect, colour::accentLight);
            if (selected)
                painter->fillRect(isSideTab(option) ? rect.adjusted(rect.width() - 3, 2, 0, -2)
                                                    : rect.adjusted(4, rect.height() - 3, -4, 0),
                                  colour::accent);
        } else if (element == CE_TabBarTabLabel) {
            painter->setPen(has(*option, State_Selected) ? colour::accent : colour::quietText);
            painter->drawText(rect, Qt::AlignCenter, static_cast<const QStyleOptionTab*>(option)->text);
        } else if (element == CE_MenuBarItem && has(*option, State_Selected) && !has(*option, State_Sunken)) {
            // Fusion marks a pad only while its menu is down; after Alt alone the bar must show that it has the keys.
            QStyleOptionMenuItem item = *static_cast<const QStyleOptionMenuItem*>(option);
            item.palette.setColor(QPalette::Window, colour::accentLight);
            QProxyStyle::drawControl(element, &item, painter, widget);
        } else if (element == CE_PushButtonLabel && paintButtonLabel(*option, *painter, widget)) {
            return;
        } else if (element == CE_PushButton) {
            if (qobject_cast<const QPushButton*>(widget))
                fillGround(*painter, widget);
            QProxyStyle::drawControl(element, option, painter, widget);
        } else if (element == CE_HeaderSection || element == CE_HeaderEmptyArea) {
            painter->fillRect(rect, colour::readOnly);
            painter->setPen(colour::line);
            painter->drawLine(rect.topRight(), rect.bottomRight());
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        } else {
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option); bar && control == CC_ScrollBar) {
            return paintScrollBar(*painter, *bar, [&](const QStyleOptionSlider& shown, QPainter& onto) {
                QProxyStyle::drawComplexControl(control, &shown, &onto, widget);
            });
        }
        if (control != CC_ComboBox)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        paintInputFrame(*painter, *option);
        const QPointF middle = QRectF(subControlRect(control, option, SC_ComboBoxArrow, widget)).center();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(has(*option, State_Enabled) ? colour::quietText : colour::disabledText, 1.4));
        painter->drawPolyline(QPolygonF{middle + QPointF(-4, -2), middle + QPointF(0, 2), middle + QPointF(4, -2)});
        painter->restore();
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const int height = std::max(controlHeight, option ? option->fontMetrics.height() + 6 : 0);
        if (type == CT_LineEdit || type == CT_ComboBox || type == CT_SpinBox)
            result.setHeight(height);
        else if (type == CT_PushButton)
            result = QSize(std::max(size.width() + 22, height), std::max(height + 2, size.height() + 8));
        else if (type == CT_TabBarTab && isSideTab(option))
            result = QSize(size.height() + 12, height);
        else if (type == CT_TabBarTab)
            result = QSize(result.width() + 6, height + 4);
        return result;
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ComboBox_Popup || hint == SH_DialogButtonBox_ButtonsHaveIcons || hint == SH_EtchDisabledText)
            return 0;
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == SH_Table_GridLineColor)
            return int(colour::line.lighter(104).rgba());
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight || metric == PM_ExclusiveIndicatorWidth ||
            metric == PM_ExclusiveIndicatorHeight)
            return 15;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    /// The ground that Qt fills under a widget of its own ground before painting it, filled as Qt fills it. Only
    /// `paintOwnGround` marks a button as painting all its pixels, and only one that fills its own ground: the mark is
    /// asked rather than the property, which Qt looks up by comparing its name with every property's.
    static void fillGround(QPainter& painter, const QWidget* widget)
    {
        if (widget && widget->testAttribute(Qt::WA_OpaquePaintEvent) && !widget->autoFillBackground())
            painter.fillRect(widget->rect(), widget->palette().brush(widget->backgroundRole()));
    }

    /// A button's icon and caption stand together in its middle, which Qt finds by measuring the caption at every paint
    /// of the button. A caption is as wide in its font at every paint, so it is measured once: the icon is placed by
    /// Qt over the room that the caption leaves, and the caption drawn beside it as Qt draws it. A caption read right
    /// to left, one beside a menu's sign, one wider than its button or one in a font other than its button's is left
    /// to Qt.
    bool paintButtonLabel(const QStyleOption& option, QPainter& painter, const QWidget* widget) const
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
        if (!button || button->icon.isNull() || button->text.isEmpty() || button->direction != Qt::LeftToRight ||
            (button->features & QStyleOptionButton::HasMenu) || !widget || button->fontMetrics != widget->fontMetrics())
            return false;
        int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget))
            flags |= Qt::TextHideMnemonic;
        const int captionWidth = measured(widget->font(), flags, button->text, button->fontMetrics, button->rect);
        const QPixmap pixmap = button->icon.pixmap(button->iconSize, painter.device()->devicePixelRatio());
        const int iconWidth = int(pixmap.width() / pixmap.devicePixelRatio());
        // As Qt's buttons space them: the whole label takes four pixels between the two, the caption starts two after
        // the icon.
        constexpr int iconSpacing = 4;
        const int room = button->rect.width() - captionWidth - iconSpacing;
        if (room < iconWidth)
            return false;
        QStyleOptionButton iconAlone(*button);
        iconAlone.text.clear();
        iconAlone.rect.setWidth(room);
        QProxyStyle::drawControl(CE_PushButtonLabel, &iconAlone, &painter, widget);
        QRect captionRect = button->rect;
        captionRect.setLeft(button->rect.x() + (room - iconWidth) / 2 + iconWidth + iconSpacing / 2);
        proxy()->drawItemText(&painter, captionRect, flags | Qt::AlignLeft, button->palette,
                              has(*button, State_Enabled), button->text, QPalette::ButtonText);
        return true;
    }

    int measured(const QFont& font, int flags, const QString& caption, const QFontMetrics& metrics,
                 const QRect& rect) const
    {
        std::vector<Measure>& ofCaption = measures_[caption];
        const auto found = std::ranges::find_if(
            ofCaption, [&](const Measure& measure) { return measure.flags == flags && measure.font == font; });
        if (found != ofCaption.end())
            return found->width;
        const int width = metrics.boundingRect(rect, flags, caption).width();
        ofCaption.push_back({font, flags, width});
        return width;
    }

    struct Measure {
        QFont font;
        int flags;
        int width;
    };
    /// By caption; painted only on the interface's thread.
    mutable QHash<QString, std::vector<Measure>> measures_;
};

/// The icons' font read from its plain file, where the system keeps one. Qt, asked for the font by its name, may take
/// the compressed form for the web that is installed beside it, which is unpacked at its first use in a process, at
/// some ten times the cost; the glyphs come out the same.
const QRawFont& plainIconFont()
{
    static const QRawFont font(
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               "fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"),
        16, QFont::PreferNoHinting);
    return font;
}

/// Paints the font's ligature for the icon's name, so it is sharp at any scale.
class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(QString name, QColor tint) : name_(std::move(name)), tint_(tint) {}

    QIconEngine* clone() const override { return new GlyphEngine(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        if (const QRawFont& plain = plainIconFont(); plain.isValid()) {
            QRawFont sized = plain;
            sized.setPixelSize(std::min(rect.width(), rect.height()));
            QTextLayout layout(name_);
            layout.setRawFont(sized);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            painter->save();
            painter->setPen(mode == QIcon::Disabled ? colour::disabledText : tint_);
            layout.draw(painter, QPointF(rect.x() + (rect.width() - line.naturalTextWidth()) / 2,
                                         rect.y() + (rect.height() - line.height()) / 2));
            painter->restore();
            return;
        }
        QFont font("Material Icons");
        font.setPixelSize(std::min(rect.width(), rect.height()));
        font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::NoSubpixelAntialias));
        font.setHintingPreference(QFont::PreferNoHinting);
        painter->save();
        painter->setFont(font);
        painter->setPen(mode == QIcon::Disabled ? colour::disabledText : tint_);
        painter->drawText(rect, Qt::AlignCenter, name_);
        painter->restore();
    }

    /// Each icon is drawn once a size and mode for the life of the process. Qt's pixmap cache trims itself while
    /// nothing is added, the least recently used first, so a window opened after a pause would draw its icons anew.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        static std::map<std::tuple<QString, QRgb, int, int, int>, QPixmap> drawn;
        const auto key = std::make_tuple(name_, tint_.rgb(), size.width(), size.height(), int(mode));
        if (const auto known = drawn.find(key); known != drawn.end())
            return known->second;
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, picture.rect(), mode, state);
        painter.end();
        return drawn.emplace(key, picture).first->second;
    }

private:
    QString name_;
    QColor tint_;
};

QPalette lightPalette()
{
    QPalette palette(Qt::white, colour::window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, colour::text);
        palette.setColor(QPalette::Disabled, role, colour::disabledText);
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xfa, 0xfb, 0xfc));
    palette.setColor(QPalette::Highlight, colour::accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, colour::disabledText);
    return palette;
}

} // namespace

void installTheme()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QApplication::setStyle(new FlatStyle);
    QApplication::setPalette(lightPalette());
    QFont font("Noto Sans CJK TC");
    font.setPixelSize(13);
    QApplication::setFont(font);

    auto* translator = new QTranslator(qApp);
    if (translator->load("qtbase_zh_TW", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QIcon icon(const QString& name, const QColor& tint)
{
    return QIcon(new GlyphEngine(name, tint));
}

void setTextColour(QWidget& widget, const QColor& colour)
{
    // Widgets made side by side inherit the same palette: the one with the text colour is worked out once for them.
    struct Made {
        qint64 from;
        QPalette::ColorGroup group;
        QColor colour;
        QPalette palette;
    };
    static std::optional<Made> last;
    const QPalette& inherited = widget.palette();
    if (!last || last->from != inherited.cacheKey() || last->group != inherited.currentColorGroup() ||
        last->colour != colour) {
        QPalette palette = inherited;
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(role, colour);
        last = Made{inherited.cacheKey(), inherited.currentColorGroup(), colour, std::move(palette)};
    }
    widget.setPalette(last->palette);
}

void setBold(QWidget& widget)
{
    QFont font = widget.font();
    font.setBold(true);
    widget.setFont(font);
}

namespace {

/// Paints nothing where a widget that it holds stands: a plain block, or the pages of tabs, whose only line runs
/// above its pages.
bool drawsNothingUnder(const QWidget& widget)
{
    if (widget.testAttribute(Qt::WA_StyledBackground))
        return false;
    const std::type_info& kind = typeid(widget);
    if (kind == typeid(QWidget))
        return true;
    if (kind == typeid(QStackedWidget))
        return static_cast<const QStackedWidget&>(widget).frameShape() == QFrame::NoFrame;
    return qobject_cast<const QTabWidget*>(&widget) != nullptr;
}

/// The same brush in every group of the palette.
bool sameInEveryGroup(const QPalette& palette, const QBrush& brush)
{
    return std::ranges::all_of(
        std::array{QPalette::Active, QPalette::Inactive, QPalette::Disabled},
        [&](QPalette::ColorGroup group) { return palette.brush(group, QPalette::Window) == brush; });
}

} // namespace

void paintOwnGround(QWidget& widget)
{
    if (widget.autoFillBackground() || widget.testAttribute(Qt::WA_OpaquePaintEvent) || widget.isWindow() ||
        !widget.isVisible())
        return;
    const QBrush& own = widget.palette().brush(QPalette::Active, QPalette::Window);
    if (own.style() != Qt::SolidPattern || !own.isOpaque() || !sameInEveryGroup(widget.palette(), own))
        return;
    for (const QWidget* under = widget.parentWidget(); under && !under->isWindow(); under = under->parentWidget()) {
        if (under->autoFillBackground()) {
            // A plain ground, filled as this widget would be.
            if (typeid(*under) != typeid(QWidget) || under->testAttribute(Qt::WA_StyledBackground) ||
                under->backgroundRole() != QPalette::Window || !sameInEveryGroup(under->palette(), own))
                return;
            const QPalette::ColorRole ink = widget.foregroundRole();
            widget.setBackgroundRole(QPalette::Window);
            widget.setForegroundRole(ink);
            if (widget.property(fillsItsGround).toBool())
                widget.setAttribute(Qt::WA_OpaquePaintEvent);
            else
                widget.setAutoFillBackground(true);
            return;
        }
        if (!drawsNothingUnder(*under))
            return;
    }
}

void selectWhole(QLineEdit& box)
{
    // A mask moves the caret to its blanks, so that only the box itself knows where a selection of it ends.
    const qsizetype length = box.text().size();
    const bool whole =
        box.hasSelectedText() ? box.selectionStart() == 0 && box.selectionLength() == length : length == 0;
    if (!whole || box.cursorPosition() != length || !box.inputMask().isEmpty())
        box.selectAll();
}

void deselect(QLineEdit& box)
{
    if (box.hasSelectedText())
        box.deselect();
}

} // namespace kesta
