#pragma once

// Text is Unicode, but widths and order are those of Big5: a character outside ASCII is two bytes wide.

#include <QByteArray>
#include <QString>

#include <compare>

namespace kesta {

/// Without trailing ordinary blanks, as texts are stored.
QString trimRight(QString text);
/// Without ordinary blanks at either end; full-width spaces stay.
QString trimBlanks(QString text);
bool isBlank(QStringView text);
/// A code as it was typed or scanned: without white space at either end, nor the NULs that a stored text never holds.
QString scannedCode(QString text);

int big5Width(QStringView text);
/// The longest beginning that fits; a character is never split.
QString cutToWidth(const QString& text, int width);
/// Cut, or filled with blanks on the right, to exactly that width.
QString padRight(const QString& text, int width);
QString padLeft(const QString& text, int width, QChar fill = u' ');
/// The characters lying wholly within `width` bytes from the byte `offset` (counted from 0).
QString midByWidth(const QString& text, int offset, int width);
/// Each ASCII character in its full-width form, a blank or control character as the full-width blank "　".
QString fullWidth(QString text);
/// `zeroFilled(7, 3)` is "007"; a longer number is not cut.
QString zeroFilled(qint64 number, int digits);

/// The place of a UTF-16 unit in the order of texts: its ASCII or Big5 code, or 0x10000 above itself if it has none.
int sortRank(char16_t unit);
/// Bytes that sort as the text does: in Big5 order, which is stroke order, and after it the characters Big5 lacks.
/// Different texts have different keys, and a text's key begins with the keys of its beginnings.
/// No key holds the byte 0xFF, so a key followed by it sorts after the keys of all texts with that beginning.
QByteArray sortKey(QStringView text);
std::strong_ordering compareText(QStringView a, QStringView b);

/// Code page 950. A character it lacks becomes "??", which keeps the width.
QByteArray toBig5(QStringView text);
QString fromBig5(QByteArrayView bytes);
bool isUtf8(QByteArrayView bytes);
/// Writes a text of plain ASCII, as codes, numbers and dates are, into `out`, a byte a character, which is then its
/// UTF-8 without a conversion; false, with `out` half written, where it holds another character.
bool narrowAscii(QStringView text, char* out);
/// What a file begins with to say that it is UTF-8.
inline constexpr QByteArrayView utf8Mark("\xEF\xBB\xBF", 3);
/// UTF-8 (with or without its mark) when the bytes are valid as that, else Big5.
QString decodeText(QByteArrayView bytes);

QString toSimplified(const QString& text);
QString toTraditional(const QString& text);

} // namespace kesta
