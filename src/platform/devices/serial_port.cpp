#include "platform/devices/serial_port.h"

#include "platform/core/error.h"

#include <QSerialPort>

namespace kesta {
namespace {

constexpr int patienceMs = 10'000;

class SystemSerialPort : public SerialPort {
public:
    SystemSerialPort(const QString& name, int baudRate) : port_(name)
    {
        if (!port_.setBaudRate(baudRate) || !port_.open(QIODevice::WriteOnly))
            throw failure("無法開啟通訊埠");
    }

    void write(const QByteArray& bytes) override
    {
        bool sent = port_.write(bytes) == bytes.size();
        while (sent && port_.bytesToWrite() > 0)
            sent = port_.waitForBytesWritten(patienceMs);
        if (!sent)
            throw failure("無法傳送資料至通訊埠");
    }

private:
    Error failure(const QString& action) const
    {
        return Error(QString("%1 %2：%3").arg(action, port_.portName(), port_.errorString()));
    }

    QSerialPort port_;
};

} // namespace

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
    return std::make_unique<SystemSerialPort>(name, baudRate);
}

} // namespace kesta
