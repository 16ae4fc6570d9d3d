/*
 * Turns numbers, dates and lists of numbers into the texts that forms and printouts show. The
 * functions keep no state and do not call on each other's results, except that the amounts in
 * Chinese numerals share inWords and the two digit tables. Those amounts are first made positive
 * and rounded to a whole number; a sign, where one is wanted, is put in front as a word.
 */
#include "framework/library/formats.h"

#include "platform/core/text.h"

namespace kesta {

namespace {

struct Numerals {
    QStringView digits; ///< 0 to 9
    QStringView units;  ///< tens, hundreds, thousands
};

constexpr Numerals financial{u"零壹貳參肆伍陸柒捌玖", u"拾佰仟"};
constexpr Numerals everyday{u"○一二三四五六七八九", u"十百千"};
constexpr int myriad = 10'000;

/// "" for 0. A zero between digits writes nothing.
QString inWords(qint64 number, const Numerals& numerals)
{
    constexpr qint64 hundredMillion = qint64(myriad) * myriad;
    // Splits at 億 and then at 萬 and words each part by itself, so the loop below meets at most
    // four digits: 100050000 becomes 1 and 50000, then 5 and 0, which gives 壹億伍萬.
    if (number >= hundredMillion)
        return inWords(number / hundredMillion, numerals) + "億" + inWords(number % hundredMillion, numerals);
    if (number >= myriad)
        return inWords(number / myriad, numerals) + "萬" + inWords(number % myriad, numerals);

    QString words;
    // Works from the last digit to the first, putting each before what is there. For 1230 the 0 is
    // skipped, then 參拾, 貳佰 and 壹仟 are put in front in turn.
    for (int place = 0; number > 0; ++place, number /= 10) {
        if (number % 10 == 0)
            continue;
        if (place > 0)
            words.prepend(numerals.units[place - 1]);
        words.prepend(numerals.digits[number % 10]);
    }
    return words;
}

QString wordsOrZero(Decimal number, const Numerals& numerals)
{
    const QString words = inWords(number.abs().rounded().toInt64(), numerals);
    return words.isEmpty() ? QString(numerals.digits[0]) : words;
}

QString signOf(Decimal amount)
{
    return amount < 0 ? "＜負＞" : "";
}

QString nines(int count)
{
    // A negative count gives no nines, so getimk(2, 2) is ".99".
    return QString(std::max(count, 0), u'9');
}

} // namespace

QString getimk(int width, int decimals)
{
    // The point takes one place of the width: 6 less 2 decimals less 1 leaves three nines before
    // it.
    return decimals <= 0 ? nines(width) : nines(width - decimals - 1) + u'.' + nines(decimals);
}

QString getpiccomma(int width, int decimals)
{
    constexpr int mostDecimals = 7;
    QString mask = "9,999,999,999,999,999,999";
    if (decimals > 0)
        mask += u'.' + nines(std::min(decimals, mostDecimals));
    mask = mask.right(width);
    // A cut that falls just before a mark gets a leading nine and is then one wider than asked:
    // width 7 with 2 decimals cuts to ",999.99" and returns "9,999.99".
    return mask.startsWith(u',') ? u'9' + mask : mask;
}

QString figure(Decimal number, int room, int decimals)
{
    // 1234.50 with two decimals in a room of 6 is tried as "1234.50", which is too long, and then
    // fits as "1234.5". The point and a minus sign count as characters.
    for (; decimals >= 0; --decimals) {
        if (const QString text = number.toString(decimals); text.size() <= room)
            return text;
    }
    return QString(room, u'*');
}

QString getcomma(Decimal value, int width, int decimals)
{
    // Width 10 with 2 decimals leaves 6 / 3 = 2 marks, so the text is padded to 12, just enough
    // for "1,234,567.89".
    const int roomForMarks = (width - decimals - 2) / 3;
    return value.toGrouped(decimals).rightJustified(width + roomForMarks);
}

int getMmaxday(DateStyle style, int year, int month)
{
    constexpr int rocEpoch = 1911;
    // A month above 12 counts as December. Roc year 113 becomes 2024, so its February has 29 days.
    return Date(style == DateStyle::Roc ? year + rocEpoch : year, std::min(month, 12), 1).lastOfMonth().day();
}

QString capdate(Date date)
{
    static constexpr std::array months{"JAN.", "FEB.", "MAR.", "APR.", "MAY",  "JUN.",
                                       "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
    if (date.isEmpty())
        return "    ,    ";
    return QString("%1 %2 ,%3").arg(months[date.month() - 1]).arg(date.day()).arg(date.year());
}

QString capprice(Decimal amount)
{
    return signOf(amount) + inWords(amount.abs().rounded().toInt64(), financial) + "圓整";
}

QString capnum(Decimal amount)
{
    return signOf(amount) + wordsOrZero(amount, financial);
}

QString capdigits(Decimal amount, int places)
{
    // Filling covers a short number and right() cuts a long one: 1230 in three places keeps "230".
    // With the sign gone, each character is a digit that can index the table below.
    QString digits = zeroFilled(amount.abs().rounded().toInt64(), places).right(places);
    for (QChar& digit : digits)
        digit = financial.digits[digit.digitValue()];
    return digits;
}

QString plainNumerals(Decimal number)
{
    return wordsOrZero(number, everyday);
}

QString ntop(Decimal value, const QString& code, int decimals)
{
    const QString plain = "0123456789.+-";
    // A short code is filled up with blanks, so each of the 13 plain characters has a counterpart
    // to index.
    const QString coded = code.leftJustified(plain.size());
    QString text = value.toString(decimals);
    for (int i = 0; i < plain.size(); ++i)
        text.replace(plain[i], coded[i]);
    return text;
}

QString getmemotrim(const QString& text)
{
    // Line breaks are removed and not replaced by a blank, so the words on either side of one run
    // together.
    return trimBlanks(text).remove(u'\r').remove(u'\n');
}

QString getnumstr(const QString& list)
{
    QStringList numbers = list.trimmed().split(',', Qt::SkipEmptyParts);
    for (QString& number : numbers)
        number = number.trimmed();
    if (numbers.isEmpty())
        return {};
    // Three digits are compared, so a run ends at 999: the 000 that follows it starts a new item.
    const auto tail = [](const QString& number) { return number.right(3).toInt(); };
    QString result = numbers.first();
    for (qsizetype at = 0; at < numbers.size(); ++at) {
        const bool followsOn = at + 1 < numbers.size() && tail(numbers[at]) + 1 == tail(numbers[at + 1]);
        if (!followsOn) {
            // The first number already stands in the result, so if it is no part of a run it needs
            // just its comma. Any other number that ends a run or stands alone is added whole.
            result += result == numbers.first() && at == 0 ? QString(",") : numbers[at] + ",";
        } else {
            // A comma at the end means that a new run starts here, so its first number is written
            // before the "~". Numbers inside a run add nothing.
            if (result.endsWith(','))
                result += numbers[at];
            if (!result.endsWith('~'))
                result += "~";
        }
    }
    // The last number has no successor, so the text ends in a comma here.
    result.chop(1);
    return result;
}

} // namespace kesta
