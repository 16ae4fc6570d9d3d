#pragma once

#include "platform/devices/camera.h"
#include "platform/devices/driver_library.h"
#include "platform/devices/mail.h"
#include "platform/devices/serial_port.h"

#include <QStringList>

#include <memory>

namespace kesta {

/// A message for the user to finish and send in their own mail program. What is blank is left out.
struct MailDraft {
    QString recipient;
    QString subject;
    QString body;
    QString attachment; ///< A path; not every mail program takes it.
};

struct Shortcut {
    QString name;
    QString program;
    QString workingFolder;
    QString icon;
    QString description;
};

enum class KeyboardLayout { English, Chinese };

/// Everything outside this program that it reaches: other programs, sound and devices. Tests put a recording
/// stand-in in its place. A function that returns no flag throws an Error when it fails.
class Desktop {
public:
    virtual ~Desktop() = default;

    /// Hands a file or folder to the program that the desktop has for it; false if there is none.
    [[nodiscard]] virtual bool open(const QString& path) = 0;
    [[nodiscard]] virtual bool openWebPage(const QString& address) = 0;
    /// Does not wait for the program, and no shell sees the arguments. A bare name is looked for in the program's own
    /// folder and then on the search path, never in the working folder; the program is started by its full path.
    [[nodiscard]] bool start(const QString& program, const QStringList& arguments)
    {
        return start(program, arguments, {});
    }
    /// The same, with that folder as the program's working folder; an empty one leaves it this program's.
    [[nodiscard]] virtual bool start(const QString& program, const QStringList& arguments,
                                     const QString& workingFolder) = 0;
    [[nodiscard]] virtual bool openCalculator() = 0;
    [[nodiscard]] virtual bool composeMail(const MailDraft& draft) = 0;
    virtual void createShortcut(const Shortcut& shortcut) = 0;
    /// Does nothing on a desktop without that layout.
    virtual void switchKeyboard(KeyboardLayout layout) = 0;

    virtual void bell() = 0;
    /// Returns at once, cutting short a sound that still plays. A file that cannot be played rings the bell.
    virtual void playSound(const QString& wavePath) = 0;

    virtual void sendMail(const MailAccount& account, const Mail& mail) = 0;
    /// Port 1 is COM1.
    virtual std::unique_ptr<SerialPort> openSerialPort(int number, int baudRate) = 0;
    virtual std::unique_ptr<Camera> openCamera(Camera::Listener listener) = 0;
    /// See `loadDriverLibrary`.
    virtual std::unique_ptr<DriverLibrary> loadDriver(const QString& name) = 0;
};

/// The real one. It touches no device and starts no service until it is asked to.
std::unique_ptr<Desktop> systemDesktop();

} // namespace kesta
