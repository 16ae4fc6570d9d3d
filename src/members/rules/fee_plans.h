#pragma once

#include <QStringList>

namespace kesta {

/// The usual values of `mebplani.plantype`.
inline QStringList feePlanTypes()
{
    return {"一年一次", "一月一次", "一季一次", "自定", "半年一次"};
}

} // namespace kesta
