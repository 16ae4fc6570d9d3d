/*
 * Runs a sale touch against a real serial device, a pseudo-terminal whose far end the test reads.
 * The touch opens the port through WiredDesktop, writes the pole display's bytes, and the test
 * collects them with received(). A second touch has the line cut just after opening, and the sale
 * must still go through.
 */
#include "platform/core/text.h"
#include "platform/devices/serial_port.h"
#include "tiles_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace kesta::tiles {

namespace {

/// Its serial port is a pseudo-terminal, whose other end plays the pole display.
class WiredDesktop : public RecordingDesktop {
public:
    // A pseudo-terminal's other end cannot be opened before grantpt and unlockpt. display_ is
    // already set here, because member initializers run before the constructor's body.
    WiredDesktop() { EXPECT_TRUE(display_ >= 0 && grantpt(display_) == 0 && unlockpt(display_) == 0); }
    ~WiredDesktop() override { unplug(); }

    std::unique_ptr<SerialPort> openSerialPort(int number, int baudRate) override
    {
        ports.push_back(number);
        auto port = openSerialDevice(ptsname(display_), baudRate);
        // Closing the far end after the open gives the caller a port that opened normally but
        // whose writes fail.
        if (failsOnceOpen)
            unplug();
        return port;
    }

    QByteArray received()
    {
        QByteArray bytes;
        char buffer[1024];
        pollfd waiting{display_, POLLIN};
        // Collects until nothing has come for 500 ms, since the bytes may arrive in several parts.
        // A hang-up also wakes poll, but then read gives no bytes and the loop ends.
        for (ssize_t size = 0; poll(&waiting, 1, 500) == 1 && (size = read(display_, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, size);
        return bytes;
    }

    std::vector<int> ports;
    bool failsOnceOpen = false;

private:
    // The exchange leaves -1 behind, so the destructor cannot close a descriptor number that has
    // since been given to something else.
    void unplug() { close(std::exchange(display_, -1)); }

    int display_ = posix_openpt(O_RDWR | O_NOCTTY);
};

} // namespace

class PolePort : public TileTest {};
KESTA_ON_BOTH_ENGINES(PolePort);

TEST_P(PolePort, WritesTheLineOverARealPortAndSellsOnWhenItFails)
{
    addGoods("A", 1000, {{localTables().goods.goodname, "烏龍茶"}});
    WiredDesktop wired;
    ScriptedPrompter user;
    // A second site on the fixture's folder: it finds item A there but talks to the wired desktop.
    Site till(site.folder().path(), user, wired);
    till.settings().set(setting::poleDisplay, '1');
    till.settings().set(setting::poleMode, '1');
    till.settings().set(setting::poleWidth, 20);
    host.port = 4;
    touch(till, host, {"A"}, saleTile());
    EXPECT_EQ(wired.received(), QByteArray("\x0C") + "PRICE:          1000" + "TOTAL:          1000");
    EXPECT_THAT(wired.ports, testing::ElementsAre(4));

    wired.failsOnceOpen = true;
    touch(till, host, {"A"}, saleTile());
    EXPECT_EQ(host.lines.size(), 2);
    EXPECT_EQ(host.box(Box::Amount), Value(Decimal(2000)));
}

} // namespace kesta::tiles
