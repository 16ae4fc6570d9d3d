#pragma once

#include <QString>

#include <functional>
#include <memory>

class QImage;

namespace kesta {

/// A connected camera; destroying it lets go of the device. It begins paused.
class Camera {
public:
    /// Both are called from the event loop.
    struct Listener {
        std::function<void(const QImage& frame)> frame;
        std::function<void(const QString& message)> failed;
    };

    virtual ~Camera() = default;
    virtual void start() = 0;
    /// No frame arrives after this, so the last one stays on view.
    virtual void pause() = 0;
};

/// The computer's first camera. Throws an Error when it has none.
std::unique_ptr<Camera> openDefaultCamera(Camera::Listener listener);

} // namespace kesta
