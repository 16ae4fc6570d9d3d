#pragma once

#include "platform/core/date.h"

#include <QDateTime>

namespace kesta {

/// The computer's clock. Tests stop it at a moment of their choice.
class Clock {
public:
    QDateTime now() const { return stopped_.isValid() ? stopped_ : QDateTime::currentDateTime(); }
    Date today() const { return Date(now().date()); }
    void stopAt(const QDateTime& moment) { stopped_ = moment; }

private:
    QDateTime stopped_;
};

} // namespace kesta
