#include "schema/declare.h"

#include "platform/core/error.h"

namespace kesta {

std::string storedName(const char* member)
{
    std::string name = member;
    if (name.ends_with('_'))
        name.pop_back();
    return name;
}

const Column& numberedColumn(const Column& first, int n, int count)
{
    if (n < 1 || n > count)
        throw Error(QString("欄位 %1 沒有第 %2 個").arg(first.name()).arg(n));
    return *first.table()->columns()[first.position() + n - 1];
}

} // namespace kesta
