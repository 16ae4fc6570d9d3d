#include "controls/tiles/tile_faces.h"

#include "controls/tiles/entry_tiles.h"
#include "controls/tiles/timed_tiles.h"
#include "framework/controls/layout.h"
#include "framework/controls/theme.h"
#include "framework/library/formats.h"
#include "framework/screens/screen.h"
#include "platform/core/text.h"
#include "platform/report/painting.h"

#include <QtWidgets>

namespace kesta::tiles {

namespace {

QLabel* member(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

/// A frame behind a box: the price's or the name's.
QFrame* frame(const char* name, QLabel* box, QWidget* parent)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(name);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->setAutoFillBackground(true);
    shape->setPalette(QPalette(colour::readOnly));
    auto* layout = new QHBoxLayout(shape);
    layout->setContentsMargins(4, 1, 4, 1);
    box->setParent(shape);
    layout->addWidget(box);
    // An empty frame keeps the height of its box.
    shape->setMinimumHeight(box->fontMetrics().height() + 2);
    return shape;
}

/// The touch surface over the whole tile, which paints the tile's ground; its members lie on it.
class TileFace : public QAbstractButton {
public:
    TileFace(const QString& name, QSize size)
    {
        setObjectName(name);
        setFixedSize(size);
        setFocusPolicy(Qt::NoFocus);
    }

    /// A member that covers the whole tile, under the others.
    void setBackdrop(QWidget* backdrop)
    {
        backdrop_ = backdrop;
        backdrop_->lower();
    }

    /// Hides the touch surface: the tile paints nothing and takes no touch.
    void setSurfaceShown(bool shown)
    {
        surfaceShown_ = shown;
        setEnabled(shown);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!surfaceShown_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(isDown() ? colour::accent : colour::border, 1));
        painter.setBrush(isDown() ? colour::accentLight : QColor(Qt::white));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        if (backdrop_)
            backdrop_->setGeometry(rect().adjusted(1, 1, -1, -1));
    }

private:
    bool surfaceShown_ = true;
    QWidget* backdrop_ = nullptr;
};

/// The price as the price box's mask writes it.
QString priceText(const Site& site, Decimal price)
{
    return trimBlanks(getcomma(price, 14, site.decimals().price));
}

/// The sale tile and those that share its members: `Image1`, `Slabel1`, `Shape1` with `Stextbox1`, `Shape2` with
/// `Stextbox2`, on the touch surface `Shape3`.
QWidget* saleFace(Screen& screen, const QString& name, std::shared_ptr<Tile> tile, std::shared_ptr<TileHost> host,
                  bool emptyTileHidden, std::function<void()> touched)
{
    auto* face = new TileFace(name, {132, 96});
    auto* picture = member(member::picture, face);
    picture->setScaledContents(true);
    auto* label = member(member::nameLabel, face);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    auto* price = member(member::price, face);
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* priceFrame = frame(member::priceFrame, price, face);
    auto* nameBox = member(member::nameBox, face);
    nameBox->setAlignment(Qt::AlignCenter);
    auto* nameFrame = frame(member::nameFrame, nameBox, face);
    for (QLabel* text : {label, price, nameBox})
        setTextColour(*text, colour::text);

    // The picture fills the tile; the frames lie over its foot.
    face->setBackdrop(picture);
    auto* layout = new QVBoxLayout(face);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(label, 1);
    layout->addStretch();
    layout->addWidget(priceFrame);
    layout->addWidget(nameFrame);

    // Every member shows until a Refresh hides it.
    auto look = std::make_shared<TileLook>(TileLook{true, true, true, true, true, {}});
    screen.onRefresh(
        [&screen, face, tile, host, look, emptyTileHidden, picture, label, price, priceFrame, nameBox, nameFrame] {
            *look = refreshTile(*tile, *host, *look, !emptyTileHidden);
            label->setText(tile->goodsName);
            nameBox->setText(tile->goodsName);
            price->setText(priceText(screen.site(), tile->price));
            picture->setPixmap(look->shownPicture.isEmpty() ? QPixmap()
                                                            : QPixmap::fromImage(readPicture(look->shownPicture)));
            picture->setVisible(look->picture);
            label->setVisible(look->label);
            priceFrame->setVisible(look->priceFrame);
            price->setVisible(look->price);
            nameFrame->setVisible(look->nameBox);
            nameBox->setVisible(look->nameBox);
            face->setToolTip(tile->goodsName);
        });
    QObject::connect(face, &QAbstractButton::clicked, &screen, [&screen, touched] { screen.act(touched); });
    return face;
}

/// The timed and point tiles: `Slabel1` the name, `Stextbox1` the time or the points, `Stextbox2` the price, on the
/// touch surface `Shape1`.
QWidget* textFace(Screen& screen, const TileProfile& profile, std::shared_ptr<Tile> tile, std::function<void()> touched)
{
    auto* face = new TileFace(profile.name, {132, 72});
    auto* label = member("Slabel1", face);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    auto* figure = member("Stextbox1", face);
    auto* price = member("Stextbox2", face);
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* text : {label, figure, price})
        setTextColour(*text, colour::text);
    auto* layout = new QVBoxLayout(face);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(label, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(figure);
    row->addStretch();
    row->addWidget(price);
    layout->addLayout(row);

    const bool points = profile.extra == Extra::Points;
    screen.onRefresh([&screen, face, tile, points, label, figure, price] {
        const TextTileLook look = refreshTextTile(screen.site(), *tile, points);
        label->setText(tile->goodsName);
        figure->setText(look.figure);
        price->setText(look.price);
        // An empty tile shows nothing and cannot be touched.
        face->setSurfaceShown(look.shown);
        for (QLabel* shown : {label, figure, price})
            shown->setVisible(look.shown);
        // The label of the control that holds the tile takes the site's font size.
        if (QWidget* holder = face->parentWidget()) {
            if (auto* caption = holder->findChild<QLabel*>(member::holderLabel, Qt::FindDirectChildrenOnly)) {
                QFont font = caption->font();
                font.setPointSize(look.labelFontSize);
                caption->setFont(font);
            }
        }
    });
    QObject::connect(face, &QAbstractButton::clicked, &screen, [&screen, touched] { screen.act(touched); });
    return face;
}

} // namespace

Element itemTile(const TileProfile& profile, std::shared_ptr<Tile> tile, std::shared_ptr<TileHost> host)
{
    return Custom{[&profile, tile, host](Screen& screen) {
        const auto touched = [&screen, &profile, tile, host] { touch(screen.site(), *host, *tile, profile); };
        return profile.textTile ? textFace(screen, profile, tile, touched)
                                : saleFace(screen, profile.name, tile, host, profile.emptyTileHidden, touched);
    }};
}

Element weighingTile(std::shared_ptr<Tile> tile, std::shared_ptr<TileHost> host)
{
    return Custom{[tile, host](Screen& screen) {
        return saleFace(screen, "thobje", tile, host, false,
                        [&screen, tile, host] { touchWeighingTile(screen.site(), *host, *tile); });
    }};
}

} // namespace kesta::tiles
