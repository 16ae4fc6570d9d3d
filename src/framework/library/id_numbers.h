#pragma once

#include <QString>

namespace kesta {

/// Whether the check digit of a company's tax number (統一編號) is right.
bool isValidTaxNumber(const QString& number);
/// Whether the check digit of an identity card number (身分證字號) is right.
bool isValidIdNumber(const QString& number);
/// Either check by its letter: "C" for a company, "P" for a person.
bool chkid(const QString& type, const QString& number);

} // namespace kesta
