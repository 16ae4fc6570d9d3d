#include "fees/invoices/rules/invoice_number.h"

namespace kesta {

QString storedInvoiceNumber(const QString& typed)
{
    return typed.toUpper();
}

Condition holdsInvoiceNumber(const Column& column, const QString& number)
{
    // Each letter in either case: four spellings of a well-formed number. A text of many letters is no invoice number
    // of a track, and is sought as it is stored.
    constexpr int mostLetters = 4;
    const QString capitals = storedInvoiceNumber(number);
    QList<int> letters;
    for (int at = 0; at < capitals.size(); ++at) {
        if (capitals[at] != capitals[at].toLower())
            letters += at;
    }
    if (letters.size() > mostLetters)
        return column == Value(capitals) || column == Value(number);
    std::vector<Value> spellings;
    for (int mix = 0; mix < 1 << letters.size(); ++mix) {
        QString spelling = capitals;
        for (int letter = 0; letter < letters.size(); ++letter) {
            if (mix & (1 << letter))
                spelling[letters[letter]] = spelling[letters[letter]].toLower();
        }
        spellings.emplace_back(spelling);
    }
    return oneOf(column, std::move(spellings));
}

} // namespace kesta
