#pragma once

// Numbers and dates as texts.

#include "platform/core/date.h"
#include "platform/core/decimal.h"

namespace kesta {

/// An input mask of nines: `getimk(6, 2)` is "999.99".
QString getimk(int width, int decimals);
/// An input mask with thousands marks: `getpiccomma(8, 2)` is "9,999.99".
QString getpiccomma(int width, int decimals);
/// With thousands marks, right-aligned in the width plus room for the marks. A longer number is not cut.
QString getcomma(Decimal value, int width, int decimals);
/// At most `room` characters, not aligned: gives up decimals to fit, and is all asterisks if that does not do.
QString figure(Decimal number, int room, int decimals = 0);
/// The days of a month; the year counts as the style does.
int getMmaxday(DateStyle style, int year, int month);
/// An English date: "JAN. 5 ,2025".
QString capdate(Date date);

/// A whole amount in financial numerals, as on a receipt: 1230 is "壹仟貳佰參拾圓整".
QString capprice(Decimal amount);
/// The same without "圓整".
QString capnum(Decimal amount);
/// The last places of a whole amount, a financial numeral each and no sign: 1230 in five is "零壹貳參零".
QString capdigits(Decimal amount, int places);
/// In everyday numerals, without a sign: 2025 is "二千二十五".
QString plainNumerals(Decimal number);

/// A price in a private code: `code` holds the characters for 0 to 9, the point, plus and minus.
QString ntop(Decimal value, const QString& code, int decimals);
/// A memo as one line.
QString getmemotrim(const QString& text);
/// A list of ticket numbers separated by commas, with every run of numbers whose last three characters count on by
/// one written as its first and last joined by "~": "A001,A002,A003,A005" is "A001~A003,A005".
QString getnumstr(const QString& numbers);

} // namespace kesta
