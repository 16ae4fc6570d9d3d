#include "platform/devices/camera.h"

#include "platform/devices/device_module.h"

namespace kesta {

std::unique_ptr<Camera> openDefaultCamera(Camera::Listener listener)
{
    return deviceModule().openCamera(std::move(listener));
}

} // namespace kesta
