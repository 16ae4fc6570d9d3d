#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace kesta {

/// An open serial port; destroying it closes the port.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    /// Returns once the system has taken every byte, or throws an Error.
    virtual void write(const QByteArray& bytes) = 0;
};

inline constexpr int usualBaudRate = 9600;

/// What this system calls the port of that number, counted from 1.
QString serialDeviceName(int number);
/// With 8 data bits, no parity and one stop bit. Throws an Error that names the device.
std::unique_ptr<SerialPort> openSerialDevice(const QString& name, int baudRate = usualBaudRate);

} // namespace kesta
