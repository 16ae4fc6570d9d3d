/*
 * Sends mails with sendBySmtp to a small SMTP server that lives in the test itself. Sending
 * blocks, so it runs on a second thread while the test's own thread turns the event loop that
 * drives the server. The server gathers each line it receives in one text and answers it from a
 * few fixed rules. The tests then check that text, the error thrown, or both.
 */
#include "platform/devices/mail.h"

#include "platform/core/paths.h"
#include "support/main/printers.h"

#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <future>

namespace kesta {
namespace {

using testing::HasSubstr;

/// A mail server on the loopback interface, with a certificate that no authority has signed.
class MailTest : public testing::Test {
protected:
    // This is SetUp and not a constructor because the ASSERT macros return from the function,
    // which a constructor does not allow.
    void SetUp() override
    {
        QProcess openssl;
        openssl.setWorkingDirectory(folder.path());
        openssl.startCommand("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout key.pem "
                             "-out cert.pem -subj /CN=test -addext subjectAltName=IP:127.0.0.1");
        ASSERT_TRUE(openssl.waitForFinished());
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(readFile(folder.filePath("cert.pem"))));
        tls.setPrivateKey(QSslKey(readFile(folder.filePath("key.pem")), QSsl::Ec));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(tls);
        // No port is given, so the system picks a free one and the account has to ask for it
        // afterwards.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable,
                         [this] { serve(server.nextPendingConnection()); });
        // Trusting the certificate's own file stands in for an authority; a test that clears it
        // meets an unknown signer.
        account = {"127.0.0.1", server.serverPort(), true, "club", "secret", folder.filePath("cert.pem")};
    }

    void serve(QTcpSocket* client)
    {
        client->write("220 ready\r\n");
        QObject::connect(client, &QIODevice::readyRead, client, [this, client] {
            // One signal may bring several lines, so all complete ones are answered. Half a line
            // stays in the buffer until its rest arrives.
            while (client->canReadLine())
                client->write(answer(client->readLine()));
        });
    }

    QByteArray answer(const QByteArray& line)
    {
        heard += line.toStdString();
        // After DATA the lines are text and get no answer, until a line with a single dot ends the
        // message.
        if (inMessage) {
            inMessage = line != ".\r\n";
            return inMessage ? "" : "250 taken\r\n";
        }
        inMessage = line.startsWith("DATA");
        if (line.startsWith("EHLO"))
            return "250-hello\r\n250 AUTH PLAIN\r\n";
        // 334 asks for the credentials, which the client sends as the next line.
        if (line.startsWith("AUTH"))
            return "334 \r\n";
        // The length 12 is needed for the zero bytes: 1 + 4 + 1 + 6. A wrong password gives
        // another line, which has no colon and so falls through to 550.
        if (line.trimmed() == QByteArray("\0club\0secret", 12).toBase64())
            return "235 welcome\r\n";
        // MAIL FROM: and RCPT TO: pass by their colon. DATA passes because inMessage is already
        // set.
        if (line.contains("nobody@") || !(inMessage || line.contains(':') || line.startsWith("QUIT")))
            return "550 no\r\n";
        return inMessage ? "354 go on\r\n" : "250 ok\r\n";
    }

    void send()
    {
        // Account and mail are read on the other thread, so they must not change until get()
        // returns. The text heard is touched only by this thread.
        auto sending = std::async(std::launch::async, [this] { sendBySmtp(account, mail); });
        while (sending.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            QCoreApplication::processEvents();
        // Throws again here whatever sendBySmtp threw, so the tests can expect it from send().
        sending.get();
    }

    const QTemporaryDir folder;
    QSslServer server;
    // Grows over all connections of a test until it is cleared.
    std::string heard;
    bool inMessage = false;
    MailAccount account;
    Mail mail{.from = "club@a.tw", .to = {"wang@b.tw"}, .subject = "通知", .body = "王小明"};
};

TEST_F(MailTest, DeliversTextAndAttachmentsAndHidesBlindCopies)
{
    writeFile(folder.filePath("帳單.txt"), "1200");
    // The comma inside the quotes does not separate, the semicolon and the other comma do, and the
    // empty rest after the last comma is no recipient.
    mail.to = splitAddresses("\"Wang, Ming\" <wang@b.tw>; lee@b.tw, ");
    mail.blindCopies = {"copy@a.tw"};
    mail.attachments = {folder.filePath("帳單.txt")};
    // Copied as it is, the line break would start a Bcc header of its own.
    mail.subject = "通知\r\nBcc: x@y.tw";
    send();
    EXPECT_THAT(heard, HasSubstr("RCPT TO:<wang@b.tw>\r\nRCPT TO:<lee@b.tw>\r\nRCPT TO:<copy@a.tw>\r\nDATA"));
    // Cuts off the envelope, where the blind copy's address has to appear for it to be delivered.
    const std::string message = heard.substr(heard.find("DATA"));
    // The subject's 通知 is six bytes, a multiple of three, so its Base64 is the same at the start
    // of a longer text.
    for (const char* text : {"通知", "王小明", "帳單.txt", "1200"})
        EXPECT_THAT(message, HasSubstr(QByteArray(text).toBase64().toStdString()));
    EXPECT_THAT(message, testing::Not(testing::AnyOf(HasSubstr("copy@"), HasSubstr("Bcc"))));
}

TEST_F(MailTest, TellsNothingToAServerThatCannotProveItsName)
{
    account.host = "localhost";
    EXPECT_THAT([&] { send(); }, testing::ThrowsMessage<MailError>(HasSubstr("：無法與郵件伺服器建立安全連線 (")));
    account.host = "127.0.0.1";
    account.trustedCertificates.clear();
    EXPECT_THROW(send(), MailError);
    // Neither a greeting nor a login may go out before the certificate is accepted.
    EXPECT_EQ(heard, "");
}

TEST_F(MailTest, SendsNoPasswordOverAPlainConnection)
{
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QObject::connect(&plain, &QTcpServer::pendingConnectionAvailable, [&] { serve(plain.nextPendingConnection()); });
    account.port = plain.serverPort();
    account.secure = false;
    // The server offers AUTH here as well, so it is the sender that declines to log in.
    EXPECT_THROW(send(), MailError);
    EXPECT_THAT(heard, testing::Not(HasSubstr("AUTH")));

    // A server that asks for no login may still be plain.
    heard.clear();
    // An empty user means no login, so nothing secret would travel.
    account.user.clear();
    send();
    EXPECT_THAT(heard, HasSubstr("DATA"));
}

TEST_F(MailTest, ReportsEveryRefusal)
{
    mail.to = {"wang@b.tw>\r\nRCPT TO:<x@y.tw"};
    EXPECT_THROW(send(), Error);
    // The address with a line break is refused before the server hears anything.
    EXPECT_EQ(heard, "");
    // In the program's words, with what the server answered after them.
    mail.to = {"wang@b.tw", "nobody@b.tw"};
    // One refused recipient fails the whole mail, although the other was accepted.
    EXPECT_THAT([&] { send(); }, testing::ThrowsMessage<MailError>(HasSubstr("：郵件伺服器拒絕 (")));
    mail.to = {"wang@b.tw"};
    account.password = "wrong";
    EXPECT_THAT([&] { send(); }, testing::ThrowsMessage<MailError>(HasSubstr("：郵件帳號或密碼錯誤 (")));
    // Covers both refusals above, since heard was not cleared between them.
    EXPECT_THAT(heard, testing::Not(HasSubstr("DATA")));
}

} // namespace
} // namespace kesta
