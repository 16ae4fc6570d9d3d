/*
 * Evaluates an arithmetic formula in one pass, without building a tree. Each precedence level is a
 * method: expression adds and subtracts terms, term multiplies and divides factors, and factor
 * reads a sign, bracket, number or item. They share one position in the text, which moves forward
 * only, and an empty optional carries a fault up to the caller.
 */
#include "members/rules/value_formula.h"

#include "platform/core/error.h"

namespace kesta {

namespace {

/// A recursive descent over the text; every step gives nothing once the formula is found faulty.
class Parser {
public:
    Parser(const QString& text, const ItemValues& values) : text_(text), values_(values) {}

    std::optional<Decimal> whole()
    {
        auto value = expression();
        skipBlanks();
        // Text left over is a fault: "2 3" gives nothing rather than 2.
        if (at_ < text_.size())
            return {};
        return value;
    }

private:
    std::optional<Decimal> expression()
    {
        auto value = term();
        // Looping here makes the signs group from the left: 10-4-3 is 3. As term takes its
        // products first, 2+3*4 is 14.
        while (value) {
            const QChar sign = next();
            if (sign != u'+' && sign != u'-')
                break;
            ++at_;
            const auto right = term();
            if (!right)
                return {};
            *value = sign == u'+' ? *value + *right : *value - *right;
        }
        return value;
    }

    std::optional<Decimal> term()
    {
        auto value = factor();
        while (value) {
            const QChar sign = next();
            if (sign != u'*' && sign != u'/')
                break;
            ++at_;
            const auto right = factor();
            if (!right || (sign == u'/' && right->isZero()))
                return {};
            *value = sign == u'*' ? *value * *right : *value / *right;
        }
        return value;
    }

    std::optional<Decimal> factor()
    {
        const QChar first = next();
        if (first == u'-' || first == u'+') {
            ++at_;
            // Calling itself lets signs repeat and follow an operator: 2*-3 is -6 and --5 is 5.
            const auto value = factor();
            if (!value)
                return {};
            return first == u'-' ? -*value : *value;
        }
        if (first == u'(') {
            ++at_;
            const auto value = expression();
            if (!value || next() != u')')
                return {};
            ++at_;
            return value;
        }
        // A number must start with a digit, so 0.5 is read and .5 is refused.
        if (isDigit(first))
            return number();
        if (isLetter(first))
            return item();
        return {};
    }

    std::optional<Decimal> number()
    {
        const qsizetype start = at_;
        while (at_ < text_.size() && isDigit(text_[at_]))
            ++at_;
        if (at_ < text_.size() && text_[at_] == u'.')
            for (++at_; at_ < text_.size() && isDigit(text_[at_]);)
                ++at_;
        return Decimal::parse(QStringView(text_).mid(start, at_ - start));
    }

    std::optional<Decimal> item()
    {
        const qsizetype start = at_;
        while (at_ < text_.size() && (isLetter(text_[at_]) || isDigit(text_[at_]) || text_[at_] == u'_'))
            ++at_;
        // The caller has seen a letter here, so the name has at least one character. N01 is looked
        // up as 01.
        const QString name = text_.mid(start, at_ - start);
        if (name[0].toLower() != u'n')
            return {};
        const auto found = values_.find(itemKey(name.mid(1)));
        if (found == values_.end())
            return {};
        return found->second;
    }

    QChar next()
    {
        skipBlanks();
        // At the end the null character stands in, which matches no sign, digit or letter, so
        // callers need no end check.
        return at_ < text_.size() ? text_[at_] : QChar();
    }
    void skipBlanks()
    {
        while (at_ < text_.size() && text_[at_] == u' ')
            ++at_;
    }
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    static bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

    // Both are references; the parser must not outlive the formula and the map it was given.
    const QString& text_;
    const ItemValues& values_;
    qsizetype at_ = 0;
};

} // namespace

QString itemKey(const QString& code)
{
    // Whoever fills the map and the parser must both use this: " A1 " and nA1 meet at a1.
    return code.trimmed().toLower();
}

std::optional<Decimal> evaluateFormula(const QString& formula, const ItemValues& values)
{
    try {
        return Parser(formula, values).whole();
    } catch (const Error&) {
        return {}; // a product or quotient beyond what a number holds
    }
}

} // namespace kesta
