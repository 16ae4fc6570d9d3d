/*
 * Shows the picture whose path a column holds, and lets the user choose another file. The button
 * passes the chosen path to setPicturePath, which writes the column; at a screen refresh the box
 * compares path and file time with what it last saw, and drops its image if either differs. The
 * next painting then reads the file. The column is thus the one link between the choosing and the
 * showing.
 */
#include "framework/controls/picture.h"

#include "framework/controls/button.h"
#include "framework/controls/field.h"
#include "framework/controls/layout.h"
#include "framework/controls/theme.h"
#include "framework/screens/screen.h"
#include "platform/core/text.h"
#include "platform/report/painting.h"

#include <QtWidgets>

namespace kesta {

namespace {

/// Reads its file only when it is first painted, so a photo on a page nobody turns to costs nothing.
class PictureBox : public QWidget {
public:
    PictureBox(Screen& screen, Picture declared) : screen_(screen), declared_(std::move(declared))
    {
        setObjectName(declared_.column.name() + "_picture");
        setMinimumSize(declared_.size);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        screen.onRefresh([this] { follow(); });
    }

    QSize sizeHint() const override { return declared_.size; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // An image that could not be read is kept as a null image, so a missing file is not tried
        // again at each painting.
        if (!image_)
            image_ = readPicture(path_);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(rect(), colour::readOnly);
        const auto centred = [this](QSize size) {
            return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, rect());
        };
        // The icon tells an empty path from a file that gave no picture. With the shape kept, a
        // 400 × 200 image in a 180 × 200 box is drawn 180 × 90, centred.
        if (image_->isNull())
            icon(path_.isEmpty() ? "image" : "broken_image", colour::border).paint(&painter, centred({48, 48}));
        else
            painter.drawImage(centred(image_->size().scaled(size(), declared_.keepsShape ? Qt::KeepAspectRatio
                                                                                         : Qt::IgnoreAspectRatio)),
                              *image_);
        painter.setPen(colour::line);
        // A one-pixel outline of the full rectangle would fall outside the widget at the right and
        // bottom.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (declared_.doubleClicked)
            screen_.act([this] { declared_.doubleClicked(screen_, screen_.record()); });
    }

private:
    void follow()
    {
        const QString stored = screen_[declared_.column].trimmed();
        const QString path = stored.isEmpty() ? stored : screen_.site().folder().resolve(stored);
        // The file's time is compared too, so a photo replaced under the same name is read again.
        const QDateTime written = path.isEmpty() ? QDateTime() : QFileInfo(path).lastModified();
        if (path == path_ && written == written_)
            return;
        path_ = path;
        written_ = written;
        // Emptying the optional is what makes the next painting read the file.
        image_.reset();
        update();
    }

    Screen& screen_;
    Picture declared_;
    QString path_;
    QDateTime written_;
    std::optional<QImage> image_;
};

} // namespace

Verdict setPicturePath(Screen& screen, const TextColumn& column, const QString& path)
{
    const QString stored = screen.site().folder().stored(path);
    // The stored form is measured, not the path as chosen; a width of 0 sets no limit. A refusal
    // leaves the column as it was.
    if (column.width() > 0 && big5Width(stored) > column.width())
        return Refusal{QString("W照片路徑超過 %1 個字元,請將檔案移至較短的路徑:\n%2").arg(column.width()).arg(stored)};
    screen[column] = stored;
    return {};
}

Built Picture::build(Screen& screen) const
{
    screen.provide(column);
    // The declaration is copied into the maker, which therefore does not depend on this Picture
    // still existing.
    const Element box = Custom{[declared = *this](Screen& screen) { return new PictureBox(screen, declared); }};
    if (!withPath)
        return box.make(screen);

    // This refers to the column itself and not to this Picture, so the button may be pressed after
    // the declaration is gone.
    const auto choose = [&column = column](Screen& screen) {
        Site& site = screen.site();
        const QString path =
            site.prompter().chooseFileToOpen("請選一張圖形檔:", site.folder().pictures(), "JPG (*.jpg *.jpeg *.JPG)");
        if (!path.isEmpty())
            screen.refuses(setPicturePath(screen, column, path));
    };
    // The path box is sized in characters from the picture's pixels: 180 wide gives 60 / 7 = 8,
    // and 320 gives 200 / 7 = 28; 8 is the least.
    return Vertical{
        box,
        Horizontal{
            Field{screen.site().text("照片檔名", "ImagePath"), column}.width(std::max((size.width() - 120) / 7, 8)),
            Button{"", choose}.name(column.name() + "_choose").icon("folder_open").tip("選擇").whileEditing()},
    }
        .build(screen);
}

} // namespace kesta
