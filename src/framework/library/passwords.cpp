/*
 * Hashes passwords one way and seals secrets so that they can be read back, both through
 * libsodium. Passwords are trimmed alike before hashing and before checking. A sealed secret is
 * Base64 text of a nonce followed by the encrypted box, and the key lies in a file of its own.
 * Sealing makes that file when it holds no usable key; opening gives an empty text instead.
 */
#include "framework/library/passwords.h"

#include "framework/library/password_library.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace kesta {

namespace {

void startSodium()
{
    // Calling this before each operation does no harm: sodium_init gives 1 when it has already
    // run, and only a negative result is a failure.
    if (passwordLibrary().sodium_init() < 0)
        throw Error("無法啟動密碼加密功能");
}

unsigned char* bytesOf(QByteArray& array)
{
    return reinterpret_cast<unsigned char*>(array.data());
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, 0);
    passwordLibrary().randombytes_buf(bytes.data(), count);
    return bytes;
}

QByteArray storedKey(const QString& keyFile)
{
    const QByteArray key = QFile::exists(keyFile) ? readFile(keyFile) : QByteArray();
    // A file of any length but 32 bytes counts as no key. `sealSecret` then replaces it, after
    // which secrets sealed with an earlier key no longer open.
    return key.size() == crypto_secretbox_KEYBYTES ? key : QByteArray();
}

} // namespace

QString hashPassword(const QString& password)
{
    startSodium();
    const QByteArray bytes = trimBlanks(password).toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (passwordLibrary().crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(),
                                                crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                                crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error("記憶體不足,無法加密密碼");
    return QString::fromLatin1(hash);
}

bool isPasswordHash(const QString& stored)
{
    constexpr int longestClearPassword = 20;
    // A clear password could begin with the same prefix, so the length decides as well: up to 20
    // characters is taken as clear, and a real hash is much longer.
    return stored.startsWith(crypto_pwhash_argon2id_STRPREFIX) && stored.size() > longestClearPassword;
}

bool passwordMatches(const QString& hash, const QString& password)
{
    if (!isPasswordHash(hash))
        return false;
    startSodium();
    const QByteArray bytes = trimBlanks(password).toUtf8();
    // Blanks that the stored hash carries at its end would make the verification fail, so they are
    // cut off first.
    return passwordLibrary().crypto_pwhash_str_verify(trimRight(hash).toLatin1().constData(), bytes.constData(),
                                                      bytes.size()) == 0;
}

QString sealSecret(const QString& secret, const QString& keyFile)
{
    startSodium();
    QByteArray key = storedKey(keyFile);
    if (key.isEmpty()) {
        key = randomBytes(crypto_secretbox_KEYBYTES);
        writeFile(keyFile, key);
        QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner);
    }
    QByteArray clear = secret.toUtf8();
    // A nonce must not repeat under one key, so each call draws a new one; sealing the same secret
    // twice therefore gives two different texts.
    QByteArray nonce = randomBytes(crypto_secretbox_NONCEBYTES);
    QByteArray box(clear.size() + crypto_secretbox_MACBYTES, 0);
    passwordLibrary().crypto_secretbox_easy(bytesOf(box), bytesOf(clear), clear.size(), bytesOf(nonce), bytesOf(key));
    return QString::fromLatin1((nonce + box).toBase64());
}

QString openSecret(const QString& sealed, const QString& keyFile)
{
    startSodium();
    const QByteArray bytes = QByteArray::fromBase64(sealed.toLatin1());
    QByteArray key = storedKey(keyFile);
    QByteArray nonce = bytes.left(crypto_secretbox_NONCEBYTES);
    QByteArray box = bytes.mid(crypto_secretbox_NONCEBYTES);
    // The nonce takes 24 bytes and the authentication tag 16, so anything that decodes to fewer
    // than 40 bytes stops here, before the size of `clear` could fall below zero. Exactly 40 bytes
    // hold an empty secret.
    if (key.isEmpty() || box.size() < crypto_secretbox_MACBYTES)
        return {};
    QByteArray clear(box.size() - crypto_secretbox_MACBYTES, 0);
    if (passwordLibrary().crypto_secretbox_open_easy(bytesOf(clear), bytesOf(box), box.size(), bytesOf(nonce),
                                                     bytesOf(key)) != 0)
        return {};
    return QString::fromUtf8(clear);
}

bool holdsPassword(const QString& url)
{
    static const QRegularExpression userAndPassword("^[a-z]+://[^/@]*:[^/@]*@");
    static const QRegularExpression passwordParameter("(^|[?& ])(ssl)?password *=");
    // The parameter is sought in the decoded text, so that a name written as pass%77ord= is found
    // too.
    return url.contains(userAndPassword) || QUrl::fromPercentEncoding(url.toUtf8()).contains(passwordParameter);
}

} // namespace kesta
