#include "platform/devices/mail.h"

#include "platform/core/paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

#include <memory>

namespace kesta {
namespace {

constexpr long connectSeconds = 20;
constexpr long silentSeconds = 60;

using TextList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using Mime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

TextList listOf(const QByteArrayList& texts)
{
    curl_slist* list = nullptr;
    for (const QByteArray& text : texts)
        list = curl_slist_append(list, text.constData());
    return {list, curl_slist_free_all};
}

/// Any text as words that are safe in a header, each short enough for one line.
QByteArrayList encodedWords(const QString& text)
{
    constexpr int unitsInWord = 12;
    QByteArrayList words;
    for (qsizetype at = 0, length = 0; at < text.size(); at += length) {
        length = unitsInWord + (at + unitsInWord < text.size() && text[at + unitsInWord].isLowSurrogate());
        words += "=?UTF-8?B?" + text.mid(at, length).toUtf8().toBase64() + "?=";
    }
    return words;
}

struct Address {
    QString name;
    QByteArray mailbox; ///< In angle brackets.

    QByteArray header() const { return (encodedWords(name) << mailbox).join(' '); }
};

/// Strict, because a line break in an address would become a command to the server.
Address addressOf(const QString& text)
{
    static const QRegularExpression named(R"re(\A"?(.*?)"?\s*<(.*)>\z)re");
    static const QRegularExpression mailbox(R"(\A[\w.!#$%&'*+/=?^`{|}~-]+@[\w.-]+\z)");
    const auto parts = named.match(text.trimmed());
    const QString bare = parts.hasMatch() ? parts.captured(2) : text.trimmed();
    if (!mailbox.match(bare).hasMatch())
        throw Error("電子郵件地址不正確：" + text);
    return {parts.captured(1), '<' + bare.toLatin1() + '>'};
}

QByteArrayList headersOf(const Mail& mail)
{
    QByteArrayList recipients;
    for (const QString& recipient : mail.to)
        recipients += addressOf(recipient).header();
    const Address sender = addressOf(mail.from);
    const QByteArray domain = sender.mailbox.mid(sender.mailbox.indexOf('@'));
    return {
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + domain,
        "From: " + sender.header(),
        "To: " + recipients.join(",\r\n "),
        "Subject: " + encodedWords(mail.subject).join("\r\n "),
    };
}

curl_mimepart* addPart(const Mime& mime, const QByteArray& type, const QByteArray& contents)
{
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_data(part, contents.constData(), contents.size());
    curl_mime_type(part, type.constData());
    curl_mime_encoder(part, "base64");
    return part;
}

Mime contentsOf(CURL* session, const Mail& mail)
{
    Mime mime(curl_mime_init(session), curl_mime_free);
    addPart(mime, mail.html ? "text/html; charset=utf-8" : "text/plain; charset=utf-8", mail.body.toUtf8());
    for (const QString& path : mail.attachments) {
        curl_mimepart* part = addPart(mime, QMimeDatabase().mimeTypeForFile(path).name().toLatin1(), readFile(path));
        curl_mime_filename(part, encodedWords(QFileInfo(path).fileName()).join(' ').constData());
    }
    return mime;
}

void setServer(CURL* session, const MailAccount& account)
{
    QUrl url;
    url.setScheme(account.secure ? "smtps" : "smtp");
    url.setHost(account.host.trimmed());
    url.setPort(account.port);
    if (!url.isValid() || url.host().isEmpty())
        throw Error("郵件伺服器尚未設定或設定有誤");
    curl_easy_setopt(session, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(session, CURLOPT_PROXY, "");
    curl_easy_setopt(session, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(session, CURLOPT_SERVER_RESPONSE_TIMEOUT, silentSeconds);
    curl_easy_setopt(session, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(session, CURLOPT_LOW_SPEED_TIME, silentSeconds);
    if (!account.trustedCertificates.isEmpty())
        curl_easy_setopt(session, CURLOPT_CAINFO, QFile::encodeName(account.trustedCertificates).constData());
    // A password never goes over the wire in the clear: without TLS from the start, the server must offer it first.
    if (!account.secure)
        curl_easy_setopt(session, CURLOPT_USE_SSL, account.user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL);
    if (!account.user.isEmpty()) {
        curl_easy_setopt(session, CURLOPT_USERNAME, account.user.toUtf8().constData());
        curl_easy_setopt(session, CURLOPT_PASSWORD, account.password.toUtf8().constData());
    }
}

} // namespace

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
    if (mail.to.isEmpty())
        throw Error("未指定收件者");
    QByteArrayList mailboxes;
    for (const QString& recipient : mail.to + mail.blindCopies)
        mailboxes += addressOf(recipient).mailbox;
    const TextList recipients = listOf(mailboxes);
    const TextList headers = listOf(headersOf(mail));

    char cause[CURL_ERROR_SIZE] = "";
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> session(curl_easy_init(), curl_easy_cleanup);
    const Mime contents = contentsOf(session.get(), mail);
    setServer(session.get(), account);
    curl_easy_setopt(session.get(), CURLOPT_ERRORBUFFER, cause);
    curl_easy_setopt(session.get(), CURLOPT_MAIL_FROM, addressOf(mail.from).mailbox.constData());
    curl_easy_setopt(session.get(), CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(session.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(session.get(), CURLOPT_MIMEPOST, contents.get());
    if (const CURLcode result = curl_easy_perform(session.get()); result != CURLE_OK) {
        throw MailError(
            result, QString("無法經由 %1 傳送郵件：%2").arg(account.host, *cause ? cause : curl_easy_strerror(result)));
    }
}

} // namespace kesta
