// The window that takes a photo. It hands back the path of a temporary file, which the opener takes charge of.

#include "members/screens/members_screens.h"

#include "framework/controls/theme.h"
#include "framework/screens/screens.h"
#include "members/rules/member_photo.h"
#include "platform/core/paths.h"
#include "platform/devices/desktop.h"

#include <QtWidgets>

namespace kesta {

namespace {

constexpr QSize viewSize{640, 480};

/// Shows the camera's last frame, or why there is none.
class Viewfinder : public QLabel {
public:
    Viewfinder()
    {
        // viewfinderOf finds the widget by this name.
        setObjectName("viewfinder");
        setFixedSize(viewSize);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::StyledPanel);
        // Messages from the device are shown literally, not read as markup.
        setTextFormat(Qt::PlainText);
        setTextColour(*this, colour::quietText);
    }

    void start(Desktop& desktop)
    {
        try {
            // Opened on the first start and kept for later ones. If opening fails the pointer
            // stays empty, so the button can try again.
            if (!camera_)
                camera_ = desktop.openCamera({[this](const QImage& frame) { showFrame(frame); },
                                              [this](const QString& why) { showTrouble(why); }});
            camera_->start();
        } catch (const Error& error) {
            showTrouble(error.message());
        }
    }

    void pause()
    {
        if (camera_)
            camera_->pause();
    }

    /// The frame on view as the contents of a bitmap file.
    Outcome<QByteArray> bitmap() const
    {
        QBuffer file;
        // After trouble the label holds the reason, which becomes the refusal; before the first
        // frame it is empty and the general text serves.
        if (frame_.isNull() || !frame_.save(&file, "BMP"))
            return Refusal{"W" + (text().isEmpty() ? "攝影機尚未傳回畫面" : text())};
        return file.data();
    }

private:
    void showFrame(const QImage& frame)
    {
        // The unscaled frame is kept for the photo; scaling is for the view alone, where 1280x720
        // shows as 640x360.
        frame_ = frame;
        setPixmap(QPixmap::fromImage(frame.scaled(viewSize, Qt::KeepAspectRatio)));
    }

    void showTrouble(const QString& why)
    {
        // Without this, a photo could still be taken from the frame before the trouble.
        frame_ = {};
        setText(why);
    }

    QImage frame_;
    // Declared after the frame, so it is destroyed first, while the frame its callbacks write to
    // still exists.
    std::unique_ptr<Camera> camera_;
};

Viewfinder& viewfinderOf(Screen& screen)
{
    // The cast holds because the form's one widget of this name is a Viewfinder.
    return *static_cast<Viewfinder*>(screen.findChild<QLabel*>("viewfinder"));
}

Verdict takePhoto(Screen& screen)
{
    // The folder is checked before a temporary file is made.
    if (const Verdict verdict = checkPhotoFolder(screen.site()); verdict.refused())
        return verdict;
    const auto bitmap = viewfinderOf(screen).bitmap();
    if (bitmap.refused())
        return bitmap.refusal();
    screen.result().key = screen.site().folder().tempfile(".bmp");
    writeFile(screen.result().key, *bitmap);
    return {};
}

Dialog cameraScreen()
{
    const auto start = [](Screen& screen) { viewfinderOf(screen).start(screen.site().desktop()); };
    return {
        .caption = "會員照片拍攝視窗",
        .form = Custom{[](Screen&) { return new Viewfinder; }},
        .accept = takePhoto,
        .okCaption = "影像擷取",
        .quitCaption = "結束",
        .buttons =
            {
                Button{"拍攝畫面", start}.icon("videocam"),
                Button{"暫停畫面", [](Screen& screen) { viewfinderOf(screen).pause(); }}.icon("pause"),
            },
        .opened = start,
    };
}

} // namespace

void addCameraScreen(Registry& registry)
{
    registry.add("getcam", cameraScreen);
}

} // namespace kesta
