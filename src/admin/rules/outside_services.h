#pragma once

// Mail, fax, database servers and the computer itself, for site programs and the support console.

#include "platform/devices/machine.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kesta {

class Site;

struct MailOrder {
    QString sender;
    QString recipients;
    QString subject;
    /// One that begins with "<HTML>" is sent as HTML.
    QString body;
    /// File names with ';' between them. Missing files are passed over, and an empty name ends the list.
    QString attachments;
    /// Account and password, in place of those in the settings.
    std::optional<std::pair<QString, QString>> login;
};

/// Sends through the mail server in the settings, with a blind copy to the sender, and tells the user how it went.
bool SendMailByGmail(const Site& site, const MailOrder& order);

struct FaxJob {
    QString document, recipient, number, sender, senderNumber;
};

/// A connection to a fax service. Its failures throw an Error.
class FaxServer {
public:
    virtual ~FaxServer() = default;
    /// Sends without a cover page, and gives the job's number.
    virtual int send(const FaxJob& job) = 0;
};

/// One fax after another, in the order of the four steps. The caller tests `npassokmark` after each.
class Fax {
public:
    /// Throws if the server of that name cannot be reached.
    using Connect = std::function<std::unique_ptr<FaxServer>(const QString& name)>;

    /// Without `connect` the computer has no fax service, and every step fails.
    explicit Fax(const Site& site, Connect connect = {}) : site_(site), connect_(std::move(connect)) {}

    void MSFaxon(const QString& server = {});
    void MSFaxSetdoc(const QString& file);
    void MSFaxsend(const QString& recipient, const QString& number, const QString& sender = {},
                   const QString& senderNumber = {});
    void MSFaxoff();

    /// 1 connected, 2 document ready, 3 sent; negative if that step failed.
    int npassokmark = 0;
    /// The job number of the last fax.
    int njobno = 0;

private:
    enum class Step { Connect = 1, Document, Send };
    void attempt(Step step, const std::function<bool()>& work);

    const Site& site_;
    Connect connect_;
    std::unique_ptr<FaxServer> server_;
    QString document_;
};

/// Asks a database driver, named by its connection text, what it needs to know next: "SERVER:Server={A,B};...".
using ServerBrowser = std::function<QString(const QString& driver)>;
/// The names of the database servers on the network, sorted; one empty name if none is found or there is no browser.
QStringList GetSQLServersList(const Site& site, const ServerBrowser& browse = {});

/// "WIN7 (64-bit)"; "(Unknown) (64-bit)" for any system outside its list.
QString getOS(const SystemVersion& version = systemVersion());
/// The computer's IPv4 address, or "!!!!".
QString GetLoIp();
/// Readies the two keyboard layouts between which the boxes switch.
void decl_activekb(const Site& site);

} // namespace kesta
