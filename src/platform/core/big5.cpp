// The half of text.h that needs ICU: Big5 codes, their order, and simplified characters.

#include "platform/core/error.h"
#include "platform/core/text.h"

#include <unicode/translit.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kesta {
namespace {

constexpr char16_t firstBeyondAscii = 0x80;
constexpr int codeCount = 0x10000;
constexpr quint8 firstLeadByte = 0x81;
/// The first lead byte after those of Big5's own characters.
constexpr quint8 leadOfOthers = 0xFA;

/// Both directions of code page 950's two-byte codes; 0 where there is none.
struct Big5Tables {
    // Indexed by UTF-16 unit here and by two-byte code below, so that either direction is a single
    // read.
    std::vector<quint16> codeOfUnit = std::vector<quint16>(codeCount);
    std::vector<char16_t> unitOfCode = std::vector<char16_t>(codeCount);
};

icu::LocalUConverterPointer openConverter()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUConverterPointer converter(ucnv_open("windows-950-2000", &status));
    if (U_FAILURE(status))
        throw Error(QString("無法載入 Big5 字碼表：%1").arg(u_errorName(status)));
    // By default ICU puts a substitute for what it cannot convert, which would pass for a real
    // code. With the stop callbacks it reports an error instead, and the table entry stays 0.
    ucnv_setFromUCallBack(converter.getAlias(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter.getAlias(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return converter;
}

Big5Tables buildTables()
{
    const auto converter = openConverter();
    Big5Tables tables;
    // One index serves both directions: first as a character to encode, then as a two-byte code to
    // decode. 0xA440, for one, decodes to U+4E00.
    for (int index = firstBeyondAscii; index < codeCount; ++index) {
        UErrorCode status = U_ZERO_ERROR;
        char16_t units[4] = {char16_t(index)};
        char bytes[4] = {};
        if (ucnv_fromUChars(converter.getAlias(), bytes, 4, units, 1, &status) == 2 && U_SUCCESS(status))
            tables.codeOfUnit[index] = quint16(quint8(bytes[0]) << 8 | quint8(bytes[1]));

        // A few characters have two codes, so one table is not the other reversed.
        status = U_ZERO_ERROR;
        const char code[2] = {char(index >> 8), char(index)};
        if (index >> 8 >= firstLeadByte && ucnv_toUChars(converter.getAlias(), units, 4, code, 2, &status) == 1 &&
            U_SUCCESS(status))
            tables.unitOfCode[index] = units[0];
    }
    return tables;
}

const Big5Tables& tables()
{
    // Built at the first call and shared from then on. If the converter cannot be opened, the
    // exception leaves the table unbuilt and the next call tries again.
    static const Big5Tables built = buildTables();
    return built;
}

// Owns one set of ICU rules, loaded in the constructor, which throws if ICU cannot provide them.
class Transliteration {
public:
    explicit Transliteration(const char* id)
    {
        UErrorCode status = U_ZERO_ERROR;
        rules_.reset(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            throw Error(QString("無法載入繁簡對照表：%1").arg(u_errorName(status)));
    }

    QString operator()(const QString& text) const
    {
        icu::UnicodeString converted(QStringView(text).utf16(), int(text.size()));
        rules_->transliterate(converted);
        return QString::fromUtf16(converted.getBuffer(), converted.length());
    }

private:
    std::unique_ptr<icu::Transliterator> rules_;
};

} // namespace

// Ranks fall into three bands: ASCII by its own value, Big5 characters by their code, and the rest
// from codeCount upwards by Unicode value. So A gives 0x41, U+4E00 gives 0xA440 and U+E000 gives
// 0x1E000.
int sortRank(char16_t unit)
{
    if (unit < firstBeyondAscii)
        return unit;
    // Characters that users drew themselves count as others, since their codes lie all around Big5's.
    const bool userDefined = unit >= 0xE000 && unit <= 0xF8FF;
    const quint16 code = userDefined ? 0 : tables().codeOfUnit[unit];
    return code != 0 ? code : codeCount + unit;
}

// Builds bytes whose unsigned order follows sortRank(), so that keys can be compared without the
// tables. A unit takes at most four bytes, hence the size reserved.
QByteArray sortKey(QStringView text)
{
    QByteArray key(text.size() * 4, Qt::Uninitialized);
    char* out = key.data();
    for (const QChar unit : text) {
        const int rank = sortRank(unit.unicode());
        if (rank >= codeCount) {
            *out++ = char(leadOfOthers);
            // Each byte carries six bits, highest first, which keeps the order and holds the bytes
            // within 0x40 to 0x7F: U+E000 becomes FA 4E 40 40.
            for (const int shift : {12, 6, 0})
                *out++ = char(0x40 | (unit.unicode() >> shift & 0x3F));
            continue;
        }
        if (rank >= firstBeyondAscii)
            *out++ = char(rank >> 8);
        *out++ = char(rank);
    }
    key.truncate(out - key.constData());
    return key;
}

std::strong_ordering compareText(QStringView a, QStringView b)
{
    const char16_t* left = a.utf16();
    const char16_t* right = b.utf16();
    for (qsizetype rest = std::min(a.size(), b.size()); rest > 0; --rest, ++left, ++right) {
        if (*left != *right)
            return sortRank(*left) <=> sortRank(*right);
    }
    // One text is the start of the other here, so the shorter sorts first.
    return a.size() <=> b.size();
}

QByteArray toBig5(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar unit : text) {
        // A surrogate gives one question mark, so a pair gives two, the same two bytes as any
        // other character without a code.
        if (unit.unicode() < firstBeyondAscii || unit.isSurrogate()) {
            *out++ = unit.isSurrogate() ? '?' : char(unit.unicode());
            continue;
        }
        const quint16 code = tables().codeOfUnit[unit.unicode()];
        *out++ = code != 0 ? char(code >> 8) : '?';
        *out++ = code != 0 ? char(code) : '?';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

// A lead byte without a valid second byte becomes a replacement character, and only that byte is
// consumed: A4 2C gives the replacement and then a comma.
QString fromBig5(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    const auto* end = reinterpret_cast<const quint8*>(bytes.data()) + bytes.size();
    for (const quint8* in = end - bytes.size(); in != end; ++in) {
        if (*in < firstBeyondAscii) {
            *out++ = QChar(char16_t(*in));
            continue;
        }
        // Half a character must not swallow the comma or line end after it.
        const char16_t unit = in + 1 != end ? tables().unitOfCode[in[0] << 8 | in[1]] : 0;
        *out++ = unit != 0 ? QChar(unit) : QChar(QChar::ReplacementCharacter);
        in += unit != 0;
    }
    text.truncate(out - text.constData());
    return text;
}

// The caller provides room for text.size() bytes. On false, the characters before the first one
// beyond ASCII have already been written.
bool narrowAscii(QStringView text, char* out)
{
    for (const QChar character : text) {
        if (character.unicode() >= 0x80)
            return false;
        *out++ = char(character.unicode());
    }
    return true;
}

bool isUtf8(QByteArrayView bytes)
{
    return bytes.isValidUtf8();
}

QString decodeText(QByteArrayView bytes)
{
    if (bytes.startsWith(utf8Mark))
        return QString::fromUtf8(bytes.sliced(utf8Mark.size()));
    // UTF-8 is tested first because fromBig5() takes any bytes and reports no failure.
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : fromBig5(bytes);
}

QString toSimplified(const QString& text)
{
    // The rules are loaded once, at the first call, and kept for later ones.
    static const Transliteration convert("Traditional-Simplified");
    return convert(text);
}

QString toTraditional(const QString& text)
{
    static const Transliteration convert("Simplified-Traditional");
    return convert(text);
}

} // namespace kesta
