#pragma once

#include "platform/core/error.h"

#include <QStringList>

namespace kesta {

struct MailAccount {
    QString host;
    int port = 465;
    /// TLS from the first byte. The server's certificate is always checked.
    bool secure = true;
    /// Blank for a server that asks for no login.
    QString user;
    QString password;
    /// A PEM file to trust in place of the system's authorities.
    QString trustedCertificates;
};

/// An address is "a@b.tw" or "王小明 <a@b.tw>".
struct Mail {
    QString from;
    QStringList to;
    QStringList blindCopies;
    QString subject;
    QString body;
    bool html = false;
    QStringList attachments; ///< Paths.
};

/// A failure to reach the server, or its refusal.
class MailError : public Error {
public:
    MailError(int number, const QString& message) : Error(message), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

/// The addresses of a list typed with ';' or ',' between them.
QStringList splitAddresses(const QString& list);
/// Returns once the server has taken the mail for every recipient, or throws an Error.
void sendBySmtp(const MailAccount& account, const Mail& mail);

} // namespace kesta
