#include "platform/devices/mail.h"

#include "platform/devices/device_module.h"

#include <QRegularExpression>

namespace kesta {

QStringList splitAddresses(const QString& list)
{
    static const QRegularExpression entry(R"((?:"[^"]*"|[^;,])+)");
    QStringList addresses;
    for (const auto& match : entry.globalMatch(list))
        addresses += match.captured().trimmed();
    addresses.removeAll("");
    return addresses;
}

void sendBySmtp(const MailAccount& account, const Mail& mail)
{
    deviceModule().sendBySmtp(account, mail);
}

} // namespace kesta
