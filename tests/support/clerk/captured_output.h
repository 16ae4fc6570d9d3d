#pragma once

#include "framework/printing/report_output.h"

#include <gtest/gtest.h>

namespace kesta {

/// While it lives, what would go to the printer or into a preview window is paginated and kept here instead.
class CapturedOutput {
public:
    struct Output {
        OutputKind kind;
        ReportJob job;
        Report report; ///< For the printer, only the pages that were printed.
    };

    CapturedOutput()
    {
        replaceOutput([this](OutputKind kind, const ReportJob& job, const Report& report) {
            if (!failure.isEmpty())
                throw Error(failure);
            for (const QString& name : report.unknownNames) {
                EXPECT_TRUE(absentNames.contains(name, Qt::CaseInsensitive))
                    << "The layout " << qPrintable(job.layout) << " prints " << qPrintable(name)
                    << ", which is neither a column nor a variable";
            }
            outputs.push_back({kind, job, report});
            return kind == OutputKind::Printer || !opensPreviews;
        });
    }
    CapturedOutput(const CapturedOutput&) = delete;
    ~CapturedOutput() { replaceOutput({}); }

    const Output& last() const { return outputs.at(outputs.size() - 1); }
    /// Everything so far: a line for each line on paper, with one blank between its texts.
    QString text() const
    {
        QString all;
        for (const Output& output : outputs)
            all += output.report.text();
        return all;
    }

    /// One for each job, oldest first.
    std::vector<Output> outputs;
    /// While this is set, printing and previewing fail with it.
    QString failure;
    /// A name in a layout that its job does not supply fails the test, unless it is listed here.
    QStringList absentNames;
    bool opensPreviews = false;
};

} // namespace kesta
