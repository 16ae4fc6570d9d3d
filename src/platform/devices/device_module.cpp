#include "platform/devices/device_module.h"

#include "platform/core/modules.h"

namespace kesta {

const DeviceModule& deviceModule()
{
    using Entry = const DeviceModule* (*)();
    static const DeviceModule* const loaded =
        reinterpret_cast<Entry>(moduleEntry("kesta-devices", deviceModuleEntry))();
    return *loaded;
}

} // namespace kesta
