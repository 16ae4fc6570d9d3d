/*
 * Checks tax and identity numbers by form first and then by a weighted digit sum that must divide
 * by 10; surrounding blanks are ignored.
 */
#include "framework/library/id_numbers.h"

#include "platform/core/text.h"

namespace kesta {

bool isValidTaxNumber(const QString& number)
{
    static const QRegularExpression form("\\A[0-9]{8}\\z");
    constexpr std::array weights{1, 2, 1, 2, 1, 2, 4, 1};
    const QString digits = trimBlanks(number);
    if (!form.match(digits).hasMatch())
        return false;

    int total = 0;
    for (int i = 0; i < digits.size(); ++i) {
        // A product of two digits counts as the sum of its digits: 8 times 2 is 16 and adds 7.
        const int product = digits[i].digitValue() * weights[i];
        total += product / 10 + product % 10;
    }
    // A seventh digit of 7 gives 28, which may count as 10 or as 1.
    return total % 10 == 0 || (digits[6] == u'7' && (total + 1) % 10 == 0);
}

bool isValidIdNumber(const QString& number)
{
    static const QRegularExpression form("\\A[A-Za-z][0-9]{9}\\z");
    constexpr QStringView lettersFromTen = u"ABCDEFGHJKLMNPQRSTUVXYWZIO";
    constexpr std::array weights{1, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1};
    const QString id = trimBlanks(number);
    if (!form.match(id).hasMatch())
        return false;

    // The letter becomes two digits, which makes eleven in all, one for each weight.
    const QString digits = QString::number(10 + lettersFromTen.indexOf(id[0].toUpper())) + id.mid(1);
    int total = 0;
    for (int i = 0; i < digits.size(); ++i)
        total += digits[i].digitValue() * weights[i];
    return total % 10 == 0;
}

bool chkid(const QString& type, const QString& number)
{
    return type == "C" ? isValidTaxNumber(number) : type == "P" && isValidIdNumber(number);
}

} // namespace kesta
