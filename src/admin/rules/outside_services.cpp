/*
 * Connects the program with services outside it: mail, fax, the search for SQL servers, and facts
 * about the workstation. Failures of the type `Error` in mail, fax and the search are caught here
 * and become a message, a mark or a shorter list. A fax goes through `MSFaxon`, `MSFaxSetdoc` and
 * `MSFaxsend` in that order, each building on what the one before stored, and `npassokmark` tells
 * how the latest step went.
 */
#include "admin/rules/outside_services.h"

#include "admin/rules/text_procedures.h"
#include "framework/library/site.h"
#include "platform/devices/desktop.h"

namespace kesta {

namespace {

MailAccount accountFor(const Settings& settings, const MailOrder& order)
{
    // User and password come as a pair, either from the order or from the settings, and are never
    // mixed. The host, port and encryption are those of the settings in both cases.
    const auto [user, password] =
        order.login ? *order.login : std::pair(settings[setting::smtpUser], settings.reveal(setting::smtpPassword));
    return {.host = settings[setting::smtpHost],
            .port = settings[setting::smtpPort].toInt(),
            .secure = settings[setting::smtpTls] == "1",
            .user = user,
            .password = password};
}

QStringList attachmentsOf(const Site& site, const MailOrder& order)
{
    constexpr int mostAttachments = 99;
    QStringList paths;
    for (const QString& name : M_Carray(order.attachments, ";", mostAttachments)) {
        // The first blank name ends the list, while a name that is no file is merely left out:
        // `a.pdf;;b.pdf` attaches at most `a.pdf`.
        if (name.trimmed().isEmpty())
            break;
        if (const QString path = site.folder().resolve(name); QFileInfo(path).isFile())
            paths << path;
    }
    return paths;
}

QStringList serversIn(const QString& answer)
{
    QStringList names;
    // Only the text between the first `{` and the next `}` counts, so `x={A, (local)}y` gives `A`
    // and this computer's name. An answer without braces gives no names.
    for (const QString& piece : answer.section(u'{', 1).section(u'}', 0, 0).split(u',')) {
        if (const QString name = piece.trimmed(); !name.isEmpty())
            names << (name.toLower() == "(local)" ? qEnvironmentVariable("COMPUTERNAME", workstationName()) : name);
    }
    return names;
}

} // namespace

bool SendMailByGmail(const Site& site, const MailOrder& order)
{
    constexpr int numberWidth = 10;
    try {
        // The sender also gets a blind copy. The body is sent as HTML only if it starts with
        // `<HTML>`, in any case.
        site.desktop().sendMail(accountFor(site.settings(), order),
                                {.from = order.sender,
                                 .to = splitAddresses(order.recipients),
                                 .blindCopies = {order.sender},
                                 .subject = order.subject,
                                 .body = order.body,
                                 .html = order.body.startsWith("<HTML>", Qt::CaseInsensitive),
                                 .attachments = attachmentsOf(site, order)});
    } catch (const Error& failure) {
        // Only a `MailError` carries a number; other errors show 0. The line number in the message
        // is always 0.
        const auto* refusal = dynamic_cast<const MailError*>(&failure);
        const QString text = QString("錯誤代號: %1\n錯誤行號: %2\n錯誤訊息: %3")
                                 .arg(refusal ? refusal->number() : 0, numberWidth)
                                 .arg(0, numberWidth)
                                 .arg(failure.message());
        site.prompter().show({.kind = MessageKind::Warning, .text = text, .title = "傳送失敗"});
        return false;
    }
    site.prompter().show({.text = "郵件已傳送成功至\n" + order.recipients, .title = "傳送成功"});
    return true;
}

void Fax::attempt(Step step, const std::function<bool()>& work)
{
    try {
        // The size of the mark names the step and its sign the outcome, positive for success. An
        // `Error` counts as a failure just like `false`, so callers have to look at the mark.
        npassokmark = work() ? int(step) : -int(step);
    } catch (const Error&) {
        npassokmark = -int(step);
    }
}

void Fax::MSFaxon(const QString& server)
{
    // The old connection and document go first, so a failed attempt cannot leave an earlier server
    // in use.
    MSFaxoff();
    attempt(Step::Connect, [&] {
        // Only the first word of the name is used, so `FAX1 hall` connects to `FAX1`; a blank name
        // means this workstation. Without a `connect_` function the step fails.
        if (connect_)
            server_ = connect_(server.trimmed().isEmpty() ? workstationName() : server.trimmed().section(u' ', 0, 0));
        return server_ != nullptr;
    });
}

void Fax::MSFaxSetdoc(const QString& file)
{
    if (file.trimmed().isEmpty())
        site_.prompter().msgbox("W未設定傳真文件檔!");
    const QString path = site_.folder().resolve(file);
    // A path is kept only while there is a server and the file exists; otherwise an earlier
    // document is forgotten too.
    document_ = server_ && QFileInfo(path).isFile() ? path : QString();
    attempt(Step::Document, [&] { return !document_.isEmpty(); });
}

void Fax::MSFaxsend(const QString& recipient, const QString& number, const QString& sender, const QString& senderNumber)
{
    if (number.isEmpty())
        site_.prompter().msgbox("W未設定傳真號碼!");
    attempt(Step::Send, [&] {
        // A document is kept only when a server is connected, and `MSFaxoff` clears both, so this
        // check also covers `server_`. If the step fails, `njobno` keeps its former value.
        if (number.isEmpty() || document_.isEmpty())
            return false;
        njobno = server_->send({document_, recipient, number, sender, senderNumber});
        return true;
    });
}

void Fax::MSFaxoff()
{
    document_.clear();
    server_.reset();
}

QStringList GetSQLServersList(const Site& site, const ServerBrowser& browse)
{
    site.prompter().msgbox("C 尋找可用的 SQL 伺服器 ... 請稍待");
    QStringList servers;
    try {
        // Both drivers may report the same server, so names are compared without regard to case
        // and the first spelling stays. If the second driver fails, the names from the first are
        // still returned.
        for (const char* driver : {"DRIVER={SQL Native Client};", "DRIVER={SQL Server};"})
            for (const QString& name : serversIn(browse ? browse(driver) : QString()))
                if (!servers.contains(name, Qt::CaseInsensitive))
                    servers << name;
    } catch (const Error&) {
        // Those found so far are the answer.
    }
    site.prompter().status({});
    servers.sort();
    // The list is never empty: when no server is found, it holds one blank entry.
    return servers.isEmpty() ? QStringList{QString()} : servers;
}

QString getOS(const SystemVersion& version)
{
    struct Known {
        const char* text;
        const char* name;
        bool workstationOnly = false;
    };
    // The first match wins, so the order matters. `5.01` also contains `5.0` and must be tried
    // before it, as `3.9` before `3.`. Entries for workstations come before the server of the same
    // number: `6.01` gives WIN7 on a workstation and WIN2008R2 elsewhere.
    static constexpr Known known[] = {{"6.02", "WIN8", true},  {"6.01", "WIN7", true}, {"6.01", "WIN2008R2"},
                                      {"6.00", "VISTA", true}, {"6.00", "WIN2008"},    {"5.02", "WIN2003"},
                                      {"5.01", "WINXP"},       {"5.0", "WIN2000"},     {"NT", "WINNT"},
                                      {"4.0", "WIN95"},        {"3.9", "WIN95"},       {"4.1", "WIN98"},
                                      {"4.9", "WINME"},        {"3.", "WIN31"}};
    const auto* found = std::ranges::find_if(known, [&](const Known& system) {
        return version.text.startsWith("Windows") && version.text.contains(system.text) &&
               (version.workstation || !system.workstationOnly);
    });
    return QString(found == std::end(known) ? "(Unknown)" : found->name) +
           (version.is64Bit ? " (64-bit)" : " (32-bit)");
}

QString GetLoIp()
{
    const QString address = machineAddress();
    return address.isEmpty() ? "!!!!" : address;
}

void decl_activekb(const Site& site)
{
    // The order decides the result: the Chinese layout is chosen last.
    site.desktop().switchKeyboard(KeyboardLayout::English);
    site.desktop().switchKeyboard(KeyboardLayout::Chinese);
}

} // namespace kesta
