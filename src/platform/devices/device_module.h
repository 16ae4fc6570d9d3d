#pragma once

#include "platform/devices/camera.h"
#include "platform/devices/mail.h"
#include "platform/devices/serial_port.h"

namespace kesta {

/// Plays one sound at a time: the next one, or none, stops the one before.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    /// An empty path only stops. `failed` is called from the event loop when the file cannot be played.
    virtual void play(const QString& path, std::function<void()> failed) = 0;
};

/// The devices whose libraries nothing else needs: sound, cameras, serial ports, mail and the network's address. They
/// are built into a module of their own, loaded at their first use, so that the program starts without those libraries
/// and what they bring.
struct DeviceModule {
    std::unique_ptr<SoundPlayer> (*soundPlayer)();
    std::unique_ptr<Camera> (*openCamera)(Camera::Listener listener);
    std::unique_ptr<SerialPort> (*openSerialDevice)(const QString& name, int baudRate);
    void (*sendBySmtp)(const MailAccount& account, const Mail& mail);
    /// The first address of this machine's network that is up, other than its own loopback; empty for none.
    QString (*machineAddress)();
};

/// The function by which the module hands itself over.
inline constexpr char deviceModuleEntry[] = "kestaDeviceModule";

/// Loads the module from the program's folders (programFolders) at the first call, and keeps it. Throws an
/// Error when it is not there.
const DeviceModule& deviceModule();

} // namespace kesta
