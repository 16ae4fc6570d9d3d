#include "platform/devices/camera.h"

#include "platform/core/error.h"

#include <QCamera>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace kesta {
namespace {

class SystemCamera : public Camera {
public:
    SystemCamera(const QCameraDevice& device, Listener listener) : listener_(std::move(listener)), camera_(device)
    {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        // Frames come from the capture thread; naming a receiver brings them to ours.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &camera_, [this](const QVideoFrame& frame) {
            if (live_ && frame.isValid() && listener_.frame)
                listener_.frame(frame.toImage());
        });
        QObject::connect(&camera_, &QCamera::errorOccurred, &camera_, [this](QCamera::Error, const QString& cause) {
            if (listener_.failed)
                listener_.failed("攝影機無法使用：" + cause);
        });
    }
    ~SystemCamera() override { live_ = false; }

    void start() override
    {
        live_ = true;
        camera_.start();
    }
    void pause() override { live_ = false; }

private:
    Listener listener_;
    bool live_ = false;
    QCamera camera_;
    QVideoSink sink_;
    QMediaCaptureSession session_;
};

} // namespace

std::unique_ptr<Camera> openDefaultCamera(Camera::Listener listener)
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        throw Error("找不到攝影機，請確認攝影機已連接");
    return std::make_unique<SystemCamera>(device, std::move(listener));
}

} // namespace kesta
