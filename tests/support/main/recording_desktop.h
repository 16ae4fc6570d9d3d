/*
 * Appends what a test's code asks of the desktop to public lists and answers by one switch,
 * `equipped`. Requests that return a bool give it back; those that return a device or nothing
 * throw an Error where it is false, except the camera, which goes by its picture, and the
 * keyboard, bell and sound, which cannot fail. The devices handed out write back into the same
 * desktop, so it must outlive them.
 */
#pragma once

#include "platform/devices/desktop.h"

#include <QImage>

namespace kesta {

/// A desktop on which nothing really happens: it notes what it is asked, for the test to read.
class RecordingDesktop : public Desktop {
public:
    /// False plays a computer without any program, server, port or driver.
    bool equipped = true;
    /// What a started camera shows; there is no camera while this is null.
    QImage cameraPicture;
    // What every driver function returns, read at the time of the call.
    int driverResult = 0;

    QStringList opened;               ///< Files and web pages.
    std::vector<QStringList> started; ///< Each program, then its arguments.
    QStringList startedIn;            ///< The working folder of each, or "".
    int calculators = 0;
    std::vector<MailDraft> drafts;
    std::vector<Shortcut> shortcuts;
    std::vector<KeyboardLayout> keyboards;
    int bells = 0;
    QStringList sounds;
    std::vector<std::pair<MailAccount, Mail>> mails;
    std::vector<int> serialPorts;
    // The bytes written to all ports, joined in the order of writing.
    QByteArray serialBytes;
    QStringList drivers;
    QStringList driverCalls; ///< As `printlabel("1", 3)`.

    bool open(const QString& path) override { return note(opened, path); }
    bool openWebPage(const QString& address) override { return note(opened, address); }
    using Desktop::start;
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        // Added together with the entry in `started`, so the same index in both lists means the
        // same start.
        startedIn += workingFolder;
        return note(started, QStringList(program) + arguments);
    }
    bool openCalculator() override
    {
        ++calculators;
        return equipped;
    }
    bool composeMail(const MailDraft& draft) override { return note(drafts, draft); }
    void createShortcut(const Shortcut& shortcut) override { require(note(shortcuts, shortcut), shortcut.name); }
    void switchKeyboard(KeyboardLayout layout) override { keyboards.push_back(layout); }
    void bell() override { ++bells; }
    void playSound(const QString& wavePath) override { sounds += wavePath; }

    void sendMail(const MailAccount& account, const Mail& mail) override
    {
        require(note(mails, std::pair(account, mail)), account.host);
    }
    std::unique_ptr<SerialPort> openSerialPort(int number, int) override
    {
        require(note(serialPorts, number), "通訊埠");
        return std::make_unique<Device>(*this);
    }
    std::unique_ptr<Camera> openCamera(Camera::Listener listener) override
    {
        // Neither noted nor subject to `equipped`: the picture alone decides.
        require(!cameraPicture.isNull(), "攝影機");
        return std::make_unique<Device>(*this, std::move(listener));
    }
    std::unique_ptr<DriverLibrary> loadDriver(const QString& name) override
    {
        require(note(drivers, name), name);
        return std::make_unique<Device>(*this);
    }

private:
    class Device : public SerialPort, public Camera, public DriverLibrary {
    public:
        explicit Device(RecordingDesktop& desktop, Listener listener = {}) : desktop_(desktop), listener_(listener) {}

        void write(const QByteArray& bytes) override { desktop_.serialBytes += bytes; }
        // The listener gets its one frame before this returns, with the picture as it is now, not
        // as it was at opening.
        void start() override { listener_.frame(desktop_.cameraPicture); }
        void pause() override {}
        int call(const QString& function, const std::vector<Argument>& arguments) override
        {
            QStringList shown;
            for (const Argument& argument : arguments) {
                const QString* text = std::get_if<QString>(&argument);
                // Quotes tell the text "1" from the number 1 in the noted call.
                shown += text ? '"' + *text + '"' : QString::number(std::get<int>(argument));
            }
            desktop_.driverCalls += function + '(' + shown.join(", ") + ')';
            return desktop_.driverResult;
        }

    private:
        RecordingDesktop& desktop_;
        Listener listener_;
    };

    // Notes the entry before answering, so a refused request is on the list too: with `equipped`
    // false, opening port 3 leaves 3 in `serialPorts` and then throws.
    bool note(auto& list, const auto& entry)
    {
        list.push_back(entry);
        return equipped;
    }
    static void require(bool present, const QString& what)
    {
        if (!present)
            throw Error("找不到" + what);
    }
};

} // namespace kesta
