#include "platform/devices/serial_port.h"

#include "platform/devices/device_module.h"

namespace kesta {

QString serialDeviceName(int number)
{
#ifdef Q_OS_WIN
    return QString("COM%1").arg(number);
#else
    return QString("ttyS%1").arg(number - 1);
#endif
}

std::unique_ptr<SerialPort> openSerialDevice(const QString& name, int baudRate)
{
    return deviceModule().openSerialDevice(name, baudRate);
}

} // namespace kesta
