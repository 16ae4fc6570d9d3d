#pragma once

#include "platform/core/value.h"

namespace kesta {

/// Big5 text in columns counted in bytes, with no separators and lines ended by CR LF.
class FixedWidthWriter {
public:
    /// A text is cut or filled on the right, and its control characters become blanks; a date is eight digits. A number
    /// stands on the right with that many decimals, and throws an Error if it does not fit.
    void add(const Value& value, int width, int decimals = 0);
    void endLine() { text_ += u"\r\n"; }

    QByteArray bytes() const;
    void save(const QString& path) const;

private:
    QString text_;
};

/// One such cell.
QString fixedWidthCell(const Value& value, int width, int decimals);

} // namespace kesta
