#include "fees/invoices/rules/seller.h"

#include "framework/library/site.h"
#include "platform/core/paths.h"
#include "platform/script/script_engine.h"
#include "schema/pv/company.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kesta {

namespace {

const char* const undecided = "未定";
/// The longest check code that the site's program may give.
constexpr qsizetype longestCheckCode = 100;
constexpr int headLength = 2;
constexpr int numberLength = 10;

/// Positions count from 1. Anything but a digit is 0.
int digitAt(const QString& number, int position)
{
    return position <= number.size() ? std::max(number[position - 1].digitValue(), 0) : 0;
}

/// A, B and C are 1, D, E and F are 2, and so on. Anything but a capital is 0.
int letterAt(const QString& number, int position)
{
    const char16_t letter = position <= number.size() ? number[position - 1].unicode() : u' ';
    return letter >= u'A' && letter <= u'Z' ? (letter - u'A') / 3 + 1 : 0;
}

int weightedCode(const QString& number)
{
    constexpr std::array weights{1, 3, 7, 9};
    int sum = 0;
    for (int position = 1; position <= numberLength; ++position)
        sum +=
            (position <= headLength ? letterAt : digitAt)(number, position) * weights[(position - 1) % weights.size()];
    return 9 - sum % 10;
}

/// Not the remainder, whatever the method's caption says: issued invoices carry the codes of this formula.
int quotientCode(const QString& number, int divisor)
{
    const qint64 serial = Decimal::parseLeading(number.mid(headLength)).toInt64();
    return int((serial - serial / divisor) * divisor % 10);
}

int productsCode(const QString& number)
{
    const auto product = [&](int a, int b) { return digitAt(number, a) * digitAt(number, b); };
    return (product(3, 6) + product(4, 5) + product(7, 10) + product(8, 9)) % 100;
}

bool hasChosen(const Row& seller)
{
    return !seller[company.chkrpno].isZero() && !seller[company.recpform].isZero();
}

} // namespace

int InvoiceFormat::linePlaces(int chosen) const
{
    constexpr int usual = 8;
    if (lines > 0)
        return lines;
    return chosen > 0 ? chosen : usual;
}

std::span<const InvoiceFormat> invoiceFormats()
{
    using enum InvoiceFormat::Output;
    static constexpr InvoiceFormat formats[] = {
        {1, "八行", Layout, "rprecp1", 8},
        {2, "N行", Layout, "rprecpn"},
        {3, "八行(不套表)", Layout, "rprecpa", 8},
        {4, "六行", Layout, "rprecp6", 6},
        {5, "六行[不套表]", Layout, "rprecpa6", 6},
        {6, "A4"},
        {7, "5行", Layout, "rprecp5", 5},
        {8, "A4含副聯"},
        {InvoiceFormat::duplicateRoll, "二聯式發票列印機", Roll},
        {InvoiceFormat::smallTriplicate, "三聯140X75", Layout, "rprecps"},
    };
    return formats;
}

Outcome<InvoiceFormat> printableFormat(const Row& seller)
{
    if (!hasChosen(seller))
        return Refusal{"S 公司營業資料中的檢查碼或發票格式未設定正確,請檢查"};
    for (const InvoiceFormat& format : invoiceFormats()) {
        if (seller[company.recpform] == format.code && format.output != InvoiceFormat::Unsupported)
            return format;
    }
    return Refusal{"W(發票格式)資料不完全，無法列印發票"};
}

Verdict checkSeller(const Row& seller)
{
    if (!hasChosen(seller))
        return Refusal{"W發票格式 或 檢查碼 沒有選擇，請先選擇"};
    return {};
}

CheckCodes::CheckCodes(const Site& site, int method) : site_(site), method_(method) {}

CheckCodes::~CheckCodes() = default;

QString CheckCodes::of(const QString& invoiceNumber)
{
    switch (method_) {
    case CheckMethod::Weighted:
        return QString::number(weightedCode(invoiceNumber));
    case CheckMethod::Thirteenths:
        return QString::number(quotientCode(invoiceNumber, 13));
    case CheckMethod::Elevenths:
        return QString::number(quotientCode(invoiceNumber, 11));
    case CheckMethod::Products:
        return QString::number(productsCode(invoiceNumber));
    case CheckMethod::SiteProgram:
        return udfchkrecno(invoiceNumber);
    default:
        return undecided;
    }
}

QString CheckCodes::udfchkrecno(const QString& invoiceNumber)
{
    if (!program_) {
        const QString path = findFile(site_.folder().programs(), QString("udfchkrecno") + scriptExtension);
        program_ = path.isEmpty() ? QString() : site_.folder().stored(path);
        if (!path.isEmpty()) {
            engine_ = std::make_unique<ScriptEngine>();
            engine_->setTimeLimit(siteProgramTimeLimit(site_.settings()));
            engine_->runFile(path, *program_);
        }
    }
    if (!engine_)
        return undecided;
    // The number as a literal of JavaScript: a quoted text in an array of one.
    const QByteArray quoted = QJsonDocument(QJsonArray{invoiceNumber}).toJson(QJsonDocument::Compact);
    QString code = engine_->evaluate("udfchkrecno(..." + QString::fromUtf8(quoted) + ")", *program_).toString();
    // It is printed in a box of a few characters: a text of thousands would keep the run laying it out for minutes.
    if (code.size() > longestCheckCode)
        throw Error(
            QString("%1：檢查碼有 %2 個字元，超過 %3 個").arg(*program_).arg(code.size()).arg(longestCheckCode));
    return code;
}

QString chkrecpno(const Site& site, const QString& invoiceNumber, int method)
{
    return CheckCodes(site, method).of(invoiceNumber);
}

} // namespace kesta
