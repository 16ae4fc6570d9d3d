#pragma once

#include "platform/core/progress.h"
#include "platform/report/page.h"

#include <memory>

class QPrinter;

namespace kesta {

/// The printer and the paper that this workstation's reports go to, until the program ends.
class ReportPrinter {
public:
    static ReportPrinter& current();
    ~ReportPrinter();

    /// The system's default printer until another is set on it. Made at the first call, which can be slow.
    QPrinter& device();
    /// Upright, in millimetres: the paper of layouts that name none.
    QSizeF paper() const { return paper_; }
    void setPaper(QSizeF upright) { paper_ = upright; }
    /// Back to the default printer and A4.
    void reset();

    /// As one print job, without a dialog. Throws an Error when the printer fails.
    void print(const Report& report, Pages pages, const Progress& progress);

private:
    ReportPrinter();

    std::unique_ptr<QPrinter> device_;
    QSizeF paper_;
};

} // namespace kesta
