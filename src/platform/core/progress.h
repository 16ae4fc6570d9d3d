#pragma once

#include <QtGlobal>

#include <functional>

namespace kesta {

/// Long work calls this as it goes, as often as it likes. It throws Cancelled when the user gives up.
class Progress {
public:
    Progress() = default;
    explicit Progress(std::function<void(qint64 done, qint64 total)> show) : show_(std::move(show)) {}

    void operator()(qint64 done, qint64 total) const
    {
        if (show_)
            show_(done, total);
    }

private:
    std::function<void(qint64, qint64)> show_;
};

} // namespace kesta
