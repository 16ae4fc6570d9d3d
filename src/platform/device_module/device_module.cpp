// The devices whose libraries nothing else needs, built as a module that the program loads at their first use.

#include "platform/devices/device_module.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"

#include <QCamera>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMimeDatabase>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSoundEffect>
#include <QUrl>
#include <QUuid>
#include <QVideoFrame>
#include <QVideoSink>
#include <curl/curl.h>

#include <memory>

namespace kesta {
namespace {

// Sound

class SystemSoundPlayer : public SoundPlayer {
public:
    ~SystemSoundPlayer() override { delete sound_; }

    void play(const QString& path, std::function<void()> failed) override
    {
        // Cuts off a sound that is still playing, so an empty path serves to stop it. The QPointer
        // turns null on deletion, which makes a second delete harmless.
        delete sound_;
        if (path.isEmpty())
            return;
        // The application owns the effect as its parent and may delete it first; the QPointer then
        // reads as null in the destructor.
        sound_ = new QSoundEffect(QCoreApplication::instance());
        // Connected before the source is set, so that an error while loading is not missed. With
        // the effect as the receiver, the connection ends when the effect is deleted.
        QObject::connect(sound_, &QSoundEffect::statusChanged, sound_, [this, failed] {
            if (sound_ && sound_->status() == QSoundEffect::Error && failed)
                failed();
        });
        sound_->setSource(QUrl::fromLocalFile(path));
        sound_->play();
    }

private:
    QPointer<QSoundEffect> sound_;
};

// The camera

class SystemCamera : public Camera {
public:
    SystemCamera(const QCameraDevice& device, Listener listener) : listener_(std::move(listener)), camera_(device)
    {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        // Frames come from the capture thread; naming a receiver brings them to ours.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &camera_, [this](const QVideoFrame& frame) {
            if (live_ && frame.isValid() && listener_.frame)
                listener_.frame(frame.toImage());
        });
        QObject::connect(&camera_, &QCamera::errorOccurred, &camera_, [this](QCamera::Error, const QString& cause) {
            if (listener_.failed)
                listener_.failed("攝影機無法使用：" + cause);
        });
    }
    ~SystemCamera() override { live_ = false; }

    void start() override
    {
        live_ = true;
        camera_.start();
    }
    // The camera keeps running and its frames are dropped at the `live_` test until `start` is
    // called again.
    void pause() override { live_ = false; }

private:
    // Members are destroyed from the last to the first: the session goes while the camera and the
    // sink it refers to still exist, and the listener goes after them all.
    Listener listener_;
    bool live_ = false;
    QCamera camera_;
    QVideoSink sink_;
    QMediaCaptureSession session_;
};

// Serial ports

constexpr int patienceMs = 10'000;

class SystemSerialPort : public SerialPort {
public:
    SystemSerialPort(const QString& name, int baudRate) : port_(name)
    {
        // The speed is set before the opening, so the port starts with it. A failure of either
        // step throws, so an object that exists has an open port.
        if (!port_.setBaudRate(baudRate) || !port_.open(QIODevice::WriteOnly))
            throw failure("無法開啟通訊埠");
    }

    void write(const QByteArray& bytes) override
    {
        // `write` only fills the port's buffer; the loop waits until it has drained. The patience
        // applies to each wait and not to the whole, so a long transfer may take more than 10
        // seconds as long as bytes keep moving.
        bool sent = port_.write(bytes) == bytes.size();
        while (sent && port_.bytesToWrite() > 0)
            sent = port_.waitForBytesWritten(patienceMs);
        if (!sent)
            throw failure("無法傳送資料至通訊埠");
    }

private:
    Error failure(const QString& action) const
    {
        return Error(QString("%1 %2：%3").arg(action, port_.portName(), causeOf(port_)));
    }

    static QString causeOf(const QSerialPort& port)
    {
        switch (port.error()) {
        case QSerialPort::DeviceNotFoundError:
            return "找不到這個通訊埠";
        case QSerialPort::PermissionError:
            return "通訊埠正被其他程式使用或沒有權限";
        case QSerialPort::OpenError:
            return "通訊埠已開啟";
        case QSerialPort::NotOpenError:
            return "通訊埠未開啟";
        case QSerialPort::ResourceError:
            return "通訊埠已中斷,請檢查裝置與連接線";
        case QSerialPort::UnsupportedOperationError:
            return "通訊埠不支援這項設定";
        case QSerialPort::TimeoutError:
            return "裝置沒有回應";
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
            return withSystemText("通訊埠讀寫失敗", port.errorString());
        default:
            return withSystemText(cause::systemRefused, port.errorString());
        }
    }

    QSerialPort port_;
};

// Mail

constexpr long connectSeconds = 20;
constexpr long silentSeconds = 60;

using TextList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using Mime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

// curl copies each text into its list, so `texts` need not outlive the call. No texts give a null
// list.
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
    // Twelve UTF-16 units make at most 36 bytes of UTF-8, which is 48 characters of Base64 and 60
    // with the 12 around them, below the 75 that an encoded word may have.
    constexpr int unitsInWord = 12;
    QByteArrayList words;
    for (qsizetype at = 0, length = 0; at < text.size(); at += length) {
        // Takes one unit more where the cut would split a surrogate pair, since half a pair cannot
        // be encoded. In a text of 13 units whose last two are a pair, `text[12]` is the low half,
        // so the length becomes 13 and one word holds it all.
        length = unitsInWord + (at + unitsInWord < text.size() && text[at + unitsInWord].isLowSurrogate());
        words += "=?UTF-8?B?" + text.mid(at, length).toUtf8().toBase64() + "?=";
    }
    return words;
}

struct Address {
    QString name;
    QByteArray mailbox; ///< In angle brackets.

    // An empty name yields no words, so the header is then the mailbox alone.
    QByteArray header() const { return (encodedWords(name) << mailbox).join(' '); }
};

/// Strict, because a line break in an address would become a command to the server.
Address addressOf(const QString& text)
{
    static const QRegularExpression named(R"re(\A"?(.*?)"?\s*<(.*)>\z)re");
    // The end is `\z` because `$` would also match ahead of a final line break. `\w` covers only
    // ASCII here, so `toLatin1` below loses nothing.
    static const QRegularExpression mailbox(R"(\A[\w.!#$%&'*+/=?^`{|}~-]+@[\w.-]+\z)");
    const auto parts = named.match(text.trimmed());
    // Without angle brackets the whole text is the mailbox, and the name captured below is empty.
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
    // The part from "@" on still has the closing ">", which ends the Message-ID opened below.
    const QByteArray domain = sender.mailbox.mid(sender.mailbox.indexOf('@'));
    // A line break followed by a space continues the same header, so long lists of recipients and
    // long subjects are spread over several lines. Blind copies are left out, or the other
    // recipients would see them.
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
    // curl copies the data, so the contents may be temporaries. Base64 carries any bytes and keeps
    // the lines short, whatever the text or file holds.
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
    // With "smtps", TLS starts with the connection. With "smtp", the connection begins plain and
    // `CURLOPT_USE_SSL` below governs the change to TLS.
    url.setScheme(account.secure ? "smtps" : "smtp");
    url.setHost(account.host.trimmed());
    url.setPort(account.port);
    if (!url.isValid() || url.host().isEmpty())
        throw Error("郵件伺服器尚未設定或設定有誤");
    // curl copies the strings given as options, so the temporaries here and below may go at the
    // end of their lines.
    curl_easy_setopt(session, CURLOPT_URL, url.toEncoded().constData());
    curl_easy_setopt(session, CURLOPT_PROXY, "");
    curl_easy_setopt(session, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(session, CURLOPT_SERVER_RESPONSE_TIMEOUT, silentSeconds);
    // Together with the next option this gives up once less than one byte a second has moved for
    // 60 seconds. The whole transfer has no limit, so a large attachment on a slow line can still
    // finish.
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

/// Of a mail that could not be sent, in the program's words.
const char* causeOf(CURLcode result)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "找不到郵件伺服器";
    case CURLE_COULDNT_CONNECT:
        return "無法連線到郵件伺服器";
    case CURLE_OPERATION_TIMEDOUT:
        return "郵件伺服器沒有回應";
    case CURLE_LOGIN_DENIED:
        return "郵件帳號或密碼錯誤";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return "無法與郵件伺服器建立安全連線";
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return "與郵件伺服器的連線中斷";
    // A recipient or the mail itself turned away: the server's answer follows.
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_REMOTE_ACCESS_DENIED:
        return "郵件伺服器拒絕";
    case CURLE_OUT_OF_MEMORY:
        return "記憶體不足";
    default:
        return cause::systemRefused;
    }
}

void sendMail(const MailAccount& account, const Mail& mail)
{
    if (mail.to.isEmpty())
        throw Error("未指定收件者");
    QByteArrayList mailboxes;
    // Blind copies join the recipients given to the server here, though `headersOf` does not name
    // them. A wrong address throws before any connection is made, so nobody receives the mail.
    for (const QString& recipient : mail.to + mail.blindCopies)
        mailboxes += addressOf(recipient).mailbox;
    // curl keeps pointers to the two lists and to the error buffer without copying them. Declared
    // ahead of the session, they are destroyed after it.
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
    // `perform` blocks until the server has taken the mail or a step has failed, so the calling
    // thread waits that long.
    if (const CURLcode result = curl_easy_perform(session.get()); result != CURLE_OK) {
        // The library's own text names what the server answered, or which step failed.
        throw MailError(result, QString("無法經由 %1 傳送郵件：%2")
                                    .arg(account.host,
                                         withSystemText(causeOf(result), *cause ? cause : curl_easy_strerror(result))));
    }
}

std::unique_ptr<Camera> openCamera(Camera::Listener listener)
{
    // Asked anew at each opening, so a camera connected later is found. The camera returned gives
    // no frames until `start` is called.
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        throw Error("找不到攝影機，請確認攝影機已連接");
    return std::make_unique<SystemCamera>(device, std::move(listener));
}

QString machineAddress()
{
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        // Both flags are required, so an adapter that is switched on but not connected is passed
        // over.
        if (!adapter.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
            // The first IPv4 address found wins, so on a machine with several adapters the answer
            // depends on the order in which the system lists them. With none, the result is empty.
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                return entry.ip().toString();
        }
    }
    return {};
}

const DeviceModule module{
    .soundPlayer = [] { return std::unique_ptr<SoundPlayer>(std::make_unique<SystemSoundPlayer>()); },
    .openCamera = openCamera,
    .openSerialDevice =
        [](const QString& name, int baudRate) {
            return std::unique_ptr<SerialPort>(std::make_unique<SystemSerialPort>(name, baudRate));
        },
    .sendBySmtp = sendMail,
    .machineAddress = machineAddress,
};

} // namespace
} // namespace kesta

// C linkage keeps the exported name plain, so that it can be looked up by name once the module is
// loaded. The pointer leads to a static object: the caller must not free it, and it is good only
// while the module stays loaded.
extern "C" Q_DECL_EXPORT const kesta::DeviceModule* kestaDeviceModule()
{
    return &kesta::module;
}
